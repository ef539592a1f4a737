// The texture table and the driver's image services over the null driver,
// with driver textures that keep their pixels in main memory.

#include "CFileSystem.h"
#include "CImage.h"
#include "CNullDriver.h"
#include "CTextureManager.h"
#include "ImageTestSupport.h"
#include "PngJpegFixtures.h"
#include "TgaWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace zoz;
using namespace zoz::video;
using imagetest::argb;

namespace {

// A driver texture whose pixels live in a software image.
class MemoryTexture : public ITexture {
public:
    // Builds its own image in the requested format from the source, so a test can pick the pixel
    // layout the driver will meet. The texture owns that image and releases it in the destructor.
    MemoryTexture(const c8* name, IImage* source, ECOLOR_FORMAT format)
        : ITexture(name), Image(new CImage(format, source))
    {
    }
    ~MemoryTexture() override { Image->drop(); }
    void* lock(bool) override { return Image->lock(); }
    // The count lets tests see whether the driver went through a lock and unlock; 0 means it left
    // the texture alone.
    void unlock() override { ++Unlocks; }
    const core::dimension2d<s32>& getOriginalSize() const override { return Image->getDimension(); }
    const core::dimension2d<s32>& getSize() const override { return Image->getDimension(); }
    E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
    ECOLOR_FORMAT getColorFormat() const override { return Image->getColorFormat(); }
    u32 getPitch() const override { return Image->getPitch(); }
    void regenerateMipMapLevels() override {}

    // Public so that tests can set pixels before a driver call and read them back afterwards
    // without locking.
    CImage* Image;
    int Unlocks = 0;
};

// Fills in the two creation hooks of the null driver and counts the calls to each, which shows
// which path a texture request took.
class TestDriver : public CNullDriver {
public:
    explicit TestDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(480, 320)) {}
    // The result is A8R8G8B8 whatever the source image holds. Tests that need a 16-bit or 24-bit
    // texture therefore construct a MemoryTexture themselves.
    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override
    {
        ++ImageTextures;
        return new MemoryTexture(name, image, ECF_A8R8G8B8);
    }
    // Returning null makes each native load fail, so a test can check that nothing else is tried
    // afterwards.
    ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile*, const c8*, bool) override
    {
        ++NativeAsks;
        return nullptr;
    }
    CTextureManager* manager() { return TextureManager; }
    int ImageTextures = 0;
    int NativeAsks = 0;
};

// Folds A to Z only and leaves other bytes alone, independent of the locale, which is the rule the
// tests expect of texture names.
std::string lowered(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

class TextureServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/imgtexXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs = io::createFileSystem();
        driver = new TestDriver(fs);
    }
    void TearDown() override
    {
        // The driver was built on the file system, so it is released first.
        driver->drop();
        fs->drop();
        std::string cmd = "rm -rf '" + dir + "'";
        (void)std::system(cmd.c_str());
    }
    std::string write(const std::string& name, const fixtures::Bytes& bytes)
    {
        const std::string path = dir + "/" + name;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(fixtures::saveBytes(path, bytes));
        return path;
    }
    static fixtures::Bytes smallTga()
    {
        return fixtures::makeTga(2, 1, {{10, 20, 30, 255}, {1, 2, 3, 255}}, fixtures::TgaOptions());
    }

    std::string dir;
    io::IFileSystem* fs = nullptr;
    TestDriver* driver = nullptr;
};

TEST_F(TextureServices, NamesAreFoundWhateverTheCase)
{
    // With full path mode off, the stored name is the given path with only its letter case
    // changed.
    driver->setTextureFullPathMode(false);
    const std::string path = write("Tex.TGA", smallTga());
    ITexture* t = driver->getTexture(path.c_str());
    ASSERT_NE(t, nullptr);
    std::string lowered = path;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    EXPECT_STREQ(t->getName().c_str(), lowered.c_str());
    // The upper-case path, directory included, names no file on a case-sensitive system, so
    // getting the same texture back means the table answered.
    std::string upper = path;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    EXPECT_EQ(driver->getTexture(upper.c_str()), t) << "found in the table without opening a file";
    EXPECT_EQ(driver->ImageTextures, 1);
    EXPECT_EQ(driver->getTextureCount(), 1u);
    EXPECT_EQ(t->getReferenceCount(), 1) << "the table holds the only reference";
    // Only A-Z fold: another character makes another name.
    EXPECT_EQ(driver->findTexture((lowered + "_").c_str()), nullptr);
}

