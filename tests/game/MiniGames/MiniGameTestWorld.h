#pragma once

// A game object on a current GL context for the mini-games: the engine
// device over a temporary folder holding the sample figures, the touch queue
// and the pads, a seeded random generator, a virtual real-time clock that the
// test steps, and a mini-game session as the game's current one. A test
// builds a game through the factory, hands it to the session, and plays it
// frame by frame with touches of its own.

#include "CAIManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CMiniGame_Base.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CRandom.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "ISceneManager.h"
#include "Memory.h"
#include "SampleEnemies.h"
#include "SampleMiniGames.h"
#include "os.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace minigametest {

class MiniGameWorld : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_oldCwd = std::filesystem::current_path().string();
        std::string pattern = (std::filesystem::temp_directory_path() / "thorsk_minigame_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buffer.data()));
        m_tempDir = buffer.data();
        ASSERT_EQ(0, chdir(m_tempDir.c_str()));
        for (const auto& [name, bytes] : fixtures::sampleMiniGameModels())
            WriteFile(name, bytes);
        for (const auto& [name, bytes] : fixtures::sampleStageEnemies())
            if (name == "Actors/shadow.bdae")
                WriteFile(name, bytes);
        s_now = 100000;
        zoz::os::Timer::setRealTimeSource(&Now, nullptr);
        random = new CRandom;
        game = GAME_NEW CGame;
        game->m_pZozDevice = GAME_NEW CZozDevice;
        game->m_pDevice = GAME_NEW CDevice;
        game->m_pAIManager = GAME_NEW CAIManager;
        game->m_pMouseEventManager = GAME_NEW CMouseEventManager;
        game->m_pPad = GAME_NEW CPad;
    }

    void TearDown() override
    {
        delete game;
        game = nullptr;
        delete random;
        random = nullptr;
        zoz::os::Timer::setRealTimeSource(nullptr, nullptr);
        if (chdir(m_oldCwd.c_str()) != 0) {
        }
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
        GLTest::TearDown();
    }

    void WriteFile(const std::string& name, const std::string& bytes)
    {
        std::filesystem::path path = std::filesystem::path(m_tempDir) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), (std::streamsize)bytes.size());
    }

    /// The game's mini-game session for a kind, entered from a stage or from
    /// the menus, loaded but for its game.
    CGameMiniGame* OpenHost(MINIGAME_TYPE type, bool fromStage)
    {
        game->m_nState = GAMESTATE_MINIGAME;
        host = GAME_NEW CGameMiniGame(type);
        game->m_pMiniGame = host;
        host->m_bBetweenStages = fromStage;
        host->StartSession();
        while (host->m_bLoading && host->m_nLoadingStep < 6)
            host->LoadingLoop();
        return host;
    }

    /// A game of a kind built by the factory and hosted by a session.
    template <class T>
    T* Open(MINIGAME_TYPE type, bool fromStage = false)
    {
        OpenHost(type, fromStage);
        host->m_pMiniGame = CMiniGame_Base::CreateMiniGame(type);
        return dynamic_cast<T*>(host->m_pMiniGame);
    }

    /// Deletes the session and its game, and leaves the game object without one.
    void Close()
    {
        game->m_pMiniGame = nullptr;
        delete host;
        host = nullptr;
    }

    /// One frame of the game as the session plays it: the game's update and
    /// the scene's with dt, the scene drawn (which moves the cameras), then
    /// the touch queue cleared.
    void Frame(CMiniGame_Base* mini, float dt = 30.0f)
    {
        s_now += (unsigned)dt;
        mini->Update(dt);
        if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager()) {
            smgr->update(dt, false);
            if (draw)
                smgr->drawAll();
        }
        if (draw)
            mini->Render();
        game->m_pMouseEventManager->Clear();
        if (game->m_pPad)
            game->m_pPad->UpdateKeyStatus();
    }
    /// Frames until done() holds; false when limit frames pass first.
    template <class Done>
    bool RunUntil(CMiniGame_Base* mini, Done done, int limit, float dt = 30.0f)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame(mini, dt);
        }
        return done();
    }

    void Down(int x, int y, int finger = 1) { game->m_pMouseEventManager->PadTouchEvent(x, y, Finger(finger)); }
    void Move(int x, int y, int finger = 1) { game->m_pMouseEventManager->PadMoveEvent(x, y, Finger(finger)); }
    void Up(int x, int y, int finger = 1) { game->m_pMouseEventManager->PadUntouchEvent(x, y, Finger(finger)); }
    void* Finger(int finger) { return &m_fingers[finger % 4]; }

    static unsigned Now(void*) { return s_now; }
    static void Advance(unsigned ms) { s_now += ms; }

    CGame* game = nullptr;
    CGameMiniGame* host = nullptr;
    /// Frames draw the scene (the cameras move only when it is drawn).
    bool draw = true;
    CRandom* random = nullptr;
    static inline unsigned s_now = 0;

private:
    int m_fingers[4] = {};
    std::string m_oldCwd;
    std::string m_tempDir;
};

} // namespace minigametest
