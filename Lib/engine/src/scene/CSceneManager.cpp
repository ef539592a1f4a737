/*
 * Roots a scene graph, loads meshes for it and draws it. Mesh requests go to the shared cache
 * first, then to the loaders from last to first, and a new mesh is kept by the cache. In drawAll
 * the tree walk makes nodes call registerNodeForRendering, which culls them and files them in one
 * list per pass; the lists are then sorted where needed, rendered in a fixed order and emptied.
 * The lists hold plain node pointers, so removals queued with addToDeletionQueue wait until the
 * passes are over. Camera, driver and other collaborators are reference counted.
 */
#include "CSceneManager.h"
#include "CBSPMeshFileLoader.h"
#include "C3DSMeshFileLoader.h"
#include "CB3DMeshFileLoader.h"
#include "CCSMLoader.h"
#include "CColladaMeshWriter.h"
#include "CDMFLoader.h"
#include "CLMTSMeshFileLoader.h"
#include "CMD2MeshFileLoader.h"
#include "CMD3MeshFileLoader.h"
#include "CMS3DMeshFileLoader.h"
#include "CMY3DMeshFileLoader.h"
#include "COBJMeshFileLoader.h"
#include "COCTLoader.h"
#include "COgreMeshFileLoader.h"
#include "CRuzEzedFileLoader.h"
#include "CRuzEzedWriter.h"
#include "CSTLMeshFileLoader.h"
#include "CXMeshFileLoader.h"
#include "CSTLMeshWriter.h"

#include "CCameraSceneNode.h"
#include "CDefaultSceneNodeAnimatorFactory.h"
#include "CDefaultSceneNodeFactory.h"
#include "CMeshCache.h"
#include "CSceneCollisionManager.h"
#include "IAnimatedMesh.h"
#include "ICameraSceneNode.h"
#include "IFileSystem.h"
#include "IGUIEnvironment.h"
#include "ICursorControl.h"
#include "IMaterialRenderer.h"
#include "IMeshLoader.h"
#include "IReadFile.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"
#include "IVideoDriver.h"
#include "SceneMath.h"
#include "os.h"

#include "CColladaBinaryFileLoader.h"
#include "CColladaDatabase.h"

#include <string.h>
#include <strings.h>

