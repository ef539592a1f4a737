/*
 * Turns the records of a loaded Collada file into live objects: scene nodes, meshes, materials,
 * images and animation tracks. A handle pairs a file with a factory; records are found through the
 * file's index and the factory makes most of the objects. Scene building runs from visual scenes
 * down through nodes to their instances, charging a budget kept by the root and filling the root's
 * registries; skins, particle systems and camera targets are tied up once the tree is complete.
 * Built nodes, meshes and tracks come back with a reference that the caller must drop.
 */
#include "CColladaDatabase.h"

#include "CAnimationTrackKinds.h"
#include "CColladaCameraSceneNode.h"

#include "CColladaFactory.h"
#include "CColladaMaterial.h"
#include "CColladaParticleSystemSceneNode.h"
#include "CColladaMesh.h"
#include "CColladaMeshSceneNode.h"
#include "CColladaSceneNode.h"
#include "CColladaMorphingMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "CSceneNodeAnimator.h"
#include "ECullingTypes.h"
#include "SColladaRecords.h"
#include "PSParticleSystem.h"
#include "os.h"

#include <algorithm>
#include <cstring>

namespace zoz {
namespace collada {

// Serves callers that pass no factory, and geometry and materials taken from other files.
CColladaFactory CColladaDatabase::DefaultFactory;
// When set, a node with exactly one instance is replaced by the object of that instance; see
// constructNode.
bool CColladaDatabase::OptimizeSceneNodes = false;
int CColladaDatabase::VersionCheckBehavior = 0;

namespace {

// Null and empty strings both count as no text.
bool hasText(const res::String& s) { return s.c_str() && s.c_str()[0]; }

const s32 MAX_CONTROLLER_DEPTH = 8;

} // namespace

// ---- handle ----

CColladaDatabase::CColladaDatabase(CResFile* file, CColladaFactory* factory) : File(file), Factory(factory)
{
    // A file whose count is not above zero is used without a reference, and the destructor applies
    // the same test before it lets go.
    if (File && File->getReferenceCount() > 0)
        File->grab();
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase& other) : File(other.File), Factory(other.Factory)
{
    if (File && File->getReferenceCount() > 0)
        File->grab();
}

CColladaDatabase& CColladaDatabase::operator=(const CColladaDatabase& other)
{
    if (this != &other) {
        // The copy takes the new file first; after the swaps its destructor releases the old one.
        CColladaDatabase copy(other);
        std::swap(File, copy.File);
        std::swap(Factory, copy.Factory);
    }
    return *this;
}

CColladaDatabase::~CColladaDatabase()
{
    if (!File || File->getReferenceCount() <= 0)
        return;
    // While the manager exists the reference goes back through it; the plain drop is for handles
    // that outlast the manager.
    if (CResFileManager::s_Inst)
        CResFileManager::s_Inst->releaseFile(File);
    else
        File->drop();
    File = nullptr;
}

SCollada* CColladaDatabase::getDocument() const { return File ? File->getDocument() : nullptr; }

// ---- entry points ----

namespace {

scene::ISceneNode* buildScene(CResFile* file, bool withAnimator, CColladaFactory* factory)
{
    if (!file)
        return nullptr;
    // Declared before the handle and so destroyed after it: the handle gives its file back while
    // this object is still in place.
    SAutoUnloadOff off(CResFileManager::s_Inst);
    const CColladaDatabase database(file, factory ? factory : &CColladaDatabase::DefaultFactory);
    scene::ISceneNode* scene = database.constructScene();
    // The animator is optional: a scene whose document has nothing to animate is returned without
    // one.
    if (scene && withAnimator) {
        if (ISceneNodeAnimator* animator = database.constructAnimator()) {
            scene->addAnimator(animator);
            animator->drop();
        }
    }
    return scene;
}

} // namespace

scene::ISceneNode* CColladaDatabase::constructScene(const c8* fileName, bool withAnimator, CColladaFactory* factory)
{
    CResFileManager* manager = CResFileManager::s_Inst;
    return manager ? buildScene(manager->load(fileName, false), withAnimator, factory) : nullptr;
}

scene::ISceneNode* CColladaDatabase::constructScene(io::IReadFile* file, bool withAnimator, CColladaFactory* factory)
{
    CResFileManager* manager = CResFileManager::s_Inst;
    return manager ? buildScene(manager->load(file, false, nullptr, false), withAnimator, factory) : nullptr;
}

ISceneNodeAnimator* CColladaDatabase::constructAnimator(const c8* fileName, CColladaFactory* factory)
{
    CResFileManager* manager = CResFileManager::s_Inst;
    CResFile* file = manager ? manager->load(fileName, false) : nullptr;
    if (!file)
        return nullptr;
    SAutoUnloadOff off(manager);
    const CColladaDatabase database(file, factory ? factory : &DefaultFactory);
    return database.constructAnimator();
}

IAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SChannel* channel)
{
    return channel ? animation_track::trackExForType(channel->Type) : nullptr;
}

// The first channel's type stands for the whole animation.
IAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SAnimation* animation)
{
    // The channel array is only read (and checked at load) when it has channels.
    return animation && animation->ChannelCount > 0 ? getAnimationTrackEx(animation->Channels.get()) : nullptr;
}

