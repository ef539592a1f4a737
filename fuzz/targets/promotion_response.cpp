// Promotion response texts (the bundle's response files and the promotion
// server's update replies): the header lists with every separator, the
// package version, the pages and both page rewrites.

#include "FuzzTarget.h"

#include "KPBResponse.h"
#include "PromotionWriter.h"

// Treats the input as one response text and passes it through the header, version and page
// functions, keeping none of the final results. The three main header lists are read in sequence,
// each from the position the previous one returned. The version lookup and the two page rewrites
// start again from the whole text, so they run whatever the lists yielded. The seeds are a bundled
// text, a server reply and malformed or oversized variants.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    const char separators[] = {';', '#', '?'};
    for (char separator : separators) {
        kpb::HeaderList list;
        // The ';' list holds names and gets the name limit; the '#' and '?' lists hold codes and
        // get the code limit.
        at = kpb::readHeaderList(text, at, separator, separator == ';' ? kpb::kMaxNameLength : kpb::kMaxCodeLength,
                                 list);
        for (const std::string& name : list.used())
            kpb::isPlainName(name);
    }
    // The '^' list may be absent, so it is read only if a caret exists, starting at the first one
    // rather than at the position reached above.
    const size_t caret = text.find('^');
    if (caret != std::string::npos) {
        kpb::HeaderList design;
        kpb::readHeaderList(text, caret, '^', kpb::kMaxNameLength, design);
    }
    kpb::bundleVersion(text);
    kpb::splitPages(kpb::rewriteBundlePages(text, "/bundle/html", {"http://s/redir/g.php?g=", "?kpb=1&g="}, "&q=1"));
    kpb::splitPages(kpb::rewriteReplyPages(text, "/bundle/html"));
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    fixtures::PromotionResponse bundled;
    bundled.pageNames = {"list.htm", "free.htm"};
    bundled.pages = {"<img src=\"RES/A1.png\"><a href=\"http://s/redir/g.php?g=A1\">" + std::string(90, ' ') + "</a>",
                     "<p>free</p>"};
    bundled.listedGames = {"A1", "B2"};
    bundled.freeGames = {"F1"};
    bundled.packageVersion = "2.1";
    seeds.push_back(bundled.text());

    fixtures::PromotionResponse reply;
    reply.designVersion = "3.0";
    reply.designFiles = {"redir.htm", "style.css"};
    reply.pageNames = {"list.htm"};
    reply.pages = {"<img src=\"RE_/A1/EN/icon.jpg\">"};
    reply.listedGames = {"A1"};
    seeds.push_back(reply.text());
    seeds.push_back("##A##B####??C??\n");
    // Lists of no item, of empty items, of many items, items longer than any
    // name or code may be; separators with nothing else.
    std::string many;
    // Builds "#G0#G1" and so on up to "#G1999"; the seed below adds the closing '#'.
    for (int i = 0; i < 2000; ++i)
        many += "#G" + std::to_string(i);
    seeds.push_back(";" + many + "#??F??\nversion=99999999999999999999.1\n");
    seeds.push_back(std::string(5000, ';') + std::string(5000, '#') + std::string(5000, '?') + std::string(5000, '^'));
    seeds.push_back(";" + std::string(70000, 'n') + ";#" + std::string(70000, 'c') + "#?" + std::string(300, 'f') + "?");
    seeds.push_back(";;##??^^version=\n");
    seeds.push_back(";a;b;#;?;^;version=-1\n" + std::string("<img src=\"RES/\"><a href=\"http://s/redir/g.php?g=\">"));
    fixtures::PromotionResponse manyPages;
    for (int i = 0; i < 300; ++i) {
        manyPages.pageNames.push_back("p" + std::to_string(i) + ".htm");
        manyPages.pages.push_back("<img src=\"RES/A" + std::to_string(i) + ".png\">");
    }
    // Makes 301 pages for 300 names, so the last page has no name to pair with.
    manyPages.pages.push_back("beyond the names");
    seeds.push_back(manyPages.text());
    return seeds;
}