namespace zoz {
namespace scene {

namespace {

/// Registrations since the last drawAll of any scene manager, and the
/// refused ones among them.
struct SRegistrationStats
{
    u32 Calls;
    u32 Refused;
};
// One pair of counters serves every scene manager. The drawAll that finishes first publishes and
// clears the registrations made through the others as well.
SRegistrationStats Stats = {0, 0};

// Folds only the letters A to Z, so bytes outside ASCII pass unchanged. A null name gives an empty
// string.
core::stringc lowerCased(const c8* name)
{
    core::stringc s(name ? name : "");
    for (u32 i = 0; i < s.size(); ++i)
        if (s[i] >= 'A' && s[i] <= 'Z')
            s[i] = (c8)(s[i] + ('a' - 'A'));
    return s;
}

/// Whether a material makes its node transparent on this driver.
bool isTransparentMaterial(video::IVideoDriver* driver, const video::SMaterial* material)
{
    if (!material || !driver)
        return false;
    // A material type without a renderer counts as solid.
    video::IMaterialRenderer* rnd = driver->getMaterialRenderer(material->getMaterialType());
    return rnd && rnd->isTransparent();
}

} // namespace

// This is a running count that drawAll sets back to zero at its end. The totals of a finished
// frame are in the parameters "calls" and "culled".
u32 CSceneManager::getRegistrationCount() { return Stats.Calls; }
u32 CSceneManager::getRefusedRegistrationCount() { return Stats.Refused; }

// Each collaborator passed in is grabbed when it is there, and the destructor drops it again. The
// loaders and the two default factories are created here, so every manager starts with its own set
// of them.
CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                             gui::ICursorControl* cursorControl, IMeshCache* cache,
                             gui::IGUIEnvironment* gui)
    : ISceneNode(-1, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
      Driver(driver), FileSystem(fs), GUIEnvironment(gui), CursorControl(cursorControl),
      CollisionManager(0), CurrentRenderedNode(0), ActiveCamera(0), CamWorldPos(0, 0, 0),
      ShadowColor(150, 0, 0, 0), AmbientLight(0, 0, 0, 0), Parameters(0), MeshCache(cache),
      CurrentRendertime(ESNRP_NONE), ZOZ_XML_FORMAT_SCENE(L"zoz_scene"), ZOZ_XML_FORMAT_NODE(L"node"),
      ZOZ_XML_FORMAT_NODE_ATTR_TYPE(L"type"), CullingEnabled(true), SceneTime(0.f),
      RootBox(core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 0))
{
    // The root of the tree is the manager itself, so its node part has to point back to it.
    ISceneNode::SceneManager = this;

    if (Driver)
        Driver->grab();
    if (FileSystem)
        FileSystem->grab();
    if (CursorControl)
        CursorControl->grab();
    if (GUIEnvironment)
        GUIEnvironment->grab();

    // A cache passed in is shared and grabbed; a new one already carries its creation reference.
    // Either way this manager holds exactly one reference, which lets the destructor drop the
    // cache without knowing where it came from.
    if (MeshCache)
        MeshCache->grab();
    else
        MeshCache = new CMeshCache();

    CollisionManager = new CSceneCollisionManager(this, Driver);

    // The order decides precedence: loaders are asked from the last one.
    MeshLoaderList.push_back(new CRuzEzedFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CBSPMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CMD2MeshFileLoader());
    MeshLoaderList.push_back(new CMS3DMeshFileLoader(Driver));
    MeshLoaderList.push_back(new C3DSMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CXMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new COCTLoader(this, FileSystem));
    MeshLoaderList.push_back(new CCSMLoader(this, FileSystem));
    // This loader gets the address of the manager's own Parameters, not a copy, so values set
    // later through getParameters() are visible at that address.
    MeshLoaderList.push_back(new CLMTSMeshFileLoader(FileSystem, Driver, &Parameters));
    MeshLoaderList.push_back(new CMY3DMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CColladaBinaryFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CDMFLoader(this, FileSystem));
    MeshLoaderList.push_back(new COgreMeshFileLoader(FileSystem, Driver));
    MeshLoaderList.push_back(new COBJMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CMD3MeshFileLoader());
    MeshLoaderList.push_back(new CB3DMeshFileLoader(this));
    MeshLoaderList.push_back(new CSTLMeshFileLoader());

    // Registering grabs the factory, so dropping the creation reference leaves the list as its
    // holder. Being registered first puts it at index 0, which is what getDefaultSceneNodeFactory
    // returns.
    ISceneNodeFactory* factory = new CDefaultSceneNodeFactory(this);
    registerSceneNodeFactory(factory);
    factory->drop();

    // Follows the same ownership pattern as the node factory and likewise lands at index 0 of its
    // list.
    ISceneNodeAnimatorFactory* animatorFactory = new CDefaultSceneNodeAnimatorFactory(this, CursorControl);
    registerSceneNodeAnimatorFactory(animatorFactory);
    animatorFactory->drop();
}

CSceneManager::~CSceneManager()
{
    // Queued nodes are removed first, while the tree and all collaborators still exist.
    flushDeletionQueue();

    if (FileSystem)
        FileSystem->drop();
    if (CursorControl)
        CursorControl->drop();
    if (CollisionManager)
        CollisionManager->drop();
    if (GUIEnvironment)
        GUIEnvironment->drop();

    // Covers the built-in loaders, whose creation reference the list took over, and the external
    // ones grabbed in addExternalMeshLoader.
    for (u32 i = 0; i < MeshLoaderList.size(); ++i)
        MeshLoaderList[i]->drop();

    if (ActiveCamera)
        ActiveCamera->drop();
    // The pointer must be cleared here because removeAll below calls setActiveCamera(0), which
    // would otherwise drop the same camera a second time.
    ActiveCamera = 0;

    if (MeshCache)
        MeshCache->drop();

    for (u32 i = 0; i < SceneNodeFactoryList.size(); ++i)
        SceneNodeFactoryList[i]->drop();
    for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i)
        SceneNodeAnimatorFactoryList[i]->drop();

    // The children go while the driver is still held; its reference is the last one given up.
    removeAll();
    removeAnimators();

    if (Driver)
        Driver->drop();
}

void CSceneManager::onDelete()
{
    ISceneNode::onDelete();
}

// ---- meshes and scenes ----

IAnimatedMesh* CSceneManager::loadMeshFromFile(io::IReadFile* file, const c8* cacheName)
{
    // Only the extension test sees the lowered name. The mesh is cached under cacheName as the
    // caller wrote it.
    const core::stringc name = lowerCased(file->getFileName());
    IAnimatedMesh* mesh = 0;
    // Walking backwards gives loaders registered later the first say. A loader that accepts the
    // extension but returns no mesh does not end the search; the next one that matches is tried.
    for (s32 i = (s32)MeshLoaderList.size() - 1; i >= 0; --i) {
        if (!MeshLoaderList[i]->isALoadableFileExtension(name.c_str()))
            continue;
        // An earlier loader may have read part of the file before giving up, so each attempt
        // starts from the beginning.
        file->seek(0);
        mesh = MeshLoaderList[i]->createMesh(file);
        if (mesh) {
            MeshCache->addMesh(cacheName, mesh);
            // Gives up the creation reference once the cache has the mesh. The caller gets a
            // pointer the cache keeps alive and must grab it to hold it longer than the cache
            // does.
            mesh->drop();
            break;
        }
    }
    return mesh;
}

