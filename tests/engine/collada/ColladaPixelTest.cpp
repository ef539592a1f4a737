// Real pixels on the GL ES driver: a .bdae scene loaded through the scene
// manager's loader and drawn through its own Collada camera and light.

#include "BdaeSample.h"
#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CSkinnedMeshSceneNode.h"
#include "ICameraSceneNode.h"
#include "ColladaTestSupport.h"
#include "GLTestContext.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "TgaWriter.h"
#include "VudoredeDevice.h"
#include "ZipWriter.h"
#include "os.h"

#include <algorithm>
#include <map>


using namespace zoz;

namespace {

using testsupport::RGBA;

// Draws whole scenes and judges the pixels read back. SetUp writes the texture beside the scene
// files, since scene() refers to it by a relative path.
class ColladaPixelTest : public colladatest::ColladaGLTest {
protected:
    void SetUp() override
    {
        ColladaGLTest::SetUp();
        // Sixteen texels for the 4 by 4 image, all pure green, so any filtering yields the same
        // colour.
        std::vector<fixtures::Rgba8> green(16, fixtures::Rgba8{0, 255, 0, 255});
        const fixtures::Bytes tga = fixtures::makeTga(4, 4, green, fixtures::TgaOptions());
        write("grass.tga", std::string(tga.begin(), tga.end()));
    }

    /// A textured green square on one side, a red one on the other, a camera
    /// looking at both down -Z and, when lit, a light beside the camera.
    static fixtures::BdaeDocument scene(uint32_t positionType, bool lit)
    {
        fixtures::BdaeDocument d;
        d.images.push_back({"grass", "./grass.tga", {}});
        fixtures::BdaeEffect white;
        white.id = "white";
        d.effects.push_back(white);
        fixtures::BdaeEffect red;
        red.id = "red";
        red.diffuse = {255, 0, 0, 255};
        d.effects.push_back(red);
        fixtures::BdaeMaterial textured;
        textured.id = "textured";
        // An index into the document's images; 0 is "grass". The materials themselves are again
        // picked by index in the squares' bindings, 0 for the textured one and 1 for the red, so
        // the order of the push_back calls matters.
        textured.baseImage = 0;
        d.materials.push_back(textured);
        d.materials.push_back(fixtures::material("red", 1));
        // Without vertex colours the material colour shows (the engine's
        // materials track vertex colours by default).
        fixtures::BdaeMesh square = colladatest::square(positionType != 6, positionType);
        square.colors.clear();
        d.geometries.push_back({"square", square});
        d.cameras.push_back({"eye", false, 60, 1.5f, ""});
        d.lights.push_back({"lamp", 1, {255, 255, 255, 255}, 1, {1, 0, 0}});

        // Both nodes refer to the one geometry "square" and differ in id, x position and material
        // index.
        auto squareNode = [](const char* id, float x, int material) {
            fixtures::BdaeNode n;
            n.id = id;
            n.position[0] = x;
            fixtures::BdaeInstance in;
            in.url = "#square";
            in.bindings.push_back({"", "", material});
            n.instances.push_back(in);
            return n;
        };
        d.nodes.push_back(squareNode("left", -1.2f, 0));
        d.nodes.push_back(squareNode("right", 0.2f, 1));
        fixtures::BdaeNode eye;
        eye.id = "eye-node";
        eye.position[1] = 0.5f;
        eye.position[2] = 3;
        fixtures::BdaeInstance camera;
        camera.type = 1;
        camera.url = "#eye";
        eye.instances.push_back(camera);
        // The light hangs on the camera's node and so shares its position, in front of the
        // squares. Leaving it out changes nothing else in the scene.
        if (lit) {
            fixtures::BdaeInstance light;
            light.type = 4;
            light.url = "#lamp";
            eye.instances.push_back(light);
        }
        d.nodes.push_back(eye);
        return d;
    }

