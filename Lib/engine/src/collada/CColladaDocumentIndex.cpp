/*
 * Answers lookups by id over a loaded document's libraries, and finds animations by target and
 * channel type, without scanning. The constructor does all the filling: texts become numbers
 * through one shared Texts table, and the maps tie those numbers to positions in the document's
 * vectors. The getters turn the query text into its number, look that up and return a pointer into
 * the document itself. The libraries must therefore keep their order and size while the index is
 * in use.
 */
#include "CColladaDocumentIndex.h"

#include "SColladaRecords.h"

#include <functional>

namespace zoz {
namespace collada {

namespace {

// The kind is part of the key, so one animation can be filed under several kinds without the
// entries colliding.
enum EAnimationMatch { MATCH_EXACT, MATCH_ROTATION, MATCH_POSITION, MATCH_FLAG_256 };

} // namespace

// Records whose text gets a negative number are left out, and emplace keeps the first record when
// an id repeats.
template <class T>
void CColladaDocumentIndex::indexLibrary(IdMap& map, const T& library)
{
    map.reserve((size_t)library.size());
    for (s32 i = 0; i < library.size(); ++i) {
        const s32 number = Texts.add(library[i].Id.c_str());
        if (number >= 0)
            map.emplace(number, i);
    }
}

template <class T>
T* CColladaDocumentIndex::lookUp(const IdMap& map, const res::vector<T>& library, const c8* id) const
{
    if (!Document)
        return nullptr;
    // Negative numbers are never stored, so an id that Texts reports as negative simply misses.
    const auto found = map.find(Texts.find(id));
    return found == map.end() ? nullptr : &library[found->second];
}

size_t CColladaDocumentIndex::SAnimationKeyHash::operator()(const SAnimationKey& k) const
{
    // Going through u32 keeps a negative value from being sign-extended in a 64-bit size_t. Target
    // 2 with MATCH_POSITION and zeros gives 2, 64, 1984, then 61504.
    size_t h = (size_t)(u32)k.Target;
    h = h * 31 + (size_t)k.Kind;
    h = h * 31 + (size_t)(u32)k.Type;
    return h * 31 + (size_t)(u32)k.SubIndex;
}

CColladaDocumentIndex::CColladaDocumentIndex(const SCollada* document, const void* image, size_t imageSize)
    : Document(document)
{
    // Set before the first add, so that the range is in place for every text indexed below.
    Texts.setStableRange(image, imageSize);
    if (!Document)
        return;
    indexLibrary(VisualScenes, Document->VisualScenes);
    indexLibrary(Cameras, Document->Cameras);
    indexLibrary(Lights, Document->Lights);
    indexLibrary(Images, Document->Images);
    indexLibrary(Materials, Document->Materials);
    indexLibrary(Geometries, Document->Geometries);
    indexLibrary(Controllers, Document->Controllers);
    indexLibrary(Emitters, Document->Emitters);
    indexLibrary(Forces, Document->Forces);

    // Keyed by the address of the sequence's own animation record, so getSequenceImage finds
    // nothing for a copy of it.
    for (const SImage& image : Document->Images)
        if (image.Animated && image.Sequence)
            SequenceImages.emplace(&image.Sequence->Animation, &image);

    // Each animation answers every kind of query its first channel matches;
    // the earliest animation keeps a key.
    const res::vector<SAnimation>& animations = Document->Animations;
    for (s32 i = 0; i < animations.size(); ++i) {
        const SAnimation& a = animations[i];
        // Only the first channel counts; an animation without channels is not indexed.
        const SChannel* channel = a.ChannelCount > 0 ? a.Channels.get() : nullptr;
        const s32 name = channel ? Texts.add(channel->Target.c_str()) : -1;
        if (name < 0)
            continue;
        const s32 t = channel->Type;
        if (t == 5 || t == 9)
            Animations.emplace(SAnimationKey{name, MATCH_ROTATION, 0, 0}, i);
        if (t >= 1 && t <= 4)
            Animations.emplace(SAnimationKey{name, MATCH_POSITION, 0, 0}, i);
        // A bit test, unlike the ranges above: type 0x105 is filed here and as exact, but not as
        // rotation although its low byte is 5.
        if ((t & 0x100) != 0)
            Animations.emplace(SAnimationKey{name, MATCH_FLAG_256, 0, 0}, i);
        Animations.emplace(SAnimationKey{name, MATCH_EXACT, t, channel->SubIndex}, i);
    }
}

SVisualScene* CColladaDocumentIndex::getVisualScene(const c8* id) const
{
    // Document is tested here because the library argument is read from it before lookUp runs.
    return Document ? lookUp(VisualScenes, Document->VisualScenes, id) : nullptr;
}

SCamera* CColladaDocumentIndex::getCamera(const c8* id) const
{
    return Document ? lookUp(Cameras, Document->Cameras, id) : nullptr;
}

SLight* CColladaDocumentIndex::getLight(const c8* id) const
{
    return Document ? lookUp(Lights, Document->Lights, id) : nullptr;
}

SImage* CColladaDocumentIndex::getImage(const c8* id) const
{
    return Document ? lookUp(Images, Document->Images, id) : nullptr;
}

SMaterial* CColladaDocumentIndex::getMaterial(const c8* id) const
{
    return Document ? lookUp(Materials, Document->Materials, id) : nullptr;
}

SGeometry* CColladaDocumentIndex::getGeometry(const c8* id) const
{
    return Document ? lookUp(Geometries, Document->Geometries, id) : nullptr;
}

SController* CColladaDocumentIndex::getController(const c8* id) const
{
    return Document ? lookUp(Controllers, Document->Controllers, id) : nullptr;
}

SEmitter* CColladaDocumentIndex::getEmitter(const c8* id) const
{
    return Document ? lookUp(Emitters, Document->Emitters, id) : nullptr;
}

SForce* CColladaDocumentIndex::getForce(const c8* id) const
{
    return Document ? lookUp(Forces, Document->Forces, id) : nullptr;
}

const SImage* CColladaDocumentIndex::getSequenceImage(const SAnimation* animation) const
{
    const auto found = SequenceImages.find(animation);
    return found == SequenceImages.end() ? nullptr : found->second;
}

// Types 5 and 9 are interchangeable, as are 1 to 4, and subType is ignored for these and for 256.
// A query for 5 can thus return an animation of type 9 if it comes first. Other types must match
// both type and subType.
SAnimation* CColladaDocumentIndex::getAnimation(const c8* target, s32 type, u8 subType) const
{
    if (!Document || !target)
        return nullptr;
    const s32 name = Texts.find(target);
    if (name < 0)
        return nullptr;
    SAnimationKey key{name, MATCH_EXACT, type, subType};
    if (type == 5 || type == 9)
        key = {key.Target, MATCH_ROTATION, 0, 0};
    else if (type >= 1 && type <= 4)
        key = {key.Target, MATCH_POSITION, 0, 0};
    else if (type == 256)
        key = {key.Target, MATCH_FLAG_256, 0, 0};
    const auto found = Animations.find(key);
    return found == Animations.end() ? nullptr : &Document->Animations[found->second];
}

} // namespace collada
} // namespace zoz
