#pragma once

// A game object with the objects its frame loop uses, built directly (not
// through the start-up) so that each test starts from a known state, with a
// current GL context for the engine device holder and a temporary working
// directory for anything the game writes, which holds the sample stage that
// the gameplay session loads.

#include "CAIManager.h"
#include "CCinematic.h"
#include "CCinematicManager.h"
#include "CGamePlay.h"
#include "CDevice.h"
#include "CGame.h"
#include "CHQGameWndSession.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CTouchPad.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "SoundProbe.h"
#include "Memory.h"
#include "SampleStage.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "os.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace looptest {

class GameLoopTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_oldCwd = std::filesystem::current_path().string();
        std::string pattern = (std::filesystem::temp_directory_path() / "thorsk_loop_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buffer.data()));
        m_tempDir = buffer.data();
        ASSERT_EQ(0, chdir(m_tempDir.c_str()));
        WriteFiles(fixtures::sampleStage());
        testsupport::SoundProbe::reset();
        BuildGame();
    }

    /// Writes bundle files into the test's working directory, beside the
    /// stage's, as the game's bundle carries them.
    void WriteFiles(const std::map<std::string, std::string>& files)
    {
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = std::filesystem::path(m_tempDir) / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
    }

    void TearDown() override
    {
        DestroyGame();
        if (chdir(m_oldCwd.c_str()) != 0) {
        }
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
        GLTest::TearDown();
    }

    void BuildGame()
    {
        game = GAME_NEW CGame;
        game->m_pZozDevice = GAME_NEW CZozDevice;
        game->m_pDevice = GAME_NEW CDevice;
        game->m_pAIManager = GAME_NEW CAIManager;
        game->m_pAIManager->InitializeAIManagerByStep();
        game->m_pPad = GAME_NEW CPad;
        game->m_pTouchPad = GAME_NEW CTouchPad;
        game->m_pMouseEventManager = GAME_NEW CMouseEventManager;
        game->m_pStringManager = GAME_NEW StringManager;
        SetSettingInt(100, 3); // the most mini-games that can be unlocked
        SetSettingInt(SETTING_SOUND_ON, 1);
    }

    void DestroyGame()
    {
        delete game;
        game = nullptr;
    }

    /// A fresh game object, as after SetUp.
    void ResetGame()
    {
        DestroyGame();
        testsupport::SoundProbe::reset(); // the engine outlives the game: start it afresh too
        BuildGame();
    }

    CHQGameWndSession* Current() const { return game->GetStateSession(game->m_nState); }

    /// Runs frames until the current session has finished loading; returns
    /// how many. A stage's finished loading screen is tapped.
    int RunUntilRunning()
    {
        int frames = 0;
        while (Current() && Current()->m_bLoading && frames < 200) {
            if (Current() == game->m_pGamePlay && game->m_pGamePlay->m_bLoadFinished)
                game->m_pMouseEventManager->PadTouchEvent(240, 160, this);
            game->OnMainLoop();
            ++frames;
        }
        return frames;
    }

    /// Stops the stage's opening cinematic and runs a frame; true when no
    /// cinematic runs after it.
    bool StopCinematic()
    {
        CCinematicManager* cinematics = game->m_pAIManager->m_pCinematicManager;
        if (cinematics->m_pCurrent && cinematics->m_pCurrent->m_bRunning)
            cinematics->m_pCurrent->Stop();
        game->OnMainLoop();
        return !cinematics->IsCinematicRun();
    }

    /// Enters a state and runs its loading frames.
    void Enter(int state, int a = 0, int b = 0)
    {
        game->EnterState(state, a, b);
        RunUntilRunning();
    }

    /// Stops the current session with a code and runs the frame that sees it.
    void StopCurrent(unsigned int code, int arg = 0)
    {
        CHQGameWndSession* session = Current();
        ASSERT_NE(nullptr, session);
        session->m_nExitArg = arg;
        session->StopGameWndSession(code);
        game->OnMainLoop();
    }

    int SettingInt(int offset) const
    {
        int value;
        std::memcpy(&value, game->m_Setting + offset, sizeof(value));
        return value;
    }

    void SetSettingInt(int offset, int value) { std::memcpy(game->m_Setting + offset, &value, sizeof(value)); }

    CGame* game = nullptr;

private:
    std::string m_oldCwd;
    std::string m_tempDir;
};

/// A loop test whose real-time clock reads m_now, which the test steps.
class ClockedLoopTest : public GameLoopTest {
protected:
    void SetUp() override
    {
        GameLoopTest::SetUp();
        zoz::os::Timer::setRealTimeSource([](void* at) { return *static_cast<zoz::u32*>(at); }, &m_now);
    }
    void TearDown() override
    {
        zoz::os::Timer::setRealTimeSource(nullptr);
        GameLoopTest::TearDown();
    }

    zoz::u32 m_now = 100000;
};

} // namespace looptest
