// Textures named by a document's images: looked up next to the file, then by
// their stored name, then (for names written as "./x") next to the source
// with only that leading part removed; let go of when the file goes.

#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "ColladaTestSupport.h"
#include "IFileSystem.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SColladaRecords.h"
#include "TgaWriter.h"
#include "VudoredeDevice.h"
#include "ZipWriter.h"

using namespace zoz;
using namespace zoz::collada;

namespace {

using colladatest::ColladaGLTest;

std::string tga()
{
    const fixtures::Bytes b = fixtures::makeTga(2, 2, std::vector<fixtures::Rgba8>(4, fixtures::Rgba8{1, 2, 3, 255}),
                                                fixtures::TgaOptions());
    return std::string(b.begin(), b.end());
}

fixtures::BdaeDocument imageDocument(const std::string& imageName)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.images[0].file = imageName;
    d.materials[0].baseImage = 0;
    return d;
}

TEST_F(ColladaGLTest, ImageTextureIsFoundNextToTheFileAndLeavesWithIt)
{
    CResFileManager* manager = Device->getResFileManager();
    video::IVideoDriver* driver = Device->getVideoDriver();
    write("stage/tex.tga", tga());
    const std::string path = write("stage/scene.bdae", imageDocument("tex.tga").bytes());
    const u32 before = driver->getTextureCount();

    CResFile* file = manager->get(path.c_str(), true);
    ASSERT_NE(nullptr, file);
    video::ITexture* texture = file->getImageTexture(&file->getDocument()->Images[0]);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(before + 1, driver->getTextureCount());
    EXPECT_EQ(2, texture->getReferenceCount()) << "the driver's cache and the file";

    EXPECT_EQ(0, manager->unload(path.c_str(), false));
    EXPECT_EQ(before, driver->getTextureCount()) << "only the cache held it after the file went";
}

TEST_F(ColladaGLTest, DotSlashNameIsAlsoTriedNextToTheSourceWithoutTheDot)
{
    fixtures::ZipWriter zip;
    zip.add("Stage/scene.bdae", imageDocument("./Stage/tex.tga").bytes());
    zip.add("Stage/Stage/tex.tga", tga());
    const std::string archive = write("data.bar", zip.bytes());
    ASSERT_TRUE(Device->getFileSystem()->addZipFileArchive(archive.c_str()));

    CResFile* file = Device->getResFileManager()->get("Stage/scene.bdae", true);
    ASSERT_NE(nullptr, file);
    EXPECT_NE(nullptr, file->getImageTexture(&file->getDocument()->Images[0]));
}

TEST_F(ColladaGLTest, MissingTextureLeavesTheImageWithoutOne)
{
    const std::string path = write("scene.bdae", imageDocument("nowhere.tga").bytes());
    CResFile* file = Device->getResFileManager()->get(path.c_str(), true);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(nullptr, file->getImageTexture(&file->getDocument()->Images[0]));
}

} // namespace
