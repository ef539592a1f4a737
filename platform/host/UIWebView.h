#pragma once

// A small web view: it shows HTML pages laid out and drawn into a picture,
// once a page, by the page renderer, a process of its own held to a budget
// and confined (platform/pagerenderer). It loads HTML texts, file addresses
// beneath its page folder and http or https addresses; every load, the
// view's own and a tapped link's, is first offered to the delegate, which
// may refuse it. While a page renders the view stays loading and shows the
// page before; a page the renderer does not finish fails its load. A drag
// scrolls the page (as far as its picture reaches); a tap follows the link
// under it. No page script ever runs: evaluating an expression always
// answers an empty text.

#include "UIView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

struct RenderedPage;
class NSTimer;

enum UIWebViewNavigationType {
    UIWebViewNavigationTypeLinkClicked = 0,
    UIWebViewNavigationTypeFormSubmitted = 1,
    UIWebViewNavigationTypeBackForward = 2,
    UIWebViewNavigationTypeReload = 3,
    UIWebViewNavigationTypeFormResubmitted = 4,
    UIWebViewNavigationTypeOther = 5,
};

class UIWebView;

class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    /// Whether the view loads `url` itself.
    virtual bool webViewShouldStartLoadWithRequest(UIWebView* webView, const std::string& url,
                                                   UIWebViewNavigationType type)
    {
        return true;
    }
    virtual void webViewDidStartLoad(UIWebView* webView) {}
    virtual void webViewDidFinishLoad(UIWebView* webView) {}
    virtual void webViewDidFailLoadWithError(UIWebView* webView, const std::string& error) {}
};

class UIWebView : public UIView {
public:
    explicit UIWebView(CGRect frame = CGRectMake(0, 0, kViewWidth, kViewHeight));
    ~UIWebView() override;

    UIWebViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIWebViewDelegate* delegate) { m_delegate = delegate; }

    /// Shows an HTML text; relative addresses in it resolve against `baseURL`.
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    /// Loads a page by address (file, http or https).
    void loadRequest(const std::string& url);
    /// The folder beneath which file addresses are loaded (and an HTML
    /// text's file base must lie); any other file address fails its load.
    /// Empty (the default): no file is loaded.
    void setPageFolder(const std::string& folder);
    const std::string& pageFolder() const { return m_pageFolder; }
    /// Stops a load in flight; the delegate hears nothing more of it.
    void stopLoading();
    bool isLoading() const { return m_loading; }

    /// No script runs here: always an empty text.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script) const;

    /// The address of the page shown (its base for relative addresses).
    const std::string& pageURL() const { return m_pageURL; }
    /// The text of the page shown, its words separated by single spaces.
    std::string pageText() const;
    /// The link addresses of the page shown, resolved, in document order.
    std::vector<std::string> links() const;
    /// Where the first link to `url` (resolved) is drawn; false when the page has none.
    bool linkBox(const std::string& url, CGRect& box) const;
    /// Height of the laid-out page in points.
    int contentHeight() const;

    /// How far the page is scrolled down, in points, and the farthest it
    /// can be: its picture's rows below the view's. A new page starts at 0.
    int scrollOffset() const { return m_scrollY; }
    int maxScrollOffset() const;
    void setScrollOffset(int y);

    /// A tap at a point of the view: a link under it (where the scrolled
    /// page draws it) is followed as a click. True when a link was under
    /// the point.
    bool tapAt(CGPoint point);
    /// A finger that moves more than a few points drags the page; one that
    /// lifts without having moved so taps.
    void touchesBeganWithEvent(const UITouchSet& touches, UIEvent* event) override;
    void touchesMovedWithEvent(const UITouchSet& touches, UIEvent* event) override;
    void touchesEndedWithEvent(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelledWithEvent(const UITouchSet& touches, UIEvent* event) override;
    /// Points a finger moves before it drags rather than taps.
    static const int kDragSlop = 8;

    /// The page's picture at the view's size into `rgba` (top row first,
    /// opaque): a copy of the rows of the picture its render drew from the
    /// scroll offset down, white without a page.
    void renderPage(std::vector<uint8_t>& rgba) const;

    /// For tests: the program every view starts as its page renderer, in
    /// place of the one beside the executable (empty: that one again).
    static void setRendererProgram(const std::string& path);

    /// True while the renderer lays a page out; its process id, or -1.
    bool isRendering() const;
    int rendererProcess() const;

    /// A table cell's span as HTML reads its colspan (`rows` false) or
    /// rowspan value: a non-negative integer, 1 when the value is none;
    /// columns 1 to 1000 (0 gives 1), rows 0 (to the last row) to 65534.
    static int cellSpan(const char* value, bool rows);
    static const int kMaxColSpan = 1000;
    static const int kMaxRowSpan = 65534;

    /// `relative` resolved against `base` ("file:///a/b.htm" + "c.htm" gives "file:///a/c.htm").
    static std::string resolveURL(const std::string& base, const std::string& relative);
    /// The "file://" address of an absolute path, escaped where the path
    /// holds what an address gives a meaning of its own ('#', '?', '%').
    static std::string fileURL(const std::string& path);

private:
    void startLoad(const std::string& url, const std::string& html, bool haveHtml);
    /// Hands the page to the renderer.
    void finishLoad(const std::string& url, const std::string& html);
    /// Looks for the renderer's end (waiting for it, within the deadline,
    /// when `wait`), and ends it at the deadline.
    void pollRender(bool wait);
    void finishRender(int status);
    void failRender(const std::string& reason);
    void failLoad(const std::string& error);

    UIWebViewDelegate* m_delegate = nullptr;
    std::unique_ptr<RenderedPage> m_page;
    std::string m_pageURL;
    bool m_loading = false;
    /// Counts loads, so that a late answer of a replaced load is dropped.
    uint64_t m_loadSerial = 0;
    std::string m_pageFolder;
    int m_scrollY = 0;
    /// The finger on the page: the touch that went down on this view, where
    /// it went down, the offset then, and whether it has moved enough to
    /// drag; `spent` for a finger that was down when the page changed, which
    /// neither drags nor taps the new page until it lifts. Only that touch
    /// moves, drags or taps: a lift whose down this view never heard taps
    /// nothing.
    struct Finger {
        const UITouch* touch = nullptr;
        bool down = false;
        bool spent = false;
        bool dragging = false;
        float startY = 0;
        int startOffset = 0;
    } m_finger;
    /// The deferred start of a load, ended with the load or the view.
    std::shared_ptr<NSTimer> m_start;
    struct Fetch;
    std::unique_ptr<Fetch> m_fetch;
    struct Render;
    std::unique_ptr<Render> m_render;
};

} // namespace host
