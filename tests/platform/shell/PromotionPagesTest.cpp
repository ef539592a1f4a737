// The promotion page store against a bundle and a Documents folder of the
// test's own and a loopback promotion server: the first showing installs and
// builds the pages, an update installs a new design and the games' files,
// hostile names and failed downloads leave the installed pages as they were,
// and the information request goes out as the server expects it.

#include "LoopbackWebServer.h"
#include "NetworkSettings.h"
#include "PlatformPaths.h"
#include "PromotionWriter.h"
#include "TextFile.h"
#include "UIDevice.h"
#include "kpbhtmlViewController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The udid value expected in both the update address and the information request.
const std::string kZeros(40, '0');

// Reads in binary so that comparisons are byte for byte. A file that can't be opened reads as an
// empty string, so tests that care about absence ask fs::exists instead.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using shelltest::writeText;

// Expected addresses are built with the running machine's own country. With no country in the
// locale the addresses are expected to carry XX.
std::string country()
{
    std::string c = host::localeCountryCode();
    return c.empty() ? "XX" : c;
}

// The platform paths, the network settings and downloadedGameList are process-wide, so SetUp
// replaces them and TearDown puts them back or empties them. Controllers built one after another
// in a test meet through the files in the Documents folder, as successive showings do.
class PromotionPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/thorsk-promotion-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_bundle = m_root / "bundle";
        m_documents = m_root / "home" / "Documents";
        fs::create_directories(m_documents);
        // Saved before the setters below replace them, and held as strings of the fixture's own.
        m_savedBundle = GetPlatformBundlePath();
        m_savedDocuments = GetPlatformDocumentsPath();
        SetPlatformBundlePath(m_bundle.c_str());
        SetPlatformDocumentsPath(m_documents.c_str());
        m_savedSettings = host::networkSettings();
        // Both addresses lead to the loopback server, so page, design and game requests all end up
        // in m_server.requests().
        host::networkSettings().promotionServer = m_server.base();
        host::networkSettings().packageServer = m_server.base() + "/KPBPackages/RES/";
        downloadedGameList.clear();

        for (const auto& file : fixtures::promotionPagePackage("Bundle pages", "http://quit.invalid/redir/back"))
            writeText(m_bundle / "html/core" / file.first, file.second);
        // Lies under RES, which the installation is expected to leave behind in the bundle.
        writeText(m_bundle / "html/core/RES/logo.png", "picture");
        fixtures::PromotionResponse bundled;
        bundled.pageNames = {"list.htm", "free.htm"};
        bundled.pages = {"<p>Listed <img src=\"RES/A1.png\"></p>", "<p>Free</p>"};
        // These codes come back in the update request: listed A1 and B2 with free F1 are sent as
        // "A1,B2,,F1".
        bundled.listedGames = {"A1", "B2"};
        bundled.freeGames = {"F1"};
        bundled.packageVersion = "2.1";
        writeText(m_bundle / "response_EN.txt", bundled.text());
    }

    void TearDown() override
    {
        SetPlatformBundlePath(m_savedBundle.c_str());
        SetPlatformDocumentsPath(m_savedDocuments.c_str());
        host::networkSettings() = m_savedSettings;
        downloadedGameList.clear();
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path core() const { return m_documents / "html/core"; }
    // The folder that resource links are expected to point into after the rewrite. It has no
    // trailing slash: "RES/A1.png" becomes this path followed by "/RES/A1.png".
    std::string bundleHtml() const { return fs::absolute(m_bundle).lexically_normal().string() + "/html"; }

    /// The first showing's installation: pages copied and built from the bundle.
    void install(kpbhtmlViewController& controller)
    {
        // The language is set first because the update address that getDefaultDocumentsPath leads
        // to carries it; 0 goes out as lg=EN.
        controller._gamelanguage = 0;
        controller.getDefaultDocumentsPath();
        controller.saveAllResToDocumentsFolder();
        // getDefaultDocumentsPath has set this flag from what it found in Documents. When it is
        // false the pages are not built from the bundle text.
        if (controller.b_running_first_time) {
            ASSERT_TRUE(controller.makeHTMLFromBoundle((m_bundle / "response_EN.txt").string()));
        }
    }

    /// Runs one update pass on its own thread and raises the notice when the
    /// pass asks for it, as the view does.
    bool update(kpbhtmlViewController& controller)
    {
        // The pass gets a second thread so that this one stays free to answer it: the pass sets
        // b_update_done to 1 to ask for the notice, the loop answers with 2, and a pass that
        // installs a design ends at 3.
        std::atomic<bool> done{false};
        bool result = false;
        std::thread pass([&] {
            // A plain bool is enough, since it is written on the pass's thread and read here only
            // after the join.
            result = controller.parseResponse((m_bundle / "response_EN.txt").string());
            done = true;
        });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < limit) {
            if (controller.b_update_done == 1)
                controller.setUpdateDone(2);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Needed even once done is seen, because destroying a thread that is still joinable ends
        // the program.
        pass.join();
        return result;
    }

    void serveGames()
    {
        // Each body names its game and file, so "A1 splash.jpg" read back from the store proves
        // that the right reply landed under the right name.
        for (const char* name : {"gamedescription.txt", "icon.jpg", "scr0.jpg", "scr1.jpg", "scr2.jpg", "splash.jpg"})
            m_server.setReply(std::string("/KPBPackages/RES/A1/EN/") + name, 200, std::string("A1 ") + name);
        // The double slash belongs to the expected address: packageServer already ends in one.
        // Free games share one FREE folder and carry their code in the file name, where listed
        // games have a folder per code and language.
        m_server.setReply("/KPBPackages/RES//FREE/F1_gamedescription_EN.txt", 200, "F1 text");
        m_server.setReply("/KPBPackages/RES//FREE/F1_icon.jpg", 200, "F1 icon");
    }

    // A well-formed reply with a new design, which other tests copy and then spoil or trim in one
    // place. Its list.htm replaces the page of that name built from the bundle.
    fixtures::PromotionResponse designReply() const
    {
        fixtures::PromotionResponse reply;
        reply.designVersion = "3.0";
        reply.designFiles = {"redir.htm"};
        reply.pageNames = {"list.htm"};
        reply.pages = {"<img src=\"RE_/A1/EN/icon.jpg\">new list"};
        reply.listedGames = {"A1"};
        reply.freeGames = {"F1"};
        return reply;
    }

    // gtest builds a new fixture object for each test, so the request list starts empty and tests
    // can count on exact sizes and positions.
    LoopbackWebServer m_server;
    fs::path m_root, m_bundle, m_documents;
    std::string m_savedBundle, m_savedDocuments;
    host::NetworkSettings m_savedSettings;
};