// Returns a cached mesh without touching the file system. On a miss the file is opened, offered to
// the loaders and dropped again, whether or not one of them succeeded. The result is null when the
// file can't be opened or no loader makes a mesh, and it is not the caller's to drop.
IAnimatedMesh* CSceneManager::getMesh(const c8* filename)
{
    IAnimatedMesh* mesh = MeshCache->getMeshByFilename(filename);
    if (mesh)
        return mesh;
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file) {
        os::Printer::log("Could not load mesh, because file could not be opened.", filename, ELL_ERROR);
        return 0;
    }
    // The loaders see the name in lower case; the cache keeps the caller's.
    const core::stringc lower = lowerCased(filename);
    // Uses the same search as loadMeshFromFile: last loader first, with a rewind before each
    // attempt.
    for (s32 i = (s32)MeshLoaderList.size() - 1; i >= 0; --i) {
        if (!MeshLoaderList[i]->isALoadableFileExtension(lower.c_str()))
            continue;
        file->seek(0);
        mesh = MeshLoaderList[i]->createMesh(file);
        if (mesh) {
            MeshCache->addMesh(filename, mesh);
            mesh->drop();
            break;
        }
    }
    file->drop();
    if (mesh)
        os::Printer::log("Loaded mesh", filename, ELL_INFORMATION);
    else
        os::Printer::log("Could not load mesh, file format seems to be unsupported", filename, ELL_ERROR);
    return mesh;
}

// The file remains the caller's and is not dropped here. The cache is asked by the file's name
// alone, so a second file with a name already cached yields the earlier mesh and its content is
// not read.
IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    const c8* name = file->getFileName();
    IAnimatedMesh* mesh = MeshCache->getMeshByFilename(name);
    if (mesh)
        return mesh;
    mesh = loadMeshFromFile(file, name);
    if (mesh)
        os::Printer::log("Loaded mesh", name, ELL_INFORMATION);
    else
        os::Printer::log("Could not load mesh, file format seems to be unsupported", name, ELL_ERROR);
    return mesh;
}

ISceneNode* CSceneManager::loadColladaScene(io::IReadFile* file)
{
    if (!file)
        return 0;
    // The flag is switched on only for the duration of this call. The old value is put back before
    // the single return below, so ordinary mesh loading sees the setting the user chose.
    const bool previous = Parameters.getAttributeAsBool("COLLADA_CreateSceneInstances");
    Parameters.setAttribute("COLLADA_CreateSceneInstances", true);

    const core::stringc name = lowerCased(file->getFileName());
    ISceneNode* root = 0;
    // The mesh loaders are not asked here. A name without ".bdae" leaves root null and ends in the
    // error log.
    if (strstr(name.c_str(), ".bdae"))
        root = collada::CColladaDatabase::constructScene(file, true, &collada::CColladaDatabase::DefaultFactory);
    if (root)
        os::Printer::log("Loaded mesh", file->getFileName(), ELL_INFORMATION);
    else
        os::Printer::log("Could not load mesh, file format seems to be unsupported", file->getFileName(),
                         ELL_ERROR);

    Parameters.setAttribute("COLLADA_CreateSceneInstances", previous);
    return root;
}

// Opens the file, hands it to the overload above and drops it afterwards, since that overload
// leaves ownership with its caller.
ISceneNode* CSceneManager::loadColladaScene(const c8* filename)
{
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file) {
        os::Printer::log("Could not load mesh, because file could not be opened.", filename, ELL_ERROR);
        return 0;
    }
    ISceneNode* root = loadColladaScene(file);
    file->drop();
    return root;
}

IMeshCache* CSceneManager::getMeshCache() { return MeshCache; }
video::IVideoDriver* CSceneManager::getVideoDriver() { return Driver; }
gui::IGUIEnvironment* CSceneManager::getGUIEnvironment() { return GUIEnvironment; }

// ---- lookups ----

ISceneNode* CSceneManager::getRootSceneNode() { return this; }

// Searches depth first and tests a node before its children. With duplicate ids the first one met
// wins: if a first child's grandchild and the second child share an id, the grandchild is
// returned.
ISceneNode* CSceneManager::findById(ISceneNode* node, s32 id)
{
    if (node->getID() == id)
        return node;
    const ChildList& children = node->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        ISceneNode* found = getSceneNodeFromId(id, *it);
        if (found)
            return found;
    }
    return 0;
}

ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
    // A null start means the whole tree, including the manager itself as its root.
    return findById(start ? start : this, id);
}

ISceneNode* CSceneManager::getSceneNodeFromUID(const c8* uid, ISceneNode* start)
{
    return (start ? start : this)->getSceneNodeFromUID(uid);
}

