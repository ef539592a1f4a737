/*
 * Gives a stage actor its generic behaviour: filling itself from a level record, answering script
 * commands, firing event scripts, running clips and moving in cinematics. Initialize copies the
 * record into the members, and the later methods work on those copies. Position and yaw live in
 * m_vPosition and m_nRotY and reach the scene node when UpdateRotateAndPosition pushes them, while
 * a rotate-move writes to the node itself. Events found by UpdateEvent and the activation hooks
 * end in runScript, which goes through the record to the level's application object. The node,
 * timeline, background and managers may be null, and most methods then skip the part that needs
 * them.
 */
#include "CActorBase.h"

#include "CAIManager.h"
#include "CActorsManager.h"
#include "CCinematicManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CLevelFileReader.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "SMaterial.h"

#include <cmath>
#include <cstring>
#include <vector>

using zoz::core::vector3df;

CActorBase::CActorBase()
{
    m_pGame = CGame::GetGame();
    // Both components are made for every actor up front, because SetRotateMove and
    // UpdateRotateMove use them without a null test.
    m_pRotateMoveAI = IActor_AI::CreateActorAI(EAAI_ROTATE_MOVE, nullptr);
    m_pSpinMoveAI = IActor_AI::CreateActorAI(EAAI_SPIN_MOVE, nullptr);
}

CActorBase::~CActorBase()
{
    // The hero keeps pointers to actors he stands on, aims at or was hit by.
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    // The hero is an actor too, so his own destruction must not call back into him here.
    if (CActor_Hero* hero = actors ? actors->GetHero() : nullptr)
        if (hero != this)
            hero->CheckTmpPtrRefrence(this);
    // Other actors' held pointers to this one become null.
    if (actors)
        actors->ForgetHeldActor(this);
    if (m_pSceneNode) {
        // remove() takes the node from its parent and drop() gives up the actor's own reference.
        // AddNodeToScene keeps that reference when it adds the node to the root, so both calls are
        // needed.
        m_pSceneNode->remove();
        m_pSceneNode->drop();
        m_pSceneNode = nullptr;
    }
    delete[] m_pProperties;
    delete m_pRotateMoveAI;
    delete m_pSpinMoveAI;
}

void CActorBase::PutOnGround()
{
    // The ground is searched from 1000 units above the actor, other actors'
    // bodies included; where there is none the height stays.
    if (!m_pBackGround)
        return;
    _TavrixIntersect_Info info;
    float height = 0.0f;
    if (m_pBackGround->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + 1000.0f, &height, this, 2, &info))
        m_vPosition.Y = height;
}

void CActorBase::AddNodeToScene()
{
    if (!m_pSceneNode)
        return;
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // Without a device scene manager the node's own manager supplies the root.
    if (!smgr)
        smgr = m_pSceneNode->getSceneManager();
    if (smgr && smgr->getRootSceneNode())
        smgr->getRootSceneNode()->addChild(m_pSceneNode);
    // The node starts hidden, in step with m_bVisible and m_bInView, which start false and 0.
    // UpdateForCameraClip then shows it the first time the camera sees the actor.
    m_pSceneNode->setVisible(false);
    const zoz::scene::ISceneNode::AnimatorList& animators = m_pSceneNode->getAnimators();
    // An animator of length 0 gives no timeline. m_pTimeline then stays as it was, and while it is
    // null SetCurrentAnimation records the id and loop flag but plays nothing.
    if (!animators.empty() && (*animators.begin())->getLength() > 0)
        m_pTimeline = (*animators.begin())->getTimelineCtrl();
}

void CActorBase::Save(void*, int* size)
{
    if (size)
        *size = 0;
}

void CActorBase::Load(void*, int* size)
{
    if (size)
        *size = 0;
}

void CActorBase::METHOD_ACTIVATE(int on)
{
    // The flag is set before the event runs, so code reached from the event finds the new state.
    // There is no test for a change: activating an active actor fires its script again. SetActive
    // changes the flag without any script.
    m_bActive = on;
    if (on)
        EVENT_ONACTIVATE();
    else
        EVENT_ONDEACTIVATE();
}