TEST_F(PromotionPagesTest, FirstShowingCopiesTheBundlePagesAndBuildsTheRest)
{
    kpbhtmlViewController controller;
    controller._gamelanguage = 0;
    controller.getDefaultDocumentsPath();
    EXPECT_TRUE(controller.b_running_first_time);
    EXPECT_TRUE(controller.b_dversion_must_be_read_from_bundle);
    EXPECT_EQ(controller.defaultDocumentsPath, m_documents.string() + "/html/");

    controller.saveAllResToDocumentsFolder();
    EXPECT_TRUE(controller.b_thread_done);
    for (const char* folder : {"tmp", "html/core/RES/FREE"})
        EXPECT_TRUE(fs::is_directory(m_documents / folder)) << folder;
    for (const auto& file : fixtures::promotionPagePackage("Bundle pages", "http://quit.invalid/redir/back"))
        EXPECT_EQ(readText(core() / file.first), file.second) << file.first;
    // This is why the built pages must name the bundle folder in their picture links.
    EXPECT_FALSE(fs::exists(core() / "RES/logo.png")) << "resources stay in the bundle";

    ASSERT_TRUE(controller.makeHTMLFromBoundle((m_bundle / "response_EN.txt").string()));
    EXPECT_EQ(readText(m_documents / "html/version.txt"), "2.1");
    EXPECT_EQ(readText(core() / "list.htm"), "<p>Listed <img src=\"" + bundleHtml() + "/RES/A1.png\"></p>");
    EXPECT_EQ(readText(core() / "free.htm"), "<p>Free</p>");
    // The address ends with the version just installed, so it can only be right after the build
    // has written 2.1. The comma in the device name travels as %2C.
    EXPECT_EQ(controller.updateLinkAddress, m_server.base() + "/redir/iphone150.php?from=TKVB&op=IPHO&country=" +
                                                country() + "&lg=EN&udid=" + kZeros +
                                                "&ver=1.5.0&d=iPhone2%2C1&f=3.1.3&version=2.1");

    // The next showing finds the version installed.
    kpbhtmlViewController next;
    // A fresh controller has only the files to go by: its version must come from version.txt, and
    // the same address must follow from it.
    next._gamelanguage = 0;
    next.getDefaultDocumentsPath();
    EXPECT_FALSE(next.b_dversion_must_be_read_from_bundle);
    EXPECT_EQ(next.versionHTML, "2.1");
    EXPECT_EQ(next.updateLinkAddress, controller.updateLinkAddress);
}

