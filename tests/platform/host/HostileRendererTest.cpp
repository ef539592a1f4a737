// The web view against a page renderer taken over by its page: a stand-in
// (tests/programs/HostilePageRenderer.cpp) that confines itself as the real
// renderer does and then acts in bad faith, started by the real view. It
// reaches the game neither through its standard error nor through the
// links of its answer, and reads no file outside the page folder.

#include "HostLog.h"
#include "TestPaths.h"
#include "UIWebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace hostilerenderertest {

namespace fs = std::filesystem;

namespace {

struct Recorder : host::UIWebViewDelegate {
    std::vector<std::string> events;
    std::string lastError;
    void webViewDidFinishLoad(host::UIWebView*) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(host::UIWebView*, const std::string& error) override
    {
        events.push_back("fail");
        lastError = error;
    }
};

/// The game's standard error, while it lives: a pipe whose every byte is
/// kept, as a terminal or a log collector would keep them.
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        m_saved = dup(2);
        dup2(ends[1], 2);
        close(ends[1]);
        m_read = ends[0];
        m_reader = std::thread([this] {
            char buffer[4096];
            for (ssize_t n; (n = read(m_read, buffer, sizeof buffer)) != 0;)
                if (n > 0)
                    m_text.append(buffer, static_cast<size_t>(n));
                else if (errno != EINTR)
                    break;
        });
    }
    ~StandardErrorCapture() { finish(); }
    /// Puts the game's standard error back; everything written until then.
    const std::string& finish()
    {
        if (m_saved >= 0) {
            dup2(m_saved, 2);
            close(m_saved);
            m_saved = -1;
            m_reader.join();
            close(m_read);
        }
        return m_text;
    }
    int fd() const { return 2; }

private:
    int m_saved = -1;
    int m_read = -1;
    std::thread m_reader;
    std::string m_text;
};

/// Lines of `text` that hold `part`.
int linesHolding(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++count;
    return count;
}

class HostileRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-hostile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_documents = pattern;
        m_pages = m_documents + "/html";
        fs::create_directories(m_pages + "/core");
        std::ofstream(m_documents + "/settings.sav") << "SECRETSAVE";
        host::UIWebView::setRendererProgram(std::string(THORSK_BINARY_DIR) + "/tests/thorsk-hostile-page-renderer");
        m_view.setDelegate(&m_delegate);
        m_view.setPageFolder(m_pages);
        m_previousThreshold = host::logThreshold();
        host::setLogThreshold(host::LOG_INFO);
    }
    void TearDown() override
    {
        host::setLogThreshold(m_previousThreshold);
        host::UIWebView::setRendererProgram("");
        std::error_code ec;
        fs::remove_all(m_documents, ec);
    }
    /// Has the stand-in render a page of `acts` from the page folder.
    void render(const std::string& acts)
    {
        m_delegate.events.clear();
        m_view.loadHTMLString(acts, host::UIWebView::fileURL(m_pages + "/core/acts.htm"));
    }

    std::string m_documents;
    std::string m_pages;
    host::LogLevel m_previousThreshold = host::LOG_WARNING;
    Recorder m_delegate;
    host::UIWebView m_view;
};

} // namespace

// The renderer's standard error is a pipe of its own, which the view reads
// into the game's log: what the renderer sets on it (an owner and a signal
// for its writes, asynchronous or non-blocking writes, a pipe of one page)
// is refused and would reach only that pipe, and a flood of it fills no
// more than a bounded part of the log. The game lives, its standard error
// is as it was, and every line it logs after is written.
TEST_F(HostileRendererTest, ItsStandardErrorReachesOnlyABoundedPartOfTheGamesLog)
{
    StandardErrorCapture capture;
    const int flags = fcntl(capture.fd(), F_GETFL), pipeSize = fcntl(capture.fd(), F_GETPIPE_SZ);
    render("log the renderer speaks\nfcntl\n");
    ASSERT_EQ(m_delegate.events, std::vector<std::string>{"finish"}) << m_delegate.lastError;
    EXPECT_EQ(m_view.pageText(), "owner refused; owner at length refused; signal refused; asynchronous refused; "
                                 "non-blocking refused; pipe size refused; ");
    EXPECT_EQ(fcntl(capture.fd(), F_GETFL), flags);
    EXPECT_EQ(fcntl(capture.fd(), F_GETPIPE_SZ), pipeSize);
    EXPECT_EQ(fcntl(capture.fd(), F_GETOWN), 0);
    EXPECT_EQ(fcntl(capture.fd(), F_GETSIG), 0);

    // A flood: the renderer waits on its full pipe until its deadline.
    render("flood\n");
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"fail"});
    for (int i = 0; i < 2000; ++i)
        host::logf(host::LOG_WARNING, "game line %d", i);
    const std::string log = capture.finish();
    EXPECT_EQ(linesHolding(log, "thorsk warning: page renderer: the renderer speaks\n"), 1);
    EXPECT_EQ(linesHolding(log, "thorsk warning: game line "), 2000);
    EXPECT_NE(log.find("game line 1999\n"), std::string::npos);
    const int flooded = linesHolding(log, "page renderer: flood flood");
    EXPECT_GT(flooded, 0);
    EXPECT_LE(flooded, 100);
    EXPECT_EQ(linesHolding(log, "page renderer: the rest of its standard error is not logged"), 1);
    size_t fromRenderer = 0;
    for (size_t at = 0; (at = log.find("page renderer: ", at)) != std::string::npos; ++at)
        fromRenderer += std::min(log.find('\n', at), log.size()) - at;
    EXPECT_LT(fromRenderer, 16384u) << "the flood is bounded in the log";
}

