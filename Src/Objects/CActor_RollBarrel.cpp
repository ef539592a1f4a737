/*
 * A barrel rolls along a way-point path worked out by its path AI, hurts the hero it runs into,
 * and breaks at the path's end or when its hit points are gone. It comes from a level record,
 * waiting for a script, or from the emitter, rolling at once. Both ways share InitForAll and
 * StartPath, which need position, scale, way point and speed set beforehand. Breaking passes
 * through BeAttacked, where the attack kind decides about awards, or through STATE_END.
 */
#include "CActor_RollBarrel.h"

#include "CActor_AIDecidedTraceMove.h"
#include "CActor_Bonus.h"
#include "CActor_Hero.h"
#include "CGameCamera.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "SaturatingMath.h"

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const int kRollSound = 371;
const float kSoundReach = 8000.0f;
// The barrel rolls 120 above its path and its dust lies 300 below it.
const float kRideHeight = 120.0f;
const float kDustDepth = 300.0f;
const float kSpinPerMs = 0.005f;

} // namespace

// The barrel owns the path AI and deletes it in its destructor. Its users test it for null, and
// without it a rolling barrel stays where it is.
CActor_RollBarrel::CActor_RollBarrel() : m_pPathAI(IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr)) {}

CActor_RollBarrel::~CActor_RollBarrel()
{
    delete m_pPathAI;
    props::ReleaseNode(m_pDustNode);
}

CActor_RollBarrel* CActor_RollBarrel::CreateTempRollBarrel(CGame* game)
{
    // The cast gives null when nothing was spawned or the actor is no barrel; the emitter then
    // skips that launch.
    return dynamic_cast<CActor_RollBarrel*>(SpawnTempActor(game, 9994));
}

void CActor_RollBarrel::InitForAll()
{
    // m_nLook and m_fScale must be set by now: they choose the model and size both the node and
    // the body. A scale of 150 percent gives 1.5 and a box side of 300.
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(m_nLook == 0 ? "Actors/roll_barrel.bdae" : "Actors/roll_barrel_bonus.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    AddNodeToScene();
    const float side = 200.0f * m_fScale;
    props::AddBoxBody(this, m_vPosition, side, side, side, BODY_FLAGS_SOLID);
    if (!m_pDustNode) {
        m_pDustNode = LoadActorScene("Actors/barrel_effect.bdae");
        if (m_pDustNode) {
            m_pDustNode->setVisible(false);
            props::AddToSceneRoot(m_pDustNode);
            if (zoz::scene::ITimelineController* timeline = props::FirstTimeline(m_pDustNode))
                timeline->jumpTo(0);
        }
    }
}

void CActor_RollBarrel::StartPath()
{
    if (!m_pPathAI)
        return;
    CActor_AIDecidedTraceMove::InitParam path;
    path.game = GameOf(this);
    path.origin = m_vPosition;
    path.firstWayPoint = m_nWayPoint;
    path.speed = (float)m_nSpeed;
    m_pPathAI->Initialize(&path);
}

void CActor_RollBarrel::Initialize()
{
    CActorBase::Initialize();
    m_vPosition.Y += kRideHeight;
    m_nLook = 1;
    const int scale = PROPERTY_GET(7);
    // A percentage; zero or a negative value means full size.
    m_fScale = scale > 0 ? scale / 100.0f : 1.0f;
    InitForAll();
    m_nHP = PROPERTY_GET(0);
    m_nAwardKind[0] = PROPERTY_GET(1);
    m_nAwardMax[0] = PROPERTY_GET(2);
    m_nAwardKind[1] = PROPERTY_GET(3);
    m_nAwardMax[1] = PROPERTY_GET(4);
    m_nSpeed = PROPERTY_GET(5);
    m_nDamage = PROPERTY_GET(6);
    // The path is set up before STATE_WAITING is entered, because entering it resets the path AI.
    StartPath();
    EnterState(STATE_WAITING);
    UpdateRotateAndPosition();
}

// InitForAll picks the model by this value, so it has to be set before InitForCreateStateData
// runs.
void CActor_RollBarrel::InitForTemp() { m_nLook = 0; }

void CActor_RollBarrel::InitForCreateStateData(vector3df& position, float speed, int wayPoint, int hp, int damage,
                                               int kind1, int max1, int kind2, int max2, int scalePercent)
{
    m_fScale = scalePercent > 0 ? scalePercent / 100.0f : 1.0f;
    m_vPosition = position;
    InitForAll();
    SetActive(true);
    m_nSpeed = FloatToInt(speed);
    m_nWayPoint = wayPoint;
    m_nHP = hp;
    m_nDamage = damage;
    m_nAwardKind[0] = kind1;
    m_nAwardMax[0] = max1;
    m_nAwardKind[1] = kind2;
    m_nAwardMax[1] = max2;
    StartPath();
    // Unlike a barrel from a level record, this one needs no script to start.
    EnterState(STATE_ROLLING);
}

void CActor_RollBarrel::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_WAITING:
        m_bRollSound = false;
        if (m_pPathAI)
            m_pPathAI->Reset();
        break;
    case STATE_ROLLING:
        m_nRollingTime = 0;
        m_bRollSound = true;
        break;
    case STATE_END:
        // m_nState is already STATE_END here, so if this hit breaks the barrel, STATE_BROKEN is
        // what remains. If it does not, the next visible UpdateState breaks it.
        props::HitSelf(this, 9, 100);
        if (m_pDustNode)
            m_pDustNode->setVisible(false);
        m_bRollSound = false;
        break;
    case STATE_BROKEN:
        // Clearing the wish for the sound is enough: UpdateForSound stops it when it next runs.
        m_bRollSound = false;
        if (m_pDustNode)
            m_pDustNode->setVisible(false);
        SetVisiable(false);
        SetActive(false);
        RemoveBody(this);
        RemoveSceneNode();
        break;
    default: break;
    }
}