// Uses the same depth-first order as findById, with names compared without regard to case, so
// "Door" finds "door".
ISceneNode* CSceneManager::findByName(ISceneNode* node, const c8* name)
{
    if (strcasecmp(node->getName(), name) == 0)
        return node;
    const ChildList& children = node->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        ISceneNode* found = getSceneNodeFromName(name, *it);
        if (found)
            return found;
    }
    return 0;
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
    // The comparison in findByName needs a real string, so a null name is turned away before the
    // search begins.
    if (!name)
        return 0;
    return findByName(start ? start : this, name);
}

ISceneNode* CSceneManager::findByType(ISceneNode* node, ESCENE_NODE_TYPE type)
{
    // ESNT_ANY matches at once, so the search then returns its start node.
    if (type == ESNT_ANY || node->getType() == type)
        return node;
    const ChildList& children = node->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        ISceneNode* found = getSceneNodeFromType(type, *it);
        if (found)
            return found;
    }
    return 0;
}

ISceneNode* CSceneManager::getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start)
{
    return findByType(start ? start : this, type);
}

// Collects every match in the subtree, parents before their children. Matches are appended and the
// array is not cleared, so several searches can share one array; the caller empties it when that
// is not wanted. ESNT_ANY lists the whole subtree.
void CSceneManager::collectByType(ISceneNode* node, ESCENE_NODE_TYPE type, core::array<ISceneNode*>& out)
{
    if (type == ESNT_ANY || node->getType() == type)
        out.push_back(node);
    const ChildList& children = node->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        getSceneNodesFromType(type, out, *it);
}

void CSceneManager::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                          ISceneNode* start)
{
    collectByType(start ? start : this, type, outNodes);
}

// ---- camera, colours, culling, time ----

ICameraSceneNode* CSceneManager::getActiveCamera() { return ActiveCamera; }

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
    // The new camera is grabbed before the old one is dropped. If the active camera is set again
    // and this manager holds its only reference, the opposite order would destroy it before the
    // grab. Null just releases the current camera.
    if (camera)
        camera->grab();
    if (ActiveCamera)
        ActiveCamera->drop();
    ActiveCamera = camera;
}

void CSceneManager::setShadowColor(video::SColor color) { ShadowColor = color; }
video::SColor CSceneManager::getShadowColor() const { return ShadowColor; }
void CSceneManager::setAmbientLight(const video::SColorf& ambientColor) { AmbientLight = ambientColor; }
const video::SColorf& CSceneManager::getAmbientLight() const { return AmbientLight; }
void CSceneManager::enableCulling() { CullingEnabled = true; }
void CSceneManager::disableCulling() { CullingEnabled = false; }
bool CSceneManager::isCullingEnabled() const { return CullingEnabled; }
void CSceneManager::clearTimer() { SceneTime = 0.f; }

void CSceneManager::update(f32 timeStepMs, bool updateTimeOnly)
{
    // This exact step value is a signal, not a duration: scene time is then taken from the engine
    // timer instead of being advanced. Any other value, negative ones included, is added.
    if (timeStepMs == -123456.0f)
        SceneTime = (f32)os::Timer::getTime();
    else
        SceneTime += timeStepMs;
    // Nodes get whole milliseconds, with negative time held at 0 because converting a negative
    // float to unsigned is undefined. SceneTime keeps the fraction: from 0, two steps of 16.7
    // report 16 and then 33, so the lost parts don't add up.
    const u32 t = SceneTime > 0.f ? (u32)SceneTime : 0;
    // Both branches pass the same time down; the flag only selects which of the two node calls
    // receives it.
    if (updateTimeOnly)
        OnUpdateTime(t);
    else
        OnAnimate(t);
}

// ---- deletion queue, events, misc ----

void CSceneManager::addToDeletionQueue(ISceneNode* node)
{
    if (!node)
        return;
    // The queue holds its own reference, so the node survives until the flush even if everyone
    // else lets go of it. A node queued twice is grabbed twice and dropped twice, which keeps the
    // count balanced.
    node->grab();
    DeletionList.push_back(node);
}

void CSceneManager::flushDeletionQueue()
{
    // The size is read again on each turn, so a node queued while another is being removed is
    // handled in the same flush, before the list is cleared.
    for (u32 i = 0; i < DeletionList.size(); ++i) {
        DeletionList[i]->remove();
        // Dropping comes second because remove() may release the last other reference, and the
        // node must still exist while it runs.
        DeletionList[i]->drop();
    }
    DeletionList.clear();
}

bool CSceneManager::postEventFromUser(const SEvent& event)
{
    // Only the active camera is offered the event. Without one the event is reported as not
    // handled.
    return ActiveCamera ? ActiveCamera->OnEvent(event) : false;
}

void CSceneManager::clear()
{
    removeAll();
}

void CSceneManager::removeAll()
{
    ISceneNode::removeAll();
    // The active camera holds a separate reference, so removing the children alone would leave it
    // alive and still used for culling and drawing.
    setActiveCamera(0);
}

