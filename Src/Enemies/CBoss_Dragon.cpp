// The dragon's body, phases, state machine, movement around the route,
// melee attacks, damage, script surface and save record. The ranged attacks
// are in CBoss_DragonFire.cpp.

#include "CBoss_Dragon.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_DragonPillar.h"
#include "CActor_Enemy.h"
#include "CActor_Hero.h"
#include "CActor_Weapon.h"
#include "CActor_WeaponDragonFireBall.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CBlackScreen.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "CSceneNodeAnimator.h"
#include "IColladaSceneNodeAnimator.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SaturatingMath.h"
#include "SFX_ActorParticles.h"
#include "SFX_PooledParticles.h"
#include "SFX_3DSprite.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// Angles come in two forms here: radians for sin and cos, and whole headings where 65536 is a full
// circle. Headings are masked with 0xFFFF, so 16384 is a quarter turn and 32768 a half turn.
const float kPi = 3.14159265358979f;
// The distance at which a run or flight counts as arrived. It equals one air step at time factor
// 1, so a flight step taken from farther away than this cannot pass the target at that factor.
const float kArrival = 320.0f;
const float kRunSpeed = 160.0f;
const float kAirSpeed = 320.0f;
const float kGroundTop = 65535.0f;
const float kBoxHalf = 117.901f;
// Heading units per frame at time factor 1. 1000 is about 5.5 degrees, so a half turn takes 33
// frames; the melee rate takes twice as long.
const int kTurnRate = 1000;
const int kMeleeTurnRate = 500;
const int kCameraCinematic = CAMERAMODE_CINEMATIC;

enum {
    SOUND_FLY = 330,
    SOUND_GASP = 331,
    SOUND_INJURE = 332,
    SOUND_LASER = 333,
    SOUND_STINGOUT = 335,
};

// The order is a contract. The index is the BONE_ value, the part number in CheckBeAttached and,
// for the first two entries, the hand number that m_nNextHand and m_bHandDone use: 0 is the left
// hand and 1 the right. Reordering the names would silently move the weak points.
const char* const kBoneNames[CBoss_Dragon::BONE_COUNT] = {"Bip01_L_Hand", "Bip01_R_Hand", "Bip01_L_Toe0",
                                                          "Bip01_R_Toe0", "Bip01_Spine",  "Bip01_Head"};

// GetAttackBox takes the first row whose frame equals the current one. A frame with no row gives
// no box, so the gaps between the runs of frames are the parts of an animation that do not hurt.
struct AttackRow {
    int frame;
    float sx, sy, sz;
    float cx, cy, cz;
};

// The melee box of each animation frame that hurts (30 Hz frames of the
// dragon's animation timelines): its centre and its scale of the unit half
// size, in the dragon's own frame.
const AttackRow kAttackRows[CBoss_Dragon::ATTACK_ROWS] = {
    {1120, 8.33395f, 2.35311f, 1.60952f, -1021.91f, 506.45f, -1082.50f},
    {1121, 8.33395f, 3.16510f, 2.69786f, -1021.91f, 601.59f, -1082.50f},
    {1122, 6.04216f, 3.19762f, 6.72608f, -396.18f, 473.20f, -1222.18f},
    {1123, 3.65903f, 3.19762f, 7.80701f, 148.59f, 473.20f, -1484.35f},
    {1124, 3.65903f, 3.19762f, 7.80701f, 585.27f, 473.20f, -1484.35f},
    {1125, 5.98339f, 3.19762f, 7.80701f, 995.26f, 473.20f, -1484.35f},
    {1126, 8.64379f, 3.19762f, 3.73636f, 995.26f, 473.20f, -1056.95f},
    {1127, 8.64379f, 3.19762f, 3.73636f, 995.26f, 473.20f, -810.20f},
    {1128, 8.64379f, 3.19762f, 3.73636f, 995.26f, 473.20f, -810.20f},
    {1129, 8.64379f, 3.19762f, 3.73636f, 995.26f, 473.20f, -810.20f},
    {1130, 8.64379f, 3.19762f, 3.73636f, 995.26f, 473.20f, -810.20f},
    {1231, 2.25472f, 2.25472f, 3.31908f, -320.00f, 286.09f, 1223.66f},
    {1232, 2.25472f, 2.25472f, 3.31908f, -223.28f, 286.09f, 1312.30f},
    {1233, 2.25472f, 2.25472f, 3.31908f, -10.49f, 286.09f, 1377.07f},
    {1234, 2.25472f, 2.25472f, 3.31908f, 202.30f, 286.09f, 1416.80f},
    {1235, 2.25472f, 2.25472f, 3.31908f, 299.02f, 286.09f, 1430.31f},
    {1331, 2.25472f, 2.25472f, 3.31908f, 273.38f, 286.09f, 1223.66f},
    {1332, 2.25472f, 2.25472f, 3.31908f, 204.16f, 286.09f, 1355.59f},
    {1333, 2.25472f, 2.25472f, 3.31908f, 51.88f, 286.09f, 1447.76f},
    {1334, 2.25472f, 2.25472f, 3.31908f, -100.40f, 286.09f, 1501.84f},
    {1335, 2.25472f, 2.25472f, 3.31908f, -169.61f, 286.09f, 1519.50f},
    {2105, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2106, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2107, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2108, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2109, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2110, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2111, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2112, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2113, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2114, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2115, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
    {2116, 5.15363f, 6.75824f, 6.75824f, 0.0f, 383.27f, 0.0f},
};

vector3df flat(vector3df v)
{
    v.Y = 0.0f;
    return v;
}

// A zero vector comes back unchanged, which spares the callers a division by zero when the dragon
// stands exactly on its target.
vector3df unitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    return length == 0.0f ? v : v / length;
}

/// Of two corners turned about y by degrees, the sorted box.
aabbox3df turnedBox(vector3df a, vector3df b, float degrees)
{
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    auto turn = [&](vector3df& p) {
        const float x = p.X * c - p.Z * s;
        const float z = p.X * s + p.Z * c;
        p.X = x;
        p.Z = z;
    };
    turn(a);
    turn(b);
    aabbox3df box(a, b);
    // Turning can swap which corner is the smaller one on x or z. After a half turn, x from 1 to 3
    // becomes -1 to -3, so the edges must be sorted before an overlap test can use them.
    box.repair();
    return box;
}

} // namespace

// ---------------------------------------------------------------------------
// Life

CBoss_Dragon::CBoss_Dragon()
{
    for (int i = 0; i < ANIMATION_COUNT; ++i)
        m_Animations[i].id = i;
}

// The dragon owns its balls, route nodes, shadow and patch effects and frees them here. The
// pillars belong to the level's actor list, so that list is merely cleared.
CBoss_Dragon::~CBoss_Dragon()
{
    ReleaseAnimator();
    for (CActor_WeaponDragonFireBall*& ball : m_pBalls) {
        delete ball;
        ball = nullptr;
    }
    ReleaseRoute();
    m_Pillars.clear();
    props::ReleaseNode(m_pShadowNode);
    for (SBurningPatch& patch : m_Patches) {
        if (!patch.effect)
            continue;
        patch.effect->Unload();
        delete patch.effect;
        patch.effect = nullptr;
    }
    // The texture is fetched before the material slot is emptied, because the slot is where its
    // pointer is kept and the driver needs that pointer to remove it.
    zoz::video::ITexture* laser = m_LaserMaterial.getTexture(0);
    if (laser)
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            driver->removeTexture(laser);
    m_LaserMaterial.setTexture(0, nullptr);
    // The collision bodies go with the stage's collision world.
}

// Each animator loses its tracks and is unbound from its nodes before the reference is dropped, so
// that no node goes on being driven by it. The cached controllers and m_pTimeline come from these
// animators and are cleared with them; GetAttackBox checks m_pTimeline for null.
void CBoss_Dragon::ReleaseAnimator()
{
    for (_Actor_Animator& entry : m_Animations) {
        if (!entry.animator)
            continue;
        if (auto* animator = dynamic_cast<zoz::collada::ISceneNodeAnimator*>(entry.animator)) {
            if (auto* tracks = dynamic_cast<zoz::collada::CSceneNodeAnimator*>(animator))
                tracks->removeAnimationTracks();
            animator->forceUnbindAll();
        }
        entry.animator->drop();
        entry.animator = nullptr;
        entry.controller = nullptr;
    }
    m_pTimeline = nullptr;
}