void CActor_RollBarrel::METHOD_ACTIVATE(int n)
{
    if (n == 0)
        EnterState(STATE_WAITING);
    else if (n == 1)
        EnterState(STATE_ROLLING);
}

bool CActor_RollBarrel::BeAttacked(ATTACK_PARAM* attack)
{
    // True tells the caller that the barrel still stands, false that this attack broke it.
    if (!props::LoseHitPoints(m_nHP, attack->damage))
        return true;
    AddDestoryEffect();
    // Kind 9 is what the barrel deals itself at the path's end and after hitting the hero, so
    // those breaks, like kind 6, give neither chips nor awards.
    if (attack->kind != 6 && attack->kind != 9) {
        AddAttackEffect(attack);
        AddAwardBonus();
    }
    EnterState(STATE_BROKEN);
    return false;
}

void CActor_RollBarrel::AddDestoryEffect()
{
    CSpecialFXManager* fx = EffectsOf(this);
    PlayPoolSprite(fx ? fx->GetBombEffectSprite() : nullptr, CameraOf(this), m_vPosition);
    CActor_Hero* hero = HeroOf(this);
    // The sprite plays at any distance, the sound just for a hero within 3000.
    if (hero && hero->m_vPosition.getDistanceFrom(m_vPosition) < 3000.0f)
        props::PlaySoundChannel(CRandom::Random(0, 100) > 49 ? 368 : 367);
}

void CActor_RollBarrel::AddAttackEffect(ATTACK_PARAM* attack)
{
    props::PlayHitChips(this, vector3df(attack->x, attack->y, attack->z));
}

void CActor_RollBarrel::AddAwardBonus()
{
    // A maximum of 0 or less gives a count of 0; a positive one gives a random count starting at
    // 1.
    const int first = m_nAwardMax[0] > 0 ? CRandom::Random(1, m_nAwardMax[0]) : 0;
    const int second = m_nAwardMax[1] > 0 ? CRandom::Random(1, m_nAwardMax[1]) : 0;
    vector3df direction;
    if (CActor_Hero* hero = HeroOf(this)) {
        // Points from the hero to the barrel, so away from him. If both stand on one spot the zero
        // vector is left as it is, since it has no direction to normalize.
        direction = m_vPosition - hero->m_vPosition;
        if (direction.getLength() != 0.0f)
            direction.normalize();
    }
    CGame* game = GameOf(this);
    CActor_Bonus::CreateAwardBouns(game, m_nAwardKind[0], first, m_vPosition, direction, 0, 0);
    CActor_Bonus::CreateAwardBouns(game, m_nAwardKind[1], second, m_vPosition, direction, 0, 0);
}

zoz::core::aabbox3df* CActor_RollBarrel::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    // The caller gets a pointer to this member, so the next call overwrites the box it holds.
    // GetBeAttackBox shares it.
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, -50.0f * m_fScale);
    return &m_AttackBox;
}

zoz::core::aabbox3df* CActor_RollBarrel::GetBeAttackBox() { return GetAttackBox(); }

void CActor_RollBarrel::SetVisiable(bool visible)
{
    CActorBase::SetVisiable(visible);
    // Outside STATE_ROLLING the dust keeps its own visibility, so showing a waiting barrel does
    // not bring up its dust.
    if (m_nState == STATE_ROLLING && m_pDustNode)
        m_pDustNode->setVisible(visible);
}

void CActor_RollBarrel::UpdateRotateAndPosition()
{
    // Sets the position alone: the rotation is the spin that UpdateState has put on the node, and
    // must not be replaced here.
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    FollowBody(this);
}

