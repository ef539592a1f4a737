// The online layer's platform glue: folders, device identifier, country,
// links, orientation and the photo pick.

#include "PngJpegFixtures.h"
#include "SystemTestSupport.h"
#include "URLOpener.h"
#include "VDRServices.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Returns the whole file, or an empty string if it cannot be opened, so a missing file shows up as
// a failed comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The photo pick reports through a plain function, which cannot capture a local, so the count of
// calls is global and the test resets it.
int g_picks = 0;
void Picked()
{
    ++g_picks;
}

} // namespace

TEST(PlatformGlue, FilesAreFoundInTheChosenFolders)
{
    systemtest::ResourceFolder bundle;
    vendrel::VDRSetSavePath("/tmp/thorsk-docs");
    char path[1024];
    // The save path was given without a closing slash, and one is put in between. The result is
    // the length of the joined path, 28 here.
    EXPECT_EQ(VDRGetSaveFilePath(path, "profile.sav"), int(std::strlen("/tmp/thorsk-docs/profile.sav")));
    EXPECT_STREQ(path, "/tmp/thorsk-docs/profile.sav");
    EXPECT_GT(VDRGetConfigFilePath(path, "oconf.bar"), 0);
    EXPECT_EQ(std::string(path), bundle.path("oconf.bar"));
    InitMacPathForVDR();
    EXPECT_STREQ(g_vdrSavePath, "/tmp/thorsk-docs/");

    // The name alone is longer than the 1024-byte buffer. The call gives -1 and leaves an empty
    // string, not a shortened path.
    const std::string longName(1100, 'n');
    EXPECT_EQ(VDRGetSaveFilePath(path, longName.c_str()), -1);
    EXPECT_STREQ(path, "");
    // The save path is global state, so it is set to the current folder for the tests that follow.
    vendrel::VDRSetSavePath("./");
}