io::IAttributes* CSceneManager::getParameters() { return &Parameters; }
E_SCENE_NODE_RENDER_PASS CSceneManager::getSceneNodeRenderPass() const { return CurrentRendertime; }

// Hands back the previous pass so that a caller can restore it when done.
E_SCENE_NODE_RENDER_PASS CSceneManager::setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass)
{
    const E_SCENE_NODE_RENDER_PASS previous = CurrentRendertime;
    CurrentRendertime = pass;
    return previous;
}

ISceneNode* CSceneManager::getCurrentRenderedNode() { return CurrentRenderedNode; }

void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
    if (!externalLoader)
        return;
    // Being last in the list, an external loader is asked before the built-in ones and can take
    // over one of their extensions. The grab is undone in the destructor.
    externalLoader->grab();
    MeshLoaderList.push_back(externalLoader);
}

ISceneCollisionManager* CSceneManager::getSceneCollisionManager() { return CollisionManager; }

CMeshManipulator* CSceneManager::getMeshManipulator()
{
    // The manipulator belongs to the driver, so without a driver there is none.
    return Driver ? Driver->getMeshManipulator() : 0;
}

// The manager keeps no reference to the writer, so the caller owns it and has to drop it. Types
// not listed give null.
IMeshWriter* CSceneManager::createMeshWriter(EMESH_WRITER_TYPE type)
{
    switch (type) {
    case EMWT_ZOZ_MESH:
        return new CRuzEzedWriter(Driver, FileSystem);
    case EMWT_COLLADA:
        return new CColladaMeshWriter(Driver, FileSystem);
    case EMWT_STL:
        return new CSTLMeshWriter(this);
    default:
        return 0;
    }
}

// The new manager shares the driver, file system, cursor control, GUI and mesh cache, so meshes
// already loaded need no second load. Its loaders and factories are the default set built by the
// constructor; those added to this manager later are not carried over. The caller owns the result.
ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
    CSceneManager* manager = new CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment);
    if (cloneContent)
        manager->cloneMembers(this);
    // Copying the members clears the manager pointer of the root; the root
    // of a manager is always the manager itself.
    manager->ISceneNode::SceneManager = manager;
    // The children must name the new manager as well, or they would register themselves with
    // another one when drawn.
    const ChildList& children = manager->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        (*it)->setSceneManager(manager);
    return manager;
}

// ---- factories ----

ISceneNodeFactory* CSceneManager::getDefaultSceneNodeFactory() { return getSceneNodeFactory(0); }

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    // The caller keeps its own reference and still has to drop it, as the constructor does with
    // the default factory.
    factoryToAdd->grab();
    SceneNodeFactoryList.push_back(factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeFactoryCount() const { return SceneNodeFactoryList.size(); }

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
    // The index is unsigned, so this one comparison covers an empty list too.
    return index < SceneNodeFactoryList.size() ? SceneNodeFactoryList[index] : 0;
}

ISceneNodeAnimatorFactory* CSceneManager::getDefaultSceneNodeAnimatorFactory()
{
    return getSceneNodeAnimatorFactory(0);
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    factoryToAdd->grab();
    SceneNodeAnimatorFactoryList.push_back(factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeAnimatorFactoryCount() const
{
    return SceneNodeAnimatorFactoryList.size();
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
    return index < SceneNodeAnimatorFactoryList.size() ? SceneNodeAnimatorFactoryList[index] : 0;
}

const c8* CSceneManager::getSceneNodeTypeName(ESCENE_NODE_TYPE type)
{
    // Later factories are asked first, so a registered factory can answer for a type ahead of the
    // default one.
    for (s32 i = (s32)SceneNodeFactoryList.size() - 1; i >= 0; --i) {
        const c8* name = SceneNodeFactoryList[i]->getCreateableSceneNodeTypeName(type);
        if (name)
            return name;
    }
    return 0;
}

ISceneNode* CSceneManager::addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent)
{
    // Uses the same precedence as getSceneNodeTypeName: the first factory that returns a node ends
    // the search, and null means none could create the type.
    for (s32 i = (s32)SceneNodeFactoryList.size() - 1; i >= 0; --i) {
        ISceneNode* node = SceneNodeFactoryList[i]->addSceneNode(sceneNodeTypeName, parent);
        if (node)
            return node;
    }
    return 0;
}

const c8* CSceneManager::getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type)
{
    // Runs from first to last, unlike the node factory lookups, so the default animator factory's
    // answer takes precedence.
    for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i) {
        const c8* name = SceneNodeAnimatorFactoryList[i]->getCreateableSceneNodeAnimatorTypeName(type);
        if (name)
            return name;
    }
    return 0;
}

// Scene files are read and written in CSceneManagerSceneFiles.cpp.

// ---- the root node ----

