// XML scene files: loads the file into a fresh scene manager through the node
// and animator factories, makes the bone nodes of the first animated meshes,
// animates and draws the scene, then saves what was built. Two meshes wait in the
// mesh cache for the scene to name: "chain.x", whose frames chain joints by
// name, and "step.obj", triangles across a box one float step wide.

#include "FuzzTarget.h"

#include "CFileSystem.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IAnimatedMeshSceneNode.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "ObjWriter.h"
#include "SceneFileWriter.h"
#include "XFileWriter.h"

#include <cmath>

using namespace zoz;

namespace {

/// An X file whose frames, two deep, chain 300 joints by name.
std::string chainX()
{
    fixtures::Bytes b = fixtures::xHeader();
    std::string body = "\n";
    for (int i = 0; i < 300; ++i)
        body += "Frame J" + std::to_string(i) + " { Frame J" + std::to_string(i + 1) + " { } }\n";
    body += "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n"
            "AnimationSet { Animation { { J0 } AnimationKey { 2; 2; 0;3;1.0,0.0,0.0;;, 10;3;2.0,0.0,0.0;;; } } }\n";
    fixtures::putText(b, body);
    return std::string(b.begin(), b.end());
}

/// An OBJ file of triangles across a box one float step wide near 1024 (the
/// reader mirrors X), whose centre lies on its sides.
std::string stepObj()
{
    fixtures::ObjText obj("\n", "%.9g");
    const float a = 1024.f, b = std::nextafter(a, 2 * a);
    for (unsigned k = 0; k < 8; ++k)
        obj.v(k & 4 ? -b : -a, k & 1 ? b : a, k & 2 ? b : a);
    for (unsigned t = 0; t < 60; ++t)
        obj.f({"1", "8", std::to_string(2 + t % 6)});
    return obj.text();
}

void cacheMesh(scene::ISceneManager* smgr, io::IFileSystem* fs, const std::string& bytes, const char* name)
{
    io::IReadFile* file = fs->createMemoryReadFile(const_cast<char*>(bytes.data()), s32(bytes.size()), name, false);
    smgr->getMesh(file);
    file->drop();
}

/// Takes the saved scene and throws it away.
class NullWriteFile : public io::IWriteFile
{
public:
    s32 write(const void*, u32 size) override
    {
        Pos += size;
        return s32(size);
    }
    bool seek(long, bool) override { return false; }
    long getPos() const override { return Pos; }
    const c8* getFileName() const override { return "fuzz-out.xml"; }
    long Pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IFileSystem* fs = io::createFileSystem();
    video::CNullDriver* driver = new video::CNullDriver(fs, core::dimension2d<s32>(320, 480));
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0, 0, 0);
    static const std::string chain = chainX();
    static const std::string step = stepObj();
    cacheMesh(smgr, fs, chain, "chain.x");
    cacheMesh(smgr, fs, step, "step.obj");
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.xml", false);
    if (smgr->loadScene(file)) {
        // The animated meshes' joints become bone nodes below them, which the
        // walks below then take in as well.
        core::array<scene::ISceneNode*> animated;
        smgr->getSceneNodesFromType(scene::ESNT_ANIMATED_MESH, animated);
        for (u32 i = 0; i < animated.size() && i < 4; ++i)
            static_cast<scene::IAnimatedMeshSceneNode*>(animated[i])->setJointMode(scene::JOINT_UPDATE_READ);
        smgr->getRootSceneNode()->OnAnimate(40);
        smgr->drawAll();
        NullWriteFile* out = new NullWriteFile();
        smgr->saveScene(out);
        out->drop();
    }
    file->drop();
    smgr->drop();
    driver->drop();
    fs->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using fixtures::SceneNode;
    SceneNode root;
    root.attr("string", "Name", "root").attr("colorf", "AmbientLight", "0.1, 0.2, 0.3, 1.0");
    SceneNode& mesh = root.child("mesh");
    mesh.attr("string", "Name", "ball").attr("vector3d", "Position", "1, 2, 3").attr("string", "Mesh", "missing.obj");
    mesh.materials.push_back({{"enum", "Type", "solid"}, {"float", "Shininess", "20"}});
    mesh.animators.push_back({"flyCircle", {{"vector3d", "Center", "0, 0, 0"}, {"float", "Radius", "5"}}});
    mesh.animators.push_back({"collisionResponse", {{"vector3d", "Radius", "1, 2, 1"}, {"bool", "AnimateCameraTarget", "false"}}});
    mesh.userData.push_back({{"string", "Tag", "player"}});
    SceneNode& light = mesh.child("light");
    light.attr("colorf", "DiffuseColor", "1, 1, 1, 1");
    root.child("camera").attr("vector3d", "Target", "0, 0, 100");
    root.child("dummyTransformation").child("empty").child("nosuchkind").child("empty");
    root.child("billBoard");

    // Particle systems and animated meshes whose numbers reach the ends of
    // their types and beyond.
    for (const char* big : {"0", "1", "2147483647", "-2147483648", "4294967296", "1e30", "-1e30", "nan", "inf"}) {
        SceneNode& ps = root.child("particleSystem");
        ps.attr("bool", "GlobalParticles", "true").attr("float", "ParticleWidth", big).attr("float", "ParticleHeight", big);
        ps.attr("enum", "Emitter", "Box").attr("vector3d", "Direction", "0, 1, 0");
        ps.attr("int", "MinParticlesPerSecond", big).attr("int", "MaxParticlesPerSecond", big);
        ps.attr("colorf", "MinStartColor", "0, 0, 0, 1").attr("colorf", "MaxStartColor", "1, 1, 1, 1");
        ps.attr("int", "MinLifeTime", big).attr("int", "MaxLifeTime", big).attr("int", "MaxAngleDegrees", big);
        ps.attr("vector3d", "Box", std::string(big) + ", " + big + ", " + big);
        ps.attr("enum", "Affector", "Spin").attr("float", "SpinTime", big).attr("float", "Variation", big);
        ps.attr("enum", "Affector", "FadeOut").attr("colorf", "TargetColor", "0, 0, 0, 0").attr("float", "FadeOutTime", big);
        ps.attr("enum", "Affector", "Gravity").attr("vector3d", "Gravity", "0, -1, 0").attr("float", "TimeForceLost", big);
        SceneNode& animated = root.child("animatedMesh");
        animated.attr("string", "Mesh", "missing.md2").attr("bool", "Looping", "true");
        animated.attr("float", "FramesPerSecond", big);
    }

    // The meshes in the cache: an octree over the one-step box, the chained
    // joints' bone nodes below an animated mesh.
    SceneNode& octree = root.child("octTree");
    octree.attr("int", "MinimalPolysPerNode", "8").attr("string", "Mesh", "step.obj");
    SceneNode& chained = root.child("animatedMesh");
    chained.attr("string", "Name", "chained").attr("string", "Mesh", "chain.x");

    std::vector<std::string> seeds;
    seeds.push_back(fixtures::sceneFile(root));
    seeds.push_back(fixtures::sceneFile(root, fixtures::XmlEncoding::Bytes));
    seeds.push_back(fixtures::sceneFile(root, fixtures::XmlEncoding::Utf16BE));
    return seeds;
}
