/*
 * Gives actors a common set of null-tolerant helpers: finding the managers around them, loading
 * models and effects, hitting the hero, keeping collision bodies, walking way points and packing
 * status records. Most lookups go through the actor's AI manager, or the game's when the actor has
 * none, and a missing link gives null. A body is added once, moved along after the actor moves and
 * taken out on retirement, with the actor's geometry pointer telling whether one exists. The two
 * loader hooks are file-wide state, so setting one changes every later load through it.
 */
#include "ActorPatterns.h"

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CColladaDatabase.h"
#include "CNDSFile.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IColladaSceneNodeAnimator.h"
#include "MCColladaFactory.h"
#include "SFX_3DSprite.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

// ---------------------------------------------------------------------------
// Services

namespace {

// The actor's own manager wins over its game's, and its game over the global one. A null actor
// gives null here and does not fall back to the global game.
CAIManager* aiOf(const CActorBase* actor)
{
    if (!actor)
        return nullptr;
    if (actor->m_pAIManager)
        return actor->m_pAIManager;
    const CGame* game = actor->m_pGame ? actor->m_pGame : CGame::GetGame();
    return game ? game->m_pAIManager : nullptr;
}

} // namespace

CActorsManager* ActorsManagerOf(const CActorBase* actor)
{
    CAIManager* ai = aiOf(actor);
    return ai ? ai->m_pActorsManager : nullptr;
}

// Unlike the actor overload, a null game here means the global one.
CActorsManager* ActorsManagerOf(const CGame* game)
{
    if (!game)
        game = CGame::GetGame();
    return game && game->m_pAIManager ? game->m_pAIManager->m_pActorsManager : nullptr;
}

CActor_Hero* HeroOf(const CActorBase* actor)
{
    CActorsManager* actors = ActorsManagerOf(actor);
    return actors ? actors->GetHero() : nullptr;
}

// The result is a difference and not a unit vector: position 100 and direction point 350 on an
// axis give 250. The level record is preferred to the actor's own fields, and the actor itself
// must not be null.
vector3df RecordDirection(const CActorBase* actor)
{
    const CGameObject_Actor* record = actor->m_pRecord;
    if (!record)
        return actor->m_vDirectionPoint - actor->m_vPosition;
    // Differences of level coordinates may pass the int range: take them wide.
    const int* p = record->m_Position;
    const int* d = record->m_DirectionPoint;
    return vector3df((float)((long long)d[0] - p[0]), (float)((long long)d[1] - p[1]), (float)((long long)d[2] - p[2]));
}

CGameObjectManager* LevelOf(const CActorBase* actor)
{
    CAIManager* ai = aiOf(actor);
    return ai ? ai->m_pGameObjectManager : nullptr;
}

CGameCamera* CameraOf(const CActorBase* actor)
{
    CAIManager* ai = aiOf(actor);
    return ai ? ai->m_pGameCamera : nullptr;
}

CSpecialFXManager* EffectsOf(const CActorBase* actor)
{
    CAIManager* ai = aiOf(actor);
    return ai ? ai->m_pSFXManager : nullptr;
}

// The actor's own background comes first, so an actor that has one needs no AI manager to find its
// collision world.
CTavrixPhysics* CollisionWorldOf(const CActorBase* actor)
{
    if (!actor)
        return nullptr;
    CBackGround* bg = actor->m_pBackGround;
    if (!bg) {
        CAIManager* ai = aiOf(actor);
        bg = ai ? ai->m_pBackGround : nullptr;
    }
    return bg ? bg->m_pPhysics : nullptr;
}

// A null actor still yields the global game, where the manager lookups above answer null.
CGame* GameOf(const CActorBase* actor)
{
    return actor && actor->m_pGame ? actor->m_pGame : CGame::GetGame();
}

CGameObject_WayPoint* WayPointOf(const CActorBase* actor, int id)
{
    CGameObjectManager* level = LevelOf(actor);
    CGameObjectManager_WayPoint* wayPoints = level ? level->GetWayPoints() : nullptr;
    return wayPoints ? wayPoints->GetWayPointFromID(id) : nullptr;
}

// ---------------------------------------------------------------------------
// Models

namespace {
ActorSceneLoader g_SceneLoader = nullptr;
void* g_SceneLoaderContext = nullptr;
} // namespace

