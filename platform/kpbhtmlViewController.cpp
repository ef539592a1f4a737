// The promotion view: a web view over the window showing the installed
// promotion pages, whose links it filters, with a spinner while the pages
// install or load and a notice while a new page design is copied in.

#include "kpbhtmlViewController.h"

#include "HostLog.h"
#include "NSNotificationCenter.h"
#include "NetworkSettings.h"
#include "RunLoop.h"
#include "SCNetworkReachability.h"
#include "UIAlertView.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UIDevice.h"
#include "UILabel.h"
#include "URLOpener.h"

#include <fstream>
#include <memory>
#include <sstream>

// Runs the promotion view in stages driven by timers on the run loop. startKpbHtmlWithLanguage
// puts up a fresh root view and starts a thread that installs the pages; verifySaveDone polls for
// its end, and startKpbHtml then builds the widgets and loads the start page. From there the web
// view calls back: finished loads are counted, the second starts the update thread, and
// verifyUpdateDesignEnded turns b_update_done into the notice. quitKpbHtml takes the pages down,
// and b_is_in_mm, true while none are up, lets startKpbHtml build them again. Both threads work on
// this object, so they are joined before it is reused or destroyed.
host::UIWebView* kpb_html_webView = nullptr;
const char* const UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
const char* const UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
bool b_init_was_made = false;

namespace {

// The tables of the promotion languages, filled once per process.
const char* s_languageCodes[6];
// Null until kpbHtmlInit has run, so the code that shows these texts needs it first. The pointers
// refer to string literals, which live as long as the process.
const char* s_waitTexts[6];
const char* s_noNetworkTexts[6];
const char* s_buttonTitles[6];

const host::UIColor kOrange{1.0f, 0.5f, 0.0f, 1.0f};
const host::UIColor kGray{0.5f, 0.5f, 0.5f, 1.0f};
const host::UIColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};

/// The promotion view's root: a tap goes to the web view it holds.
class PromotionRootView : public host::UIView {
public:
    using UIView::UIView;
    // The base class is not called, so with no page shown the touch is dropped. The three handlers
    // below follow the same rule.
    void touchesBeganWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override
    {
        if (host::UIWebView* page = shownPage())
            page->touchesBeganWithEvent(touches, event);
    }
    void touchesMovedWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override
    {
        if (host::UIWebView* page = shownPage())
            page->touchesMovedWithEvent(touches, event);
    }
    void touchesEndedWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override
    {
        if (host::UIWebView* page = shownPage())
            page->touchesEndedWithEvent(touches, event);
    }
    void touchesCancelledWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override
    {
        if (host::UIWebView* page = shownPage())
            page->touchesCancelledWithEvent(touches, event);
    }

private:
    // The web view is a global that can be null, hidden or in another window, so it is looked up
    // for each touch instead of being kept. Null means there is nothing to forward to.
    host::UIWebView* shownPage() const
    {
        if (kpb_html_webView && !kpb_html_webView->isHidden() && kpb_html_webView->window() == window())
            return kpb_html_webView;
        return nullptr;
    }
};

// An empty prefix matches nothing, so an address setting left empty switches its rule off instead
// of catching every link. A text shorter than the prefix compares as different and gives false.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// Starts a repeating timer, or gives null when there is no main run loop. startKpbHtmlWithLanguage
// relies on that null to tell that it must wait for the installation itself.
std::shared_ptr<host::NSTimer> every(double seconds, std::function<void()> action)
{
    if (!host::RunLoop::mainRunLoop())
        return nullptr;
    return host::NSTimer::scheduledTimerWithTimeInterval(seconds, std::move(action), true);
}

// Invalidates before letting go, since the run loop may hold its own reference and would go on
// firing. A null timer is allowed, so callers need not check.
void stop(std::shared_ptr<host::NSTimer>& timer)
{
    if (timer)
        timer->invalidate();
    timer.reset();
}

} // namespace

kpbhtmlViewController::kpbhtmlViewController() = default;

