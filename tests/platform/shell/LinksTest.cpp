// The sharing and more-games links against a loopback server of the tests'
// own: the request on the wire, the link handed to the opener, the
// no-network alert when the connection is refused, and one request per
// visit of the menu entry; a reply quoted in the log; and, on a desktop,
// the opener started for a link, which the game never waits for.

#include "ShellFixture.h"

#include "CGame.h"
#include "CGameMoreThorsk.h"
#include "CGameTwitter.h"
#include "HostLog.h"
#include "LoopbackWebServer.h"
#include "NetworkSettings.h"
#include "OutputCapture.h"
#include "SharingLinks.h"
#include "StringManager.h"
#include "UIAlertView.h"
#include "UIDevice.h"
#include "URLOpener.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kEnglish = "Cannot connect to server. No network found. Please try again later.";

class LinksTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_saved = host::networkSettings();
        host::networkSettings().promotionServer = m_server.base();
        host::networkSettings().moreGamesLink = m_server.base() + "/m/thorsk";
        host::setURLOpener([this](const std::string& url) { m_opened.push_back(url); });
        host::UIAlertView::clearHistory();
        startGame();
        ASSERT_TRUE(runFrame());
    }
    void TearDown() override
    {
        host::setURLOpener(nullptr);
        host::networkSettings() = m_saved;
        host::UIDevice::currentDevice()->setModel("iPhone");
        ShellTest::TearDown();
    }

    /// Enters a link state in a game language and runs frames until the
    /// game is back in the menus.
    void visit(int state, int language)
    {
        game()->m_pStringManager->m_nLanguage = language;
        game()->EnterState(state, 0, 0);
        for (int i = 0; i < 300 && game()->m_nState == state; ++i)
            ASSERT_TRUE(runFrame());
        ASSERT_EQ(game()->m_nState, GAMESTATE_SELECT) << "the link state never ended";
    }

    std::string country() const
    {
        std::string c = host::localeCountryCode();
        return c.empty() ? "XX" : c;
    }

    LoopbackWebServer m_server;
    host::NetworkSettings m_saved;
    std::vector<std::string> m_opened;
};

TEST_F(LinksTest, SharingAsksThePromotionServerAndOpensTheLinkItGets)
{
    m_server.setReply("/redir/", 200, "https://share.example/thorsk?via=game\n");
    host::UIDevice::currentDevice()->setModel("iPod touch");
    struct Case {
        int language;
        const char* code;
    } cases[] = {{0, "EN"}, {4, "SP"}, {5, "EN"}, {6, "JP"}};
    for (const Case& c : cases) {
        m_opened.clear();
        const size_t before = m_server.requests().size();
        visit(GAMESTATE_TWITTER, c.language);
        std::vector<LoopbackRequest> requests = m_server.requests();
        ASSERT_EQ(requests.size(), before + 1) << "one request per visit";
        EXPECT_EQ(requests.back().method, "GET");
        EXPECT_EQ(requests.back().target, "/redir/?from=TKVB&op=IPHO&pp=1&t=twitter&game=TKVB&ver=1.0.0&lg=" +
                                              std::string(c.code) + "&country=" + country() +
                                              "&d=iPod_touch&f=3.1.3&udid=" + std::string(40, '0'));
        EXPECT_EQ(m_opened, std::vector<std::string>{"https://share.example/thorsk?via=game"});
        EXPECT_TRUE(host::UIAlertView::history().empty());
        EXPECT_FALSE(g_bTouchTwitter);
        EXPECT_EQ(g_pTwDelegate, nullptr);
        EXPECT_EQ(activity, nullptr) << "the spinner is gone";
    }
}