// Loads an animation the first time it is wanted and keeps it. A failed load leaves the slot
// empty, so the next request for the same id tries the file again. An id outside the table is
// ignored.
void CBoss_Dragon::LoadMultiAnimator(int id)
{
    if (id < 0 || id >= ANIMATION_COUNT || m_Animations[id].animator)
        return;
    char path[64];
    std::snprintf(path, sizeof(path), "Actors/Dragon/%d.bdae", id);
    zoz::scene::ISceneNodeAnimator* animator = LoadActorAnimator(path);
    if (!animator)
        return;
    m_Animations[id].animator = animator;
    m_Animations[id].controller = animator->getTimelineCtrl();
}

void CBoss_Dragon::SetCurrentAnimation(int id, bool loop)
{
    if (id < 0 || id >= ANIMATION_COUNT)
        return;
    LoadMultiAnimator(id);
    // The animation being left is unbound from the dragon's node first, so that two animators do
    // not drive the same bones. With m_nCurAnimation at -1, as after Initialize, there is nothing
    // to unbind.
    if (id != m_nCurAnimation && m_nCurAnimation >= 0 && m_nCurAnimation < ANIMATION_COUNT && m_pSceneNode)
        if (auto* previous = dynamic_cast<zoz::collada::ISceneNodeAnimator*>(m_Animations[m_nCurAnimation].animator))
            previous->onUnbind(m_pSceneNode);
    // The hero may hang from the dragon; his own animators stay on him.
    zoz::scene::ISceneNode* keep = m_pHero ? m_pHero->m_pSceneNode : nullptr;
    CActorBase::SetCurrentAnimation(&m_Animations[id], loop, keep);
}

// Can run again on the same object: the model, shadow, part bodies, balls and patch effects are
// made just where they are still missing, while the counters, flags and the route are set afresh.
// The order matters, since the part bodies need the bones and the bones need the loaded model.
void CBoss_Dragon::Initialize()
{
    CActorBase::Initialize();
    m_nLife = PROPERTY_GET(0);
    m_nHeading = m_nTargetHeading = m_nRotY & 0xFFFF;
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/enemy_dargon_skin.bdae");
    AddNodeToScene();
    m_nCurAnimation = -1;
    for (int i = 0; i < ANIMATION_COUNT; ++i)
        m_Animations[i].id = i;
    LoadMultiAnimator(0);
    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        props::AddToSceneRoot(m_pShadowNode);
    }
    AddBody(this, CTavrixPhysicsGeom::TYPE_CYLINDER, 300.0f, 400.0f, 150.0f);
    for (int b = 0; b < BONE_COUNT; ++b)
        m_pBones[b] = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName(kBoneNames[b]) : nullptr;
    if (CTavrixPhysics* world = CollisionWorldOf(this))
        for (int part = 0; part < PART_COUNT; ++part) {
            // A part whose bone is not in the model gets no body. CheckBeAttached and
            // UpdateRotateAndPosition therefore test each body for null.
            if (m_pPartBodies[part] || !m_pBones[part])
                continue;
            CTavrixPhysicsGeom* body = world->AddOnePhysicsGeom(BonePosition(part), 0.0f,
                                                                CTavrixPhysicsGeom::TYPE_CYLINDER, 200.0f, 400.0f,
                                                                150.0f);
            if (!body)
                continue;
            body->m_pOwner = this;
            // The low byte of the flags is replaced as a whole and the higher bits are left as the
            // collision world set them.
            body->m_nFlags = (body->m_nFlags & ~0xFF) | BODY_FLAGS_SOLID;
            m_pPartBodies[part] = body;
        }
    m_fYOffset = 0.0f;
    m_fYOffsetSpeed = 40.0f;
    for (int i = 0; i < BALL_COUNT; ++i) {
        if (!m_pBalls[i]) {
            CActor_WeaponDragonFireBall* ball = new CActor_WeaponDragonFireBall;
            // The ball is created here and not by the actors manager, so the links and settings it
            // needs are copied from the dragon before its own Initialize runs. Update then drives
            // it while it is active.
            ball->m_pBackGround = m_pBackGround;
            ball->m_pAIManager = m_pAIManager;
            ball->m_pGame = m_pGame;
            ball->m_bActive = m_bActive;
            ball->m_nType = m_nType;
            ball->m_vPosition = ball->m_vPrevPosition = m_vPosition;
            ball->m_nCurAnimation = 0;
            ball->Initialize();
            m_pBalls[i] = ball;
        }
        m_Spots[i].flag = 0;
    }
    m_LaserMaterial.MaterialType = (zoz::video::E_MATERIAL_TYPE)13;
    m_LaserMaterial.setFlag(zoz::video::EMF_LIGHTING, false);
    m_LaserMaterial.setFlag(zoz::video::EMF_BACK_FACE_CULLING, false);
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        m_LaserMaterial.setTexture(0, driver->getTexture("Actors/mirror_fire_alpharef.tga"));
    for (SBurningPatch& patch : m_Patches) {
        if (!patch.effect) {
            patch.effect = new CSFX_FireTailParticle;
            patch.effect->m_pGame = GameOf(this);
            patch.effect->Load();
        }
        // A timer of -1 marks a patch as not burning, and Update skips it. Zero would count as
        // burning and start to run.
        patch.timer = -1;
        patch.active = 0;
    }
    m_fLaserOffset = m_fLaserOffsetSpeed = 0.0f;
    UpdateRotateAndPosition();
    RearmAirAttack();
    BuildRoute();
}

// The route is a closed ring with no null at its end, so the loop is bounded by m_nRouteCount. The
// next pointer is read before the node is deleted. All the pointers into the ring are cleared too,
// since they would otherwise point at freed nodes.
void CBoss_Dragon::ReleaseRoute()
{
    SRouteNode* node = m_pRoute;
    for (int i = 0; node && i < m_nRouteCount; ++i) {
        SRouteNode* next = node->next;
        delete node;
        node = next;
    }
    m_pRoute = nullptr;
    m_nRouteCount = 0;
    m_pDragonBehind = m_pDragonAhead = m_pHeroBehind = m_pHeroAhead = nullptr;
    m_pCurNode = m_pNextNode = nullptr;
    m_pLaserStart = m_pLaserEnd = m_pLaserCurrent = nullptr;
}

// Copies the way point positions into a doubly linked ring that the dragon owns; the way points
// themselves are just referred to. An empty chain leaves m_pRoute null, and a chain of one point
// gives a node that is its own next and prev.
void CBoss_Dragon::BuildRoute()
{
    ReleaseRoute();
    // The way points from the dragon's own, along their links; a chain that
    // ends, loops back elsewhere or runs too long is taken as far as it
    // goes and closed from its last point back to its first.
    const SWayPointChain chain = ReadWayPointChain(WayPointOf(this, m_nWayPoint), MAX_ROUTE_NODES);
    SRouteNode* last = nullptr;
    for (CGameObject_WayPoint* wayPoint : chain.points) {
        SRouteNode* node = new SRouteNode;
        node->wayPoint = wayPoint;
        const vector3df p = WayPointPosition(wayPoint);
        node->x = p.X;
        node->y = p.Y;
        node->z = p.Z;
        node->index = m_nRouteCount++;
        if (last) {
            last->next = node;
            node->prev = last;
        } else {
            m_pRoute = node;
        }
        last = node;
    }
    // Once closed, next and prev are not null on any node. Code that walks the ring must stop by
    // count or by meeting a node it knows, because it will find no end.
    if (m_pRoute) {
        last->next = m_pRoute;
        m_pRoute->prev = last;
    }
}