void CSceneManager::render(void* renderData) { (void)renderData; }
// The manager has no geometry of its own; the constructor sets this box to a single point at the
// origin.
const core::aabbox3d<f32>& CSceneManager::getBoundingBox() const { return RootBox; }
void CSceneManager::OnRegisterSceneNode() { ISceneNode::OnRegisterSceneNode(); }
ESCENE_NODE_TYPE CSceneManager::getType() const { return ESNT_SCENE_MANAGER; }

// The transform is not written, because deserializeAttributes puts it back to the neutral one
// instead of reading it.
void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    out->addString("Name", Name.c_str(), false);
    out->addInt("Id", ID, false);
    out->addColorf("AmbientLight", AmbientLight, false);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    (void)options;
    if (!in)
        return;
    Name = in->getAttributeAsString("Name");
    ID = in->getAttributeAsInt("Id");
    AmbientLight = in->getAttributeAsColorf("AmbientLight");

    // The root always gets a neutral transform and default flags on loading, whatever it had
    // before. The absolute position is recalculated last, after the setters it depends on.
    setPosition(core::vector3d<f32>(0, 0, 0));
    setRotation(core::quaternion(0, 0, 0, 1));
    setScale(core::vector3d<f32>(1, 1, 1));
    setVisible(true);
    setAutomaticCulling(EAC_BOX);
    setIsDebugObject(false);
    setDebugDataVisible(0);
    updateAbsolutePosition(false);
}

// ---- render passes ----

bool CSceneManager::SDefaultNodeEntry::operator<(const SDefaultNodeEntry& other) const
{
    // A missing material can't be compared by content, so the pointers are compared instead and
    // nothing is dereferenced. Two entries without a material count as equal. Layers play no part
    // in this case.
    if (!Material || !other.Material)
        return Material < other.Material;
    // Higher layers sort to the front and are drawn first: layer 2 comes before layer 0.
    if (RenderingLayer != other.RenderingLayer)
        return RenderingLayer > other.RenderingLayer;
    // Entries with equal materials end up next to each other, the ones with fewer vertices first.
    if (*Material == *other.Material)
        return Node->getRenderVertexCount(RenderData) < other.Node->getRenderVertexCount(other.RenderData);
    return *Material < *other.Material;
}

bool CSceneManager::SDepthSortedNodeEntry::operator<(const SDepthSortedNodeEntry& other) const
{
    // The layer outranks distance, so a near node in layer 1 is drawn before a far one in layer 0.
    if (RenderingLayer != other.RenderingLayer)
        return RenderingLayer > other.RenderingLayer;
    // The larger value comes first, giving back-to-front drawing within a layer: 400 is drawn
    // before 100. The material decides only between exactly equal distances.
    if (Distance != other.Distance)
        return Distance > other.Distance;
    if (Material && other.Material)
        return *Material < *other.Material;
    return false;
}

// Needs an active camera, which both isCulled overloads check first, and a box in the same space
// as the frustum. The cheap test against the frustum's bounding box runs for every type; the plane
// tests follow only for the frustum types.
bool CSceneManager::isCulledBox(const core::aabbox3d<f32>& box, s32 type) const
{
    const SViewFrustum* frustum = ActiveCamera->getViewFrustum();
    const core::aabbox3d<f32>& fb = frustum->getBoundingBox();
    // The boxes must overlap on all three axes, and touching is enough: X from 5 to 8 against a
    // frustum box ending at 5 still counts as visible.
    const bool overlap = box.MinEdge.X <= fb.MaxEdge.X && box.MinEdge.Y <= fb.MaxEdge.Y &&
                         box.MinEdge.Z <= fb.MaxEdge.Z && box.MaxEdge.X >= fb.MinEdge.X &&
                         box.MaxEdge.Y >= fb.MinEdge.Y && box.MaxEdge.Z >= fb.MinEdge.Z;
    if (!overlap)
        return true;

    static const u32 allPlanes[] = {SViewFrustum::VF_FAR_PLANE, SViewFrustum::VF_NEAR_PLANE,
                                    SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE,
                                    SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_TOP_PLANE};
    static const u32 threePlanes[] = {SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE,
                                      SViewFrustum::VF_FAR_PLANE};
    // EAC_BOX leaves the count at 0, so the plane loop is skipped and the overlap result stands.
    const u32* planes = 0;
    u32 count = 0;
    if (type == EAC_FRUSTUM_BOX) {
        planes = allPlanes;
        count = 6;
    } else if (type == EAC_FRUSTUM_BOX_3) {
        planes = threePlanes;
        count = 3;
    }
    for (u32 i = 0; i < count; ++i) {
        const core::plane3d<f32>& p = frustum->planes[planes[i]];
        // Picks the corner that lies furthest back along the plane normal. If even that one is in
        // front, the whole box is outside. With normal (1,0,0), D = -1 and X from 2 to 6, the
        // corner has X = 2 and 2 - 1 = 1 is above 0, so the box is culled.
        const core::vector3d<f32> corner(p.Normal.X >= 0.f ? box.MinEdge.X : box.MaxEdge.X,
                                         p.Normal.Y >= 0.f ? box.MinEdge.Y : box.MaxEdge.Y,
                                         p.Normal.Z >= 0.f ? box.MinEdge.Z : box.MaxEdge.Z);
        if (p.Normal.dotProduct(corner) + p.D > 0.f)
            return true;
    }
    // A box is rejected only when it lies wholly beyond one single plane. One that is outside past
    // a corner of the frustum can still be kept, which costs a draw but loses nothing visible.
    return false;
}

