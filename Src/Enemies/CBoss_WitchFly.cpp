/*
 * Drives a flying boss by a state machine whose movement comes from four owned AI brains. She
 * waits for activation, flies to her first target, then patrols a route while attacking according
 * to her rank, and rises away when the route ends; a deadly hit flings her off instead.
 * UpdateState steps the brains that belong to the current state and writes m_vPosition, after
 * which UpdateRotateAndPosition carries the node and the physics body along. EnterState holds the
 * set-up of each state, so a brain is initialised there before the frames that step it. Rank
 * selects both the trigger and the weapon in EmitterWeapon.
 */
#include "CBoss_WitchFly.h"

#include "ActorPatterns.h"
#include "CActorClasses.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_AIMoves.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CActor_WeaponGuitarSound.h"
#include "CActorsManager.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "IActor_AI.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"
#include "os.h"

#include <climits>
#include <cstdio>
#include <cmath>
#include <cstring>

using zoz::core::aabbox3df;
using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/bosswitch2_anim.bdae";
const float kScale = 5.0f;
const float kBodyLift = 1200.0f;
const float kShotLift = 1500.0f;
const float kClipDistance = 60000.0f;
const int kCastSound = 399;
const int kHurtSound = 384;
const int kLavaLifeTime = 3000;
const int kBoltLifeTime = 10000;
const float kPi = 3.14159265358979323846f;
/// The bolts' spin: pi x 1e-5 radians per ms about the cone's axis.
const float kBoltSpin = 0.000031416f;

enum { CLIP_FLY = 0, CLIP_HURT = 1, CLIP_CAST_LAVA = 2, CLIP_STRIKE_NET = 3, CLIP_CAST_BOLTS = 4 };

// Returns the zero vector for zero input instead of dividing by 0; (3, 0, 4) gives (0.6, 0, 0.8).
// Callers rely on this when there is no hero or no distance to cover.
vector3df unitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    return length == 0.0f ? vector3df() : v / length;
}

/// The caster record of the weapons: nine floats, then ints in float words.
void putInt(float* record, int index, int value) { std::memcpy(record + index, &value, sizeof value); }

} // namespace

CBoss_WitchFly::CBoss_WitchFly()
    : m_pStraightAI(IActor_AI::CreateActorAI(EAAI_CONSTANT_MOVE, nullptr))
    , m_pRouteAI(IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr))
    , m_pWanderAI(IActor_AI::CreateActorAI(EAAI_RAND_MOVE, nullptr))
    , m_pDieAI(IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr))
{
}

CBoss_WitchFly::~CBoss_WitchFly()
{
    delete m_pStraightAI;
    delete m_pRouteAI;
    delete m_pWanderAI;
    delete m_pDieAI;
}

// ---------------------------------------------------------------------------
// Set-up

void CBoss_WitchFly::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
    EnterState(STATE_WAIT);
}

void CBoss_WitchFly::Init()
{
    LoadModelWithFirstAnimator(kModel);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(kScale, kScale, kScale));
    m_fSpeed = (float)Property(6) / 66.6667f;
    m_nAttackInterval = Property(7);
    // Starting with a full timer lets the first cast begin as soon as patrol time is added,
    // instead of after a whole interval.
    m_nAttackTimer = m_nAttackInterval;
    const int rank = Property(8);
    // The clamp to 0..2 matters because EnterState uses the rank as an index into a table of three
    // clips.
    m_nRank = rank < 0 ? 0 : rank > 2 ? 2 : rank;
    m_vHomePos = m_vPosition;
    // A record whose way point is missing starts where she stands.
    CGameObject_WayPoint* first = Property(9) == 0 ? WayPointOf(this, m_nWayPoint) : nullptr;
    // With the fallback the leg has length 0 and no direction, so the flight to the start is over
    // at its first step and the patrol begins where she is.
    m_vFirstTarget = first ? WayPointPosition(first) : m_vHomePos;
}

void CBoss_WitchFly::InitEx()
{
    RegisterBody(200, 400, 200);
    // Needs the body registered just before, so that it is lifted to its place at once and not
    // first on the next frame.
    UpdateRotateAndPosition();
}

void CBoss_WitchFly::METHOD_ACTIVATE(int command)
{
    // The test for the waiting state makes a repeated command harmless to a fight that is already
    // running.
    if (command == 1 && Property(9) == 0 && m_nState == STATE_WAIT)
        EnterState(STATE_FLY_TO_START);
}

// ---------------------------------------------------------------------------
// Frames

void CBoss_WitchFly::Update()
{
    // A cinematic bypasses UpdateState, so the attack timer and the brains stepped there stand
    // still until it ends.
    if (m_bInCinematic) {
        UpdateCinematic();
        UpdateRotateAndPosition();
        return;
    }
    CActorBase::Update();
    UpdateState();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}

