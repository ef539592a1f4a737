// The promotion view: the installed start page shown on the screen with the
// game's facts in place of its tokens, upright as it is laid out, a tap on its
// "back" link closing it
// and the menus returning, the second page load starting the update, the
// link filter's answers, the update notice and the 5-second network check.

#include "ShellFixture.h"

#include "CGame.h"
#include "CGameMenu_Main.h"
#include "CGameSelect.h"
#include "CMouseEventManager.h"
#include "LandscapeMapping.h"
#include "LoopbackWebServer.h"
#include "NSNotificationCenter.h"
#include "OutputCapture.h"
#include "NetworkSettings.h"
#include "PlatformPaths.h"
#include "PngJpegFixtures.h"
#include "PromotionWriter.h"
#include "RunLoop.h"
#include "TextFile.h"
#include "UIAlertView.h"
#include "UIDevice.h"
#include "UILabel.h"
#include "URLOpener.h"
#include "kpbhtmlViewController.h"
#include "HostLog.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kQuit = "http://quit.invalid/redir";

using shelltest::writeText;

/// Pixels within 8 of a colour in each channel, in an RGBA picture.
size_t countNear(const std::vector<uint8_t>& rgba, int r, int g, int b)
{
    size_t n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (std::abs(rgba[i] - r) <= 8 && std::abs(rgba[i + 1] - g) <= 8 && std::abs(rgba[i + 2] - b) <= 8)
            ++n;
    return n;
}

/// Standard error while it lives, with every log line shown, read back as text.
class StderrCapture : public testsupport::OutputCapture {
public:
    StderrCapture() : OutputCapture(stderr), m_threshold(host::logThreshold()) { host::setLogThreshold(host::LOG_INFO); }
    ~StderrCapture() { host::setLogThreshold(m_threshold); }

private:
    host::LogLevel m_threshold;
};

/// A square picture of one colour.
std::string squarePng(int side, uint8_t r, uint8_t g, uint8_t b)
{
    fixtures::Bytes rgb;
    for (int i = 0; i < side * side; ++i) {
        rgb.push_back(r);
        rgb.push_back(g);
        rgb.push_back(b);
    }
    const fixtures::Bytes png = fixtures::makePng(side, side, rgb, fixtures::PngOptions());
    return std::string(png.begin(), png.end());
}

class PromotionViewTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_saved = host::networkSettings();
        host::networkSettings().promotionServer = m_server.base();
        host::networkSettings().packageServer = m_server.base() + "/KPBPackages/RES/";
        host::networkSettings().promotionQuitPrefix = kQuit;
        host::networkSettings().storePrefixes[0] = "http://store.invalid/app/";
        host::networkSettings().storePrefixes[1] = "https://store.invalid/app/";
        host::networkSettings().reachabilityHost = "127.0.0.1";
        host::setURLOpener([this](const std::string& url) { m_opened.push_back(url); });
        host::UIAlertView::clearHistory();
        for (const auto& file : fixtures::promotionPagePackage("Promotion", std::string(kQuit) + "/back"))
            writeText(fs::path(m_dir) / "html/core" / file.first, file.second);
        fixtures::PromotionResponse bundled;
        bundled.pageNames = {"games.htm"};
        bundled.pages = {"<html><body><p>Bundled games</p><a href=\"redir.htm\">home</a></body></html>"};
        bundled.packageVersion = "2.1";
        writeText(fs::path(m_dir) / "response_EN.txt", bundled.text());
        m_server.setReply("/redir/iphoneloading.php", 200, "ok");
    }
    void TearDown() override
    {
        sendInfoInterface::waitForSend();
        host::setURLOpener(nullptr);
        host::networkSettings() = m_saved;
        ShellTest::TearDown();
    }

    kpbhtmlViewController* controller() const { return delegate()->viewController(); }

    /// Enters the promotion state and runs frames until the start page is shown.
    void showPages()
    {
        startGame();
        ASSERT_TRUE(runFrame());
        game()->EnterState(GAMESTATE_KPB, 0, 0);
        ASSERT_TRUE(runFrame());
        ASSERT_TRUE(isKPBRunning);
        ASSERT_NE(controller(), nullptr);
        controller()->waitForBackgroundWork();
        for (int i = 0; i < 40 && !(kpb_html_webView && controller()->webview_load_times >= 1); ++i)
            ASSERT_TRUE(runFrame());
        ASSERT_NE(kpb_html_webView, nullptr);
        ASSERT_EQ(controller()->webview_load_times, 1);
    }

    /// A finger down and up at a point of the portrait view, as the window sends it.
    void tap(host::CGPoint at)
    {
        host::InputEvent event;
        event.point = host::viewToPicture(at, m_app->shownOrientation());
        event.finger = 7;
        event.kind = host::InputEvent::FINGER_DOWN;
        input(event);
        event.kind = host::InputEvent::FINGER_UP;
        input(event);
    }

    /// A finger put down at a point, moved to another and lifted there.
    void drag(host::CGPoint from, host::CGPoint to)
    {
        host::InputEvent event;
        event.finger = 8;
        event.kind = host::InputEvent::FINGER_DOWN;
        event.point = host::viewToPicture(from, m_app->shownOrientation());
        input(event);
        event.kind = host::InputEvent::FINGER_MOVE;
        for (int i = 1; i <= 10; ++i) {
            const host::CGPoint at{from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10};
            event.point = host::viewToPicture(at, m_app->shownOrientation());
            input(event);
        }
        event.kind = host::InputEvent::FINGER_UP;
        input(event);
    }

    void tapLink(const std::string& url)
    {
        host::CGRect box;
        ASSERT_TRUE(kpb_html_webView->linkBox(url, box)) << url;
        tap(host::CGPoint{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }

    LoopbackWebServer m_server;
    host::NetworkSettings m_saved;
    std::vector<std::string> m_opened;
};

TEST_F(PromotionViewTest, StartPageIsShownUntilItsBackLinkClosesIt)
{
    showPages();
    const std::string start = "file://" + PlatformFolderWithSlash(m_dir) + "html/core/redir.htm";
    EXPECT_EQ(kpb_html_webView->pageURL(), start);
    EXPECT_NE(kpb_html_webView->pageText().find("Lang EN, version 1.5.0, from TKVB."), std::string::npos)
        << kpb_html_webView->pageText();
    EXPECT_TRUE(view()->isHidden());

    // The page is what the screen shows: its background colour covers the
    // same share of the presented picture as of the page's own picture.
    ASSERT_TRUE(runFrame());
    std::vector<uint8_t> page;
    ASSERT_TRUE(controller()->renderScreen(page));
    const size_t inPage = countNear(page, 0x20, 0x28, 0x30);
    EXPECT_GT(inPage, page.size() / 4 / 4) << "the page's background fills the screen";
    const size_t onScreen = countNear(m_app->lastPicture(), 0x20, 0x28, 0x30);
    EXPECT_NEAR(static_cast<double>(onScreen), static_cast<double>(inPage), inPage * 0.01);

    tapLink(std::string(kQuit) + "/back");
    EXPECT_TRUE(controller()->b_dont_parse);
    EXPECT_EQ(kpb_html_webView, nullptr);
    for (int i = 0; i < 20 && game()->m_nState == GAMESTATE_KPB; ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_EQ(game()->m_nState, GAMESTATE_SELECT);
    EXPECT_FALSE(isKPBRunning);
    EXPECT_FALSE(view()->isHidden());
}

TEST_F(PromotionViewTest, PageIsSeenUprightAndTapsLandOnItsLinks)
{
    // The status bar is portrait from launch until the first game frame, but
    // the GL view is drawn for the landscape hold all along.
    startGame();
    EXPECT_EQ(m_app->statusBarOrientation(), host::UIInterfaceOrientationPortrait);
    EXPECT_NE(m_app->shownOrientation(), host::UIInterfaceOrientationPortrait);
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(m_app->lastPictureSize().width, 480.0f);
    EXPECT_EQ(m_app->lastPictureSize().height, 320.0f);

    // The 320 x 480 page with the status bar portrait: the player turns the
    // device upright and the screen shows the page as it is laid out.
    showPages();
    ASSERT_TRUE(runFrame());
    std::vector<uint8_t> page;
    ASSERT_TRUE(controller()->renderScreen(page));
    ASSERT_EQ(page.size(), 320u * 480u * 4u);
    const std::vector<uint8_t>& screen = m_app->lastPicture();
    EXPECT_EQ(m_app->lastPictureSize().width, 320.0f);
    EXPECT_EQ(m_app->lastPictureSize().height, 480.0f);
    size_t differing = screen.size() == page.size() ? 0 : page.size() / 4;
    for (size_t i = 0; i < page.size() && screen.size() == page.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(screen[i + c] - page[i + c]) > 8) {
                ++differing;
                break;
            }
    EXPECT_EQ(differing, 0u) << "pixels of the screen that differ from the page";

    // A finger on the screen where the page draws its "back" link follows it.
    host::CGRect box;
    ASSERT_TRUE(kpb_html_webView->linkBox(std::string(kQuit) + "/back", box));
    host::InputEvent event;
    event.point = host::CGPoint{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    event.finger = 3;
    event.kind = host::InputEvent::FINGER_DOWN;
    input(event);
    event.kind = host::InputEvent::FINGER_UP;
    input(event);
    EXPECT_TRUE(controller()->b_dont_parse) << "the tap missed the link";

    // Closed, the game's landscape picture is back.
    for (int i = 0; i < 20 && game()->m_nState == GAMESTATE_KPB; ++i)
        ASSERT_TRUE(runFrame());
    ASSERT_TRUE(runFrame());
    EXPECT_NE(m_app->shownOrientation(), host::UIInterfaceOrientationPortrait);
    EXPECT_EQ(m_app->lastPictureSize().width, 480.0f);
    EXPECT_EQ(m_app->lastPictureSize().height, 320.0f);
}

TEST_F(PromotionViewTest, SecondPageLoadStartsTheUpdateWithItsNotice)
{
    fixtures::PromotionResponse reply;
    reply.designVersion = "3.0";
    reply.designFiles = {"style.css"};
    reply.pageNames = {"games.htm"};
    reply.pages = {"<p>Served games</p>"};
    m_server.setReply("/redir/iphone150.php", 200, reply.text());
    m_server.setReply("/redir/kpbhtml_res/style.css", 200, "body { background: #000000; }");
    showPages();
    EXPECT_EQ(m_server.requests().size(), 1u) << "only the information request so far";

    tapLink("file://" + PlatformFolderWithSlash(m_dir) + "html/core/games.htm");
    for (int i = 0; i < 20 && controller()->webview_load_times < 2; ++i)
        ASSERT_TRUE(runFrame());
    ASSERT_EQ(controller()->webview_load_times, 2);
    EXPECT_NE(kpb_html_webView->pageText().find("Bundled games"), std::string::npos);

    // The update asks for the notice; the view raises it on its 0.2 s check.
    for (int i = 0; i < 2000 && controller()->b_update_done != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(controller()->b_update_done, 1);
    for (int i = 0; i < 20 && controller()->b_update_done == 1; ++i)
        ASSERT_TRUE(runFrame());
    ASSERT_NE(controller()->m_updateDesignLabel, nullptr);
    EXPECT_FALSE(controller()->m_imgBlackView->isHidden());
    EXPECT_FALSE(controller()->m_updateDesignLabel->isHidden());
    EXPECT_EQ(controller()->m_updateDesignLabel->text(), "Updating, please wait...");
    controller()->waitForBackgroundWork();
    EXPECT_EQ(controller()->b_update_done, 3);
    for (int i = 0; i < 20 && controller()->b_update_done == 3; ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_EQ(controller()->b_update_done, 4);
    EXPECT_TRUE(controller()->m_imgBlackView->isHidden());
    EXPECT_TRUE(controller()->m_updateDesignLabel->isHidden());
    std::ifstream css(fs::path(m_dir) / "html/core/style.css");
    std::string installed((std::istreambuf_iterator<char>(css)), std::istreambuf_iterator<char>());
    EXPECT_EQ(installed, "body { background: #000000; }");
}

// A page the renderer does not finish fails its load: linked from the
// start page, the start page stays shown with its links; as the start page
// itself, the view closes back to the menus as its quit link would, since an
// empty view has no way out.
TEST_F(PromotionViewTest, PagesTheRendererCannotFinishFailTheirLoad)
{
    const std::string hostile = std::string(600, ' ') + [] {
        std::string deep;
        for (int i = 0; i < 100000; ++i)
            deep += "<div>";
        return deep;
    }();
    fixtures::PromotionResponse bundled;
    bundled.pageNames = {"games.htm"};
    bundled.pages = {hostile};
    bundled.packageVersion = "2.1";
    writeText(fs::path(m_dir) / "response_EN.txt", bundled.text());
    showPages();
    const std::string start = kpb_html_webView->pageURL();
    tapLink("file://" + PlatformFolderWithSlash(m_dir) + "html/core/games.htm");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_FALSE(kpb_html_webView->isLoading());
    EXPECT_EQ(controller()->webview_load_times, 1) << "the linked page never finished";
    EXPECT_EQ(kpb_html_webView->pageURL(), start);
    EXPECT_FALSE(controller()->b_dont_parse);
    tapLink(std::string(kQuit) + "/back");
    EXPECT_TRUE(controller()->b_dont_parse) << "the page before is shown with its quit link";
    for (int i = 0; i < 20 && game()->m_nState == GAMESTATE_KPB; ++i)
        ASSERT_TRUE(runFrame());
    ASSERT_EQ(game()->m_nState, GAMESTATE_SELECT);

    // The start page itself.
    writeText(fs::path(m_dir) / "html/core/redir.htm", hostile);
    game()->EnterState(GAMESTATE_KPB, 0, 0);
    ASSERT_TRUE(runFrame());
    controller()->waitForBackgroundWork();
    for (int i = 0; i < 40 && game()->m_nState == GAMESTATE_KPB; ++i)
        ASSERT_TRUE(runFrame());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_EQ(controller()->webview_load_times, 0);
    EXPECT_TRUE(controller()->b_dont_parse);
    EXPECT_EQ(kpb_html_webView, nullptr);
    EXPECT_EQ(game()->m_nState, GAMESTATE_SELECT);
    EXPECT_FALSE(isKPBRunning);
    EXPECT_FALSE(view()->isHidden());
}

TEST_F(PromotionViewTest, LinkFilterAnswers)
{
    showPages();
    kpbhtmlViewController* c = controller();
    c->_gamelanguage = 1;
    const std::string server = m_server.base();
    using Nav = host::UIWebViewNavigationType;
    struct Case {
        const char* what;
        std::string url;
        Nav type;
        bool network;
        bool answer;
        bool alert;
        bool opened;
    } cases[] = {
        {"clicked promotion link, no network", server + "/redir/list.php", host::UIWebViewNavigationTypeLinkClicked,
         false, false, true, false},
        {"clicked promotion link", server + "/redir/list.php", host::UIWebViewNavigationTypeLinkClicked, true, false,
         false, false},
        {"store redirect", "http://store.invalid/app/thorsk", host::UIWebViewNavigationTypeOther, true, true, false,
         true},
        {"second store prefix", "https://store.invalid/app/more", host::UIWebViewNavigationTypeReload, true, true,
         false, true},
        {"store redirect, no network", "http://store.invalid/app/thorsk", host::UIWebViewNavigationTypeOther, false,
         true, true, false},
        {"other load", "file:///somewhere/page.htm", host::UIWebViewNavigationTypeOther, false, true, false, false},
    };
    for (const Case& c2 : cases) {
        host::networkSettings().reachabilityHost = c2.network ? "127.0.0.1" : "";
        host::UIAlertView::clearHistory();
        m_opened.clear();
        EXPECT_EQ(c->webViewShouldStartLoadWithRequest(kpb_html_webView, c2.url, c2.type), c2.answer) << c2.what;
        EXPECT_EQ(host::UIAlertView::history().size(), c2.alert ? 1u : 0u) << c2.what;
        if (c2.alert && !host::UIAlertView::history().empty()) {
            EXPECT_EQ(host::UIAlertView::history()[0].message,
                      "Impossible de se connecter au serveur. Aucun réseau trouvé. Veuillez réessayer plus tard.");
            EXPECT_EQ(host::UIAlertView::history()[0].title, "");
        }
        EXPECT_EQ(m_opened, c2.opened ? std::vector<std::string>{c2.url} : std::vector<std::string>{}) << c2.what;
        host::UIAlertView::dismissVisible();
    }
    // A clicked link that passes is loaded by the view itself, with a new request.
    kpb_html_webView->stopLoading();
    host::networkSettings().reachabilityHost = "127.0.0.1";
    EXPECT_FALSE(c->webViewShouldStartLoadWithRequest(kpb_html_webView, server + "/redir/list.php",
                                                      host::UIWebViewNavigationTypeLinkClicked));
    EXPECT_TRUE(kpb_html_webView->isLoading());

    // The quit link does nothing while the keyboard is up, and closes the view otherwise.
    host::NSNotificationCenter::defaultCenter()->postNotification(UIKeyboardWillShowNotification, nullptr);
    EXPECT_TRUE(c->keyboard_is_shown);
    EXPECT_FALSE(c->webViewShouldStartLoadWithRequest(kpb_html_webView, std::string(kQuit) + "/x",
                                                      host::UIWebViewNavigationTypeLinkClicked));
    ASSERT_NE(kpb_html_webView, nullptr);
    EXPECT_NE(c->view()->window(), nullptr);
    host::NSNotificationCenter::defaultCenter()->postNotification(UIKeyboardWillHideNotification, nullptr);
    EXPECT_FALSE(c->keyboard_is_shown);
    EXPECT_FALSE(c->webViewShouldStartLoadWithRequest(kpb_html_webView, std::string(kQuit) + "/x",
                                                      host::UIWebViewNavigationTypeOther));
    EXPECT_EQ(kpb_html_webView, nullptr);
    EXPECT_EQ(c->view()->window(), nullptr);
    EXPECT_TRUE(c->b_is_in_mm);
}

TEST_F(PromotionViewTest, NetworkCheckAndSecondShowing)
{
    showPages();
    kpbhtmlViewController* c = controller();
    EXPECT_TRUE(b_init_was_made);
    EXPECT_EQ(c->checkForNetworkAvailability(), 1);
    host::networkSettings().reachabilityHost = "";
    EXPECT_EQ(c->checkForNetworkAvailability(), 0);

    // The 5-second check finds the status known and leaves it.
    host::networkSettings().reachabilityHost = "127.0.0.1";
    c->network_status = 1;
    c->setNetworkToLoConnectionStatus();
    EXPECT_FALSE(c->b_low_network_connection);
    EXPECT_EQ(c->check_low_network_timer, nullptr);
    // Still undetermined: no network for good.
    c->network_status = -1;
    c->setNetworkToLoConnectionStatus();
    EXPECT_TRUE(c->b_low_network_connection);
    EXPECT_EQ(c->network_status, 0);
    EXPECT_EQ(c->checkForNetworkAvailability(), 0);

    // Leaving and showing again: the tables are not filled again (the
    // network status stays as it was), the pages show again.
    tapLink(std::string(kQuit) + "/back");
    for (int i = 0; i < 20 && game()->m_nState == GAMESTATE_KPB; ++i)
        ASSERT_TRUE(runFrame());
    c->network_status = 42;
    game()->EnterState(GAMESTATE_KPB, 0, 0);
    ASSERT_TRUE(runFrame());
    c->waitForBackgroundWork();
    for (int i = 0; i < 40 && !(kpb_html_webView && c->webview_load_times >= 1); ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_EQ(c->network_status, 42);
    ASSERT_NE(kpb_html_webView, nullptr);
    EXPECT_EQ(c->webview_load_times, 1);
}


// Pages through the real view, as a player meets them: each shown and
// usable, or failed with its log line and the page before still shown.
TEST_F(PromotionViewTest, PagesAreShownAndUsableOrFailWithTheirLogLine)
{
    const fs::path core = fs::path(m_dir) / "html/core";
    const std::string at = "file://" + PlatformFolderWithSlash(m_dir) + "html/core/";
    std::string entries;
    for (int i = 0; i < 100; ++i)
        entries += "<p style=\"margin:0;height:33px\"><a href=\"games.htm?" + std::to_string(i) + "\">Game " +
                   std::to_string(i) + "</a></p>";
    writeText(core / "shop.htm",
              "<body style=\"margin:0\"><a href=\"games.htm\" style=\"display:block;margin:100px 40px;"
              "padding:50px;background:#008000;color:#fff\">Buy now</a></body>");
    writeText(core / "long.htm", "<body style=\"margin:0\">" + entries + "</body>");
    writeText(core / "hub.htm", "<body style=\"margin:0\"><p><a href=\"media.htm\">a style that stops short</a></p>"
                                "<p><a href=\"file:///etc/passwd\">a local file</a></p>"
                                "<p><a href=\"../../secret.htm\">a file beside the pages</a></p></body>");
    writeText(core / "media.htm", "<style>@media ( {p{color:red}}</style><p>x</p>");
    writeText(fs::path(m_dir) / "secret.htm", "<p>secret</p>");
    writeText(core / "RES/red.png", squarePng(60, 250, 0, 0));
    writeText(core / "RES/blue.png", squarePng(60, 0, 0, 250));
    writeText(core / "catalogue.htm",
              "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body><h1>Catalogue</h1>"
              "<p><img src=\"RES/red.png\"> <a href=\"games.htm\">Red game</a></p>"
              "<p><img src=\"RES/blue.png\"> <a href=\"http://store.invalid/app/blue\">Blue game</a></p></body></html>");
    showPages();

    enum Step { TapOffWords, DragToEndAndTap, Tap };
    struct Case {
        const char* what;
        std::string page;
        Step step;
        std::string link;
        /// The page shown after the step, and a log line's words (empty when none).
        std::string shownAfter;
        std::string logged;
    } cases[] = {
        {"a button link tapped off its words", "shop.htm", TapOffWords, at + "games.htm", at + "games.htm", ""},
        {"a long page dragged to its end, its last link tapped", "long.htm", DragToEndAndTap, at + "games.htm?99",
         at + "games.htm?99", ""},
        {"the page whose style stops short", "hub.htm", Tap, at + "media.htm", at + "hub.htm",
         "promotion page not loaded: the layout failed"},
        {"a link to a local file", "hub.htm", Tap, "file:///etc/passwd", at + "hub.htm",
         "promotion page not loaded: outside the page folder: file:///etc/passwd"},
        {"a link to a file beside the page store", "hub.htm", Tap, "file://" + PlatformFolderWithSlash(m_dir) + "secret.htm",
         at + "hub.htm", "outside the page folder"},
        {"an ordinary catalogue with pictures", "catalogue.htm", Tap, at + "games.htm", at + "games.htm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kpb_html_webView->loadRequest(at + c.page);
        for (int i = 0; i < 5 && kpb_html_webView->isLoading(); ++i)
            ASSERT_TRUE(runFrame());
        ASSERT_EQ(kpb_html_webView->pageURL(), at + c.page);
        ASSERT_TRUE(runFrame());
        const std::vector<uint8_t> screen = m_app->lastPicture();
        if (c.page == "catalogue.htm") {
            EXPECT_GT(countNear(screen, 250, 0, 0), 3000u) << "the red picture is on the screen";
            EXPECT_GT(countNear(screen, 0, 0, 250), 3000u) << "the blue picture is on the screen";
        }
        host::CGRect box;
        ASSERT_TRUE(kpb_html_webView->linkBox(c.link, box)) << c.link;
        StderrCapture log;
        if (c.step == TapOffWords) {
            // The button's corner, in its padding, far from its words.
            EXPECT_GT(box.size.height, 100.0f);
            tap(host::CGPoint{box.origin.x + 6, box.origin.y + 6});
        } else if (c.step == DragToEndAndTap) {
            EXPECT_GT(box.origin.y, 3000.0f) << "far below the first screen";
            for (int i = 0; i < 10 && kpb_html_webView->scrollOffset() < kpb_html_webView->maxScrollOffset(); ++i)
                drag(host::CGPoint{160, 440}, host::CGPoint{160, 40});
            ASSERT_EQ(kpb_html_webView->scrollOffset(), kpb_html_webView->maxScrollOffset());
            ASSERT_TRUE(runFrame());
            std::vector<uint8_t> shown;
            ASSERT_TRUE(controller()->renderScreen(shown));
            EXPECT_NE(shown, screen) << "the screen shows the page's end";
            tap(host::CGPoint{box.origin.x + 4, box.origin.y + box.size.height / 2 - kpb_html_webView->scrollOffset()});
        } else {
            tap(host::CGPoint{box.origin.x + 4, box.origin.y + box.size.height / 2});
        }
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(runFrame());
        EXPECT_FALSE(kpb_html_webView->isLoading());
        EXPECT_EQ(kpb_html_webView->pageURL(), c.shownAfter);
        const std::string lines = log.text();
        if (c.logged.empty())
            EXPECT_EQ(lines.find("not loaded"), std::string::npos) << lines;
        else
            EXPECT_NE(lines.find(c.logged), std::string::npos) << lines;
        EXPECT_EQ(kpb_html_webView->pageText().find("root:"), std::string::npos);
    }
    EXPECT_EQ(game()->m_nState, GAMESTATE_KPB) << "no page closed the view";
}

// An ordinary page's link to a file that is not there, its name written
// with escapes for every control byte and a C1 control: tapped, the load
// fails with one line of the view and one of the controller, each quoting
// the file's name with those bytes escaped, so the page writes no line of
// its own into the log and sends no sequence to the player's terminal.
TEST_F(PromotionViewTest, ALinkToAMissingFileIsLoggedOneLineEachEscaped)
{
    std::string escapes, escaped;
    for (int c = 1; c < 0x20; ++c) {
        char code[8];
        std::snprintf(code, sizeof code, "%%%02X", c);
        escapes += code;
    }
    escapes += "%7F%C2%9B31m%0Athorsk%20info%3A%20game%20state%201";
    const std::string at = "file://" + PlatformFolderWithSlash(m_dir) + "html/core/";
    writeText(fs::path(m_dir) / "html/core/quoting.htm",
              "<body style=\"margin:0\"><p><a href=\"missing" + escapes + ".htm\">a game</a></p></body>");
    showPages();
    kpb_html_webView->loadRequest(at + "quoting.htm");
    for (int i = 0; i < 5 && kpb_html_webView->isLoading(); ++i)
        ASSERT_TRUE(runFrame());
    ASSERT_EQ(kpb_html_webView->pageURL(), at + "quoting.htm");
    ASSERT_TRUE(runFrame());
    std::string lines;
    {
        StderrCapture log;
        tapLink(at + "missing" + escapes + ".htm");
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(runFrame());
        lines = log.text();
    }
    EXPECT_EQ(kpb_html_webView->pageURL(), at + "quoting.htm") << "the page before stays";
    EXPECT_EQ(game()->m_nState, GAMESTATE_KPB);
    const std::string name = "missing\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\t\\n\\x0b\\x0c\\r\\x0e\\x0f\\x10\\x11"
                             "\\x12\\x13\\x14\\x15\\x16\\x17\\x18\\x19\\x1a\\x1b\\x1c\\x1d\\x1e\\x1f\\x7f\\u009b31m\\n"
                             "thorsk info: game state 1.htm";
    EXPECT_EQ(testsupport::firstUnreadableByte(lines), "") << lines;
    EXPECT_EQ(testsupport::linesWith(lines, "thorsk info: web view: cannot read "), 1) << lines;
    EXPECT_EQ(testsupport::linesWith(lines, "thorsk info: promotion page not loaded: cannot read "), 1) << lines;
    EXPECT_EQ(testsupport::linesWith(lines, "html/core/" + name), 2) << lines;
    EXPECT_EQ(lines.find("\nthorsk info: game state"), std::string::npos) << lines;
    EXPECT_NE(lines.rfind("thorsk info: game state", 0), 0u) << lines;
}

// A launcher that leaves SIGCHLD ignored would have the kernel reap the page
// renderer before the view reads how it ended: the game starts with the
// signal's default action back, and its pages load.
class PromotionViewStartedWithChildrenIgnored : public PromotionViewTest {
protected:
    void SetUp() override
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGCHLD, &ignore, &m_before);
        PromotionViewTest::SetUp();
    }
    void TearDown() override
    {
        PromotionViewTest::TearDown();
        sigaction(SIGCHLD, &m_before, nullptr);
    }

    struct sigaction m_before = {};
};

TEST_F(PromotionViewStartedWithChildrenIgnored, TheStartPageLoads)
{
    ASSERT_NO_FATAL_FAILURE(showPages());
    EXPECT_EQ(kpb_html_webView->pageURL(), "file://" + PlatformFolderWithSlash(m_dir) + "html/core/redir.htm");
    EXPECT_NE(kpb_html_webView->pageText().find("Lang EN, version 1.5.0, from TKVB."), std::string::npos)
        << kpb_html_webView->pageText();
}

// Fingers held while the promotion view opens or closes: each belongs to
// the screen it went down on. The game hears it cancelled when the view is
// presented over it, the pages when the view is dismissed, and neither
// screen hears it after; a tap on the pages needs its own touch-down there.
class PromotionViewFingers : public PromotionViewTest {
protected:
    /// A finger event at a point of the portrait view, mapped as the
    /// screen now shown is seen.
    void finger(host::InputEvent::Kind kind, int64_t id, host::CGPoint at)
    {
        host::InputEvent event;
        event.kind = kind;
        event.finger = id;
        event.point = host::viewToPicture(at, m_app->shownOrientation());
        input(event);
    }
    CGameMenu_Main* mainMenu() const
    {
        return game()->m_pSelect ? dynamic_cast<CGameMenu_Main*>(game()->m_pSelect->m_pCurMenu) : nullptr;
    }
    /// Runs frames until the title's main menu waits for a finger.
    void waitForMainMenu()
    {
        for (int i = 0; i < 300 && !(game()->m_nState == GAMESTATE_SELECT && mainMenu() &&
                                       mainMenu()->m_nMenuState == CGameMenu_Main::STATE_IDLE);
             ++i)
            ASSERT_TRUE(runFrame());
        ASSERT_EQ(game()->m_nState, GAMESTATE_SELECT);
        ASSERT_NE(mainMenu(), nullptr);
        ASSERT_EQ(mainMenu()->m_nMenuState, CGameMenu_Main::STATE_IDLE);
    }
    /// From the title's main menu, a tap on its "more games" corner: the
    /// promotion state starts, its view not yet on the window.
    void openFromTheMainMenu()
    {
        startGame();
        game()->m_nScreenFlipped = 0;
        ASSERT_TRUE(runFrame());
        game()->EnterState(GAMESTATE_SELECT, 0, 0);
        waitForMainMenu();
        finger(host::InputEvent::FINGER_DOWN, 1, kMoreGames);
        finger(host::InputEvent::FINGER_UP, 1, kMoreGames);
        for (int i = 0; i < 100 && game()->m_nState != GAMESTATE_KPB; ++i)
            ASSERT_TRUE(runFrame());
        ASSERT_EQ(game()->m_nState, GAMESTATE_KPB);
        ASSERT_FALSE(isKPBRunning) << "the view is not on the window yet";
    }
    /// Runs frames until the promotion state has ended.
    void waitForTheViewToClose()
    {
        controller()->waitForBackgroundWork();
        for (int i = 0; i < 60 && game()->m_nState == GAMESTATE_KPB; ++i)
            ASSERT_TRUE(runFrame());
        ASSERT_NE(game()->m_nState, GAMESTATE_KPB);
        ASSERT_FALSE(isKPBRunning);
    }
    /// A start page that is one link over the whole screen, to `url`.
    void writeStartPage(const std::string& url)
    {
        writeText(fs::path(m_dir) / "html/core/redir.htm",
                  "<body style=\"margin:0\"><a style=\"display:block;height:480px\" href=\"" + url +
                      "\">Back</a></body>");
    }

    // The main menu's "more games" corner, (430, 30) of the game's frame.
    const host::CGPoint kMoreGames{40, 50};
};

TEST_F(PromotionViewFingers, AFingerDownBeforeTheFirstPageTapsNothingOnIt)
{
    writeStartPage(std::string(kQuit) + "/back");
    startGame();
    ASSERT_TRUE(runFrame());
    game()->EnterState(GAMESTATE_KPB, 0, 0);
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(isKPBRunning);
    ASSERT_EQ(kpb_html_webView, nullptr) << "the pages are still being installed";
    finger(host::InputEvent::FINGER_DOWN, 1, host::CGPoint{160, 240});
    controller()->waitForBackgroundWork();
    for (int i = 0; i < 40 && !(kpb_html_webView && controller()->webview_load_times >= 1); ++i)
        ASSERT_TRUE(runFrame());
    ASSERT_NE(kpb_html_webView, nullptr);
    finger(host::InputEvent::FINGER_UP, 1, host::CGPoint{160, 240});
    EXPECT_FALSE(controller()->b_dont_parse) << "the lift tapped the page's link";
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(game()->m_nState, GAMESTATE_KPB);

    // A finger of the page's own taps it.
    finger(host::InputEvent::FINGER_DOWN, 1, host::CGPoint{160, 240});
    finger(host::InputEvent::FINGER_UP, 1, host::CGPoint{160, 240});
    EXPECT_TRUE(controller()->b_dont_parse) << "a tap on the link follows it";
}

TEST_F(PromotionViewFingers, AFingerHeldWhileTheViewOpensAndClosesIsTheMenusNoMore)
{
    // The start page is refused: the view closes as soon as it has opened.
    writeText(fs::path(m_dir) / "html/core/redir.htm", "<style>@media ( {p{color:red}}</style><p>x</p>");
    ASSERT_NO_FATAL_FAILURE(openFromTheMainMenu());

    // Down on the game while the view opens, held while it closes, stirring
    // on the menu's corner as a held finger does, and lifted there.
    finger(host::InputEvent::FINGER_DOWN, 2, kMoreGames);
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(isKPBRunning) << "the view opened";
    waitForTheViewToClose();
    waitForMainMenu();
    const host::CGPoint stirred{kMoreGames.x + 2, kMoreGames.y};
    finger(host::InputEvent::FINGER_MOVE, 2, stirred);
    EXPECT_EQ(game()->m_pMouseEventManager->GetEventCount(), 0) << "the menu hears the finger move";
    ASSERT_TRUE(runFrame());
    finger(host::InputEvent::FINGER_UP, 2, stirred);
    EXPECT_EQ(game()->m_pMouseEventManager->GetEventCount(), 0) << "the menu hears the finger lift";
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(runFrame());
        ASSERT_EQ(game()->m_nState, GAMESTATE_SELECT) << "the lift opened the view again";
    }
    EXPECT_FALSE(mainMenu()->m_bGoMoreGames);

    // The menu's own tap still opens it.
    finger(host::InputEvent::FINGER_DOWN, 2, kMoreGames);
    finger(host::InputEvent::FINGER_UP, 2, kMoreGames);
    for (int i = 0; i < 100 && game()->m_nState != GAMESTATE_KPB; ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_EQ(game()->m_nState, GAMESTATE_KPB);
}

TEST_F(PromotionViewFingers, AFingerDownAsTheViewClosesIsTheMenusNoMore)
{
    writeStartPage(std::string(kQuit) + "/back");
    ASSERT_NO_FATAL_FAILURE(openFromTheMainMenu());
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(isKPBRunning);
    controller()->waitForBackgroundWork();
    for (int i = 0; i < 40 && !(kpb_html_webView && controller()->webview_load_times >= 1); ++i)
        ASSERT_TRUE(runFrame());
    ASSERT_NE(kpb_html_webView, nullptr);

    // The tap on the page's link closes the view inside its lift; a second
    // finger goes down on the corner before the game's view is back.
    finger(host::InputEvent::FINGER_DOWN, 1, host::CGPoint{160, 240});
    finger(host::InputEvent::FINGER_UP, 1, host::CGPoint{160, 240});
    ASSERT_TRUE(controller()->b_dont_parse) << "the tap follows the quit link";
    finger(host::InputEvent::FINGER_DOWN, 2, kMoreGames);
    waitForTheViewToClose();
    waitForMainMenu();
    const host::CGPoint stirred{kMoreGames.x + 2, kMoreGames.y};
    finger(host::InputEvent::FINGER_MOVE, 2, stirred);
    ASSERT_TRUE(runFrame());
    finger(host::InputEvent::FINGER_UP, 2, stirred);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(runFrame());
        ASSERT_EQ(game()->m_nState, GAMESTATE_SELECT) << "the lift opened the view again";
    }
    EXPECT_FALSE(mainMenu()->m_bGoMoreGames);
}

TEST_F(PromotionViewFingers, TheGameHearsAFingerCancelledWhenTheViewIsPresentedOverIt)
{
    enum { DOWN = 0, UP = 1, MOVE = 2, CANCEL = 3 };
    writeStartPage(std::string(kQuit) + "/back");
    startGame();
    game()->m_nScreenFlipped = 0;
    ASSERT_TRUE(runFrame());
    CMouseEventManager* queue = game()->m_pMouseEventManager;
    game()->EnterState(GAMESTATE_KPB, 0, 0);
    // The state's frames keep what is queued until the menus come back.
    finger(host::InputEvent::FINGER_DOWN, 1, host::CGPoint{100, 200});
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(isKPBRunning);
    std::vector<void*> fingers;
    EXPECT_EQ(queuedTouches(queue, fingers), (std::vector<QueuedTouch>{{280, 90, DOWN, 0}, {280, 90, CANCEL, 0}}));
    finger(host::InputEvent::FINGER_MOVE, 1, host::CGPoint{110, 200});
    finger(host::InputEvent::FINGER_UP, 1, host::CGPoint{110, 200});
    EXPECT_EQ(queue->GetEventCount(), 2) << "the finger goes to no one after";

    // Held on the page when the page closes the view: the pages hear it
    // cancelled, and the game nothing of it.
    controller()->waitForBackgroundWork();
    for (int i = 0; i < 40 && !(kpb_html_webView && controller()->webview_load_times >= 1); ++i)
        ASSERT_TRUE(runFrame());
    ASSERT_NE(kpb_html_webView, nullptr);
    finger(host::InputEvent::FINGER_DOWN, 2, host::CGPoint{160, 240});
    controller()->quitKpbHtml();
    waitForTheViewToClose();
    ASSERT_TRUE(runFrame());
    ASSERT_EQ(queue->GetEventCount(), 0);
    finger(host::InputEvent::FINGER_MOVE, 2, host::CGPoint{160, 250});
    finger(host::InputEvent::FINGER_UP, 2, host::CGPoint{160, 250});
    EXPECT_EQ(queue->GetEventCount(), 0) << "the pages' finger goes to no one after";

    // The game's own fingers still come with every phase.
    finger(host::InputEvent::FINGER_DOWN, 1, host::CGPoint{100, 200});
    finger(host::InputEvent::FINGER_MOVE, 1, host::CGPoint{110, 200});
    finger(host::InputEvent::FINGER_UP, 1, host::CGPoint{110, 200});
    fingers.clear();
    EXPECT_EQ(queuedTouches(queue, fingers), (std::vector<QueuedTouch>{{280, 90, DOWN, 0},
                                                                        {280, 100, MOVE, 0},
                                                                        {280, 100, UP, 0}}));
}

// Without a run loop every step runs at once: a start page that fails
// closes the view while it is being built, and nothing of it is used after.
TEST(PromotionViewWithoutARunLoop, AStartPageThatFailsClosesTheView)
{
    ASSERT_EQ(host::RunLoop::mainRunLoop(), nullptr);
    char pattern[] = "/tmp/thorsk-promotion-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    SetPlatformDocumentsPath(dir.c_str());
    SetPlatformBundlePath(dir.c_str());
    writeText(fs::path(dir) / "html/downloaded_EN.txt", "");
    writeText(fs::path(dir) / "html/core/redir.htm", "<style>@media ( {p{color:red}}</style><p>x</p>");
    const bool initMade = b_init_was_made;
    {
        kpbhtmlViewController controller;
        host::UIView window(host::CGRectMake(0, 0, 320, 480));
        window.addSubview(controller.view());
        controller.startKpbHtmlWithLanguage(0);
        EXPECT_TRUE(controller.b_dont_parse) << "the view closed";
        EXPECT_EQ(kpb_html_webView, nullptr);
        EXPECT_EQ(controller.m_subVC, nullptr);
        EXPECT_EQ(controller.view()->superview(), nullptr);
    }
    b_init_was_made = initMade;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A documents folder whose path holds what an address gives a meaning of
// its own ('#', '?', '%', a space) opens the view: the start page's address
// is escaped, and read back as the path it was made of.
TEST(PromotionViewWithoutARunLoop, ADocumentsFolderNamedWithAddressMarksOpensTheView)
{
    ASSERT_EQ(host::RunLoop::mainRunLoop(), nullptr);
    char pattern[] = "/tmp/thorsk-promotion-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const bool initMade = b_init_was_made;
    for (const char* name : {"/games #1", "/what?now", "/100%25 sure", "/a#b?c%d"}) {
        SCOPED_TRACE(name);
        const std::string dir = pattern + std::string(name) + "/";
        SetPlatformDocumentsPath(dir.c_str());
        SetPlatformBundlePath(dir.c_str());
        writeText(fs::path(dir) / "html/downloaded_EN.txt", "");
        writeText(fs::path(dir) / "html/core/redir.htm", "<p>Start page</p>");
        kpbhtmlViewController controller;
        host::UIView window(host::CGRectMake(0, 0, 320, 480));
        window.addSubview(controller.view());
        controller.startKpbHtmlWithLanguage(0);
        EXPECT_FALSE(controller.b_dont_parse) << "the view stays open";
        ASSERT_NE(kpb_html_webView, nullptr);
        EXPECT_EQ(kpb_html_webView->pageText(), "Start page");
        EXPECT_EQ(kpb_html_webView->pageURL(), host::UIWebView::fileURL(dir + "html/core/redir.htm"));
        controller.quitKpbHtml();
        EXPECT_EQ(kpb_html_webView, nullptr);
    }
    b_init_was_made = initMade;
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

} // namespace
