#pragma once

// The promotion view's controller: it installs the promotion pages in the
// Documents folder, keeps them current from the promotion server, and shows
// them over the window until the player leaves them.
//
// The page store lives under the Documents folder: "html/version.txt" (the
// installed package version), "html/downloaded_LANG.txt" (the game codes
// already fetched), "html/core/" (the pages, "redir.htm" the start page, the
// games' pictures and texts under "RES/"). New design files wait in the
// Documents folder's "tmp/" until the view has raised its update notice.
// Every name that comes from a response text is a plain name: one with a
// "/", "\\" or ".." is refused with the whole text, so nothing is written
// outside the store. Every file is written whole or not at all.

#include "UIWebView.h"

#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {
class NSTimer;
class UIActivityIndicatorView;
class UILabel;
class UIView;
} // namespace host

/// The game's code with the promotion server.
extern const char* const GAME_CODE;
/// The version of the page package format the game speaks.
extern const char* const KPB_VERSION;
/// The codes of the promotion languages 0 to 5.
extern const char* const LANG_LIST[6];

/// The game codes already downloaded for the language of the last showing.
extern std::string downloadedGameList;

/// The one web view of the promotion pages, while they are shown.
extern host::UIWebView* kpb_html_webView;
/// The notifications of the on-screen keyboard coming up and going away.
extern const char* const UIKeyboardWillShowNotification;
extern const char* const UIKeyboardWillHideNotification;
/// True once the promotion tables are filled.
extern bool b_init_was_made;

class kpbhtmlViewController : public host::UIWebViewDelegate {
public:
    kpbhtmlViewController();
    ~kpbhtmlViewController() override;

    /// The root view; built by `loadView` on first use.
    host::UIView* view();
    void loadView();
    /// Shows the pages in a promotion language 0 to 5.
    void startKpbHtmlWithLanguage(int language);

    // The view's own steps.
    void kpbHtmlInit();
    void startKpbHtml();
    /// 0 no network, else 1 reachable, 2 transient connection, 3 other.
    int checkForNetworkAvailability();
    /// The first button in a view tree, depth first; null when none.
    static host::UIView* findButtonInView(host::UIView* view);
    void quitKpbHtml();
    void removeAllWidgetsFromSuperview();
    void keyboardWillShow();
    void keyboardWillHide();
    // Timer targets.
    void verifySaveDone();
    void verifyUpdateDesignEnded();
    void setNetworkToLoConnectionStatus();

    // The web view's delegate.
    bool webViewShouldStartLoadWithRequest(host::UIWebView* webView, const std::string& url,
                                           host::UIWebViewNavigationType type) override;
    void webViewDidStartLoad(host::UIWebView* webView) override;
    void webViewDidFinishLoad(host::UIWebView* webView) override;
    void webViewDidFailLoadWithError(host::UIWebView* webView, const std::string& error) override;

    /// Shows the no-network alert of the current language.
    void showNoNetworkAlert();
    /// The picture of the shown pages (320 x 480, top row first) with the
    /// dimming layer over it; false when no page is shown.
    bool renderScreen(std::vector<uint8_t>& rgba) const;

    host::UIActivityIndicatorView* activityIndicator = nullptr;
    host::UIActivityIndicatorView* copyResToDocumentsFolderIndicator = nullptr;
    host::UIView* m_imgBlackView = nullptr;
    host::UILabel* m_updateDesignLabel = nullptr;
    bool b_is_in_mm = true;
    bool connection_was_ok = false;
    bool keyboard_is_shown = false;
    /// The child view holding the web view, the page spinner, the dimming layer and the label.
    host::UIView* m_subVC = nullptr;
    std::shared_ptr<host::NSTimer> kpbhtml_timer;
    std::shared_ptr<host::NSTimer> update_end_timer;
    std::shared_ptr<host::NSTimer> check_low_network_timer;
    int webview_load_times = 0;
    int network_status = -1;
    bool b_low_network_connection = false;