kpbhtmlViewController::~kpbhtmlViewController()
{
    {
        // The flag is set under the lock and announced before the joins below, so a background
        // thread waiting on m_changed can see it and end. Joining first could wait on a thread
        // nobody wakes.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    host::NSNotificationCenter::defaultCenter()->removeObserver(this);
    stop(kpbhtml_timer);
    stop(update_end_timer);
    stop(check_low_network_timer);
    waitForBackgroundWork();
    // The web view is a global, so it is deleted here only while this controller is still its
    // delegate. After quitKpbHtml the pointer is null and m_retiredWebView owns the object.
    if (kpb_html_webView && kpb_html_webView->delegate() == this) {
        kpb_html_webView->setDelegate(nullptr);
        kpb_html_webView->removeFromSuperview();
        delete kpb_html_webView;
        kpb_html_webView = nullptr;
    }
    // Superviews were given plain pointers to these views, so each is detached before the members
    // that own them are destroyed.
    for (std::unique_ptr<host::UIView>* v : {&m_dimming, &m_child, &m_root})
        if (*v)
            (*v)->removeFromSuperview();
    if (m_label)
        m_label->removeFromSuperview();
    if (m_pageSpinner)
        m_pageSpinner->removeFromSuperview();
    if (m_installSpinner)
        m_installSpinner->removeFromSuperview();
}

void kpbhtmlViewController::waitForBackgroundWork()
{
    if (m_installThread.joinable())
        m_installThread.join();
    if (m_updateThread.joinable())
        m_updateThread.join();
}

void kpbhtmlViewController::startThread(std::thread& thread, void (kpbhtmlViewController::*work)())
{
    // Assigning to a std::thread that is still joinable ends the process, so the earlier run is
    // joined first. The caller therefore blocks until that work is over.
    if (thread.joinable())
        thread.join();
    thread = std::thread(work, this);
}

void kpbhtmlViewController::runInstall()
{
    saveAllResToDocumentsFolder();
}

void kpbhtmlViewController::runUpdate()
{
    startUpdateHTML();
}

host::UIView* kpbhtmlViewController::view()
{
    // The root is built on first use and stays owned by the controller; the pointer returned goes
    // stale when startKpbHtmlWithLanguage makes a new root.
    if (!m_root)
        loadView();
    return m_root.get();
}

void kpbhtmlViewController::loadView()
{
    if (host::UIApplication* app = host::UIApplication::sharedApplication())
        app->setStatusBarOrientationAnimated(host::UIInterfaceOrientationPortrait, false);
    if (!b_init_was_made)
        kpbHtmlInit();
    // startKpbHtml returns early unless this is true, so a freshly loaded view must start with it
    // set.
    b_is_in_mm = true;
    webview_load_times = 0;
    keyboard_is_shown = false;
    // A plain root that forwards no touches to the web view; startKpbHtmlWithLanguage replaces it
    // with a PromotionRootView before the pages come up.
    m_root.reset(new host::UIView(host::CGRectMake(0, 0, 320, 480)));
    m_root->setBackgroundColor(kOrange);
    if (host::UIApplication* app = host::UIApplication::sharedApplication())
        app->setStatusBarHidden(true);
}

void kpbhtmlViewController::kpbHtmlInit()
{
    // The flag is shared by the whole process, so later controllers skip this setup and find the
    // text tables already filled.
    b_init_was_made = true;
    stop(check_low_network_timer);
    check_low_network_timer = every(5.0, [this] { setNetworkToLoConnectionStatus(); });
    // -1 marks a check still without a result. The five-second timer treats only that value as a
    // timeout; whatever the check returns replaces it.
    network_status = -1;
    network_status = checkForNetworkAvailability();

    static const char* const codes[6] = {"EN", "FR", "DE", "IT", "SP", "JP"};
    static const char* const waits[6] = {
        "Updating, please wait...",          "Mise à jour, veuillez patienter...",
        "Aktualisiert, bitte warten...",     "Aggiornamento in corso, attendi...",
        "Actualizando, por favor espera...", "更新中です。しばらくお待ちください。",
    };
    static const char* const noNetwork[6] = {
        "Cannot connect to server. No network found. Please try again later.",
        "Impossible de se connecter au serveur. Aucun réseau trouvé. Veuillez réessayer plus tard.",
        "Verbindung zum Server konnte nicht hergestellt werden. Kein Netzwerk gefunden. Versuche es bitte später "
        "noch einmal.",
        "Impossibile connettersi al server. Rete non trovata. Si prega di riprovare più tardi.",
        "No se puede conectar con el servidor. No se encuentra ninguna red de conexión. Por favor, inténtalo más "
        "tarde.",
        "サーバーに接続できません。ネットワークが見つかりません。のちほどもう一度お試しください。",
    };
    static const char* const buttons[6] = {"OK", "OK", "OK", "OK", "Acep.", "OK"};
    for (int i = 0; i < 6; ++i) {
        s_languageCodes[i] = codes[i];
        s_waitTexts[i] = waits[i];
        s_noNetworkTexts[i] = noNetwork[i];
        s_buttonTitles[i] = buttons[i];
    }
}

// Turns the reachability flags into the view's own status: flags 0 give 0, flags 2 give 1, flags 1
// give 2 and any other value gives 3. For example, flags 3 give 3. The link and page handlers test
// only for 0, which they treat as no network.
int kpbhtmlViewController::checkForNetworkAvailability()
{
    // Once the low connection flag is set, the answer is 0 without asking for the host's flags.
    if (b_low_network_connection)
        return 0;
    const unsigned flags = host::reachabilityFlagsForHost(host::networkSettings().reachabilityHost);
    if (flags == 0)
        return 0;
    if (flags == 2)
        return 1;
    if (flags == 1)
        return 2;
    return 3;
}

void kpbhtmlViewController::setNetworkToLoConnectionStatus()
{
    // Acts only if the first check has left no result. The timer is stopped either way, so this
    // runs once per start of the timer.
    if (network_status == -1) {
        network_status = 0;
        b_low_network_connection = true;
    }
    stop(check_low_network_timer);
}

void kpbhtmlViewController::showNoNetworkAlert()
{
    // The language indexes six-entry tables, so a value outside 0 to 5 falls back to entry 0,
    // English.
    const int i = _gamelanguage >= 0 && _gamelanguage < 6 ? _gamelanguage : 0;
    host::UIAlertView::show(
        std::unique_ptr<host::UIAlertView>(new host::UIAlertView("", s_noNetworkTexts[i], s_buttonTitles[i])));
}

void kpbhtmlViewController::startKpbHtmlWithLanguage(int language)
{
    if (!b_init_was_made)
        kpbHtmlInit();
    // Earlier threads are joined before any state is reset; otherwise one still running could
    // change b_thread_done after it is cleared, and the new installation would look finished too
    // soon.
    waitForBackgroundWork();
    m_retiredWebView.reset();
    _gamelanguage = language >= 0 && language < 6 ? language : 0;
    b_thread_done = false;

    // A new root view takes the place of the old one in the window.
    host::UIView* holder = m_root ? m_root->superview() : nullptr;
    // The holder is read above because removal clears the link to it. With no holder, as after
    // quitKpbHtml, the new root is in no window until a caller adds view() to one.
    if (m_root)
        m_root->removeFromSuperview();
    m_root.reset(new PromotionRootView(host::CGRectMake(0, 0, 320, 480)));
    m_root->setBackgroundColor(kGray);
    if (holder)
        holder->addSubview(m_root.get());
    m_installSpinner.reset(new host::UIActivityIndicatorView(host::CGRectMake(0, 440, 32, 32)));
    copyResToDocumentsFolderIndicator = m_installSpinner.get();
    m_root->addSubview(m_installSpinner.get());
    m_installSpinner->startAnimating();

    getDefaultDocumentsPath();
    startThread(m_installThread, &kpbhtmlViewController::runInstall);

    stop(kpbhtml_timer);
    stop(update_end_timer);
    // The thread's end is polled five times a second, so the widgets are built from the run loop
    // and not from the installing thread.
    kpbhtml_timer = every(0.2, [this] { verifySaveDone(); });
    update_end_timer = every(0.2, [this] { verifyUpdateDesignEnded(); });
    // Puts the notice's state back to its start, so a finished state 4 from an earlier showing
    // does not carry over.
    setUpdateDone(0);
    if (!kpbhtml_timer) {
        // No run loop: the installation is waited for at once.
        waitForBackgroundWork();
        verifySaveDone();
    }
}

void kpbhtmlViewController::verifySaveDone()
{
    // Not finished yet: the timer stays on and asks again at its next tick.
    if (!b_thread_done)
        return;
    // Stopped before the page is built, so a later tick cannot start it a second time.
    stop(kpbhtml_timer);
    if (m_installThread.joinable())
        m_installThread.join();
    if (m_installSpinner)
        m_installSpinner->stopAnimating();
    startKpbHtml();
}

void kpbhtmlViewController::startKpbHtml()
{
    host::NSNotificationCenter* center = host::NSNotificationCenter::defaultCenter();
    // Earlier registrations are dropped first, so showing the pages again does not leave two
    // handlers for each keyboard notification.
    center->removeObserver(this);
    center->addObserver(this, [this](const host::NSNotification&) { keyboardWillShow(); },
                        UIKeyboardWillShowNotification, nullptr);
    center->addObserver(this, [this](const host::NSNotification&) { keyboardWillHide(); },
                        UIKeyboardWillHideNotification, nullptr);
    connection_was_ok = true;
    // b_is_in_mm is false while pages are up, so a second call keeps the widgets already there.
    // Without a root there is nothing to add them to.
    if (!b_is_in_mm || !m_root)
        return;
    m_child.reset(new host::UIView(host::CGRectMake(0, 0, 320, 480)));
    m_subVC = m_child.get();
    if (!kpb_html_webView)
        kpb_html_webView = new host::UIWebView(host::CGRectMake(0, 0, 320, 480));
    m_child->addSubview(kpb_html_webView);
    m_child->setBackgroundColor(kGray);

    std::string path;
    if (b_running_first_time) {
        GetFileName(("response_" + languageCode() + ".txt").c_str(), false, path);
        makeHTMLFromBoundle(path);
    }

    // The start page with the game's facts in place of its tokens. Every
    // value is fixed here or made of letters and digits, so none can change
    // the page's markup.
    const std::string start = defaultDocumentsPath + "core/redir.htm";
    std::string page;
    {
        // A start page that cannot be opened leaves the text empty; the empty page is still handed
        // to the web view below.
        std::ifstream in(start, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        page = text.str();
    }
    std::string country = host::localeCountryCode();
    if (country.empty())
        country = "XX";
    host::UIDevice* device = host::UIDevice::currentDevice();
    // The tokens are replaced one after another over the whole page, so a later token is also
    // found inside a value put in earlier. A new token must not be part of another token or of
    // those values.
    host::replaceAll(page, "VERSION", KPB_VERSION);
    host::replaceAll(page, "FROM", GAME_CODE);
    host::replaceAll(page, "LANG", languageCode());
    host::replaceAll(page, "COUNTRY", country);
    host::replaceAll(page, "DEVICE", host::hardwareMachine());
    host::replaceAll(page, "FIRMWARE", device->systemVersion());
    host::replaceAll(page, "UDIDPHONE", device->uniqueIdentifier());

    m_pageSpinner.reset(new host::UIActivityIndicatorView(host::CGRectMake(145, 215, 32, 32)));
    activityIndicator = m_pageSpinner.get();
    m_pageSpinner->setHidden(false);
    m_child->addSubview(m_pageSpinner.get());
    m_root->addSubview(m_child.get());
    b_is_in_mm = false;

    // The dimming view and the label join m_child after the web view, so they lie over the page.
    // Both start hidden; verifyUpdateDesignEnded shows and hides them.
    m_dimming.reset(new host::UIView(host::CGRectMake(0, 0, 320, 480)));
    m_dimming->setBackgroundColor(kBlack);
    m_dimming->setAlpha(0.3f);
    m_dimming->setHidden(true);
    m_imgBlackView = m_dimming.get();
    m_child->addSubview(m_dimming.get());

    m_label.reset(new host::UILabel(host::CGRectMake(0, 200, 320, 50)));
    m_label->setSystemFontOfSize(20.0f);
    m_label->setTextAlignment(host::NSTextAlignmentCenter);
    m_label->setTextColor(host::UIColor::whiteColor());
    m_label->setBackgroundColor(host::UIColor::clearColor());
    // Indexed without a check because startKpbHtmlWithLanguage has already brought the language
    // into 0 to 5.
    m_label->setText(s_waitTexts[_gamelanguage]);
    m_label->setHidden(true);
    m_updateDesignLabel = m_label.get();
    m_child->addSubview(m_label.get());

    // The page last, once every widget is in place: without a run loop it
    // loads at once, and a start page that fails closes the view (and
    // drops its widgets) before this returns. Only the page store's files
    // are loaded from files.
    kpb_html_webView->setPageFolder(defaultDocumentsPath);
    // Set before the load begins, so its start, finish or failure reaches this controller.
    kpb_html_webView->setDelegate(this);
    kpb_html_webView->loadHTMLString(page, host::UIWebView::fileURL(start));
}

void kpbhtmlViewController::webViewDidStartLoad(host::UIWebView*)
{
    if (m_pageSpinner)
        m_pageSpinner->startAnimating();
}

void kpbhtmlViewController::webViewDidFinishLoad(host::UIWebView* webView)
{
    if (m_pageSpinner)
        m_pageSpinner->stopAnimating();
    connection_was_ok = true;
    ++webview_load_times;
    // Tested for equality, so the third and later pages do not start the update again. quitKpbHtml
    // puts the count back to 0, and the next showing can start it once more.
    if (webview_load_times == 2)
        startThread(m_updateThread, &kpbhtmlViewController::runUpdate);
    // The page's own script variable decides whether the network is checked again: a text of three
    // characters does nothing, one of four does.
    if (webView->stringByEvaluatingJavaScriptFromString("page").size() > 3) {
        network_status = checkForNetworkAvailability();
        if (network_status == 0)
            showNoNetworkAlert();
    }
    // The page asks for a press by setting this variable; the first button found inside the web
    // view is then pressed as if tapped.
    if (webView->stringByEvaluatingJavaScriptFromString("IsVideoButtonPlayed") == "true")
        if (auto* button = dynamic_cast<host::UIButton*>(findButtonInView(webView)))
            button->sendTouchUpInside();
}

void kpbhtmlViewController::webViewDidFailLoadWithError(host::UIWebView* webView, const std::string& error)
{
    if (m_pageSpinner)
        m_pageSpinner->stopAnimating();
    host::logf(host::LOG_INFO, "promotion page not loaded: %s", error.c_str());
    // The page before stays shown with its links; with none (the start page
    // failed) the view would be empty with no way out, so it closes back to
    // the menus as its quit link does.
    if (webView && webView->pageURL().empty())
        quitKpbHtml();
}

// True lets the web view carry on with the address, false stops it. The quit address is tested
// first, so leaving works without a network and for every kind of navigation.
bool kpbhtmlViewController::webViewShouldStartLoadWithRequest(host::UIWebView* webView, const std::string& url,
                                                              host::UIWebViewNavigationType type)
{
    const host::NetworkSettings& settings = host::networkSettings();
    const int net = checkForNetworkAvailability();
    if (startsWith(url, settings.promotionQuitPrefix)) {
        quitKpbHtml();
        return false;
    }
    if (type != host::UIWebViewNavigationTypeLinkClicked) {
        // Store addresses are tested only for navigations that are not clicks; a clicked store
        // link goes on to loadRequest below.
        if (startsWith(url, settings.storePrefixes[0]) || startsWith(url, settings.storePrefixes[1])) {
            if (net != 0)
                host::openURL(url);
            else
                showNoNetworkAlert();
        }
        return true;
    }
    // Only addresses on the promotion server are held back without a network, so links to the
    // installed pages still work.
    if (startsWith(url, settings.promotionServer) && net == 0) {
        showNoNetworkAlert();
        return false;
    }
    // The click is answered by an explicit load, so false is returned to keep the web view from
    // following the same link itself.
    webView->loadRequest(url);
    return false;
}

// Searches depth first, starting with the view itself, and gives the first button or null. A null
// view is allowed.
host::UIView* kpbhtmlViewController::findButtonInView(host::UIView* view)
{
    if (!view)
        return nullptr;
    if (dynamic_cast<host::UIButton*>(view))
        return view;
    for (host::UIView* sub : view->subviews())
        if (host::UIView* found = findButtonInView(sub))
            return found;
    return nullptr;
}

void kpbhtmlViewController::verifyUpdateDesignEnded()
{
    // b_update_done steps through 0 to 4: 1 asks for the notice, 2 says it is up, 3 asks for it to
    // go and 4 says it is gone. The state moves on even when the widgets have been dropped, so
    // closing the view does not stall it. If 3 is already set at the first tick, the notice is
    // never shown.
    if (b_update_done == 1) {
        if (m_dimming)
            m_dimming->setHidden(false);
        if (m_label)
            m_label->setHidden(false);
        setUpdateDone(2);
    } else if (b_update_done == 3) {
        if (m_dimming)
            m_dimming->setHidden(true);
        if (m_label)
            m_label->setHidden(true);
        setUpdateDone(4);
        stop(update_end_timer);
    }
}

void kpbhtmlViewController::keyboardWillShow()
{
    keyboard_is_shown = true;
}

void kpbhtmlViewController::keyboardWillHide()
{
    keyboard_is_shown = false;
}

// Detaches before deleting, so the superview is not left with a pointer to a deleted view. An
// empty pointer is allowed.
void kpbhtmlViewController::dropView(std::unique_ptr<host::UIView>& view)
{
    if (view)
        view->removeFromSuperview();
    view.reset();
}

// The views inside m_child go first and m_child last. Each plain pointer is cleared with its
// owner, so none is left pointing at a deleted view. The root stays.
void kpbhtmlViewController::removeAllWidgetsFromSuperview()
{
    if (m_pageSpinner)
        m_pageSpinner->removeFromSuperview();
    m_pageSpinner.reset();
    activityIndicator = nullptr;
    if (kpb_html_webView) {
        kpb_html_webView->removeFromSuperview();
        // With no delegate, the retired web view can no longer call this controller while it waits
        // to be deleted.
        kpb_html_webView->setDelegate(nullptr);
        // The web view may be telling this controller of a load right now:
        // it is deleted at the next showing or with the controller.
        m_retiredWebView.reset(kpb_html_webView);
        kpb_html_webView = nullptr;
    }
    if (m_label)
        m_label->removeFromSuperview();
    m_label.reset();
    m_updateDesignLabel = nullptr;
    dropView(m_dimming);
    m_imgBlackView = nullptr;
    dropView(m_child);
    m_subVC = nullptr;
}

void kpbhtmlViewController::quitKpbHtml()
{
    // While the keyboard is up the request is ignored, not postponed: the pages stay until
    // something asks to quit again.
    if (keyboard_is_shown)
        return;
    // The fingers on the pages belong to them, not to the menus that come
    // back: they are cancelled while the pages still have them.
    if (m_root && m_root->window())
        if (host::UIApplication* app = host::UIApplication::sharedApplication())
            app->cancelTouches();
    removeAllWidgetsFromSuperview();
    webview_load_times = 0;
    // Lets the next startKpbHtml build its widgets anew.
    b_is_in_mm = true;
    if (m_root)
        m_root->removeFromSuperview();
    b_dont_parse = true;
}

// Fills the buffer with the page, darkened if the notice is up; the label and spinners are not
// drawn here. False means the view is not on screen, and the buffer is left as it was.
bool kpbhtmlViewController::renderScreen(std::vector<uint8_t>& rgba) const
{
    if (!kpb_html_webView || !m_root || !m_root->window())
        return false;
    kpb_html_webView->renderPage(rgba);
    if (m_dimming && !m_dimming->isHidden()) {
        // Each colour byte keeps the part the black view lets through. At alpha 0.3 that is 0.7,
        // so 255 becomes 178, the fraction being cut off. The fourth byte of each pixel is left
        // alone.
        const float keep = 1.0f - m_dimming->alpha();
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                rgba[i + c] = static_cast<uint8_t>(rgba[i + c] * keep);
    }
    return true;
}