void CBoss_WitchFly::UpdateForCameraClip()
{
    // While she is being flung away her visibility is left as it was, whatever the distance.
    if (m_nState == STATE_DYING)
        return;
    CalculateToHeroDistance();
    const bool near = m_fDistanceToHero <= kClipDistance;
    SetVisiable(near);
    m_bInView = near ? 1 : 0;
}

void CBoss_WitchFly::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    if (m_nState == STATE_DYING)
        UpdateShadowInDie();
    if (m_pPhysicsGeom) {
        // m_vPosition is the low end of the figure; the lift of 1200 puts the body at the middle
        // of the hit box, which spans 600 to 1800.
        m_pPhysicsGeom->m_vPosition = m_vPosition + vector3df(0.0f, kBodyLift, 0.0f);
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CBoss_WitchFly::UpdateState()
{
    const int ms = (int)m_fFrameTime;
    switch (m_nState) {
    case STATE_WAIT: m_pTarget = GetHeroActor(); break;
    case STATE_FLY_TO_START:
    case STATE_RISE_AWAY: {
        const IAIStateData d = StepBrain(m_pStraightAI);
        m_vPosition = d.vec(0);
        // One brain and m_nLegLength serve both straight flights, each entry setting them anew.
        // The leg was cut to a whole number, so 1234.9 counts as flown at 1234.
        if (d.vec(3).getLength() >= (float)m_nLegLength) {
            if (m_nState == STATE_FLY_TO_START) {
                unsigned char restart = 1;
                EnterState(STATE_PATROL, &restart);
            } else {
                EnterState(STATE_REMOVED);
            }
        }
        break;
    }
    case STATE_PATROL:
        // Rank 1 has no timer: a net within reach is the trigger, and she strikes it without
        // leaving the patrol state. The other ranks cast by time.
        if (m_nRank == 1) {
            CActorsManager* actors = GetActorsManager();
            if (CActorBase* net = actors ? actors->IsActorNearWeaponEleNet(m_vPosition, NET_STRIKE_RADIUS) : nullptr) {
                m_StruckNet.Hold(actors, net);
                EmitterWeapon();
                CActorBase::SetCurrentAnimation(CLIP_STRIKE_NET, false);
            }
        } else {
            // Adds without overflow by stopping at INT_MAX. The timer runs only here, so the gap
            // between casts is the interval plus the time spent in other states.
            m_nAttackTimer = m_nAttackTimer > INT_MAX - ms ? INT_MAX : m_nAttackTimer + ms;
            if (m_nAttackTimer > m_nAttackInterval)
                EnterState(STATE_CAST);
        }
        MoveFly();
        break;
    case STATE_CAST:
        if (IsAnimationEnd()) {
            // The volley leaves when the clip ends. A hit during the cast switches to the hurt
            // state, so that volley is never fired, and as the timer was zeroed on entry a new
            // interval has to pass.
            if (m_nRank != 1)
                EmitterWeapon();
            // No restart argument is given, so the route and the wandering continue from where
            // they were.
            EnterState(STATE_PATROL);
        }
        MoveFly();
        break;
    case STATE_HURT:
        if (IsAnimationEnd())
            EnterState(STATE_PATROL);
        MoveFly();
        break;
    case STATE_DYING: {
        const IAIStateData d = StepBrain(m_pDieAI);
        m_vPosition = d.vec(0);
        if (d.flags[0])
            EnterState(STATE_REMOVED);
        break;
    }
    default: break;
    }
}

// Her place is the route's point plus an offset from the wander brain, which circles no real spot
// because its centre is the origin. It is called last in its states, so the end of the route
// overrides a cast or patrol entered earlier in the same frame.
void CBoss_WitchFly::MoveFly()
{
    const IAIStateData route = StepBrain(m_pRouteAI);
    const IAIStateData wander = StepBrain(m_pWanderAI);
    m_vPosition = route.vec(0) + wander.vec(3);
    if (CActorBase* hero = GetHeroActor())
        RotateToAim(hero->m_vPosition);
    if (route.flags[0])
        EnterState(STATE_RISE_AWAY);
}

// ---------------------------------------------------------------------------
// States

void CBoss_WitchFly::EnterState(int state, void* restart)
{
    m_nState = state;
    // One line a change, so that a run's log shows how the fight went.
    char message[96];
    std::snprintf(message, sizeof(message), "witch boss rank %d state %d life %d at %.0f %.0f %.0f", m_nRank, state,
                  Property(0), m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    switch (state) {
    case STATE_FLY_TO_START: {
        const vector3df leg = m_vFirstTarget - m_vHomePos;
        m_nLegLength = (int)leg.getLength();
        CActor_AIConstantMove::InitParam p;
        p.start = m_vHomePos;
        p.direction = unitOrZero(leg);
        p.speed = m_fSpeed;
        if (m_pStraightAI)
            m_pStraightAI->Initialize(&p);
        CActorBase::SetCurrentAnimation(CLIP_FLY, true);
        break;
    }
    case STATE_RISE_AWAY: {
        m_nLegLength = RISE_HEIGHT;
        CActor_AIConstantMove::InitParam p;
        p.start = m_vPosition;
        p.direction = vector3df(0.0f, 1.0f, 0.0f);
        p.speed = m_fSpeed;
        if (m_pStraightAI)
            m_pStraightAI->Initialize(&p);
        CActorBase::SetCurrentAnimation(CLIP_FLY, true);
        break;
    }
    case STATE_PATROL:
        // Lets go of the net held for the last strike, so a new patrol does not carry it over.
        m_StruckNet.Reset();
        if (restart && *static_cast<unsigned char*>(restart)) {
            CActor_AIDecidedTraceMove::InitParam route;
            route.game = GameOf(this);
            route.origin = m_vPosition;
            route.firstWayPoint = m_nWayPoint;
            route.speed = m_fSpeed;
            route.tripType = CActor_AIDecidedTraceMove::TRIP_STRAIGHT_LEGS;
            if (m_pRouteAI)
                m_pRouteAI->Initialize(&route);
            CActor_AIRandMove::InitParam wander;
            wander.center = vector3df();
            wander.radius = 800.0f;
            // The drift is a fifth of the route speed: at 3 on the route it is 0.6.
            wander.speed = m_fSpeed / 5.0f;
            if (m_pWanderAI)
                m_pWanderAI->Initialize(&wander);
        }
        CActorBase::SetCurrentAnimation(CLIP_FLY, true);
        break;
    case STATE_CAST: {
        m_nAttackTimer = 0;
        const int clips[] = {CLIP_CAST_LAVA, CLIP_STRIKE_NET, CLIP_CAST_BOLTS};
        CActorBase::SetCurrentAnimation(clips[m_nRank], false);
        props::PlaySound(kCastSound);
        break;
    }
    case STATE_HURT:
        CActorBase::SetCurrentAnimation(CLIP_HURT, false);
        props::PlaySound(kHurtSound);
        break;
    case STATE_DYING: {
        CActorBase* hero = GetHeroActor();
        // The direction points from the hero to her, so she is thrown away from him; without a
        // hero it is zero.
        StartFling(m_pDieAI, m_vPosition, unitOrZero(hero ? m_vPosition - hero->m_vPosition : vector3df()), 10, true);
        props::PlaySound(kHurtSound);
        break;
    }
    case STATE_REMOVED:
        UnregisterBody();
        // The node is hidden while it still exists; RemoveSceneNode has to come after this.
        HideNodeAndStop(this);
        RemoveSceneNode();
        break;
    default: break;
    }
}

// Takes clip requests from the brains and lets only those of the dying brain through. Her own clip
// changes name CActorBase::SetCurrentAnimation outright, because a call to this override would be
// filtered here.
void CBoss_WitchFly::SetCurrentAnimation(int id, bool loop)
{
    int kind, state;
    if (!TakeBrainClipRequest(id, loop, kind, state) || kind != EAAI_TACTIC_DIE)
        return;
    const int clips[] = {0, 5, 6, 7, 7, 7, 7};
    const int clip = ClipOfState(clips, state);
    if (clip >= 0)
        CActorBase::SetCurrentAnimation(clip, loop);
}

// ---------------------------------------------------------------------------
// Attacks

void CBoss_WitchFly::AimAtHero(vector3df& from, vector3df& dir)
{
    from = m_vPosition + vector3df(0.0f, kShotLift, 0.0f);
    CActor_Hero* hero = HeroOf(this);
    dir = unitOrZero(hero ? hero->curPosition - from : vector3df());
}

void CBoss_WitchFly::EmitterWeapon()
{
    switch (m_nRank) {
    case 0: EmitterWeaponRank0(); break;
    case 1:
        // The cast gives null both for an empty hold and for an actor of another class, and then
        // nothing is lit.
        if (CActor_EleNet* net = dynamic_cast<CActor_EleNet*>(m_StruckNet.Get()))
            net->StartLight(this);
        break;
    default: EmitterWeaponRank2(); break;
    }
}

// Fires 13 balls from one point: a middle one and three rounds of four. All share the first
// vector, twice the aim; the second vector and the leg value tell them apart.
void CBoss_WitchFly::EmitterWeaponRank0()
{
    vector3df from, u;
    AimAtHero(from, u);
    vector3df up(0.0f, 1.0f, 0.0f);
    // Level and at right angles to the aim: for an aim of (0, 0, 1) it is (-1, 0, 0).
    vector3df w(-u.Z, 0.0f, u.X);
    if (CRandom::Random(0, 100) < 50) {
        // Half the volleys open as an X instead of a +.
        const float s = std::sin(22.5f * kPi / 180.0f);
        // A quaternion holds half the angle, so 22.5 degrees here turns the cross by 45 about the
        // aim.
        const quaternion q(-u.X * s, -u.Y * s, -u.Z * s, std::cos(22.5f * kPi / 180.0f));
        up = q * up;
        w = q * w;
    }
    const vector3df first = u * 2.0f;
    const vector3df sides[4] = {up, w, -up, -w};
    for (int i = -1; i < 12; ++i) {
        const vector3df second = i < 0 ? vector3df() : sides[i % 4];
        // Ball -1 has no side vector and a leg as long as its life. For the rest i % 4 picks the
        // side and i / 4 the round, with legs of 0, 400 and 800; ball 6 gets -up and 400.
        const int leg = i < 0 ? kLavaLifeTime : (i / 4) * 400;
        float record[11] = {from.X, from.Y, from.Z, first.X, first.Y, first.Z, second.X, second.Y, second.Z};
        // The last two slots carry the bits of an int, not a converted float, so they must be
        // written through putInt; a plain assignment would store a different bit pattern.
        putInt(record, 9, kLavaLifeTime);
        putInt(record, 10, leg);
        CreateCaster(TEMP_ID_LAVA_BALL, record);
    }
}

// Fires 24 bolts in two rings of 12, the first swung 36 degrees about the vertical from the aim,
// the second centred on it.
void CBoss_WitchFly::EmitterWeaponRank2()
{
    vector3df from, u;
    AimAtHero(from, u);
    const auto aboutY = [](const vector3df& v, float degrees) {
        // Dividing by 360 and not 180 gives the half angle the quaternion needs: 36 degrees become
        // 18, about 0.314 radians.
        const float half = degrees * kPi / 360.0f;
        return quaternion(0.0f, -std::sin(half), 0.0f, std::cos(half)) * v;
    };
    for (int cone = 0; cone < 2; ++cone) {
        const vector3df c = cone == 0 ? aboutY(u, 36.0f) : u;
        // One edge of the cone, 30 degrees off its middle. The loop turns it about n, the level
        // part of c, in steps of 30 degrees, so bolt 3 sits a quarter turn from bolt 0.
        const vector3df v = aboutY(c, 30.0f);
        const vector3df n = unitOrZero(vector3df(c.X, 0.0f, c.Z));
        const vector3df spin = c * kBoltSpin;
        for (int i = 0; i < 12; ++i) {
            const vector3df velocity = CActor_WeaponGuitarSound::TurnAbout(v, n, (float)i * kPi / 6.0f) * 4.0f;
            float record[10] = {from.X,     from.Y,     from.Z,     velocity.X, velocity.Y,
                                velocity.Z, spin.X,     spin.Y,     spin.Z};
            putInt(record, 9, CActor_WeaponGuitarSound::KIND_FIRE);
            // The life time is set after creation because the record has no slot for it; a failed
            // creation skips that bolt only.
            if (auto* bolt = dynamic_cast<CActor_WeaponGuitarSound*>(CreateCaster(TEMP_ID_BOLT, record)))
                bolt->m_nLifeTime = kBoltLifeTime;
        }
    }
}

// ---------------------------------------------------------------------------
// Hits

aabbox3df* CBoss_WitchFly::GetBeAttackBox()
{
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-250.0f, 600.0f, -250.0f),
                              m_vPosition + vector3df(250.0f, 1800.0f, 250.0f));
    return &m_BeAttackBox;
}

