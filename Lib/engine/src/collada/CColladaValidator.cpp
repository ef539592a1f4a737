#include "CColladaValidator.h"

#include "CAnimationTrack.h"
#include "SColladaRecords.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
    CHECK_CONTROLLER_ID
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
    Checker(const u8* image, u32 size) : Base(image), Size(size), WorkLimit(WORK_PER_BYTE * size + MIN_WORK) {}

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
        return !Passed.insert(SCheck{kind, count, reinterpret_cast<uintptr_t>(at), {c0, c1, c2}}).second;
    }

    /// Counts elements about to be read against the work limit.
    bool spend(u64 elements)
    {
        Work += elements;
        return Work <= WorkLimit || fail("records read shared data too many times");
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

    bool name(const res::String& s)
    {
        if (!str(s, true, "file name"))
            return false;
        const c8* t = s.c_str();
        if (!t || checkedBefore(CHECK_FILE_NAME, t, 0))
            return true;
        if (!spend(std::strlen(t)))
            return false;
        return isConfinedName(t) || fail("file name leaves the bundle (absolute or \"..\")");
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

    bool animations()
    {
        for (const SAnimation& a : Doc->Animations)
            if (!animation(a) || !keyValues(a))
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

    bool images()
    {
        for (const SImage& im : Doc->Images) {
            if (!str(im.Id, true, "image id") || !name(im.FileName))
                return false;
            if (!im.Animated)
                continue;
            const SImageSequence* q = ref(im.Sequence, sizeof(SImageSequence), "image sequence outside the image");
            if (!q || !animation(q->Animation))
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
                if (checkedBefore(CHECK_FRAME_NAMES, names, (u64)frames))
                    continue;
                if (!spend((u64)frames))
                    return false;
                for (s32 k = 0; k < frames; ++k)
                    if (!name(names[k]))
                        return false;
            }
        }
        return true;
    }

    bool textureList(const SColorOrTexture& p, const SEffect& e, bool indexed)
    {
        if (!p.isTexture())
            return !p.Value || ref(p.Value, 4, "colour outside the image", 1);
        const STextureList* list = reinterpret_cast<const STextureList*>(
            ref(p.Value, sizeof(STextureList), "texture list outside the image"));
        if (!list)
            return false;
        if (list->Count <= 0)
            return true;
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
            if (!textureList(e.Ambient, e, true) || !textureList(e.Diffuse, e, true) ||
                !textureList(e.Specular, e, true) || !textureList(e.Emission, e, false) ||
                !textureList(e.Fifth, e, true) || !textureList(e.Transparent, e, true))
                return false;
        }
        return true;
    }

    bool materials()
    {
        for (const SMaterial& m : Doc->Materials) {
            if (!str(m.Id, true, "material id") || !libRef(m.Effect, Doc->Effects, false) ||
                !libRef(m.BaseImage, Doc->Images, true) || !libRef(m.ReflectionImage, Doc->Images, true))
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
            const SMesh* m = ref(g.Mesh, sizeof(SMesh), "mesh outside the image");
            if (!m || !mesh(*m))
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
        for (const SController& c : Doc->Controllers) {
            if (c.Kind == 0 && !skin(c))
                return false;
            if (c.Kind != 1)
                continue;
            // A morph: its target list names geometries.
            const SMorph* m = reinterpret_cast<const SMorph*>(c.Body.get());
            if (m->TargetCount <= 0)
                continue;
            const res::Ptr<SGeometry>* slots =
                ref(m->Targets, (u64)m->TargetCount * 4, "morph targets outside the image");
            if (!slots || !ref(m->Weights, (u64)m->TargetCount * 4, "morph weights outside the image"))
                return false;
            if (checkedBefore(CHECK_MORPH_TARGETS, slots, (u64)m->TargetCount))
                continue;
            if (!spend((u64)m->TargetCount))
                return false;
            for (s32 i = 0; i < m->TargetCount; ++i)
                if (!libRef(slots[i], Doc->Geometries, false))
                    return false;
        }
        return true;
    }

    /// Vertices a skin of the mesh reads influences for: up to the end of
    /// its last buffer's vertex range. False when the work limit is reached.
    bool skinnedVertices(const SGeometry* g, u32& end)
    {
        end = 0;
        const SMesh* m = g && g->Kind == 0 ? g->Mesh.get() : nullptr;
        if (!m)
            return true;
        const auto known = VertexEnds.find(m);
        if (known != VertexEnds.end()) {
            end = known->second;
            return true;
        }
        if (!spend((u64)m->Buffers.size()))
            return false;
        for (s32 i = 0; i < m->Buffers.size(); ++i) {
            const s32 last = (s32)m->Buffers[i].LastVertex + 1;
            end = last > (s32)end ? (u32)last : end;
        }
        VertexEnds.emplace(m, end);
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
            const std::string_view text(id);
            if (!spend(text.size()))
                return false;
            const auto g = GeometryIds.find(text);
            if (g != GeometryIds.end() && g->second->Kind == 0) {
                found = g->second;
                break;
            }
            const auto c = ControllerIds.find(text);
            if (c == ControllerIds.end())
                break;
            const SController& controller = *c->second;
            if (controller.Kind == 0)
                id = urlTarget(reinterpret_cast<const SSkin*>(controller.Body.get())->Source);
            else if (controller.Kind == 1)
                id = urlTarget(reinterpret_cast<const SMorph*>(controller.Body.get())->Source);
            else
                break;
        }
        SkinSources.emplace(start, found);
        return true;
    }

    /// Every joint, inverse bind matrix, influence, weight index and joint
    /// box of a skin lies inside the image and its arrays.
    bool skin(const SController& c)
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
        const SGeometry* source = nullptr;
        u32 vertices = 0;
        if (!skinSource(urlTarget(k->Source), source) || !skinnedVertices(source, vertices))
            return false;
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

    bool instance(const SNodeInstance& in)
    {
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
            if (!i || !str(i->Url, true, "instance url") || !name(i->File) || !library(i->Bindings, "bindings"))
                return false;
            // Only a geometry's bindings may name a material of another file.
            const bool geometry = in.Type == SNodeInstance::GEOMETRY;
            if (i->Bindings.size() && !checkedBefore(CHECK_BINDINGS, i->Bindings.begin(), (u64)i->Bindings.size(), geometry)) {
                if (!spend((u64)i->Bindings.size()))
                    return false;
                for (const SMaterialBinding& b : i->Bindings) {
                    if (!name(b.File) || !str(b.Url, true, "binding url"))
                        return false;
                    const bool foreign = geometry && b.File.c_str() && b.File.c_str()[0];
                    if (!foreign && (b.Index < 0 || b.Index >= Doc->Materials.size()))
                        return fail("material index past the end of the library");
                }
            }
            if (in.Type == SNodeInstance::EMITTER) {
                const SInstanceEmitter* e = static_cast<const SInstanceEmitter*>(i);
                if (!library(e->Emitters, "emitter names"))
                    return false;
                if (!e->Emitters.size() || checkedBefore(CHECK_EMITTER_NAMES, e->Emitters.begin(), (u64)e->Emitters.size()))
                    return true;
                if (!spend((u64)e->Emitters.size()))
                    return false;
                for (const res::String& s : e->Emitters)
                    if (!str(s, true, "emitter name"))
                        return false;
            }
            return true;
        }
        case SNodeInstance::MODULAR_SKIN:
            return modularSkin(*reinterpret_cast<const res::Ptr<SInstanceModularSkin>*>(&in.Instance));
        default:
            return true;
        }
    }

    /// Controller instances with their material bindings.
    bool controllerInstance(const res::Ptr<SInstanceGeometry>& p)
    {
        const SInstanceGeometry* i = ref(p, sizeof(SInstanceGeometry), "module instance outside the image");
        if (!i || !str(i->Url, false, "module url") || !library(i->Bindings, "bindings"))
            return false;
        if (!i->Bindings.size() || checkedBefore(CHECK_MODULE_BINDINGS, i->Bindings.begin(), (u64)i->Bindings.size()))
            return true;
        if (!spend((u64)i->Bindings.size()))
            return false;
        for (const SMaterialBinding& b : i->Bindings)
            if (b.Index < 0 || b.Index >= Doc->Materials.size())
                return fail("material index past the end of the library");
        return true;
    }

    bool modularSkin(const res::Ptr<SInstanceModularSkin>& p)
    {
        const SInstanceModularSkin* m = ref(p, sizeof(SInstanceModularSkin), "instance outside the image");
        if (!m)
            return false;
        if (m->CategoryCount < 0 || m->CategoryCount > MAX_MODULAR_SLOTS || m->FurtherSlots < 0 ||
            m->FurtherSlots > MAX_MODULAR_SLOTS - m->CategoryCount)
            return fail("modular skin slot count out of range");
        if (m->CategoryCount == 0)
            return true;
        const SModularCategory* categories =
            ref(m->Categories, (u64)m->CategoryCount * sizeof(SModularCategory), "categories outside the image");
        if (!categories)
            return false;
        if (checkedBefore(CHECK_CATEGORIES, categories, (u64)m->CategoryCount))
            return true;
        if (!spend((u64)m->CategoryCount))
            return false;
        for (s32 c = 0; c < m->CategoryCount; ++c) {
            const SModularCategory& cat = categories[c];
            if (!str(cat.Name, false, "category name") || !str(cat.DefaultModule, true, "default module"))
                return false;
            if (cat.ModuleCount <= 0)
                continue;
            const SModularModule* modules =
                ref(cat.Modules, (u64)cat.ModuleCount * sizeof(SModularModule), "modules outside the image");
            if (!modules)
                return false;
            if (checkedBefore(CHECK_MODULES, modules, (u64)cat.ModuleCount))
                continue;
            if (!spend((u64)cat.ModuleCount))
                return false;
            for (s32 k = 0; k < cat.ModuleCount; ++k)
                if (!controllerInstance(modules[k].Instance))
                    return false;
        }
        return true;
    }

    bool node(const SNode& n, s32 depth)
    {
        if (depth > MAX_NODE_DEPTH)
            return fail("node tree too deep");
        if (++Visits > MAX_NODE_VISITS)
            return fail("node tree too large");
        if (!str(n.Id, true, "node id") || !str(n.Name, true, "node name") || !str(n.ScopeId, true, "node scope id"))
            return false;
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
        if (n.Instances.size() && !checkedBefore(CHECK_INSTANCES, n.Instances.begin(), (u64)n.Instances.size())) {
            if (!spend((u64)n.Instances.size()))
                return false;
            for (const SNodeInstance& in : n.Instances)
                if (!instance(in))
                    return false;
        }
        for (const SNode& c : n.Children)
            if (!node(c, depth + 1))
                return false;
        return true;
    }

    bool visualScenes()
    {
        for (const SVisualScene& v : Doc->VisualScenes) {
            if (!str(v.Id, true, "visual scene id") || !str(v.Name, true, "visual scene name") ||
                !library(v.Nodes, "visual scene nodes"))
                return false;
            for (const SNode& n : v.Nodes)
                if (!node(n, 0))
                    return false;
        }
        return true;
    }

    bool sceneInstances()
    {
        for (const SSceneInstance& s : Doc->SceneInstances) {
            if (s.Type != 6)
                continue;
            const SInstance* i = ref(s.Instance, sizeof(SInstance), "scene instance outside the image");
            if (!i || !str(i->Url, true, "scene url"))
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
    /// Array checks passed so far.
    std::unordered_set<SCheck, SCheckHash> Passed;
    /// Elements read by array checks, and how many the image allows.
    u64 Work = 0;
    u64 WorkLimit;
    /// One bit per image byte: set where a terminator is known to follow.
    std::vector<u64> Terminated;
    /// Where the source chain of a skin's source text ends, and the vertex
    /// count a skin of each mesh covers.
    std::unordered_map<const c8*, const SGeometry*> SkinSources;
    std::unordered_map<const SMesh*, u32> VertexEnds;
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