TEST_F(PromotionPagesTest, InstalledPagesAreNotOverwrittenByTheBundle)
{
    // Written before the installation. The copy decides file by file: this one is kept while the
    // absent style.css still arrives from the bundle.
    writeText(core() / "redir.htm", "already here");
    kpbhtmlViewController controller;
    install(controller);
    EXPECT_EQ(readText(core() / "redir.htm"), "already here");
    EXPECT_EQ(readText(core() / "style.css"), fixtures::promotionPagePackage("Bundle pages", "http://quit.invalid/redir/back")["style.css"]);
}

TEST_F(PromotionPagesTest, BundleTextsWithNamesLeavingTheStoreWriteNothing)
{
    // A step to the parent, a subfolder and a backslash path; a page name must be a plain file
    // name.
    for (const char* name : {"../escape.htm", "sub/escape.htm", "..\\escape.htm"}) {
        fixtures::PromotionResponse bundled;
        bundled.pageNames = {name};
        bundled.pages = {"escaped"};
        bundled.packageVersion = "2.1";
        writeText(m_bundle / "response_EN.txt", bundled.text());
        kpbhtmlViewController controller;
        controller._gamelanguage = 0;
        controller.getDefaultDocumentsPath();
        controller.saveAllResToDocumentsFolder();
        EXPECT_FALSE(controller.makeHTMLFromBoundle((m_bundle / "response_EN.txt").string())) << name;
        // Where "../escape.htm" would land when resolved from html/core.
        EXPECT_FALSE(fs::exists(m_documents / "html/escape.htm")) << name;
        // With no version file left behind, the refused text isn't recorded as an installed
        // version 2.1.
        EXPECT_FALSE(fs::exists(m_documents / "html/version.txt")) << name;
    }
    // A response file that does not exist is refused with false as well.
    kpbhtmlViewController missing;
    missing.getDefaultDocumentsPath();
    EXPECT_FALSE(missing.makeHTMLFromBoundle((m_bundle / "response_XX.txt").string()));
}

TEST_F(PromotionPagesTest, UpdateInstallsTheNewDesignAndTheGamesFiles)
{
    kpbhtmlViewController controller;
    install(controller);
    serveGames();
    m_server.setReply("/redir/iphone150.php", 200, designReply().text());
    m_server.setReply("/redir/kpbhtml_res/redir.htm", 200, "new design");

    ASSERT_TRUE(update(controller));
    EXPECT_EQ(controller.b_update_done, 3);
    EXPECT_EQ(readText(core() / "redir.htm"), "new design");
    // The downloaded design file must not be left behind in tmp once it is installed.
    EXPECT_FALSE(fs::exists(m_documents / "tmp/redir.htm"));
    EXPECT_EQ(readText(m_documents / "html/version.txt"), "3.0");
    EXPECT_EQ(readText(core() / "list.htm"), "<img src=\"" + bundleHtml() + "/RES/A1/EN/icon.jpg\">new list");
    EXPECT_EQ(readText(core() / "RES/A1/EN/splash.jpg"), "A1 splash.jpg");
    EXPECT_EQ(readText(core() / "RES/FREE/F1_icon.jpg"), "F1 icon");
    EXPECT_EQ(readText(core() / "RES/FREE/F1_gamedescription_EN.txt"), "F1 text");
    EXPECT_EQ(readText(m_documents / "html/downloaded_EN.txt"), "A1,F1");

    const std::vector<LoopbackRequest> requests = m_server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, controller.updateLinkAddress.substr(m_server.base().size()));
    // Decoded, the bundle list is "A1,B2,,F1", the empty entry parting listed from free codes.
    // Nothing has been downloaded yet, so the second field is empty.
    EXPECT_EQ(requests[0].body, "bundle=A1%2CB2%2C%2CF1&downloaded=");

    // The next pass sends what is downloaded; a reply without a design asks
    // for no notice.
    fixtures::PromotionResponse plain = designReply();
    plain.designVersion.clear();
    plain.listedGames = {"C3"};
    plain.freeGames = {};
    m_server.setReply("/redir/iphone150.php", 200, plain.text());
    kpbhtmlViewController again;
    again._gamelanguage = 0;
    again.getDefaultDocumentsPath();
    EXPECT_EQ(again.versionHTML, "3.0");
    ASSERT_TRUE(update(again));
    EXPECT_EQ(again.b_update_done, 0);
    const std::vector<LoopbackRequest> later = m_server.requests();
    // C3 is a listed game, so its six files are asked for after the update request, and there are
    // no free games to add more. Counting back six from the last request therefore gives the
    // update request.
    EXPECT_EQ(later[later.size() - 1 - 6].body, "bundle=A1%2CB2%2C%2CF1&downloaded=A1%2CF1")
        << "the update request, before the six downloads of C3";
    EXPECT_NE(later[later.size() - 1 - 6].target.find("&version=3.0"), std::string::npos);
    // C3 has no files on the server; the empty free list still ends the list with ",".
    EXPECT_EQ(readText(m_documents / "html/downloaded_EN.txt"), "A1,F1,");
}