// Links the dragon to the other actors and starts the fight, so it has to run after Initialize and
// once the actors exist. It replaces the life set by Initialize with property 1, the air phase's
// share, and remembers the starting place in m_vHome for the dragon's return to the air.
void CBoss_Dragon::SetUpActor()
{
    m_Pillars.clear();
    CActorsManager* actors = ActorsManagerOf(this);
    for (int i = 0; actors && actors->m_ppActors && i < actors->m_nActorCount; ++i)
        if (CActorBase* a = actors->m_ppActors[i])
            if (a->m_nType == PILLAR_TYPE)
                if (CActor_DragonPillar* pillar = dynamic_cast<CActor_DragonPillar*>(a))
                    m_Pillars.push_back(pillar);
    // A stone that is already there is kept. A new one is made active but invisible and parked in
    // STATE_GONE, so it is ready without being seen.
    for (CActor_Weapon*& stone : m_pHandStones) {
        if (stone || !actors)
            continue;
        stone = dynamic_cast<CActor_Weapon*>(actors->CreateTempActor(STONE_TYPE));
        if (!stone)
            continue;
        stone->m_pBackGround = m_pBackGround;
        stone->m_pAIManager = m_pAIManager;
        stone->m_nType = STONE_TYPE;
        stone->SetActive(true);
        stone->SetVisiable(false);
        stone->EnterState(CActor_Weapon::STATE_GONE);
    }
    m_pHero = actors ? dynamic_cast<CActor_Hero*>(actors->FindFirstActor(HERO_TYPE)) : nullptr;
    m_nPhase1Ends = 0;
    m_nNextHand = -1;
    m_bHandDone[0] = m_bHandDone[1] = 0;
    m_vHome = m_vPosition;
    // The first air phase counts as already set up, so UpdatePhases does not move the dragon or
    // change the camera at the start of the fight.
    m_bCameraSetUpDone = 1;
    m_nPhase = PHASE_AIR;
    m_nLife = PROPERTY_GET(1);
    SetState(STATE_FLY_WAIT);
    CGameObjectManager* level = LevelOf(this);
    // Each call loads its animation if it is not loaded yet, so in this stage ids 37 to 40 are
    // ready before they are needed. The last call leaves 40 as the one playing.
    if (level && level->m_nCurrentStage == 31)
        for (int id = 37; id <= 40; ++id)
            SetCurrentAnimation(id, true);
}

// ---------------------------------------------------------------------------
// Helpers

void CBoss_Dragon::PlaySound(int id, bool loop) { props::PlaySound(id, loop); }

void CBoss_Dragon::StopSound(int id) { props::StopSound(id); }

bool CBoss_Dragon::IsSoundPlaying(int id) const
{
    CPellixManager* pellix = CPellixManager::GetPellix();
    return pellix && pellix->IsSoundPlaying(id);
}

int CBoss_Dragon::HeadingTo(const vector3df& point) const
{
    return CVectorHelper::DegreeFromCoordinate(point.X - m_vPosition.X, point.Z - m_vPosition.Z) & 0xFFFF;
}

// Moves m_nHeading towards m_nTargetHeading by at most one step and lands exactly on the target
// when the rest is no larger than the step, so callers can test the two for equality. The mask
// keeps the heading on the circle: 65000 plus a step of 1000 is 66000, which becomes 464.
void CBoss_Dragon::Turn(int rate)
{
    const int step = (int)(GetCurFrameUseTimeScaleFactor() * (float)rate);
    const int d = CVectorHelper::DegreeDiff(m_nHeading, m_nTargetHeading);
    if (std::abs(d) <= step)
        m_nHeading = m_nTargetHeading;
    else
        m_nHeading += d > 0 ? step : -step;
    m_nHeading &= 0xFFFF;
}

// Sets the number of updates to wait before the next air attack. A draw of 3 gives 33, or 66 in
// frame mode 1. UpdateState counts it down and leaves it at 0, so without a new call here the
// dragon would attack again as soon as it is back in STATE_FLY_WAIT.
void CBoss_Dragon::RearmAirAttack()
{
    m_nAirAttackCountdown = 30 + CRandom::Random(5);
    if (props::FrameMode(this) == 1)
        m_nAirAttackCountdown *= 2;
}

// Puts a fallback into height, the hero's own height or else the dragon's, before asking the
// background. The return value tells whether ground was really found; callers that move the dragon
// go by that and not by the number.
bool CBoss_Dragon::GroundHeight(float* height) const
{
    *height = m_pHero ? m_pHero->m_vPosition.Y : m_vPosition.Y;
    return m_pBackGround && m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, kGroundTop, height,
                                                     const_cast<CBoss_Dragon*>(this), nullptr, nullptr, 0, nullptr);
}

// Falls back to the dragon's own position for a bad index or a bone the model lacks, so callers
// need no check of their own.
vector3df CBoss_Dragon::BonePosition(int bone) const
{
    if (bone < 0 || bone >= BONE_COUNT || !m_pBones[bone])
        return m_vPosition;
    return NodeWorldPosition(m_pBones[bone]);
}

// Returns null for an empty route. Of nodes at equal distance the first one in chain order wins,
// as a later one must be strictly nearer.
CBoss_Dragon::SRouteNode* CBoss_Dragon::NearestNode(const vector3df& point) const
{
    SRouteNode* best = nullptr;
    float bestDistance = 2147483648.0f;
    SRouteNode* node = m_pRoute;
    for (int i = 0; node && i < m_nRouteCount; ++i, node = node->next) {
        const float d = point.getDistanceFrom(node->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = node;
        }
    }
    return best;
}

// Walks the ring backwards for direction 0 and forwards for anything else, the same meaning as
// m_nWalkDirection. It can pass the closing point freely; a null node or a count of zero comes
// straight back.
CBoss_Dragon::SRouteNode* CBoss_Dragon::Step(SRouteNode* node, int direction, int steps)
{
    for (int i = 0; node && i < steps; ++i)
        node = direction ? node->next : node->prev;
    return node;
}

void CBoss_Dragon::Rise(float amount) { m_vPosition.Y += amount * GetCurFrameUseTimeScaleFactor(); }

void CBoss_Dragon::SnapToGround()
{
    float ground = 0.0f;
    if (GroundHeight(&ground))
        m_vPosition.Y = ground;
}

// The shared first half of the fly-away and the dive. Sub state 0 climbs until the take-off
// animation ends, and sub state 1 flies level towards m_vAirTarget. On arrival it sets sub state
// 2, starts the landing animation and returns true, once. Callers stop calling at sub state 2,
// since another call would start the arrival again.
bool CBoss_Dragon::RiseAndFlyToAirTarget()
{
    if (m_nSubState == 0) {
        Rise(200.0f);
        if (IsAnimationEnd()) {
            m_nSubState = 1;
            SetCurrentAnimation(16, false);
            PlaySound(SOUND_FLY);
        }
        return false;
    }
    // Height is left out of the distance and of the movement. The target lies on the ground, so
    // with height counted the dragon would sink on its way and, from high up, might not register
    // as arrived.
    const vector3df away = flat(m_vAirTarget - m_vPosition);
    if (away.getLength() > kArrival) {
        m_vPosition += unitOrZero(away) * (kAirSpeed * GetCurFrameUseTimeScaleFactor());
        if (IsAnimationEnd()) {
            SetCurrentAnimation(16, false);
            PlaySound(SOUND_FLY);
        }
        return false;
    }
    // Arms the smoke and shake for this landing; Landed uses them up.
    m_bLandingEffectDone = 0;
    m_nSubState = 2;
    SetCurrentAnimation(18, false);
    return true;
}

// Returns true when the dragon is on the ground, and again on each later frame, because every call
// first moves it down and then sets it back. False means still falling or no ground found, so the
// states end on their animation and not on this result.
bool CBoss_Dragon::DropToGround(float amount, float* ground)
{
    m_vPosition.Y -= amount * GetCurFrameUseTimeScaleFactor();
    if (!GroundHeight(ground))
        return false;
    if (m_vPosition.Y > *ground)
        return false;
    m_vPosition.Y = *ground;
    return true;
}

// Called on every frame the dragon touches down, so the flag lets the smoke and the shake through
// once per landing. Each jump must reset the flag: SetState does it for the hip attack, and
// RiseAndFlyToAirTarget for the two flights.
void CBoss_Dragon::Landed(bool shake)
{
    if (m_bLandingEffectDone)
        return;
    m_bLandingEffectDone = 1;
    CSpecialFXManager* fx = EffectsOf(this);
    if (!fx)
        return;
    if (ISfxParticle* smoke = fx->GetShockSmokeParticle())
        smoke->Play(m_vPosition, vector3df(0.0f, 1.0f, 0.0f), false);
    if (shake)
        fx->OpenSfxShakeScreenNew({0.0f, 0.9578f, 0.2873f, 10, 10, 0, 10, 0});
}

