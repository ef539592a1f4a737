#pragma once

// The handle through which a loaded binary Collada file is read and turned
// into engine objects, and the part every object built from a file embeds.

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace io {
class IReadFile;
}
namespace video {
class ITexture;
}
namespace scene {
class ISceneNode;
class IColladaMesh;
} // namespace scene

namespace collada {

class CColladaFactory;
class CMaterial;
class CResFile;
class IRootSceneNode;
class ISceneNodeAnimator;
class CAnimationTrack;
class IAnimationTrackEx;
struct SAnimation;
struct SChannel;
struct SCollada;
struct SController;
struct SGeometry;
struct SImage;
struct SInstanceEmitter;
struct SInstanceGeometry;
struct SNode;
struct SVisualScene;

/// A loaded file and the factory that builds objects from it. Copying takes
/// a reference on the file; destroying gives it back and, with auto-unload
/// on, lets a file that only the cache still holds leave the cache.
class CColladaDatabase {
public:
    CColladaDatabase() : File(nullptr), Factory(nullptr) {}
    CColladaDatabase(CResFile* file, CColladaFactory* factory);
    CColladaDatabase(const CColladaDatabase& other);
    CColladaDatabase& operator=(const CColladaDatabase& other);
    ~CColladaDatabase();

    CResFile* getResFile() const { return File; }
    CColladaFactory* getFactory() const { return Factory; }
    SCollada* getDocument() const;

    /// Loads or finds the file, builds its scene (and, when asked, its
    /// animator, added to the root). The root with one reference, or null.
    static scene::ISceneNode* constructScene(const c8* fileName, bool withAnimator,
                                             CColladaFactory* factory = &DefaultFactory);
    static scene::ISceneNode* constructScene(io::IReadFile* file, bool withAnimator,
                                             CColladaFactory* factory = &DefaultFactory);
    /// The file's animator with one reference, or null.
    static ISceneNodeAnimator* constructAnimator(const c8* fileName, CColladaFactory* factory = &DefaultFactory);

    /// The shared track kind of a channel's type, or null.
    static IAnimationTrackEx* getAnimationTrackEx(const SChannel* channel);
    static IAnimationTrackEx* getAnimationTrackEx(const SAnimation* animation);

    scene::ISceneNode* constructScene() const;
    ISceneNodeAnimator* constructAnimator() const;
    scene::ISceneNode* constructVisualScene(const SVisualScene* scene, IRootSceneNode* root) const;
    scene::ISceneNode* constructNode(const SNode* node, IRootSceneNode* root) const;

    scene::IColladaMesh* constructGeometry(const SGeometry* geometry, IRootSceneNode* root) const;
    scene::IColladaMesh* constructGeometry(const c8* id, IRootSceneNode* root) const;
    /// A geometry of another file, named relative to this one.
    scene::IColladaMesh* constructGeometry(const c8* fileName, const c8* id, IRootSceneNode* root) const;
    /// An instanced geometry with its material bindings.
    scene::IColladaMesh* constructGeometry(const SInstanceGeometry* instance, IRootSceneNode* root) const;

    scene::IColladaMesh* constructController(const SController* controller, IRootSceneNode* root) const;
    scene::IColladaMesh* constructController(const c8* id, IRootSceneNode* root) const;
    scene::IColladaMesh* constructController(const SInstanceGeometry* instance, IRootSceneNode* root) const;

    CMaterial* constructMaterial(const c8* id, IRootSceneNode* root) const;
    class CImage* constructImage(const c8* id, IRootSceneNode* root) const;
    scene::ISceneNode* constructEmitter(const SInstanceEmitter* instance, IRootSceneNode* root) const;
    CAnimationTrack* constructAnimation(const SAnimation* animation) const;

    SAnimation* getAnimation(s32 i) const;
    SGeometry* getGeometry(s32 i) const;
    SController* getController(s32 i) const;
    const c8* getVersion() const;
    /// The first animation whose first channel targets name with a matching type.
    SAnimation* getAnimation(const c8* target, s32 type, u8 subType) const;

    static CColladaFactory DefaultFactory;
    static bool OptimizeSceneNodes;
    static int VersionCheckBehavior;

private:
    CResFile* File;
    CColladaFactory* Factory;
};

/// The part every Collada object embeds: its id and its file's handle.
class IObject {
public:
    IObject() : Id("") {}
    explicit IObject(const CColladaDatabase& database) : Id(""), Database(database) {}

    const c8* getId() const { return Id; }
    void setId(const c8* id) { Id = id ? id : ""; }
    const CColladaDatabase& getDatabase() const { return Database; }

protected:
    const c8* Id;
    CColladaDatabase Database;
};

/// An image of a file: its texture (held by the file) and its record.
class CImage : public IReferenceCounted, public IObject {
public:
    CImage(const CColladaDatabase& database, const SImage* record, video::ITexture* texture);

    const SImage* getRecord() const { return Record; }
    /// The texture shown now: the image's texture, or an animated image's
    /// current frame.
    video::ITexture* getCurrentTexture() const { return Texture; }
    void setCurrentTexture(video::ITexture* texture) { Texture = texture; }
    /// The slot an image-list track writes the current frame into.
    video::ITexture** getCurrentTextureSlot() { return &Texture; }

private:
    const SImage* Record;
    video::ITexture* Texture;
};

} // namespace collada
} // namespace zoz