void CActorBase::METHOD_SETWAYPOINT(int id, int param)
{
    m_nWayPoint = id;
    m_nWayPointParam = param;
}

void CActorBase::METHOD_SETPOSITION(int x, int z)
{
    m_vPosition.X = (float)x;
    // Script commands pass z in level coordinates, so it is converted here; SetPosition stores its
    // z as given. The node moves when UpdateRotateAndPosition is next called.
    m_vPosition.Z = (float)NegateLevelZ(z);
}

void CActorBase::METHOD_SETROTATION(int angle) { m_nRotY = angle; }

void CActorBase::EVENT_ONACTIVATE()
{
    // -1 means no script is bound to the event; Initialize fills in the id from the record.
    if (m_nScriptOnActivate != -1)
        runScript(m_nScriptOnActivate);
}

void CActorBase::EVENT_ONDEACTIVATE()
{
    if (m_nScriptOnDeactivate != -1)
        runScript(m_nScriptOnDeactivate);
}

void CActorBase::EVENT_ONDESTROYED()
{
    if (m_nScriptOnDestroyed != -1)
        runScript(m_nScriptOnDestroyed);
}

void CActorBase::ExecuteMethod(int method, int count, int* params)
{
    // Scripts come from the level file: a command with fewer parameters than
    // its method reads does nothing.
    static const int needed[] = {1, 2, 2, 1, 0, 0, 0};
    // The range test comes first because method indexes the table. Method 2 with one parameter
    // stops here (1 < 2), while method 5 needs none and passes even with null params. Numbers from
    // 7 up also end here, so a subclass must handle its own before or after calling this.
    if (method < 0 || method > 6 || (needed[method] > 0 && (!params || count < needed[method])))
        return;
    switch (method) {
    case 0: METHOD_ACTIVATE(params[0]); break;
    case 1: METHOD_SETWAYPOINT(params[0], params[1]); break;
    case 2: METHOD_SETPOSITION(params[0], params[1]); break;
    case 3: METHOD_SETROTATION(params[0]); break;
    case 4: EVENT_ONACTIVATE(); break;
    case 5: EVENT_ONDEACTIVATE(); break;
    case 6: EVENT_ONDESTROYED(); break;
    default: break;
    }
}

void CActorBase::PROPERTY_SET(int index, int value)
{
    if (m_pProperties && index >= 0 && index < m_nPropertyCount)
        m_pProperties[index] = value;
}

int CActorBase::PROPERTY_GET(int index)
{
    if (m_pProperties && index >= 0 && index < m_nPropertyCount)
        return m_pProperties[index];
    return 0;
}

void CActorBase::SetPosition(int x, int y, int z, bool apply)
{
    m_vPosition.set((float)x, (float)y, (float)z);
    if (apply)
        UpdateRotateAndPosition();
}

void CActorBase::SetLookAt(int x, int y, int z, bool apply)
{
    // The angles are measured from the current position, so a new position must be set before this
    // call. Three angles are stored, but UpdateRotateAndPosition applies m_nRotY alone.
    vector3df d = vector3df((float)x, (float)y, (float)z) - m_vPosition;
    m_nRotY = CVectorHelper::DegreeFromCoordinate(d.X, d.Z);
    m_nRotX = CVectorHelper::DegreeFromCoordinate(d.Y, d.Z);
    m_nRotZ = CVectorHelper::DegreeFromCoordinate(d.X, d.Y);
    if (apply)
        UpdateRotateAndPosition();
}

