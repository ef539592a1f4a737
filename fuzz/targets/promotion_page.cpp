// Promotion pages as the page renderer lays them out and draws them, their
// links listed and resolved; the answer it writes read back as the web view
// reads it, and the input itself read as an answer. Each page is the file
// "redir.htm" of a folder that holds the style sheets and pictures of the
// fixtures (promotionPageFiles: "a.css" and "b.css", which import each
// other, "p.png", "j.jpg"), which it may name, and itself. A page that
// outlasts the renderer's processor budget ends there, as the renderer
// would end it, and one the layout fails on is refused with its reason
// logged; a crash, an exception, a leak or a read out of bounds here is a
// fault.

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "PageRenderer.h"
#include "PageRendererBudget.h"
#include "PromotionWriter.h"
#include "UIWebView.h"

#include <cstdio>
#include <cstdlib>

namespace {

/// The page's folder, with the fixtures' files written once.
const FuzzScratchFolder& pageFolder()
{
    static const FuzzScratchFolder folder("promotion_page");
    static const bool written = [] {
        for (const auto& file : fixtures::promotionPageFiles())
            if (!writeFuzzFile(folder.file(file.first), reinterpret_cast<const uint8_t*>(file.second.data()),
                               file.second.size()))
                return false;
        return true;
    }();
    if (folder.path().empty() || !written) {
        std::fprintf(stderr, "promotion page: cannot write the page's folder\n");
        std::abort();
    }
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const FuzzScratchFolder& folder = pageFolder();
    // The page is a file of its folder too: it may import itself.
    if (!writeFuzzFile(folder.file("redir.htm"), data, size))
        std::abort();
    host::PageRequest request;
    request.html = bytes;
    request.base = "file://" + folder.file("redir.htm");
    request.width = 320;
    request.height = 480;
    // The renderer's own budget: a page it would end is not laid out further.
    request.processorSeconds = host::page_renderer::kCpuSeconds;
    host::RenderedPage page;
    std::string error;
    const bool shown = host::layOutPage(request, page, error);
    if (!shown && error.compare(0, 17, "the layout failed") == 0)
        std::fprintf(stderr, "promotion page refused: %s\n", error.c_str());
    if (shown) {
        for (const host::PageLink& link : page.links)
            host::UIWebView::resolveURL("http://promotion.invalid/redir/a/b.htm?x=1", link.url);
        host::RenderedPage read;
        if (!host::decodeRenderedPage(host::encodeRenderedPage(page), request.width, read) ||
            read.rgba != page.rgba || read.links.size() != page.links.size() || read.text != page.text)
            __builtin_trap();
    }
    host::RenderedPage answer;
    host::decodeRenderedPage(bytes, 320, answer);
    host::decodePageRequest(bytes, request);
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
    // Sizes and numbers at 0, 1, the largest and beyond; nesting as deep as
    // the input allows; entities outside Unicode; markup never closed.
    for (const char* n : {"0", "1", "-1", "2147483647", "2147483648", "-2147483648", "99999999999999999999", "1e308",
                          "nan", "65535"}) {
        const std::string v = n;
        seeds.push_back("<img src=\"RES/a.png\" width=" + v + " height=" + v + "><table border=" + v + " cellpadding=" + v +
                        " cellspacing=" + v + " width=" + v + "%><tr><td colspan=" + v + " rowspan=" + v + " width=" + v +
                        ">c</td></tr></table><font size=" + v + ">f</font><hr size=" + v + " width=" + v + ">" +
                        "<div style=\"display:table\"><p style=\"display:table-cell\" colspan=" + v + " rowspan=" + v +
                        ">p</p></div><ol start=" + v + " style=\"list-style-type:lower-roman\"><li>a<li>b</ol>");
        seeds.push_back("<style>p { border: " + v + "px solid red; font-size: " + v + "px; margin: " + v +
                        "px; padding: -" + v + "px; width: " + v + "%; height: " + v + "em; line-height: " + v +
                        "; color: #" + v + "; }</style><p>styled</p><p style=\"font-size:" + v + "pt\">inline</p>");
        seeds.push_back("<p>&#" + v + "; &#x" + v + "; &" + v + ";</p>");
    }
    struct Nesting {
        const char* open;
        int depth;
    };
    for (const Nesting n : {Nesting{"<div>", 64}, Nesting{"<b>", 64}, Nesting{"<table><tr><td>", 6}, Nesting{"<table><tr><td>", 12}, Nesting{"<ul><li>", 64},
                            Nesting{"<a href=\"x\">", 3000}, Nesting{"<p>", 3000}, Nesting{"<font size=7>", 64}}) {
        std::string deep;
        for (int i = 0; i < n.depth; ++i)
            deep += n.open;
        seeds.push_back(deep + "deep");
    }
    // Pages that name the folder's sheets and pictures, and themselves.
    seeds.push_back("<link rel=\"stylesheet\" href=\"a.css\"><div class=\"a\"><a href=\"x.htm\" class=\"f\">"
                    "<img src=\"p.png\" width=300 height=400></a></div><div class=\"b\"></div>"
                    "<p class=\"d\"><a class=\"c\" href=\"y.htm\">hidden</a></p>"
                    "<div class=\"e\"><a href=\"z.htm\" style=\"display:block;height:900px\">z</a></div>");
    seeds.push_back("<style>@import url(\"b.css\") screen; p { background: url(j.jpg); }</style><p>x</p>"
                    "<img src=\"j.jpg?1\"><img src=\"p.png#2\"><img src=\"redir.htm\">");
    seeds.push_back("@import url(\"redir.htm\");<style>@import url(\"redir.htm\");</style><p>x</p>");
    seeds.push_back("<!-- never closed <p>text");
    seeds.push_back("<p <b <img src=\"");
    seeds.push_back(std::string(20000, '<'));
    seeds.push_back("&#x110000;&#0;&#-1;&#xFFFFFFFFFF;&amp&lt");
    return seeds;
}