// A renderer whose stack overflows, as the layout's would through a page
// nested past what it holds, fails its page with the signal that ended it;
// the view goes on to the next page.
TEST_F(HostileRendererTest, ARendererWhoseStackOverflowsFailsItsPageAndTheViewGoesOn)
{
    render("overflow\n");
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"fail"});
    EXPECT_EQ(m_delegate.lastError.find("the page renderer crashed (signal " + std::to_string(SIGSEGV) + ")"), 0u)
        << m_delegate.lastError;
    render("log after\n");
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"finish"}) << m_delegate.lastError;
}

// Links in an answer that hold a control byte as it is are refused with
// the whole answer, the page before staying; links that name a file
// outside the page folder through ".." parts, escaped or not, or through
// an escaped NUL, fail their load when tapped. No file outside the page
// folder is read or shown, not by the view, and not by a renderer whose
// page's address would root its files elsewhere.
TEST_F(HostileRendererTest, ItsLinksOpenNoFileOutsideThePageFolder)
{
    // A page beside the saves that would have the next renderer read them.
    std::ofstream(m_documents + "/start.htm") << "read " << m_documents << "/settings.sav\n";
    std::ofstream(m_pages + "/core/inside.htm") << "log inside\n";
    render("log before\n");
    ASSERT_EQ(m_delegate.events, std::vector<std::string>{"finish"});
    const std::string before = m_view.pageURL();
    const std::string pages = "file://" + m_pages;
    for (const std::string& raw : {pages + "/core/..\\x00/..\\x00/start.htm", pages + "/..\\x00/start.htm",
                                   pages + "/core/inside.htm\\x00", pages + "/core/\\x01.htm",
                                   pages + "/core/inside\\x0a.htm", pages + "/core/\\x7f.htm"}) {
        SCOPED_TRACE(raw);
        render("link " + raw + "\n");
        EXPECT_EQ(m_delegate.events, std::vector<std::string>{"fail"});
        EXPECT_NE(m_delegate.lastError.find("malformed"), std::string::npos) << m_delegate.lastError;
        EXPECT_EQ(m_view.pageURL(), before);
    }
    for (const std::string& link :
         {pages + "/../start.htm", pages + "/core/../../settings.sav", pages + "/..%00/start.htm",
          pages + "/core/..%00/..%00/start.htm", pages + "/%2e%2e/start.htm", pages + "/core%2f..%2f..%2fstart.htm",
          "file://" + m_documents + "/start.htm", std::string("file:///etc/passwd")}) {
        SCOPED_TRACE(link);
        render("link " + link + "\n");
        ASSERT_EQ(m_delegate.events, std::vector<std::string>{"finish"}) << m_delegate.lastError;
        m_delegate.events.clear();
        EXPECT_TRUE(m_view.tapAt(host::CGPoint{10, 10}));
        EXPECT_EQ(m_delegate.events, std::vector<std::string>{"fail"});
        EXPECT_EQ(m_view.pageText().find("SECRETSAVE"), std::string::npos);
    }
    // The renderer itself reads nothing outside the page's folder.
    render("read " + m_documents + "/settings.sav\nread /etc/passwd\nread /proc/" + std::to_string(getpid()) +
           "/environ\nread " + m_pages + "/core/inside.htm\n");
    ASSERT_EQ(m_delegate.events, std::vector<std::string>{"finish"});
    EXPECT_EQ(m_view.pageText(), "read " + m_documents + "/settings.sav: refused; read /etc/passwd: refused; read /proc/" +
                                     std::to_string(getpid()) + "/environ: refused; read " + m_pages +
                                     "/core/inside.htm: log inside\n; ");
    // A page's own link within the folder loads.
    render("link " + pages + "/core/inside.htm\n");
    m_delegate.events.clear();
    EXPECT_TRUE(m_view.tapAt(host::CGPoint{10, 10}));
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"finish"}) << m_delegate.lastError;
}

} // namespace hostilerenderertest