void CActorBase::UpdateEvent()
{
    // Actors spawned during play and actors without a record have no level events to test.
    if (m_bTempActor || !m_pRecord)
        return;
    CCinematicManager* cinematics = m_pAIManager ? m_pAIManager->m_pCinematicManager : nullptr;
    // While a cinematic runs or holds events nothing is tested, so no trigger is asked about this
    // actor until it ends. Without a cinematic manager the events go on as usual.
    if (cinematics && (cinematics->IsCinematicRun() || cinematics->m_bHoldEvents))
        return;
    CGameObjectManager* db = m_pRecord->m_pManager;
    if (!db)
        return;
    // A script may replace the record's events (a stage change releases the
    // database only later), so walk by index over what is there.
    for (size_t i = 0; i < m_pRecord->m_Events.size(); ++i) {
        // The entry is copied, not referenced: the script run below may change the list and leave
        // a reference dangling.
        const _ActorEvent e = m_pRecord->m_Events[i];
        bool fired = false;
        // Kind 3 names a trigger and kind 2 a way point, looked up by id each time; an id that is
        // not found does not fire. Kind 0 entries are the actor's own events, which Initialize has
        // already taken.
        if (e.objectKind == 3) {
            CGameObject_Trigger* trigger = db->GetTriggers() ? db->GetTriggers()->GetTriggerFromID(e.objectId) : nullptr;
            fired = trigger && trigger->IsActorEventTriggered(m_pRecord, e.key);
        } else if (e.objectKind == 2) {
            CGameObject_WayPoint* wp = db->GetWayPoints() ? db->GetWayPoints()->GetWayPointFromID(e.objectId) : nullptr;
            fired = wp && wp->IsActorEventTriggered(m_pRecord, e.key);
        }
        if (fired)
            runScript(e.scriptId);
    }
}

void CActorBase::SetScale(float x, float y, float z)
{
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(x, y, z));
}

void CActorBase::RemoveSceneNode()
{
    // The node leaves the scene but m_pSceneNode stays set, so the reference is still there for
    // the destructor to drop.
    if (m_pSceneNode)
        m_pSceneNode->remove();
}

void CActorBase::Update()
{
    UpdateEvent();
    // Taken after the events, so a move made during UpdateEvent counts as part of the previous
    // position. A subclass that moves after this call can compare the two positions for its own
    // step.
    m_vPrevPosition = m_vPosition;
    UpdateAnim();
}

void CActorBase::UpdateRotateAndPosition()
{
    if (!m_pSceneNode)
        return;
    // A quaternion takes half the angle. For m_nRotY = 16384, a quarter of 65536, half is pi/4 and
    // the rotation is (0, 0.7071, 0, 0.7071), 90 degrees about Y.
    const double half = m_nRotY * 2.0 * 3.14159265358979323846 / 65536.0 / 2.0;
    m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
    m_pSceneNode->setPosition(m_vPosition);
}

void CActorBase::UpdateAnim()
{
    // The sum is cut to whole milliseconds at each update. With frames of 16.7 the counter goes 0,
    // 16, 32, so it runs slightly behind real time.
    m_nAnimTime = (int)((float)m_nAnimTime + m_fFrameTime);
    m_nAnimTime2 = (int)((float)m_nAnimTime2 + m_fFrameTime);
}

void CActorBase::SetCurrentAnimation(int id, bool loop)
{
    // Id and loop flag are kept even without a timeline, so GetCurrentAnimation still answers with
    // the requested id.
    m_nCurAnimation = id;
    m_bAnimLoop = loop;
    if (!m_pTimeline)
        return;
    m_pTimeline->setClip(id);
    m_pTimeline->setLoop(loop);
    m_bAnimEnded = 0;
    m_nAnimTime = 0;
    m_nAnimTime2 = 0;
    // AnimFinished gets this actor back as its user data and sets m_bAnimEnded, which was cleared
    // above for the new clip.
    m_pTimeline->EndCallback = &CActorBase::AnimFinished;
    m_pTimeline->EndCallbackUserData = this;
}