// Called on each frame of an attack. GetAttackBox returns null outside the frames that hurt, and
// that alone limits when the hero can be struck.
void CBoss_Dragon::MeleeHit(int damage)
{
    aabbox3df* box = GetAttackBox();
    if (box && m_pHero)
        HitHeroIfTouching(m_pHero, *box, this, 0, 0, damage);
}

// ---------------------------------------------------------------------------
// The frame

void CBoss_Dragon::Update()
{
    CActorBase::Update();
    // A cinematic suspends the state machine and the route search, and silences the laser, which
    // otherwise is stopped by a change of state. Balls, burning patches, placement and phases go
    // on in both cases.
    if (!m_bInCinematic) {
        DecideApprochHeroRoute();
        UpdateState();
        UpdatePillar();
        // m_nHeading is the real facing and m_nRotY its copy for drawing and boxes. What a state
        // writes to m_nRotY lasts until this line, so a lasting turn has to go through m_nHeading.
        m_nRotY = m_nHeading & 0xFFFF;
        CheckHeroHurtFeet();
    } else {
        if (IsSoundPlaying(SOUND_LASER))
            StopSound(SOUND_LASER);
        UpdateCinematic();
    }
    for (CActor_WeaponDragonFireBall* ball : m_pBalls)
        if (ball && ball->IsActivate()) {
            ball->m_fFrameTime = m_fFrameTime;
            ball->Update();
        }
    UpdateYOffset();
    UpdateGroundPosition();
    for (SBurningPatch& patch : m_Patches) {
        if (patch.timer == -1)
            continue;
        // Adds up whole units of frame time. Past 2000 the patch's effect is stopped and the timer
        // returns to -1, which frees the patch.
        patch.timer += (int)m_fFrameTime;
        if (patch.timer > 2000) {
            patch.timer = -1;
            if (patch.effect)
                patch.effect->Stop();
            patch.active = 0;
        }
    }
    UpdateRotateAndPosition();
    m_nPrevBearing = m_nAngleToHero;
    if (!m_bInView) {
        SetVisiable(true);
        m_bInView = 1;
    }
    CalculateToHeroDistance();
    // Runs after the state machine and the placement, so a new phase's position and state are
    // first acted on in the next update.
    UpdatePhases();
}

void CBoss_Dragon::SetUpPhaseCamera(int mode)
{
    if (CGameCamera* camera = CameraOf(this)) {
        camera->SetCameraMode(mode);
        camera->StickCameraDirToWPDir(1);
    }
}

// Left to itself, the fight goes air, ground, air, ground, second ground, finish, beaten. Each
// step fires an event, refills life from that phase's property and clears m_bCameraSetUpDone where
// a new camera is wanted. The set-up then waits for a later update.
void CBoss_Dragon::UpdatePhases()
{
    CGameCamera* camera = CameraOf(this);
    // The set-up is held back while the camera is in its cinematic mode, so an event's scene can
    // finish before the dragon is moved and the view switched. With no camera there is nothing to
    // wait for.
    const bool setUp = !m_bCameraSetUpDone && (!camera || camera->m_nMode != kCameraCinematic);
    const int bearing = m_nAngleToHero & 0xFFFF;
    switch (m_nPhase) {
    case PHASE_AIR:
        if (setUp) {
            m_bWalkPending = 1;
            m_nRotY = m_nHeading = m_nTargetHeading = bearing;
            m_vPosition = m_vHome;
            SetUpPhaseCamera(CAMERAMODE_CIRCLE);
            m_bCameraSetUpDone = 1;
        }
        if (m_nLife < 1) {
            OnDestroyed(0);
            m_nPhase = PHASE_GROUND;
            m_nLife = PROPERTY_GET(2);
            // The brackets are refreshed first, so that the dragon comes down on the node behind
            // where it is now and not behind where it was earlier. Making the current and next
            // node equal tells the walking code that no leg is under way.
            DecideApprochHeroRoute();
            if (m_pDragonBehind)
                m_vPosition = m_pDragonBehind->position();
            m_pCurNode = m_pNextNode = m_pDragonBehind;
            m_bCameraSetUpDone = 0;
        }
        break;
    case PHASE_GROUND:
    case PHASE_GROUND_2:
        if (setUp) {
            m_nRotY = m_nHeading = m_nTargetHeading = bearing;
            m_bWalkPending = 0;
            m_pCurNode = m_pNextNode;
            SetState(STATE_GROUND_WAIT);
            SetUpPhaseCamera(m_nPhase == PHASE_GROUND ? CAMERAMODE_CIRCLE : CAMERAMODE_REVERSEVIEW);
            m_bCameraSetUpDone = 1;
        }
        if (m_nLife >= 1)
            break;
        // The second ground phase ends the ordinary fight. Life is no longer looked at in the
        // finish; from there the two hands decide, starting with hand 0.
        if (m_nPhase == PHASE_GROUND_2) {
            OnDestroyed(2);
            m_nPhase = PHASE_FINISH;
            m_nLife = 0;
            m_bHandDone[0] = m_bHandDone[1] = 0;
            m_nNextHand = 0;
        } else if (m_nPhase1Ends == 0) {
            OnDestroyed(6);
            m_nPhase = PHASE_AIR;
            m_nLife = PROPERTY_GET(1);
            SetState(STATE_FLY_WAIT);
            ++m_nPhase1Ends;
            m_bCameraSetUpDone = 0;
        } else {
            OnDestroyed(1);
            m_nPhase = PHASE_GROUND_2;
            m_nLife = PROPERTY_GET(3);
            m_bCameraSetUpDone = 0;
        }
        break;
    case PHASE_FINISH:
        // Set by METHOD_ACTIVATE, one hand at a time. PHASE_BEATEN is set before SetState, so the
        // idle state already sees it and does not return to fighting.
        if (m_bHandDone[0] && m_bHandDone[1]) {
            // Beaten, it fights no more: whatever attack was under way gives
            // way to idling before the defeat's script takes over.
            m_nPhase = PHASE_BEATEN;
            SetState(STATE_GROUND_IDLE);
            OnDestroyed(3);
        }
        break;
    default: break;
    }
}

// Event n runs the script in slot 8 + n: event 0, the end of an air phase, uses slot 8, and event
// 6, the first return to the air, uses slot 14. A result of -1 means the level has no script for
// that event.
void CBoss_Dragon::OnDestroyed(int n)
{
    char message[48];
    std::snprintf(message, sizeof(message), "dragon event %d", n);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    // A stopped ball is never updated out of its landing, so its spot would
    // burn on for good: the spots and patches go out with the balls.
    PutOutFire();
    const int script = GetEventScriptID(0, 8 + n, nullptr);
    if (script != -1)
        runScript(script);
}

// ---------------------------------------------------------------------------
// The state machine