    /// Loads the file through the scene manager, draws a frame through its
    /// camera and returns the frame; the scene is removed again.
    std::vector<RGBA> draw(const std::string& name, const fixtures::BdaeDocument& d)
    {
        const std::string path = write(name, d.bytes());
        scene::ISceneManager* smgr = Device->getSceneManager();
        // Loading works by side effect: getMesh returns null even on success, and the scene is
        // found afterwards under the file's absolute path as its UID.
        EXPECT_EQ(nullptr, smgr->getMesh(path.c_str())) << "the loader attaches a scene and yields no mesh";
        scene::ISceneNode* root = smgr->getRootSceneNode()->getSceneNodeFromUID(std::filesystem::absolute(path).c_str());
        EXPECT_NE(nullptr, root);
        // ASSERT cannot be used in a function that returns a value. The failed EXPECT has already
        // marked the test, and the empty frame keeps the code below from following a null pointer.
        if (!root)
            return {};
        // "eye" is the id of the camera itself; the node that carries it is called "eye-node".
        scene::ISceneNode* eye = root->getSceneNodeFromUID("eye");
        EXPECT_NE(nullptr, eye);
        smgr->setActiveCamera(dynamic_cast<scene::ICameraSceneNode*>(eye));
        video::IVideoDriver* driver = Device->getVideoDriver();
        driver->beginScene();
        driver->setClearColor(video::SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        smgr->drawAll();
        driver->endScene();
        std::vector<RGBA> frame = testsupport::readPixels(0, 0, 320, 480);
        // The active camera belongs to the scene about to be removed, so it is deselected first.
        smgr->setActiveCamera(nullptr);
        root->remove();
        return frame;
    }

    // Tallies of clearly coloured pixels. They need not add up to the frame size, because pixels
    // that match no class are left out.
    struct Counts {
        int green = 0, red = 0, black = 0;
    };
    static Counts count(const std::vector<RGBA>& frame)
    {
        Counts c;
        for (const RGBA& p : frame) {
            // A pixel must be strong in one channel and weak in the other two. A blended edge such
            // as (0,100,0) is neither green nor black and goes uncounted.
            if (p.g > 150 && p.r < 60 && p.b < 60)
                ++c.green;
            else if (p.r > 150 && p.g < 60 && p.b < 60)
                ++c.red;
            else if (p.r < 10 && p.g < 10 && p.b < 10)
                ++c.black;
        }
        return c;
    }

};

TEST_F(ColladaPixelTest, TexturedAndColouredSquaresAreLitThroughTheColladaCamera)
{
    const std::vector<RGBA> frame = draw("lit.bdae", scene(6, true));
    ASSERT_EQ(320u * 480u, frame.size());
    const Counts c = count(frame);
    EXPECT_GT(c.green, 2000) << "the textured square";
    EXPECT_GT(c.red, 2000) << "the coloured square";
    EXPECT_GT(c.black, 50000) << "the background";

    // The same scene minus the lamp. Zero strongly coloured pixels here shows that the colours
    // above come from the light and not from unlit drawing.
    const Counts dark = count(draw("dark.bdae", scene(6, false)));
    EXPECT_EQ(0, dark.green) << "without the light the squares stay dark";
    EXPECT_EQ(0, dark.red);
}

TEST_F(ColladaPixelTest, QuantisedPositionsLandOnTheSamePixelsAsFloats)
{
    const std::vector<RGBA> floats = draw("float.bdae", scene(6, true));
    // Signed and unsigned bytes and 16-bit values, each with its scale and offset.
    for (uint32_t type : {2u, 3u, 0u, 1u}) {
        // The file name includes the type, so every pass loads from a path, and thus a UID, of its
        // own.
        const std::vector<RGBA> packed = draw("packed-" + std::to_string(type) + ".bdae", scene(type, true));
        // Must hold before the loop, which indexes both frames with one counter.
        ASSERT_EQ(floats.size(), packed.size());
        int different = 0;
        for (size_t i = 0; i < floats.size(); ++i)
            if (!testsupport::near(floats[i], packed[i], 8))
                ++different;
        // Out of 320 * 480 = 153600 pixels, eight may differ by more than the tolerance.
        EXPECT_LE(different, 8) << "type " << type << ": edge pixels may round differently";
        // Two frames that were both blank would match perfectly, so the square must also be
        // visible.
        EXPECT_GT(count(packed).green, 2000) << "type " << type;
    }
}

TEST_F(ColladaPixelTest, SampleBundleSceneIsDrawnByTheSceneManager)
{
    // The archive holds what the bundle part puts into data.bar.
    fixtures::ZipWriter data;
    for (const auto& [name, bytes] : fixtures::sampleStageScene())
        data.add(name, bytes, true);
    const std::string archive = (Dir / "data.bar").string();
    ASSERT_TRUE(fixtures::writeFileBytes(archive, data.bytes()));
    // Once the archive is added, the relative scene path below resolves inside it.
    ASSERT_TRUE(Device->getFileSystem()->addZipFileArchive(archive.c_str()));

    scene::ISceneManager* smgr = Device->getSceneManager();
    EXPECT_EQ(nullptr, smgr->getMesh("Stage/Stage1/scene.bdae"));
    // Here the UID is the path exactly as requested; draw() has to look for an absolute path
    // because it loads a loose file.
    scene::ISceneNode* root = smgr->getRootSceneNode()->getSceneNodeFromUID("Stage/Stage1/scene.bdae");
    ASSERT_NE(nullptr, root);
    auto* camera = dynamic_cast<scene::ICameraSceneNode*>(root->getSceneNodeFromUID(fixtures::SAMPLE_CAMERA_ID));
    ASSERT_NE(nullptr, camera);
    // The camera must have been linked to the node it aims at, and not merely given a fixed
    // direction.
    EXPECT_EQ(root->getSceneNodeFromUID("target"), camera->getTargetNode());
    smgr->setActiveCamera(camera);

    video::IVideoDriver* driver = Device->getVideoDriver();
    driver->beginScene();
    driver->setClearColor(video::SColor(255, 0, 0, 0));
    driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
    smgr->drawAll();
    driver->endScene();
    const std::vector<RGBA> frame = testsupport::readPixels(0, 0, 320, 480);
    int greenish = 0, reddish = 0, blueish = 0;
    for (const RGBA& p : frame) {
        // Channels are compared with each other instead of with fixed levels, because shading and
        // texture vary the brightness: (60,100,50) counts as greenish since 100 exceeds both 80
        // and 70.
        greenish += p.g > p.r + 20 && p.g > p.b + 20;
        reddish += p.r > p.g + 60 && p.r > p.b + 60;
        blueish += p.b > p.r + 60 && p.b > p.g + 30;
    }
    EXPECT_GT(greenish, 20000) << "the textured ground";
    EXPECT_GT(reddish, 200) << "the red box";
    EXPECT_GT(blueish, 200) << "the blue box";
    smgr->setActiveCamera(nullptr);
}

/// The bounds and count of the lit pixels of a frame.
struct Extent {
    // The minimums start far too high and the maximums at -1, so the first lit pixel sets all
    // four. If nothing is lit, width() and height() are negative, so check count before using
    // them.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
    // Both ends are included: columns 10 to 12 are three pixels wide.
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

Extent litExtent(const std::vector<RGBA>& frame, int width)
{
    Extent e;
    for (size_t i = 0; i < frame.size(); ++i) {
        const RGBA& p = frame[i];
        // One channel of 100 or more is enough for a pixel to count as lit; the black background
        // never is.
        if (p.r < 100 && p.g < 100 && p.b < 100)
            continue;
        // The frame is stored row by row: with a width of 320, pixel 650 is x = 10, y = 2.
        const int x = (int)(i % (size_t)width), y = (int)(i / (size_t)width);
        e.minX = std::min(e.minX, x);
        e.maxX = std::max(e.maxX, x);
        e.minY = std::min(e.minY, y);
        e.maxY = std::max(e.maxY, y);
        ++e.count;
    }
    return e;
}

TEST_F(ColladaPixelTest, SkinnedFigureIsDrawnInTwoPoses)
{
    const std::map<std::string, std::string> actors = fixtures::sampleActors();
    const std::string path = write("figure.bdae", actors.at("Actors/figure.bdae"));
    scene::ISceneManager* smgr = Device->getSceneManager();
    scene::ISceneNode* root = collada::CColladaDatabase::constructScene(path.c_str(), true);
    ASSERT_NE(nullptr, root);
    // Unlike in draw(), the scene is constructed directly, so the test holds a reference besides
    // the tree's and must both remove and drop it at the end.
    smgr->getRootSceneNode()->addChild(root);
    collada::CSkinnedMeshSceneNode* figure = nullptr;
    // Keeps the first child that is a skinned mesh; once found, later children no longer replace
    // it.
    for (scene::ISceneNode* child : root->getSceneNodeFromUID("figure")->getChildren())
        figure = figure ? figure : dynamic_cast<collada::CSkinnedMeshSceneNode*>(child);
    ASSERT_NE(nullptr, figure);
    // Unlit, so the figure shows its own colour.
    figure->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
    // Tells the node that its material was altered from outside; it has to follow the flag change
    // and come before the first frame.
    figure->notifyMaterialChanged();
    scene::ICameraSceneNode* camera =
        smgr->addCameraSceneNode(0, core::vector3d<f32>(0, 1, 5), core::vector3d<f32>(0, 1, 0));
    smgr->setActiveCamera(camera);
    // Starts scene time from zero, so that the steps passed to frameAt lead to known poses.
    smgr->clearTimer();

    // Advances the scene by the step, draws a frame and measures what is lit. Time carries over
    // between calls, so the pose at 0 has to be taken before the one at 500.
    auto frameAt = [&](f32 step) {
        smgr->update(step, false);
        video::IVideoDriver* driver = Device->getVideoDriver();
        driver->beginScene();
        driver->setClearColor(video::SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        smgr->drawAll();
        driver->endScene();
        return litExtent(testsupport::readPixels(0, 0, 320, 480), 320);
    };
    const Extent straight = frameAt(0);
    const Extent bent = frameAt(500);
    // Guards the ratios below, which mean nothing for an empty extent.
    ASSERT_GT(straight.count, 1000) << "the figure is drawn";
    EXPECT_GT(straight.height(), 3 * straight.width()) << "standing: a tall strip";
    EXPECT_GT(bent.width(), 2 * straight.width()) << "bent a quarter turn: the upper half lies across";
    // Integer arithmetic: a straight height of 200 requires the bent one to stay below 150.
    EXPECT_LT(bent.height(), straight.height() * 3 / 4);
    // The middle row blends both joints, so the bent strip covers less.
    EXPECT_GT(bent.count, straight.count / 2) << "the same two quads";

    // The camera is deselected before it is removed, so the manager is not left pointing at a node
    // that is gone.
    smgr->setActiveCamera(nullptr);
    camera->remove();
    root->remove();
    root->drop();
}

} // namespace