TEST_F(TextureServices, FullPathModeStoresTheResolvedPath)
{
    // The directory must exist, since sub/.. can only be resolved through a real sub.
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
    write("a.tga", smallTga());
    const std::string roundabout = dir + "/sub/../a.tga";
    ITexture* t = driver->getTexture(roundabout.c_str());
    ASSERT_NE(t, nullptr);
    char resolved[4096];
    // The expected name comes from realpath and not from dir, because the temporary directory may
    // itself be reached through a symbolic link.
    ASSERT_NE(realpath((dir + "/a.tga").c_str(), resolved), nullptr);
    EXPECT_STREQ(t->getName().c_str(), lowered(resolved).c_str());

    driver->setTextureFullPathMode(false);
    // The unresolved name is not in the table, so the same file is loaded a second time and the
    // count rises to 2.
    ITexture* again = driver->getTexture(roundabout.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->getName().c_str(), lowered(roundabout).c_str()) << "as given when the mode is off";
    EXPECT_EQ(driver->getTextureCount(), 2u);
}

TEST_F(TextureServices, NativeFilesNeverReachTheImageLoaders)
{
    // Behind the BTEX tag lies a valid TGA, and the file is named .tga as well. The tag must still
    // win: the native hook is asked once, and its null result is not followed by an attempt with
    // the image loaders.
    fixtures::Bytes btex;
    fixtures::putText(btex, "BTEX");
    fixtures::putBytes(btex, smallTga());
    const std::string path = write("n.tga", btex);
    EXPECT_EQ(driver->getTexture(path.c_str()), nullptr);
    EXPECT_EQ(driver->NativeAsks, 1);
    EXPECT_EQ(driver->ImageTextures, 0);
    EXPECT_EQ(driver->getTextureCount(), 0u);
    EXPECT_EQ(driver->getTexture((dir + "/missing.tga").c_str()), nullptr);
    // The cast selects the overload that takes an open file.
    EXPECT_EQ(driver->getTexture(static_cast<io::IReadFile*>(nullptr)), nullptr);
}

TEST_F(TextureServices, FailuresAndLoadsAreLoggedWithTheirLevels)
{
    driver->setTextureFullPathMode(false);
    const std::string good = write("good.tga", smallTga());
    fixtures::Bytes btex;
    fixtures::putText(btex, "BTEX");
    const std::string native = write("native.tga", btex);
    const std::string junk = write("junk.bin", fixtures::Bytes(100, 0x42));
    const std::string missing = dir + "/missing.tga";
    const fixtures::Bytes junkBytes(100, 0x42);

    struct Case {
        const char* label;
        // Returns void* so that texture and image requests fit in one table. The lambdas capture
        // by reference, so the paths and bytes above must outlive the cases.
        std::function<void*()> act;
        std::vector<std::string> lines;
    };
    // The digit at the start of each line is the log level. A native file that gives no texture is
    // logged at 2, the other logged failures at 1, and an image file that opens but suits no
    // loader logs nothing.
    const Case cases[] = {
        {"missing texture file", [&] { return static_cast<void*>(driver->getTexture(missing.c_str())); },
         {"1 Could not open file of texture | " + missing}},
        {"native file without a native texture",
         [&] { return static_cast<void*>(driver->getTexture(native.c_str())); },
         {"2 Could not load texture | " + native}},
        {"open file no loader takes",
         [&] {
             // The test owns the open file and drops it after the call. The log shows its name
             // with the capitals kept.
             io::IReadFile* file = imagetest::readFile(junkBytes, "Junk.Bin");
             void* t = driver->getTexture(file, false);
             file->drop();
             return t;
         },
         {"1 Could not load texture | Junk.Bin"}},
        {"missing image file",
         [&] { return static_cast<void*>(driver->createImageFromFile(missing.c_str())); },
         {"1 Could not open file of image | " + missing}},
        {"image file no loader takes", [&] { return static_cast<void*>(driver->createImageFromFile(junk.c_str())); },
         {}},
    };
    for (const Case& c : cases) {
        imagetest::RecordingLogger logger;
        EXPECT_EQ(c.act(), nullptr) << c.label;
        EXPECT_EQ(logger.Lines, c.lines) << c.label;
    }
    imagetest::RecordingLogger logger;
    ASSERT_NE(driver->getTexture(good.c_str()), nullptr);
    // The log line carries the path as it was given, while the table stores the lower-case name.
    EXPECT_EQ(logger.Lines, std::vector<std::string>{"0 Loaded texture | " + good});
    EXPECT_EQ(driver->getTextureCount(), 1u) << "failures leave the table unchanged";
}