TEST_F(PromotionPagesTest, HostileOrBrokenRepliesLeaveTheInstalledPagesIntact)
{
    kpbhtmlViewController controller;
    install(controller);
    serveGames();
    m_server.setReply("/redir/kpbhtml_res/redir.htm", 200, "new design");
    const std::string installedList = readText(core() / "list.htm");
    const std::string installedStart = readText(core() / "redir.htm");

    // Takes a plain function pointer, so the lambdas in the table must not capture anything. Each
    // starts from a fresh designReply and changes one field.
    auto with = [this](void (*change)(fixtures::PromotionResponse&)) {
        fixtures::PromotionResponse reply = designReply();
        change(reply);
        return reply.text();
    };
    // The first five cases spoil one name or code in an otherwise good reply; "ABCDEFGHIJ" is 10
    // bytes where a code may hold 7. The last three are raw texts whose header stops short.
    struct Case {
        const char* what;
        std::string reply;
    } cases[] = {
        {"page name", with([](fixtures::PromotionResponse& r) { r.pageNames = {"../../escape.htm"}; })},
        {"design name", with([](fixtures::PromotionResponse& r) { r.designFiles = {"../escape.htm"}; })},
        {"listed code", with([](fixtures::PromotionResponse& r) { r.listedGames = {".."}; })},
        {"free code", with([](fixtures::PromotionResponse& r) { r.freeGames = {"a/b"}; })},
        {"long code", with([](fixtures::PromotionResponse& r) { r.listedGames = {"ABCDEFGHIJ"}; })},
        {"no design list", "3.0\n;;list.htm;;\n<SEPARATOR>x<SEPARATOR>"},
        {"no line feed", "3.0^^redir.htm^^"},
        {"no page list", "3.0\n^^redir.htm^^\n"},
    };
    // One controller goes through all the cases, so a refusal must also leave it fit for the next
    // pass.
    for (const Case& c : cases) {
        m_server.setReply("/redir/iphone150.php", 200, c.reply);
        EXPECT_FALSE(update(controller)) << c.what;
        EXPECT_EQ(controller.b_update_done, 0) << c.what;
        EXPECT_EQ(readText(core() / "list.htm"), installedList) << c.what;
        EXPECT_EQ(readText(core() / "redir.htm"), installedStart) << c.what;
        EXPECT_EQ(readText(m_documents / "html/version.txt"), "2.1") << c.what;
        // Its absence shows that the reply was refused before any game was recorded as downloaded.
        EXPECT_FALSE(fs::exists(m_documents / "html/downloaded_EN.txt")) << c.what;
        // The climbing names are looked for at several levels, since the result depends on the
        // folder they are resolved from: "../../escape.htm" reaches Documents from html/core, and
        // the test root from Documents.
        EXPECT_FALSE(fs::exists(m_root / "escape.htm")) << c.what;
        EXPECT_FALSE(fs::exists(m_documents / "escape.htm")) << c.what;
        EXPECT_FALSE(fs::exists(m_documents / "html/escape.htm")) << c.what;
    }
    // The body is a good reply, so only the status can be the reason for the refusal.
    for (int status : {404, 500}) {
        m_server.setReply("/redir/iphone150.php", status, designReply().text());
        EXPECT_FALSE(update(controller)) << status;
        EXPECT_EQ(readText(core() / "list.htm"), installedList) << status;
    }
}

