// Binary Collada files: the container, the document check, the post-load
// step and scene construction, read both through a reader and in place.

#include "FuzzTarget.h"

#include "BdaeSample.h"
#include "BdaeWriter.h"
#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "IReadFile.h"
#include "ISceneNode.h"

#include <cstring>
#include <vector>

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static collada::CResFileManager* manager = new collada::CResFileManager(nullptr);
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.bdae", false);
    if (scene::ISceneNode* root = collada::CColladaDatabase::constructScene(file, true))
        root->drop();
    manager->unload("fuzz.bdae", true);
    file->drop();

    // In place the image is relocated inside a copy of the input.
    std::vector<uint32_t> copy((size + 3) / 4);
    if (size)
        std::memcpy(copy.data(), data, size);
    io::IReadFile* memory = io::createMemoryReadFile(copy.data(), long(size), "fuzz-in-place.bdae", false);
    manager->get(memory, true, true);
    manager->unload("fuzz-in-place.bdae", true);
    memory->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (const auto& [name, bytes] : fixtures::sampleStageScene())
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".bdae") == 0)
            seeds.push_back(bytes);

    fixtures::BdaeDocument d;
    d.images.push_back({"img", "./tex.tga", {}});
    d.images.push_back({"frames", "", {"a.tga", "b.tga"}});
    fixtures::BdaeEffect e;
    e.id = "fx";
    e.diffuseImage = 0;
    e.scaleU = 2;
    d.effects.push_back(e);
    fixtures::BdaeMaterial m;
    m.id = "m";
    m.baseImage = 0;
    d.materials.push_back(m);
    fixtures::BdaeMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh.uvs = {0, 0, 1, 0, 1, 1};
    mesh.colors = std::vector<uint8_t>(12, 200);
    mesh.buffers.push_back({{0, 1, 2}, 0});
    mesh.interleaved = true;
    mesh.positionType = 2;
    d.geometries.push_back({"tri", mesh});
    d.cameras.push_back({"cam", true, 10, 2, "#n"});
    fixtures::BdaeAnimation a;
    a.target = "n";
    a.times = {0, 50, 100};
    a.values = std::vector<uint8_t>(36, 1);
    d.animations.push_back(a);
    d.lights.push_back({"spot", 2, {255, 255, 255, 255}, 1, {1, 0, 0, 30, 2}});
    fixtures::BdaeNode n;
    n.id = "n";
    n.instances.push_back({3, "#tri", "", {{"", "", 0}}, 0});
    n.instances.push_back({1, "#cam", "", {}, 0});
    n.instances.push_back({4, "#spot", "", {}, 0});
    n.instances.push_back({3, "#far", "other.bdae", {{"other.bdae", "#x", 0}}, 0});
    n.children.push_back(n);
    d.nodes.push_back(n);
    seeds.push_back(d.bytes());
    return seeds;
}