zoz::scene::ISceneNode* LoadActorScene(const char* file)
{
    // A set hook replaces the scene manager entirely: its null answer is final and no second load
    // is tried.
    if (g_SceneLoader)
        return g_SceneLoader(file, g_SceneLoaderContext);
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    return smgr ? smgr->loadColladaScene(file) : nullptr;
}

void SetActorSceneLoader(ActorSceneLoader loader, void* context)
{
    g_SceneLoader = loader;
    // Clearing the hook drops the context too, so no pointer to the caller's data is kept.
    g_SceneLoaderContext = loader ? context : nullptr;
}

namespace {
ActorAnimatorLoader g_AnimatorLoader = nullptr;
void* g_AnimatorLoaderContext = nullptr;
} // namespace

zoz::scene::ISceneNodeAnimator* LoadActorAnimator(const char* file)
{
    // The hook is asked before the null check, so it must cope with a null file name itself.
    if (g_AnimatorLoader)
        return g_AnimatorLoader(file, g_AnimatorLoaderContext);
    if (!file)
        return nullptr;
    // Asked first through the game's own files, so that a missing file is
    // an empty answer and not an error of the resource loader.
    CNDSFile probe;
    if (!probe.Open(file))
        return nullptr;
    probe.Close();
    zoz::collada::MCColladaFactory factory;
    return zoz::collada::CColladaDatabase::constructAnimator(file, &factory);
}

void SetActorAnimatorLoader(ActorAnimatorLoader loader, void* context)
{
    g_AnimatorLoader = loader;
    g_AnimatorLoaderContext = loader ? context : nullptr;
}

zoz::core::vector3df NodeWorldPosition(zoz::scene::ISceneNode* node)
{
    if (!node)
        return zoz::core::vector3df(0.0f, 0.0f, 0.0f);
    // A node's absolute position builds on its parent's, so the chain is gathered from the node
    // upwards and then updated from the root down. Updating the node alone could use a parent
    // position from before the last move.
    std::vector<zoz::scene::ISceneNode*> chain;
    for (zoz::scene::ISceneNode* n = node; n; n = n->getParent())
        chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->updateAbsolutePosition(false);
    return node->getAbsolutePosition();
}

// ---------------------------------------------------------------------------
// Spawn and retire

CActorBase* SpawnTempActor(CGame* game, int id)
{
    CActorsManager* actors = ActorsManagerOf(game);
    return actors ? actors->CreateTempActor(id) : nullptr;
}

// Takes the actor out of play but does not delete it. The body goes through RemoveBody, so a
// second call finds none to unregister.
void Retire(CActorBase* actor)
{
    if (!actor)
        return;
    actor->SetVisiable(false);
    RemoveBody(actor);
    actor->RemoveSceneNode();
    actor->SetActive(false);
}

// Lighter than Retire: the scene node is only hidden and the collision body stays registered.
void HideNodeAndStop(CActorBase* actor)
{
    if (!actor)
        return;
    if (actor->m_pSceneNode)
        actor->m_pSceneNode->setVisible(false);
    actor->SetActive(false);
}

// ---------------------------------------------------------------------------
// Emitters

