// Promotion pages as the web view shows them: laid out, drawn, their links
// listed and resolved, and a tap in the middle of the page.

#include "FuzzTarget.h"

#include "PromotionWriter.h"
#include "UIWebView.h"

namespace {

/// Lets the page itself load and refuses every link, so nothing is read or fetched.
struct PageOnly : host::UIWebViewDelegate {
    bool webViewShouldStartLoadWithRequest(host::UIWebView*, const std::string&,
                                           host::UIWebViewNavigationType type) override
    {
        return type == host::UIWebViewNavigationTypeOther && !tapped;
    }
    bool tapped = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string html(reinterpret_cast<const char*>(data), size);
    PageOnly delegate;
    host::UIWebView view;
    view.setDelegate(&delegate);
    view.loadHTMLString(html, "file:///nonexistent/html/core/redir.htm");
    std::vector<uint8_t> picture;
    view.renderPage(picture);
    for (const std::string& link : view.links())
        host::UIWebView::resolveURL("http://promotion.invalid/redir/a/b.htm?x=1", link);
    view.pageText();
    delegate.tapped = true;
    view.tapAt(host::CGPoint{160.0f, 100.0f});
    view.stopLoading();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (const auto& file : fixtures::promotionPagePackage("Seed", "http://quit.invalid/redir/back"))
        seeds.push_back(file.second);
    seeds.push_back("<table><tr><td>a</td><td><b>b</b></td></tr></table><ul><li>x<li>y</ul>"
                    "<img src=\"RES/none.png\" width=20 height=10><a href=\"../../up.htm\">up</a>");
    seeds.push_back("<style>p { border: 2px solid red; background: #123; }</style><p>bordered</p>");
    return seeds;
}