TEST_F(LinksTest, RefusedConnectionShowsTheNoNetworkAlertInTheGameLanguage)
{
    host::networkSettings().promotionServer = LoopbackWebServer::refusedBase();
    host::networkSettings().moreGamesLink = LoopbackWebServer::refusedBase() + "/m/thorsk";
    struct Case {
        int state;
        int language;
        const char* message;
        const char* button;
    } cases[] = {
        {GAMESTATE_TWITTER, 0, kEnglish, "OK"},
        {GAMESTATE_TWITTER, 4,
         "No se puede conectar con el servidor. No se encuentra ninguna red de conexi\xc3\xb3n. Por favor, "
         "int\xc3\xa9ntalo m\xc3\xa1s tarde.",
         "Acep."},
        {GAMESTATE_TWITTER, 5, kEnglish, "Ok"},
        {GAMESTATE_MORETHORSK, 1,
         "Impossible de se connecter au serveur. Aucun r\xc3\xa9seau trouv\xc3\xa9. Veuillez r\xc3\xa9" "essayer plus "
         "tard.",
         "OK"},
        {GAMESTATE_MORETHORSK, 7, kEnglish, "OK"},
    };
    for (const Case& c : cases) {
        host::UIAlertView::clearHistory();
        visit(c.state, c.language);
        ASSERT_EQ(host::UIAlertView::history().size(), 1u) << c.state << "/" << c.language;
        EXPECT_EQ(host::UIAlertView::history()[0].title, "");
        EXPECT_EQ(host::UIAlertView::history()[0].message, c.message);
        EXPECT_EQ(host::UIAlertView::history()[0].button, c.button);
        // The alert lies over the window until tapped.
        ASSERT_NE(host::UIAlertView::visibleAlert(), nullptr);
        EXPECT_EQ(host::UIWindow::keyWindow()->touchTarget(), host::UIAlertView::visibleAlert());
        host::UIAlertView::dismissVisible();
    }
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(LinksTest, MoreGamesProbesTheFixedLinkThenOpensIt)
{
    m_server.setReply("/m/thorsk", 200, "<html>whatever the page says</html>");
    visit(GAMESTATE_MORETHORSK, 2);
    std::vector<LoopbackRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/m/thorsk");
    EXPECT_EQ(m_opened, std::vector<std::string>{m_server.base() + "/m/thorsk"});
    EXPECT_FALSE(g_bTouchMoreThorsk);
    EXPECT_EQ(MS_activity, nullptr);
    // A new visit makes a fresh request.
    visit(GAMESTATE_MORETHORSK, 2);
    EXPECT_EQ(m_server.requests().size(), 2u);
}

// The reply is read as a browser reads an address from text: a byte-order
// mark and the blanks round the link go, line breaks and tabs inside it
// too, and a space inside is escaped.
TEST_F(LinksTest, ASharingReplyIsOpenedAsABrowserReadsTheLinkInIt)
{
    struct Case {
        const char* what;
        std::string reply;
        std::string opened;
    } cases[] = {
        {"a leading newline", "\nhttps://share.example/thorsk", "https://share.example/thorsk"},
        {"a byte-order mark", "\xEF\xBB\xBFhttps://share.example/thorsk\r\n", "https://share.example/thorsk"},
        {"a byte-order mark and blank lines", "\xEF\xBB\xBF\r\n\r\n  https://share.example/t\n\n",
         "https://share.example/t"},
        {"a tab inside", "https://share.example/th\torsk\n", "https://share.example/thorsk"},
        {"a space inside", "https://share.example/thorsk?text=new game\n",
         "https://share.example/thorsk?text=new%20game"},
    };
    for (const Case& c : cases) {
        m_server.setReply("/redir/", 200, c.reply);
        m_opened.clear();
        visit(GAMESTATE_TWITTER, 0);
        EXPECT_EQ(m_opened, std::vector<std::string>{c.opened}) << c.what;
        EXPECT_TRUE(host::UIAlertView::history().empty()) << c.what;
    }
}

TEST_F(LinksTest, SharingReplyThatIsNoWebLinkOpensNothingButEndsTheState)
{
    // A scheme behind blanks or broken by a tab is still the scheme; a
    // control byte other than a tab or line break inside the link is no
    // part of a link.
    const char* replies[] = {"javascript:alert(1)",
                             "file:///etc/passwd",
                             "--help",
                             "",
                             "http://a b/",
                             " javascript:alert(1)",
                             "java\tscript:alert(1)",
                             "\n\x01javascript:alert(1)",
                             "https://share.example/a\x01" "b",
                             "https://share.example/\x1b[2J",
                             "https://share.example/a\x7f" "b"};
    for (const char* reply : replies) {
        m_server.setReply("/redir/", 200, reply);
        m_opened.clear();
        visit(GAMESTATE_TWITTER, 0);
        EXPECT_TRUE(m_opened.empty()) << reply;
        EXPECT_TRUE(host::UIAlertView::history().empty()) << reply;
    }
}

TEST_F(LinksTest, AddressThatCannotBeRequestedFailsAtOnce)
{
    host::networkSettings().promotionServer = "ftp://127.0.0.1";
    game()->EnterState(GAMESTATE_TWITTER, 0, 0);
    ASSERT_TRUE(g_bTouchTwitter);
    for (int i = 0; i < 3 && g_bTouchTwitter; ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_FALSE(g_bTouchTwitter);
    EXPECT_EQ(g_pTwDelegate, nullptr);
    ASSERT_EQ(host::UIAlertView::history().size(), 1u);
    EXPECT_TRUE(m_server.requests().empty());
}

// What reaches the opener is printable ASCII: UTF-8 text past ASCII is
// percent-encoded byte by byte, and an address with a space, a control
// character (C0, DEL or C1) or bytes that are not UTF-8 is refused.
TEST_F(LinksTest, OpenerTakesOnlyWebAddressesInPrintableASCII)
{
    struct Case {
        const char* url;
        const char* handedOn; // null: refused
    } cases[] = {
        {"http://example.org/a", "http://example.org/a"},
        {"HTTPS://example.org/", "HTTPS://example.org/"},
        {"https://example.org/a?b=c&d", "https://example.org/a?b=c&d"},
        {"https://example.org/%41%zz~", "https://example.org/%41%zz~"},
        {"http://example.org/caf\xc3\xa9", "http://example.org/caf%C3%A9"},
        {"https://example.org/?q=\xc2\xa0\xe6\x97\xa5\xf0\x9f\x98\x80",
         "https://example.org/?q=%C2%A0%E6%97%A5%F0%9F%98%80"},
        {"ftp://example.org/", nullptr},
        {"javascript:x", nullptr},
        {"-http://x", nullptr},
        {"http://x/\nrm", nullptr},
        {"", nullptr},
        {"httpx://y", nullptr},
        {"http://a b/", nullptr},
        {"http://a/\tb", nullptr},
        {"http://a/\x7f", nullptr},
        // C1 controls in UTF-8: the first, NEL, CSI and the last.
        {"http://a/\xc2\x80", nullptr},
        {"http://a/\xc2\x85", nullptr},
        {"https://a/\xc2\x9b" "31m", nullptr},
        {"http://a/\xc2\x9f", nullptr},
        // Not UTF-8: a lone 8-bit CSI, 0xff, an overlong '/', a surrogate,
        // a character past U+10FFFF and one cut short at the end.
        {"https://a/\x9b" "31m", nullptr},
        {"http://a/\xff", nullptr},
        {"http://a/\xc0\xaf", nullptr},
        {"http://a/\xed\xa0\x80", nullptr},
        {"http://a/\xf4\x90\x80\x80", nullptr},
        {"http://a/caf\xc3", nullptr},
    };
    for (const Case& c : cases) {
        m_opened.clear();
        EXPECT_EQ(host::openURL(c.url), c.handedOn != nullptr) << c.url;
        EXPECT_EQ(m_opened, c.handedOn ? std::vector<std::string>{c.handedOn} : std::vector<std::string>{}) << c.url;
    }
}

TEST_F(LinksTest, ValuesInTheQueryArePercentEncoded)
{
    host::UIDevice::currentDevice()->setModel("x&y=z/..");
    std::string address = TwitterRequestAddress(0);
    EXPECT_NE(address.find("&d=x%26y%3Dz%2F..&"), std::string::npos) << address;
}

// A server's answer that the game quotes in its log is one line of it, its
// control bytes escaped, with the reason it is refused: a reply with every
// control byte, one with C1 controls, one that is no web link, and one
// opened (in a headless run, only logged), its letter past ASCII
// percent-encoded.
TEST_F(LinksTest, ASharingReplyQuotedInTheLogIsOneLineEscaped)
{
    std::string everyControl;
    for (int c = 1; c < 0x20; ++c)
        everyControl += static_cast<char>(c);
    everyControl += "\x7f\xc2\x9b" "31m\nthorsk info: game state 1";
    struct Case {
        std::string reply;
        std::string logged;
    } cases[] = {
        // Read as a browser reads it, the reply's tabs and line breaks go
        // and its spaces are escaped; the controls it still holds are
        // quoted.
        {"https://share.example/" + everyControl,
         "thorsk warning: not opening \"https://share.example/\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\x0b"
         "\\x0c\\x0e\\x0f\\x10\\x11\\x12\\x13\\x14\\x15\\x16\\x17\\x18\\x19\\x1a\\x1b\\x1c\\x1d\\x1e\\x1f\\x7f"
         "\\u009b31mthorsk%20info:%20game%20state%201\": it holds a space, a control character or bytes that are not "
         "UTF-8"},
        {"https://share.example/\xc2\x9b" "2J\xc2\x85" "x/j\xc3\xb6rg",
         "thorsk warning: not opening \"https://share.example/\\u009b2J\\u0085x/j\xc3\xb6rg\": it holds a space, a "
         "control character or bytes that are not UTF-8"},
        {"ftp://share.example/\xc2\x9b" "2J",
         "thorsk warning: not opening \"ftp://share.example/\\u009b2J\": only http and https addresses are opened"},
        {"https://share.example/j\xc3\xb6rg", "thorsk info: headless: not opening https://share.example/j%C3%B6rg"},
    };
    host::setURLOpener(nullptr);
    const host::LogLevel threshold = host::logThreshold();
    host::setLogThreshold(host::LOG_INFO);
    for (const Case& c : cases) {
        m_server.setReply("/redir/", 200, c.reply);
        std::string logged;
        {
            testsupport::OutputCapture log(stderr);
            visit(GAMESTATE_TWITTER, 0);
            logged = log.text();
        }
        EXPECT_EQ(testsupport::firstUnreadableByte(logged), "") << logged;
        EXPECT_EQ(testsupport::linesWith(logged, "share.example"), 1) << logged;
        EXPECT_NE(logged.find(c.logged + "\n"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("\nthorsk info: game state"), std::string::npos) << logged;
    }
    host::setLogThreshold(threshold);
}

/// A desktop's window as the host sees it: the pictures go where a
/// headless run puts them, but the run is not headless, so a link is
/// handed to the desktop's opener.
class DesktopWindow : public host::GLBackend {
public:
    DesktopWindow() : m_pictures(host::createHeadlessBackend(nullptr)) {}
    bool createContext() override { return m_pictures->createContext(); }
    bool makeCurrent(bool current) override { return m_pictures->makeCurrent(current); }
    void destroyContext() override { m_pictures->destroyContext(); }
    void present(unsigned renderbuffer, host::UIInterfaceOrientation held) override
    {
        m_pictures->present(renderbuffer, held);
    }
    bool isHeadless() const override { return false; }
    void dispatchDue(int64_t nowMicros) override { m_pictures->dispatchDue(nowMicros); }
    int64_t nextEventTime() const override { return m_pictures->nextEventTime(); }
    void waitUntil(const host::Clock& clock, int64_t deadline) override { m_pictures->waitUntil(clock, deadline); }

private:
    std::unique_ptr<host::GLBackend> m_pictures;
};

/// Polls `done` until it holds, for at most a minute.
bool eventually(const std::function<bool()>& done)
{
    for (int i = 0; i < 6000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

/// True when the process has ended: reaped, or a zombie waiting to be.
bool hasEnded(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (stat.empty())
        return true;
    // The state follows the program's name, which is in parentheses.
    const size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'Z';
}

/// The whole lines of a file (a line still being written is not one yet).
std::vector<std::string> wholeLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    const std::string all = text.str();
    for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(all.substr(at, end - at));
    return lines;
}

/// The game on a desktop whose "xdg-open" is a stand-in: where the opener
/// knows no desktop, it runs the browser in the foreground and ends only
/// when the browser is closed, deaf to the signals that would end it first.
/// It notes its process and address when it starts and its process when it
/// ends; the test closes the browsers.
class LinksOnADesktopTest : public LinksTest {
protected:
    std::unique_ptr<host::GLBackend> makeBackend() override
    {
        return std::unique_ptr<host::GLBackend>(new DesktopWindow);
    }
    void SetUp() override
    {
        LinksTest::SetUp();
        host::setURLOpener(nullptr);
        const std::string bin = m_dir + "/desktop";
        std::filesystem::create_directories(bin);
        // It gives up after 30 s, so that a game that waits for it is not
        // held for ever.
        // bash hands the signals it was started with on to the programs it
        // starts, so a program reading its own status sees what the opener
        // was given.
        std::ofstream(bin + "/xdg-open") << "#!/bin/bash\n"
                                            "ls -l /proc/$$/fd/ > '" << m_dir << "/fds-'$$\n"
                                            "grep -E '^Sig(Blk|Ign):' /proc/self/status > '" << m_dir << "/signals-'$$\n"
                                            "trap '' HUP INT TERM\n"
                                            "echo \"$$ $1\" >> '" << m_dir << "/opened'\n"
                                            "i=0\n"
                                            "while [ ! -e '" << m_dir << "/browser-closed' ] && [ $i -lt 600 ]; do\n"
                                            "  sleep 0.05; i=$((i + 1))\n"
                                            "done\n"
                                            "echo \"$$\" >> '" << m_dir << "/ended'\n";
        chmod((bin + "/xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_path = path ? path : "/usr/bin:/bin";
        setenv("PATH", (bin + ":" + m_path).c_str(), 1);
    }
    void TearDown() override
    {
        closeBrowsers();
        host::setOpenerWaiterStarter(nullptr);
        setenv("PATH", m_path.c_str(), 1);
        LinksTest::TearDown();
    }
    void closeBrowsers() { std::ofstream(m_dir + "/browser-closed") << "closed\n"; }
    std::vector<std::string> opened() const { return wholeLines(m_dir + "/opened"); }
    std::vector<std::string> ended() const { return wholeLines(m_dir + "/ended"); }
    /// What the opener held as it started: its descriptors, as `ls -l` lists
    /// them, and its blocked and ignored signals.
    std::vector<std::string> startedWith(const std::string& what, const std::string& opened) const
    {
        return wholeLines(m_dir + "/" + what + "-" + opened.substr(0, opened.find(' ')));
    }

    std::string m_path;
};

// Each link starts the opener and the game goes on at once, drawing frames
// and opening a second link while the first browser stays open; once the
// browsers are closed both openers are reaped, leaving no zombie.
TEST_F(LinksOnADesktopTest, TheGameGoesOnWhileTheOpenerRunsAndReapsItWhenItEnds)
{
    m_server.setReply("/m/thorsk", 200, "<html>more games</html>");
    m_server.setReply("/redir/", 200, "https://share.example/thorsk\n");
    visit(GAMESTATE_MORETHORSK, 0);
    ASSERT_TRUE(eventually([&] { return opened().size() == 1; })) << "the opener never started";
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_TRUE(ended().empty()) << "the frames came only once the browser was closed";

    visit(GAMESTATE_TWITTER, 0);
    ASSERT_TRUE(eventually([&] { return opened().size() == 2; })) << "the second link opened nothing";
    ASSERT_TRUE(runFrame());
    EXPECT_TRUE(ended().empty()) << "the second link waited for the first browser";
    std::vector<pid_t> openers;
    std::vector<std::string> addresses;
    for (const std::string& line : opened()) {
        openers.push_back(static_cast<pid_t>(std::atol(line.c_str())));
        addresses.push_back(line.substr(line.find(' ') + 1));
    }
    EXPECT_EQ(addresses, (std::vector<std::string>{m_server.base() + "/m/thorsk", "https://share.example/thorsk"}));

    closeBrowsers();
    ASSERT_TRUE(eventually([&] { return ended().size() == 2; })) << "the openers never ended";
    for (pid_t opener : openers) {
        ASSERT_GT(opener, 0);
        // A zombie still answers a signal test; a reaped process is gone.
        EXPECT_TRUE(eventually([&] { return kill(opener, 0) != 0 && errno == ESRCH; }))
            << "opener " << opener << " stays a zombie";
    }
}

// The opener, and so the browser, starts with the game's environment and
// nothing else of it: its standard input reads nothing, none of the game's
// descriptors is open in it, and no signal the game's thread blocks or the
// game ignores stays blocked or ignored there.
TEST_F(LinksOnADesktopTest, TheOpenerKeepsNoneOfTheGamesFilesOrSignals)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    std::vector<std::string> games;
    for (int fd : pair) {
        struct stat facts = {};
        ASSERT_EQ(fstat(fd, &facts), 0);
        games.push_back("socket:[" + std::to_string(facts.st_ino) + "]");
    }
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    sigset_t blocked, mask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &mask);
    m_server.setReply("/m/thorsk", 200, "<html>more games</html>");
    visit(GAMESTATE_MORETHORSK, 0);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGPIPE, &before, nullptr);
    close(pair[0]);
    close(pair[1]);
    ASSERT_TRUE(eventually([&] { return opened().size() == 1; })) << "the opener never started";

    const std::string started = opened()[0];
    bool readsNothing = false;
    for (const std::string& line : startedWith("fds", started)) {
        if (line.find(" 0 -> /dev/null") != std::string::npos)
            readsNothing = true;
        for (const std::string& game : games)
            EXPECT_EQ(line.find(game), std::string::npos) << "the opener holds the game's " << line;
    }
    EXPECT_TRUE(readsNothing) << "the opener reads the game's standard input";
    // The C library keeps the first two real-time signals (32 and 33) for
    // its threads, and no program can set them back to their default: only
    // the standard signals, 1 to 31, are compared.
    const std::vector<std::string> signals = startedWith("signals", started);
    ASSERT_EQ(signals.size(), 2u);
    for (const std::string& line : signals) {
        const unsigned long long set = std::stoull(line.substr(line.find('\t') + 1), nullptr, 16);
        EXPECT_EQ(set & 0x7fffffffull, 0u) << line;
    }
    closeBrowsers();
    EXPECT_TRUE(eventually([&] { return ended().size() == 1; })) << "the opener never ended";
}

// Where no thread can be made to wait for an opener, the game still reaps
// it when it ends, between frames: five links opened so, their browsers
// then closed, leave no zombie.
TEST_F(LinksOnADesktopTest, OpenersNoThreadWaitsForAreReapedBetweenFrames)
{
    int refused = 0;
    host::setOpenerWaiterStarter([&](std::function<void()>) {
        ++refused;
        return false;
    });
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(host::openURL("https://share.example/" + std::to_string(i)));
        ASSERT_TRUE(runFrame());
    }
    EXPECT_EQ(refused, 5);
    ASSERT_TRUE(eventually([&] { return opened().size() == 5; })) << "the openers never started";
    std::vector<pid_t> openers;
    for (const std::string& line : opened()) {
        openers.push_back(static_cast<pid_t>(std::atol(line.c_str())));
        ASSERT_GT(openers.back(), 0) << line;
    }
    closeBrowsers();
    ASSERT_TRUE(eventually([&] {
        for (pid_t opener : openers)
            if (!hasEnded(opener))
                return false;
        return true;
    })) << "the openers never ended";
    // Two seconds of frames on the game's clock; then none is a zombie.
    for (int64_t until = nowMs() + 2000; nowMs() < until;)
        ASSERT_TRUE(runFrame());
    for (pid_t opener : openers)
        EXPECT_TRUE(kill(opener, 0) != 0 && errno == ESRCH) << "opener " << opener << " stays a zombie";
}

// The look between frames goes on as long as an opener runs: one still
// running at the first looks, its browser open for seconds of frames, is
// reaped once it ends.
TEST_F(LinksOnADesktopTest, AnOpenerStillRunningAtTheFirstLooksIsReapedWhenItEnds)
{
    host::setOpenerWaiterStarter([](std::function<void()>) { return false; });
    ASSERT_TRUE(host::openURL("https://share.example/late"));
    ASSERT_TRUE(eventually([&] { return opened().size() == 1; })) << "the opener never started";
    const pid_t opener = static_cast<pid_t>(std::atol(opened()[0].c_str()));
    ASSERT_GT(opener, 0);
    // Three seconds of frames on the game's clock, the browser open all along.
    for (int64_t until = nowMs() + 3000; nowMs() < until;)
        ASSERT_TRUE(runFrame());
    ASSERT_FALSE(hasEnded(opener)) << "the browser closed by itself";
    closeBrowsers();
    ASSERT_TRUE(eventually([&] { return hasEnded(opener); })) << "the opener never ended";
    for (int64_t until = nowMs() + 2000; nowMs() < until;)
        ASSERT_TRUE(runFrame());
    EXPECT_TRUE(kill(opener, 0) != 0 && errno == ESRCH) << "opener " << opener << " stays a zombie";
}

// A hand-off that fails says why: an opener that cannot be started, missing
// or not executable, names the reason, one that ends with an error names
// its exit status and one a signal ends names the signal (logged by the
// thread that waits for it, which the test joins).
TEST_F(LinksOnADesktopTest, AFailedHandOffLogsWhy)
{
    const std::string bin = m_dir + "/desktop";
    const std::string url = "https://share.example/thorsk";
    std::vector<std::thread> waiters;
    host::setOpenerWaiterStarter([&](std::function<void()> wait) {
        waiters.emplace_back(std::move(wait));
        return true;
    });
    struct Case {
        const char* opener; // null: none on the path
        mode_t mode;
        std::string logged;
    } cases[] = {
        {nullptr, 0, "thorsk warning: cannot start xdg-open for " + url + ": " + std::strerror(ENOENT)},
        {"#!/bin/sh\nexit 0\n", 0644,
         "thorsk warning: cannot start xdg-open for " + url + ": " + std::strerror(EACCES)},
        {"#!/bin/sh\nexit 3\n", 0755, "thorsk warning: xdg-open for " + url + " failed with exit status 3"},
        {"#!/bin/sh\nkill -KILL $$\n", 0755, "thorsk warning: xdg-open for " + url + " was ended by signal 9"},
    };
    setenv("PATH", bin.c_str(), 1);
    for (const Case& c : cases) {
        std::filesystem::remove(bin + "/xdg-open");
        if (c.opener) {
            std::ofstream(bin + "/xdg-open") << c.opener;
            chmod((bin + "/xdg-open").c_str(), c.mode);
        }
        std::string logged;
        {
            testsupport::OutputCapture log(stderr);
            EXPECT_TRUE(host::openURL(url));
            for (std::thread& waiter : waiters)
                waiter.join();
            waiters.clear();
            logged = log.text();
        }
        EXPECT_EQ(testsupport::linesWith(logged, "xdg-open"), 1) << logged;
        EXPECT_NE(logged.find(c.logged + "\n"), std::string::npos) << logged;
    }
}

} // namespace