TEST_F(TextureServices, RenameRemoveAndIndex)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    // Both textures are made from one image, and the test drops its reference to that image
    // straight afterwards while the textures stay in use.
    ITexture* a = driver->addTexture("Alpha", image);
    ITexture* b = driver->addTexture("beta", image);
    ITexture* blank = driver->addTexture(core::dimension2d<s32>(4, 4), "blank", ECF_A1R5G5B5);
    image->drop();
    ASSERT_TRUE(a && b && blank);
    EXPECT_EQ(blank->getSize(), core::dimension2d<s32>(4, 4));
    // The cast picks the image overload. A null image and a null name each give a null texture and
    // add no entry.
    EXPECT_EQ(driver->addTexture("x", static_cast<IImage*>(nullptr)), nullptr);
    EXPECT_EQ(driver->addTexture(core::dimension2d<s32>(1, 1), nullptr, ECF_A8R8G8B8), nullptr);

    // Sorted by name: alpha, beta, blank.
    EXPECT_EQ(driver->getTextureByIndex(0), a);
    EXPECT_EQ(driver->getTextureByIndex(2), blank);
    EXPECT_EQ(driver->getTextureByIndex(3), nullptr);

    // A renamed texture is found under its new name in any letter case.
    driver->renameTexture(a, "Zulu");
    EXPECT_STREQ(a->getName().c_str(), "zulu");
    EXPECT_EQ(driver->findTexture("ZULU"), a);
    EXPECT_EQ(driver->findTexture("alpha"), nullptr);
    // The rename also moves the entry: the order is now beta, blank, zulu, so the texture went
    // from index 0 to index 2.
    EXPECT_EQ(driver->getTextureByIndex(2), a);

    // Removing a texture that is not in the table changes nothing.
    CImage* tiny = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(1, 1));
    MemoryTexture* outsider = new MemoryTexture("outsider", tiny, ECF_A8R8G8B8);
    tiny->drop();
    driver->removeTexture(outsider);
    EXPECT_EQ(driver->getTextureCount(), 3u);
    // Duplicates count; removal drops every entry of the texture.
    driver->addTexture(outsider);
    driver->addTexture(outsider);
    EXPECT_EQ(driver->getTextureCount(), 5u);
    // One reference belongs to the test and one to each of the two table entries. Removal gives
    // back both of the table's references, and the drop below releases the last.
    EXPECT_EQ(outsider->getReferenceCount(), 3);
    driver->removeTexture(outsider);
    EXPECT_EQ(driver->getTextureCount(), 3u);
    EXPECT_EQ(outsider->getReferenceCount(), 1);
    outsider->drop();
    driver->removeAllTextures();
    EXPECT_EQ(driver->getTextureCount(), 0u);
}