void CActorBase::SetCurrentAnimation(_Actor_Animator* animator, bool loop, zoz::scene::ISceneNode* keep)
{
    if (!animator)
        return;
    // Asking for the animation that is already current leaves the node's animators alone and just
    // restarts the clip below.
    if (animator->id != m_nCurAnimation) {
        if (m_pSceneNode) {
            // The old animators go before the new one is added, or both would drive the same
            // nodes.
            RemoveAllAnimator(m_pSceneNode, animator->animator, keep);
            if (animator->animator)
                m_pSceneNode->addAnimator(animator->animator);
        }
        m_pTimeline = animator->controller;
        m_nCurAnimation = animator->id;
    }
    if (!m_pTimeline)
        return;
    m_bAnimLoop = loop;
    // Here the id names the prepared animation, not a clip within it, so clip 0 is chosen. The
    // other form passes its id to setClip as the clip number.
    m_pTimeline->setClip(0);
    m_pTimeline->setLoop(loop);
    m_pTimeline->jumpTo(m_pTimeline->getCurrentClipStart());
    // Playback speed returns to normal, so a scale set for an earlier clip does not carry over.
    m_pTimeline->setScale(1.0f);
    m_nAnimTime = 0;
    m_nAnimTime2 = 0;
    m_bAnimEnded = 0;
    m_pTimeline->EndCallback = &CActorBase::AnimFinished;
    m_pTimeline->EndCallbackUserData = this;
}

namespace {

// A copy of the child list: a visit may change the node's children.
std::vector<zoz::scene::ISceneNode*> childrenOf(zoz::scene::ISceneNode* node)
{
    std::vector<zoz::scene::ISceneNode*> out;
    for (zoz::scene::ISceneNode* child : node->getChildren())
        out.push_back(child);
    return out;
}

const zoz::scene::ESCENE_NODE_TYPE kColladaMeshNode = (zoz::scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'm');
const zoz::scene::ESCENE_NODE_TYPE kColladaSkinnedNode = (zoz::scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 's');

// A Collada mesh with materials, under a parent of that name ("all_add": any).
bool materialTarget(zoz::scene::ISceneNode* node, const char* parent)
{
    const zoz::scene::ESCENE_NODE_TYPE type = node->getType();
    // Nodes of other types, and meshes without materials, are passed over even for "all_add".
    if ((type != kColladaMeshNode && type != kColladaSkinnedNode) || node->getMaterialCount() == 0)
        return false;
    if (parent && std::strcmp(parent, "all_add") == 0)
        return true;
    zoz::scene::ISceneNode* above = node->getParent();
    // The name must match exactly. A null parent name matches nothing, and neither does a node
    // without a parent.
    return parent && above && std::strcmp(above->getName(), parent) == 0;
}

// Materials that blend keep their look: the rim light leaves them alone.
bool blends(zoz::video::E_MATERIAL_TYPE type)
{
    using namespace zoz::video;
    return type == EMT_TRANSPARENT_ADD_COLOR || type == EMT_TRANSPARENT_ALPHA_CHANNEL
           || type == EMT_TRANSPARENT_VERTEX_ALPHA || type == EMT_TRANSPARENT_REFLECTION_2_LAYER
           || type == EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA || type == EMT_2D_ALPHA;
}

} // namespace

void CActorBase::RemoveAllAnimator(zoz::scene::ISceneNode* node, zoz::scene::ISceneNodeAnimator* animator,
                                   zoz::scene::ISceneNode* keep)
{
    // Returning at keep also spares everything below it, since the walk never gets there. The
    // ancestors of keep still lose their animators.
    if (!node || node == keep)
        return;
    for (zoz::scene::ISceneNode* child : childrenOf(node))
        RemoveAllAnimator(child, animator, keep);
    node->removeAnimators();
}

void CActorBase::ModifyMaterialType(zoz::scene::ISceneNode* node, const char* parent, zoz::video::E_MATERIAL_TYPE type)
{
    if (!node)
        return;
    // Children are visited before the node's own test, so a node that does not match still lets
    // its descendants be changed.
    for (zoz::scene::ISceneNode* child : childrenOf(node))
        ModifyMaterialType(child, parent, type);
    if (!materialTarget(node, parent))
        return;
    for (zoz::u32 i = 0; i < node->getMaterialCount(); ++i)
        node->getMaterial(i).setMaterialType(type);
}

