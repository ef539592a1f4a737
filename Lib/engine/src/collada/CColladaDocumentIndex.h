#pragma once

// Look-ups into the libraries of one loaded document by id, built once so
// that building a scene costs time in step with the document, not with the
// product of its references and its records.

#include "CTextNumbers.h"
#include "ResFile.h"
#include "zozTypes.h"

#include <unordered_map>

namespace zoz {
namespace collada {

struct SAnimation;
struct SCamera;
struct SCollada;
struct SController;
struct SEmitter;
struct SForce;
struct SGeometry;
struct SImage;
struct SLight;
struct SMaterial;
struct SVisualScene;

/// The records of a document by id. An id names the first record of its
/// library that carries it, as a scan in file order would find it; a null
/// id, or one no record carries, names nothing.
class CColladaDocumentIndex {
public:
    /// The document and the image it lies in (whose texts never change).
    CColladaDocumentIndex(const SCollada* document, const void* image, size_t imageSize);

    SVisualScene* getVisualScene(const c8* id) const;
    SCamera* getCamera(const c8* id) const;
    SLight* getLight(const c8* id) const;
    SImage* getImage(const c8* id) const;
    SMaterial* getMaterial(const c8* id) const;
    SGeometry* getGeometry(const c8* id) const;
    SController* getController(const c8* id) const;
    SEmitter* getEmitter(const c8* id) const;
    SForce* getForce(const c8* id) const;

    /// The first animated image whose sequence plays the animation, or null.
    const SImage* getSequenceImage(const SAnimation* animation) const;

    /// The first animation whose first channel targets the name with a
    /// matching type: either of the two rotation types matches the other,
    /// the four position types match each other, 256 matches every type
    /// with that bit, and any other type matches itself with the same
    /// sub-index.
    SAnimation* getAnimation(const c8* target, s32 type, u8 subType) const;

private:
    /// Record position in its library, by the number of its id.
    typedef std::unordered_map<s32, s32> IdMap;

    template <class T>
    void indexLibrary(IdMap& map, const T& library);
    template <class T>
    T* lookUp(const IdMap& map, const res::vector<T>& library, const c8* id) const;

    /// What a query for an animation keys on: the target's number, the kind
    /// of match, and for an exact match the type and sub-index.
    struct SAnimationKey {
        s32 Target;
        s32 Kind;
        s32 Type;
        s32 SubIndex;
        bool operator==(const SAnimationKey& o) const
        {
            return Kind == o.Kind && Type == o.Type && SubIndex == o.SubIndex && Target == o.Target;
        }
    };
    struct SAnimationKeyHash {
        size_t operator()(const SAnimationKey& k) const;
    };

    const SCollada* Document;
    CTextNumbers Texts;
    IdMap VisualScenes, Cameras, Lights, Images, Materials, Geometries, Controllers, Emitters, Forces;
    std::unordered_map<const SAnimation*, const SImage*> SequenceImages;
    std::unordered_map<SAnimationKey, s32, SAnimationKeyHash> Animations;
};

} // namespace collada
} // namespace zoz
