/*
 * Builds the default class for each kind of scene object, turning a request into a concrete type.
 * Apart from the null animation track, each method constructs one class from the arguments it
 * needs and hands it back; only materials take a second step after construction. Meshes and the
 * nodes that show them are separate calls, so a mesh has to exist before its node. Nothing is
 * remembered between calls, so their order matters only through the objects passed in.
 */
#include "CColladaFactory.h"

#include "CColladaForceSceneNodes.h"
#include "CColladaParticleSystemSceneNode.h"

#include "CColladaBillboardSceneNode.h"
#include "CColladaCameraSceneNode.h"
#include "CColladaLightSceneNode.h"
#include "CColladaMaterial.h"
#include "CColladaMesh.h"
#include "CColladaMeshSceneNode.h"
#include "CColladaModularSkinnedMesh.h"
#include "CColladaMorphingMesh.h"
#include "CModularSkinnedMeshSceneNode.h"
#include "CColladaSkinnedMesh.h"
#include "CSkinnedMeshSceneNode.h"
#include "CSceneNodeAnimator.h"
#include "CRootSceneNode.h"

namespace zoz {
namespace collada {

// Gives null, so a caller must be ready to get no track unless a derived factory overrides this.
CAnimationTrack* CColladaFactory::createAnimation() { return nullptr; }

ISceneNodeAnimator* CColladaFactory::createAnimator(const CColladaDatabase& database, const SLibraryAnimationClips* clips)
{
    return new CSceneNodeAnimator(database, clips);
}

// The unqualified class name finds the one in this namespace, which takes a record, and not its
// base of the same name in the scene namespace.
scene::ISceneNode* CColladaFactory::createLight(const CColladaDatabase& database, const SLight* light)
{
    return new CLightSceneNode(database, light);
}

CMaterial* CColladaFactory::createMaterial(const CColladaDatabase& database, const SMaterial* material, IRootSceneNode* root)
{
    CMaterial* m = new CMaterial(database, material);
    // The constructor only sets the id and keeps the record. Without this call the material would
    // carry none of the record's textures, colours or flags. The root serves to find and register
    // animated images; with a null root those entries get no image object.
    m->prepareMaterial(root);
    return m;
}

scene::IColladaMesh* CColladaFactory::createGeometry(const CColladaDatabase& database, const SGeometry* geometry)
{
    // The mesh's buffers point into the geometry record, so the document has to stay loaded for as
    // long as the mesh lives.
    return new scene::CColladaMesh(database, geometry);
}

// Morphs are described by a controller instead of a geometry, but come back through the same mesh
// interface, so the node calls can take either.
scene::IColladaMesh* CColladaFactory::createMorph(const CColladaDatabase& database, const SController* controller)
{
    return new scene::CColladaMorphingMesh(database, controller, true, nullptr);
}

scene::ISceneNode* CColladaFactory::createNode(const CColladaDatabase& database, const SNode* node)
{
    return new CSceneNode(database, node);
}

// Takes the same record type as createNode. Nothing here looks at the record to choose between
// them, so the caller decides by which method it calls.
scene::ISceneNode* CColladaFactory::createBillboard(const CColladaDatabase& database, const SNode* node)
{
    return new CBillboardSceneNode(database, node);
}

scene::ISceneNode* CColladaFactory::createCameraNode(const CColladaDatabase& database, const SCamera* camera)
{
    return new CCameraSceneNode(database, camera);
}

scene::ISceneNode* CColladaFactory::createMeshNode(const CColladaDatabase& database, scene::IColladaMesh* mesh,
                                                   IRootSceneNode* root, const void* userProperty)
{
    (void)database;
    (void)userProperty;
    // Starts with an identity placement: position 0, rotation (0, 0, 0, 1) and scale 1. The
    // database and the user property are not needed for this class, but an overriding factory
    // receives them.
    return new scene::CColladaMeshSceneNode(mesh, root, nullptr, -1, core::vector3d<f32>(0, 0, 0),
                                            core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1));
}

scene::ISceneNode* CColladaFactory::createSkinNode(const CColladaDatabase& database, scene::IColladaMesh* mesh,
                                                   IRootSceneNode* root, const void* userProperty)
{
    (void)database;
    (void)userProperty;
    // Same identity start as a plain mesh node; only the node class differs.
    return new CSkinnedMeshSceneNode(mesh, root, nullptr, -1, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1),
                                     core::vector3d<f32>(1, 1, 1));
}

scene::ISceneNode* CColladaFactory::createModularSkinNode(const CColladaDatabase& database, scene::IColladaMesh* mesh,
                                                          IRootSceneNode* root, const void* userProperty)
{
    (void)database;
    (void)userProperty;
    return new CModularSkinnedMeshSceneNode(mesh, root, nullptr, -1, core::vector3d<f32>(0, 0, 0),
                                            core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1));
}

CRootSceneNode* CColladaFactory::createScene(const CColladaDatabase& database) { return new CRootSceneNode(database); }

// The names and the root go straight to the mesh, with no test here for null.
scene::IColladaMesh* CColladaFactory::createSkin(const CColladaDatabase& database, const SController* controller,
                                                 const res::vector<res::String>* names, IRootSceneNode* root)
{
    return new scene::CColladaSkinnedMesh(database, controller, names, root, true, nullptr);
}

// Works from the instance record, not from a single controller as createSkin does.
scene::IColladaMesh* CColladaFactory::createModularSkin(const CColladaDatabase& database,
                                                        const SInstanceModularSkin* instance, IRootSceneNode* root)
{
    return new scene::CColladaModularSkinnedMesh(database, instance, root, -1, true, nullptr);
}

scene::ISceneNode* CColladaFactory::createParticleSystem(const CColladaDatabase& database, const SEmitter* emitter,
                                                         const res::vector<res::String>* names, IRootSceneNode* root)
{
    return new CParticleSystemSceneNode(database, emitter, names, root);
}

// The record's Kind is not tested here. The gravity node takes its type word only when Kind is 0,
// so the caller has to match the call to the record.
scene::ISceneNode* CColladaFactory::createParticleSystemGravityForce(const CColladaDatabase& database, const SForce* force)
{
    return new particle_system::CGravityForceSceneNode(database, force);
}

// As with gravity, the caller picks the call; the wind node expects Kind 1 for its type word.
scene::ISceneNode* CColladaFactory::createParticleSystemWindForce(const CColladaDatabase& database, const SForce* force)
{
    return new particle_system::CWindForceSceneNode(database, force);
}

// The deflector node reads seven floats from the record and takes 0 for those its parameter block
// does not hold.
scene::ISceneNode* CColladaFactory::createParticleSystemDeflectorForce(const CColladaDatabase& database, const SForce* force)
{
    return new particle_system::CDeflectorForceSceneNode(database, force);
}

} // namespace collada
} // namespace zoz
