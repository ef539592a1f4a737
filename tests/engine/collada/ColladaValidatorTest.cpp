// Records that all point at one block of a document: the check reads the
// block once, however many records share it, so a small hostile file is
// decided at once; a shared block that is bad in one place is still refused,
// and records that read one block from many different starts are refused for
// the work they ask. The post-load step, texture attachment and scene
// building walk the block once per record: records that share it so much
// that this work outgrows the file are refused too, before any of it is
// done, while a few records sharing a block are accepted. Each document is
// big enough that reading the block once per record would take minutes.

#include "CColladaDatabase.h"
#include "CColladaValidator.h"
#include "ChildProcess.h"
#include "CRootSceneNode.h"
#include "ColladaTestSupport.h"
#include "ResFile.h"
#include "SColladaRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace zoz;
using namespace zoz::collada;

namespace {

/// A written document relocated in place, as the loader checks it, whose
/// records a case points at one block.
class RelocatedDocument {
public:
    explicit RelocatedDocument(const std::string& file) : Words((file.size() + 3) / 4)
    {
        std::memcpy(Words.data(), file.data(), file.size());
        Container.image = reinterpret_cast<u8*>(Words.data());
        Container.imageSize = (u32)file.size();
        Relocated = Container.Init() == 0 && Container.getRoot();
    }
    SCollada& doc() const { return *static_cast<SCollada*>(Container.getRoot()); }
    const c8* check() const { return validateDocument(Container.image, Container.imageSize); }
    /// The image as a file that the loader takes as relocated already.
    std::string file() const
    {
        std::string bytes(reinterpret_cast<const char*>(Container.image), Container.imageSize);
        std::memset(&bytes[16], 0, 4); // no relocation entries
        return bytes;
    }