    // The page store.
    void getDefaultDocumentsPath();
    void saveAllResToDocumentsFolder();
    /// Builds the pages from a response file of the bundle; false (nothing
    /// written) when the file is missing or its text is refused.
    bool makeHTMLFromBoundle(const std::string& path);
    void getUpdateLinkAddress();
    void startUpdateHTML();
    /// One update pass against the promotion server with the given bundle
    /// response file; false when the installed pages were left as they were.
    bool parseResponse(const std::string& path);
    /// Reads one header list of `response` from `start` (kind 0 new design,
    /// 1 pages, 2 listed games, 3 free games); returns where the next read starts.
    int readHeader(int start, char separator, int kind);
    /// Fetches a listed game's resources; true when all of them arrived.
    bool downloadGamePaid(const std::string& code);
    /// Fetches a free game's resources; true when all of them arrived.
    bool downloadGameFree(const std::string& code);
    bool downloadFileWithName(const std::string& code, const std::string& name, const std::string& folder, bool free);
    /// Fetches an address into a file, written whole or not at all.
    static bool downloadResFromURL(const std::string& address, const std::string& destination);
    static bool makeDir(const std::string& folder, const std::string& name);

    /// The Documents folder's page store ("…/Documents/html/").
    std::string defaultDocumentsPath;
    bool b_running_first_time = false;
    std::string updateLinkAddress;
    std::string response;
    std::vector<std::string> filenameHTML_NEW_DESIGN;
    std::vector<std::string> filenameHTML;
    std::vector<std::string> filenamePaid;
    std::vector<std::string> filenameFree;
    /// Set when a list of `response` broke the limits of names and counts.
    bool b_header_refused = false;
    std::string versionHTML;
    bool b_dversion_must_be_read_from_bundle = false;

    std::atomic<bool> b_thread_done{false};
    /// The update handshake: 0 idle, 1 update fetched, 2 notice shown, 3 files copied, 4 notice removed.
    std::atomic<int> b_update_done{0};
    std::atomic<bool> b_dont_parse{false};
    /// The promotion language 0 to 5.
    int _gamelanguage = 0;

    /// Sets the update handshake from the main thread and wakes the update pass.
    void setUpdateDone(int value);
    /// Waits for the background work of this controller to end (installation and update).
    void waitForBackgroundWork();

private:
    std::string languageCode() const;
    void resetLists();
    /// Reads the three lists of `response` from `start`; false when one is refused.
    bool readLists(size_t start);
    /// Writes the pages of a rewritten text under the page names; false when none could be.
    bool writePages(const std::string& text);
    void startThread(std::thread& thread, void (kpbhtmlViewController::*work)());
    void runUpdate();
    void runInstall();
    void dropView(std::unique_ptr<host::UIView>& view);

    /// The root view of the current showing, and the views it holds.
    std::unique_ptr<host::UIView> m_root;
    std::unique_ptr<host::UIView> m_child;
    std::unique_ptr<host::UIActivityIndicatorView> m_pageSpinner;
    std::unique_ptr<host::UIActivityIndicatorView> m_installSpinner;
    std::unique_ptr<host::UIView> m_dimming;
    std::unique_ptr<host::UILabel> m_label;
    /// The web view of a closed showing, kept until it can no longer be calling in.
    std::unique_ptr<host::UIWebView> m_retiredWebView;
    std::thread m_installThread;
    std::thread m_updateThread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stopping = false;
};

/// The information request sent each time the promotion view opens.
class sendInfoInterface {
public:
    static void KPBSendGameInfo(int language, const char* version);
    static void sendInfo();
    /// Waits for a request in flight to end.
    static void waitForSend();
};

/// A file name in the Documents folder (with `inDocuments`) or in the bundle.
void GetFileName(const char* name, bool inDocuments, std::string& output);

/// The device facts the promotion requests carry ("&country=…&op=IPHO").
std::string KPBDeviceQuery();
/// The three link prefixes of the bundle's pages behind which the device query goes.
std::vector<std::string> KPBLinkPrefixes();
