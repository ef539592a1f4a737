#pragma once

// A real GL ES device whose file system works in a fresh folder holding the
// sample files a test names (the hero's model and props, the enemies'
// figures), and a game with its AI manager for the hero to live in.

#include "CAIManager.h"
#include "CGame.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "Memory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

class HeroOnDeviceTest : public testsupport::GLTest {
protected:
    /// Sets the device up in a new folder named after `tag` holding `files`.
    void SetUpWith(const std::string& tag, const std::map<std::string, std::string>& files)
    {
        GLTest::SetUp();
        holder.reset(new CZozDevice);
        dir = std::filesystem::temp_directory_path() / ("thorsk-" + tag + "-" + std::to_string(::getpid()));
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = dir / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
        files_ = CZozDevice::GetFileSystem();
        ASSERT_NE(nullptr, files_);
        before = files_->getWorkingDirectory();
        ASSERT_TRUE(files_->changeWorkingDirectoryTo(dir.string().c_str()));
        ai = GAME_NEW CAIManager; // owned by the game
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
    }
    void TearDown() override
    {
        if (files_)
            files_->changeWorkingDirectoryTo(before.c_str());
        game.reset();
        holder.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        GLTest::TearDown();
    }

    static zoz::scene::ISceneNode* root() { return CZozDevice::GetSceneManager()->getRootSceneNode(); }
    static size_t rootChildren() { return root()->getChildren().size(); }

    std::unique_ptr<CZozDevice> holder;
    std::filesystem::path dir;
    zoz::io::IFileSystem* files_ = nullptr;
    std::string before;
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr;
};
