// Binary Collada files: the container, the document check, the post-load
// step and scene construction, read both through a reader and in place.

#include "FuzzTarget.h"

#include "BdaeParticleSample.h"
#include "BdaeSample.h"
#include "BdaeWriter.h"
#include "CAnimationTrackKinds.h"
#include "CColladaDatabase.h"
#include "CColladaSkinnedMesh.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "IReadFile.h"
#include "ISceneNode.h"
#include "SColladaRecords.h"
#include "SMaterial.h"

#include <cstring>
#include <vector>

using namespace zoz;

namespace {

/// Samples every animation of an accepted file through both track forms, at
/// times around and between its keys.
void sampleTracks(collada::CResFile* file)
{
    // The database reads from the file handed in, so the caller keeps the file loaded until this
    // returns.
    const collada::CColladaDatabase database(file, &collada::CColladaDatabase::DefaultFactory);
    collada::SCollada* doc = database.getDocument();
    if (!doc)
        return;
    for (collada::SAnimation& anim : doc->Animations) {
        // The two forms are independent: kind is a shared object that is given the animation on
        // each call, while track is built for this animation. Either may be null, so each is
        // tested before use.
        collada::IAnimationTrackEx* kind = collada::CColladaDatabase::getAnimationTrackEx(&anim);
        collada::CAnimationTrack* track = database.constructAnimation(&anim);
        // A transparency track writes into a material, the others into plain values. The kind's
        // shared instance tells them apart, and the output must be chosen by it for both forms.
        const bool material = kind == &collada::animation_track::CTransparencyEx::Instance;
        // The seeds' usual keys are 0, 50 and 100, so these times fall before the first key, on
        // keys, just beside them and far past the last, up to the largest s32.
        for (s32 t : {-1, 0, 1, 49, 50, 1000, 0x7fffffff}) {
            video::SMaterial m;
            // Zeroed anew for each time; 64 bytes hold sixteen floats, and the alignment suits
            // vector loads.
            alignas(16) u8 buffer[64] = {};
            void* out = material ? static_cast<void*>(&m) : static_cast<void*>(buffer);
            s32 key = 0;
            if (kind)
                kind->getValue(anim, t, out, key, true);
            if (track)
                track->getValue(t, out, key, 0.5f, true);
        }
        // constructAnimation() hands over a reference, which is given back here; kind is shared
        // and is not dropped.
        if (track)
            track->drop();
    }
}

} // namespace

// Runs two passes over the same bytes: first a whole scene built through a reader and animated,
// then the file loaded in place and its tracks sampled. The second pass runs even when the first
// builds no scene.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made at the first input and kept for the whole process, so whatever a run loads must be
    // unloaded by name before the next input arrives under the same name.
    static collada::CResFileManager* manager = new collada::CResFileManager(nullptr);
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.bdae", false);
    if (scene::ISceneNode* root = collada::CColladaDatabase::constructScene(file, true)) {
        // 0, 40 and 90 lie within the seeds' usual 0 to 100 key range, 1000 lies past its end.
        for (u32 t : {0u, 40u, 90u, 1000u}) {
            // Animation sets the nodes' relative transforms, from which the next call works out
            // the absolute ones, so it has to come first.
            root->OnAnimate(t);
            root->updateAbsolutePosition(true);
        }
        // The boxes are asked for once, after the last time step, so they meet the skins in their
        // final pose.
        if (collada::CRootSceneNode* r = dynamic_cast<collada::CRootSceneNode*>(root))
            for (u32 i = 0; i < r->SkinnedMeshes.size(); ++i)
                r->SkinnedMeshes[i]->getBoundingBox();
        // The scene goes before its file is unloaded, since its nodes may still use the file's
        // data.
        root->drop();
    }
    // The name must match the one the memory file was given above, or the next input could be
    // answered with this one's file.
    manager->unload("fuzz.bdae", true);
    file->drop();

    // In place the image is relocated inside a copy of the input.
    std::vector<uint32_t> copy((size + 3) / 4);
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size)
        std::memcpy(copy.data(), data, size);
    // The file's length stays the input's own, not the rounded one: 5 bytes lie in 2 words, or 8
    // bytes, but the file ends after 5.
    io::IReadFile* memory = io::createMemoryReadFile(copy.data(), long(size), "fuzz-in-place.bdae", false);
    if (collada::CResFile* loaded = manager->get(memory, true, true))
        sampleTracks(loaded);
    // The loaded image lies inside copy, so it is unloaded while both the memory file and the
    // vector still exist.
    manager->unload("fuzz-in-place.bdae", true);
    memory->drop();
    return 0;
}

