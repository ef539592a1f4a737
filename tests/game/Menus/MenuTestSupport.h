#pragma once

// A game object for the menu tests (the frame loop's fixture) with a clock
// the test steps, and helpers that put touches into the frame's queue.

#include "../loop/GameLoopFixture.h"

#include "CGameMenu_Language.h"
#include "CGameMenu_LoadLevel.h"
#include "CGameMenu_Main.h"
#include "CGameMenu_Option.h"
#include "CMouseEventManager.h"
#include "GameMenus.h"
#include "os.h"

#include <functional>

namespace menutest {

/// The back button in the lower left corner of the menus.
const int kBack[2] = { 30, 300 };

/// The engine's real-time clock, set by the test.
class TestClock {
public:
    TestClock() { zoz::os::Timer::setRealTimeSource(&TestClock::Read, this); }
    ~TestClock() { zoz::os::Timer::setRealTimeSource(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void Set(unsigned int ms) { m_now = ms; }
    void Advance(unsigned int ms) { m_now += ms; }
    unsigned int Now() const { return m_now; }

private:
    static zoz::u32 Read(void* self) { return static_cast<TestClock*>(self)->m_now; }
    unsigned int m_now = 100000;
};

class MenuTest : public looptest::GameLoopTest {
protected:
    /// The kind of an open title menu (-99 none).
    static int KindOf(CGameMenuBase* menu)
    {
        if (!menu)
            return -99;
        return MenuKind(menu);
    }

    CMouseEventManager* Queue() { return game->m_pMouseEventManager; }
    /// A finger down and up at one point in the same frame.
    void Tap(int x, int y, void* finger)
    {
        Queue()->PadTouchEvent(x, y, finger);
        Queue()->PadUntouchEvent(x, y, finger);
    }
    void Down(int x, int y, void* finger) { Queue()->PadTouchEvent(x, y, finger); }
    void Move(int x, int y, void* finger) { Queue()->PadMoveEvent(x, y, finger); }
    void Up(int x, int y, void* finger) { Queue()->PadUntouchEvent(x, y, finger); }
    /// A tap at the point, then a frame.
    void TapAt(const int* point)
    {
        Tap(point[0], point[1], &finger);
        game->OnMainLoop();
    }
    /// Runs frames until the condition holds (at most limit); false when it never did.
    bool RunUntil(const std::function<bool()>& done, int limit = 300)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            game->OnMainLoop();
        }
        return done();
    }

    TestClock clock;
    int finger = 0;
};

} // namespace menutest