void CBoss_Dragon::SetState(int state, int arg)
{
    // Every change to another state silences the laser here, so an attack that is interrupted by a
    // hit or a phase change needs no clean-up of its own.
    if (state != STATE_FLY_LASER && IsSoundPlaying(SOUND_LASER))
        StopSound(SOUND_LASER);
    m_nPrevState = m_nState;
    m_nState = state;
    // One line a change, so that a run's log shows how the fight went.
    char message[96];
    std::snprintf(message, sizeof(message), "dragon state %d phase %d life %d at %.0f %.0f %.0f", state, m_nPhase,
                  m_nLife, m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    const int bearing = m_nAngleToHero & 0xFFFF;
    switch (state) {
    case STATE_GROUND_WAIT: SetCurrentAnimation(0, true); break;
    case STATE_GROUND_RUN: SetCurrentAnimation(21, true); break;
    case STATE_GROUND_TURN:
        m_nTargetHeading = arg & 0xFFFF;
        SetCurrentAnimation(CVectorHelper::DegreeDiff(m_nHeading, m_nTargetHeading) < 0 ? 8 : 9, true);
        break;
    case STATE_GROUND_FIRE:
        m_nBallsFired = 0;
        SetCurrentAnimation(2, false);
        PlaySound(SOUND_STINGOUT);
        break;
    case STATE_GROUND_FIRE_SWEEP:
        m_nBallsFired = 0;
        if (CRandom::Random(1000) <= 499) {
            m_nSweepDirection = 1;
            SetCurrentAnimation(6, false);
        } else {
            m_nSweepDirection = 0;
            SetCurrentAnimation(7, false);
        }
        PlaySound(SOUND_STINGOUT);
        break;
    case STATE_GROUND_FIRE_SPRAY:
        m_bSprayDone = 0;
        SetCurrentAnimation(34, false);
        if (m_nSprayCount == 0)
            if (CGameCamera* camera = CameraOf(this)) {
                const vector3df focus = BonePosition(BONE_HEAD) + vector3df(0.0f, 800.0f, 0.0f);
                camera->SetFocusPosition(&focus, 2000.0f);
            }
        ++m_nSprayCount;
        PlaySound(SOUND_STINGOUT);
        break;
    case STATE_GROUND_HURT:
        SetCurrentAnimation(arg == 1 ? 20 : 19, false);
        StopSound(SOUND_LASER);
        StopSound(SOUND_STINGOUT);
        PlaySound(SOUND_INJURE);
        break;
    case STATE_GROUND_ATTACK: {
        // The bearing relative to the facing picks the attack. From -16384 to 0 is animation 12,
        // above 0 up to 16384 is 11, and beyond a quarter turn either way is 10. So -5000 gives
        // 12, 5000 gives 11 and 20000 gives 10.
        const int a = CVectorHelper::DegreeDiff(m_nRotY, bearing);
        if (a >= -16384 && a <= 0)
            SetCurrentAnimation(12, false);
        else if (a > 0 && a <= 16384)
            SetCurrentAnimation(11, false);
        else
            SetCurrentAnimation(10, false);
        break;
    }
    case STATE_GROUND_FLY_AWAY: {
        m_nSubState = 0;
        SetCurrentAnimation(15, false);
        // Picks the route node farthest from the dragon as the landing place. It becomes both
        // current and next node, so the walking code starts from there with no leg left over. On
        // an empty route the old air target stays.
        SRouteNode* farthest = nullptr;
        float farDistance = -1.0f;
        SRouteNode* node = m_pRoute;
        for (int i = 0; node && i < m_nRouteCount; ++i, node = node->next) {
            const float d = m_vPosition.getDistanceFrom(node->position());
            if (d > farDistance) {
                farDistance = d;
                farthest = node;
            }
        }
        if (farthest)
            m_vAirTarget = farthest->position();
        m_pCurNode = m_pNextNode = farthest;
        PlaySound(SOUND_FLY);
        break;
    }
    case STATE_GROUND_HIP_ATTACK:
        SetCurrentAnimation(15, false);
        m_bLandingEffectDone = 0;
        PlaySound(SOUND_FLY);
        break;
    case STATE_GROUND_AIR_DIVE:
        m_nSubState = 0;
        if (m_pHero)
            m_vAirTarget = m_pHero->groundPoint;
        SetCurrentAnimation(15, false);
        PlaySound(SOUND_FLY);
        break;
    case STATE_GROUND_IDLE:
        SetCurrentAnimation(0, true);
        PlaySound(SOUND_GASP);
        break;
    case STATE_FLY_LASER:
        m_fLaserOffset = 0.0f;
        m_nSweepDirection = CRandom::Random(1000) <= 499 ? 0 : 1;
        m_nSubState = 0;
        SetCurrentAnimation(32, false);
        break;
    case STATE_FLY_FIRE:
        m_nBallsFired = 0;
        SetCurrentAnimation(17, false);
        PlaySound(SOUND_STINGOUT);
        break;
    case STATE_FLY_TURN:
        m_nTargetHeading = arg & 0xFFFF;
        SetCurrentAnimation(16, true);
        break;
    case STATE_FLY_WAIT: {
        SetCurrentAnimation(16, false);
        CGameObjectManager* level = LevelOf(this);
        if (!level || !level->m_nLoading)
            PlaySound(SOUND_GASP);
        break;
    }
    case STATE_FLY_HURT:
        SetCurrentAnimation(20, false);
        StopSound(SOUND_LASER);
        StopSound(SOUND_STINGOUT);
        PlaySound(SOUND_INJURE);
        break;
    default: break;
    }
    // The spray is the one state that pulls the camera's focus to the head, and it does so the
    // first time it is used. Any other state gives the focus back, however the spray came to end.
    if (state != STATE_GROUND_FIRE_SPRAY)
        if (CGameCamera* camera = CameraOf(this))
            if (camera->m_nFocusKind != 0)
                camera->SetFocusPosition(nullptr, 0.0f);
    if (IsFlyingState()) {
        m_fYOffset = 0.0f;
        m_fYOffsetSpeed = 40.0f;
    }
    // Reset on every entry, even when the same state is entered again. If SetState is called from
    // within UpdateState, the increment there makes it 1 by the end of that update.
    m_nStateFrames = 0;
}

void CBoss_Dragon::UpdateState()
{
    const int bearing = m_nAngleToHero & 0xFFFF;
    switch (m_nState) {
    case STATE_GROUND_WAIT: ProcessState_GroundWait(); break;
    case STATE_GROUND_RUN: ProcessState_GroundRun(); break;
    case STATE_GROUND_TURN:
        Turn(kTurnRate);
        if (m_nHeading == m_nTargetHeading) {
            // A turn serves two purposes. If the nodes differ, a leg is waiting and the dragon
            // runs it; if they are equal, the turn was to face the hero and ends in waiting. From
            // the second ground phase on it does not run.
            if (m_nPhase >= PHASE_GROUND_2 || m_pCurNode == m_pNextNode)
                SetState(STATE_GROUND_WAIT);
            else
                SetState(STATE_GROUND_RUN);
        }
        break;
    case STATE_GROUND_FIRE:
    case STATE_GROUND_FIRE_SWEEP: ProcessState_GroundFire(); break;
    case STATE_GROUND_FIRE_SPRAY: ProcessState_GroundFireSpray(); break;
    case STATE_GROUND_HURT: ProcessState_GroundHurt(); break;
    case STATE_GROUND_ATTACK: ProcessState_GroundAttack(); break;
    case STATE_GROUND_FLY_AWAY: ProcessState_GroundFlyAway(); break;
    case STATE_GROUND_HIP_ATTACK: ProcessState_GroundHipAttack(); break;
    case STATE_GROUND_AIR_DIVE: ProcessState_GroundAirDive(); break;
    case STATE_GROUND_IDLE: ProcessState_GroundIdle(); break;
    case STATE_FLY_LASER: ProcessState_FlyLaser(); break;
    case STATE_FLY_FIRE: ProcessState_FlyFire(); break;
    case STATE_FLY_TURN:
        Turn(kTurnRate);
        // 999 is less than one full turn step. The rest of the angle is closed at once by
        // STATE_FLY_WAIT, which sets the heading straight to the hero's bearing.
        if (std::abs(CVectorHelper::DegreeDiff(m_nHeading, m_nTargetHeading)) <= 999)
            SetState(STATE_FLY_WAIT);
        break;
    case STATE_FLY_WAIT:
        m_nRotY = m_nHeading = m_nTargetHeading = bearing;
        if (IsAnimationEnd()) {
            SetCurrentAnimation(16, false);
            PlaySound(SOUND_FLY);
        }
        break;
    case STATE_FLY_HURT: ProcessState_FlyHurt(); break;
    default: break;
    }
    ++m_nStateFrames;
    // The countdown runs in every state but starts an attack just from STATE_FLY_WAIT. One that
    // reaches 0 during a hurt or a turn stays there until the dragon waits again, unless it is
    // rearmed first.
    if (m_nAirAttackCountdown > 0)
        --m_nAirAttackCountdown;
    if (m_nAirAttackCountdown == 0 && m_nState == STATE_FLY_WAIT)
        SetState(CRandom::Random(1000) <= 499 ? STATE_FLY_FIRE : STATE_FLY_LASER);
}

// The hub of the ground fight: states return here and the next one is chosen. A dead hero or a
// beaten dragon comes first, then the phase, then a pending walk, and last the distance to the
// hero.
void CBoss_Dragon::ProcessState_GroundWait()
{
    const float d = m_fDistanceToHero;
    if ((m_pHero && m_pHero->state == HERO_STATE_DIE) || m_nPhase == PHASE_BEATEN) {
        m_bWalkPending = 0;
        SetState(STATE_GROUND_IDLE);
    } else if (m_nPhase <= PHASE_GROUND) {
        if (m_bWalkPending) {
            // Near enough means one of the two nodes around the hero or the next one outwards on
            // either side. With the hero between nodes 3 and 4, a dragon at 2, 3, 4 or 5 stops
            // walking.
            const bool atHero = m_pCurNode
                                && (m_pCurNode == m_pHeroBehind || m_pCurNode == m_pHeroAhead
                                    || (m_pHeroBehind && m_pCurNode == m_pHeroBehind->prev)
                                    || (m_pHeroAhead && m_pCurNode == m_pHeroAhead->next));
            if (atHero) {
                m_bWalkPending = 0;
                SetState(STATE_GROUND_IDLE);
            } else if (m_pCurNode) {
                // Equal nodes mean the last leg is finished, so a new one is picked in the
                // direction chosen by DecideApprochHeroRoute. Nodes that differ belong to a leg
                // that was interrupted, and that leg is resumed.
                if (m_pCurNode == m_pNextNode)
                    m_pNextNode = m_nWalkDirection == 0 ? m_pCurNode->prev : m_pCurNode->next;
                const vector3df from = m_pCurNode->position();
                const vector3df to = m_pNextNode ? m_pNextNode->position() : from;
                const int h = CVectorHelper::DegreeFromCoordinate(to.X - from.X, to.Z - from.Z) & 0xFFFF;
                if (std::abs(CVectorHelper::DegreeDiff(m_nRotY, h)) < 1001)
                    SetState(STATE_GROUND_RUN);
                else
                    SetState(STATE_GROUND_TURN, h);
            } else {
                // Without a route there is nowhere to walk to.
                m_bWalkPending = 0;
                SetState(STATE_GROUND_IDLE);
            }
        } else if (d < 1000.0f) {
            SetState(STATE_GROUND_FLY_AWAY);
        } else if (d < 2000.0f) {
            SetState(STATE_GROUND_ATTACK);
        } else {
            // Far from the hero the draw decides: 150 dives at him, 450 fires and 700 sweeps. The
            // second ground phase uses 300 and 600 as its limits and has the spray in place of the
            // dive.
            const int r = CRandom::Random(1000);
            SetState(r < 200 ? STATE_GROUND_AIR_DIVE : r < 600 ? STATE_GROUND_FIRE : STATE_GROUND_FIRE_SWEEP);
        }
    } else {
        if (d < 800.0f) {
            SetState(STATE_GROUND_HIP_ATTACK);
        } else if (d < 2000.0f) {
            SetState(STATE_GROUND_ATTACK);
        } else if (m_bWalkPending) {
            m_bWalkPending = 0;
            SetState(STATE_GROUND_IDLE);
        } else {
            const int r = CRandom::Random(1000);
            SetState(r < 300 ? STATE_GROUND_FIRE_SPRAY : r < 600 ? STATE_GROUND_FIRE : STATE_GROUND_FIRE_SWEEP);
        }
    }
    float ground = 0.0f;
    if (GroundHeight(&ground))
        m_vPosition.Y = ground;
}

// Finds the two route nodes around the dragon and the two around the hero, then which way round
// the ring is shorter. It runs every frame outside cinematics, since both may move.
void CBoss_Dragon::DecideApprochHeroRoute()
{
    if (!m_pRoute || !m_pHero)
        return;
    auto bracket = [](SRouteNode* nearest, const vector3df& from, SRouteNode*& behind, SRouteNode*& ahead) {
        // The signs tell on which side of the nearest node the point lies. With the node at x 0,
        // the following one at x 10 and the point at x 3, both vectors point to minus x, the
        // product is positive, and the point lies between the node and its next. A negative
        // product puts it between prev and the node.
        const vector3df u = unitOrZero(nearest->position() - from);
        const vector3df v = unitOrZero(nearest->position() - nearest->next->position());
        if (u.dotProduct(v) < 0.0f) {
            ahead = nearest;
            behind = nearest->prev;
        } else {
            behind = nearest;
            ahead = nearest->next;
        }
    };
    // A position at no number is near no node: the brackets stay as they were.
    SRouteNode* dragonNode = NearestNode(m_vPosition);
    SRouteNode* heroNode = NearestNode(m_pHero->m_vPosition);
    if (!dragonNode || !heroNode)
        return;
    bracket(dragonNode, m_vPosition, m_pDragonBehind, m_pDragonAhead);
    bracket(heroNode, m_pHero->m_vPosition, m_pHeroBehind, m_pHeroAhead);
    // Counts the nodes walked each way before meeting one of the hero's. On a ring of 0 to 5 with
    // the dragon between 0 and 1 and the hero between 3 and 4, forwards passes 1 and 2, backwards
    // passes 0 and 5. The tie goes to backwards, direction 0. The route count bounds both loops.
    int forward = 0;
    for (SRouteNode* n = m_pDragonAhead; n && n != m_pHeroBehind && n != m_pHeroAhead && forward <= m_nRouteCount;
         n = n->next)
        ++forward;
    int backward = 0;
    for (SRouteNode* n = m_pDragonBehind; n && n != m_pHeroAhead && n != m_pHeroBehind && backward <= m_nRouteCount;
         n = n->prev)
        ++backward;
    m_nWalkDirection = backward <= forward ? 0 : 1;
}

void CBoss_Dragon::ProcessState_GroundRun()
{
    if (!m_pCurNode || !m_pNextNode) {
        SetState(STATE_GROUND_WAIT);
        return;
    }
    const vector3df from = m_pCurNode->position();
    const vector3df to = m_pNextNode->position();
    m_nTargetHeading = CVectorHelper::DegreeFromCoordinate(to.X - from.X, to.Z - from.Z) & 0xFFFF;
    Turn(kTurnRate);
    const float distance = m_vPosition.getDistanceFrom(to);
    if (distance > kArrival) {
        m_vPosition += unitOrZero(to - m_vPosition) * (kRunSpeed * GetCurFrameUseTimeScaleFactor());
        return;
    }
    // Each walk covers one leg. The nodes are made equal before the turn towards the hero; if they
    // still differed, the end of that turn would send the dragon running again.
    m_bWalkPending = 0;
    m_pCurNode = m_pNextNode;
    const int bearing = m_nAngleToHero & 0xFFFF;
    // 4096 is a sixteenth of a circle, 22.5 degrees. A smaller error is left alone and does not
    // cost a turn.
    if (std::abs(CVectorHelper::DegreeDiff(m_nRotY, bearing)) > 4095)
        SetState(STATE_GROUND_TURN, bearing);
    else
        SetState(STATE_GROUND_WAIT);
}

void CBoss_Dragon::ProcessState_GroundIdle()
{
    const int bearing = m_nAngleToHero & 0xFFFF;
    m_nRotY = bearing;
    m_nTargetHeading = bearing;
    // The difference is taken before Turn, so the turning animation also plays on the frame that
    // completes the turn. Animation 8 goes with a negative difference and 9 with a positive one,
    // as in SetState.
    const int d = CVectorHelper::DegreeDiff(m_nHeading, m_nTargetHeading);
    Turn(kTurnRate);
    if (d < 0) {
        if (m_nCurAnimation != 8)
            SetCurrentAnimation(8, true);
    } else if (d > 0) {
        if (m_nCurAnimation != 9)
            SetCurrentAnimation(9, true);
    } else if (m_nCurAnimation != 0 && IsAnimationEnd()) {
        SetCurrentAnimation(0, true);
    }
    // A beaten dragon only turns to watch the hero.
    if (m_nPhase == PHASE_BEATEN)
        return;
    // The limit is drawn anew on each update, so the pause ends at no fixed frame: a draw of 10
    // allows 40 frames, while a draw of 2 on a later frame ends it once 32 are passed.
    int limit = 30 + CRandom::Random(20);
    if (props::FrameMode(this) == 1)
        limit *= 2;
    if (m_pHero && m_pHero->state == HERO_STATE_DIE)
        m_nStateFrames = 0;
    CGame* game = GameOf(this);
    const bool irisIdle = !game || !game->m_pBlackScreen || game->m_pBlackScreen->GetBackState() == 0;
    // A hero within 2000 ends the pause early, except after a dive, where the dragon stays open
    // for the full time, or while the black screen is busy. A dying hero holds the frame count at
    // 0, so neither way out is taken.
    if (m_nStateFrames > limit
        || (m_fDistanceToHero < 2000.0f && m_nPrevState != STATE_GROUND_AIR_DIVE && irisIdle
            && !(m_pHero && m_pHero->state == HERO_STATE_DIE)))
        SetState(STATE_GROUND_WAIT);
}

void CBoss_Dragon::ProcessState_GroundAttack()
{
    const int bearing = m_nAngleToHero & 0xFFFF;
    m_nRotY = bearing;
    m_nTargetHeading = bearing;
    Turn(kMeleeTurnRate);
    MeleeHit(30);
    if (IsAnimationEnd())
        SetState(STATE_GROUND_WAIT);
}

// The current animation doubles as the stage of the attack: 15 is the jump and 18 the fall. The
// height is settled once more at the end, in case the animation runs out before the drop reaches
// the ground.
void CBoss_Dragon::ProcessState_GroundHipAttack()
{
    m_nTargetHeading = m_nAngleToHero & 0xFFFF;
    Turn(kMeleeTurnRate);
    MeleeHit(30);
    float ground = 0.0f;
    if (m_nCurAnimation == 15) {
        Rise(100.0f);
        if (IsAnimationEnd())
            SetCurrentAnimation(18, false);
    } else if (m_nCurAnimation == 18) {
        if (DropToGround(300.0f, &ground))
            Landed(true);
        if (IsAnimationEnd()) {
            SnapToGround();
            SetState(STATE_GROUND_WAIT);
        }
    }
}

void CBoss_Dragon::ProcessState_GroundFlyAway()
{
    m_nTargetHeading = HeadingTo(m_vAirTarget);
    Turn(kTurnRate);
    if (m_nSubState < 2) {
        RiseAndFlyToAirTarget();
        return;
    }
    float ground = 0.0f;
    if (DropToGround(600.0f, &ground))
        Landed(false);
    if (IsAnimationEnd()) {
        SnapToGround();
        m_bWalkPending = 0;
        m_pCurNode = m_pNextNode;
        const int bearing = m_nAngleToHero & 0xFFFF;
        if (std::abs(CVectorHelper::DegreeDiff(m_nRotY, bearing)) >= 4096)
            SetState(STATE_GROUND_TURN, bearing);
        else
            SetState(STATE_GROUND_WAIT);
    }
}

void CBoss_Dragon::ProcessState_GroundAirDive()
{
    // The target follows the hero until the dive begins and is then fixed, so he can step out from
    // under it.
    if (m_nSubState != 2 && m_pHero)
        m_vAirTarget = m_pHero->groundPoint;
    m_nTargetHeading = HeadingTo(m_vAirTarget);
    Turn(kTurnRate);
    if (m_nSubState < 2) {
        // The dive lands on the route node behind the hero.
        if (RiseAndFlyToAirTarget())
            m_pCurNode = m_pNextNode = m_pHeroBehind;
        return;
    }
    MeleeHit(40);
    float ground = 0.0f;
    if (DropToGround(220.0f, &ground))
        Landed(true);
    if (IsAnimationEnd()) {
        SnapToGround();
        m_bWalkPending = 0;
        SetState(STATE_GROUND_IDLE);
    }
}

void CBoss_Dragon::ProcessState_GroundHurt()
{
    float ground = 0.0f;
    // A hit can catch the dragon in mid-air, during a hip attack or a dive, so the hurt state also
    // has to bring it down. It falls by 200 a frame without going below the ground.
    if (GroundHeight(&ground) && m_vPosition.Y > ground) {
        m_vPosition.Y -= 200.0f * GetCurFrameUseTimeScaleFactor();
        if (m_vPosition.Y < ground)
            m_vPosition.Y = ground;
    }
    if (IsAnimationEnd()) {
        SnapToGround();
        SetState(STATE_GROUND_WAIT);
    }
}

void CBoss_Dragon::ProcessState_FlyHurt()
{
    if (!IsAnimationEnd())
        return;
    // Being hit puts the next air attack off by a full new wait.
    RearmAirAttack();
    const int bearing = m_nAngleToHero & 0xFFFF;
    if (std::abs(CVectorHelper::DegreeDiff(m_nRotY, bearing)) > 4095)
        SetState(STATE_FLY_TURN, bearing);
    else
        SetState(STATE_FLY_WAIT);
}

// ---------------------------------------------------------------------------
// Melee box and damage

aabbox3df* CBoss_Dragon::GetAttackBox()
{
    if (!m_pTimeline)
        return nullptr;
    // Converts milliseconds to the nearest 30 Hz frame by adding half a frame's worth before the
    // division. At 37333 ms that is 1119990 + 500, over 1000, so frame 1120. Plain truncation
    // would give 1119 and miss the row.
    const int frame = (m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
    for (const AttackRow& row : kAttackRows) {
        if (row.frame != frame)
            continue;
        const vector3df c(row.cx, row.cy, row.cz);
        // For frame 1120 the half width on x is 117.901 times 8.33395, about 982.6, so around the
        // centre at -1021.91 the box runs from about -2004.5 to -39.3 before it is turned and
        // moved to the dragon.
        const vector3df half(kBoxHalf * row.sx, kBoxHalf * row.sy, kBoxHalf * row.sz);
        const float degrees = (float)((m_nRotY + 32768) & 0xFFFF) * 360.0f / 65536.0f;
        m_AttackBox = turnedBox(c - half, c + half, degrees);
        m_AttackBox.MinEdge += m_vPosition;
        m_AttackBox.MaxEdge += m_vPosition;
        // The box is a member that the next call overwrites, so callers use it at once and do not
        // free it.
        return &m_AttackBox;
    }
    return nullptr;
}

// Tests the attack box against the dragon's bodies and, on a hit, takes life, shows the effect and
// enters a hurt state. Returns 0 for no hit, the part number plus 1 for a part, and 5 for the
// body.
int CBoss_Dragon::CheckBeAttached(aabbox3df* box, CActorBase* attacker, ATTACK_PARAM* attack)
{
    if (!box || !attack || m_nPhase == PHASE_BEATEN)
        return 0;
    // While it is already hurt, flying away or in the level flight of a dive, the dragon takes no
    // damage, so one hit cannot restart the hurt state over and over.
    if (m_nState == STATE_FLY_HURT || m_nState == STATE_GROUND_HURT || m_nState == STATE_GROUND_FLY_AWAY
        || (m_nState == STATE_GROUND_AIR_DIVE && m_nSubState == 1))
        return 0;
    // Parts are tried before the body, and the lowest index wins. A box that touches a hand and
    // the body at once therefore counts as a hand, which the finish depends on.
    int part = -1;
    for (int p = 0; p < PART_COUNT && part < 0; ++p)
        if (m_pPartBodies[p] && BoxesOverlap(*box, props::BodyBox(m_pPartBodies[p], 0.0f)))
            part = p;
    const bool body = part < 0 && m_pPhysicsGeom && BoxesOverlap(*box, props::BodyBox(m_pPhysicsGeom, 0.0f));
    if (part < 0 && !body)
        return 0;
    // Life may go below zero without wrapping round. Nothing else happens here; UpdatePhases sees
    // a value under 1 and changes the phase.
    m_nLife = SaturatingSub(m_nLife, attack->damage);
    const vector3df centre = box->getCenter();
    if (CSpecialFXManager* fx = EffectsOf(this)) {
        if (attacker && attacker->m_nType == HERO_TYPE) {
            if (ISfxParticle* chips = fx->GetHitChipParticle())
                chips->Play(centre, vector3df(0.0f, 0.0f, 0.0f), false);
        } else {
            PlayPoolSprite(fx->GetHitChipSprite(), CameraOf(this), centre);
        }
    }
    // In the finish, a blow to the hand whose turn it is fires event 4 for hand 0 or 5 for hand 1
    // and leaves the state as it is. Hits elsewhere cause the ordinary hurt.
    if (IsFlyingState()) {
        SetState(STATE_FLY_HURT);
    } else if (part >= 0 && m_nPhase == PHASE_FINISH && part == m_nNextHand) {
        OnDestroyed(part == 0 ? 4 : 5);
    } else {
        SetState(STATE_GROUND_HURT, m_nState == STATE_GROUND_HIP_ATTACK ? 1 : 0);
    }
    return part >= 0 ? part + 1 : 5;
}

// ---------------------------------------------------------------------------
// Height, shadow and placement

void CBoss_Dragon::UpdateYOffset()
{
    const float step = 15.0f * GetCurFrameUseTimeScaleFactor();
    if (IsFlyingState()) {
        // Above zero the speed falls and otherwise it climbs, within 40 either way, so the offset
        // swings about zero. From the start at factor 1 the offset goes 40, 65, 75, 70. On the
        // ground it shrinks by one step a frame and stops at exactly 0.
        if (m_fYOffset > 0.0f) {
            m_fYOffsetSpeed -= step;
            if (m_fYOffsetSpeed < -40.0f)
                m_fYOffsetSpeed = -40.0f;
        } else {
            m_fYOffsetSpeed += step;
            if (m_fYOffsetSpeed > 40.0f)
                m_fYOffsetSpeed = 40.0f;
        }
        m_fYOffset += m_fYOffsetSpeed;
    } else if (m_fYOffset > 0.0f) {
        m_fYOffset = m_fYOffset > step ? m_fYOffset - step : 0.0f;
    } else if (m_fYOffset < 0.0f) {
        m_fYOffset = -m_fYOffset > step ? m_fYOffset + step : 0.0f;
    }
}

void CBoss_Dragon::UpdateGroundPosition()
{
    m_vGroundPoint = m_vPosition;
    float ground = 0.0f;
    if (!m_pBackGround
        || !m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + 1000.0f, &ground, this, nullptr,
                                     nullptr, 0, nullptr)) {
        m_bGroundFound = 0;
        if (m_pShadowNode)
            m_pShadowNode->setVisible(false);
        return;
    }
    m_bGroundFound = 1;
    m_vGroundPoint.Y = ground;
    if (!m_pShadowNode)
        return;
    const float h = m_vPosition.Y - ground;
    // The shadow shrinks as the dragon climbs: scale 6 on the ground, 3 at a height of 2000, and
    // 0.6 from 3600 upwards. The two formulas meet at 3600, so the size does not jump.
    const float scale = h / 4000.0f > 0.9f ? 0.6f : 6.0f * (1.0f - h / 4000.0f);
    m_pShadowNode->setVisible(true);
    m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + 40.0f, m_vPosition.Z));
    m_pShadowNode->setScale(vector3df(scale, scale, scale));
}