TEST_F(TextureServices, ImagesChosenByExtensionThenContent)
{
    // A PNG under a BMP name: the BMP loader fails, the PNG loader takes it by content.
    const fixtures::Bytes png = fixtures::makePng(1, 1, fixtures::Bytes{7, 8, 9}, fixtures::PngOptions());
    IImage* image = driver->createImageFromFile(write("fake.bmp", png).c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel(0, 0).toARGB(), argb(255, 7, 8, 9));
    image->drop();
    EXPECT_EQ(driver->createImageFromFile(write("junk.bin", fixtures::Bytes(100, 0x42)).c_str()), nullptr);
    EXPECT_EQ(driver->createImageFromFile((dir + "/none.png").c_str()), nullptr);
    EXPECT_EQ(driver->createImageFromFile(static_cast<const c8*>(nullptr)), nullptr);
}

// A JPEG without the JFIF tag at offset 6 is found by its name only.
TEST_F(TextureServices, JpegWithoutJfifTagLoadsByNameOnly)
{
    fixtures::Bytes jpeg =
        fixtures::makeJpeg(8, 8, std::vector<fixtures::Rgba8>(64, fixtures::Rgba8{200, 10, 10, 255}));
    // Confirms where the fixture puts the tag before it is overwritten; otherwise the copy could
    // damage some other part of the stream.
    ASSERT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 10), "JFIF");
    const char other[4] = {'E', 'x', 'i', 'f'};
    // Only the four tag characters change, so the picture data still decodes once a loader has
    // been chosen by name.
    std::copy(other, other + 4, jpeg.begin() + 6);
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"photo.jpg", true}, {"photo.JPG", true}, {"photo.bin", false}};
    for (const Case& c : cases) {
        IImage* image = driver->createImageFromFile(write(c.name, jpeg).c_str());
        EXPECT_EQ(image != nullptr, c.loads) << c.name;
        if (image) {
            // The tolerance allows for JPEG loss around the original red of 200.
            EXPECT_NEAR(int(image->getPixel(3, 3).getRed()), 200, 12) << c.name;
            image->drop();
        }
    }
}

TEST_F(TextureServices, WritesThroughTheWriterOfTheName)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    image->fill(SColor(255, 1, 2, 3));
    const std::string png = dir + "/out.png";
    ASSERT_TRUE(driver->writeImageToFile(image, png.c_str()));
    IImage* back = driver->createImageFromFile(png.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixel(1, 1).toARGB(), argb(255, 1, 2, 3));
    back->drop();
    // The PCX writer refuses; the created file stays behind.
    const std::string pcx = dir + "/out.pcx";
    EXPECT_FALSE(driver->writeImageToFile(image, pcx.c_str()));
    EXPECT_EQ(access(pcx.c_str(), F_OK), 0);
    // No writer claims the extension .xyz, and the path after it lies in a directory that does not
    // exist; both report failure.
    EXPECT_FALSE(driver->writeImageToFile(image, (dir + "/out.xyz").c_str()));
    EXPECT_FALSE(driver->writeImageToFile(image, (dir + "/no/such/dir/out.png").c_str()));
    image->drop();
}

