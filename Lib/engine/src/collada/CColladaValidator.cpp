#include "CColladaValidator.h"

#include "CAnimationTrack.h"
#include "SColladaRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zoz {
namespace collada {

bool sameText(const res::String& text, const c8* name)
{
    const c8* t = text.c_str();
    return t && name && std::strcmp(t, name) == 0;
}

const c8* urlTarget(const res::String& url)
{
    const c8* t = url.c_str();
    return t && t[0] ? t + 1 : nullptr;
}

bool isConfinedName(const c8* name)
{
    if (!name)
        return true;
    if (name[0] == '/' || name[0] == '\\' || std::strchr(name, ':'))
        return false;
    const c8* part = name;
    for (const c8* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            if (p - part == 2 && part[0] == '.' && part[1] == '.')
                return false;
            if (*p == 0)
                return true;
            part = p + 1;
        }
    }
}

const c8* stripLeadingDot(const c8* name)
{
    if (name && name[0] == '.' && (name[1] == '/' || name[1] == '\\'))
        return name + 2;
    return name;
}

namespace {

const s32 MAX_NODE_DEPTH = 256;
const u32 MAX_NODE_VISITS = 1u << 20;
const s32 MAX_SLOT = 31;
/// Controllers followed from a skin's source to the mesh it deforms; deeper
/// chains are not built at all.
const u32 MAX_CONTROLLER_CHAIN = 64;
/// Module slots of a modular skin (categories and further slots).
const s32 MAX_MODULAR_SLOTS = 256;
/// Elements the checks of shared data may read per byte of the image (and a
/// floor for small images): a file without overlapping arrays reads far
/// less, one whose records read one block from many different starts or
/// lengths reaches it.
const u64 WORK_PER_BYTE = 16;
const u64 MIN_WORK = 1u << 16;
/// Elements the load walks per byte of the image (and a floor). The
/// post-load step, texture attachment and scene building walk every record
/// as if nothing it points at were shared: a block that many records share
/// is walked, written or built once for each of them, so it counts once for
/// each of them here.
const u64 LOAD_PER_BYTE = 16;
const u64 MIN_LOAD = 1u << 16;
/// Load counts stop growing here, far past any limit.
const u64 LOAD_CAP = u64(1) << 62;

u64 add(u64 a, u64 b) { return b >= LOAD_CAP || a >= LOAD_CAP - b ? LOAD_CAP : a + b; }
u64 times(u64 a, u64 b) { return a && b > LOAD_CAP / a ? LOAD_CAP : a * b; }

/// What an array check reads. Records of a file may all point at one block:
/// a check that passed is remembered by its key and not repeated.
enum ECheck : u32 {
    CHECK_SAMPLERS,
    CHECK_CHANNELS,
    CHECK_KEY_VALUES,
    CHECK_EVENTS,
    CHECK_FRAME_NAMES,
    CHECK_TEXTURE_LIST,
    CHECK_EFFECT_SAMPLERS,
    CHECK_SURFACES,
    CHECK_MESH,
    CHECK_INDICES,
    CHECK_MORPH_TARGETS,
    CHECK_JOINT_NAMES,
    CHECK_INFLUENCES,
    CHECK_BINDINGS,
    CHECK_MODULE_BINDINGS,
    CHECK_EMITTER_NAMES,
    CHECK_CATEGORIES,
    CHECK_MODULES,
    CHECK_INSTANCES,
    CHECK_FILE_NAME,
    CHECK_GEOMETRY_ID,
    CHECK_CONTROLLER_ID,
    CHECK_SCENE_ID,
    CHECK_TEXT_LENGTH
};

/// An array check: its kind, first element, element count and whatever else
/// its outcome depends on.
struct SCheck {
    u32 Kind;
    u64 Count;
    uintptr_t At;
    uintptr_t Context[3];

    bool operator==(const SCheck& o) const
    {
        return Kind == o.Kind && Count == o.Count && At == o.At && Context[0] == o.Context[0] &&
               Context[1] == o.Context[1] && Context[2] == o.Context[2];
    }
};

/// What the load does with the elements a passed check covered, counted as
/// if nothing in them were shared, so that every record reaching them again
/// counts it again without reading them again.
struct SLoad {
    u64 Once = 0;
    /// Modular skins: what is done again for every slot.
    u64 PerSlot = 0;
};

/// What a mesh's buffers ask of the meshes built over it.
struct SMeshLoad {
    u64 Buffers = 0;
    /// The end of the last vertex range: the vertices a skin reads
    /// influences for.
    u32 End = 0;
    /// The first vertices of all buffers: a skin walks the influence counts
    /// before each.
    u64 Prefix = 0;
    /// Vertices and indices of the first buffer, which a modular skin merges.
    u64 First = 0;
};

const u64 NOT_COUNTED = ~u64(0);

/// What building a controller does.
struct SBuild {
    /// The mesh it builds over its source, its joints or its targets.
    u64 Own = 0;
    /// The source it builds first: a mesh geometry or a controller.
    const SGeometry* NextGeometry = nullptr;
    const SController* NextController = nullptr;
    /// The mesh geometry its chain of sources ends at.
    const SGeometry* Mesh = nullptr;
    /// With everything its sources build, once counted.
    u64 Total = NOT_COUNTED;
};

struct SCheckHash {
    size_t operator()(const SCheck& c) const
    {
        u64 h = c.Kind;
        for (u64 v : {c.Count, (u64)c.At, (u64)c.Context[0], (u64)c.Context[1], (u64)c.Context[2]}) {
            h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xbf58476d1ce4e5b9ull;
        }
        return (size_t)(h ^ (h >> 31));
    }
};

/// Bytes of one scalar of a component type, 0 for an unknown type.
u32 typeSize(u32 type)
{
    switch (type) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
    case 5:
    case 6:
        return 4;
    default:
        return 0;
    }
}

class Checker {
public:
    Checker(const u8* image, u32 size)
        : Base(image), Size(size), WorkLimit(WORK_PER_BYTE * size + MIN_WORK), LoadLimit(LOAD_PER_BYTE * size + MIN_LOAD)
    {
    }

    const c8* run()
    {
        const res::Ptr<SCollada>* rootSlot = reinterpret_cast<const res::Ptr<SCollada>*>(Base + 28);
        const SCollada* root = ref(*rootSlot, sizeof(SCollada), "document root outside the image");
        if (!root)
            return Problem;
        Doc = root;
        Post = root->PostProcessed != 0;
        // Later checks look records up by id in libraries checked before
        // them, so the first failure ends the check.
        const bool ok = str(root->Version, true, "version string") &&
                        library(root->Animations, "animation library") && animations() &&
                        (!root->TriggeredEvents || triggeredEvents()) &&
                        library(root->AnimationClips.Clips, "clip library") && clips() &&
                        library(root->Cameras, "camera library") && cameras() &&
                        library(root->Lights, "light library") && lights() &&
                        library(root->Images, "image library") && images() &&
                        library(root->Effects, "effect library") && effects() &&
                        library(root->Materials, "material library") && materials() &&
                        library(root->Geometries, "geometry library") && geometries() &&
                        library(root->Controllers, "controller library") && controllers() &&
                        library(root->Emitters, "emitter library") && emitters() &&
                        library(root->Forces, "force library") && forces() &&
                        library(root->VisualScenes, "visual scene library") && visualScenes() &&
                        library(root->SceneInstances, "scene instance library") && sceneInstances();
        if (!ok)
            fail("document check failed");
        return Problem;
    }

private:
    bool fail(const c8* problem)
    {
        if (!Problem)
            Problem = problem;
        return false;
    }