// One document, d, grows step by step and is written out after each step, so each later seed
// carries the earlier edits too. Moving a block changes every seed after it. The particle seeds at
// the end use documents of their own.
std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    // The length test keeps the subtraction from wrapping round on short names, and it leaves out
    // a bare ".bdae".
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
    // Three vertices: three floats each for position and normal, two for uv, and four colour
    // bytes, which makes the 12 below.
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
    // 36 bytes over three keys give each key 12, the size of three floats.
    a.values = std::vector<uint8_t>(36, 1);
    d.animations.push_back(a);
    // One animation of every value layout: rotations, angles, light colours,
    // visibility, transparency, material colours and a texture transform.
    for (int type : {5, 9, 16, 20, 26, 21, 25, 257}) {
        fixtures::BdaeAnimation k;
        k.target = "n";
        k.channelType = type;
        k.times = {0, 50, 100};
        // 48 bytes give each of the three keys 16. Read as a float, four bytes of 0x3f are about
        // 0.747, an ordinary finite value.
        k.values = std::vector<uint8_t>(48, 0x3f);
        k.interpolation = type == 20 ? 0 : 1;
        if (type == 257) {
            k.defaultValue = std::vector<uint8_t>(20, 0);
            // The second channel has its own two keys, 10 and 60, which do not coincide with the
            // first channel's 0, 50 and 100; its 8 bytes are one float a key.
            k.more.push_back({259, {10, 60}, std::vector<uint8_t>(8, 0x3f), 1});
        }
        d.animations.push_back(k);
    }
    d.lights.push_back({"spot", 2, {255, 255, 255, 255}, 1, {1, 0, 0, 30, 2}});
    fixtures::BdaeNode n;
    n.id = "n";
    // Instances name their targets by "#" and id. The last one points into other.bdae, a file this
    // document does not contain.
    n.instances.push_back({3, "#tri", "", {{"", "", 0}}, 0});
    n.instances.push_back({1, "#cam", "", {}, 0});
    n.instances.push_back({4, "#spot", "", {}, 0});
    n.instances.push_back({3, "#far", "other.bdae", {{"other.bdae", "#x", 0}}, 0});
    // The child is a copy of n taken before n has children, so the nesting ends after one level
    // and two nodes share the id that the animations target.
    n.children.push_back(n);
    d.nodes.push_back(n);
    seeds.push_back(d.bytes());

    // Triggered events, a morph of two targets and a skin of two joints
    // over the morph, animated through a weight channel.
    d.events = {{0, {"a"}}, {50, {"b", "c"}}};
    d.clips = {{"all", 0, 100}};
    d.geometries.push_back({"tri2", mesh});
    fixtures::BdaeController morph;
    morph.id = "morph";
    morph.kind = 1;
    morph.morph.source = "#tri";
    // The targets are positions in d.geometries, "tri" and "tri2", with one weight for each.
    morph.morph.targets = {0, 1};
    morph.morph.weights = {0.5f, 0.25f};
    fixtures::BdaeController skin;
    skin.id = "skin";
    skin.skin.source = "#morph";
    skin.skin.joints = {"n", "j"};
    // Sixteen floats for each of the two joints.
    skin.skin.inverseBind = std::vector<float>(32, 0.5f);
    skin.skin.weights = {1, 0.5f, 0};
    skin.skin.counts = {1, 2, 1};
    // Pairs of joint and weight index, shared out by counts: vertex 0 takes (0, 0), joint 0 at
    // weight 1; vertex 1 takes (0, 1) and (1, 1), both joints at 0.5; vertex 2 takes (1, 2), joint
    // 1 at weight 0. The counts add up to the four pairs.
    skin.skin.pairs = {0, 0, 0, 1, 1, 1, 1, 2};
    d.controllers = {morph, skin};
    fixtures::BdaeAnimation weight;
    weight.target = "morph";
    weight.channelType = 14;
    weight.subIndex = 1;
    weight.times = {0, 100};
    weight.values = std::vector<uint8_t>(8, 0x3f);
    d.animations.push_back(weight);
    fixtures::BdaeNode body;
    body.id = "body";
    // The skin's joint "j" matches this scope, not the node's id.
    body.scope = "j";
    body.instances.push_back({2, "#skin", "", {{"", "", 0}}, 0});
    body.instances.push_back({2, "#morph", "", {{"", "", 0}}, 0});
    d.nodes.push_back(body);
    seeds.push_back(d.bytes());

    // A modular body whose categories offer the skin.
    fixtures::BdaeInstance modular;
    modular.type = 11;
    modular.categories = {{"torso", "#skin", {{2, "#skin", "", {{"", "", 0}}, 0}}}, {"head", "", {}}};
    modular.furtherSlots = 1;
    // Only the local node changes. The body already in d.nodes keeps its skin and morph, and the
    // next line adds a second node with the same id.
    body.instances = {modular};
    d.nodes.push_back(body);
    seeds.push_back(d.bytes());

    // Chained controllers: a skin over a skin over a morph over a morph of
    // the triangle, a skin whose chain goes round, and an empty skin.
    auto skinOver = [&](const char* id, const char* source, size_t vertices) {
        fixtures::BdaeController c;
        c.id = id;
        c.skin.source = source;
        c.skin.joints = {"n"};
        c.skin.inverseBind = std::vector<float>(16, 1.f);
        c.skin.weights = {1};
        // Each vertex has one pair, (0, 0), which is joint 0 at weight 1. With no vertices both
        // lists are empty.
        c.skin.counts.assign(vertices, 1);
        c.skin.pairs.assign(2 * vertices, 0);
        c.skin.jointBoxes = {-1, -1, -1, 1, 1, 1};
        return c;
    };
    // The copy is taken while morph still rests on "#tri". Changing the source first would make
    // inner refer to itself.
    fixtures::BdaeController inner = morph;
    inner.id = "inner";
    morph.morph.source = "#inner";
    // This replaces the whole list, so "skin" is gone while the earlier body node still asks for
    // "#skin". The chain runs outer, middle, morph, inner, tri; roundA and roundB name each other.
    d.controllers = {skinOver("outer", "#middle", 3), skinOver("middle", "#morph", 3), morph, inner,
                     skinOver("roundA", "#roundB", 3), skinOver("roundB", "#roundA", 3), skinOver("empty", "#tri", 0)};
    // The last controller is "empty". It loses its joints, matrices and boxes together, so these
    // lists still agree in length.
    d.controllers.back().skin.joints.clear();
    d.controllers.back().skin.inverseBind.clear();
    d.controllers.back().skin.jointBoxes.clear();
    body.instances.clear();
    for (const char* url : {"#outer", "#middle", "#morph", "#roundA", "#empty"})
        body.instances.push_back({2, url, "", {{"", "", 0}}, 0});
    // "#nothing" and "#missing" match no controller in the document, so a category meets both a
    // good and an unresolved reference.
    modular.categories = {{"torso", "#outer", {{2, "#outer", "", {{"", "", 0}}, 0}, {2, "#nothing", "", {{"", "", 0}}, 0}}},
                          {"head", "#missing", {{2, "#roundA", "", {{"", "", 0}}, 0}}}};
    modular.furtherSlots = 254;
    body.instances.push_back(modular);
    // Takes the place of the modular node of the seed before, so the number of nodes stays at
    // three.
    d.nodes.back() = body;
    seeds.push_back(d.bytes());

    // Buffers without indices, empty and full, and an image sequence that
    // takes its times from another source than 0.
    fixtures::BdaeBuffer indexless;
    indexless.ownRange = true;
    indexless.firstVertex = 1;
    indexless.lastVertex = 2;
    d.geometries[0].mesh.buffers.push_back(indexless);
    // lastVertex is still 2, so a range from 3 to 2 holds no vertex.
    indexless.firstVertex = 3;
    d.geometries[0].mesh.buffers.push_back(indexless);
    d.images[1].samplerInput = 2;
    d.images.push_back({"one", "", {"c.tga"}});
    seeds.push_back(d.bytes());

    // Key times, clips and events at the ends of 32 bits.
    const int32_t lo = -2147483647 - 1, hi = 2147483647;
    // From lo to hi is 4294967295, more than an int32_t can hold, so a plain signed difference of
    // these keys overflows.
    d.animations[0].times = {lo, 0, hi};
    // "none" ends before it starts, and the last clip has neither name nor length.
    d.clips = {{"all", lo, hi}, {"none", hi, lo}, {"", 0, 0}};
    d.events = {{lo, {"a"}}, {hi, {"b"}}};
    seeds.push_back(d.bytes());

    // Particle emitters whose cap, rate, life and extents reach their ends.
    for (uint32_t cap : {0u, 1u, 0x7fffffffu, 0xffffffffu}) {
        // A new document for each cap, so no edit carries over to the next seed.
        fixtures::BdaeDocument p;
        fixtures::addSampleParticles(p);
        for (fixtures::BdaeEmitter& e : p.emitters) {
            e.maxParticles = cap;
            // A cap of 1 meets a huge birth rate; the other caps serve as their own rate, where
            // the cast to float rounds 0x7fffffff up to 2147483648.
            e.birthRate = cap == 1 ? 1e30f : (float)cap;
            e.life = cap == 0 ? 0.f : 1e30f;
            // Both extents are finite, but their difference, 6e38, is beyond a float and becomes
            // infinite.
            e.extents = {3e38f, -3e38f, 0};
            e.animLength = (float)cap;
        }
        seeds.push_back(p.bytes());
    }
    return seeds;
}