TEST_F(TextureServices, ColorKeys)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(3, 1));
    image->setPixel(0, 0, SColor(255, 10, 20, 30));
    image->setPixel(1, 0, SColor(7, 10, 20, 30));
    // One step of blue away from the key, to show that the match is exact.
    image->setPixel(2, 0, SColor(7, 10, 20, 31));
    ITexture* t = driver->addTexture("keyed", image);
    // The key has alpha 0 while the matching pixels have 255 and 7, so only red, green and blue
    // are compared.
    driver->makeColorKeyTexture(t, SColor(0, 10, 20, 30));
    CImage* pixels = static_cast<MemoryTexture*>(t)->Image;
    EXPECT_EQ(pixels->getPixel(0, 0).toARGB(), 0u);
    EXPECT_EQ(pixels->getPixel(1, 0).toARGB(), 0u) << "whatever its alpha";
    EXPECT_EQ(pixels->getPixel(2, 0).toARGB(), argb(255, 10, 20, 31)) << "others become opaque";
    EXPECT_EQ(static_cast<MemoryTexture*>(t)->Unlocks, 1);

    // By position, on a 16-bit texture.
    MemoryTexture* t16 = new MemoryTexture("k16", image, ECF_A1R5G5B5);
    t16->Image->setPixel(0, 0, SColor(255, 255, 0, 0));
    t16->Image->setPixel(1, 0, SColor(0, 255, 0, 0));
    t16->Image->setPixel(2, 0, SColor(0, 0, 255, 0));
    // The key is the colour found at (1, 0), red with its alpha bit clear. Pixel 0 is the same red
    // with the bit set and is keyed as well, while the green pixel gains its alpha bit.
    driver->makeColorKeyTexture(t16, core::position2d<s32>(1, 0));
    EXPECT_EQ(t16->Image->getPixel(0, 0).toARGB(), 0u);
    EXPECT_EQ(t16->Image->getPixel(1, 0).toARGB(), 0u);
    EXPECT_EQ(t16->Image->getPixel(2, 0).toARGB(), argb(255, 0, 255, 0));
    driver->makeColorKeyTexture(t16, core::position2d<s32>(50, 50)); // outside: nothing keyed
    EXPECT_EQ(t16->Image->getPixel(2, 0).toARGB(), argb(255, 0, 255, 0));
    t16->drop();

    // Other formats are left alone.
    MemoryTexture* t24 = new MemoryTexture("k24", image, ECF_R8G8B8);
    driver->makeColorKeyTexture(t24, SColor(0, 10, 20, 30));
    // A 24-bit pixel has no alpha to clear, and the zero count shows that the texture was not even
    // unlocked.
    EXPECT_EQ(t24->Unlocks, 0);
    t24->drop();
    driver->makeColorKeyTexture(nullptr, SColor(0, 0, 0, 0));
    image->drop();
}

TEST_F(TextureServices, NormalMapsOfConstantHeight)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(4, 2));
    // Red is the only channel with 77, and that value comes back as the alpha of the normal map:
    // the height is taken from red, not from the alpha of 9. With equal heights everywhere there
    // is no slope, so red and green get the middle value 127 in each pixel, edges included.
    image->fill(SColor(9, 77, 5, 6));
    MemoryTexture* t32 = new MemoryTexture("n32", image, ECF_A8R8G8B8);
    driver->makeNormalMapTexture(t32, 1.0f);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(t32->Image->getPixel(i % 4, i / 4).toARGB(), argb(77, 127, 127, 0)) << i;
    t32->drop();

    MemoryTexture* t16 = new MemoryTexture("n16", image, ECF_A1R5G5B5);
    // A different amplitude from the first call makes no difference on a flat map, as there is no
    // slope to scale.
    driver->makeNormalMapTexture(t16, 3.0f);
    u16 word;
    std::memcpy(&word, t16->Image->lock(), 2);
    // The word is the alpha bit followed by 15, 15 and 0 in five bits each, where 127 >> 3 = 15.
    EXPECT_EQ(word, 0xBDE0);
    t16->drop();
    image->drop();
}

TEST_F(TextureServices, ExternalLoadersComeLast)
{
    // Refuses everything and counts only the questions about extensions; a check by content does
    // not raise the number.
    struct CountingLoader : public IImageLoader {
        bool isALoadableFileExtension(const c8*) const override { ++Asked; return false; }
        bool isALoadableFileFormat(io::IReadFile*) const override { return false; }
        IImage* loadImage(io::IReadFile*) const override { return nullptr; }
        // Mutable because the interface asks through const methods.
        mutable int Asked = 0;
    };
    CountingLoader* loader = new CountingLoader();
    driver->addExternalImageLoader(loader);
    // A null loader must be ignored, or the later searches would call through it.
    driver->addExternalImageLoader(nullptr);
    IImage* image = driver->createImageFromFile(write("a.tga", smallTga()).c_str());
    ASSERT_NE(image, nullptr);
    image->drop();
    EXPECT_EQ(loader->Asked, 0) << "the TGA loader answered first";
    EXPECT_EQ(driver->createImageFromFile(write("b.zzz", fixtures::Bytes(30, 1)).c_str()), nullptr);
    // No earlier loader claims .zzz, so the search by name reaches the external loader exactly
    // once. The count is read before the test drops its reference.
    EXPECT_EQ(loader->Asked, 1);
    loader->drop();
}

} // namespace