void CActorBase::ModifyMaterialTexture(zoz::scene::ISceneNode* node, const char* parent, zoz::video::ITexture* texture)
{
    if (!node)
        return;
    for (zoz::scene::ISceneNode* child : childrenOf(node))
        ModifyMaterialTexture(child, parent, texture);
    if (!materialTarget(node, parent))
        return;
    for (zoz::u32 i = 0; i < node->getMaterialCount(); ++i)
        node->getMaterial(i).setTexture(0, texture);
}

void CActorBase::SetEnvMap(zoz::scene::ISceneNode* node, bool on, int rim)
{
    CGame* game = CGame::GetGame();
    if (!node || !game || !game->m_pDevice || game->m_pDevice->m_nDeviceClass != 2)
        return;
    zoz::video::ITexture* rimTexture = game->GetRimTextrue(rim);
    // The texture is needed for switching off as well: with a rim index that yields none, nothing
    // changes either way.
    if (!rimTexture)
        return;
    for (zoz::scene::ISceneNode* child : childrenOf(node))
        SetEnvMap(child, on, rim);
    for (zoz::u32 i = 0; i < node->getMaterialCount(); ++i) {
        zoz::video::SMaterial& m = node->getMaterial(i);
        if (!m.getTexture(0) || blends(m.getMaterialType()))
            continue;
        // Switching off sets the plain solid type and does not bring back an earlier one. A
        // material that had another opaque type before the rim light ends up solid.
        m.setMaterialType(on ? zoz::video::EMT_REFLECTION_2_LAYER : zoz::video::EMT_SOLID);
        m.setTexture(1, on ? rimTexture : nullptr);
    }
}

// Without a timeline the answer stays false, so code waiting for the end of a clip needs an actor
// that has one.
bool CActorBase::IsAnimationEnd() { return m_pTimeline ? m_bAnimEnded != 0 : false; }

void CActorBase::SetVisiable(bool visible)
{
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(visible);
        m_pSceneNode->SetOption(zoz::scene::EOF_FROZEN, !visible);
    }
    // The flag is recorded even when there is no node, so IsVisiable reports the last request.
    m_bVisible = visible;
}

void CActorBase::Initialize()
{
    CGameObject_Actor* record = m_pRecord;
    if (!record)
        return;
    for (const _ActorEvent& e : record->m_Events) {
        // Kind 0 marks the actor's own events, and keys 4 to 6 are the numbers ExecuteMethod uses
        // for the same three. When a key occurs twice the last entry wins here, while
        // GetEventScriptID returns the first match.
        if (e.objectKind != 0)
            continue;
        if (e.key == 4)
            m_nScriptOnActivate = e.scriptId;
        else if (e.key == 5)
            m_nScriptOnDeactivate = e.scriptId;
        else if (e.key == 6)
            m_nScriptOnDestroyed = e.scriptId;
    }
    // Written directly rather than through METHOD_ACTIVATE, so an actor that starts active does
    // not run its activation script on loading.
    m_bActive = record->m_nActive;
    m_nType = record->m_nTypeID;
    m_nWayPoint = record->m_nWayPointID;
    m_nWayPointParam = record->m_nWayPointParam;
    m_vPosition.set((float)record->m_Position[0], (float)record->m_Position[1], (float)record->m_Position[2]);
    m_vDirectionPoint.set((float)record->m_DirectionPoint[0], (float)record->m_DirectionPoint[1],
                          (float)record->m_DirectionPoint[2]);
    // Differences of level coordinates may pass the int range: take them wide.
    m_nRotY = CVectorHelper::DegreeFromCoordinate(
        (float)((long long)record->m_DirectionPoint[0] - record->m_Position[0]),
        (float)((long long)record->m_DirectionPoint[2] - record->m_Position[2]));
    // This only notes the id; no clip starts until SetCurrentAnimation is called.
    m_nCurAnimation = record->m_nFirstAnimation;
    delete[] m_pProperties;
    // With no properties the pointer stays null and the count 0, which PROPERTY_GET answers with 0
    // and PROPERTY_SET ignores.
    m_pProperties = nullptr;
    m_nPropertyCount = (int)record->m_Properties.size();
    if (m_nPropertyCount) {
        m_pProperties = new int[(size_t)m_nPropertyCount];
        for (int i = 0; i < m_nPropertyCount; ++i)
            m_pProperties[i] = record->m_Properties[(size_t)i];
    }
    // From here on the values live in the actor's array alone, so later code must read them
    // through the actor and not the record.
    record->m_Properties.clear();
    m_vUp.set(0.0f, 1.0f, 0.0f);
    // Equal positions keep the first frame from looking like a jump from the origin.
    m_vPrevPosition = m_vPosition;
}