TEST_F(PromotionPagesTest, FailedDownloadsKeepTheOldDesignAndAreAskedForAgain)
{
    kpbhtmlViewController controller;
    install(controller);
    serveGames();
    // Must follow serveGames, whose reply for this picture it replaces.
    m_server.setReply("/KPBPackages/RES/A1/EN/scr1.jpg", 404, "gone");
    fixtures::PromotionResponse reply = designReply();
    // No reply is set for style.css, so redir.htm arrives and its companion does not. The design
    // is installed whole or not at all.
    reply.designFiles = {"redir.htm", "style.css"};
    m_server.setReply("/redir/kpbhtml_res/redir.htm", 200, "new design");
    m_server.setReply("/redir/iphone150.php", 200, reply.text());
    const std::string installedStart = readText(core() / "redir.htm");

    ASSERT_TRUE(update(controller)) << "the pages themselves are updated";
    EXPECT_EQ(controller.b_update_done, 0) << "no notice: the design did not arrive whole";
    EXPECT_EQ(readText(core() / "redir.htm"), installedStart);
    // The version stays at 2.1, so a later request still names the old design and can be offered
    // the new one again.
    EXPECT_EQ(readText(m_documents / "html/version.txt"), "2.1");
    EXPECT_EQ(readText(core() / "list.htm"), "<img src=\"" + bundleHtml() + "/RES/A1/EN/icon.jpg\">new list");
    EXPECT_EQ(readText(m_documents / "html/downloaded_EN.txt"), "F1") << "A1 lacks a picture";
    // A failed download leaves neither the final name nor its .part file, so nothing incomplete
    // can pass for a picture.
    EXPECT_FALSE(fs::exists(core() / "RES/A1/EN/scr1.jpg"));
    EXPECT_FALSE(fs::exists(core() / "RES/A1/EN/scr1.jpg.part"));
}

TEST_F(PromotionPagesTest, ClosedViewSendsNoUpdate)
{
    kpbhtmlViewController controller;
    install(controller);
    m_server.setReply("/redir/iphone150.php", 200, designReply().text());
    // Set after the installation, as a view closed before its update begins. The empty request
    // list also shows that installing asks the server for nothing.
    controller.b_dont_parse = true;
    EXPECT_FALSE(update(controller));
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(PromotionPagesTest, InformationRequestCarriesTheGameFactsAndInstallDate)
{
    m_server.setReply("/redir/iphoneloading.php", 200, "ok");
    writeText(m_documents / "dateI", "2020-01-02_03:04:05");
    // Language 1 goes out as lg=FR, and the space in the version is dropped: "1.0 .0" is sent as
    // g_ver=1.0.0.
    sendInfoInterface::KPBSendGameInfo(1, "1.0 .0");
    // The request is sent in the background; without this wait the server's list could still be
    // empty.
    sendInfoInterface::waitForSend();
    std::vector<LoopbackRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/redir/iphoneloading.php?game=TKVB&country=" + country() +
                                      "&lg=FR&ver=1.5.0&d=iPhone2%2C1&f=3.1.3&udid=" + kZeros +
                                      "&date_r=2020-01-02_03%3A04%3A05&g_ver=1.0.0");

    // Without a date the first request writes one and sends it.
    fs::remove(m_documents / "dateI");
    sendInfoInterface::KPBSendGameInfo(9, "1.0.0");
    sendInfoInterface::waitForSend();
    const std::string date = readText(m_documents / "dateI");
    // Nineteen characters fit the form of the date above, as in "2020-01-02_03:04:05", with '-' at
    // 4, '_' at 10 and ':' at 13.
    ASSERT_EQ(date.size(), 19u) << date;
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[10], '_');
    EXPECT_EQ(date[13], ':');
    requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].target.find("&lg=EN&"), std::string::npos) << "an unknown language counts as English";
    // The colons are escaped in the address, so the date from the file has to be encoded before it
    // is looked for.
    EXPECT_NE(requests[1].target.find("&date_r=" + host::percentEncode(date) + "&"), std::string::npos);
}

} // namespace
