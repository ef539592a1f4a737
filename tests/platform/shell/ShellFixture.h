#pragma once

// A running application on a headless backend and a virtual clock, with the
// main interface loaded and launched: ticks are stepped one at a time.

#include "CGame.h"
#include "EAGLView.h"
#include "ThorskAppDelegate.h"
#include "UIApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CMouseEventManager;

/// One event of the game's touch queue: its place, its kind and its finger,
/// numbered by the order in which the fingers first appeared.
struct QueuedTouch {
    int x, y, type, finger;
};
bool operator==(const QueuedTouch& a, const QueuedTouch& b);
std::ostream& operator<<(std::ostream& os, const QueuedTouch& q);

/// The queue's events in order; `fingers` holds the fingers seen so far,
/// so that the numbering can go on from one frame's queue to the next.
std::vector<QueuedTouch> queuedTouches(const CMouseEventManager* queue, std::vector<void*>& fingers);

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The display the application runs on: headless, unless a test says otherwise.
    virtual std::unique_ptr<host::GLBackend> makeBackend();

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