void CActor_RollBarrel::UpdateState()
{
    if (m_nState == STATE_END) {
        EnterState(STATE_BROKEN);
        return;
    }
    if (m_nState != STATE_ROLLING || !m_pPathAI)
        return;
    m_pPathAI->Update((int)m_fFrameTime);
    IAIStateData path;
    m_pPathAI->GetAIStateData(&path);
    // At the end of the path the barrel keeps its last position and goes to STATE_END, which lasts
    // until the next visible update.
    if (path.flags[0]) {
        EnterState(STATE_END);
        return;
    }
    m_vPosition = path.vec(0) + vector3df(0.0f, kRideHeight, 0.0f);
    // Counts whole milliseconds, so a frame of 16.7 adds 16. The spin angle grows with this sum:
    // 1000 ms give 0.005 * 1000 = 5.
    m_nRollingTime += (int)m_fFrameTime;
    if (m_pSceneNode) {
        const vector3df motion = path.vec(6);
        quaternion spin;
        spin.fromAngleAxis(kSpinPerMs * (float)m_nRollingTime, vector3df(1.0f, 0.0f, 0.0f));
        // Spun about its own rolling axis first, then turned along the motion.
        m_pSceneNode->setRotation(spin * RotationFromTo(vector3df(0.0f, 0.0f, 1.0f), motion));
    }
    // m_vPosition already includes the ride height, so the dust ends up 300 - 120 = 180 below the
    // path.
    if (m_pDustNode)
        m_pDustNode->setPosition(m_vPosition - vector3df(0.0f, kDustDepth, 0.0f));
}

void CActor_RollBarrel::UpdateAttack()
{
    if (m_nDestoryState == DESTROY_ACTOR_STATE_HIT || m_nState != STATE_ROLLING)
        return;
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* box = GetAttackBox();
    zoz::core::aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    if (!box || !body || !BoxesOverlap(*box, *body))
        return;
    if (hero->groundActor == this) {
        // Broken under the hero's feet: he is not hurt and the awards fall.
        props::HitSelf(this, 0, 100);
        return;
    }
    // The hero is hit first, then the barrel strikes itself with kind 9, so running into him
    // yields no awards.
    props::HitHero(hero, this, 0, m_nDamage);
    props::HitSelf(this, 9, 100);
}

void CActor_RollBarrel::UpdateForSound()
{
    CPellixManager* pellix = CPellixManager::GetPellix();
    CActor_Hero* hero = HeroOf(this);
    // Without a hero the distance is set just beyond the reach, which silences a sound that is
    // playing.
    const float distance = hero ? hero->m_vPosition.getDistanceFrom(m_vPosition) : kSoundReach + 1.0f;
    if (m_bRollSound && distance < kSoundReach) {
        // m_bSoundPlaying limits the calls to the changes: one start on coming into reach, one
        // stop on leaving it or when the rolling ends.
        if (!m_bSoundPlaying && pellix)
            pellix->PlaySound(kRollSound, true, 0.0f);
        m_bSoundPlaying = true;
    } else if (m_bSoundPlaying) {
        if (pellix)
            pellix->StopSound(kRollSound, false, 0.0f);
        m_bSoundPlaying = false;
    }
}

void CActor_RollBarrel::FollowHeroRouteNodes()
{
    CGameCamera* camera = CameraOf(this);
    CActor_Hero* hero = HeroOf(this);
    // Without a camera or a hero the nodes found earlier stay in use.
    if (!camera || !hero)
        return;
    for (int route = 0; route < 3; ++route)
        m_pCameraRouteNode[route] = camera->FindNearestNodeFromRoute(hero->m_vPosition, 90000.0f, route);
}

void CActor_RollBarrel::Update()
{
    // Clipped with the hero's own part of the level.
    FollowHeroRouteNodes();
    UpdateForCameraClip();
    if (IsVisiable()) {
        UpdateState();
        CActor_DestoryAble::Update();
        UpdateAttack();
        UpdateRotateAndPosition();
    }
    // Runs last and for hidden barrels too: one that broke or was clipped earlier in this call
    // still gets its rolling sound stopped.
    UpdateForSound();
}

// ---------------------------------------------------------------------------
// Emitter

void CActor_RollBarrelEmitter::Initialize()
{
    CActorBase::Initialize();
    m_Emitter = SIntervalEmitter();
    // The record gives the interval in frames, while Tick is fed milliseconds.
    m_Emitter.interval = FramesToMs(PROPERTY_GET(5));
}

void CActor_RollBarrelEmitter::METHOD_ACTIVATE(int n)
{
    // Other values leave the emitter as it is.
    if (n == 0 || n == 1)
        m_Emitter.Activate(n);
}

void CActor_RollBarrelEmitter::Update()
{
    if (!m_Emitter.Tick(m_fFrameTime, true))
        return;
    CActor_RollBarrel* barrel = CActor_RollBarrel::CreateTempRollBarrel(GameOf(this));
    if (!barrel)
        return;
    vector3df at = m_vPosition;
    // The emitter's record is laid out differently from a barrel's: property 5 is its interval, so
    // speed, damage and scale sit at 6, 7 and 8 instead of 5, 6 and 7. The barrel starts at the
    // emitter's own way point.
    barrel->InitForCreateStateData(at, (float)PROPERTY_GET(6), m_nWayPoint, PROPERTY_GET(0), PROPERTY_GET(7),
                                   PROPERTY_GET(1), PROPERTY_GET(2), PROPERTY_GET(3), PROPERTY_GET(4),
                                   PROPERTY_GET(8));
}