bool CSceneManager::isCulled(ISceneNode* node)
{
    // When culling is off or no camera is set, nothing is culled and every node gets drawn.
    if (!CullingEnabled || !ActiveCamera || !node)
        return false;
    const s32 type = node->getAutomaticCulling();
    if (type != EAC_BOX && type != EAC_FRUSTUM_BOX && type != EAC_FRUSTUM_BOX_3)
        return false;
    return isCulledBox(node->getTransformedBoundingBox(), type);
}

bool CSceneManager::isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type)
{
    if (!ActiveCamera)
        return false;
    if (type != EAC_BOX && type != EAC_FRUSTUM_BOX)
        return false;
    // The box is used as given, without a transform, whereas the node overload passes the node's
    // transformed box.
    return isCulledBox(box, type);
}

// Files a node in the list of its pass and returns whether it was taken. Node and material are
// stored as plain pointers without a grab, so both must stay alive until drawAll has rendered the
// entry. Camera, light and sky box passes are not culled.
bool CSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material,
                                             void* renderData, E_SCENE_NODE_RENDER_PASS pass)
{
    ++Stats.Calls;
    bool taken = false;
    switch (pass) {
    case ESNRP_CAMERA: {
        // The active camera can arrive twice in a frame, once directly from drawAll and once from
        // the tree walk. The second registration is refused, so it renders once.
        bool listed = false;
        for (u32 i = 0; i < CameraList.size(); ++i)
            if (CameraList[i].Node == node) {
                listed = true;
                break;
            }
        if (!listed) {
            SPassNodeEntry e = {node, renderData};
            CameraList.push_back(e);
            taken = true;
        }
        break;
    }
    case ESNRP_LIGHT: {
        const core::vector3d<f32> pos = node->getAbsolutePosition();
        const f32 d2 = pos.getDistanceFromSQ(CamWorldPos);
        const core::aabbox3d<f32>& box = node->getBoundingBox();
        const core::vector3d<f32> extent = box.MaxEdge - box.MinEdge;
        // The sort key is the squared distance less half the squared box diagonal, so large lights
        // rank as nearer. At distance 10, a box of 2 by 2 by 1 gives 100 - 4.5 = 95.5, while one
        // of 10 by 10 by 10 gives 100 - 150 = -50.
        SLightNodeEntry e = {node, renderData, (f64)d2 - 0.5 * (f64)extent.getLengthSQ()};
        LightList.push_back(e);
        taken = true;
        break;
    }
    case ESNRP_SKY_BOX: {
        SPassNodeEntry e = {node, renderData};
        SkyBoxList.push_back(e);
        taken = true;
        break;
    }
    case ESNRP_AUTOMATIC:
    case ESNRP_SOLID:
    case ESNRP_TRANSPARENT:
        if (!isCulled(node)) {
            // Only the automatic pass looks at the material; an explicit solid or transparent pass
            // is taken at its word.
            const bool transparent = pass == ESNRP_TRANSPARENT ||
                                     (pass == ESNRP_AUTOMATIC && isTransparentMaterial(Driver, material));
            if (transparent) {
                const core::vector3d<f32> pos = node->getAbsolutePosition();
                // The camera offset is added to the squared distance, so it works in squared
                // units: at distance 10 an offset of 5 gives 105, a shift of only about 0.25 in
                // distance.
                SDepthSortedNodeEntry e = {node, renderData, material,
                                           pos.getDistanceFromSQ(CamWorldPos) + node->getCameraOffset(),
                                           node->getRenderingLayer()};
                TransparentNodeList.push_back(e);
            } else {
                SDefaultNodeEntry e = {node, renderData, material, node->getRenderingLayer()};
                SolidNodeList.push_back(e);
            }
            taken = true;
        }
        break;
    case ESNRP_SHADOW:
        if (!isCulled(node)) {
            SPassNodeEntry e = {node, renderData};
            ShadowNodeList.push_back(e);
            taken = true;
        }
        break;
    default:
        break;
    }
    // Besides culled nodes, this counts repeated cameras and passes that have no list.
    if (!taken)
        ++Stats.Refused;
    return taken;
}

