// What the web view and the page renderer exchange, and the rules both
// read it by: file addresses made from paths and read back as them, and
// no address or path holding a byte the system would read otherwise (a
// NUL ends a path early, so "..\0" passes for a name and opens as "..").

#include "PageExchange.h"
#include "PageFiles.h"
#include "PageSandbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pageexchangetest {

using namespace std::string_literals;

// A path made an address and read back is the same path, whatever marks
// of an address it holds; an escape that stands for nothing stands for
// itself, and a query or fragment is no part of the path.
TEST(PageExchangeAddresses, FileAddressesAreEscapedAndReadBackAsTheirPaths)
{
    struct Case {
        std::string path;
        std::string url;
    } cases[] = {
        {"/docs/html/core/redir.htm", "file:///docs/html/core/redir.htm"},
        {"/games #1/a?b/100%/x.htm", "file:///games%20%231/a%3Fb/100%25/x.htm"},
        {"/caf\xc3\xa9/p.htm", "file:///caf%C3%A9/p.htm"},
        {"/a\nb", "file:///a%0Ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::fileURLForPath(c.path), c.url) << c.path;
        EXPECT_EQ(host::pageFilePath(c.url), c.path) << c.url;
        EXPECT_EQ(host::pageFilePath(c.url + "?x=%41#top"), c.path) << c.url;
    }
    EXPECT_EQ(host::pageFilePath("file:///a%zz/b%4/c%"), "/a%zz/b%4/c%");
    EXPECT_EQ(host::pageFilePath("file:///a/b%2F..%2Fc"), "/a/b/../c");
    EXPECT_EQ(host::pageFilePath("file:///a/..%00/b"), "/a/..\0/b"s);
    EXPECT_EQ(host::pageFilePath("http://h/a%20b"), "");
    // A page's relative address resolves against an escaped base.
    EXPECT_EQ(host::pageFilePath(host::resolvePageURL(host::fileURLForPath("/d #1/core/redir.htm"), "games.htm")),
              "/d #1/core/games.htm");
}

// A link's address is read as a browser reads it: blanks and control bytes
// at either end stripped, tabs and line breaks inside removed, a space past
// the host escaped; so that a link written with blanks is what the store
// check and the opener see.
TEST(PageExchangeAddresses, ALinkIsReadAsABrowserReadsItsAddress)
{
    struct Case {
        const char* what;
        std::string link;
        std::string resolved;
    } cases[] = {
        {"a leading blank", " http://store.invalid/app/lead", "http://store.invalid/app/lead"},
        {"leading control bytes and blanks", "\x01\t \nhttp://store.invalid/app", "http://store.invalid/app"},
        {"a trailing newline", "http://store.invalid/app/thorsk\n", "http://store.invalid/app/thorsk"},
        {"trailing CR LF and blanks", "https://h/a?b=1 \r\n ", "https://h/a?b=1"},
        {"a tab inside", "http://store.invalid/ap\tp/thorsk", "http://store.invalid/app/thorsk"},
        {"a line break inside", "http://store.invalid/app/\r\nthorsk", "http://store.invalid/app/thorsk"},
        {"a space inside", "http://h/a b?c d#e f", "http://h/a%20b?c%20d#e%20f"},
        {"a space in the host stays for the opener to refuse", "http://a b/c d", "http://a b/c%20d"},
        {"a relative link with blanks", "  games.htm\n", "file:///a/games.htm"},
        {"a relative link with a space", "my games.htm", "file:///a/my%20games.htm"},
        {"only blanks", " \t\n", "file:///a/b.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.resolved, host::resolvePageURL("file:///a/b.htm", c.link));
    }
    // A file link with a space still names its file.
    EXPECT_EQ("/a/my games.htm", host::pageFilePath(host::resolvePageURL("file:///a/b.htm", "my games.htm")));
}

// A renderer escapes every control byte of the addresses it answers, and
// an answer holding one as it is is malformed.
TEST(PageExchangeAddresses, AnswersHoldNoControlByteInAnAddress)
{
    EXPECT_EQ(host::resolvePageURL("file:///a/b.htm", "c\x01\x7f.htm"), "file:///a/c%01%7F.htm");
    EXPECT_EQ(host::resolvePageURL("file:///a/b\n/c.htm", "d.htm"), "file:///a/b%0A/d.htm");
    EXPECT_EQ(host::resolvePageURL("file:///a/b.htm", "javascript:\x1f;"), "javascript:%1F;");
    struct Case {
        std::string url;
        bool read;
    } cases[] = {
        {"file:///a/b.htm", true},
        {"file:///a/..%00/b.htm", true},
        {"file:///a/..\0/b.htm"s, false},
        {"file:///a/b.htm\0"s, false},
        {"file:///a/\x01.htm", false},
        {"file:///a/\n.htm", false},
        {"file:///a/\t.htm", false},
        {"file:///a/\x7f.htm", false},
        {"http://h/caf\xc3\xa9", true},
    };
    for (const Case& c : cases) {
        host::RenderedPage page;
        page.width = 320;
        page.height = 4;
        page.rgba.assign(320 * 4 * 4, 255);
        page.links.push_back(host::PageLink{"file:///ok.htm", {}});
        page.links.push_back(host::PageLink{c.url, {host::PageBox{0, 0, 10, 10}}});
        host::RenderedPage read;
        EXPECT_EQ(host::decodeRenderedPage(host::encodeRenderedPage(page), 320, read), c.read) << c.url;
    }
}

// Every folder rule refuses a path or a folder holding a NUL: the reader
// of a page's files, and the renderer's confinement of its files.
TEST(PageExchangeFolders, APathHoldingANulIsRefused)
{
    char pattern[] = "/tmp/thorsk-exchange-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    ASSERT_EQ(mkdir((root + "/pages").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((root + "/pages/core").c_str(), 0700), 0);
    for (const std::string& name : {root + "/secret.htm", root + "/pages/core/page.htm"}) {
        FILE* f = fopen(name.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("text", f);
        fclose(f);
    }
    const std::string pages = root + "/pages";
    struct Case {
        std::string folder;
        std::string path;
        bool read;
    } cases[] = {
        {pages, pages + "/core/page.htm", true},
        {pages, pages + "/core/..\0/..\0/secret.htm"s, false},
        {pages, pages + "/..\0/secret.htm"s, false},
        {pages, pages + "/core/page.htm\0.png"s, false},
        {pages + "/core/..\0"s, pages + "/core/..\0/secret.htm"s, false},
    };
    for (const Case& c : cases) {
        std::string data, error;
        EXPECT_EQ(host::readFileBeneath(c.folder, c.path, data, error), c.read) << c.path << ": " << error;
        EXPECT_EQ(data == "text", c.read);
    }
    // In a child, as the confinement is for good.
    for (const std::string& folder : {pages + "/core/..\0"s, "\0"s + pages}) {
        const pid_t child = fork();
        if (child == 0) {
            std::string error;
            _exit(host::page_renderer::confineToFolder(folder, host::page_renderer::landlockVersion(), error) ? 0
                  : error.find("NUL") != std::string::npos                                               ? 1
                                                                                                          : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "refused";
        std::string error;
        EXPECT_FALSE(host::page_renderer::confineToFolder(folder, 0, error)) << "refused without Landlock too";
    }
    EXPECT_EQ(host::page_renderer::pageFolderOf("file:///a/b/c.htm"), "/a/b");
    EXPECT_EQ(host::page_renderer::pageFolderOf("file:///a%20b/c.htm"), "/a b");
    unlink((root + "/secret.htm").c_str());
    unlink((pages + "/core/page.htm").c_str());
    rmdir((pages + "/core").c_str());
    rmdir(pages.c_str());
    rmdir(pattern);
}

} // namespace pageexchangetest
