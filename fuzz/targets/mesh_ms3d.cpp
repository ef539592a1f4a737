// Milkshape 3D models: loads the input, walks every buffer's indices
// against its vertices, poses a few frames of the skinned mesh, and makes
// and animates the bone scene nodes of its joints, which nest as the joints
// name their parents.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CMS3DMeshFileLoader.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IAnimatedMeshSceneNode.h"
#include "Ms3dWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scene::CMS3DMeshFileLoader loader(nullptr);
    fuzzMeshLoader(loader, data, size, "fuzz.ms3d");
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.ms3d", false);
    if (scene::IAnimatedMesh* mesh = loader.createMesh(file)) {
        for (s32 f : {0, 3, 1000})
            mesh->getMesh(f);
        video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
        scene::CSceneManager* smgr = new scene::CSceneManager(driver, 0, 0, 0, 0);
        scene::IAnimatedMeshSceneNode* node = static_cast<scene::ISceneManager*>(smgr)->addAnimatedMeshSceneNode(mesh);
        mesh->drop();
        node->setJointMode(scene::JOINT_UPDATE_READ);
        smgr->getRootSceneNode()->OnAnimate(40);
        smgr->drop();
        driver->drop();
    }
    file->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::Ms3dFile f;
    f.vertices = {{{0, 0, 1}, 0}, {{1, 0, 2}, 1}, {{0, 1, 3}, -1}, {{1, 1, 4}, 0}};
    fixtures::Ms3dTriangle a;
    a.vertex[0] = 0, a.vertex[1] = 1, a.vertex[2] = 2;
    fixtures::Ms3dTriangle b;
    b.vertex[0] = 2, b.vertex[1] = 1, b.vertex[2] = 3;
    b.group = 1;
    f.triangles = {a, b};
    f.groups = {{"a", {0}, 0}, {"b", {1}, 1}};
    f.materials = {fixtures::Ms3dMaterial(), fixtures::Ms3dMaterial()};
    f.materials[1].texture = "skin.png";
    fixtures::Ms3dJoint root;
    root.name = "root";
    root.rotationKeys = {{0, {0, 0, 1}}, {1, {0, 1, 0}}};
    root.positionKeys = {{0, {0, 0, 0}}, {1, {1, 0, 0}}};
    fixtures::Ms3dJoint arm;
    arm.name = "arm";
    arm.parent = "root";
    f.joints = {root, arm};
    const fixtures::Bytes v3 = fixtures::makeMs3d(f);
    f.version = 4;
    f.comments = f.vertexExtras = f.jointExtras = true;
    f.commentLists[0] = {"hi"};
    f.extras.resize(4);
    f.extras[0] = {{1, -1, 0}, {40, 30, 0}};
    const fixtures::Bytes v4 = fixtures::makeMs3d(f);
    std::vector<std::string> seeds = {std::string(v3.begin(), v3.end()), std::string(v4.begin(), v4.end())};
    // The vertex count, and the numbers behind it, at their extremes.
    addExtremeFields(seeds, seeds[0], {14}, 2);
    addExtremeHeader(seeds, seeds[0], 64, 2);
    // Joints each the parent of the next, as deep as a file may nest them
    // and one deeper: the fuzzer's inputs grow as long as these.
    for (size_t depth : {256, 257}) {
        f.joints.assign(depth, fixtures::Ms3dJoint());
        for (size_t i = 0; i < depth; ++i) {
            f.joints[i].name = "j" + std::to_string(i);
            f.joints[i].parent = i ? "j" + std::to_string(i - 1) : "";
        }
        const fixtures::Bytes chain = fixtures::makeMs3d(f);
        seeds.emplace_back(chain.begin(), chain.end());
    }
    return seeds;
}