void CBoss_Dragon::UpdateRotateAndPosition()
{
    if (m_pSceneNode) {
        // Builds a quaternion about the y axis, which takes half the angle. The 32768 adds a half
        // turn to the model, as GetAttackBox does for its box: m_nRotY 0 gives a half angle of 90
        // degrees and so a rotation of 180.
        const double half = ((double)m_nRotY + 32768.0) * 2.0 * kPi / 65536.0 / 2.0;
        m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
        // The hover offset goes to the drawn model alone and m_vPosition stays free of it. The
        // node is placed before the bodies below, because they take their positions from its
        // bones.
        m_pSceneNode->setPosition(m_vPosition + vector3df(0.0f, m_fYOffset, 0.0f));
    }
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = m_pBones[BONE_SPINE] ? BonePosition(BONE_SPINE) : m_vPosition;
        m_pPhysicsGeom->UpdateAABB();
    }
    for (int part = 0; part < PART_COUNT; ++part)
        if (m_pPartBodies[part]) {
            m_pPartBodies[part]->m_vPosition = BonePosition(part);
            m_pPartBodies[part]->UpdateAABB();
        }
}

// ---------------------------------------------------------------------------
// Scripts, the hero's death and the save record

void CBoss_Dragon::CountDefeat()
{
    CGameObjectManager* level = LevelOf(this);
    CountEnemyDefeat(GameOf(this), level ? level->m_nCurrentStage : -1);
}

