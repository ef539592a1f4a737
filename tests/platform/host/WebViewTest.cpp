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
        if (c.loads)
            EXPECT_EQ(m_view.pageText(), "inside");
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
