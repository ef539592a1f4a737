// The web view: address resolution, the order in which the delegate hears
// of a load, refused loads, failing loads, links and taps, no script, and
// the drawn page (backgrounds, text, pictures).

#include "PngJpegFixtures.h"
#include "UIWebView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace webviewtest {

namespace fs = std::filesystem;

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
    void webViewDidFailLoadWithError(host::UIWebView*, const std::string&) override { events.push_back("fail"); }
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-webview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_view.setDelegate(&m_delegate);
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
    auto nested = [](const std::string& open, int depth) {
        std::string page;
        for (int i = 0; i < depth; ++i)
            page += open;
        return page + "inside";
    };
    struct Case {
        std::string page;
        bool loads;
    } cases[] = {
        {nested("<table><tr><td>", 10), true},
        {nested("<div style=\"display:table\">", 10) + nested("<table><tr><td>", 1), false},
        {nested("<table><tr><td>", 40), false},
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

// Pages whose parse makes more than the layout can hold are refused before
// the layout builds anything: too many elements, words and spaces, a tree
// deep enough to overflow the layout's recursion or too deep for its time,
// or a parse that outgrows its memory. The parser reopens the formatting
// elements a block closed in every new block, so a few kilobytes can make a
// great many elements. A page whose layout would take too long is refused
// before it is laid out.
TEST_F(WebViewTest, PagesTooLargeOrTooDeepToBuildAreRefused)
{
    std::string formatting;
    for (int i = 0; i < 500; ++i)
        formatting += "<b id=" + std::to_string(i) + ">";
    struct Case {
        const char* what;
        std::string page;
        bool loads;
    } cases[] = {
        {"24,000 paragraphs of a word", repeat("<p>word", 24000), true},
        {"26,000 paragraphs of a word", repeat("<p>word", 26000), false},
        {"50,001 words", repeat("a ", 25000) + "a", false},
        {"100 blocks each reopening 500 formatting elements",
         "<p>" + formatting + "</p>" + repeat("<div>x</div>", 100), false},
        {"20,000 blocks each reopening 500 formatting elements",
         "<p>" + formatting + "</p>" + repeat("<div>x</div>", 20000), false},
        {"40,000 nested blocks", repeat("<div>", 40000), false},
        {"2,000 links", repeat("<a href=x>link</a> ", 2000), true},
        {"2,001 links", repeat("<a href=x>link</a> ", 2001), false},
        // Each box's styles are looked up through all its ancestors.
        {"thirteen towers of 400 nested blocks", repeat(repeat("<div>", 400) + repeat("</div>", 400), 13), false},
        // A table lays its cells out more than once, and tables in tables
        // more often still.
        {"paragraphs in three nested tables", repeat("<table><tr><td>", 3) + repeat("<p>word ", 200), true},
        {"400 nested blocks in nine nested tables", repeat("<table><tr><td>", 9) + repeat("<div>", 400) + "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_delegate.events.clear();
        m_view.loadHTMLString(c.page, "file:///pages/large.htm");
        ASSERT_FALSE(m_delegate.events.empty());
        EXPECT_EQ(m_delegate.events.back(), c.loads ? "finish" : "fail");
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

} // namespace

} // namespace webviewtest
