/*
 * Loads a stage's scenery, sky, light and collision data, prepares the materials, and shows only
 * the scenery segments the camera can see. Loading builds the scene graph; InitializeAll then
 * walks it to set render flags, collect the segments into a linked list and assign light maps.
 * Update works on that list, switching segments on and off and moving the sky with the hero.
 * Height and movement queries pass straight to the physics object, with simple fallbacks when
 * there is none.
 */
#include "CBackGround.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CFakeShadowSceneNode.h"
#include "CGameCamera.h"
#include "CNDSFile.h"
#include "CTavrixPhysics.h"
#include "CZozDevice.h"
#include "ECullingTypes.h"
#include "ESceneNodeTypes.h"
#include "ILightSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITexture.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

using zoz::core::vector3df;
using zoz::scene::ISceneNode;

namespace {

const zoz::scene::ESCENE_NODE_TYPE COLLADA_MESH = (zoz::scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'm');
const zoz::scene::ESCENE_NODE_TYPE COLLADA_SKINNED = (zoz::scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 's');

bool isColladaMesh(const ISceneNode* node)
{
    return node->getType() == COLLADA_MESH || node->getType() == COLLADA_SKINNED;
}

// The first seven characters of the name against word, without regard to case.
bool namePrefixIs(const ISceneNode* node, const char* word)
{
    // Names shorter than seven characters never match; longer ones match on their start, so
    // "Crystal_02" counts as "crystal".
    const char* name = node->getName();
    return name && std::strlen(name) >= 7 && strncasecmp(name, word, 7) == 0;
}

// Returns a copy, so a walk over it stays valid even if the node's own child list changes
// meanwhile.
std::vector<ISceneNode*> childrenOf(ISceneNode* node)
{
    std::vector<ISceneNode*> list;
    for (ISceneNode* child : node->getChildren())
        list.push_back(child);
    return list;
}

} // namespace

CBackGround::~CBackGround() { ReleaseBackGround(); }

// The pointers are borrowed and are not deleted here. Set them before InitializeAll, which needs
// the camera for the segments' route nodes and the actors manager for the hero's shadow.
void CBackGround::SetLinks(CAIManager* ai, CActorsManager* actors, CGameCamera* camera, CGameObjectManager* database)
{
    m_pAIManager = ai;
    m_pActorsManager = actors;
    m_pGameCamera = camera;
    m_pGameObjectManager = database;
}

// Without an AI manager the mode counts as 1, the value that shows the background shadow.
int CBackGround::aiMode() const { return m_pAIManager ? m_pAIManager->m_nAIFPSMode : 1; }

int CBackGround::LoadBackGroundFromGameObjectManager(int stage)
{
    // Must come before m_pDriver is replaced: the old light maps are removed through the driver
    // that is still stored there.
    ReleaseBackGround();
    m_pSceneManager = CZozDevice::GetSceneManager();
    m_pDriver = m_pSceneManager ? m_pSceneManager->getVideoDriver() : nullptr;
    if (m_pSceneManager) {
        ISceneNode* root = m_pSceneManager->getRootSceneNode();
        char path[64];
        std::snprintf(path, sizeof path, "Stage/Stage%d/scene.bdae", stage);
        m_pSceneNode = m_pSceneManager->loadColladaScene(path);
        if (m_pSceneNode) {
            root->addChild(m_pSceneNode);
            m_pSceneNode->setVisible(true);
            // Only the first animator is set to loop, and only if it has a positive length and a
            // timeline controller.
            if (!m_pSceneNode->getAnimators().empty()) {
                zoz::scene::ISceneNodeAnimator* animator = *m_pSceneNode->getAnimators().begin();
                if (animator && animator->getLength() > 0 && animator->getTimelineCtrl())
                    animator->getTimelineCtrl()->setLoop(true);
            }
        }
        m_nStage = stage;
        std::snprintf(path, sizeof path, "Stage/Stage%d/skybox.bdae", stage);
        m_pSkyNode = m_pSceneManager->loadColladaScene(path);
        if (m_pSkyNode)
            root->addChild(m_pSkyNode);

        m_pLightNode = m_pSceneManager->addLightSceneNode(nullptr, vector3df(0, 0, 0),
                                                          zoz::video::SColorf(1, 1, 1, 1), 100.0f, -1);
        if (m_pLightNode) {
            zoz::video::SLight& light = m_pLightNode->getLightData();
            light.Radius = 500.0f;
            light.Type = zoz::video::ELT_DIRECTIONAL;
            light.Direction = vector3df(1, 0, 0);
            // Only red, green and blue are replaced; the alpha already in the light data is
            // carried over, here and in the two colours below.
            light.AmbientColor = zoz::video::SColorf(0.9f, 0.9f, 0.9f, light.AmbientColor.a);
            light.DiffuseColor = zoz::video::SColorf(0.9f, 0.9f, 0.9f, light.DiffuseColor.a);
            light.SpecularColor = zoz::video::SColorf(1.0f, 0.0f, 0.0f, light.SpecularColor.a);
        }
        // Looked up inside the scene just loaded, so the pointer is valid only as long as that
        // scene. Without a scene it is null.
        m_pShadowNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("bgshadow") : nullptr;
        if (m_pShadowNode)
            m_pShadowNode->setVisible(aiMode() == 1);
    }
    // Set outside the block too, so the stage is recorded even when there is no scene manager.
    m_nStage = stage;
    LoadCollideInfo(stage);
    return 0;
}