void CSceneManager::drawAll(ISceneNode* root)
{
    // Without a driver nothing is registered, the deletion queue is not flushed and the counters
    // keep running.
    if (!Driver)
        return;

    Parameters.setAttribute("drawn", 0);
    Driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT,
                      Parameters.getAttributeAsBool("Allow_ZWrite_On_Transparent"));

    // Registration measures light and transparent distances from this position, so it must be set
    // before the tree walk. Without a camera the distances are taken from the origin.
    CamWorldPos = core::vector3d<f32>(0, 0, 0);
    if (ActiveCamera) {
        ActiveCamera->OnRegisterSceneNode();
        CamWorldPos = ActiveCamera->getAbsolutePosition();
    }

    (root ? root : this)->OnRegisterSceneNode();

    // Cameras.
    CurrentRendertime = ESNRP_CAMERA;
    for (u32 i = 0; i < CameraList.size(); ++i) {
        CurrentRenderedNode = CameraList[i].Node;
        CameraList[i].Node->render(CameraList[i].RenderData);
    }
    CurrentRenderedNode = 0;
    // Emptying the list after its pass keeps this frame's entries from being rendered again in the
    // next.
    CameraList.set_used(0);
    CurrentRendertime = ESNRP_LIGHT;

    // Lights: nearest first, as many as the driver can use.
    Driver->deleteAllDynamicLights();
    Driver->setAmbientLight(AmbientLight);
    // The sort is skipped for a list already in order or too short to need one.
    if (!LightList.sorted() && LightList.size() >= 2)
        LightList.sort();
    {
        u32 maxLights = Driver->getMaximalDynamicLightAmount();
        // With 10 lights and a driver limit of 8, the first 8 in sort order are rendered and the
        // other 2 are left out of this frame.
        const u32 count = LightList.size() < maxLights ? LightList.size() : maxLights;
        for (u32 i = 0; i < count; ++i) {
            CurrentRenderedNode = LightList[i].Node;
            LightList[i].Node->render(LightList[i].RenderData);
        }
    }
    CurrentRenderedNode = 0;
    LightList.set_used(0);

    // Sky boxes.
    CurrentRendertime = ESNRP_SKY_BOX;
    for (u32 i = 0; i < SkyBoxList.size(); ++i) {
        CurrentRenderedNode = SkyBoxList[i].Node;
        SkyBoxList[i].Node->render(SkyBoxList[i].RenderData);
    }
    CurrentRenderedNode = 0;
    SkyBoxList.set_used(0);

    // Solids, sorted to save state changes.
    Driver->setOption(video::EDO_SOLID_PASS, true);
    CurrentRendertime = ESNRP_SOLID;
    if (!SolidNodeList.sorted() && SolidNodeList.size() >= 2)
        SolidNodeList.sort();
    for (u32 i = 0; i < SolidNodeList.size(); ++i) {
        CurrentRenderedNode = SolidNodeList[i].Node;
        SolidNodeList[i].Node->render(SolidNodeList[i].RenderData);
    }
    CurrentRenderedNode = 0;
    // Must be read before the list is emptied on the next line. Only solid nodes enter this
    // number.
    Parameters.setAttribute("drawn", (s32)SolidNodeList.size());
    SolidNodeList.set_used(0);
    // The option is on for the solid pass alone and has to be off again before shadows and
    // transparent nodes are drawn.
    Driver->setOption(video::EDO_SOLID_PASS, false);

    // Shadows.
    CurrentRendertime = ESNRP_SHADOW;
    for (u32 i = 0; i < ShadowNodeList.size(); ++i) {
        CurrentRenderedNode = ShadowNodeList[i].Node;
        ShadowNodeList[i].Node->render(ShadowNodeList[i].RenderData);
    }
    CurrentRenderedNode = 0;
    // The shadow colour is applied once over the result of all shadow nodes, with the same colour
    // at all four corners, and only when at least one was registered.
    if (ShadowNodeList.size())
        Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);
    CurrentRendertime = ESNRP_TRANSPARENT;
    ShadowNodeList.set_used(0);

    // Transparents, far to near.
    if (!TransparentNodeList.sorted() && TransparentNodeList.size() >= 2)
        TransparentNodeList.sort();
    for (u32 i = 0; i < TransparentNodeList.size(); ++i) {
        CurrentRenderedNode = TransparentNodeList[i].Node;
        TransparentNodeList[i].Node->render(TransparentNodeList[i].RenderData);
    }
    CurrentRenderedNode = 0;
    TransparentNodeList.set_used(0);

    // By now every pass list is empty, so no entry can point to a node that is destroyed here.
    // Nodes may therefore queue themselves or others for deletion while rendering.
    flushDeletionQueue();

    CurrentRendertime = ESNRP_NONE;
    // The totals are published before the shared counters are cleared for the next frame.
    Parameters.setAttribute("calls", (s32)Stats.Calls);
    Parameters.setAttribute("culled", (s32)Stats.Refused);
    Stats.Calls = 0;
    Stats.Refused = 0;
}

} // namespace scene
} // namespace zoz