// ---- scene ----

scene::ISceneNode* CColladaDatabase::constructScene() const
{
    SCollada* doc = getDocument();
    if (!doc || !Factory)
        return nullptr;
    CRootSceneNode* root = Factory->createScene(*this);
    if (!root)
        return nullptr;
    // The root interface and n are treated as one object: n carries the reference that is returned
    // or dropped.
    scene::ISceneNode* n = root->getSceneNode();
    for (const SSceneInstance& entry : doc->SceneInstances) {
        if (entry.Type != 6)
            continue;
        // An instance whose visual scene is not in the index is skipped; the rest of the scene is
        // still built.
        const SVisualScene* visual = File->getIndex().getVisualScene(urlTarget(entry.Instance->Url));
        if (!visual)
            continue;
        scene::ISceneNode* built = constructVisualScene(visual, root);
        if (built) {
            n->addChild(built);
            // The tree holds the node through addChild, so the building reference ends here; the
            // same pair recurs where other children are attached.
            built->drop();
        }
    }
    // Running out of budget makes the builders return null, which looks like an absent node; this
    // test is what turns a partial tree into a refusal.
    if (root->isPastBuildBudget()) {
        // The nodes given up past the budget are gone, and the registries
        // that do not hold what they list may still name some of them:
        // nothing reads them again before the whole scene goes.
        os::Printer::log("Scene refused: it builds more nodes or mesh buffers than one scene may",
                         File->getName().c_str(), ELL_ERROR);
        root->ParticleSystems.clear();
        root->SkinnedMeshes.clear();
        root->MorphingMeshes.clear();
        root->Cameras.clear();
        root->Lights.clear();
        n->drop();
        return nullptr;
    }
    // Absolute positions must be current before the bounding box of the scene is taken.
    n->updateAbsolutePosition(true);
    root->computeBoundingBox(root->getSceneBox());
    for (u32 i = 0; i < root->SkinnedMeshes.size(); ++i)
        root->SkinnedMeshes[i]->attach(n);
    for (u32 i = 0; i < root->ParticleSystems.size(); ++i)
        root->ParticleSystems[i]->attach(n);
    // Targets wait until the tree is complete: the node aimed at may be built after the camera,
    // and setTargetNode walks the camera's parents.
    for (u32 i = 0; i < root->Cameras.size(); ++i) {
        // The cast also passes over null entries and cameras of another class that a factory may
        // have supplied.
        CCameraSceneNode* camera = dynamic_cast<CCameraSceneNode*>(root->Cameras[i]);
        if (!camera || !camera->getCameraRecord())
            continue;
        // With no target named, the camera keeps looking down its own -Z.
        const c8* target = urlTarget(camera->getCameraRecord()->Target);
        if (target)
            camera->setTargetNode(findSceneNodeFromUID(n, target));
    }
    root->setConstructed(true);
    root->endBuild();
    return n;
}

