/*
 * Declares one virtual creation call per kind of scene object, so a single override changes one
 * class and leaves the rest alone. The calls fall into stages: some return a mesh, others take a
 * finished mesh and return a node for it, and the remaining ones go directly from a record to an
 * object. The scene root is a parameter of the calls whose objects work with shared scene data, so
 * it is created before them.
 */
#pragma once

// Decides the class of every object the database builds. A caller that wants
// other classes derives and overrides the operations it cares about. Every
// created object comes with one reference for the caller, or is null.

#include "CColladaDatabase.h"
#include "CColladaDeclarations.h"
#include "ResFile.h"

namespace zoz {
namespace scene {
// Names are enough for these types, because the declarations below use them only through pointers.
class ISceneNode;
class IColladaMesh;
} // namespace scene

namespace collada {

class CRootSceneNode;
struct SCamera;
struct SEmitter;
struct SForce;
struct SLight;
struct SMaterial;
struct SLibraryAnimationClips;

// The class has no data members, so one factory can serve several databases. An override must
// repeat the parameter list exactly, or it hides the base method and the default class is still
// built.
class CColladaFactory {
public:
    // Virtual, so that a derived factory can be deleted through a pointer to this class.
    virtual ~CColladaFactory() {}

    /// Never called by the database.
    virtual CAnimationTrack* createAnimation();
    virtual ISceneNodeAnimator* createAnimator(const CColladaDatabase& database, const SLibraryAnimationClips* clips);
    virtual scene::ISceneNode* createLight(const CColladaDatabase& database, const SLight* light);
    // Returns the material already filled in, not just constructed; an override has to do the
    // same.
    virtual CMaterial* createMaterial(const CColladaDatabase& database, const SMaterial* material, IRootSceneNode* root);
    virtual scene::IColladaMesh* createGeometry(const CColladaDatabase& database, const SGeometry* geometry);
    virtual scene::IColladaMesh* createMorph(const CColladaDatabase& database, const SController* controller);
    virtual scene::ISceneNode* createNode(const CColladaDatabase& database, const SNode* node);
    virtual scene::ISceneNode* createBillboard(const CColladaDatabase& database, const SNode* node);
    virtual scene::ISceneNode* createCameraNode(const CColladaDatabase& database, const SCamera* camera);
    // The three mesh node calls share one signature and differ only in the node class, so the
    // choice between plain, skinned and modular lies with the caller.
    virtual scene::ISceneNode* createMeshNode(const CColladaDatabase& database, scene::IColladaMesh* mesh,
                                              IRootSceneNode* root, const void* userProperty);
    virtual scene::ISceneNode* createSkinNode(const CColladaDatabase& database, scene::IColladaMesh* mesh,
                                              IRootSceneNode* root, const void* userProperty);
    virtual scene::ISceneNode* createModularSkinNode(const CColladaDatabase& database, scene::IColladaMesh* mesh,
                                                     IRootSceneNode* root, const void* userProperty);
    // Returns the concrete root class, so an override can only supply that class or one derived
    // from it.
    virtual CRootSceneNode* createScene(const CColladaDatabase& database);
    virtual scene::IColladaMesh* createSkin(const CColladaDatabase& database, const SController* controller,
                                            const res::vector<res::String>* names, IRootSceneNode* root);
    virtual scene::IColladaMesh* createModularSkin(const CColladaDatabase& database,
                                                   const SInstanceModularSkin* instance, IRootSceneNode* root);
    virtual scene::ISceneNode* createParticleSystem(const CColladaDatabase& database, const SEmitter* emitter,
                                                    const res::vector<res::String>* names, IRootSceneNode* root);
    virtual scene::ISceneNode* createParticleSystemGravityForce(const CColladaDatabase& database, const SForce* force);
    virtual scene::ISceneNode* createParticleSystemWindForce(const CColladaDatabase& database, const SForce* force);
    virtual scene::ISceneNode* createParticleSystemDeflectorForce(const CColladaDatabase& database, const SForce* force);
};

} // namespace collada
} // namespace zoz