void CActorBase::UpdateCinematic()
{
    if (!m_bInCinematic || m_bCinematicPaused)
        return;
    // The array must hold four floats. They are added once per call and not scaled by the frame
    // time.
    if (m_pCinematicSpeed) {
        m_vPosition.X += m_pCinematicSpeed[0];
        m_vPosition.Y += m_pCinematicSpeed[1];
        m_vPosition.Z += m_pCinematicSpeed[2];
        // The result is cut to an integer: from yaw 100, a change of 0.5 leaves 100, while -0.5
        // gives 99.
        m_nRotY = (int)((float)m_nRotY + m_pCinematicSpeed[3]);
    }
    // Done after the move, so the height belongs to the new X and Z. Where ground is found it
    // replaces the Y change made above.
    if (m_bCinematicOnGround)
        PutOnGround();
}

bool CActorBase::IsCurrentAnimPlayToTime(int t)
{
    // True when this frame's step crossed t. With frames of 33 ms and t = 100, time 99 is too
    // early, 132 fits (132 - 33 = 99 < 100), and 165 is past (132 is not below 100). It relies on
    // UpdateAnim having added the current frame.
    return m_nAnimTime >= t && (float)m_nAnimTime - m_fFrameTime < (float)t;
}

int CActorBase::GetEventScriptID(int objectKind, int key, CGameObjectBase* object)
{
    if (!m_pRecord)
        return -1;
    CGameObjectManager* db = m_pRecord->m_pManager;
    for (const _ActorEvent& e : m_pRecord->m_Events) {
        if (e.objectKind != objectKind || e.key != key)
            continue;
        if (objectKind == 2 || objectKind == 3) {
            CGameObjectBase* found = nullptr;
            if (db && objectKind == 2 && db->GetWayPoints())
                found = db->GetWayPoints()->GetWayPointFromID(e.objectId);
            if (db && objectKind == 3 && db->GetTriggers())
                found = db->GetTriggers()->GetTriggerFromID(e.objectId);
            // A missing or different object moves on to the next entry, so several way points or
            // triggers can share a key. For other kinds the object argument is not looked at.
            if (!found || (object && found != object))
                continue;
        }
        return e.scriptId;
    }
    return -1;
}

void CActorBase::AnimFinished(zoz::scene::ITimelineController*, void* actor)
{
    // The callback only raises a flag; the actor reacts when it next asks IsAnimationEnd, not in
    // the middle of the controller's work.
    if (actor)
        static_cast<CActorBase*>(actor)->m_bAnimEnded = 1;
}

void CActorBase::runScript(int script)
{
    // An actor without a record, such as one spawned during play, has no way to the level's
    // scripts, and the call does nothing.
    if (m_pRecord && m_pRecord->m_pManager && m_pRecord->m_pManager->m_pApplication)
        m_pRecord->m_pManager->m_pApplication->METHOD_EXECUTESCRIPT(script);
}

