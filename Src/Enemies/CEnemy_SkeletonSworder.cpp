/*
 * Runs a swordsman whose attack is a dash planned in full when it starts. EnterState(Rush) fixes
 * the start, two way points and both lengths, and UpdateState then places the body by elapsed
 * time, passing through Alert, Rush, RushOut, Slide and Rest. MoveTo takes the body through the
 * stage and can end in Defeated, so the rush states must heed its result before they enter another
 * state. The speed gained in the first leg passes to the second through m_fRushSpeedFactor.
 */
#include "CEnemy_SkeletonSworder.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "SFX_PooledParticles.h"
#include "SFX_TrailSceneNode.h"
#include "SkeletonAttackTables.h"

#include <algorithm>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/skeleton_sworder_anim.bdae";
const char* const kSecondSkin = "Actors/skeletonl_sworder_anim.bdae";
const int kSecondSkinType = 219;
enum { CLIP_STAND = 0, CLIP_WALK = 3, CLIP_HURT = 4, CLIP_DIE = 6, CLIP_DIE_2 = 8, CLIP_DRAW = 9, CLIP_RUSH = 10 };
const int kSwordSound = 402;
const float kLethalDrop = 800.0f;

const CComponentEnemy::SClipMapRow kClipMap[] = {
    {EAAI_TACTIC_PATROL, 0, 0, CLIP_STAND}, {EAAI_TACTIC_PATROL, 2, 2, CLIP_STAND},
    {EAAI_TACTIC_PATROL, 1, 1, CLIP_WALK},  {EAAI_TACTIC_PATROL, 3, 3, CLIP_WALK},
    {EAAI_TACTIC_DIE, 0, 0, CLIP_STAND},    {EAAI_TACTIC_DIE, 1, 1, CLIP_DIE_2},
    {EAAI_TACTIC_DIE, 2, 6, CLIP_DIE},
};

} // namespace

CEnemy_SkeletonSworder::CEnemy_SkeletonSworder()
{
    m_pPatrolAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL, nullptr);
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr);
    // Without a scene manager there is no trail, hence the null tests wherever it is used. It has
    // no parent here; Init hands it to the effects manager.
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
        m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, 1);
}