    bool Relocated = false;

private:
    std::vector<u32> Words;
    res::File Container;
};

const char* const BAD_INDEX = "index outside the buffer's vertex range";
const char* const BAD_LIBRARY_INDEX = "index past the end of a library";
const char* const BAD_STRING = "string outside the image";
const char* const BAD_FILE_NAME = "file name leaves the bundle";
const char* const TOO_MUCH_WORK = "records read shared data too many times";
const char* const TOO_MUCH_LOAD = "records ask too much work for its size";

/// Records, elements in the block they share, and the records that share it
/// when the sharing is light.
const uint32_t RECORDS = 20000;
const uint32_t BLOCK = 200000;
const uint32_t LIGHT = 4;

/// Puts a reference slot out of every image.
template <class T>
void pointOutside(res::Ptr<T>& p)
{
    p.Offset = 0x7ffffff0;
}

SSkin& skinOf(const SController& c) { return *reinterpret_cast<SSkin*>(c.Body.get()); }
SMorph& morphOf(const SController& c) { return *reinterpret_cast<SMorph*>(c.Body.get()); }

/// A mesh of the square's four vertices with buffers of these indices.
fixtures::BdaeMesh squareWith(const std::vector<std::vector<uint16_t>>& buffers)
{
    fixtures::BdaeMesh m;
    m.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    for (const auto& indices : buffers)
        m.buffers.push_back({indices, 0});
    return m;
}

std::vector<uint16_t> cyclingIndices(uint32_t count)
{
    std::vector<uint16_t> indices(count);
    for (uint32_t i = 0; i < count; ++i)
        indices[i] = (uint16_t)(i % 4);
    return indices;
}

std::string longText(uint32_t length) { return std::string(length, 'a'); }

struct Case {
    const char* name;
    fixtures::BdaeDocument (*document)();
    /// Points the first `sharing` records at the shared block; damages it in
    /// one place when asked.
    void (*share)(SCollada& d, uint32_t sharing, bool damage);
    /// What the check says of the shared block as written, shared by all
    /// records (null: accepted), and of the damaged block (null: the case
    /// has no damaged form). Lightly shared, it is accepted.
    const char* sound;
    const char* damaged;
};

const Case cases[] = {
    {"geometries share one mesh",
     [] {
         fixtures::BdaeDocument d;
         d.geometries.push_back({"g", squareWith({cyclingIndices(4 * BLOCK)})});
         for (uint32_t i = 1; i < RECORDS; ++i)
             d.geometries.push_back({"g", {}});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         for (uint32_t i = 0; i < sharing; ++i)
             d.Geometries[i].Mesh.set(d.Geometries[0].Mesh.get());
         if (damage)
             d.Geometries[0].Mesh->Buffers[0].Indices.get()[BLOCK] = 4;
     },
     nullptr, BAD_INDEX},
    {"buffers share one index array",
     [] {
         fixtures::BdaeDocument d;
         std::vector<std::vector<uint16_t>> buffers(RECORDS, {0});
         buffers[0] = cyclingIndices(3 * BLOCK);
         d.geometries.push_back({"g", squareWith(buffers)});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         SMesh& m = *d.Geometries[0].Mesh.get();
         for (uint32_t i = 0; i < sharing; ++i) {
             SMeshBuffer& b = m.Buffers[i];
             b.Indices.set(m.Buffers[0].Indices.get());
             b.IndexCount = 3 * BLOCK;
             b.FirstVertex = 0;
             b.LastVertex = 3;
         }
         if (damage)
             m.Buffers[0].Indices.get()[BLOCK / 2] = 4;
     },
     nullptr, BAD_INDEX},
    {"skins share joints and influences",
     [] {
         // Every vertex of the largest mesh a buffer can cover has 32
         // influences, on 4096 joints.
         const uint32_t vertices = 32768, joints = 4096;
         fixtures::BdaeDocument d;
         fixtures::BdaeMesh m;
         m.positions.assign(3 * vertices, 0);
         fixtures::BdaeBuffer all;
         all.ownRange = true;
         all.firstVertex = 0;
         all.lastVertex = (int16_t)(vertices - 1);
         m.buffers.push_back(all);
         d.geometries.push_back({"g", m});
         fixtures::BdaeController skin;
         skin.id = "skin";
         skin.skin.source = "#g";
         skin.skin.joints.assign(joints, "j");
         skin.skin.inverseBind.assign(16 * joints, 1);
         skin.skin.weights = {1};
         skin.skin.counts.assign(vertices, 32);
         skin.skin.pairs.assign(2 * 32 * vertices, 0);
         d.controllers.push_back(skin);
         skin.skin = {};
         skin.skin.source = "#none";
         d.controllers.resize(RECORDS, skin);
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         // No scene builds these skins.
         const SSkin& first = skinOf(d.Controllers[0]);
         for (uint32_t i = 0; i < sharing; ++i) {
             SSkin& k = skinOf(d.Controllers[i]);
             k.Source.text.set(first.Source.c_str());
             k.JointCount = first.JointCount;
             k.JointNames.set(first.JointNames.get());
             k.InverseBindMatrices.set(first.InverseBindMatrices.get());
             k.WeightCount = first.WeightCount;
             k.Weights.set(first.Weights.get());
             k.InfluenceCounts.set(first.InfluenceCounts.get());
             k.Influences.set(first.Influences.get());
         }
         if (damage)
             first.Influences.get()[32 * 32768] = (u16)first.JointCount;
     },
     nullptr, "influence names a joint or weight past its array"},
    {"morphs share targets",
     [] {
         fixtures::BdaeDocument d;
         d.geometries.push_back({"g", squareWith({{0, 1, 2}})});
         fixtures::BdaeController morph;
         morph.id = "morph";
         morph.kind = 1;
         morph.morph.source = "#g";
         morph.morph.targets.assign(2 * BLOCK, 0);
         morph.morph.weights.assign(2 * BLOCK, 0.5f);
         d.controllers.push_back(morph);
         morph.morph.targets.clear();
         morph.morph.weights.clear();
         d.controllers.resize(RECORDS, morph);
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         const SMorph& first = morphOf(d.Controllers[0]);
         for (uint32_t i = 0; i < sharing; ++i) {
             SMorph& m = morphOf(d.Controllers[i]);
             m.TargetCount = first.TargetCount;
             m.Targets.set(first.Targets.get());
             m.Weights.set(first.Weights.get());
         }
         if (damage)
             first.Targets.get()[BLOCK].Offset = 1;
     },
     TOO_MUCH_LOAD, BAD_LIBRARY_INDEX},
    {"animations share samplers and channels",
     [] {
         fixtures::BdaeDocument d;
         fixtures::BdaeAnimation a;
         a.target = "n";
         a.times = {0};
         a.values.assign(12, 0);
         d.animations.assign(RECORDS, a);
         d.animations[0].more.assign(BLOCK / 5 - 1, {1, {0}, std::vector<uint8_t>(12, 0), 1});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         const SAnimation& first = d.Animations[0];
         for (uint32_t i = 0; i < sharing; ++i) {
             SAnimation& a = d.Animations[i];
             a.Sources.set(first.Sources.get());
             a.SamplerCount = first.SamplerCount;
             a.Samplers.set(first.Samplers.get());
             a.ChannelCount = first.ChannelCount;
             a.Channels.set(first.Channels.get());
         }
         if (damage)
             first.Samplers.get()[first.SamplerCount / 2].Output.Offset = 0x7ffffff;
     },
     TOO_MUCH_LOAD, "source index out of range"},
    {"images share a frame sequence",
     [] {
         fixtures::BdaeDocument d;
         d.images.push_back({"frames", "", std::vector<std::string>(BLOCK, "f.tga")});
         d.images.resize(RECORDS, {"i", "t.tga", {}});
         d.clips = {{"../f.tga", 0, 0}};
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         for (uint32_t i = 0; i < sharing; ++i) {
             SImage& im = d.Images[i];
             im.Animated = 1;
             im.Sequence.set(d.Images[0].Sequence.get());
         }
         if (damage) {
             SSource* sources = d.Images[0].Sequence->Animation.Sources.get();
             res::String* names = reinterpret_cast<res::String*>(sources[2].Data.get());
             names[BLOCK / 2].text.set(d.AnimationClips.Clips[0].Name.c_str());
         }
     },
     TOO_MUCH_LOAD, BAD_FILE_NAME},
    {"effects share texture lists, samplers and surfaces",
     [] {
         // A light's parameters hold a block of zeros: texture entries,
         // samplers and surfaces that all name the first of their library.
         fixtures::BdaeDocument d;
         d.images.push_back({"img", "t.tga", {}});
         fixtures::BdaeEffect e = fixtures::effect("fx");
         e.diffuseImage = 0;
         d.effects.assign(RECORDS, e);
         d.lights.push_back({"zeros", 1, {}, 1, std::vector<float>(7 * BLOCK, 0.f)});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         u8* zeros = reinterpret_cast<u8*>(d.Lights[0].Parameters.get());
         STextureList* list = const_cast<STextureList*>(d.Effects[0].Diffuse.textures());
         list->Count = BLOCK;
         list->Items.set(zeros);
         for (uint32_t i = 0; i < sharing; ++i) {
             SEffect& e = d.Effects[i];
             e.Diffuse.Value.set(list);
             e.Samplers.count = BLOCK;
             e.Samplers.items.set(zeros);
             e.Surfaces.count = BLOCK;
             e.Surfaces.items.set(zeros);
         }
         if (damage)
             list->Items.get()[BLOCK / 2].Sampler.Offset = 0x7fffffff;
     },
     TOO_MUCH_LOAD, BAD_LIBRARY_INDEX},
    {"materials share an effect's texture list",
     [] {
         // The first effect's texture list is a block of zeros: entries that
         // name its one sampler. Materials name the plain second effect.
         fixtures::BdaeDocument d;
         d.images.push_back({"img", "t.tga", {}});
         fixtures::BdaeEffect e = fixtures::effect("fx");
         e.diffuseImage = 0;
         d.effects = {e, fixtures::effect("plain")};
         fixtures::BdaeMaterial m;
         m.id = "m";
         m.effect = 1;
         d.materials.assign(RECORDS, m);
         d.lights.push_back({"zeros", 1, {}, 1, std::vector<float>(7 * BLOCK, 0.f)});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         STextureList* list = const_cast<STextureList*>(d.Effects[0].Diffuse.textures());
         list->Count = BLOCK;
         list->Items.set(d.Lights[0].Parameters.get());
         for (uint32_t i = 0; i < sharing; ++i)
             d.Materials[i].Effect.Offset = 0;
         if (damage)
             d.Materials[0].Effect.Offset = 2;
     },
     TOO_MUCH_LOAD, BAD_LIBRARY_INDEX},
    {"event keys share a list",
     [] {
         fixtures::BdaeDocument d;
         for (int32_t k = 0; k < (int32_t)RECORDS; ++k)
             d.events.push_back({k, {"e"}});
         d.events[0].events.assign(BLOCK, "e");
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         // Events are delivered as the animation plays, not at load.
         SEventList* lists = d.TriggeredEvents->Lists.get();
         for (uint32_t k = 0; k < sharing; ++k) {
             lists[k].Count = lists[0].Count;
             lists[k].Events.set(lists[0].Events.get());
         }
         if (damage)
             pointOutside(lists[0].Events.get()[BLOCK / 2].text);
     },
     nullptr, BAD_STRING},
    {"nodes share an instance list",
     [] {
         fixtures::BdaeDocument d;
         d.cameras.push_back({"cam", false, 60, 1.5f, ""});
         fixtures::BdaeNode n;
         n.id = "n";
         d.nodes.assign(RECORDS, n);
         d.nodes[0].instances.assign(BLOCK / 2, fixtures::instance(1, "#cam"));
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         SNode* nodes = d.VisualScenes[0].Nodes.begin();
         for (uint32_t i = 0; i < sharing; ++i) {
             nodes[i].Instances.count = nodes[0].Instances.count;
             nodes[i].Instances.items.set(nodes[0].Instances.begin());
         }
         if (damage)
             pointOutside(reinterpret_cast<SInstance*>(nodes[0].Instances[BLOCK / 4].Instance.get())->Url.text);
     },
     TOO_MUCH_LOAD, BAD_STRING},
    {"geometry instances share bindings",
     [] {
         fixtures::BdaeDocument d = colladatest::boxDocument();
         fixtures::BdaeInstance in = fixtures::instance(3, "#sq");
         in.bindings.push_back({"", "", 0});
         d.nodes[0].instances.assign(RECORDS, in);
         d.nodes[0].instances[0].bindings.assign(BLOCK / 2, {"", "", 0});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         SNode& n = d.VisualScenes[0].Nodes[0];
         auto bindings = [&](s32 i) -> res::vector<SMaterialBinding>& {
             return reinterpret_cast<SInstanceGeometry*>(n.Instances[i].Instance.get())->Bindings;
         };
         for (uint32_t i = 0; i < sharing; ++i) {
             bindings((s32)i).count = bindings(0).count;
             bindings((s32)i).items.set(bindings(0).begin());
         }
         if (damage)
             bindings(0)[BLOCK / 4].Index = 1;
     },
     TOO_MUCH_LOAD, "material index past the end of the library"},
    {"emitter instances share force names",
     [] {
         fixtures::BdaeDocument d;
         fixtures::BdaeInstance in = fixtures::instance(9, "#e");
         in.emitterNames = {"#f"};
         d.nodes.push_back({});
         d.nodes[0].instances.assign(RECORDS, in);
         d.nodes[0].instances[0].emitterNames.assign(BLOCK / 2, "#f");
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         SNode& n = d.VisualScenes[0].Nodes[0];
         auto names = [&](s32 i) -> res::vector<res::String>& {
             return reinterpret_cast<SInstanceEmitter*>(n.Instances[i].Instance.get())->Emitters;
         };
         for (uint32_t i = 0; i < sharing; ++i) {
             names((s32)i).count = names(0).count;
             names((s32)i).items.set(names(0).begin());
         }
         if (damage)
             pointOutside(names(0)[BLOCK / 4].text);
     },
     TOO_MUCH_LOAD, BAD_STRING},
    {"modular skins share categories",
     [] {
         fixtures::BdaeDocument d;
         fixtures::BdaeInstance body;
         body.type = 11;
         d.nodes.push_back({});
         d.nodes[0].instances.assign(RECORDS, body);
         d.nodes[0].instances[0].categories = {{"torso", "", std::vector<fixtures::BdaeInstance>(BLOCK / 2, fixtures::instance(2, "#skin"))}};
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         SNode& n = d.VisualScenes[0].Nodes[0];
         auto body = [&](s32 i) { return reinterpret_cast<SInstanceModularSkin*>(n.Instances[i].Instance.get()); };
         for (uint32_t i = 0; i < sharing; ++i) {
             body((s32)i)->CategoryCount = 1;
             body((s32)i)->Categories.set(body(0)->Categories.get());
         }
         if (damage) {
             SModularModule& module = body(0)->Categories->Modules.get()[BLOCK / 4];
             pointOutside(module.Instance->Url.text);
         }
     },
     TOO_MUCH_LOAD, BAD_STRING},
    {"geometry instances name one mesh of many buffers",
     [] {
         fixtures::BdaeDocument d;
         d.geometries.push_back({"g", squareWith(std::vector<std::vector<uint16_t>>(BLOCK / 100, {0}))});
         d.nodes.push_back({});
         d.nodes[0].instances.assign(RECORDS, fixtures::instance(3, "#g"));
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool) {
         // Instances past the sharing ones are of a kind that builds nothing.
         SNode& n = d.VisualScenes[0].Nodes[0];
         for (uint32_t i = sharing; i < RECORDS; ++i)
             n.Instances[(s32)i].Type = 0;
     },
     TOO_MUCH_LOAD, nullptr},
    {"controller instances name one skin of many joints",
     [] {
         fixtures::BdaeDocument d;
         d.geometries.push_back({"g", squareWith({{0, 1, 2}})});
         fixtures::BdaeController skin = colladatest::oneJointSkin("skin", "#g", 4);
         skin.skin.joints.assign(BLOCK / 50, "j");
         skin.skin.inverseBind.assign(16 * BLOCK / 50, 1);
         d.controllers.push_back(skin);
         d.nodes.push_back({});
         d.nodes[0].instances.assign(RECORDS, fixtures::instance(2, "#skin"));
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool) {
         SNode& n = d.VisualScenes[0].Nodes[0];
         for (uint32_t i = sharing; i < RECORDS; ++i)
             n.Instances[(s32)i].Type = 0;
     },
     TOO_MUCH_LOAD, nullptr},
    {"scene instances share one visual scene",
     [] {
         // The scene's node instances, of a kind nodes do not build, serve
         // as scene instance records that name the scene.
         fixtures::BdaeDocument d;
         d.nodes.push_back({});
         d.nodes[0].instances.assign(RECORDS, fixtures::instance(6, "#scene"));
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool) {
         d.SceneInstances.count = (s32)sharing;
         d.SceneInstances.items.set(d.VisualScenes[0].Nodes[0].Instances.begin());
     },
     TOO_MUCH_LOAD, nullptr},
    {"images share one long file name that node names start all along",
     [] {
         fixtures::BdaeDocument d;
         d.images.assign(RECORDS, {"i", "t.tga", {}});
         d.images[0].file = longText(10 * BLOCK);
         d.nodes.assign(RECORDS, fixtures::BdaeNode{});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool damage) {
         const c8* name = d.Images[0].FileName.c_str();
         for (uint32_t i = 0; i < sharing; ++i)
             d.Images[i].FileName.text.set(name);
         SNode* nodes = d.VisualScenes[0].Nodes.begin();
         for (uint32_t i = 0; i < sharing; ++i) {
             nodes[i].Id.text.set(name + i);
             nodes[i].Name.text.set(name + i);
             nodes[i].ScopeId.text.set(name + i);
         }
         if (damage)
             std::memcpy(const_cast<c8*>(name) + 5 * BLOCK, "/../", 4);
     },
     TOO_MUCH_LOAD, BAD_FILE_NAME},
    {"file names start all along one long name",
     [] {
         fixtures::BdaeDocument d;
         d.images.assign(RECORDS, {"i", "t.tga", {}});
         d.images[0].file = longText(10 * BLOCK);
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool) {
         const c8* name = d.Images[0].FileName.c_str();
         for (uint32_t i = 0; i < sharing; ++i)
             d.Images[i].FileName.text.set(name + i);
     },
     TOO_MUCH_WORK, nullptr},
    {"buffers read one index array from shifted starts",
     [] {
         fixtures::BdaeDocument d;
         std::vector<std::vector<uint16_t>> buffers(RECORDS, {0});
         buffers[0] = cyclingIndices(2 * BLOCK);
         d.geometries.push_back({"g", squareWith(buffers)});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool) {
         SMesh& m = *d.Geometries[0].Mesh.get();
         const u16* indices = m.Buffers[0].Indices.get();
         for (uint32_t i = 0; i < sharing; ++i) {
             SMeshBuffer& b = m.Buffers[i];
             b.Indices.set(indices + i);
             b.IndexCount = 2 * BLOCK - i;
             b.FirstVertex = 0;
             b.LastVertex = 3;
         }
     },
     TOO_MUCH_WORK, nullptr},
    {"geometries convert one vertex block from shifted starts",
     [] {
         // The load converts the unsigned positions of every interleaved
         // block from where it starts.
         fixtures::BdaeMesh block;
         block.positions.assign(3 * 32768, 0);
         block.buffers.push_back({{0, 1, 2}, 0});
         block.interleaved = true;
         block.positionType = 3;
         fixtures::BdaeMesh small = block;
         small.positions.resize(9);
         fixtures::BdaeDocument d;
         d.geometries.push_back({"g", block});
         d.geometries.resize(RECORDS, {"g", small});
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool) {
         auto block = [&](uint32_t i) { return reinterpret_cast<SInterleavedVertices*>(d.Geometries[(s32)i].Mesh->Data.get()); };
         for (uint32_t i = 1; i < sharing; ++i) {
             block(i)->Data.set(block(0)->Data.get() + i * block(0)->Stride);
             block(i)->VertexCount = block(0)->VertexCount - i;
         }
     },
     TOO_MUCH_LOAD, nullptr},
    {"skins follow one long source chain round",
     [] {
         // Two morphs with long ids name each other: a skin's source is
         // followed to the end of the longest chain built, then given up.
         fixtures::BdaeDocument d;
         const std::string id = longText(3 * BLOCK);
         fixtures::BdaeController morph;
         morph.kind = 1;
         for (const char* end : {"0", "1"}) {
             morph.id = id + end;
             morph.morph.source = "#" + id + (end[0] == '0' ? "1" : "0");
             d.controllers.push_back(morph);
         }
         d.controllers.push_back(colladatest::oneJointSkin("skin", ("#" + id + "0").c_str(), 4));
         d.controllers.resize(3 + RECORDS, colladatest::oneJointSkin("skin", "#g", 4));
         return d;
     },
     [](SCollada& d, uint32_t sharing, bool) {
         // The skins name the chain by the first skin's text.
         const c8* source = skinOf(d.Controllers[2]).Source.c_str();
         for (uint32_t i = 0; i < sharing; ++i)
             skinOf(d.Controllers[2 + (s32)i]).Source.text.set(source);
     },
     nullptr, nullptr},
};

struct Form {
    const char* name;
    uint32_t sharing;
    bool damage;
};

const Form SHARED = {"", RECORDS, false};
const Form LIGHTLY_SHARED = {", lightly shared", LIGHT, false};
const Form DAMAGED = {", damaged", RECORDS, true};

/// Checks every case in each form that it has.
void checkCases(std::initializer_list<Form> forms)
{
    for (const Case& c : cases) {
        const std::string file = c.document().bytes();
        for (const Form& f : forms) {
            const char* expected = f.damage ? c.damaged : f.sharing == RECORDS ? c.sound : nullptr;
            if (f.damage && !expected)
                continue;
            RelocatedDocument image(file);
            ASSERT_TRUE(image.Relocated) << c.name;
            c.share(image.doc(), f.sharing, f.damage);
            const c8* problem = image.check();
            const std::string form = std::string(c.name) + f.name;
            if (!expected)
                EXPECT_EQ(nullptr, problem) << form << ": " << problem;
            else
                EXPECT_EQ(0u, std::string(problem ? problem : "(accepted)").find(expected)) << form << ": " << problem;
        }
    }
}

TEST(ColladaValidator, ReadsABlockThatRecordsShareOnce) { checkCases({SHARED, DAMAGED}); }

TEST(ColladaValidator, AcceptsABlockThatAFewRecordsShare) { checkCases({LIGHTLY_SHARED}); }

/// The loader's own path: a file loaded, checked, post-processed and built
/// into a scene with its animator.
class SharedBlockLoadTest : public colladatest::ColladaTest {
protected:
    scene::ISceneNode* load(const std::string& name, const RelocatedDocument& image)
    {
        Logger->Lines.clear();
        return CColladaDatabase::constructScene(write(name + ".bdae", image.file()).c_str(), true);
    }
};

TEST_F(SharedBlockLoadTest, FileRefusedForItsWorkIsRefusedBeforeAnyOfIt)
{
    // Post-processed and built, these files would write, look up or build
    // the shared block once per record: hours and more memory than there is.
    for (const Case& c : cases) {
        if (c.sound != TOO_MUCH_LOAD)
            continue;
        RelocatedDocument image(c.document().bytes());
        ASSERT_TRUE(image.Relocated) << c.name;
        c.share(image.doc(), RECORDS, false);
        scene::ISceneNode* root = load("shared", image);
        EXPECT_EQ(nullptr, root) << c.name;
        if (root)
            root->drop();
        EXPECT_EQ(1, Logger->count("Refused binary Collada file")) << c.name;
        EXPECT_EQ(1, Logger->count(TOO_MUCH_LOAD)) << c.name;
    }
}

/// Levels of nodes with two children each, the second reusing the first's
/// children, and one list of camera instances that every node reuses: a
/// scene of 2^(levels + 1) - 1 nodes from a few records of each.
fixtures::BdaeDocument nodeLevels(int levels, int cameras)
{
    fixtures::BdaeDocument d;
    d.cameras.push_back({"cam", false, 60, 1.5f, ""});
    fixtures::BdaeNode n;
    for (int l = 0; l < levels; ++l) {
        fixtures::BdaeNode up;
        up.children = {n, fixtures::BdaeNode{}};
        n = up;
    }
    n.instances.assign((size_t)cameras, fixtures::instance(1, "#cam"));
    d.nodes.push_back(n);
    return d;
}

void shareLevels(SCollada& d)
{
    SNode& top = d.VisualScenes[0].Nodes[0];
    for (SNode* n = &top; n->Children.size() == 2; n = &n->Children[0]) {
        SNode& first = n->Children[0];
        SNode& second = n->Children[1];
        second.Children.count = first.Children.count;
        second.Children.items.set(first.Children.begin());
        for (SNode* child : {&first, &second}) {
            child->Instances.count = top.Instances.count;
            child->Instances.items.set(top.Instances.begin());
        }
    }
}

u32 countNodes(scene::ISceneNode* n)
{
    u32 count = 1;
    for (scene::ISceneNode* child : n->getChildren())
        count += countNodes(child);
    return count;
}

TEST_F(SharedBlockLoadTest, SharingThatTheFileCanPayForIsBuiltInFull)
{
    // Some three quarters of the work a file of its size may ask.
    const int levels = 13, cameras = 4;
    const u32 nodes = (1u << (levels + 1)) - 1;
    RelocatedDocument image(nodeLevels(levels, cameras).bytes());
    ASSERT_TRUE(image.Relocated);
    shareLevels(image.doc());
    scene::ISceneNode* root = load("levels", image);
    ASSERT_NE(nullptr, root) << (Logger->Lines.empty() ? "" : Logger->Lines.back());
    EXPECT_EQ(nodes * cameras, static_cast<CRootSceneNode*>(root)->Cameras.size());
    EXPECT_EQ(2 + nodes * (1 + cameras), countNodes(root)) << "the root, the visual scene, every node and its cameras";
    root->drop();

    // Sixteen times the nodes from four more levels of records.
    RelocatedDocument deeper(nodeLevels(levels + 4, cameras).bytes());
    ASSERT_TRUE(deeper.Relocated);
    shareLevels(deeper.doc());
    root = load("deeper", deeper);
    EXPECT_EQ(nullptr, root);
    if (root)
        root->drop();
    EXPECT_EQ(1, Logger->count(TOO_MUCH_LOAD));
}

/// A node above a node, `depth` nodes in all.
fixtures::BdaeNode nodeChain(int depth)
{
    fixtures::BdaeNode n;
    for (int l = 1; l < depth; ++l) {
        fixtures::BdaeNode up;
        up.children.push_back(std::move(n));
        n = std::move(up);
    }
    return n;
}

// The check walks a document's node tree by recursion, and so do the
// scene's nodes built from it: a tree deeper than 257 nodes, or a node
// among its own descendants (records point where they like), is refused
// before any node is built. Each file is loaded and its scene animated in a
// child process, so that a stack overflowing is a failure of the case.
TEST_F(SharedBlockLoadTest, NodeTreesNestedTooDeeplyAreRefused)
{
    struct Case {
        const char* what;
        int depth;
        bool ownChild; // the second node's child the first node
        std::string outcome;
    } cases[] = {
        {"a chain 257 nodes deep", 257, false, "built, the deepest node 259 levels down"},
        {"a chain 258 nodes deep", 258, false, "refused: node tree too deep"},
        {"a node that is its own grandchild", 2, true, "refused: node tree too deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::BdaeDocument d;
        d.nodes.push_back(nodeChain(c.depth));
        RelocatedDocument image(d.bytes());
        ASSERT_TRUE(image.Relocated);
        if (c.ownChild) {
            SNode& top = image.doc().VisualScenes[0].Nodes[0];
            SNode& second = top.Children[0];
            second.Children.count = 1;
            second.Children.items.set(&top);
        }
        EXPECT_EQ(inChildProcess([&] {
                      scene::ISceneNode* root = load("deep", image);
                      if (!root) {
                          for (const std::string& line : Logger->Lines)
                              if (line.find("Refused binary Collada file") != std::string::npos)
                                  return "refused:" + line.substr(line.rfind(':') + 1);
                          return std::string("refused without a reason");
                      }
                      root->OnAnimate(40);
                      u32 levels = 1;
                      for (scene::ISceneNode* n = root; !n->getChildren().empty(); n = *n->getChildren().begin())
                          ++levels;
                      root->drop();
                      return "built, the deepest node " + std::to_string(levels) + " levels down";
                  }),
                  c.outcome);
    }
}

} // namespace