// Commands 1 and 3 finish the hand whose turn it is and move on. In the finish the first call
// marks hand 0 and passes to hand 1, the second marks hand 1, and the defeat is counted. With the
// turn at -1 a call marks nothing and just picks the first hand still open. Command 10 jumps
// straight to the second ground phase.
void CBoss_Dragon::METHOD_ACTIVATE(int n)
{
    if (n == 1 || n == 3) {
        if (m_nNextHand == 0 || m_nNextHand == 1)
            m_bHandDone[m_nNextHand] = 1;
        m_nNextHand = !m_bHandDone[0] ? 0 : !m_bHandDone[1] ? 1 : -1;
    }
    if (m_bHandDone[0] && m_bHandDone[1]) {
        CountDefeat();
        return;
    }
    if (n == 10) {
        m_nPhase = PHASE_GROUND_2;
        m_nLife = PROPERTY_GET(3);
        SetState(STATE_GROUND_WAIT);
    }
}

void CBoss_Dragon::DisableAllFireAndLaser()
{
    PutOutFire();
    SetState(IsFlyingState() ? STATE_FLY_WAIT : STATE_GROUND_IDLE);
    RearmAirAttack();
}

void CBoss_Dragon::PutOutFire()
{
    // The balls are kept and just switched off and hidden, ready for the next attack. The landing
    // spots are cleared with them, as a ball that is no longer updated cannot clear its own.
    for (int i = 0; i < BALL_COUNT; ++i) {
        if (m_pBalls[i]) {
            m_pBalls[i]->SetActive(false);
            m_pBalls[i]->SetVisiable(false);
        }
        m_Spots[i].flag = 0;
    }
    for (SBurningPatch& patch : m_Patches) {
        patch.active = 0;
        if (patch.effect)
            patch.effect->Stop();
    }
}

