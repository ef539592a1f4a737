// Textures named by a document's images: looked up next to the file, then by
// their stored name, then (for names written as "./x") next to the source
// with only that leading part removed; let go of when the file goes.

#include "CColladaDatabase.h"
#include "CColladaMaterial.h"
#include "CColladaMeshSceneNode.h"
#include "CRootSceneNode.h"
#include "ISceneNode.h"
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

// Returns a complete TGA file for a 2 by 2 image whose four pixels are identical and opaque. The
// string is built from an iterator pair, so zero bytes inside the encoded data do not cut it
// short.
std::string tga()
{
    const fixtures::Bytes b = fixtures::makeTga(2, 2, std::vector<fixtures::Rgba8>(4, fixtures::Rgba8{1, 2, 3, 255}),
                                                fixtures::TgaOptions());
    return std::string(b.begin(), b.end());
}

// Rewrites the box document so that image 0 carries the given name and material 0 uses that image.
// Only the name differs between the lookup tests, so each result depends on where a texture lies
// relative to that name.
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
    // Taken after the files are written but before the load, so the later counts are relative to
    // whatever textures the driver already holds.
    const u32 before = driver->getTextureCount();

    CResFile* file = manager->get(path.c_str(), true);
    ASSERT_NE(nullptr, file);
    video::ITexture* texture = file->getImageTexture(&file->getDocument()->Images[0]);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(before + 1, driver->getTextureCount());
    EXPECT_EQ(2, texture->getReferenceCount()) << "the driver's cache and the file";

    // Unloading lets go of the file's reference, which takes the count from 2 to 1. The driver's
    // cache then holds the last one and gives the texture up too, so neither file nor texture may
    // be used after this call.
    EXPECT_EQ(0, manager->unload(path.c_str(), false));
    EXPECT_EQ(before, driver->getTextureCount()) << "only the cache held it after the file went";
}

TEST_F(ColladaGLTest, DotSlashNameIsAlsoTriedNextToTheSourceWithoutTheDot)
{
    fixtures::ZipWriter zip;
    zip.add("Stage/scene.bdae", imageDocument("./Stage/tex.tga").bytes());
    // The only texture entry sits where the last lookup step leads: "./Stage/tex.tga" loses its
    // "./", and "Stage/tex.tga" is then joined to the source's own directory "Stage/", giving
    // "Stage/Stage/tex.tga". Placing it at "Stage/tex.tga" would let an earlier step find it and
    // leave this one untested.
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
    // A failed lookup is not a failed load: the file itself is still there and only the image
    // answers null.
    EXPECT_EQ(nullptr, file->getImageTexture(&file->getDocument()->Images[0]));
}

TEST_F(ColladaGLTest, AnimatedImageGivesSharedImageObjectsWhoseTextureReachesLayerZero)
{
    write("f0.tga", tga());
    write("f1.tga", tga());
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.images[0].frames = {"f0.tga", "f1.tga"};
    d.effects[0].diffuseImage = 0;
    d.materials.push_back(fixtures::material("second"));
    d.nodes.push_back(d.nodes[0]);
    d.nodes[1].id = "box2";
    // The second box binds material 1 while the first keeps its own binding, so the nodes have
    // different materials. Otherwise a shared image object would prove nothing about sharing
    // between materials.
    d.nodes[1].instances[0].bindings[0].index = 1;
    const std::string path = write("anim.bdae", d.bytes());

    scene::ISceneNode* root = CColladaDatabase::constructScene(path.c_str(), false);
    ASSERT_NE(nullptr, root);
    CResFile* file = Device->getResFileManager()->get(path.c_str(), false);
    const SImage* image = &file->getDocument()->Images[0];
    video::ITexture* frame0 = file->getFrameTexture(image, 0);
    video::ITexture* frame1 = file->getFrameTexture(image, 1);
    ASSERT_NE(nullptr, frame0);
    ASSERT_NE(nullptr, frame1);
    EXPECT_NE(frame0, frame1);

    // The mesh node is expected as the first child of the node carrying the id. The child list is
    // dereferenced unchecked, so the id must exist and have a child.
    auto meshNode = [root](const char* id) {
        return dynamic_cast<scene::CColladaMeshSceneNode*>(*root->getSceneNodeFromUID(id)->getChildren().begin());
    };
    scene::CColladaMeshSceneNode* a = meshNode("box");
    scene::CColladaMeshSceneNode* b = meshNode("box2");
    EXPECT_EQ(1u, dynamic_cast<CRootSceneNode*>(root)->Images.size()) << "both materials share one image object";
    CImage* object = a->getColladaMaterial(0)->getImageObject();
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(object, b->getColladaMaterial(0)->getImageObject());
    EXPECT_EQ(frame0, a->getMaterial(0).getTexture(0));

    // A track that moves the image to its next frame shows on layer 0.
    object->setCurrentTexture(frame1);
    // No scene update runs between the change and these checks. Both nodes must show the new frame
    // simply because their materials refer to the same image object.
    EXPECT_EQ(frame1, a->getMaterial(0).getTexture(0));
    EXPECT_EQ(frame1, b->getMaterial(0).getTexture(0));
    // Comes last because the mesh nodes and the image object were reached through the root and are
    // used up to this point.
    root->drop();
}

} // namespace