bool CBoss_WitchFly::IsAttackAble(ATTACKTER_TYPE)
{
    // Refusing hits during the hurt clip keeps one swing from counting again on the following
    // frames.
    return m_nState != STATE_HURT && m_nState != STATE_DYING && m_nState != STATE_REMOVED;
}

bool CBoss_WitchFly::BeAttacked(ATTACK_PARAM* hit)
{
    // True from TakeLife means she lives on. A null hit counts as 0 damage. The award is given
    // only on the deadly branch, which also returns false.
    if (TakeLife(hit ? hit->damage : 0)) {
        EnterState(STATE_HURT);
        AddAttackEffect();
        return true;
    }
    EnterState(STATE_DYING);
    AddAttackEffect();
    AddAwardBouns();
    return false;
}

void CBoss_WitchFly::AddAttackEffect()
{
    CSpecialFXManager* fx = GetSFXManager();
    // Without an effects manager or a free particle the hit still counts, since the life was taken
    // before this call.
    if (CSfxHitChipParticle* chip = fx ? fx->GetHitChipParticle() : nullptr) {
        chip->SetScale(vector3df(3.0f, 3.0f, 3.0f));
        chip->Play(m_vPosition + vector3df(0.0f, kBodyLift, 0.0f), vector3df(0.0f, 0.0f, 0.0f), false);
    }
}
