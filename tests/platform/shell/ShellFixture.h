#pragma once

// A running application on a headless backend and a virtual clock, with the
// main interface loaded and launched: ticks are stepped one at a time.

#include "CGame.h"
#include "EAGLView.h"
#include "ThorskAppDelegate.h"
#include "UIApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ThorskAppDelegate* delegate() const { return static_cast<ThorskAppDelegate*>(m_delegate.get()); }
    EAGLView* view() const { return delegate()->glView(); }
    CGame* game() const { return CGame::GetGame(); }
    int64_t nowMs() const { return m_clock.nowMicros() / 1000; }

    /// Runs the next pending timer (a tick or an accelerometer reading).
    void step();
    /// Runs timers until the next tick of the GL view has run.
    void tick();
    /// Ticks until the game has started.
    void startGame();
    /// Ticks until one more game frame has run; false after 100 ticks without one.
    bool runFrame();
    /// Sends one input event as the window would.
    void input(const host::InputEvent& event) { m_app->handleInput(event); }

    host::VirtualClock m_clock;
    std::unique_ptr<host::UIApplication> m_app;
    std::unique_ptr<host::UIApplicationDelegate> m_delegate;
    std::string m_dir;
    std::string m_cwd;
};