ISceneNodeAnimator* CColladaDatabase::constructAnimator() const
{
    SCollada* doc = getDocument();
    if (!doc || !Factory)
        return nullptr;
    // Animated images count here because their frames play through tracks of the same animator.
    s32 animatedImages = 0;
    for (const SImage& image : doc->Images)
        if (image.Animated)
            ++animatedImages;
    if (doc->Animations.size() == 0 && animatedImages == 0 && !doc->TriggeredEvents)
        return nullptr;
    ISceneNodeAnimator* built = Factory->createAnimator(*this, &doc->AnimationClips);
    // A factory's animator of another class is returned as it is, without tracks or events from
    // the document.
    CSceneNodeAnimator* animator = dynamic_cast<CSceneNodeAnimator*>(built);
    if (!animator)
        return built;
    for (const SAnimation& a : doc->Animations)
        if (CAnimationTrack* track = constructAnimation(&a)) {
            animator->addAnimationTrack(track);
            track->drop();
        }
    // Cleared first, so a document without events leaves the animator without an events manager
    // even if the factory gave it one.
    animator->setEventsManager(nullptr);
    if (doc->TriggeredEvents)
        animator->setEventsManager(new CEventsManager(doc->TriggeredEvents.get(), animator->getEventsCallback(),
                                                      animator->getEventsUserData()));
    // An animated image without a sequence has counted toward creating the animator but adds no
    // track.
    for (const SImage& image : doc->Images)
        if (image.Animated && image.Sequence)
            if (CAnimationTrack* track = constructAnimation(&image.Sequence->Animation)) {
                animator->addAnimationTrack(track);
                track->drop();
            }
    return animator;
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(const SVisualScene* visual, IRootSceneNode* root) const
{
    // One unit is paid for the scene's node before it is made; a null root means building without
    // a budget.
    if (!visual || (root && !root->spendBuild(1, 0)))
        return nullptr;
    // No node record belongs to a visual scene, hence the null.
    scene::ISceneNode* node = Factory->createNode(*this, nullptr);
    if (!node)
        return nullptr;
    node->setName(visual->Name.c_str() ? visual->Name.c_str() : "");
    for (const SNode& child : visual->Nodes) {
        scene::ISceneNode* built = constructNode(&child, root);
        if (built) {
            node->addChild(built);
            built->drop();
        }
    }
    return node;
}

// Builds the node for a record, then its instances, then its children by recursion. A node with
// two instances and one child that has neither instances nor children spends 1 + 2 + 1 = 4 node
// units; mesh buffers and particles are charged on top.
scene::ISceneNode* CColladaDatabase::constructNode(const SNode* n, IRootSceneNode* root) const
{
    if (!n)
        return nullptr;
    SCollada* doc = getDocument();
    if (root && !root->spendBuild(1, 0))
        return nullptr;
    // Zero or several instances leave no single object to stand in for the node, so it then gets a
    // node of its own.
    const bool collapse = OptimizeSceneNodes && n->Instances.size() == 1;
    scene::ISceneNode* own = nullptr;
    if (!collapse)
        own = n->Billboard ? Factory->createBillboard(*this, n) : Factory->createNode(*this, n);

    for (const SNodeInstance& entry : n->Instances) {
        // Paid before it is built: the camera and light registries keep
        // what they are given.
        if (root && !root->spendBuild(1, 0))
            break;
        scene::ISceneNode* built = nullptr;
        // The type tells which record Instance points to, so a case must cast to the structure
        // that matches its type.
        switch (entry.Type) {
        case SNodeInstance::CAMERA: {
            const SInstance* in = reinterpret_cast<const SInstance*>(entry.Instance.get());
            const SCamera* camera = File->getIndex().getCamera(urlTarget(in->Url));
            if (camera) {
                built = Factory->createCameraNode(*this, camera);
                root->Cameras.push_back(built);
            }
            break;
        }
        case SNodeInstance::CONTROLLER: {
            const SInstanceController* in = reinterpret_cast<const SInstanceController*>(entry.Instance.get());
            scene::IColladaMesh* mesh = constructController(in, root);
            if (!mesh)
                break;
            // Morphs and other meshes go to the plain mesh node; the two skinned types need the
            // skin node.
            const scene::IColladaMesh::E_TYPE type = mesh->getType();
            built = type == scene::IColladaMesh::SKINNED || type == scene::IColladaMesh::MODULAR_SKINNED
                        ? Factory->createSkinNode(*this, mesh, root, n->UserProperty.get())
                        : Factory->createMeshNode(*this, mesh, root, n->UserProperty.get());
            // The node has to hold the mesh by itself from here on; if no node was made, this
            // gives the mesh up.
            mesh->drop();
            if (built) {
                built->setRenderingLayer(in->RenderingLayer);
                // Comes after constructController has put the bound materials on the mesh.
                if (scene::CColladaMeshSceneNode* meshNode = dynamic_cast<scene::CColladaMeshSceneNode*>(built))
                    meshNode->prepareMaterial();
                built->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
            }
            break;
        }
        case SNodeInstance::GEOMETRY: {
            const SInstanceGeometry* in = reinterpret_cast<const SInstanceGeometry*>(entry.Instance.get());
            scene::IColladaMesh* mesh = constructGeometry(in, root);
            if (!mesh)
                break;
            built = Factory->createMeshNode(*this, mesh, root, n->UserProperty.get());
            mesh->drop();
            if (built) {
                built->setRenderingLayer(in->RenderingLayer);
                if (scene::CColladaMeshSceneNode* meshNode = dynamic_cast<scene::CColladaMeshSceneNode*>(built))
                    meshNode->prepareMaterial();
            }
            break;
        }
        case SNodeInstance::LIGHT: {
            const SInstance* in = reinterpret_cast<const SInstance*>(entry.Instance.get());
            const SLight* light = File->getIndex().getLight(urlTarget(in->Url));
            if (light) {
                built = Factory->createLight(*this, light);
                root->Lights.push_back(built);
            }
            break;
        }
        case SNodeInstance::EMITTER:
            built = constructEmitter(reinterpret_cast<const SInstanceEmitter*>(entry.Instance.get()), root);
            if (built)
                built->setRenderingLayer(reinterpret_cast<const SInstanceEmitter*>(entry.Instance.get())->RenderingLayer);
            break;
        case SNodeInstance::FORCE: {
            const SInstance* in = reinterpret_cast<const SInstance*>(entry.Instance.get());
            const SForce* force = doc ? File->getIndex().getForce(urlTarget(in->Url)) : nullptr;
            // A force of another kind builds nothing, and the instance is skipped.
            if (force && force->Kind == 0)
                built = Factory->createParticleSystemGravityForce(*this, force);
            else if (force && force->Kind == 1)
                built = Factory->createParticleSystemWindForce(*this, force);
            else if (force && force->Kind == 2)
                built = Factory->createParticleSystemDeflectorForce(*this, force);
            break;
        }
        case SNodeInstance::MODULAR_SKIN: {
            const SInstanceModularSkin* in = reinterpret_cast<const SInstanceModularSkin*>(entry.Instance.get());
            scene::IColladaMesh* skin = Factory->createModularSkin(*this, in, root);
            // The number of buffers is known once the skin exists, so it is paid afterwards and an
            // unpaid skin is given up at once.
            if (skin && root && !root->spendBuild(0, skin->getMeshBufferCount())) {
                skin->drop();
                skin = nullptr;
            }
            if (skin) {
                built = Factory->createModularSkinNode(*this, skin, root, n->UserProperty.get());
                skin->drop();
            }
            if (built) {
                built->setRenderingLayer(in->RenderingLayer);
                if (scene::CColladaMeshSceneNode* meshNode = dynamic_cast<scene::CColladaMeshSceneNode*>(built))
                    meshNode->prepareMaterial();
                built->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
            }
            break;
        }
        default:
            break;
        }
        if (!built)
            continue;
        // In the collapsed case own takes over the building reference, so there is no drop.
        if (collapse) {
            own = built;
        } else {
            own->addChild(built);
            built->drop();
        }
    }
    // Children are not started once the budget is gone; null travels up to constructScene, which
    // drops what was attached.
    if (root && root->isPastBuildBudget()) {
        if (own)
            own->drop();
        return nullptr;
    }
    if (!own) {
        // A collapsed node whose instance built nothing still carries its
        // name, transform and children on a plain node.
        own = Factory->createNode(*this, n);
        if (!own)
            return nullptr;
    }
    // For a collapsed node these calls put the record's name and transform on the instance's own
    // object, replacing what its constructor set.
    own->setName(n->Name.c_str() ? n->Name.c_str() : "");
    own->setPosition(core::vector3d<f32>(n->Position[0], n->Position[1], n->Position[2]));
    own->setRotation(core::quaternion(n->Rotation[0], n->Rotation[1], n->Rotation[2], n->Rotation[3]));
    own->setScale(core::vector3d<f32>(n->Scale[0], n->Scale[1], n->Scale[2]));
    for (const SNode& child : n->Children) {
        scene::ISceneNode* built = constructNode(&child, root);
        if (built) {
            own->addChild(built);
            built->drop();
        }
    }
    return own;
}

// ---- geometry ----

scene::IColladaMesh* CColladaDatabase::constructGeometry(const SGeometry* geometry, IRootSceneNode* root) const
{
    // Records of another kind yield no mesh.
    if (!geometry || geometry->Kind != 0)
        return nullptr;
    // Each instance builds a mesh of its own, one buffer object per record.
    if (root && geometry->Mesh && !root->spendBuild(0, u64(geometry->Mesh->Buffers.size())))
        return nullptr;
    return Factory->createGeometry(*this, geometry);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const c8* id, IRootSceneNode* root) const
{
    SCollada* doc = getDocument();
    return doc ? constructGeometry(File->getIndex().getGeometry(id), root) : nullptr;
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const c8* fileName, const c8* id, IRootSceneNode* root) const
{
    CResFileManager* manager = CResFileManager::s_Inst;
    CResFile* other = manager ? manager->get(File, fileName, true) : nullptr;
    if (!other) {
        os::Printer::log("File not found", fileName, ELL_ERROR);
        return nullptr;
    }
    SAutoUnloadOff off(manager);
    // The mesh is built through a handle on the other file, with DefaultFactory in place of this
    // handle's factory; the budget is still that of the calling scene.
    const CColladaDatabase database(other, &DefaultFactory);
    const SGeometry* geometry = other->getIndex().getGeometry(id);
    // Tested here as well as in the overload called at the end, so that a missing geometry is
    // logged; that overload returns null without a message.
    if (!geometry || geometry->Kind != 0) {
        core::stringc line = "Geometry not found: ";
        line += fileName;
        line += " ";
        line += id ? id : "";
        os::Printer::log(line.c_str(), ELL_ERROR);
        return nullptr;
    }
    return database.constructGeometry(geometry, root);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const SInstanceGeometry* instance, IRootSceneNode* root) const
{
    if (!instance)
        return nullptr;
    SCollada* doc = getDocument();
    scene::IColladaMesh* mesh;
    // A file name on the instance sends the lookup to that file; without one the geometry is
    // sought in this document.
    if (hasText(instance->File))
        mesh = constructGeometry(instance->File.c_str(), urlTarget(instance->Url), root);
    else
        mesh = constructGeometry(File->getIndex().getGeometry(urlTarget(instance->Url)), root);
    if (!mesh)
        return nullptr;
    const u32 buffers = mesh->getMeshBufferCount();
    // Binding k belongs to mesh buffer k, and the shorter list ends the loop: three bindings on
    // two buffers set buffers 0 and 1.
    for (s32 k = 0; k < instance->Bindings.size() && (u32)k < buffers; ++k) {
        const SMaterialBinding& binding = instance->Bindings[k];
        if (hasText(binding.File)) {
            // A material of another file: the mesh keeps that file loaded.
            CResFileManager* manager = CResFileManager::s_Inst;
            CResFile* other = manager ? manager->get(File, binding.File.c_str(), true) : nullptr;
            // The buffer keeps the material it was built with when the other file or the material
            // is not found.
            if (!other)
                continue;
            SAutoUnloadOff off(manager);
            const CColladaDatabase database(other, &DefaultFactory);
            const SMaterial* material = other->getIndex().getMaterial(urlTarget(binding.Url));
            if (material)
                mesh->setMaterial((u32)k, material, database);
        } else {
            // Index counts in this document's materials even when the geometry came from another
            // file.
            mesh->setMaterial((u32)k, &doc->Materials[binding.Index], *this);
        }
    }
    return mesh;
}

// ---- controllers ----

scene::IColladaMesh* CColladaDatabase::constructController(const SController* controller, IRootSceneNode* root) const
{
    if (!controller)
        return nullptr;
    scene::IColladaMesh* mesh = nullptr;
    // A controller whose source leads back to itself would build forever.
    static s32 depth = 0;
    // depth counts calls nested through the factory, which may build a source controller: the
    // eighth nested call sees 7 and runs, the ninth sees 8 and stops.
    if (depth >= MAX_CONTROLLER_DEPTH) {
        os::Printer::log("Controller sources nested too deeply", controller->Id.c_str(), ELL_ERROR);
        return nullptr;
    }
    // Every return below must undo this step, or later builds would start with a smaller
    // allowance.
    ++depth;
    if (root && root->isPastBuildBudget()) {
        --depth;
        return nullptr;
    }
    // The mesh a controller builds is paid for before the scene registers it.
    const auto paid = [root](scene::IColladaMesh*& built) {
        // built is a reference to the caller's pointer, so a refused mesh becomes null and the
        // casts below register nothing.
        if (built && root && !root->spendBuild(0, built->getMeshBufferCount())) {
            built->drop();
            built = nullptr;
        }
    };
    if (controller->Kind == 0) {
        mesh = Factory->createSkin(*this, controller, nullptr, root);
        paid(mesh);
        if (scene::CColladaSkinnedMesh* skin = dynamic_cast<scene::CColladaSkinnedMesh*>(mesh))
            if (root)
                root->addSkinnedMesh(skin);
    } else if (controller->Kind == 1) {
        mesh = Factory->createMorph(*this, controller);
        paid(mesh);
        if (scene::CColladaMorphingMesh* morph = dynamic_cast<scene::CColladaMorphingMesh*>(mesh))
            if (root)
                root->MorphingMeshes.push_back(morph);
    }
    --depth;
    return mesh;
}

scene::IColladaMesh* CColladaDatabase::constructController(const c8* id, IRootSceneNode* root) const
{
    SCollada* doc = getDocument();
    return doc ? constructController(File->getIndex().getController(id), root) : nullptr;
}

scene::IColladaMesh* CColladaDatabase::constructController(const SInstanceGeometry* instance, IRootSceneNode* root) const
{
    SCollada* doc = getDocument();
    if (!instance || !doc)
        return nullptr;
    const SController* controller = File->getIndex().getController(urlTarget(instance->Url));
    scene::IColladaMesh* mesh = constructController(controller, root);
    if (!mesh)
        return nullptr;
    // Bindings of a controller go by index into this document's materials, buffer by buffer as for
    // geometry.
    for (s32 k = 0; k < instance->Bindings.size() && (u32)k < mesh->getMeshBufferCount(); ++k)
        mesh->setMaterial((u32)k, &doc->Materials[instance->Bindings[k].Index], *this);
    return mesh;
}

// ---- materials, images, emitters, animations ----

CMaterial* CColladaDatabase::constructMaterial(const c8* id, IRootSceneNode* root) const
{
    SCollada* doc = getDocument();
    const SMaterial* material = doc ? File->getIndex().getMaterial(id) : nullptr;
    return material ? Factory->createMaterial(*this, material, root) : nullptr;
}

CImage* CColladaDatabase::constructImage(const c8* id, IRootSceneNode* root) const
{
    (void)root;
    SCollada* doc = getDocument();
    const SImage* image = doc ? File->getIndex().getImage(id) : nullptr;
    if (!image)
        return nullptr;
    // An animated image starts on its frame 0; a still one has a single texture.
    video::ITexture* texture = image->Animated ? File->getFrameTexture(image, 0) : File->getImageTexture(image);
    return new CImage(*this, image, texture);
}

scene::ISceneNode* CColladaDatabase::constructEmitter(const SInstanceEmitter* instance, IRootSceneNode* root) const
{
    SCollada* doc = getDocument();
    if (!instance || !doc)
        return nullptr;
    const SEmitter* emitter = File->getIndex().getEmitter(urlTarget(instance->Url));
    if (!emitter)
        return nullptr;
    // The particles the system will keep, paid before it is built: a
    // maximum of 0 keeps as many as can be drawn, a negative one none.
    const s32 kept = s32(emitter->MaxParticles);
    const u64 reachable = ps::PGenerationModel::REACHABLE_PARTICLES;
    // The sign is tested before the cast, since a negative value would turn into a huge u64: -1
    // costs 0, and 500 costs 500 unless fewer are reachable.
    const u64 particles = kept == 0 ? reachable : kept < 0 ? 0 : std::min(u64(kept), reachable);
    if (root && !root->spendBuild(0, 0, particles))
        return nullptr;
    scene::ISceneNode* built = Factory->createParticleSystem(*this, emitter, &instance->Emitters, root);
    CParticleSystemSceneNode* node = dynamic_cast<CParticleSystemSceneNode*>(built);
    // The bound materials are listed before initParticleSystem and prepareMaterial run; a node of
    // another class is returned without this setup.
    if (node) {
        for (s32 k = 0; k < instance->Bindings.size(); ++k)
            node->BoundMaterials.push_back(&doc->Materials[instance->Bindings[k].Index]);
        node->initParticleSystem();
        node->prepareMaterial();
    }
    return built;
}

CAnimationTrack* CColladaDatabase::constructAnimation(const SAnimation* animation) const
{
    // Channels is left alone when the count is zero, as in getAnimationTrackEx.
    const SChannel* channel = animation && animation->ChannelCount > 0 ? animation->Channels.get() : nullptr;
    if (channel && channel->Type == 15) {
        // The frames of an animated image: the image is the one whose
        // sequence carries this animation.
        const SImage* image = getDocument() ? File->getIndex().getSequenceImage(animation) : nullptr;
        // Without an owning image there is no track, and constructAnimator skips the null.
        return image ? new animation_track::CImageFileList(animation, File, image) : nullptr;
    }
    return animation_track::createTrack(animation);
}

// The index getters take a document and an index in range for granted; the caller checks both.
SAnimation* CColladaDatabase::getAnimation(s32 i) const { return &getDocument()->Animations[i]; }
SGeometry* CColladaDatabase::getGeometry(s32 i) const { return &getDocument()->Geometries[i]; }
SController* CColladaDatabase::getController(s32 i) const { return &getDocument()->Controllers[i]; }

const c8* CColladaDatabase::getVersion() const
{
    // A handle may be without a file; the version is then null.
    SCollada* doc = getDocument();
    return doc ? doc->Version.c_str() : nullptr;
}

SAnimation* CColladaDatabase::getAnimation(const c8* target, s32 type, u8 subType) const
{
    return getDocument() ? File->getIndex().getAnimation(target, type, subType) : nullptr;
}

// ---- objects ----

CImage::CImage(const CColladaDatabase& database, const SImage* record, video::ITexture* texture)
    : IObject(database), Record(record), Texture(texture)
{
    setId(record->Id.c_str());
}

} // namespace collada
} // namespace zoz
