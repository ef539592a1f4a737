/*
 * Starts the application in a temporary folder of its own, headless by default and on a virtual
 * clock, and takes it down again after the test. step() runs one timer, tick() repeats it until
 * the view's timer is spent, and startGame() and runFrame() repeat tick() until the game has moved
 * on. The touch helpers turn the game's queue into values that can be compared and printed.
 */
#include "ShellFixture.h"

#include "CMouseEventManager.h"
#include "GameStart.h"
#include "LoopbackWebServer.h"
#include "NetworkSettings.h"
#include "MoviePlayback.h"
#include "kpbhtmlViewController.h"
#include "VideoSubtitles.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

void ShellTest::SetUp()
{
    char cwd[PATH_MAX];
    m_cwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/thorsk-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    // These globals outlive a test; setting them here hides what an earlier test left.
    g_bDisplaySubtitle = true;
    gDisplaySubtitle = true;
    m_nMoviePlayState = 0;
    m_nCurMovieId = -1;
    m_nMovieUIType = 2;
    g_isPlayingUserMusic = false;
    // No test talks to anything but loopback servers of its own.
    host::networkSettings().promotionServer = LoopbackWebServer::refusedBase();
    host::networkSettings().moreGamesLink = host::networkSettings().promotionServer + "/m";
    m_paused = false;

    host::HostOptions options;
    options.headless = true;
    options.bundle = m_dir;
    options.documents = m_dir;
    m_app.reset(new host::UIApplication(options, makeBackend(), m_clock));
    m_delegate = LoadMainWindow(m_app.get());
    ASSERT_TRUE(m_delegate) << "no GL view";
    m_delegate->applicationDidFinishLaunching(m_app.get());
    host::UIWindow::keyWindow()->layoutIfNeeded();
}

std::unique_ptr<host::GLBackend> ShellTest::makeBackend()
{
    return host::createHeadlessBackend(nullptr);
}

void ShellTest::TearDown()
{
    // googletest calls TearDown even after a failed assertion in SetUp, when there may be no
    // delegate.
    if (m_delegate)
        m_delegate->applicationWillTerminate(m_app.get());
    m_delegate.reset();
    m_app.reset();
    if (chdir(m_cwd.c_str()) != 0) {
    }
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void ShellTest::step()
{
    m_app->runLoop().stepToNextTimer();
}

void ShellTest::tick()
{
    // The tick timer is the view's; other timers (readings) may come first.
    for (int i = 0; i < 100; ++i) {
        // Taken before the step: once this timer is no longer valid, the tick has fired. A reading
        // that ran first leaves it valid, and the loop goes on.
        host::NSTimerRef pending = view()->animationTimer();
        step();
        if (!pending || !pending->isValid())
            return;
    }
    ADD_FAILURE() << "the view's tick never came";
}

void ShellTest::startGame()
{
    for (int i = 0; i < 10 && !isInitilized; ++i)
        tick();
    ASSERT_TRUE(isInitilized);
    ASSERT_NE(game(), nullptr);
}

bool ShellTest::runFrame()
{
    // A tick need not run a game frame, so the application's frame counter decides.
    uint64_t before = m_app->gameFrames();
    for (int i = 0; i < 100; ++i) {
        tick();
        if (m_app->gameFrames() > before)
            return true;
    }
    return false;
}

std::vector<QueuedTouch> queuedTouches(const CMouseEventManager* queue, std::vector<void*>& fingers)
{
    std::vector<QueuedTouch> out;
    for (int i = 0; i < queue->GetEventCount(); ++i) {
        const CMouseEventManager::TouchEvent* e = queue->GetEvent(i);
        int index = -1;
        for (size_t f = 0; f < fingers.size(); ++f)
            if (fingers[f] == e->pTouch)
                index = static_cast<int>(f);
        if (index < 0) {
            index = static_cast<int>(fingers.size());
            // The caller keeps the list, so a finger holds its number from one call to the next.
            fingers.push_back(e->pTouch);
        }
        out.push_back({e->x, e->y, e->type, index});
    }
    return out;
}

bool operator==(const QueuedTouch& a, const QueuedTouch& b)
{
    return a.x == b.x && a.y == b.y && a.type == b.type && a.finger == b.finger;
}

std::ostream& operator<<(std::ostream& os, const QueuedTouch& q)
{
    return os << "{" << q.x << "," << q.y << " type " << q.type << " finger " << q.finger << "}";
}