CEnemy_SkeletonSworder::~CEnemy_SkeletonSworder()
{
    delete m_pPatrolAI;
    m_pPatrolAI = nullptr;
    if (m_pTrail) {
        // Taken out of the effects manager before drop, which may free the node.
        if (CSpecialFXManager* fx = EffectsOf(this))
            fx->RemoveTrailSfx(m_pTrail);
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
}

CComponentEnemy::SClipMap CEnemy_SkeletonSworder::ClipMap() const { return kClipMap; }

void CEnemy_SkeletonSworder::Init()
{
    InitSkeleton(m_nType == kSecondSkinType ? kSecondSkin : kModel, 1.2f);
    if (Property(0) < 1)
        PROPERTY_SET(0, 1);
    m_nDetectDistance = Property(5);
    m_nPatrolRadius = Property(6);
    if (m_pTrail) {
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/blue_trace.tga"));
        if (CSpecialFXManager* fx = EffectsOf(this))
            fx->AddTrailSfx(m_pTrail);
    }
}

void CEnemy_SkeletonSworder::InitEx() { RegisterBody(240.0f, 480.0f, 240.0f); }

aabbox3df* CEnemy_SkeletonSworder::GetAttackBox()
{
    return BakedAttackBox(Enemy_SkeletonSworder_ATTACK(), 20.9513f, 1.2f);
}

int CEnemy_SkeletonSworder::CheckAttackTo(CActorBase* actor)
{
    // Keeps rushes from leading it ever farther from home: with a radius of 800 and the body 900
    // away the answer is 0 even if the hero stands at 100, and AttackTest picks Patrol.
    if (!actor || (m_vPosition - m_vHomePos).getLength() > (float)m_nPatrolRadius)
        return 0;
    return (actor->m_vPosition - m_vPosition).getLength() < 160.0f ? 1 : 0;
}

void CEnemy_SkeletonSworder::CheckForAttackRush()
{
    // Strikes with the body's own box, not with the baked box of GetAttackBox.
    HitHeroOnContact(GetBeAttackBox(), 0, 10);
}

void CEnemy_SkeletonSworder::AttackTest() { EnterState(CheckAttackTo(Hero()) ? Alert : Patrol); }

void CEnemy_SkeletonSworder::StartFootSmoke()
{
    CSpecialFXManager* fx = EffectsOf(this);
    m_pFootSmoke = fx ? fx->GetFootSmokeParticle() : nullptr;
    if (!m_pFootSmoke)
        return;
    m_pFootSmoke->SetStrategy(0);
    m_pFootSmoke->SetType(2);
    m_pFootSmoke->Play(m_vPosition, vector3df(0.0f, 0.0f, 0.0f), false);
    // Blown against the line from the rush's start to its last point, for both legs alike, so
    // those points must be set before this is called.
    m_pFootSmoke->Play(m_vPosition, -UnitOrZero(m_vRushPoint2 - m_vRushStart), false);
}

void CEnemy_SkeletonSworder::EnterState(int state, void* arg)
{
    CSkeletonEnemy::EnterState(state, arg);
    CActor_Hero* hero = Hero();
    switch (state) {
    case Stand:
        PlayClip(CLIP_STAND, true);
        SetPlaybackScale(1.0f);
        break;
    case Patrol: StartPatrol(m_pPatrolAI, m_nPatrolRadius, m_nDetectDistance); break;
    case Attack:
    case Attack2: EnterState(Alert); break;
    case Alert:
        PlayClip(CLIP_DRAW, false);
        SetPlaybackScale(1.0f);
        break;
    case Rush: {
        PlayClip(CLIP_RUSH, false);
        // RushOut and Slide set neither clip nor rate, so the slow rate holds until a state such
        // as Rest or Hurt puts 1.0 back.
        SetPlaybackScale(0.4f);
        if (m_pTrail) {
            m_pTrail->m_bFadeOut = true;
            m_pTrail->Start({300, 0, 128, 40.0f});
        }
        m_nRushTime = 0;
        // Without a hero its own position stands in: directions and lengths come out zero and the
        // rush stays on the spot.
        const vector3df heroAt = hero ? hero->m_vPosition : m_vPosition;
        const vector3df d = UnitOrZero(vector3df(heroAt.X - m_vPosition.X, 0.0f, heroAt.Z - m_vPosition.Z));
        const float side = CRandom::Random(0, 100) >= 50 ? -1.0f : 1.0f;
        // The flat direction turned by a quarter, to one side or the other at random, so the dash
        // passes beside the hero.
        const vector3df s(d.Z * side, 0.0f, -d.X * side);
        m_vRushPoint1 = m_vRushPoint2 = m_vLeg1Direction = m_vLeg2Direction = vector3df();
        m_fLeg1Progress = m_fLeg2Progress = m_fLeg1Length = m_fLeg2Length = 0.0f;
        m_fRushSpeedFactor = m_fSlideTimer = 0.0f;
        m_vRushStart = m_vPosition;
        const float flat = vector3df(heroAt.X - m_vPosition.X, 0.0f, heroAt.Z - m_vPosition.Z).getLength();
        if (flat > 3000.0f) {
            // A far hero is not reached. From the origin, with the hero 4000 along Z and side 1,
            // the points are (200, 0, 1500) and (500, 0, 2200).
            m_vRushPoint1 = m_vRushStart + d * 1500.0f + s * 200.0f;
            m_vRushPoint2 = m_vRushStart + d * 2200.0f + s * 500.0f;
        } else {
            // With the hero at (0, 0, 1000) and side 1 the points are (200, 0, 1000) beside him
            // and (500, 0, 1500) behind him, which makes legs of about 1020 and 583. They take the
            // hero's height, while the far case keeps the swordsman's.
            m_vRushPoint1 = heroAt + s * 200.0f;
            m_vRushPoint2 = heroAt + d * 500.0f + s * 500.0f;
        }
        m_fLeg1Length = (m_vRushPoint1 - m_vRushStart).getLength();
        m_vLeg1Direction = UnitOrZero(m_vRushPoint1 - m_vRushStart);
        m_fLeg2Length = (m_vRushPoint2 - m_vRushPoint1).getLength();
        m_vLeg2Direction = UnitOrZero(m_vRushPoint2 - m_vRushPoint1);
        RotateToAim(m_vRushPoint1);
        StartFootSmoke();
        if (HeroDistance() < 5000.0f)
            PlaySoundChannel(kSwordSound);
        break;
    }
    case RushOut:
        RotateToAim(m_vRushPoint2);
        m_nRushTime = 0;
        // The first leg leaves about 0.01 here, in parts of a leg per millisecond; half of that is
        // the second leg's opening speed.
        m_fRushSpeedFactor *= 0.5f;
        StartFootSmoke();
        break;
    case Rest:
        m_nRestTimer = 0;
        PlayClip(CLIP_STAND, true);
        SetPlaybackScale(1.0f);
        break;
    case Hurt:
        if (m_pTrail)
            m_pTrail->m_bFadeOut = true;
        PlayClip(CLIP_HURT, false);
        SetPlaybackScale(1.0f);
        break;
    case Fly:
        if (m_pTrail)
            m_pTrail->m_bFadeOut = true;
        break;
    default: break;
    }
}

bool CEnemy_SkeletonSworder::MoveTo(const vector3df& target)
{
    m_vPrevPosition = m_vPosition;
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    if (bg) {
        _TavrixIntersect_Info info;
        int kind = -1;
        // The step asked for is the whole gap to the planned point, so a body held up by an
        // obstacle tries to catch up in the next update.
        bg->MoveWithSpeed(m_vPosition, target - m_vPosition, this, 1, &info, &kind, nullptr);
    } else {
        m_vPosition = target;
    }
    // Compares the heights before and after this one move: from 1000 to 150 is 850 and lethal,
    // while exactly 800 is survived.
    if (m_vPrevPosition.Y - m_vPosition.Y <= kLethalDrop)
        return false;
    // Carried over an edge: beaten by the fall, without the flight.
    HitSelf(0, 100000);
    EnterState(Defeated);
    return true;
}

void CEnemy_SkeletonSworder::TrailPoint()
{
    if (m_pTrail)
        m_pTrail->AddTrackPointWithNormal(m_vPosition + vector3df(0.0f, 200.0f, 0.0f), vector3df(0.0f, 1.0f, 0.0f));
    if (m_pFootSmoke)
        m_pFootSmoke->SetPosition(m_vPosition);
}

void CEnemy_SkeletonSworder::UpdateState()
{
    CActor_Hero* hero = Hero();
    switch (m_nState) {
    case Stand: EnterState(Patrol); break;
    case Patrol: {
        if (!m_pPatrolAI)
            break;
        m_pPatrolAI->Update((int)m_fFrameTime);
        IAIStateData data;
        m_pPatrolAI->GetAIStateData(&data);
        // During patrol the AI decides the place and the angle, which are copied back before its
        // flag is read, so Alert starts from the latest position.
        m_vPosition = data.vec(0);
        m_nRotY = data.intAt(4);
        if (data.flags[0])
            EnterState(Alert);
        break;
    }
    case Alert:
        // The aim follows the hero until the clip ends; after that the path is fixed and he can
        // dodge it.
        if (hero)
            RotateToAim(hero->m_vPosition);
        if (IsAnimationEnd())
            EnterState(Rush);
        break;
    case Rush: {
        m_nRushTime += (int)m_fFrameTime;
        const float t = (float)m_nRushTime;
        // Progress grows with the square of the time: 0.25 at 100 ms, 1 at 200 ms. The speed
        // factor is its rate of change and is not capped, so a late last frame gives a faster
        // second leg.
        m_fLeg1Progress = std::min(1.0f, 0.000025f * t * t);
        m_fRushSpeedFactor = 0.00005f * t;
        // After a lethal fall the state is already Defeated, and going on could put RushOut over
        // it.
        if (MoveTo(m_vRushStart + m_vLeg1Direction * (m_fLeg1Progress * m_fLeg1Length)))
            break;
        CheckForAttackRush();
        if (m_fLeg1Progress >= 1.0f)
            EnterState(RushOut);
        else
            TrailPoint();
        break;
    }
    case RushOut: {
        m_nRushTime += (int)m_fFrameTime;
        const float t = (float)m_nRushTime;
        // The second leg brakes. From 0.005 the speed reaches zero at 200 ms, with progress 0.005
        // * 200 - 0.0000125 * 40000 = 0.5. The test below ends the leg at that moment, because
        // past the peak the progress would shrink and pull the body back.
        m_fLeg2Progress = std::min(1.0f, m_fRushSpeedFactor * t - 0.0000125f * t * t);
        if (MoveTo(m_vRushPoint1 + m_vLeg2Direction * (m_fLeg2Progress * m_fLeg2Length)))
            break;
        CheckForAttackRush();
        if (0.000025f * t >= m_fRushSpeedFactor) {
            EnterState(Slide);
            if (m_pTrail)
                m_pTrail->m_bFadeOut = true;
        } else {
            TrailPoint();
        }
        break;
    }
    case Slide:
        // EnterState has no case for Slide, so this timer relies on being zeroed when the rush
        // began. The drift goes on along the second leg by 10 per update, whatever the frame time.
        m_fSlideTimer += m_fFrameTime;
        if (m_fSlideTimer >= 1000.0f)
            EnterState(Rest);
        else
            m_vPosition += m_vLeg2Direction * 10.0f;
        break;
    case Rest:
        m_nRestTimer += (int)m_fFrameTime;
        if (m_nRestTimer > 1500)
            AttackTest();
        break;
    case Hurt:
        if (IsAnimationEnd())
            AttackTest();
        break;
    case Fly: StepFlight(); break;
    default: break;
    }
}