    bool inImage(const void* p, u64 bytes, u32 align) const
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(p);
        const uintptr_t b = reinterpret_cast<uintptr_t>(Base);
        if (a < b)
            return false;
        const u64 off = a - b;
        if (off > Size || bytes > Size - off)
            return false;
        return align <= 1 || a % align == 0;
    }

    template <class T>
    const T* ref(const res::Ptr<T>& p, u64 bytes, const c8* problem, u32 align = 4)
    {
        const T* t = p.get();
        if (!t || !inImage(t, bytes, align)) {
            fail(problem);
            return nullptr;
        }
        return t;
    }

    /// Whether a check of count elements at at, in a context, passed
    /// before. If not, it is remembered as passed: its failure ends the
    /// whole check anyway.
    bool checkedBefore(ECheck kind, const void* at, u64 count, uintptr_t c0 = 0, uintptr_t c1 = 0, uintptr_t c2 = 0)
    {
        SLoad* load;
        return checkedBefore(load, kind, at, count, c0, c1, c2);
    }

    /// The same, with what the load does with the checked elements: load
    /// points at what was counted before, or at an empty count for the
    /// caller to fill in.
    bool checkedBefore(SLoad*& load, ECheck kind, const void* at, u64 count, uintptr_t c0 = 0, uintptr_t c1 = 0,
                       uintptr_t c2 = 0)
    {
        const auto entry = Passed.emplace(SCheck{kind, count, reinterpret_cast<uintptr_t>(at), {c0, c1, c2}}, SLoad());
        load = &entry.first->second;
        return !entry.second;
    }

    /// Counts elements about to be read against the work limit.
    bool spend(u64 elements)
    {
        Work += elements;
        return Work <= WorkLimit || fail("records read shared data too many times");
    }

    /// Counts elements the load will walk against the load limit.
    bool charge(u64 elements)
    {
        Load = add(Load, elements);
        return Load <= LoadLimit || fail("records ask too much work for its size");
    }

    /// The length of a checked text (null: 0), measured once per start.
    bool length(const c8* text, u64& n)
    {
        n = 0;
        if (!text)
            return true;
        SLoad* known;
        if (checkedBefore(known, CHECK_TEXT_LENGTH, text, 0)) {
            n = known->Once;
            return true;
        }
        n = known->Once = std::strlen(text);
        return spend(n);
    }

    bool length(const res::String& s, u64& n) { return length(s.c_str(), n); }

    /// The first geometry and the first controller of an id (null: none),
    /// looked up once per start of the id's text.
    bool named(const c8* id, const SGeometry*& geometry, const SController*& controller)
    {
        geometry = nullptr;
        controller = nullptr;
        if (!id)
            return true;
        auto known = Named.find(id);
        if (known == Named.end()) {
            const std::string_view text(id);
            if (!spend(text.size()))
                return false;
            const auto g = GeometryIds.find(text);
            const auto c = ControllerIds.find(text);
            known = Named.emplace(id, std::make_pair(g != GeometryIds.end() ? g->second : nullptr,
                                                     c != ControllerIds.end() ? c->second : nullptr))
                        .first;
        }
        geometry = known->second.first;
        controller = known->second.second;
        return true;
    }

    bool terminated(u32 offset) const { return (Terminated[offset >> 6] >> (offset & 63)) & 1; }

    /// The text is terminated inside the image. Every byte scanned is marked
    /// as followed by a terminator, so a scan stops at the first marked byte
    /// and no byte is scanned twice, however many strings start in or share
    /// the same text.
    bool str(const res::String& s, bool optional, const c8* what)
    {
        (void)what;
        if (!s.text)
            return optional || fail("string missing");
        const c8* t = s.c_str();
        if (!inImage(t, 1, 1))
            return fail("string outside the image");
        if (Terminated.empty())
            Terminated.assign(((u64)Size + 63) / 64, 0);
        const u32 start = (u32)(reinterpret_cast<const u8*>(t) - Base);
        u32 end = start;
        while (end < Size && Base[end] && !terminated(end))
            ++end;
        if (end == Size)
            return fail("string without terminator");
        for (u32 at = start; at < end; ++at)
            Terminated[at >> 6] |= u64(1) << (at & 63);
        return true;
    }

    /// A file name that stays inside the bundle, and its length.
    bool name(const res::String& s, u64& n)
    {
        n = 0;
        if (!str(s, true, "file name") || !length(s, n))
            return false;
        const c8* t = s.c_str();
        if (!t || checkedBefore(CHECK_FILE_NAME, t, 0))
            return true;
        return isConfinedName(t) || fail("file name leaves the bundle (absolute or \"..\")");
    }

    bool name(const res::String& s)
    {
        u64 n;
        return name(s, n);
    }

    template <class T>
    bool library(const res::vector<T>& v, const c8* what)
    {
        (void)what;
        if (v.count <= 0)
            return true;
        return inImage(v.items.get(), (u64)v.count * sizeof(T), 4) || fail("vector range outside the image");
    }

    /// A field that holds an index into lib in the file and a reference to
    /// one of its records once the document is post-processed.
    template <class T>
    bool libRef(const res::Ptr<T>& field, const res::vector<T>& lib, bool allowNone)
    {
        if (!Post) {
            const s32 index = field.Offset;
            if (index == -1 && allowNone)
                return true;
            return (index >= 0 && index < lib.size()) || fail("index past the end of a library");
        }
        const T* t = field.get();
        if (!t)
            return allowNone || fail("reference missing");
        const intptr_t d = reinterpret_cast<const u8*>(t) - reinterpret_cast<const u8*>(lib.begin());
        return (lib.size() > 0 && d >= 0 && d % (intptr_t)sizeof(T) == 0 && d / (intptr_t)sizeof(T) < lib.size()) ||
               fail("reference outside its library");
    }

    /// A source field of a sampler: an index into sources, or a reference.
    bool sourceRef(const res::Ptr<SSource>& field, const SSource* sources, bool allowNone, const SSource** out)
    {
        const SSource* s;
        if (!Post) {
            const s32 index = field.Offset;
            if (index == -1 && allowNone)
                return true;
            if (index < 0 || !sources)
                return fail("source index out of range");
            s = sources + index;
        } else {
            s = field.get();
            if (!s)
                return allowNone || fail("source reference missing");
        }
        if (!inImage(s, sizeof(SSource), 4))
            return fail("source index out of range");
        if (s->Count > 0 && !inImage(s->Data.get(), (u64)s->Count, 1))
            return fail("key source outside the image");
        if (out)
            *out = s;
        return true;
    }

    bool animation(const SAnimation& a)
    {
        const SSource* sources = a.Sources.get();
        if (a.SamplerCount > 0) {
            const SSampler* samplers = ref(a.Samplers, (u64)a.SamplerCount * sizeof(SSampler), "samplers outside the image");
            if (!samplers)
                return false;
            // Samplers name their sources relative to the animation's own.
            const bool again = checkedBefore(CHECK_SAMPLERS, samplers, (u64)a.SamplerCount, (uintptr_t)sources);
            if (!again && !spend((u64)a.SamplerCount))
                return false;
            for (s32 i = 0; !again && i < a.SamplerCount; ++i) {
                const SSampler& s = samplers[i];
                const SSource* input = nullptr;
                if (!sourceRef(s.Input, sources, false, &input) || !sourceRef(s.Output, sources, false, nullptr) ||
                    !sourceRef(s.InTangent, sources, true, nullptr) || !sourceRef(s.OutTangent, sources, true, nullptr))
                    return false;
                if (input->Count > 0 && !inImage(input->Data.get(), (u64)input->Count * 4, 4))
                    return fail("key times outside the image");
            }
        }
        if (a.ChannelCount > 0) {
            const SChannel* channels = ref(a.Channels, (u64)a.ChannelCount * sizeof(SChannel), "channels outside the image");
            if (!channels)
                return false;
            const bool again = checkedBefore(CHECK_CHANNELS, channels, (u64)a.ChannelCount);
            if (!again && !spend((u64)a.ChannelCount))
                return false;
            for (s32 i = 0; !again && i < a.ChannelCount; ++i)
                if (!str(channels[i].Target, true, "channel target"))
                    return false;
        }
        if (a.DefaultValue && !ref(a.DefaultValue, 4, "default value outside the image", 1))
            return false;
        return true;
    }

    const SSource* resolvedSource(const res::Ptr<SSource>& field, const SSource* sources) const
    {
        return Post ? field.get() : sources + field.Offset;
    }

    /// Every key a track reads has its value: the value source of each
    /// sampler a track samples holds one element per key time.
    bool keyValues(const SAnimation& a)
    {
        if (a.ChannelCount <= 0)
            return true;
        const SChannel* channels = a.Channels.get();
        const s32 type = channels[0].Type;
        const bool perChannel = type >= 257 && type <= 261;
        const s32 sampled = perChannel ? a.ChannelCount : 1;
        if (keyElementSize(type) == 0)
            return true;
        if (perChannel && a.DefaultValue && !inImage(a.DefaultValue.get(), 20, 1))
            return fail("default value outside the image");
        // Without a sampler a track writes nothing; the texture transform
        // samples one per channel.
        if (a.SamplerCount < sampled)
            return !perChannel || fail("animation without a sampler per channel");
        const SSampler* samplers = a.Samplers.get();
        if (checkedBefore(CHECK_KEY_VALUES, channels, (u64)sampled, (uintptr_t)samplers, (uintptr_t)a.Sources.get()))
            return true;
        if (!spend((u64)sampled))
            return false;
        for (s32 c = 0; c < sampled; ++c) {
            const s32 size = keyElementSize(perChannel ? channels[c].Type : type);
            const SSource* input = resolvedSource(samplers[c].Input, a.Sources.get());
            const SSource* output = resolvedSource(samplers[c].Output, a.Sources.get());
            const s32 keys = input->Count > 0 ? input->Count : 0;
            if (size == 0 || keys == 0)
                continue;
            if (output->Count < keys || !inImage(output->Data.get(), (u64)keys * (u64)size, 1))
                return fail("key values shorter than the key times");
        }
        return true;
    }

    /// Key times and one event list per key, every string inside the image.
    /// Times that go backwards would make the delivery search skip keys.
    bool triggeredEvents()
    {
        const STriggeredEvents* e = ref(Doc->TriggeredEvents, sizeof(STriggeredEvents), "triggered events outside the image");
        if (!e || e->KeyCount <= 0)
            return e != nullptr;
        const s32* times = ref(e->KeyTimes, (u64)e->KeyCount * 4, "event key times outside the image");
        const SEventList* lists = ref(e->Lists, (u64)e->KeyCount * sizeof(SEventList), "event lists outside the image");
        if (!times || !lists)
            return false;
        for (s32 k = 0; k < e->KeyCount; ++k) {
            if (k > 0 && times[k] < times[k - 1])
                return fail("event key times out of order");
            if (lists[k].Count <= 0)
                continue;
            const res::String* strings = ref(lists[k].Events, (u64)lists[k].Count * 4, "event strings outside the image");
            if (!strings)
                return false;
            if (checkedBefore(CHECK_EVENTS, strings, (u64)lists[k].Count))
                continue;
            if (!spend((u64)lists[k].Count))
                return false;
            for (s32 i = 0; i < lists[k].Count; ++i)
                if (!str(strings[i], false, "event"))
                    return false;
        }
        return true;
    }

    bool clips()
    {
        for (const SAnimationClip& c : Doc->AnimationClips.Clips)
            if (!str(c.Name, true, "clip name"))
                return false;
        return true;
    }

    /// The post-load step turns the four source indices of every sampler of
    /// every animation into references.
    bool animations()
    {
        for (const SAnimation& a : Doc->Animations)
            if (!animation(a) || !keyValues(a) || !charge(a.SamplerCount > 0 ? (u64)a.SamplerCount : 0))
                return false;
        return true;
    }

    bool cameras()
    {
        for (const SCamera& c : Doc->Cameras)
            if (!str(c.Id, true, "camera id") || !str(c.Target, true, "camera target"))
                return false;
        return true;
    }

    bool lights()
    {
        for (const SLight& l : Doc->Lights) {
            if (!str(l.Id, true, "light id"))
                return false;
            const u32 params = l.Kind == 1 ? 3 : l.Kind == 2 ? 5 : 0;
            if (params && !ref(l.Parameters, params * 4, "light parameters outside the image"))
                return false;
        }
        return true;
    }

    /// Texture attachment looks up a texture by the file name of every
    /// image, or of every frame of an animated one, whose sequence's samplers
    /// the post-load step converts.
    bool images()
    {
        for (const SImage& im : Doc->Images) {
            u64 nameLength = 0;
            if (!str(im.Id, true, "image id") || !name(im.FileName, nameLength))
                return false;
            if (!im.Animated) {
                if (!charge(1 + nameLength))
                    return false;
                continue;
            }
            const SImageSequence* q = ref(im.Sequence, sizeof(SImageSequence), "image sequence outside the image");
            if (!q || !animation(q->Animation))
                return false;
            if (!charge(1 + (q->Animation.SamplerCount > 0 ? (u64)q->Animation.SamplerCount : 0)))
                return false;
            // The frame sources: 0 the count, 1 the texture slots, 2 the names.
            const SSource* sources = ref(q->Animation.Sources, 3 * sizeof(SSource), "frame sources outside the image");
            if (!sources)
                return false;
            const s32 frames = sources[0].Count;
            if (frames > 0) {
                // The image list reads its cycle from source 0's times
                // whichever source its sampler names.
                if (!inImage(sources[0].Data.get(), (u64)frames * 4, 1) ||
                    !inImage(sources[1].Data.get(), (u64)frames * 4, 4) ||
                    !inImage(sources[2].Data.get(), (u64)frames * 4, 4))
                    return fail("frame list outside the image");
                const res::String* names = reinterpret_cast<const res::String*>(sources[2].Data.get());
                SLoad* load;
                if (!checkedBefore(load, CHECK_FRAME_NAMES, names, (u64)frames)) {
                    if (!spend((u64)frames))
                        return false;
                    for (s32 k = 0; k < frames; ++k) {
                        u64 n;
                        if (!name(names[k], n))
                            return false;
                        load->Once = add(load->Once, 1 + n);
                    }
                }
                if (!charge(load->Once))
                    return false;
            }
        }
        return true;
    }

    /// A colour, or a texture list and its entry count.
    bool textureList(const SColorOrTexture& p, const SEffect& e, bool indexed, u64& entries)
    {
        entries = 0;
        if (!p.isTexture())
            return !p.Value || ref(p.Value, 4, "colour outside the image", 1);
        const STextureList* list = reinterpret_cast<const STextureList*>(
            ref(p.Value, sizeof(STextureList), "texture list outside the image"));
        if (!list)
            return false;
        if (list->Count <= 0)
            return true;
        entries = (u64)list->Count;
        const STextureEntry* items = ref(list->Items, (u64)list->Count * sizeof(STextureEntry), "texture list outside the image");
        if (!items)
            return false;
        if (!indexed ||
            checkedBefore(CHECK_TEXTURE_LIST, items, (u64)list->Count, (uintptr_t)e.Samplers.begin(), (uintptr_t)e.Samplers.size()))
            return true;
        if (!spend((u64)list->Count))
            return false;
        for (s32 i = 0; i < list->Count; ++i)
            if (!libRef(items[i].Sampler, e.Samplers, false))
                return false;
        return true;
    }

    bool effects()
    {
        for (const SEffect& e : Doc->Effects) {
            if (!str(e.Id, true, "effect id") || !library(e.Samplers, "samplers") || !library(e.Surfaces, "surfaces"))
                return false;
            // Samplers name surfaces of their own effect.
            if (e.Samplers.size() && !checkedBefore(CHECK_EFFECT_SAMPLERS, e.Samplers.begin(), (u64)e.Samplers.size(),
                                                    (uintptr_t)e.Surfaces.begin(), (uintptr_t)e.Surfaces.size())) {
                if (!spend((u64)e.Samplers.size()))
                    return false;
                for (const SSamplerRef& s : e.Samplers)
                    if (!libRef(s.Surface, e.Surfaces, false))
                        return false;
            }
            if (e.Surfaces.size() && !checkedBefore(CHECK_SURFACES, e.Surfaces.begin(), (u64)e.Surfaces.size())) {
                if (!spend((u64)e.Surfaces.size()))
                    return false;
                for (const SSurface& s : e.Surfaces)
                    if (!libRef(s.Image, Doc->Images, false))
                        return false;
            }
            u64 ambient, diffuse, specular, emission, fifth, transparent;
            if (!textureList(e.Ambient, e, true, ambient) || !textureList(e.Diffuse, e, true, diffuse) ||
                !textureList(e.Specular, e, true, specular) || !textureList(e.Emission, e, false, emission) ||
                !textureList(e.Fifth, e, true, fifth) || !textureList(e.Transparent, e, true, transparent))
                return false;
            // The post-load step converts the sampler, surface and texture
            // entry indices; a material built from the effect walks its
            // diffuse textures.
            EffectDiffuse.push_back(diffuse);
            if (!charge(add((u64)e.Samplers.size() + (u64)e.Surfaces.size(),
                            add(add(ambient, diffuse), add(specular, add(fifth, transparent))))))
                return false;
        }
        return true;
    }

    /// A scene builds each material at most once, walking its effect's
    /// diffuse textures.
    bool materials()
    {
        for (const SMaterial& m : Doc->Materials) {
            if (!str(m.Id, true, "material id") || !libRef(m.Effect, Doc->Effects, false) ||
                !libRef(m.BaseImage, Doc->Images, true) || !libRef(m.ReflectionImage, Doc->Images, true))
                return false;
            const s32 effect = Post ? (s32)(m.Effect.get() - Doc->Effects.begin()) : m.Effect.Offset;
            if (!charge(1 + EffectDiffuse[(size_t)effect]))
                return false;
        }
        return true;
    }

    bool component(const SMesh& m, s8 slot, u32 scalars, u32 vertexCount)
    {
        if (slot < 0)
            return true;
        if (m.Layout == 0) {
            const SMeshSource& s = m.sources()[slot];
            const u32 size = typeSize(s.Type);
            if (!size)
                return fail("unknown vertex component type");
            if (s.ValueCount < 0 || (u64)s.ValueCount < (u64)vertexCount * scalars)
                return fail("vertex source shorter than the vertex count");
            return inImage(s.Values.get(), (u64)s.ValueCount * size, size) || fail("vertex source outside the image");
        }
        const SInterleavedVertices* v = m.interleaved();
        const u32 type = v->Types.get()[slot];
        const u32 size = typeSize(type);
        if (!size)
            return fail("unknown vertex component type");
        const u32 offset = v->Offsets.get()[slot];
        if ((u64)offset + (u64)scalars * size > v->Stride || offset % size != 0 || v->Stride % size != 0)
            return fail("vertex component outside its stride");
        const res::Ptr<f32>& dq = v->Dequantisation.get()[slot];
        if (dq && !ref(dq, 24, "dequantisation record outside the image"))
            return false;
        return true;
    }

    bool mesh(const SMesh& m)
    {
        if (!library(m.Buffers, "mesh buffers"))
            return false;
        // Whatever else the check reads, it reads through the vertex data.
        if (checkedBefore(CHECK_MESH, m.Buffers.begin(), (u64)m.Buffers.size(), (uintptr_t)m.Data.get(), m.Layout != 0))
            return true;
        if (!spend(2 * (u64)m.Buffers.size()))
            return false;
        s32 maxSlot = -1;
        for (const SMeshBuffer& b : m.Buffers) {
            const s8 slots[5] = {b.PositionSlot, b.NormalSlot, b.TexCoord0Slot, b.TexCoord1Slot, b.ColorSlot};
            for (s8 s : slots) {
                if (s < -1 || s > MAX_SLOT)
                    return fail("vertex slot out of range");
                if (s > maxSlot)
                    maxSlot = s;
            }
            if (b.PrimitiveKind > 4)
                return fail("unknown primitive kind");
        }
        const u32 slots = (u32)(maxSlot + 1);
        u32 blockVertices = 0;
        if (m.Layout == 0) {
            if (slots && !ref(m.Data, (u64)slots * sizeof(SMeshSource), "vertex sources outside the image"))
                return false;
        } else {
            const SInterleavedVertices* v = reinterpret_cast<const SInterleavedVertices*>(
                ref(m.Data, sizeof(SInterleavedVertices), "vertex block outside the image"));
            if (!v)
                return false;
            if (slots && (!ref(v->Offsets, slots * 4, "vertex offsets outside the image") ||
                          !ref(v->Types, slots * 4, "vertex types outside the image") ||
                          !ref(v->Dequantisation, slots * 4, "dequantisation table outside the image")))
                return false;
            if (v->VertexCount && !ref(v->Data, (u64)v->Stride * v->VertexCount, "vertex data outside the image"))
                return false;
            blockVertices = v->VertexCount;
        }
        for (const SMeshBuffer& b : m.Buffers) {
            u32 vertexCount = blockVertices;
            if (m.Layout == 0)
                vertexCount = b.PositionSlot >= 0 && m.sources()[b.PositionSlot].ValueCount > 0
                                  ? (u32)m.sources()[b.PositionSlot].ValueCount / 3
                                  : 0;
            if (!component(m, b.PositionSlot, 3, vertexCount) || !component(m, b.NormalSlot, 3, vertexCount) ||
                !component(m, b.TexCoord0Slot, 2, vertexCount) || !component(m, b.TexCoord1Slot, 2, vertexCount) ||
                !component(m, b.ColorSlot, 4, vertexCount))
                return false;
            // The deforming meshes read the whole range whether or not the
            // buffer has indices; without indices it may also be empty.
            const bool empty = !b.IndexCount && b.FirstVertex >= 0 && (u32)b.FirstVertex <= vertexCount &&
                               b.LastVertex == b.FirstVertex - 1;
            if (!empty && (b.FirstVertex < 0 || b.LastVertex < b.FirstVertex || (u32)b.LastVertex >= vertexCount))
                return fail("vertex range outside the vertices");
            if (!b.IndexCount)
                continue;
            const u16* indices = ref(b.Indices, (u64)b.IndexCount * 2, "indices outside the image", 2);
            if (!indices)
                return false;
            if (checkedBefore(CHECK_INDICES, indices, b.IndexCount, (u16)b.FirstVertex, (u16)b.LastVertex))
                continue;
            if (!spend(b.IndexCount))
                return false;
            for (u32 i = 0; i < b.IndexCount; ++i)
                if (indices[i] < (u32)b.FirstVertex || indices[i] > (u32)b.LastVertex)
                    return fail("index outside the buffer's vertex range");
        }
        return true;
    }

    bool geometries()
    {
        for (const SGeometry& g : Doc->Geometries) {
            if (!str(g.Id, true, "geometry id"))
                return false;
            if (g.Kind != 0)
                continue;
            // The post-load step visits every buffer of every geometry for
            // positions to convert, and converts an interleaved block's
            // vertices.
            const SMesh* m = ref(g.Mesh, sizeof(SMesh), "mesh outside the image");
            if (!m || !mesh(*m) ||
                !charge((u64)m->Buffers.size() + (m->Layout ? (u64)m->interleaved()->VertexCount : 0)))
                return false;
        }
        return true;
    }

    bool controllers()
    {
        // Ids and sources first: a skin's check follows the sources of
        // controllers that come after it.
        for (const SController& c : Doc->Controllers) {
            if (!str(c.Id, true, "controller id"))
                return false;
            if (c.Kind == 0) {
                const SSkin* k = reinterpret_cast<const SSkin*>(ref(c.Body, sizeof(SSkin), "skin outside the image"));
                if (!k || !str(k->Source, false, "skin source"))
                    return false;
            } else if (c.Kind == 1) {
                const SMorph* m = reinterpret_cast<const SMorph*>(ref(c.Body, sizeof(SMorph), "morph outside the image"));
                if (!m || !str(m->Source, false, "morph source"))
                    return false;
            }
        }
        // Records sharing an id's text add nothing to the table.
        for (const SGeometry& g : Doc->Geometries) {
            const c8* id = g.Id.c_str();
            if (!id || checkedBefore(CHECK_GEOMETRY_ID, id, 0))
                continue;
            const std::string_view text(id);
            if (!spend(text.size()))
                return false;
            GeometryIds.emplace(text, &g);
        }
        for (const SController& c : Doc->Controllers) {
            const c8* id = c.Id.c_str();
            if (!id || checkedBefore(CHECK_CONTROLLER_ID, id, 0))
                continue;
            const std::string_view text(id);
            if (!spend(text.size()))
                return false;
            ControllerIds.emplace(text, &c);
        }
        Builds.assign((size_t)Doc->Controllers.size(), SBuild());
        for (s32 i = 0; i < Doc->Controllers.size(); ++i) {
            const SController& c = Doc->Controllers[i];
            if (c.Kind != 0 && c.Kind != 1)
                continue;
            SBuild& build = Builds[(size_t)i];
            if (!(c.Kind == 0 ? skin(c, build) : morph(c, build)))
                return false;
            // Building the controller builds its source first: a mesh
            // geometry of that id, else the controller of that id.
            const res::String& source = c.Kind == 0 ? reinterpret_cast<const SSkin*>(c.Body.get())->Source
                                                    : reinterpret_cast<const SMorph*>(c.Body.get())->Source;
            const SGeometry* geometry;
            const SController* controller;
            if (!named(urlTarget(source), geometry, controller))
                return false;
            if (geometry && geometry->Kind == 0)
                build.NextGeometry = geometry;
            else
                build.NextController = controller;
        }
        return true;
    }

    /// What a mesh's buffers ask of the meshes built over it, worked out once
    /// per mesh (all zero for no mesh). False when the work limit is reached.
    bool meshLoad(const SGeometry* g, SMeshLoad& out)
    {
        out = SMeshLoad();
        const SMesh* m = g && g->Kind == 0 ? g->Mesh.get() : nullptr;
        if (!m)
            return true;
        const auto known = Meshes.find(m);
        if (known != Meshes.end()) {
            out = known->second;
            return true;
        }
        if (!spend((u64)m->Buffers.size()))
            return false;
        out.Buffers = (u64)m->Buffers.size();
        for (s32 i = 0; i < m->Buffers.size(); ++i) {
            const SMeshBuffer& b = m->Buffers[i];
            const s32 last = (s32)b.LastVertex + 1;
            out.End = last > (s32)out.End ? (u32)last : out.End;
            out.Prefix += b.FirstVertex > 0 ? (u64)b.FirstVertex : 0;
        }
        if (out.Buffers) {
            const SMeshBuffer& b = m->Buffers[0];
            const s32 range = (s32)b.LastVertex + 1 - (s32)b.FirstVertex;
            out.First = (range > 0 ? (u64)range : 0) + b.IndexCount;
        }
        Meshes.emplace(m, out);
        return true;
    }

    /// The mesh geometry whose buffers a skin or morph with this source ends
    /// up deforming, found as the meshes are built: a mesh geometry of that
    /// id, else the controller of that id, whose own source is followed
    /// through skins over skins and morphs over morphs. Null when the chain
    /// ends nowhere or goes round. False when the work limit is reached.
    bool skinSource(const c8* start, const SGeometry*& found)
    {
        found = nullptr;
        if (!start)
            return true;
        // Skins that share their source's text share its chain.
        const auto known = SkinSources.find(start);
        if (known != SkinSources.end()) {
            found = known->second;
            return true;
        }
        const c8* id = start;
        for (u32 step = 0; id && step <= MAX_CONTROLLER_CHAIN; ++step) {
            const SGeometry* g;
            const SController* c;
            if (!named(id, g, c))
                return false;
            if (g && g->Kind == 0) {
                found = g;
                break;
            }
            if (!c)
                break;
            if (c->Kind == 0)
                id = urlTarget(reinterpret_cast<const SSkin*>(c->Body.get())->Source);
            else if (c->Kind == 1)
                id = urlTarget(reinterpret_cast<const SMorph*>(c->Body.get())->Source);
            else
                break;
        }
        SkinSources.emplace(start, found);
        return true;
    }

    /// What building a controller does, with the chain of sources it builds
    /// first, down to the mesh geometry it ends at.
    u64 buildOf(const SController* c)
    {
        if (!c)
            return 0;
        SBuild& build = Builds[(size_t)(c - Doc->Controllers.begin())];
        if (build.Total != NOT_COUNTED)
            return build.Total;
        u64 total = 0;
        const SController* at = c;
        for (u32 step = 0; at && step <= MAX_CONTROLLER_CHAIN; ++step) {
            const SBuild& next = Builds[(size_t)(at - Doc->Controllers.begin())];
            total = add(total, next.Own);
            if (next.NextGeometry) {
                total = add(total, 1 + (u64)next.NextGeometry->Mesh->Buffers.size());
                break;
            }
            at = next.NextController;
        }
        build.Total = total;
        return total;
    }

    /// Every joint, inverse bind matrix, influence, weight index and joint
    /// box of a skin lies inside the image and its arrays. Building the skin
    /// walks the influence counts before every buffer's first vertex, and
    /// the scene looks every joint up.
    bool skin(const SController& c, SBuild& build)
    {
        const SSkin* k = reinterpret_cast<const SSkin*>(c.Body.get());
        const s32 joints = k->JointCount > 0 ? k->JointCount : 0;
        if (joints) {
            const res::String* names = ref(k->JointNames, (u64)joints * 4, "joint names outside the image");
            if (!names || !ref(k->InverseBindMatrices, (u64)joints * 64, "inverse bind matrices outside the image"))
                return false;
            const bool again = checkedBefore(CHECK_JOINT_NAMES, names, (u64)joints);
            if (!again && !spend((u64)joints))
                return false;
            for (s32 j = 0; !again && j < joints; ++j)
                if (!str(names[j], false, "joint name"))
                    return false;
        }
        if (k->JointBoxCount > 0 && !ref(k->JointBoxes, (u64)joints * 24, "joint boxes outside the image"))
            return false;
        const s32 weights = k->WeightCount > 0 ? k->WeightCount : 0;
        if (weights && !ref(k->Weights, (u64)weights * 4, "skin weights outside the image"))
            return false;
        SMeshLoad mesh;
        if (!skinSource(urlTarget(k->Source), build.Mesh) || !meshLoad(build.Mesh, mesh))
            return false;
        build.Own = add(1 + (u64)joints, add(mesh.Buffers, mesh.Prefix));
        const u32 vertices = mesh.End;
        if (!vertices)
            return true;
        const u8* counts = ref(k->InfluenceCounts, vertices, "influence counts outside the image", 1);
        if (!counts)
            return false;
        if (checkedBefore(CHECK_INFLUENCES, counts, vertices, (uintptr_t)k->Influences.get(), (uintptr_t)joints,
                          (uintptr_t)weights))
            return true;
        if (!spend(vertices))
            return false;
        u64 influences = 0;
        for (u32 v = 0; v < vertices; ++v)
            influences += counts[v];
        if (!influences)
            return true;
        const u16* pairs = ref(k->Influences, influences * 4, "influences outside the image", 2);
        if (!pairs || !spend(influences))
            return false;
        for (u64 i = 0; i < influences; ++i)
            if ((s32)pairs[2 * i] >= joints || (s32)pairs[2 * i + 1] >= weights)
                return fail("influence names a joint or weight past its array");
        return true;
    }

    /// A morph's target list names geometries. The post-load step converts
    /// every target index; building the morph builds a mesh of every target
    /// and compares it with the base buffer by buffer.
    bool morph(const SController& c, SBuild& build)
    {
        const SMorph* m = reinterpret_cast<const SMorph*>(c.Body.get());
        SMeshLoad base;
        if (!skinSource(urlTarget(m->Source), build.Mesh) || !meshLoad(build.Mesh, base))
            return false;
        build.Own = 1 + base.Buffers;
        if (m->TargetCount <= 0)
            return true;
        const u64 targets = (u64)m->TargetCount;
        const res::Ptr<SGeometry>* slots = ref(m->Targets, targets * 4, "morph targets outside the image");
        if (!slots || !ref(m->Weights, targets * 4, "morph weights outside the image"))
            return false;
        SLoad* load;
        if (!checkedBefore(load, CHECK_MORPH_TARGETS, slots, targets)) {
            if (!spend(targets))
                return false;
            for (s32 i = 0; i < m->TargetCount; ++i) {
                if (!libRef(slots[i], Doc->Geometries, false))
                    return false;
                const SGeometry& g = Post ? *slots[i].get() : Doc->Geometries[slots[i].Offset];
                load->Once = add(load->Once, 1 + (g.Kind == 0 ? (u64)g.Mesh->Buffers.size() : 0));
            }
        }
        build.Own = add(build.Own, add(times(targets, 1 + base.Buffers), load->Once));
        return charge(targets);
    }

    bool emitters()
    {
        for (const SEmitter& e : Doc->Emitters) {
            if (!str(e.Id, true, "emitter id"))
                return false;
            const u32 extents = emitterExtentCount(e.Kind);
            if (extents && !ref(e.Extents, extents * 4u, "emitter extents outside the image"))
                return false;
            const u32 directions = emitterDirectionCount(e.DirectionKind);
            if (directions && !ref(e.DirectionValues, directions * 4u, "emitter direction outside the image"))
                return false;
        }
        return true;
    }

    bool forces()
    {
        for (const SForce& f : Doc->Forces) {
            if (!str(f.Id, true, "force id"))
                return false;
            const u32 bytes = SForce::parameterBytes(f.Kind);
            if (bytes && !ref(f.Parameters, bytes, "force parameters outside the image"))
                return false;
        }
        return true;
    }

    /// A node instance, and what building it does: a camera, light or force
    /// node; the mesh of the geometry or controller it names, with the
    /// sources a controller builds first, and its bindings; an emitter's
    /// bindings and the forces it looks up by name; a modular skin's body.
    bool instance(const SNodeInstance& in, u64& load)
    {
        load = 1;
        switch (in.Type) {
        case SNodeInstance::CAMERA:
        case SNodeInstance::LIGHT:
        case SNodeInstance::FORCE: {
            const SInstance* i = reinterpret_cast<const SInstance*>(ref(in.Instance, sizeof(SInstance), "instance outside the image"));
            return i && str(i->Url, true, "instance url");
        }
        case SNodeInstance::CONTROLLER:
        case SNodeInstance::GEOMETRY:
        case SNodeInstance::EMITTER: {
            const u64 bytes = in.Type == SNodeInstance::EMITTER ? sizeof(SInstanceEmitter) : sizeof(SInstanceGeometry);
            const SInstanceGeometry* i = reinterpret_cast<const SInstanceGeometry*>(
                ref(in.Instance, bytes, "instance outside the image"));
            u64 file = 0;
            if (!i || !str(i->Url, true, "instance url") || !name(i->File, file) || !library(i->Bindings, "bindings"))
                return false;
            // Only a geometry's bindings may name a material of another file,
            // which is looked up by its name.
            const bool geometry = in.Type == SNodeInstance::GEOMETRY;
            if (i->Bindings.size()) {
                SLoad* bindings;
                if (!checkedBefore(bindings, CHECK_BINDINGS, i->Bindings.begin(), (u64)i->Bindings.size(), geometry)) {
                    if (!spend((u64)i->Bindings.size()))
                        return false;
                    for (const SMaterialBinding& b : i->Bindings) {
                        u64 n = 0;
                        if (!name(b.File, n) || !str(b.Url, true, "binding url"))
                            return false;
                        const bool foreign = geometry && n;
                        if (!foreign && (b.Index < 0 || b.Index >= Doc->Materials.size()))
                            return fail("material index past the end of the library");
                        bindings->Once = add(bindings->Once, 1 + (foreign ? n : 0));
                    }
                }
                load = add(load, bindings->Once);
            }
            const SGeometry* g;
            const SController* c;
            if (in.Type == SNodeInstance::GEOMETRY) {
                // A geometry of another file is built from that file, found
                // by its name.
                if (file)
                    load = add(load, 1 + file);
                else if (!named(urlTarget(i->Url), g, c))
                    return false;
                else if (g && g->Kind == 0)
                    load = add(load, 1 + 2 * (u64)g->Mesh->Buffers.size());
                return true;
            }
            if (in.Type == SNodeInstance::CONTROLLER) {
                if (!named(urlTarget(i->Url), g, c))
                    return false;
                load = add(load, buildOf(c));
                return true;
            }
            const SInstanceEmitter* e = static_cast<const SInstanceEmitter*>(i);
            if (!library(e->Emitters, "emitter names"))
                return false;
            if (!e->Emitters.size())
                return true;
            SLoad* names;
            if (!checkedBefore(names, CHECK_EMITTER_NAMES, e->Emitters.begin(), (u64)e->Emitters.size())) {
                if (!spend((u64)e->Emitters.size()))
                    return false;
                for (const res::String& s : e->Emitters)
                    if (!str(s, true, "emitter name"))
                        return false;
                names->Once = (u64)e->Emitters.size();
            }
            load = add(load, names->Once);
            return true;
        }
        case SNodeInstance::MODULAR_SKIN:
            return modularSkin(*reinterpret_cast<const res::Ptr<SInstanceModularSkin>*>(&in.Instance), load);
        default:
            return true;
        }
    }

    /// A controller instance with its material bindings, what building it
    /// does, and the vertices and indices of its first buffer, which a
    /// modular skin merges.
    bool controllerInstance(const res::Ptr<SInstanceGeometry>& p, u64& build, u64& merge)
    {
        build = merge = 0;
        const SInstanceGeometry* i = ref(p, sizeof(SInstanceGeometry), "module instance outside the image");
        if (!i || !str(i->Url, false, "module url") || !library(i->Bindings, "bindings"))
            return false;
        if (i->Bindings.size() && !checkedBefore(CHECK_MODULE_BINDINGS, i->Bindings.begin(), (u64)i->Bindings.size())) {
            if (!spend((u64)i->Bindings.size()))
                return false;
            for (const SMaterialBinding& b : i->Bindings)
                if (b.Index < 0 || b.Index >= Doc->Materials.size())
                    return fail("material index past the end of the library");
        }
        const SGeometry* g;
        const SController* c;
        SMeshLoad mesh;
        if (!named(urlTarget(i->Url), g, c) ||
            !meshLoad(c ? Builds[(size_t)(c - Doc->Controllers.begin())].Mesh : nullptr, mesh))
            return false;
        build = add(1 + (u64)i->Bindings.size(), buildOf(c));
        merge = mesh.First;
        return true;
    }

    /// A modular skin. Building it looks every slot's default module up
    /// among all modules, builds the one chosen for each category and,
    /// after each, merges the first buffers of all chosen modules again.
    bool modularSkin(const res::Ptr<SInstanceModularSkin>& p, u64& load)
    {
        const SInstanceModularSkin* m = ref(p, sizeof(SInstanceModularSkin), "instance outside the image");
        if (!m)
            return false;
        if (m->CategoryCount < 0 || m->CategoryCount > MAX_MODULAR_SLOTS || m->FurtherSlots < 0 ||
            m->FurtherSlots > MAX_MODULAR_SLOTS - m->CategoryCount)
            return fail("modular skin slot count out of range");
        const u64 slots = (u64)m->CategoryCount + (u64)m->FurtherSlots;
        load = 1 + slots;
        if (m->CategoryCount == 0)
            return true;
        const u64 count = (u64)m->CategoryCount;
        const SModularCategory* categories =
            ref(m->Categories, count * sizeof(SModularCategory), "categories outside the image");
        if (!categories)
            return false;
        SLoad* body;
        if (!checkedBefore(body, CHECK_CATEGORIES, categories, count)) {
            if (!spend(count))
                return false;
            u64 modules = 0, builds = 0, merges = 0;
            for (s32 c = 0; c < m->CategoryCount; ++c) {
                const SModularCategory& cat = categories[c];
                if (!str(cat.Name, false, "category name") || !str(cat.DefaultModule, true, "default module"))
                    return false;
                if (cat.ModuleCount <= 0)
                    continue;
                const SModularModule* list =
                    ref(cat.Modules, (u64)cat.ModuleCount * sizeof(SModularModule), "modules outside the image");
                if (!list)
                    return false;
                // Which module a category chooses is decided by name as it
                // is built: the costliest one counts.
                SLoad* choice;
                if (!checkedBefore(choice, CHECK_MODULES, list, (u64)cat.ModuleCount)) {
                    if (!spend((u64)cat.ModuleCount))
                        return false;
                    for (s32 k = 0; k < cat.ModuleCount; ++k) {
                        u64 build, merge;
                        if (!controllerInstance(list[k].Instance, build, merge))
                            return false;
                        choice->Once = std::max(choice->Once, build);
                        choice->PerSlot = std::max(choice->PerSlot, merge);
                    }
                }
                modules = add(modules, (u64)cat.ModuleCount);
                builds = add(builds, choice->Once);
                merges = add(merges, choice->PerSlot);
            }
            body->PerSlot = add(1 + count, modules);
            body->Once = add(times(count, add(count, merges)), builds);
        }
        load = add(load, add(times(slots, body->PerSlot), body->Once));
        return true;
    }

    /// A node, and what building it does: its own scene node and name, its
    /// instances and its children.
    bool node(const SNode& n, s32 depth, u64& load)
    {
        if (depth > MAX_NODE_DEPTH)
            return fail("node tree too deep");
        if (++Visits > MAX_NODE_VISITS)
            return fail("node tree too large");
        u64 nameLength;
        if (!str(n.Id, true, "node id") || !str(n.Name, true, "node name") || !str(n.ScopeId, true, "node scope id") ||
            !length(n.Name, nameLength))
            return false;
        load = 1 + nameLength;
        if (n.UserProperty) {
            const SUserProperty* u = ref(n.UserProperty, sizeof(SUserProperty), "user property outside the image");
            if (!u || !str(u->Text, true, "user property"))
                return false;
        }
        if (n.Billboard && !ref(n.Billboard, sizeof(SBillboard), "billboard parameters outside the image"))
            return false;
        if (!library(n.Instances, "node instances") || !library(n.Children, "node children"))
            return false;
        // Children are walked on every path that reaches them (the visits
        // are limited); instance lists that nodes share are checked once.
        if (n.Instances.size()) {
            SLoad* list;
            if (!checkedBefore(list, CHECK_INSTANCES, n.Instances.begin(), (u64)n.Instances.size())) {
                if (!spend((u64)n.Instances.size()))
                    return false;
                for (const SNodeInstance& in : n.Instances) {
                    u64 one;
                    if (!instance(in, one))
                        return false;
                    list->Once = add(list->Once, one);
                }
            }
            load = add(load, list->Once);
        }
        for (const SNode& c : n.Children) {
            u64 child;
            if (!node(c, depth + 1, child))
                return false;
            load = add(load, child);
        }
        return true;
    }

    /// Visual scenes, and what building each does, for the scene instances
    /// that name the first visual scene of an id.
    bool visualScenes()
    {
        for (const SVisualScene& v : Doc->VisualScenes) {
            u64 load;
            if (!str(v.Id, true, "visual scene id") || !str(v.Name, true, "visual scene name") ||
                !length(v.Name, load) || !library(v.Nodes, "visual scene nodes"))
                return false;
            load = add(load, 1);
            for (const SNode& n : v.Nodes) {
                u64 built;
                if (!node(n, 0, built))
                    return false;
                load = add(load, built);
            }
            const c8* id = v.Id.c_str();
            if (!id || checkedBefore(CHECK_SCENE_ID, id, 0))
                continue;
            const std::string_view text(id);
            if (!spend(text.size()))
                return false;
            SceneIds.emplace(text, load);
        }
        return true;
    }

    /// Every scene instance builds the visual scene it names.
    bool sceneInstances()
    {
        for (const SSceneInstance& s : Doc->SceneInstances) {
            if (s.Type != 6)
                continue;
            const SInstance* i = ref(s.Instance, sizeof(SInstance), "scene instance outside the image");
            if (!i || !str(i->Url, true, "scene url"))
                return false;
            const c8* id = urlTarget(i->Url);
            if (!id)
                continue;
            auto known = SceneUrls.find(id);
            if (known == SceneUrls.end()) {
                const std::string_view text(id);
                if (!spend(text.size()))
                    return false;
                const auto scene = SceneIds.find(text);
                known = SceneUrls.emplace(id, scene != SceneIds.end() ? scene->second : 0).first;
            }
            if (!charge(known->second))
                return false;
        }
        return true;
    }

    const u8* Base;
    u32 Size;
    const SCollada* Doc = nullptr;
    bool Post = false;
    u32 Visits = 0;
    const c8* Problem = nullptr;
    /// The first geometry and controller of each id.
    std::unordered_map<std::string_view, const SGeometry*> GeometryIds;
    std::unordered_map<std::string_view, const SController*> ControllerIds;
    /// What each start of an id's text names among them.
    std::unordered_map<const c8*, std::pair<const SGeometry*, const SController*>> Named;
    /// Array checks passed so far, and what the load does with what they covered.
    std::unordered_map<SCheck, SLoad, SCheckHash> Passed;
    /// Elements read by array checks, and how many the image allows.
    u64 Work = 0;
    u64 WorkLimit;
    /// Elements the load walks, and how many the image allows.
    u64 Load = 0;
    u64 LoadLimit;
    /// One bit per image byte: set where a terminator is known to follow.
    std::vector<u64> Terminated;
    /// Where the source chain of a skin's source text ends, and what the
    /// buffers of each mesh ask of the meshes built over it.
    std::unordered_map<const c8*, const SGeometry*> SkinSources;
    std::unordered_map<const SMesh*, SMeshLoad> Meshes;
    /// Diffuse texture entries of each effect.
    std::vector<u64> EffectDiffuse;
    /// What building each controller does.
    std::vector<SBuild> Builds;
    /// What building the first visual scene of each id does, and what each
    /// start of a scene instance's URL text names.
    std::unordered_map<std::string_view, u64> SceneIds;
    std::unordered_map<const c8*, u64> SceneUrls;
};

} // namespace

const c8* validateDocument(const u8* image, u32 imageSize)
{
    if (!image || imageSize < res::File::HEADER_SIZE)
        return "shorter than the container header";
    return Checker(image, imageSize).run();
}

} // namespace collada
} // namespace zoz