// The size is reported even when there is no buffer, so a caller can ask how much room is needed.
// The position alone is stored; Load works out the phase and life again from the stage.
void CBoss_Dragon::Save(void* buffer, int* size)
{
    *size = RECORD_SIZE;
    if (!buffer)
        return;
    SetStatusRecordInt(buffer, 0, 0);
    SetStatusRecordFloat(buffer, 1, m_vPosition.X);
    SetStatusRecordFloat(buffer, 2, m_vPosition.Y);
    SetStatusRecordFloat(buffer, 3, m_vPosition.Z);
}

void CBoss_Dragon::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    // The position is read and tested before any member changes, so a refused record leaves the
    // dragon as it was. A size of -1 reports the refusal.
    const vector3df at(StatusRecordFloat(buffer, 1), StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3));
    // A dragon restored nowhere would fly, aim and fire at no number: the
    // record is refused.
    if (!(std::isfinite(at.X) && std::isfinite(at.Y) && std::isfinite(at.Z))) {
        *size = -1;
        return;
    }
    m_vPosition = at;
    CGameObjectManager* level = LevelOf(this);
    // Stage 20 resumes in the air phase and any other stage in the second ground phase, each with
    // that phase's full life. Damage dealt before the save is not kept.
    if (level && level->m_nCurrentStage == 20) {
        m_nPhase = PHASE_AIR;
        m_nLife = PROPERTY_GET(1);
        SetState(STATE_FLY_WAIT);
        RearmAirAttack();
    } else {
        m_nPhase = PHASE_GROUND_2;
        m_nLife = PROPERTY_GET(3);
        SetState(STATE_GROUND_WAIT);
    }
    // Comes after the state is set, because it picks the new state by whether the dragon is
    // flying. A dragon restored on the ground therefore ends up in STATE_GROUND_IDLE and gives the
    // hero a pause before it fights.
    DisableAllFireAndLaser();
    m_nPhase1Ends = 0;
    m_bHandDone[0] = m_bHandDone[1] = 0;
    m_nNextHand = 0;
    if (m_pHero)
        m_pHero->METHOD_BIND(0);
}
