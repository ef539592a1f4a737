// The web view: address resolution, the order in which the delegate hears
// of a load, refused loads, failing loads, links and taps, no script, and
// the drawn page (backgrounds, text, pictures).

#include "HostClock.h"
#include "PngJpegFixtures.h"
#include "RunLoop.h"
#include "TestPaths.h"
#include "UITouch.h"
#include "UIWebView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace webviewtest {

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

/// `text` written `times` times over.
std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct Recorder : host::UIWebViewDelegate {
    std::vector<std::string> events;
    bool allowClicks = true;
    bool webViewShouldStartLoadWithRequest(host::UIWebView*, const std::string& url,
                                           host::UIWebViewNavigationType type) override
    {
        events.push_back((type == host::UIWebViewNavigationTypeLinkClicked ? "click " : "load ") + url);
        return type != host::UIWebViewNavigationTypeLinkClicked || allowClicks;
    }
    void webViewDidStartLoad(host::UIWebView*) override { events.push_back("start"); }
    void webViewDidFinishLoad(host::UIWebView*) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(host::UIWebView*, const std::string& error) override
    {
        events.push_back("fail");
        lastError = error;
    }
    std::string lastError;
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-webview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_view.setDelegate(&m_delegate);
        // Any file is a page of this view's; the folder rule has a test of its own.
        m_view.setPageFolder("/");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string write(const std::string& name, const std::string& text)
    {
        std::ofstream(fs::path(m_dir) / name, std::ios::binary) << text;
        return "file://" + (fs::path(m_dir) / name).string();
    }
    std::vector<uint8_t> pixel(const std::vector<uint8_t>& rgba, int x, int y) const
    {
        const size_t at = (static_cast<size_t>(y) * 320 + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }

    std::string m_dir;
    Recorder m_delegate;
    host::UIWebView m_view;
};

TEST(WebViewAddresses, RelativeAddressesResolveAgainstTheBase)
{
    struct Case {
        const char* base;
        const char* relative;
        const char* expected;
    } cases[] = {
        {"file:///a/b/c.htm", "d.htm", "file:///a/b/d.htm"},
        {"file:///a/b/c.htm", "../d.htm", "file:///a/d.htm"},
        {"file:///a/b/c.htm", "../../../d.htm", "file:///d.htm"},
        {"file:///a/b/c.htm", "./RES/x.png", "file:///a/b/RES/x.png"},
        {"file:///a/b/c.htm", "/top.htm", "file:///top.htm"},
        {"http://h:8/r/p.php?x=1", "q.php?y=2", "http://h:8/r/q.php?y=2"},
        {"http://h:8/r/p.php?x=1", "/s", "http://h:8/s"},
        {"http://h:8/r/p.php?x=1", "#top", "http://h:8/r/p.php?x=1#top"},
        {"http://h:8", "a.htm", "http://h:8/a.htm"},
        {"file:///a/b/c.htm", "https://store.invalid/app/1", "https://store.invalid/app/1"},
        {"file:///a/b/c.htm", "mailto:x@y", "mailto:x@y"},
        {"file:///a/b/c.htm", "", "file:///a/b/c.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::UIWebView::resolveURL(c.base, c.relative), c.expected) << c.base << " + " << c.relative;
}

TEST_F(WebViewTest, AnHtmlTextLoadsAfterTheDelegateAgrees)
{
    m_view.loadHTMLString("<p>Hello <b>there</b></p>\n<a href=\"next.htm\">next</a>", "file:///pages/start.htm");
    EXPECT_EQ(m_delegate.events, (std::vector<std::string>{"load file:///pages/start.htm", "start", "finish"}));
    EXPECT_EQ(m_view.pageURL(), "file:///pages/start.htm");
    EXPECT_EQ(m_view.pageText(), "Hello there next");
    EXPECT_EQ(m_view.links(), std::vector<std::string>{"file:///pages/next.htm"});
    EXPECT_EQ(m_view.stringByEvaluatingJavaScriptFromString("page"), "");
    EXPECT_EQ(m_view.stringByEvaluatingJavaScriptFromString("IsVideoButtonPlayed"), "");
    EXPECT_FALSE(m_view.isLoading());
}

TEST_F(WebViewTest, TableSpansKeepWithinTheirLimits)
{
    // A span of billions of columns would lay out a grid that wide; spans
    // are cut to 1000 columns and 65534 rows as HTML has them, and the page
    // still shows its cells.
    for (const char* span : {"2147483647", "99999999999999999999", "  +4000000000"}) {
        m_view.loadHTMLString(std::string("<table><tr><td colspan=\"") + span + "\" rowspan=\"" + span +
                                  "\">wide</td><td>next</td></tr><tr><th colspan=" + span + ">head</th></tr></table>",
                              "file:///pages/spans.htm");
        EXPECT_EQ(m_view.pageText(), "widenexthead") << span;
        std::vector<uint8_t> rgba;
        m_view.renderPage(rgba);
    }
}

TEST(WebViewSpans, SpansReadAsHtmlReadsThem)
{
    // A non-negative integer after white space and an optional sign; no
    // number gives 1; columns 1 to 1000, rows 0 to 65534.
    struct Case {
        const char* value;
        int colspan;
        int rowspan;
    } cases[] = {
        {"3", 3, 3},
        {" \t\n\r\f+3", 3, 3},
        {"7x", 7, 7},
        {"2.9", 2, 2},
        {"0x10", 1, 0},
        {"0", 1, 0},
        {"-0", 1, 0},
        {"+0", 1, 0},
        {"-1", 1, 1},
        {"-99999999999999", 1, 1},
        {"- 1", 1, 1},
        {"+-1", 1, 1},
        {"", 1, 1},
        {"   ", 1, 1},
        {"x", 1, 1},
        {"\v3", 1, 1},
        {"1000", 1000, 1000},
        {"1001", 1000, 1001},
        {"65534", 1000, 65534},
        {"65535", 1000, 65534},
        {"4294967297", 1000, 65534},
        {"99999999999999999999", 1000, 65534},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::UIWebView::cellSpan(c.value, false), c.colspan) << "colspan=\"" << c.value << "\"";
        EXPECT_EQ(host::UIWebView::cellSpan(c.value, true), c.rowspan) << "rowspan=\"" << c.value << "\"";
    }
}

TEST_F(WebViewTest, CellsWithSpansBelowOneLoad)
{
    // Spans of zero or below reach before the table's first row or column
    // (far enough before it, out of the memory mapped); spans belong to table
    // cells only, whatever else a style sheet makes a cell. Each page loads
    // and shows its cells.
    struct Case {
        const char* page;
        const char* text;
    } cases[] = {
        {"<table><tr><td rowspan=-99999999999999>c</td></tr></table>", "c"},
        {"<table><tr><td colspan=-1>a</td><td>b</td></tr></table>", "ab"},
        {"<table><tr><td colspan=0>a</td></tr><tr><td>b</td></tr></table>", "ab"},
        {"<table><tr><td rowspan=0>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "abc"},
        {"<table><tr><th ROWSPAN=-2000000000 COLSPAN=-2000000000>a</th></tr></table>", "a"},
        {"<div style=\"display:table\"><div style=\"display:table-row\"><div style=\"display:table-cell\" "
         "rowspan=-2000000000>a</div><span style=\"display:table-cell\" colspan=-2000000000>b</span>"
         "</div></div>",
         "ab"},
        {"<ul style=\"display:table\"><li style=\"display:table-cell\" rowspan=-2000000000>a</li></ul>", "a"},
    };
    for (const Case& c : cases) {
        m_delegate.events.clear();
        m_view.loadHTMLString(c.page, "file:///pages/spans.htm");
        EXPECT_EQ(m_delegate.events.back(), "finish") << c.page;
        EXPECT_EQ(m_view.pageText(), c.text) << c.page;
        std::vector<uint8_t> rgba;
        m_view.renderPage(rgba);
    }
}

TEST_F(WebViewTest, ElementsGivenSpansKeepTheirKind)
{
    write("style.css", "p { color: #00ff00; }");
    m_view.loadHTMLString("<link rel=\"stylesheet\" href=\"style.css\" colspan=2>"
                          "<style rowspan=2>body { background: #c00000; margin: 0; }</style>"
                          "<div colspan=3><a href=\"next.htm\" rowspan=2 colspan=2>next</a></div>"
                          "<script colspan=2>hidden</script><p rowspan=9>MMMM</p>",
                          "file://" + m_dir + "/page.htm");
    EXPECT_EQ(m_view.pageText(), "nextMMMM");
    EXPECT_EQ(m_view.links(), std::vector<std::string>{"file://" + m_dir + "/next.htm"});
    host::CGRect box;
    EXPECT_TRUE(m_view.linkBox("file://" + m_dir + "/next.htm", box));
    std::vector<uint8_t> rgba;
    m_view.renderPage(rgba);
    EXPECT_EQ(pixel(rgba, 300, 470), (std::vector<uint8_t>{0xc0, 0, 0})) << "the page's own style";
    size_t green = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            green += pixel(rgba, x, y)[1] > 0x80 && pixel(rgba, x, y)[0] < 0x80;
    EXPECT_GT(green, 20u) << "the linked style sheet";
}

TEST_F(WebViewTest, SpansTogetherAddAtMostOneWidestSpanOfColumns)
{
    // The layout keeps a table as rows times columns: a line of cells each
    // spanning 1000 columns over a thousand rows would fill gigabytes. The
    // link stands past the columns the spans made: as far as after one
    // span of 1000, and as far with every later span cut to one column.
    auto linkLeft = [this](const std::string& cells) {
        m_view.loadHTMLString("<table><tr>" + cells + "<td><a href=\"x.htm\">x</a></td></tr></table>",
                              "file:///pages/wide.htm");
        host::CGRect box;
        EXPECT_TRUE(m_view.linkBox("file:///pages/x.htm", box)) << cells;
        return box.origin.x;
    };
    const float oneSpan = linkLeft("<td colspan=1000></td><td></td><td></td>");
    EXPECT_GT(oneSpan, 1000.0f) << "a span of 1000 columns is kept";
    EXPECT_EQ(linkLeft("<td colspan=1000></td><td colspan=1000></td><td colspan=3></td>"), oneSpan);
    EXPECT_EQ(linkLeft("<td colspan=400></td><td colspan=601></td><td colspan=1000></td>"), oneSpan);
}

TEST_F(WebViewTest, ListsStartWithinTheirLimit)
{
    // A list's number is drawn before its item, left of the list's padding:
    // a start beyond the limit draws the same number as the limit itself
    // (roman numbers would gain a letter for every thousand).
    auto markerInk = [this](const std::string& style, const std::string& start) {
        m_view.loadHTMLString("<body style=\"margin:0\"><ol style=\"padding-left:200px; list-style-type:" + style +
                                  "\" start=\"" + start + "\"><li>x</li></ol></body>",
                              "file:///pages/list.htm");
        EXPECT_EQ(m_delegate.events.back(), "finish") << start;
        std::vector<uint8_t> rgba;
        m_view.renderPage(rgba);
        size_t ink = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                ink += pixel(rgba, x, y) != std::vector<uint8_t>{255, 255, 255};
        return ink;
    };
    struct Case {
        const char* style;
        const char* start;
        const char* same;
    } cases[] = {
        {"decimal", "2147483647", "100000"},
        {"decimal", "99999999999999999999", "100000"},
        {"decimal", "-2147483647", "-100000"},
        {"decimal", " +7", "7"},
        {"decimal", "x", "1"},
        {"lower-roman", "2147483000", "100000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(markerInk(c.style, c.start), markerInk(c.style, c.same)) << c.style << " " << c.start;
    EXPECT_GT(markerInk("decimal", "100000"), markerInk("decimal", "1")) << "the number is drawn";
}

TEST_F(WebViewTest, SizesInPointsAtTheExtremesLoad)
{
    for (const char* size : {"2147483647", "-2147483648", "99999999999999999999"}) {
        m_view.loadHTMLString(std::string("<p style=\"font-size:") + size + "pt; margin:" + size + "pt\">big</p>",
                              "file:///pages/points.htm");
        EXPECT_EQ(m_view.pageText(), "big") << size;
        std::vector<uint8_t> rgba;
        m_view.renderPage(rgba);
    }
}

TEST_F(WebViewTest, PagesNestedTooDeeplyAreRefused)
{
    // The layout recurses once a level of the tree: a page deeper than 512
    // levels is refused; tables in tables are laid out like any other
    // nesting.
    auto nested = [](const std::string& open, int depth) { return repeat(open, depth) + "inside"; };
    struct Case {
        std::string page;
        bool loads;
    } cases[] = {
        {nested("<table><tr><td>", 10), true},
        {repeat("<div style=\"display:table\">", 10) + nested("<table><tr><td>", 1), true},
        {nested("<b>", 500), true},
        {nested("<div>", 600), false},
    };
    for (const Case& c : cases) {
        m_delegate.events.clear();
        m_view.loadHTMLString(c.page, "file:///pages/nested.htm");
        EXPECT_EQ(m_delegate.events.back(), c.loads ? "finish" : "fail") << c.page.substr(0, 40);
        if (c.loads) {
            EXPECT_EQ(m_view.pageText(), "inside");
        }
    }
}

// The layout parses a style sheet's nested @media rules, and matches a
// selector's nested :not(), by recursion, and its renderer runs in a
// process of its own: a sheet nested deep enough to overflow that stack, or
// to outlast the renderer's budget, fails its load, and the view goes on to
// the next page. Sheets nested as deep as real ones are laid out.
TEST_F(WebViewTest, PagesWhoseStylesNestWithoutEndFailAndTheViewGoesOn)
{
    auto media = [](int depth) {
        return "<style>" + repeat("@media screen{", depth) + "p{color:red}" + repeat("}", depth) + "</style>";
    };
    auto negation = [](int depth) {
        return "<style>p" + repeat(":not(", depth) + "q" + repeat(")", depth) + "{color:red}</style>";
    };
    struct Case {
        std::string style;
        bool loads;
    } cases[] = {
        {media(20), true},
        {negation(20), true},
        {media(30000), false},
        {negation(60000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style.substr(0, 40));
        m_delegate.events.clear();
        m_view.loadHTMLString(c.style + "<p>inside</p>", "file:///pages/styles.htm");
        EXPECT_EQ(m_delegate.events.back(), c.loads ? "finish" : "fail") << m_delegate.lastError;
        m_delegate.events.clear();
        m_view.loadHTMLString("<p>next</p>", "file:///pages/next.htm");
        EXPECT_EQ(m_delegate.events.back(), "finish");
        EXPECT_EQ(m_view.pageText(), "next");
    }
}

/// A 1024 x 1024 picture of one colour.
fixtures::Bytes squarePng(uint8_t r, uint8_t g, uint8_t b)
{
    fixtures::Bytes rgb;
    for (int i = 0; i < 1024 * 1024; ++i) {
        rgb.push_back(r);
        rgb.push_back(g);
        rgb.push_back(b);
    }
    return fixtures::makePng(1024, 1024, rgb, fixtures::PngOptions());
}

/// Resident memory of this process in bytes.
size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Pages a server could send to stop the game, each loaded as a linked page
// after an ordinary one through a view on a run loop of real time, as in a
// window. The renderer lays each out in a process of its own: the frames
// go on at their pace while it works, and the load ends within the
// renderer's deadline, shown or failed, its process gone. A failed page
// leaves the page before shown with its links, and nothing of this
// process's memory grows.
TEST_F(WebViewTest, HostilePagesEndWithinTheDeadlineWhileFramesGoOn)
{
    const fixtures::Bytes png = squarePng(0, 200, 0);
    std::ofstream(fs::path(m_dir) / "big.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::string attributes;
    for (int i = 0; i < 20000; ++i)
        attributes += " a" + std::to_string(i) + "=x";
    std::string queries;
    for (int i = 1; i <= 370; ++i)
        queries += "<img src=\"big.png?" + std::to_string(i) + "\" width=10 height=10> ";
    enum Outcome { Shown, Fails, Either };
    struct Case {
        const char* what;
        std::string page;
        Outcome outcome;
        /// Pixels of the picture's green a shown page draws at least.
        size_t green = 0;
    } cases[] = {
        {"styles matched through a hundred nested blocks",
         "<style>nope div div div div div{color:red}</style>" + repeat("<div>", 100) + "x", Fails},
        {"a huge word in huge letters", "<p style=\"font-size:200px\">" + std::string(100000, 'W') + "</p>", Shown},
        {"100,000 nested blocks", repeat("<div>", 100000), Fails},
        {"one tag of 20,000 attributes", "<p" + attributes + ">x</p>", Fails},
        {"a picture drawn a million pixels tall", "<img src=\"big.png\" width=30000 height=1000000>", Shown, 100000},
        {"one picture named with 370 queries", queries, Shown, 370 * 90},
        {"forty nested tables", repeat("<table><tr><td>", 40) + "deep", Fails},
        {"24,000 paragraphs of a word", repeat("<p>word", 24000), Either},
        {"thirteen towers of 400 nested blocks", repeat(repeat("<div>", 400) + repeat("</div>", 400), 13), Either},
        {"a thousand cells over 250 empty rows", "<table><tr>" + repeat("<td>", 1000) + repeat("<tr>", 250) + "</table>",
         Fails},
    };

    host::MonotonicClock clock;
    host::RunLoop loop(clock);
    ASSERT_EQ(host::RunLoop::mainRunLoop(), &loop);
    int64_t lastFrame = clock.nowMicros(), longestGap = 0;
    int frames = 0;
    auto frame = host::NSTimer::scheduledTimerWithTimeInterval(
        0.01,
        [&] {
            const int64_t now = clock.nowMicros();
            longestGap = std::max(longestGap, now - lastFrame);
            lastFrame = now;
            ++frames;
        },
        true);
    auto runUntilLoaded = [&] {
        const int64_t started = clock.nowMicros();
        while (m_view.isLoading() && clock.nowMicros() - started < 10000000) {
            loop.runDue();
            usleep(500);
        }
        return clock.nowMicros() - started;
    };
    const std::string before = write("before.htm", "<p>Before</p><p><a href=\"quit.htm\">back</a></p>");
    m_view.loadRequest(before);
    runUntilLoaded();
    ASSERT_EQ(m_delegate.events.back(), "finish");

    const size_t memoryBefore = residentBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string url = write("hostile.htm", c.page);
        m_delegate.events.clear();
        m_view.loadRequest(url);
        frames = 0;
        longestGap = 0;
        lastFrame = clock.nowMicros();
        pid_t renderer = -1;
        const int64_t started = clock.nowMicros();
        while (m_view.isLoading() && clock.nowMicros() - started < 10000000) {
            loop.runDue();
            if (m_view.rendererProcess() > 0)
                renderer = m_view.rendererProcess();
            usleep(500);
        }
        const int64_t took = clock.nowMicros() - started;
        ASSERT_FALSE(m_view.isLoading());
        ASSERT_GT(renderer, 0) << "the page went to the renderer";
        EXPECT_FALSE(m_view.isRendering());
        EXPECT_EQ(kill(renderer, 0), -1) << "the renderer's process is gone";
        EXPECT_LE(took, 2300000) << "the load ended at the deadline";
        EXPECT_LT(longestGap, 200000) << "the frames went on";
        EXPECT_GE(frames, static_cast<int>(took / 10000 / 3));
        ASSERT_GE(m_delegate.events.size(), 2u);
        EXPECT_EQ(m_delegate.events[1], "start");
        const std::string ended = m_delegate.events.back();
        if (c.outcome != Either) {
            EXPECT_EQ(ended, c.outcome == Shown ? "finish" : "fail") << m_delegate.lastError;
        }
        if (ended == "fail") {
            EXPECT_EQ(m_view.pageURL(), before);
            EXPECT_EQ(m_view.pageText(), "Beforeback");
            EXPECT_EQ(m_view.links(), std::vector<std::string>{"file://" + m_dir + "/quit.htm"});
            continue;
        }
        EXPECT_EQ(m_view.pageURL(), url);
        if (c.green > 0) {
            // Drawn from the shown page's own picture.
            std::vector<uint8_t> rgba;
            m_view.renderPage(rgba);
            size_t green = 0;
            for (size_t i = 0; i + 3 < rgba.size(); i += 4)
                green += rgba[i] == 0 && rgba[i + 1] == 200 && rgba[i + 2] == 0;
            EXPECT_GE(green, c.green) << "the picture is drawn wherever the page places it";
        }
        m_view.loadRequest(before);
        runUntilLoaded();
    }
    frame->invalidate();
    EXPECT_LT(residentBytes(), memoryBefore + (64u << 20)) << "the pages' layouts stayed out of this process";
}

// Ordinary pages are shown with their links where they are drawn: a page
// of eight layout tables in one another holding 450 words and the
// catalogue pages of the
// sample bundle, with their style sheet and banner.
TEST_F(WebViewTest, OrdinaryPagesAreShownWithTheirLinks)
{
    const fs::path core = fs::path(m_dir) / "core";
    fs::create_directories(core);
    fs::copy(fs::path(THORSK_BINARY_DIR) / "bundle/html/core", core, fs::copy_options::recursive);
    std::ifstream in(fs::path(THORSK_BINARY_DIR) / "bundle/response_EN.txt", std::ios::binary);
    const std::string response((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> parts;
    for (size_t at = 0, next; (next = response.find("<SEPARATOR>", at)) != std::string::npos; at = next + 11)
        parts.push_back(response.substr(at, next - at));
    parts.push_back(response.substr(response.rfind("<SEPARATOR>") + 11));
    ASSERT_GE(parts.size(), 3u) << "the bundle's catalogue pages";
    std::ofstream(core / "games.htm", std::ios::binary) << parts[1];
    std::ofstream(core / "free.htm", std::ios::binary) << parts[2];
    const std::string at = "file://" + core.string() + "/";
    std::ofstream(core / "tables.htm", std::ios::binary)
        << repeat("<table><tr><td>" + repeat("word ", 56), 8) + "<a href=\"games.htm\">games</a>";

    struct Case {
        const char* page;
        const char* heading;
        std::vector<std::string> links;
    } cases[] = {
        {"games.htm", "Games from the makers of Thorsk", {at + "free.htm", "http://www.thorsk.invalid/redir/back"}},
        {"free.htm", "Free to try", {at + "games.htm"}},
        {"tables.htm", "word word", {at + "games.htm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        m_delegate.events.clear();
        m_view.loadRequest(at + c.page);
        ASSERT_EQ(m_delegate.events.back(), "finish") << m_delegate.lastError;
        EXPECT_NE(m_view.pageText().find(c.heading), std::string::npos) << m_view.pageText();
        EXPECT_EQ(m_view.links(), c.links);
        for (const std::string& link : c.links) {
            host::CGRect box;
            ASSERT_TRUE(m_view.linkBox(link, box)) << link;
            EXPECT_GT(box.size.width, 10.0f);
            EXPECT_GT(box.size.height, 5.0f);
            // A tap on the link is offered as its click.
            m_delegate.allowClicks = false;
            m_delegate.events.clear();
            EXPECT_TRUE(m_view.tapAt(host::CGPoint{box.origin.x + 2, box.origin.y + box.size.height / 2}));
            EXPECT_EQ(m_delegate.events, std::vector<std::string>{"click " + link});
        }
        EXPECT_GT(m_view.contentHeight(), 40);
    }
}

// A page reads files from its own folder and below it only: a style sheet
// or a picture named outside it, through ".." or a link, is not read.
TEST_F(WebViewTest, APageReadsOnlyTheFilesOfItsOwnFolder)
{
    fs::create_directories(fs::path(m_dir) / "pages/inner");
    write("outside.css", "body { background: #c00000; }");
    write("pages/inner/inside.css", "p { color: #00c000; font-size: 40px; }");
    fs::create_symlink(fs::path(m_dir) / "outside.css", fs::path(m_dir) / "pages/linked.css");
    for (const char* sheet : {"../outside.css", "linked.css", "/etc/passwd"}) {
        const std::string page = write("pages/page.htm", std::string("<link rel=\"stylesheet\" href=\"") + sheet +
                                                             "\"><link rel=\"stylesheet\" href=\"inner/inside.css\">"
                                                             "<p>MMMM</p>");
        m_view.loadRequest(page);
        ASSERT_EQ(m_delegate.events.back(), "finish");
        std::vector<uint8_t> rgba;
        m_view.renderPage(rgba);
        EXPECT_EQ(pixel(rgba, 300, 470), (std::vector<uint8_t>{255, 255, 255})) << sheet;
        size_t green = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x)
                green += pixel(rgba, x, y) == std::vector<uint8_t>{0, 0xc0, 0};
        EXPECT_GT(green, 50u) << "the sheet within the folder is read";
    }
}

// The layout keeps each table as a full grid of its rows times its widest
// row, whatever the page writes: a page whose tables together would hold
// more than a quarter of a million cells is refused before it is laid out,
// whether its cells and rows are table tags or elements styled as such.
TEST_F(WebViewTest, PagesWhoseTablesMakeTooLargeAGridAreRefused)
{
    const std::string styled = "<style>u{display:table} b{display:table-row} i{display:table-cell}</style>";
    struct Case {
        const char* what;
        std::string page;
        bool loads;
    } cases[] = {
        {"a thousand cells over 249 empty rows", "<table><tr>" + repeat("<td>", 1000) + repeat("<tr>", 249) + "</table>",
         true},
        {"a thousand cells over 250 empty rows", "<table><tr>" + repeat("<td>", 1000) + repeat("<tr>", 250) + "</table>",
         false},
        {"a cell of a thousand columns over 300 rows",
         "<table><tr><td colspan=1000>wide" + repeat("<tr><td>", 300) + "</table>", false},
        {"cells reaching down push the rows' cells right",
         "<table><tr>" + repeat("<td rowspan=2>", 500) + "<tr>" + repeat("<td>", 500) + repeat("<tr>", 249) +
             "</table>",
         false},
        {"two tables that fit apart, not together",
         repeat("<table><tr>" + repeat("<td>", 500) + repeat("<tr>", 299) + "</table>", 2), false},
        {"rows of two row groups", "<table><tbody><tr>" + repeat("<td>", 1000) + "</tbody><tbody>" +
                                       repeat("<tr>", 300) + "</tbody></table>",
         false},
        {"elements styled as a table", styled + "<u><b>" + repeat("<i></i>", 1000) + "</b>" + repeat("<b></b>", 300) + "</u>",
         false},
        {"elements styled as rows and cells without a table",
         styled + "<b>" + repeat("<i></i>", 1000) + "</b>" + repeat("<b></b>", 300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_delegate.events.clear();
        m_view.loadHTMLString(c.page + "<p>after</p>", "file:///pages/grid.htm");
        ASSERT_FALSE(m_delegate.events.empty());
        EXPECT_EQ(m_delegate.events.back(), c.loads ? "finish" : "fail");
        if (c.loads) {
            EXPECT_NE(m_view.pageText().find("after"), std::string::npos);
        }
    }
}

TEST_F(WebViewTest, ScriptsNeverRun)
{
    m_view.loadHTMLString("<script>var page = 'abcdef'; document.write('<p>written</p>');</script><p>plain</p>",
                          "file:///p.htm");
    EXPECT_EQ(m_view.pageText().find("written"), std::string::npos);
    EXPECT_EQ(m_view.stringByEvaluatingJavaScriptFromString("page"), "");
}

TEST_F(WebViewTest, RefusedAndFailingLoads)
{
    struct Refuse : host::UIWebViewDelegate {
        bool webViewShouldStartLoadWithRequest(host::UIWebView*, const std::string&,
                                               host::UIWebViewNavigationType) override
        {
            return false;
        }
    } refuse;
    m_view.setDelegate(&refuse);
    m_view.loadHTMLString("<p>never</p>", "file:///p.htm");
    EXPECT_EQ(m_view.pageText(), "");
    EXPECT_EQ(m_view.pageURL(), "");

    m_view.setDelegate(&m_delegate);
    fs::create_directories(fs::path(m_dir) / "folder");
    for (const std::string& url : {"file://" + m_dir + "/missing.htm", "file://" + m_dir + "/folder",
                                   std::string("file:///dev/zero"), std::string("ftp://host/x.htm")}) {
        m_delegate.events.clear();
        m_view.loadRequest(url);
        EXPECT_EQ(m_delegate.events, (std::vector<std::string>{"load " + url, "start", "fail"})) << url;
        EXPECT_FALSE(m_view.isLoading());
    }
}

TEST_F(WebViewTest, ATappedLinkIsOfferedAsAClickThenLoaded)
{
    const std::string next = write("next.htm", "<p>Second page</p>");
    const std::string start = write("start.htm", "<p>intro</p><p><a href=\"next.htm\">go on</a></p>");
    m_view.loadRequest(start);
    host::CGRect box;
    ASSERT_TRUE(m_view.linkBox(next, box));
    EXPECT_GT(box.size.width, 10);
    const host::CGPoint on{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    EXPECT_FALSE(m_view.tapAt(host::CGPoint{on.x, on.y + 100})) << "no link there";

    m_delegate.allowClicks = false;
    m_delegate.events.clear();
    EXPECT_TRUE(m_view.tapAt(on));
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"click " + next});
    EXPECT_EQ(m_view.pageURL(), start);

    m_delegate.allowClicks = true;
    m_delegate.events.clear();
    EXPECT_TRUE(m_view.tapAt(on));
    EXPECT_EQ(m_delegate.events, (std::vector<std::string>{"click " + next, "start", "finish"}));
    EXPECT_EQ(m_view.pageURL(), next);
    EXPECT_EQ(m_view.pageText(), "Second page");
}

TEST_F(WebViewTest, PagesAreDrawnWithTheirStylesTextAndPictures)
{
    // A 10 x 10 picture: left half green, right half blue.
    fixtures::Bytes rgb;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            rgb.push_back(0);
            rgb.push_back(x < 5 ? 255 : 0);
            rgb.push_back(x < 5 ? 0 : 255);
        }
    const fixtures::Bytes png = fixtures::makePng(10, 10, rgb, fixtures::PngOptions());
    std::ofstream(fs::path(m_dir) / "pic.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    write("style.css", "body { background: #c00000; margin: 0; } h1 { color: #ffffff; margin: 0; font-size: 40px; }");
    const std::string page = write("page.htm", "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head>"
                                               "<body><h1>MMMM</h1><img src=\"pic.png\" width=\"40\" height=\"40\">"
                                               "</body></html>");
    m_view.loadRequest(page);
    std::vector<uint8_t> rgba;
    m_view.renderPage(rgba);
    ASSERT_EQ(rgba.size(), 320u * 480u * 4u);
    EXPECT_EQ(pixel(rgba, 300, 470), (std::vector<uint8_t>{0xc0, 0, 0})) << "the style sheet's background";
    size_t white = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 160; ++x)
            white += pixel(rgba, x, y) == std::vector<uint8_t>{255, 255, 255};
    EXPECT_GT(white, 100u) << "the heading's letters";
    int top = -1;
    for (int y = 0; y < 200 && top < 0; ++y)
        if (pixel(rgba, 10, y) == std::vector<uint8_t>{0, 255, 0})
            top = y;
    ASSERT_GE(top, 40) << "the picture stands below the heading";
    EXPECT_EQ(pixel(rgba, 10, top + 20), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_EQ(pixel(rgba, 30, top + 20), (std::vector<uint8_t>{0, 0, 255})) << "scaled to 40 x 40";
    EXPECT_EQ(pixel(rgba, 50, top + 20), (std::vector<uint8_t>{0xc0, 0, 0}));
}


// A link is tapped anywhere in the box the layout gives it, as a browser
// takes it: a link styled as a button is tapped in its padding, off its
// words, and a picture or a block inside an inline link is the link.
TEST_F(WebViewTest, LinksAreTappedAnywhereInTheirBoxes)
{
    struct Case {
        const char* what;
        std::string page;
        /// A point of the page off the link's words but within its box.
        host::CGPoint offWords;
    } cases[] = {
        {"a button", "<a href=\"buy.htm\" style=\"display:block;width:200px;padding:40px;background:#080\">Buy now</a>",
         {20, 20}},
        {"an inline-block button",
         "<a href=\"buy.htm\" style=\"display:inline-block;width:150px;height:60px;padding:20px;background:#080\">Buy</a>",
         {150, 90}},
        {"a block inside a link", "<a href=\"buy.htm\"><div style=\"height:120px;background:#080\">Buy</div></a>",
         {200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_view.loadHTMLString("<body style=\"margin:0\">" + c.page + "</body>", "file://" + m_dir + "/shop.htm");
        ASSERT_EQ(m_delegate.events.back(), "finish") << m_delegate.lastError;
        m_delegate.allowClicks = false;
        m_delegate.events.clear();
        EXPECT_TRUE(m_view.tapAt(c.offWords));
        EXPECT_EQ(m_delegate.events, std::vector<std::string>{"click file://" + m_dir + "/buy.htm"});
        m_delegate.events.clear();
        EXPECT_FALSE(m_view.tapAt(host::CGPoint{310, 470})) << "off the link";
        EXPECT_TRUE(m_delegate.events.empty());
    }
}

// A finger lifted where it went down, at a point of the page: the page is
// scrolled to put the point in the middle of the view, as a player drags
// it there, and the finger taps it.
namespace {
void tapPageAt(host::UIWebView& view, float x, float y)
{
    view.setScrollOffset(static_cast<int>(y) - 240);
    const host::CGPoint shown{x, y - static_cast<float>(view.scrollOffset())};
    host::TouchTracker touches;
    touches.fingerDown(1, shown, &view);
    touches.fingerUp(1, shown, &view, false);
}
} // namespace

// A link is tapped where the page draws it and nowhere else: down the
// whole height of a link however tall, on the hundredth block an inline
// link holds, only inside a box that clips it, never while it is hidden,
// and not through an opaque box positioned over it.
TEST_F(WebViewTest, LinksAreTappedWhereTheyAreDrawnAndNotWhereTheyAreClippedHiddenOrCovered)
{
    struct Case {
        const char* what;
        std::string page;
        /// A point of the page, and whether a tap there follows the link.
        host::CGPoint at;
        bool followed;
    } cases[] = {
        {"a block link of 100 lines, on its last line",
         "<a href=\"buy.htm\" style=\"display:block\">" + repeat("line<br>", 100) + "</a>", {10, 1690}, true},
        {"an inline link of 100 blocks, on the last block",
         "<a href=\"buy.htm\">" + repeat("<div style=\"height:17px\">item</div>", 100) + "</a>", {200, 1690}, true},
        {"a tall link in a short box that clips it, inside the box",
         "<div style=\"height:40px;overflow:hidden\"><a href=\"buy.htm\" style=\"display:block;height:400px\">"
         "clipped</a></div>",
         {100, 20}, true},
        {"a tall link in a short box that clips it, below the box",
         "<div style=\"height:40px;overflow:hidden\"><a href=\"buy.htm\" style=\"display:block;height:400px\">"
         "clipped</a></div>",
         {100, 100}, false},
        {"a hidden link", "<a href=\"buy.htm\" style=\"display:block;height:100px;visibility:hidden\">hidden</a>",
         {20, 50}, false},
        {"a link under an opaque box over it, on the box",
         "<a href=\"buy.htm\" style=\"display:block;height:200px\">under</a>"
         "<div style=\"position:absolute;left:0;top:50px;width:320px;height:60px;background:#c00000\"></div>",
         {20, 80}, false},
        {"a link under an opaque box over it, below the box",
         "<a href=\"buy.htm\" style=\"display:block;height:200px\">under</a>"
         "<div style=\"position:absolute;left:0;top:50px;width:320px;height:60px;background:#c00000\"></div>",
         {20, 150}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_view.loadHTMLString("<body style=\"margin:0\">" + c.page + "</body>", "file://" + m_dir + "/shop.htm");
        ASSERT_EQ(m_delegate.events.back(), "finish") << m_delegate.lastError;
        m_delegate.allowClicks = false;
        m_delegate.events.clear();
        tapPageAt(m_view, c.at.x, c.at.y);
        EXPECT_EQ(m_delegate.events, c.followed ? std::vector<std::string>{"click file://" + m_dir + "/buy.htm"}
                                                : std::vector<std::string>{});
        m_delegate.allowClicks = true;
    }
    // What the view shows of a link its box clips ends with the box.
    m_view.loadHTMLString("<body style=\"margin:0\"><div style=\"height:40px;overflow:hidden\"><a href=\"buy.htm\" "
                          "style=\"display:block;height:400px;background:#0000c0\">clipped</a></div>",
                          "file://" + m_dir + "/shop.htm");
    std::vector<uint8_t> rgba;
    m_view.renderPage(rgba);
    EXPECT_EQ(pixel(rgba, 300, 39), (std::vector<uint8_t>{0, 0, 0xc0}));
    EXPECT_EQ(pixel(rgba, 300, 40), (std::vector<uint8_t>{255, 255, 255}));
}

// A page that imports itself, and style sheets that import each other, load
// and show the page, each sheet read once.
TEST_F(WebViewTest, PagesAndSheetsThatImportThemselvesLoad)
{
    write("a.css", "@import url(b.css); .a { background: #c00000; height: 20px; }");
    write("b.css", "@import url(a.css); .b { background: #0000c0; height: 20px; }");
    const std::string self = "@import url(\"redir.htm\");<style>@import url(\"redir.htm\");</style><p>x</p>";
    struct Case {
        std::string page;
        const char* text;
    } cases[] = {
        {self, "@import url(\"redir.htm\");x"},
        {"<body style=\"margin:0\"><link rel=\"stylesheet\" href=\"a.css\"><div class=\"a\">a</div>"
         "<div class=\"b\">b</div>",
         "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        m_delegate.events.clear();
        m_view.loadRequest(write("redir.htm", c.page));
        ASSERT_EQ(m_delegate.events.back(), "finish") << m_delegate.lastError;
        EXPECT_EQ(m_view.pageText(), c.text);
    }
    std::vector<uint8_t> rgba;
    m_view.renderPage(rgba);
    EXPECT_EQ(pixel(rgba, 300, 10), (std::vector<uint8_t>{0xc0, 0, 0})) << "the sheet the page names";
    EXPECT_EQ(pixel(rgba, 300, 30), (std::vector<uint8_t>{0, 0, 0xc0})) << "the sheet it imports";
}

// A page longer than the view is drawn as far down as it can be scrolled:
// a drag moves it to its end, what is shown is its rows from there, and a
// link below the first screen is tapped where it is drawn.
TEST_F(WebViewTest, ALongPageIsDraggedToItsEndAndItsLastLinkTapped)
{
    std::string entries;
    for (int i = 0; i < 100; ++i)
        entries += "<div style=\"height:30px\"><a href=\"game" + std::to_string(i) + ".htm\">Game " +
                   std::to_string(i) + "</a></div>";
    m_view.loadHTMLString("<body style=\"margin:0\">" + entries + "<div style=\"height:40px;background:#00c000\"></div>",
                          "file://" + m_dir + "/catalogue.htm");
    ASSERT_EQ(m_delegate.events.back(), "finish") << m_delegate.lastError;
    ASSERT_EQ(m_view.contentHeight(), 3040);
    EXPECT_EQ(m_view.maxScrollOffset(), 3040 - 480);
    std::vector<uint8_t> rgba;
    m_view.renderPage(rgba);
    EXPECT_NE(pixel(rgba, 160, 470), (std::vector<uint8_t>{0, 0xc0, 0})) << "the end is not yet shown";

    // Finger drags up the screen, each moving the page by its length.
    host::TouchTracker touches;
    m_delegate.events.clear();
    for (int drag = 0; drag < 8; ++drag) {
        touches.fingerDown(1, host::CGPoint{160, 420}, &m_view);
        for (int y = 400; y >= 20; y -= 20)
            touches.fingerMoved(1, host::CGPoint{160, static_cast<float>(y)}, &m_view);
        touches.fingerUp(1, host::CGPoint{160, 20}, &m_view, false);
    }
    EXPECT_EQ(m_view.scrollOffset(), m_view.maxScrollOffset()) << "dragged to the end and no further";
    EXPECT_TRUE(m_delegate.events.empty()) << "a drag follows no link";
    m_view.renderPage(rgba);
    EXPECT_EQ(pixel(rgba, 160, 470), (std::vector<uint8_t>{0, 0xc0, 0})) << "the page's end is shown";

    const std::string last = "file://" + m_dir + "/game99.htm";
    host::CGRect box;
    ASSERT_TRUE(m_view.linkBox(last, box));
    EXPECT_GT(box.origin.y, 2900.0f) << "the link's place on the page";
    m_delegate.allowClicks = false;
    m_delegate.events.clear();
    const host::CGPoint shown{box.origin.x + 4, box.origin.y + box.size.height / 2 - m_view.scrollOffset()};
    touches.fingerDown(1, shown, &m_view);
    touches.fingerUp(1, shown, &m_view, false);
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"click " + last}) << "tapped where it is drawn";

    // A drag back down shows the top again; a new page starts at its top.
    touches.fingerDown(1, host::CGPoint{160, 20}, &m_view);
    touches.fingerMoved(1, host::CGPoint{160, 460}, &m_view);
    touches.fingerUp(1, host::CGPoint{160, 460}, &m_view, false);
    EXPECT_EQ(m_view.scrollOffset(), m_view.maxScrollOffset() - 440);
    m_view.setScrollOffset(1000);
    m_view.loadHTMLString("<p>short</p>", "file://" + m_dir + "/short.htm");
    EXPECT_EQ(m_view.scrollOffset(), 0);
    EXPECT_EQ(m_view.maxScrollOffset(), 0);
}

// A finger still down when the next page arrives belongs to the page
// before: it neither drags the new page nor, lifted, taps a link on it.
TEST_F(WebViewTest, AFingerDownWhenTheNextPageArrivesNeitherDragsNorTapsIt)
{
    std::string entries;
    for (int i = 0; i < 100; ++i)
        entries += "<div style=\"height:30px\">entry</div>";
    const std::string next = "<body style=\"margin:0\"><a style=\"display:block;height:480px\" href=\"buy.htm\">Buy</a>" +
                             entries;
    struct Case {
        const char* what;
        float movedTo;
    } cases[] = {{"a drag", 300}, {"a finger at rest", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_view.loadHTMLString("<body style=\"margin:0\">" + entries, "file://" + m_dir + "/a.htm");
        ASSERT_EQ(m_delegate.events.back(), "finish");
        host::TouchTracker touches;
        touches.fingerDown(1, host::CGPoint{160, 400}, &m_view);
        touches.fingerMoved(1, host::CGPoint{160, c.movedTo}, &m_view);
        m_view.loadHTMLString(next, "file://" + m_dir + "/b.htm");
        ASSERT_EQ(m_delegate.events.back(), "finish");
        m_delegate.events.clear();
        m_delegate.allowClicks = false;
        touches.fingerMoved(1, host::CGPoint{160, c.movedTo - 50}, &m_view);
        EXPECT_EQ(m_view.scrollOffset(), 0) << "the new page stays at its top";
        touches.fingerUp(1, host::CGPoint{160, c.movedTo - 50}, &m_view, false);
        EXPECT_TRUE(m_delegate.events.empty()) << "no link followed";
        // The next finger is the new page's own.
        touches.fingerDown(2, host::CGPoint{160, 100}, &m_view);
        touches.fingerUp(2, host::CGPoint{160, 100}, &m_view, false);
        EXPECT_EQ(m_delegate.events, std::vector<std::string>{"click file://" + m_dir + "/buy.htm"});
        m_delegate.allowClicks = true;
    }
}

// A page folder named with "." or ".." parts holds the pages beneath it.
TEST_F(WebViewTest, AFolderNamedWithDotPartsHoldsItsPages)
{
    fs::create_directories(m_dir + "/docs/html/core");
    write("docs/html/core/page.htm", "<p>page</p>");
    for (const std::string& folder : {m_dir + "/./docs/html/", m_dir + "/docs/../docs/html"}) {
        m_view.setPageFolder(folder);
        m_delegate.events.clear();
        m_view.loadRequest("file://" + m_dir + "/docs/html/core/page.htm");
        ASSERT_FALSE(m_delegate.events.empty());
        EXPECT_EQ(m_delegate.events.back(), "finish") << folder << ": " << m_delegate.lastError;
        m_view.loadHTMLString("<p>text</p>", "file://" + m_dir + "/docs/html/core/text.htm");
        EXPECT_EQ(m_delegate.events.back(), "finish") << folder << ": " << m_delegate.lastError;
    }
}

// A page folder whose path holds what an address gives a meaning of its
// own holds the pages beneath it, loaded by their escaped addresses.
TEST_F(WebViewTest, AFolderNamedWithAddressMarksHoldsItsPages)
{
    for (const std::string name : {"docs #1", "docs?x=1", "100% docs"}) {
        const std::string folder = m_dir + "/" + name + "/html";
        fs::create_directories(folder + "/core");
        std::ofstream(folder + "/core/page.htm") << "<p>page</p><link rel=\"stylesheet\" href=\"style.css\">";
        std::ofstream(folder + "/core/style.css") << "p { color: #00c000; font-size: 40px; }";
        m_view.setPageFolder(folder);
        m_delegate.events.clear();
        m_view.loadRequest(host::UIWebView::fileURL(folder + "/core/page.htm"));
        ASSERT_FALSE(m_delegate.events.empty());
        EXPECT_EQ(m_delegate.events.back(), "finish") << name << ": " << m_delegate.lastError;
        EXPECT_EQ(m_view.pageText(), "page") << name;
        std::vector<uint8_t> rgba;
        m_view.renderPage(rgba);
        size_t green = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x)
                green += pixel(rgba, x, y) == std::vector<uint8_t>{0, 0xc0, 0};
        EXPECT_GT(green, 50u) << name << ": the page's sheet is read from its folder";
        m_view.loadHTMLString("<p>text</p>", host::UIWebView::fileURL(folder + "/core/text.htm"));
        EXPECT_EQ(m_delegate.events.back(), "finish") << name << ": " << m_delegate.lastError;
    }
}

// Files are loaded only beneath the view's page folder: a link to any
// other file, through "..", a link in the folder or a FIFO, fails its load
// with its reason, and a view with no folder loads no file.
TEST_F(WebViewTest, FilesAreLoadedOnlyBeneathThePageFolder)
{
    const std::string pages = m_dir + "/pages";
    fs::create_directories(pages + "/inner");
    write("pages/inner/ok.htm", "<p>inside</p>");
    write("secret.htm", "<p>secret</p>");
    fs::create_symlink(m_dir + "/secret.htm", pages + "/linked.htm");
    fs::create_symlink(m_dir, pages + "/up");
    ASSERT_EQ(mkfifo((pages + "/fifo.htm").c_str(), 0600), 0);
    m_view.setPageFolder(pages);
    struct Case {
        std::string url;
        bool loads;
    } cases[] = {
        {"file://" + pages + "/inner/ok.htm", true},
        {"file:///etc/passwd", false},
        {"file://" + m_dir + "/secret.htm", false},
        {"file://" + pages + "/../secret.htm", false},
        {"file://" + pages + "/linked.htm", false},
        {"file://" + pages + "/up/secret.htm", false},
        {"file://" + pages + "/fifo.htm", false},
        {"file://" + pages + "/inner/../inner/ok.htm", false},
        // A NUL ends the path the system is given: "..\0" would open "..".
        {"file://" + pages + "/inner/..\0/..\0/secret.htm"s, false},
        {"file://" + pages + "/inner/..%00/..%00/secret.htm", false},
        {"file://" + pages + "/%2e%2e/secret.htm", false},
        {"file://" + pages + "/inner/ok.htm\0"s, false},
        {"file://" + pages + "/inner/%6Fk.htm", true},
    };
    for (const Case& c : cases) {
        m_delegate.events.clear();
        m_view.loadRequest(c.url);
        ASSERT_FALSE(m_delegate.events.empty());
        EXPECT_EQ(m_delegate.events.back(), c.loads ? "finish" : "fail") << c.url << ": " << m_delegate.lastError;
        EXPECT_EQ(m_view.pageText(), "inside") << c.url;
    }
    // An HTML text whose base lies outside would have the renderer read there.
    m_delegate.events.clear();
    m_view.loadHTMLString("<p>text</p>", "file://" + m_dir + "/text.htm");
    EXPECT_EQ(m_delegate.events.back(), "fail");
    m_view.setPageFolder("");
    m_view.loadRequest("file://" + pages + "/inner/ok.htm");
    EXPECT_EQ(m_delegate.events.back(), "fail") << "no page folder, no file";
}

// A page the layout library throws on fails its load with the reason, the
// page before staying shown.
TEST_F(WebViewTest, APageTheLayoutFailsOnFailsItsLoad)
{
    const std::string before = write("before.htm", "<p>Before</p>");
    m_view.loadRequest(before);
    m_delegate.events.clear();
    m_view.loadRequest(write("media.htm", "<style>@media ( {p{color:red}}</style><p>x</p>"));
    ASSERT_EQ(m_delegate.events.back(), "fail");
    EXPECT_EQ(m_delegate.lastError.compare(0, 17, "the layout failed"), 0) << m_delegate.lastError;
    EXPECT_EQ(m_view.pageURL(), before);
    EXPECT_EQ(m_view.pageText(), "Before");
}

// The renderer runs with no environment, no new privileges, its system
// call filter and a process group of its own, looked at while it works on
// a page that keeps it busy.
TEST_F(WebViewTest, TheRendererRunsConfined)
{
    ASSERT_EQ(setenv("THORSK_WEBVIEW_TEST_SECRET", "hidden", 1), 0);
    host::MonotonicClock clock;
    host::RunLoop loop(clock);
    m_view.loadRequest(
        write("busy.htm", "<style>nope div div div div div{color:red}</style>" + repeat("<div>", 100) + "x"));
    std::string environment = "unread", status;
    pid_t group = -1;
    for (int i = 0; i < 20000 && m_view.isLoading() && environment == "unread"; ++i) {
        loop.runDue();
        const int pid = m_view.rendererProcess();
        if (pid > 0) {
            std::ifstream environ("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
            std::ifstream statusFile("/proc/" + std::to_string(pid) + "/status");
            std::string text((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
            status.assign((std::istreambuf_iterator<char>(statusFile)), std::istreambuf_iterator<char>());
            group = getpgid(pid);
            // Read once the renderer has confined itself and started on the page.
            if (status.find("Seccomp:\t2") != std::string::npos && group == pid)
                environment = text;
        }
        usleep(200);
    }
    unsetenv("THORSK_WEBVIEW_TEST_SECRET");
    EXPECT_EQ(environment, "") << "no variable of the game's reaches the renderer";
    EXPECT_NE(status.find("NoNewPrivs:\t1"), std::string::npos) << status;
    EXPECT_NE(status.find("Seccomp:\t2"), std::string::npos) << status;
    EXPECT_NE(group, getpgrp()) << "a process group of its own";
    m_view.stopLoading();
}

// A view ended before its load's deferred start ran is never read again.
TEST_F(WebViewTest, AViewEndedBeforeItsLoadStartsIsLeftAlone)
{
    host::VirtualClock clock;
    host::RunLoop loop(clock);
    std::unique_ptr<host::UIWebView> view(new host::UIWebView());
    view->setPageFolder("/");
    view->setDelegate(&m_delegate);
    view->loadHTMLString("<p>never shown</p>", "file://" + m_dir + "/gone.htm");
    view.reset();
    m_delegate.events.clear();
    while (loop.stepToNextTimer()) {
    }
    EXPECT_TRUE(m_delegate.events.empty());
}

// A tap on the page needs its own touch-down on this view and on the page
// it taps: a lift of a finger that went down elsewhere, or before the page
// arrived, follows no link; the page's own finger does.
TEST_F(WebViewTest, ALiftTapsOnlyAfterItsOwnTouchDownOnThePage)
{
    const std::string page =
        "<body style=\"margin:0\"><a style=\"display:block;height:480px\" href=\"buy.htm\">Buy</a>";
    const std::string buy = "file://" + m_dir + "/buy.htm";
    const host::CGPoint on{160, 240};
    struct Case {
        const char* what;
        bool downHere;       // the finger goes down on this view, not on another
        bool pageAfterDown;  // the page arrives while the finger is down
        bool taps;
    } cases[] = {
        {"down on another view", false, false, false},
        {"down on another view before the page", false, true, false},
        {"down here before the page", true, true, false},
        {"down here on the page", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::UIWebView view;
        view.setPageFolder("/");
        view.setDelegate(&m_delegate);
        host::UIView elsewhere;
        host::TouchTracker touches;
        if (!c.pageAfterDown)
            view.loadHTMLString(page, "file://" + m_dir + "/a.htm");
        touches.fingerDown(1, on, c.downHere ? static_cast<host::UIView*>(&view) : &elsewhere);
        if (c.pageAfterDown)
            view.loadHTMLString(page, "file://" + m_dir + "/a.htm");
        ASSERT_EQ(m_delegate.events.back(), "finish") << m_delegate.lastError;
        m_delegate.events.clear();
        m_delegate.allowClicks = false;
        touches.fingerUp(1, on, &view, false);
        EXPECT_EQ(m_delegate.events, c.taps ? std::vector<std::string>{"click " + buy} : std::vector<std::string>{});
        m_delegate.allowClicks = true;
    }
}

} // namespace

} // namespace webviewtest