void CBackGround::LoadCollideInfo(int stage)
{
    char path[64];
    std::snprintf(path, sizeof path, "Stage/Stage%d/Stage.PHY", stage);
    CNDSFile file;
    // The file is opened before the old physics object is deleted, so a missing Stage.PHY leaves
    // m_pPhysics as it was. When the loader calls this it has already been released, and the
    // queries then use their fallbacks.
    if (!file.Open(path))
        return;
    delete m_pPhysics;
    m_pPhysics = new CTavrixPhysics(this);
    m_pPhysics->LoadPhysics(&file);
    file.Close();
    int tileX = 0, tileZ = 0;
    // Sections are numbered from 1 without gaps: the loop ends at the first one that has no tile
    // or no file, so if Stage3.PHY of a set is missing, 4 is not tried. Each section is added to
    // the same physics object at its own tile.
    for (int j = 1; j <= 9 && CTavrixPhysics::GetSectionTile(stage, j, tileX, tileZ); ++j) {
        std::snprintf(path, sizeof path, "Stage/Stage%d/Stage%d.PHY", stage, j);
        CNDSFile section;
        if (!section.Open(path))
            break;
        m_pPhysics->LoadPhysics(&section, tileX, tileZ);
        section.Close();
    }
}

void CBackGround::InitializeAll()
{
    // The order matters. This walk gives crystals their additive material, which the light map
    // step must find in place to skip them, and the segment list must exist before
    // SetupLightMapAll goes through it.
    if (m_pSceneManager && m_pSceneManager->getRootSceneNode())
        OptimizeHierarchy(m_pSceneManager->getRootSceneNode(), 0, 0);
    SetupBGSegmentList();
    SetupLightMapAll(m_nStage);
    // The walk above gave every node under the root frustum culling; the
    // hero's planar shadow lies on the ground wherever its source stands,
    // so its own box must never cull it.
    CActor_Hero* hero = m_pActorsManager ? m_pActorsManager->GetHero() : nullptr;
    if (hero && hero->fakeShadow)
        hero->fakeShadow->setAutomaticCulling(zoz::scene::EAC_OFF);
}