void CActorBase::SetRotateMove(bool on, const vector3df& centre, int speed, int angle)
{
    // Outside a cinematic even switching off is ignored; UpdateRotateMove stands still then as
    // well.
    if (!m_bInCinematic)
        return;
    if (!on) {
        m_bRotateMove = false;
        return;
    }
    m_bRotateMove = true;
    m_vRotateCenter = centre;
    // 0.0174533 is pi / 180. A speed of 90 degrees per second becomes about 0.00157 radians per
    // millisecond, and an angle of 90 about 1.571 radians, so that turn takes about 1000 ms.
    m_fRotateSpeed = speed * 0.0174533f / 1000.0f;
    m_fRotateAngle = angle * 0.0174533f;
    if (m_pSceneNode)
        m_qRotateStart = m_pSceneNode->getRotation();
    CActor_AIRotateMove::InitParam rotate;
    // The orbit begins at the current position, so the actor must be in place before this call.
    rotate.point = m_vPosition;
    rotate.center = centre;
    rotate.axis = vector3df(0.0f, 1.0f, 0.0f);
    rotate.angularSpeed = m_fRotateSpeed;
    m_pRotateMoveAI->Initialize(&rotate);
    CActor_AISpinMove::InitParam spin;
    spin.axis = vector3df(0.0f, 1.0f, 0.0f);
    // The spin has the orbit's axis and speed, so the facing turns along with the path.
    spin.angularSpeed = m_fRotateSpeed;
    m_pSpinMoveAI->Initialize(&spin);
}

void CActorBase::UpdateRotateMove()
{
    if (!m_bInCinematic || !m_bRotateMove)
        return;
    // Both components get the same whole milliseconds, which keeps orbit and spin in step; a frame
    // of 16.7 counts as 16.
    const int ms = (int)m_fFrameTime;
    IAIStateData rotate;
    m_pRotateMoveAI->Update(ms);
    m_pRotateMoveAI->GetAIStateData(&rotate);
    m_vPosition = rotate.vec(0);
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    // The move ends in the update that reaches the angle, with that update's position kept. The
    // spin below still runs this last time, so the facing matches the final position.
    if (rotate.values[14] >= m_fRotateAngle)
        m_bRotateMove = false;
    IAIStateData spin;
    m_pSpinMoveAI->Update(ms);
    m_pSpinMoveAI->GetAIStateData(&spin);
    if (m_pSceneNode) {
        const zoz::core::quaternion q(spin.values[0], spin.values[1], spin.values[2], spin.values[3]);
        // m_nRotY does not follow this turn, so a later UpdateRotateAndPosition puts the node back
        // to the stored yaw.
        m_pSceneNode->setRotation(q * m_qRotateStart); // start first, then the spin
    }
}

void CActorBase::CalculateToHeroDistance()
{
    CGameObjectManager* db = m_pAIManager ? m_pAIManager->m_pGameObjectManager : nullptr;
    CActorBase* hero = db ? db->m_pHero : nullptr;
    // Without a hero the distance and angle keep their last values.
    if (!hero)
        return;
    zoz::core::vector3df d = hero->m_vPosition - m_vPosition;
    // The distance includes the height difference, while the angle below uses X and Z alone. An
    // offset of (300, 0, 400) gives 500 and the direction (0.6, 0, 0.8).
    m_fDistanceToHero = d.getLength();
    // The actor standing on the hero faces angle 0.
    if (m_fDistanceToHero != 0.0f)
        d *= 1.0f / m_fDistanceToHero;
    else
        d = zoz::core::vector3df(0.0f, 0.0f, 0.0f);
    m_nAngleToHero = CVectorHelper::DegreeFromCoordinate(d.X, d.Z);
}

void CActorBase::UpdateForCameraClip()
{
    // Such an actor also skips the distance refresh at the end, so it must call
    // CalculateToHeroDistance itself if it needs it.
    if (m_bNoCameraClip)
        return;
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    const bool inView = camera && camera->IsActorInView(this);
    // Visibility is touched only when the view state changes. An actor hidden by other code while
    // in view stays hidden until it has left the view and come back.
    if (inView && m_bInView == 0) {
        SetVisiable(true);
        m_bInView = 1;
    } else if (!inView && m_bInView == 1) {
        SetVisiable(false);
        m_bInView = 0;
    }
    CalculateToHeroDistance();
}

void CActorBase::InitiaForCameraClip()
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    // The nodes are found from the position at this moment and do not follow the actor, so the
    // position must be set first. Without a camera all three are null.
    for (int route = 0; route < 3; ++route)
        m_pCameraRouteNode[route] = camera ? camera->FindNearestNodeFromRoute(m_vPosition, 10000.0f, route) : nullptr;
}