TEST(PlatformGlue, TheDeviceIdentifierIsMadeOnceAndKept)
{
    systemtest::ResourceFolder docs;
    vendrel::VDRSetSavePath(docs.path("").c_str());
    char first[64], second[64];
    VDRGetUDID(first);
    VDRGetUDID(second);
    EXPECT_EQ(std::strlen(first), 40u);
    EXPECT_STREQ(first, second);
    EXPECT_EQ(ReadFile(docs.path("udid.txt")), first);

    // A damaged file is replaced by a fresh identifier.
    docs.write("udid.txt", std::string("../../etc/passwd"));
    char third[64];
    VDRGetUDID(third);
    EXPECT_EQ(std::strlen(third), 40u);
    EXPECT_EQ(std::strspn(third, "0123456789abcdef"), 40u);

    // A link at the file's name is replaced by the new file, never written through.
    docs.write("kept.txt", std::string("keep"));
    // symlink fails if the name exists, so the old file is removed first. The link leads to the
    // text "keep", which is no identifier, so a new one has to be made.
    std::remove(docs.path("udid.txt").c_str());
    ASSERT_EQ(symlink(docs.path("kept.txt").c_str(), docs.path("udid.txt").c_str()), 0);
    char fourth[64];
    VDRGetUDID(fourth);
    EXPECT_EQ(std::strlen(fourth), 40u);
    EXPECT_EQ(ReadFile(docs.path("kept.txt")), "keep");
    EXPECT_EQ(ReadFile(docs.path("udid.txt")), fourth);
    struct stat info;
    // lstat looks at the name itself; stat would follow a remaining link to kept.txt and report a
    // regular file as well.
    ASSERT_EQ(lstat(docs.path("udid.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    vendrel::VDRSetSavePath("./");
}

TEST(PlatformGlue, TheCountryComesFromTheLocale)
{
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* country;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG. The country is the two letters after
    // the underscore, up to the end, a dot or an @: it_IT@euro gives IT. One letter, as in xx_D,
    // or more than two, as in pt_BRAZIL, falls back to US.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "DE"}, {nullptr, nullptr, "C", "US"},
        {"fr_FR", nullptr, "de_DE", "FR"},       {nullptr, "it_IT@euro", "de_DE", "IT"},
        {nullptr, nullptr, "en", "US"},          {nullptr, nullptr, "xx_D", "US"},
        {nullptr, nullptr, nullptr, "US"},       {nullptr, nullptr, "pt_BRAZIL", "US"},
    };
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The values are copied, as a later setenv may invalidate what getenv returned; had tells a
    // variable that was unset from one that was empty.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
    }
    for (const Case& c : cases) {
        const char* values[3] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        checkLocal();
        EXPECT_STREQ(vdr_country, c.country) << (c.lang ? c.lang : "(none)");
    }
    // The environment belongs to the whole process, so it is restored. The checks above are
    // EXPECTs, which do not return early, so this loop is reached after a failure too.
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

// Only web links are opened, and by the host's opener that opens every
// link of the game (which never waits for the browser and reaps it), unless
// a test puts an opener of its own in the online layer.
TEST(PlatformGlue, OnlyWebLinksAreOpened)
{
    // After the two web links come other schemes, a line break inside an address, a bare word, an
    // empty string, null, and text ahead of the scheme.
    const char* links[] = {
        "http://example.org/a?b=c", "https://example.org/", "file:///etc/passwd", "javascript:alert(1)",
        "ftp://example.org/", "http://a\nb", "; rm -rf /", "HTTP", "", nullptr, "-http://x",
    };
    const std::vector<std::string> expected = {"http://example.org/a?b=c", "https://example.org/"};
    for (const bool hostsOpener : {false, true}) {
        std::vector<std::string> opened;
        const auto record = [&opened](const std::string& url) { opened.push_back(url); };
        if (hostsOpener)
            host::setURLOpener(record);
        else
            vendrel::VDRSetLinkOpener(record);
        for (const char* link : links)
            VDRGoToLink(link);
        // Both openers are cleared before opened goes out of scope at the end of the pass, as
        // record refers to it.
        vendrel::VDRSetLinkOpener(nullptr);
        host::setURLOpener(nullptr);
        EXPECT_EQ(opened, expected) << (hostsOpener ? "the host's opener" : "the online layer's own opener");
    }
}

TEST(PlatformGlue, OrientationAndIndicator)
{
    setStatusBarOrientation();
    EXPECT_EQ(vendrel::VDRStatusBarOrientation(), 3);
    // The flag and the status bar change together: 1 gives true and 4, 0 gives false and 3.
    vdrSetOrientation(1);
    EXPECT_TRUE(vdr_isLandscapeRight);
    EXPECT_EQ(vendrel::VDRStatusBarOrientation(), 4);
    vdrSetOrientation(0);
    EXPECT_FALSE(vdr_isLandscapeRight);
    EXPECT_EQ(vendrel::VDRStatusBarOrientation(), 3);
    resetStatusBarOrientation();
    DisplayIndicator(nullptr, true);
    EXPECT_TRUE(vendrel::VDRIndicatorShown());
    DisplayIndicator(nullptr, false);
    EXPECT_FALSE(vendrel::VDRIndicatorShown());
    EXPECT_TRUE(isFW3());
}

TEST(PlatformGlue, APickedPhotoBecomesA64PixelPng)
{
    systemtest::ResourceFolder folder;
    fixtures::Bytes samples;
    for (int i = 0; i < 100 * 30; ++i) {
        samples.push_back(200);
        samples.push_back(10);
        samples.push_back(20);
    }
    folder.write("photo.png", fixtures::makePng(100, 30, samples, {}));
    folder.write("photo.jpg", std::string("not a picture"));

    int starts = 0;
    vendrel::VDRSetPhotoLibrary([&starts] { return ++starts > 0; });
    unsigned char* picture = nullptr;
    int length = 0;
    g_picks = 0;

    // EndPhotoLibrary gets just a path, so the result reaches picture and length through the
    // addresses given here; both have to outlive the pick.
    ShowPhotoLibrary(&picture, &length, &Picked);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(vendrel::VDRStatusBarOrientation(), 1);
    EXPECT_FALSE(EndPhotoLibrary(nullptr)) << "cancelled";
    EXPECT_EQ(g_picks, 0);
    EXPECT_EQ(vendrel::VDRStatusBarOrientation(), 3);

    ShowPhotoLibrary(&picture, &length, &Picked);
    // A file that cannot be used does not end the pick: the third call succeeds without another
    // ShowPhotoLibrary.
    EXPECT_FALSE(EndPhotoLibrary(folder.path("photo.jpg").c_str()));
    EXPECT_FALSE(EndPhotoLibrary(folder.path("missing.png").c_str()));
    EXPECT_EQ(g_picks, 0);
    ASSERT_TRUE(EndPhotoLibrary(folder.path("photo.png").c_str()));
    EXPECT_EQ(g_picks, 1);
    ASSERT_NE(picture, nullptr);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, picture, size_t(length)));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 64u);
    // The format is set before PNG_IMAGE_SIZE, which depends on it: 64 * 64 * 4 = 16384 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    EXPECT_EQ(rgba[0], 200);
    EXPECT_EQ(rgba[1], 10);
    // The receiver of the picture frees it, with delete[].
    delete[] picture;
    // The stored function refers to the local starts, so it is cleared before the test returns.
    vendrel::VDRSetPhotoLibrary(nullptr);
}
