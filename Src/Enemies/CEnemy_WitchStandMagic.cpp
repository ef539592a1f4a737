/*
 * Runs a timed state machine that brings a figure down, fires one of three spells and takes it
 * back up. InitForCreate leaves it idle above a point, ActiveMagic stores the spell's settings and
 * starts the descent, and Update then drives the states until the rise ends in idle, where another
 * ActiveMagic can start. Moves are measured by m_fTravel and the cast by m_fStateTimer. EnterState
 * resets these, so a state change must go through it.
 */
#include "CEnemy_WitchStandMagic.h"

#include "ActorPatterns.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

using zoz::core::vector3df;

namespace {

/// Units a 1/15-second frame that she sinks and rises.
const float kClimbSpeed = 80.0f;
/// The height above her point at which she appears, and how far she sinks
/// before casting (so she casts 900 above it).
const float kStartHeight = 2100.0f;
// The test against this is strict and the last step is not cut short: at a frame factor of 1,
// fifteen steps of 80 make exactly 1200 and the sixteenth ends the move at 1280.
const float kClimb = 1200.0f;
/// Into the casting move, in ms, where the spell goes off.
const int kCastMoment = 500;
const int kHoverAnimation = 3;
const int kCastAnimation = 4;

/// The bolts' delays at the hero, in ms, in the order the boss holds them.
const float kBoltDelays[4] = {1000.0f, 1800.0f, 2500.0f, 3000.0f};

} // namespace

CEnemy_WitchStandMagic::~CEnemy_WitchStandMagic() = default;

void CEnemy_WitchStandMagic::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
}

void CEnemy_WitchStandMagic::InitForTemp()
{
    InitForAll();
    SetActive(true);
}

void CEnemy_WitchStandMagic::InitForAll()
{
    // A figure that is already loaded is kept. It stays hidden until InitForCreate shows it.
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/flywitch_anim.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
    m_bVisible = false;
    AddBody(this, CTavrixPhysicsGeom::TYPE_CYLINDER, 250.0f, 250.0f, 250.0f, BODY_FLAGS_LIGHT);
    AddNodeToScene();
}

void CEnemy_WitchStandMagic::InitForCreate(vector3df const& point)
{
    m_bNoCameraClip = true;
    m_vPosition = point + vector3df(0.0f, kStartHeight, 0.0f);
    SetVisiable(true);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.5f, 1.5f, 1.5f));
    SetCurrentAnimation(kHoverAnimation, true);
    EnterState(STATE_IDLE);
}

// The point is the spell's target and does not move her; her place comes from InitForCreate. The
// owner is kept as a bare pointer and used later, at the cast, so it must still exist then.
void CEnemy_WitchStandMagic::ActiveMagic(int kind, vector3df point, CActorBase* owner, int count, int duration,
                                         bool cast)
{
    m_nKind = kind;
    m_vPoint = point;
    m_pOwner = owner;
    m_nCount = count;
    m_fDuration = (float)duration;
    m_bCast = cast;
    EnterState(STATE_DESCEND);
}

void CEnemy_WitchStandMagic::EnterState(ACTOR_WITCHMAGIC_STATE state)
{
    m_nState = state;
    m_fStateTimer = 0.0f;
    switch (state) {
    case STATE_DESCEND: m_fTravel = 0.0f; break;
    case STATE_CAST: SetCurrentAnimation(kCastAnimation, false); break;
    case STATE_RISE:
        m_fTravel = 0.0f;
        SetCurrentAnimation(kHoverAnimation, true);
        break;
    case STATE_GONE: Retire(this); break;
    default: break;
    }
}

void CEnemy_WitchStandMagic::Update()
{
    CalculateToHeroDistance();
    CActorBase::Update();
    UpdateState();
    UpdateRotateAndPosition();
}

void CEnemy_WitchStandMagic::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

void CEnemy_WitchStandMagic::UpdateState()
{
    const float f = GetCurFrameUseTimeScaleFactor();
    m_fStateTimer += m_fFrameTime;
    switch (m_nState) {
    case STATE_DESCEND:
        m_vPosition.Y -= kClimbSpeed * f;
        m_fTravel += kClimbSpeed * f;
        if (m_fTravel > kClimb)
            EnterState(STATE_CAST);
        break;
    case STATE_CAST:
        // Tested before the duration, so an update that reaches both still casts. With m_bCast
        // false she goes through the same moves without a spell.
        if (m_bCast && IsCurrentAnimPlayToTime(kCastMoment))
            CastSpell();
        if (m_fStateTimer > m_fDuration) {
            EnterState(STATE_RISE);
            break;
        }
        // A duration longer than the casting clip is filled with the looped hover clip.
        if (IsAnimationEnd())
            SetCurrentAnimation(kHoverAnimation, true);
        break;
    case STATE_RISE:
        m_vPosition.Y += kClimbSpeed * f;
        m_fTravel += kClimbSpeed * f;
        if (m_fTravel > kClimb)
            EnterState(STATE_IDLE);
        break;
    default: break;
    }
}

void CEnemy_WitchStandMagic::CastSpell()
{
    switch (m_nKind) {
    case KIND_BLACK_BALLS: {
        CActorsManager* actors = ActorsManagerOf(this);
        // Without a manager, or with a count of 0, no ball is made, but the sound still plays.
        for (int i = 0; actors && i < m_nCount; ++i)
            if (CActor_BlackBall* ball = dynamic_cast<CActor_BlackBall*>(actors->CreateTempActor(BLACK_BALL_ID)))
                ball->InitForCreate(m_vPoint, 1000.0f, false);
        props::PlaySound(SOUND_BALLS);
        break;
    }
    case KIND_FLASH_BOLTS: {
        CActor_Boss_QuibbetZuzzi* boss = dynamic_cast<CActor_Boss_QuibbetZuzzi*>(m_pOwner);
        CActor_Hero* hero = HeroOf(this);
        if (!boss || !hero)
            break;
        // Read once, so the four bolts share one target and differ in their delays; a hero who
        // moves on is not followed.
        const vector3df at = hero->m_vPosition;
        for (int i = 0; i < 4; ++i)
            if (CActor_FlashEle* bolt = boss->FlashBolt(i))
                bolt->Active_Init(at + vector3df(0.0f, 1000.0f, 0.0f), at, kBoltDelays[i], 1000.0f,
                                  FLASHELE_TYPE_HERO);
        break;
    }
    case KIND_ELECTRIC_RING: {
        CActor_Boss_QuibbetZuzzi* boss = dynamic_cast<CActor_Boss_QuibbetZuzzi*>(m_pOwner);
        // An owner that is null or of another class gives no boss, and the spell is skipped.
        if (CActor_EleCircle* ring = boss ? boss->EleCircle() : nullptr)
            ring->Active_Init(m_vPoint, 300.0f);
        break;
    }
    default: break;
    }
}
