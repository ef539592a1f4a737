/*
 * Helpers that let movie tests create a movie, wait for its state and touch the screen.
 */
#include "MovieFixture.h"

#include "InputEvent.h"
#include "LandscapeMapping.h"
#include "MoviePlayback.h"
#include "MovieWriter.h"
#include "UIDevice.h"

void MovieTest::writeMovie(const std::string& name, int frames, int fps)
{
    fixtures::MovieDesc desc;
    desc.width = 64;
    desc.height = 48;
    desc.frames = frames;
    desc.fps = fps;
    std::string error;
    // A failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(fixtures::writeMovie(m_dir + "/" + name, desc, &error)) << error;
}

bool MovieTest::tickUntilMovieState(int state, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (m_nMoviePlayState == state)
            return true;
        tick();
    }
    // Checks once more, so a state reached by the very last tick still counts.
    return m_nMoviePlayState == state;
}

void MovieTest::tap(host::CGPoint viewPoint)
{
    static int64_t finger = 100;
    host::InputEvent e;
    // Down and up share one id, and the next tap gets a new one.
    e.finger = ++finger;
    e.point = host::viewToLandscape(viewPoint, host::UIDevice::currentDevice()->heldOrientation());
    e.kind = host::InputEvent::FINGER_DOWN;
    input(e);
    e.kind = host::InputEvent::FINGER_UP;
    input(e);
}

void MovieTest::runUntil(int64_t ms)
{
    while (nowMs() < ms)
        step();
}