// Both flags are passed by value: a node named as crystal marks itself and everything below it,
// but not its siblings. Visibility, lighting, fog and culling are set on every node reached; the
// material loop runs for Collada meshes only.
void CBackGround::OptimizeHierarchy(ISceneNode* node, int crystal, int fog)
{
    if (!node)
        return;
    if (namePrefixIs(node, "AnimMgr"))
        node->setVisible(false);
    else if (namePrefixIs(node, "crystal"))
        crystal = 1;
    for (ISceneNode* child : childrenOf(node))
        OptimizeHierarchy(child, crystal, fog);
    node->setMaterialFlag(zoz::video::EMF_LIGHTING, false);
    node->setMaterialFlag(zoz::video::EMF_FOG_ENABLE, fog != 0);
    node->setAutomaticCulling(2);
    if (!isColladaMesh(node))
        return;
    for (zoz::u32 i = 0; i < node->getMaterialCount(); ++i) {
        zoz::video::SMaterial& m = node->getMaterial(i);
        m.setFlag(zoz::video::EMF_LIGHTING, false);
        m.setFlag((zoz::video::E_MATERIAL_FLAG)0x10, true);
        m.setFlag(zoz::video::EMF_BACK_FACE_CULLING, true);
        zoz::video::ITexture* texture = m.getTexture(0);
        if (texture && std::strstr(texture->getName().c_str(), "alpharef"))
            m.setMaterialType(zoz::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        // Runs after the "alpharef" test, so a crystal with such a texture ends up additive.
        if (crystal)
            m.setMaterialType(zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    }
}

// Depth first, starting with the node itself, so a mesh node returns itself and a group returns
// the first mesh below it.
ISceneNode* CBackGround::FindMeshNode(ISceneNode* node)
{
    if (!node)
        return nullptr;
    if (isColladaMesh(node))
        return node;
    for (ISceneNode* child : node->getChildren())
        if (ISceneNode* found = FindMeshNode(child))
            return found;
    return nullptr;
}

void CBackGround::SetupBGSegmentList()
{
    ISceneNode* root = m_pSceneManager ? m_pSceneManager->getRootSceneNode() : nullptr;
    for (int n = 0; root && n < 64; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "segment%d", n);
        ISceneNode* node = root->getSceneNodeFromName(name);
        // Segments must be named segment0, segment1 and so on without gaps: the first missing
        // number ends the search, and at most 64 are taken.
        if (!node)
            break;
        _BGSegmentNode* segment = new _BGSegmentNode;
        segment->index = n;
        segment->node = node;
        // Starts hidden; UpdateForCameraClip turns it on once the camera sees it.
        node->setVisible(false);
        AddNodeToBGSegmentList(segment);
    }
    // Called after the loop, when the segment list is complete.
    if (m_pGameCamera)
        m_pGameCamera->ConnectWP2BGSegment();
}

void CBackGround::AddNodeToBGSegmentList(_BGSegmentNode* segment)
{
    if (ISceneNode* mesh = FindMeshNode(segment->node)) {
        const zoz::core::aabbox3df& box = mesh->getBoundingBox();
        // Midpoint of the box: edges at 0 and 10 give 5. A segment with no mesh below it keeps the
        // centre it was created with.
        segment->centre = (box.MinEdge + box.MaxEdge) / 2.0f;
    }
    // Needs the centre set above, since the nearest node on each of the three routes is searched
    // from it.
    if (m_pGameCamera)
        for (int r = 0; r < 3; ++r)
            segment->routeNodes[r] = m_pGameCamera->FindNearestNodeFromRoute(segment->centre, 20000.0f, r);
    segment->next = nullptr;
    segment->prev = nullptr;
    if (!m_pSegments) {
        m_pSegments = segment;
        return;
    }
    // Appending at the tail keeps the list in index order; with 64 segments at most, the walk
    // stays short.
    _BGSegmentNode* last = m_pSegments;
    while (last->next)
        last = last->next;
    last->next = segment;
    segment->prev = last;
}

// Chooses a light map from the segment number, with the limits belonging to the lower slot. Stage
// 0 uses two(5): segments 0 to 5 take slot 0 and later ones slot 1. Stage 6 uses three(7, 12): 0
// to 7 take slot 0, 8 to 12 slot 1, and the rest slot 2.
int CBackGround::LightMapSlot(int stage, int n)
{
    auto two = [n](int first) { return n <= first ? 0 : 1; };
    auto three = [n](int first, int second) { return n <= first ? 0 : (n <= second ? 1 : 2); };
    switch (stage) {
    case 0: return two(5);
    case 1: case 3: case 34: return two(4);
    case 4: return two(8);
    case 5: return two(14);
    case 7: return two(2);
    case 16: case 17: case 25: case 30: return two(3);
    case 6: case 35: return three(7, 12);
    case 11: return three(1, 4);
    case 12: return three(3, 7);
    case 13: return three(3, 6);
    case 15: return three(2, 7);
    case 23: return three(0, 1);
    case 27: return three(0, 4);
    case 10: return n <= 5 ? n : 6;
    // The -1 makes SetupLightMap return at once, so segments other than 0 keep their materials.
    case 21: case 33: return n == 0 ? 0 : -1;
    default: return 0;
    }
}

void CBackGround::SetupLightMapAll(int stage)
{
    // Cleared first, so without a driver each slot stays null and SetupLightMap changes nothing.
    for (zoz::video::ITexture*& slot : m_pLightMaps)
        slot = nullptr;
    if (m_pDriver) {
        const char* names[3] = {"lightmap", "lightmap2", "lightmap3"};
        for (int i = 0; i < 3; ++i) {
            char path[64];
            std::snprintf(path, sizeof path, "Stage/Stage%d/%s.tga", stage, names[i]);
            m_pLightMaps[i] = m_pDriver->getTexture(path);
        }
    }
    for (_BGSegmentNode* s = m_pSegments; s; s = s->next)
        SetupLightMap(s->node, LightMapSlot(stage, s->index));
}

void CBackGround::SetupLightMap(ISceneNode* node, int slot)
{
    // A slot out of range or without a texture leaves the node and its whole subtree unchanged.
    if (!node || slot < 0 || slot >= 5 || !m_pLightMaps[slot])
        return;
    for (ISceneNode* child : childrenOf(node))
        SetupLightMap(child, slot);
    for (zoz::u32 i = 0; i < node->getMaterialCount(); ++i) {
        zoz::video::SMaterial& m = node->getMaterial(i);
        // Blended materials keep their type, since the light map type would replace their
        // transparency. The others get the light map in layer 1, while the texture in layer 0
        // stays.
        switch (m.getMaterialType()) {
        case zoz::video::EMT_TRANSPARENT_ADD_COLOR:
        case zoz::video::EMT_TRANSPARENT_ALPHA_CHANNEL:
        case zoz::video::EMT_TRANSPARENT_VERTEX_ALPHA:
        case zoz::video::EMT_TRANSPARENT_REFLECTION_2_LAYER:
        case zoz::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA:
        case zoz::video::EMT_2D_ALPHA:
            continue;
        default:
            m.setMaterialType(zoz::video::EMT_LIGHTMAP_LIGHTING);
            m.setTexture(1, m_pLightMaps[slot]);
        }
    }
}

void CBackGround::Update()
{
    UpdateForCameraClip();
    // Centring the sky on the hero keeps it at the same distance however far he walks.
    if (m_pSkyNode && m_pGameCamera && m_pGameCamera->m_pHero)
        m_pSkyNode->setPosition(m_pGameCamera->m_pHero->curPosition);
}

void CBackGround::UpdateForCameraClip()
{
    for (_BGSegmentNode* s = m_pSegments; s; s = s->next) {
        // Without a camera each segment counts as out of view. The shown flag limits the node
        // calls to frames in which the state changes, and a hidden segment is also frozen until it
        // returns.
        const bool inView = m_pGameCamera && m_pGameCamera->IsBGSegmentInView(s) != 0;
        if (inView && !s->shown) {
            if (s->node) {
                s->node->setVisible(true);
                s->node->SetOption(zoz::scene::EOF_FROZEN, false);
            }
            s->shown = 1;
        } else if (!inView && s->shown) {
            if (s->node) {
                s->node->setVisible(false);
                s->node->SetOption(zoz::scene::EOF_FROZEN, true);
            }
            s->shown = 0;
        }
    }
}

// Resets the counters alone; the shown flags and the nodes' visibility stay as they are.
void CBackGround::ClearBackGroundVisible()
{
    for (_BGSegmentNode* s = m_pSegments; s; s = s->next)
        s->visibleCount = 0;
}

_BGSegmentNode* CBackGround::FindNearestBGSegmentNode(const vector3df& position, float) const
{
    _BGSegmentNode* best = nullptr;
    float bestDistance = 10000000.0f;
    for (_BGSegmentNode* s = m_pSegments; s; s = s->next) {
        const float d = s->centre.getDistanceFrom(position);
        // The strict comparison lets the earlier segment win a tie. An empty list, or one with no
        // centre closer than the starting distance, gives null.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

void CBackGround::SetUpFog()
{
    if (m_pSceneManager && m_pSceneManager->getRootSceneNode())
        SetUpFog(m_pSceneManager->getRootSceneNode(), 0);
}

void CBackGround::SetUpFog(ISceneNode* node, int on)
{
    if (!node)
        return;
    node->setMaterialFlag(zoz::video::EMF_FOG_ENABLE, on != 0);
    for (ISceneNode* child : node->getChildren())
        SetUpFog(child, on);
}

// Applies the mode without storing it; a later load reads the mode from the AI manager through
// aiMode.
void CBackGround::SetAIFPSMode(int mode)
{
    if (m_pShadowNode)
        m_pShadowNode->setVisible(mode == 1);
    SetUpFog();
}

void CBackGround::releaseSegments()
{
    while (m_pSegments) {
        // The link is read before its record is deleted.
        _BGSegmentNode* next = m_pSegments->next;
        delete m_pSegments;
        m_pSegments = next;
    }
}

// Can be called repeatedly, as the loader and the destructor do: pointers are cleared once
// released, so a second call finds nothing left to free.
void CBackGround::ReleaseBackGround()
{
    for (ISceneNode** node : {&m_pSceneNode, &m_pSkyNode}) {
        if (*node) {
            // The node leaves its parent before this object drops its own reference, so the scene
            // graph does not keep it.
            if ((*node)->getParent())
                (*node)->remove();
            (*node)->drop();
            *node = nullptr;
        }
    }
    // Pointed into the scene released above, so it is cleared and not dropped.
    m_pShadowNode = nullptr;
    delete m_pPhysics;
    m_pPhysics = nullptr;
    for (int i = 0; i < 4; ++i) {
        // Without a driver the textures cannot be removed, and only the pointers are cleared.
        if (m_pLightMaps[i] && m_pDriver)
            m_pDriver->removeTexture(m_pLightMaps[i]);
        m_pLightMaps[i] = nullptr;
    }
    releaseSegments();
}

bool CBackGround::GetHeight(float x, float z, float top, float* height, CActorBase* actor, int* kind,
                            vector3df* normal, int flag, _TavrixIntersect_Info*) const
{
    // Without physics the answer is false with NO_GROUND as the height. kind and normal are then
    // left untouched, so check the result before reading them. height may be null on this path.
    if (!m_pPhysics) {
        if (height)
            *height = CTavrixPhysics::NO_GROUND;
        return false;
    }
    return m_pPhysics->GetHeight(x, z, top, height, actor, kind, normal, flag);
}

bool CBackGround::GetHeightWithActor(float x, float z, float top, float* height, CActorBase* actor, int flag,
                                     _TavrixIntersect_Info* info) const
{
    // Same fallback as GetHeight; info is not written when there is no physics.
    if (!m_pPhysics) {
        if (height)
            *height = CTavrixPhysics::NO_GROUND;
        return false;
    }
    return m_pPhysics->GetHeightWithActor(x, z, top, height, actor, flag, info);
}

bool CBackGround::GetHeightWithActor(float x, float z, float top, float bottom, float* height, CActorBase* actor,
                                     int flag, _TavrixIntersect_Info* info) const
{
    // Differs from the overload above only in handing bottom on to the physics as well.
    if (!m_pPhysics) {
        if (height)
            *height = CTavrixPhysics::NO_GROUND;
        return false;
    }
    return m_pPhysics->GetHeightWithActor(x, z, top, bottom, height, actor, flag, info);
}

bool CBackGround::GetInitiaHeightWithActor(float x, float z, float top, float* height, CActorBase* actor, int flag,
                                           _TavrixIntersect_Info* info) const
{
    if (!m_pPhysics) {
        if (height)
            *height = CTavrixPhysics::NO_GROUND;
        return false;
    }
    return m_pPhysics->GetInitiaHeightWithActor(x, z, top, height, actor, flag, info);
}

int CBackGround::MoveWithSpeed(vector3df& position, vector3df speed, CActorBase* actor, int flag,
                               _TavrixIntersect_Info* info, int* kind, vector3df* normal) const
{
    if (!m_pPhysics) {
        // Without physics nothing blocks the move: the full speed is added, so (1, 0, 0) with
        // speed (0, 0, 2) ends at (1, 0, 2). The result is 0, and info, kind and normal are not
        // written.
        position += speed;
        return 0;
    }
    return m_pPhysics->Move(position, speed, actor, kind, normal, info, flag != 0, 1.5f, 2.0f);
}