bool SIntervalEmitter::Tick(float frameMs, bool visible)
{
    // A switched-off or unseen emitter keeps its timer, so it resumes where it stopped instead of
    // starting a new interval.
    if (!on || (onlyWhileVisible && !visible))
        return false;
    // The call that reaches the interval still returns false; the next one fires. With interval
    // 100 and 33 ms frames the timer goes 33, 66, 99, 132, and the fifth call fires and drops the
    // extra 32. An interval of 0 fires on each call.
    if (timer < interval) {
        // Held at the largest int, so that an interval near it (a level
        // file's value) never wraps the timer round.
        const int step = countFrames ? 1 : (int)frameMs;
        timer = step > 0 && timer > INT_MAX - step ? INT_MAX : timer + step;
        return false;
    }
    timer = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Contacts

bool BoxesOverlap(const aabbox3df& a, const aabbox3df& b)
{
    // Edges count as overlap: a box ending at X 10 meets one starting at X 10.
    return a.MinEdge.X <= b.MaxEdge.X && a.MaxEdge.X >= b.MinEdge.X && a.MinEdge.Y <= b.MaxEdge.Y
           && a.MaxEdge.Y >= b.MinEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z && a.MaxEdge.Z >= b.MinEdge.Z;
}

int HitHeroIfTouching(CActorBase* hero, const aabbox3df& box, CActorBase* attacker, int attackerKind, int kind,
                      int damage)
{
    if (!hero)
        return HERO_CONTACT_NONE;
    const aabbox3df* body = hero->GetBeAttackBox();
    if (!body || !BoxesOverlap(box, *body))
        return HERO_CONTACT_NONE;
    // A negative attacker kind skips the hero's own check of whether this attack may land.
    if (attackerKind >= 0 && !hero->IsAttackAble(attackerKind))
        return HERO_CONTACT_NONE;
    ATTACK_PARAM hit;
    hit.kind = kind;
    hit.damage = damage;
    hit.attacker = attacker;
    // BeAttacked is called only after the box and kind checks pass, and its answer separates a hit
    // that hurt from one that merely landed.
    return hero->BeAttacked(&hit) ? HERO_CONTACT_HURT : HERO_CONTACT_HIT;
}

void BurnHeroInBox(CActorBase* hero, const aabbox3df* box, int kind, int damage)
{
    const aabbox3df* body = hero && box ? hero->GetBeAttackBox() : nullptr;
    // The kind asked about is fixed at 0, whatever kind the hit itself carries.
    if (!body || !BoxesOverlap(*box, *body) || !hero->IsAttackAble(0))
        return;
    ATTACK_PARAM hit;
    hit.kind = kind;
    hit.damage = damage;
    // The hit has no attacker, so the box centre is passed as the place it comes from.
    const vector3df centre = box->getCenter();
    hit.x = centre.X;
    hit.y = centre.Y;
    hit.z = centre.Z;
    hit.attacker = nullptr;
    hero->BeAttacked(&hit);
}

bool SegmentIntersectsBox(const zoz::core::line3df& segment, const aabbox3df& box)
{
    // Separating axis test on half sizes: e is the box's half extent, d half the segment, and m
    // the segment's midpoint seen from the box centre. One axis with a gap proves a miss. Touching
    // counts as meeting, and a segment of zero length becomes a point-in-box test.
    const vector3df e = (box.MaxEdge - box.MinEdge) * 0.5f;
    const vector3df c = (box.MaxEdge + box.MinEdge) * 0.5f;
    const vector3df d = (segment.end - segment.start) * 0.5f;
    const vector3df m = (segment.start + segment.end) * 0.5f - c;
    const float adx = std::fabs(d.X), ady = std::fabs(d.Y), adz = std::fabs(d.Z);
    // The box's own axes.
    if (std::fabs(m.X) > e.X + adx || std::fabs(m.Y) > e.Y + ady || std::fabs(m.Z) > e.Z + adz)
        return false;
    // The segment's direction crossed with each of them.
    if (std::fabs(m.Y * d.Z - m.Z * d.Y) > e.Y * adz + e.Z * ady)
        return false;
    if (std::fabs(m.Z * d.X - m.X * d.Z) > e.X * adz + e.Z * adx)
        return false;
    // Catches diagonal misses that the box axes let through. For a box of -5 to 5 and a segment
    // from (12,0,0) to (0,12,0), d is (-6,6,0) and m is (6,6,0): X and Y pass with 6 against 11,
    // but here 72 exceeds 60.
    if (std::fabs(m.X * d.Y - m.Y * d.X) > e.X * ady + e.Y * adx)
        return false;
    // NaN fails every comparison above: it meets nothing.
    return !(std::isnan(m.X) || std::isnan(m.Y) || std::isnan(m.Z) || std::isnan(d.X) || std::isnan(d.Y)
             || std::isnan(d.Z));
}

// ---------------------------------------------------------------------------
// Bodies

CTavrixPhysicsGeom* AddBody(CActorBase* actor, int kind, float sizeX, float sizeY, float sizeZ, int flagsLowByte)
{
    if (!actor)
        return nullptr;
    // An actor has at most one body here. An existing one is returned as it is, and the new kind,
    // sizes and flags are ignored.
    if (actor->m_pPhysicsGeom)
        return actor->m_pPhysicsGeom;
    CTavrixPhysics* world = CollisionWorldOf(actor);
    if (!world)
        return nullptr;
    // A full turn is 65536 units, so 16384 becomes 90 degrees.
    const float degrees = (float)actor->m_nRotY * 360.0f / 65536.0f;
    CTavrixPhysicsGeom* body = world->AddOnePhysicsGeom(actor->m_vPosition, degrees, kind, sizeX, sizeY, sizeZ);
    if (!body)
        return nullptr;
    // Only the low byte is replaced: flags 0x1234 with 0x56 become 0x1256.
    body->m_nFlags = (body->m_nFlags & ~0xFF) | (flagsLowByte & 0xFF);
    body->m_pOwner = actor;
    actor->m_pPhysicsGeom = body;
    return body;
}

// Must be called after the actor moves or turns, since the body holds its own copy of both. The
// bounding box is updated last so that it follows the new values.
void FollowBody(CActorBase* actor)
{
    CTavrixPhysicsGeom* body = actor ? actor->m_pPhysicsGeom : nullptr;
    if (!body)
        return;
    body->m_vPosition = actor->m_vPosition;
    body->SetRotationY((float)actor->m_nRotY * 360.0f / 65536.0f);
    body->UpdateAABB();
}

void RemoveBody(CActorBase* actor)
{
    if (!actor || !actor->m_pPhysicsGeom)
        return;
    if (CTavrixPhysics* world = CollisionWorldOf(actor))
        world->UnRegisterGeom(actor->m_pPhysicsGeom, true);
    // Cleared even when no collision world is found, so the actor keeps no stale pointer and
    // AddBody can make a new body.
    actor->m_pPhysicsGeom = nullptr;
}

// ---------------------------------------------------------------------------
// Way points and movers

SWayPointChain ReadWayPointChain(CGameObject_WayPoint* first, int limit, EWayPointLoop loop)
{
    SWayPointChain chain;
    for (CGameObject_WayPoint* w = first; w;) {
        // The limit is what ends a walk round a loop. With limit 5, A-B-C-A yields A, B, C, A, B
        // and is marked truncated; a chain of exactly 5 points that then ends is not.
        if ((int)chain.points.size() >= limit) {
            chain.truncated = true;
            break;
        }
        chain.points.push_back(w);
        CGameObject_WayPoint* next = w->GetLinkWayPoint();
        // Only the first link back is recorded. A-B-C-A counts as closed, while A-B-C-B is
        // revisited but not closed, because it returns to a point other than the first.
        if (!chain.revisited && next
            && std::find(chain.points.begin(), chain.points.end(), next) != chain.points.end()) {
            chain.revisited = true;
            chain.closed = next == first;
            if (loop == WAYPOINT_LOOP_STOPS)
                break;
        }
        w = next;
    }
    return chain;
}

vector3df WayPointPosition(const CGameObject_WayPoint* wayPoint)
{
    if (!wayPoint)
        return vector3df();
    return vector3df((float)wayPoint->m_Position[0], (float)wayPoint->m_Position[1], (float)wayPoint->m_Position[2]);
}

void SStraightMover::SetParam(const vector3df& from, const vector3df& to, float unitsPerUpdate)
{
    start = current = from;
    end = to;
    speed = unitsPerUpdate;
    const vector3df d = to - from;
    length = d.getLength();
    vector3df unit = d;
    // With equal end points there is no direction to normalize; the step stays zero and the first
    // UpdatePos reports arrival.
    if (length != 0.0f)
        unit.normalize();
    step = unit * unitsPerUpdate;
    travelled = 0.0f;
}

// Arrival is judged by distance from the start, so a step may overshoot. With length 10 and speed
// 4 at scale 1, the distances are 4, 8 and 12, and the third call returns true. Without snapAtEnd
// the position stays at 12, and travelled keeps 12 either way. Calls after arrival step on again.
bool SStraightMover::UpdatePos(float scale)
{
    current += step * scale;
    travelled = (current - start).getLength();
    if (travelled < length)
        return false;
    if (snapAtEnd)
        current = end;
    return true;
}

// ---------------------------------------------------------------------------
// Turns and effects

zoz::core::quaternion RotationFromTo(const vector3df& from, const vector3df& to)
{
    zoz::core::quaternion q;
    // A zero vector has no direction to turn from or to, so the answer is no turn.
    if (from.getLength() == 0.0f || to.getLength() == 0.0f)
        return q.makeIdentity();
    return q.rotationFromTo(from, to);
}

bool PlayPoolSprite(SSfx3DSprite* sprite, const CGameCamera* camera, const vector3df& point)
{
    if (!sprite)
        return false;
    // Done before the free check, so a sprite still playing is also turned to the camera, although
    // the call then returns false.
    if (camera && sprite->pNode)
        sprite->pNode->setRotation(camera->GetRationByBillboard(point));
    if (!sprite->bFree)
        return false;
    sprite->PlayAt(point.X, point.Y, point.Z);
    return true;
}

void LoadEffectRecord(SSfx3DSprite& record, const char* file)
{
    // A record that already has a node is left alone, so repeated calls load the model once.
    if (record.pNode)
        return;
    record.pNode = LoadActorScene(file);
    if (!record.pNode)
        return;
    const zoz::scene::ISceneNode::AnimatorList& animators = record.pNode->getAnimators();
    // Only the first animator drives the effect, and one of zero length gives no timeline. The
    // record then has a node but nothing to play.
    if (!animators.empty() && (*animators.begin())->getLength() > 0)
        record.pTimeline = (*animators.begin())->getTimelineCtrl();
    if (record.pTimeline) {
        record.pTimeline->setLoop(false);
        record.pTimeline->jumpTo(0);
    }
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
        if (smgr->getRootSceneNode())
            smgr->getRootSceneNode()->addChild(record.pNode);
    // Loaded effects wait hidden, even when there was no scene root to attach them to.
    record.pNode->setVisible(false);
}

void ReleaseEffectRecord(SSfx3DSprite& record)
{
    if (!record.pNode)
        return;
    // Removing detaches the node from its parent, and drop then gives up the record's own
    // reference. The timeline came from the node's animator, so its pointer is cleared as well,
    // and the record can be loaded again.
    record.pNode->remove();
    record.pNode->drop();
    record.pNode = nullptr;
    record.pTimeline = nullptr;
}

// ---------------------------------------------------------------------------
// Status records

bool TakeStatusRecord(const void* buffer, int* size, int recordSize)
{
    if (!size)
        return false;
    // A null buffer is a size query, answered before the incoming size is looked at, so that value
    // may be anything.
    if (!buffer) {
        *size = recordSize;
        return false;
    }
    // For a record of 16 bytes, a size of 12 comes back as -1 and false, while 20 comes back as 16
    // and true.
    if (*size < recordSize) {
        *size = -1;
        return false;
    }
    *size = recordSize;
    return true;
}

// The index counts 4-byte words, lowest byte first whatever the machine's order, and reading
// single bytes needs no alignment. Bytes 2C 01 00 00 give 300. The caller must make sure the
// record is long enough.
int StatusRecordInt(const void* record, int index)
{
    const unsigned char* p = static_cast<const unsigned char*>(record) + 4 * index;
    return (int)((unsigned)p[0] | (unsigned)p[1] << 8 | (unsigned)p[2] << 16 | (unsigned)p[3] << 24);
}

float StatusRecordFloat(const void* record, int index)
{
    const unsigned bits = (unsigned)StatusRecordInt(record, index);
    float value;
    // Copies the bit pattern instead of converting the number: 0x3F800000 reads as 1.0, not as
    // 1065353216.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void SetStatusRecordInt(void* record, int index, int value)
{
    unsigned char* p = static_cast<unsigned char*>(record) + 4 * index;
    const unsigned u = (unsigned)value;
    // Mirrors StatusRecordInt, so 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char)(u >> (8 * i));
}

void SetStatusRecordFloat(void* record, int index, float value)
{
    unsigned bits;
    std::memcpy(&bits, &value, sizeof bits);
    SetStatusRecordInt(record, index, (int)bits);
}

// Fills words 0 to 3, so the record needs at least 16 bytes and the actor must not be null.
// StatusRecordPosition reads the position back with first = 1.
void SetStatusRecordActiveAndPosition(void* record, CActorBase* actor)
{
    SetStatusRecordInt(record, 0, actor->IsActivate() ? 1 : 0);
    SetStatusRecordFloat(record, 1, actor->m_vPosition.X);
    SetStatusRecordFloat(record, 2, actor->m_vPosition.Y);
    SetStatusRecordFloat(record, 3, actor->m_vPosition.Z);
}

bool StatusRecordPosition(const void* record, int first, vector3df& position)
{
    const vector3df p(StatusRecordFloat(record, first), StatusRecordFloat(record, first + 1),
                      StatusRecordFloat(record, first + 2));
    // One NaN or infinite coordinate rejects the whole position and leaves the caller's value
    // untouched, so it is not half overwritten.
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z))
        return false;
    position = p;
    return true;
}
