/*
 * Drives a fire-casting skeleton whose spells run on their own clocks beside the state machine.
 * The constructor creates the move AIs and the particle effects, and Init loads the fireball
 * models and reads the distances the states rely on. EnterState chooses clip and spell,
 * UpdateState waits for clips to end, and StartRing and StartFireLine raise a flag and fix the
 * spell's geometry. UpdateForMagic and UpdateFireAttack do the moving and burning from those
 * flags, so a spell carries on while the mage walks, rests or is hurt.
 */
#include "CEnemy_SkeletonMage.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CPellixManager.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "SFX_ActorParticles.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/skeleton_witch_anim.bdae";
const char* const kSecondSkin = "Actors/skeletonl_witch_anim.bdae";
const char* const kFireballModel = "Actors/skeleton_witch_fireball.bdae";
const int kSecondSkinType = 220;
enum { CLIP_STAND = 0, CLIP_THROW = 1, CLIP_CAST = 2, CLIP_WALK = 3, CLIP_HURT = 4, CLIP_DIE = 6, CLIP_DIE_2 = 7 };
const int kCastSound = 387;
const int kThrowSound = 437;
const double kPi = 3.14159265358979323846;
/// Every burst rises.
const vector3df FIRE_UP_SPEED(0.0f, 0.5f, 0.0f);

const CComponentEnemy::SClipMapRow kClipMap[] = {
    {EAAI_TACTIC_PATROL, 0, 0, CLIP_STAND}, {EAAI_TACTIC_PATROL, 2, 2, CLIP_STAND},
    {EAAI_TACTIC_PATROL, 1, 1, CLIP_WALK},  {EAAI_TACTIC_PATROL, 3, 3, CLIP_WALK},
    {EAAI_TACTIC_DIE, 0, 0, CLIP_STAND},    {EAAI_TACTIC_DIE, 1, 1, CLIP_DIE_2},
    {EAAI_TACTIC_DIE, 2, 6, CLIP_DIE},
};

} // namespace

CEnemy_SkeletonMage::CEnemy_SkeletonMage()
{
    m_pPatrolAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL, nullptr);
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr);
    // The effects exist from here on, though they get their game and data in Init, so the spell
    // updates can use m_pRingFire and m_pBurst without the null tests that the separately loaded
    // fireball models need.
    for (int i = 0; i < FIREBALLS; ++i) {
        m_pRingAI[i] = IActor_AI::CreateActorAI(EAAI_ROTATE_MOVE, nullptr);
        m_pRingFire[i] = new CSFX_FireTailParticle;
    }
    for (CSFX_FireTailParticle*& burst : m_pBurst)
        burst = new CSFX_FireTailParticle;
}

CEnemy_SkeletonMage::~CEnemy_SkeletonMage()
{
    delete m_pPatrolAI;
    m_pPatrolAI = nullptr;
    for (int i = 0; i < FIREBALLS; ++i) {
        delete m_pRingAI[i];
        m_pRingAI[i] = nullptr;
        if (m_pRingFire[i]) {
            m_pRingFire[i]->Unload();
            delete m_pRingFire[i];
            m_pRingFire[i] = nullptr;
        }
        if (m_pFireball[i]) {
            // Detaching comes first because drop may free the node.
            m_pFireball[i]->remove();
            m_pFireball[i]->drop();
            m_pFireball[i] = nullptr;
        }
    }
    for (CSFX_FireTailParticle*& burst : m_pBurst) {
        burst->Unload();
        delete burst;
        burst = nullptr;
    }
}

CComponentEnemy::SClipMap CEnemy_SkeletonMage::ClipMap() const { return kClipMap; }

void CEnemy_SkeletonMage::Init()
{
    InitSkeleton(m_nType == kSecondSkinType ? kSecondSkin : kModel, 1.2f);
    m_nPatrolRadius = Property(6);
    m_nAttackDistance = Property(7);
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    CGame* game = GameOf(this);
    for (int i = 0; i < FIREBALLS; ++i) {
        // The null test keeps a repeated Init from loading and attaching the same ball twice.
        if (!m_pFireball[i] && (m_pFireball[i] = LoadActorScene(kFireballModel)) != nullptr) {
            zoz::scene::ISceneNode* ball = m_pFireball[i];
            ball->setScale(vector3df(3.0f, 3.0f, 3.0f));
            const zoz::scene::ISceneNode::AnimatorList& animators = ball->getAnimators();
            // A model without a running clip leaves its timeline null, which StartRing tests for
            // before rewinding.
            if (!animators.empty() && (*animators.begin())->getLength() > 0)
                m_pFireballTimeline[i] = (*animators.begin())->getTimelineCtrl();
            if (m_pFireballTimeline[i]) {
                m_pFireballTimeline[i]->setLoop(false);
                m_pFireballTimeline[i]->jumpTo(0);
            }
            if (smgr && smgr->getRootSceneNode())
                smgr->getRootSceneNode()->addChild(ball);
            ball->setVisible(false);
        }
        // m_pGame doubles as the mark of a loaded effect, so a repeated Init skips Load.
        if (!m_pRingFire[i]->m_pGame) {
            m_pRingFire[i]->m_pGame = game;
            m_pRingFire[i]->Load();
        }
    }
    for (CSFX_FireTailParticle* burst : m_pBurst)
        if (!burst->m_pGame) {
            burst->m_pGame = game;
            burst->Load();
        }
}

void CEnemy_SkeletonMage::InitEx() { RegisterBody(240.0f, 480.0f, 240.0f); }

aabbox3df* CEnemy_SkeletonMage::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition, m_vPosition);
    return &m_AttackBox;
}

int CEnemy_SkeletonMage::CheckAttackTo(CActorBase* actor)
{
    // Strictly nearer: while the attack distance is still 0 the answer is 0 even for an actor on
    // the same spot.
    return actor && (actor->m_vPosition - m_vPosition).getLength() < (float)m_nAttackDistance ? 1 : 0;
}

// Picks the next act after a cast, a rest or a hurt. Throw is a request here, since EnterState may
// turn it into Cast.
void CEnemy_SkeletonMage::AttackTest() { EnterState(CheckAttackTo(Hero()) ? Throw : Patrol); }

void CEnemy_SkeletonMage::EnterState(int state, void* arg)
{
    CSkeletonEnemy::EnterState(state, arg);
    CActor_Hero* hero = Hero();
    switch (state) {
    case Stand: PlayClip(CLIP_STAND, true); break;
    case Patrol: StartPatrol(m_pPatrolAI, m_nPatrolRadius, m_nAttackDistance); break;
    case Throw:
        // The line is thrown while a ring burns or its pause lasts; otherwise a new ring is cast.
        // With m_nRingPause at its initial 0 the second test fails, and the ring flag alone
        // decides.
        if (m_bRingActive || m_nTimeSinceRing < m_nRingPause) {
            m_pTarget = hero;
            FaceToHero();
            PlayClip(CLIP_THROW, false);
        } else {
            EnterState(Cast);
        }
        break;
    case Cast:
        m_pTarget = hero;
        FaceToHero();
        PlayClip(CLIP_CAST, false);
        // Duration and clock are set before StartRing raises the flag. UpdateForMagic leaves the
        // timer alone until then, so the length of the cast clip is not taken off the 1500.
        m_nRingDuration = 1500;
        m_nRingTimer = 0;
        if (HeroDistance() < 5000.0f)
            PlaySoundChannel(kCastSound);
        break;
    case Rest: PlayClip(CLIP_STAND, true); break;
    case Hurt: PlayClip(CLIP_HURT, false); break;
    default: break;
    }
}

void CEnemy_SkeletonMage::StartRing()
{
    m_bRingActive = 1;
    // The circling AIs are given a fixed centre. This copy lets UpdateForMagic add whatever
    // distance the mage has covered since.
    m_vRingCenter = m_vPosition;
    for (int i = 0; i < FIREBALLS; ++i) {
        if (m_pFireball[i])
            m_pFireball[i]->setVisible(true);
        if (m_pFireballTimeline[i])
            m_pFireballTimeline[i]->jumpTo(0);
        // Three points 120° apart on a circle of 500, the first the way the
        // mage faces, 50 above it.
        const double a = (double)(m_nRotY & 0xFFFF) * 2.0 * kPi / 65536.0 + (double)i * 2.0 * kPi / 3.0;
        // m_nRotY counts 65536 to the full turn. For the first ball, 0 gives (0, 0, -1) and 16384,
        // a quarter turn, gives (1, 0, 0), which puts it at (500, 50, 0) from the mage.
        const vector3df facing((float)std::sin(a), 0.0f, (float)-std::cos(a));
        CActor_AIRotateMove::InitParam p;
        p.point = m_vRingCenter + facing * 500.0f + vector3df(0.0f, 50.0f, 0.0f);
        p.center = m_vPosition;
        p.axis = vector3df(0.0f, 1.0f, 0.0f);
        p.angularSpeed = 0.00314159f;
        if (m_pRingAI[i])
            m_pRingAI[i]->Initialize(&p);
        m_pRingFire[i]->Play(m_vPosition, vector3df(0.0f, 0.2f, 0.0f), true);
    }
}

void CEnemy_SkeletonMage::StartFireLine()
{
    CActor_Hero* hero = Hero();
    // Direction and start are frozen at the throw, so the hero can step out of the line. Without a
    // hero the direction is zero and the bursts rise where the mage stood. The line's timer is not
    // touched here; UpdateFireAttack zeroes it when a line ends.
    m_vLineDirection = hero ? UnitOrZero(hero->m_vPosition - m_vPosition) : vector3df();
    m_vLineStart = m_vPosition + m_vLineDirection * 500.0f;
    m_bLineActive = 1;
    if (HeroDistance() < 5000.0f)
        PlaySoundChannel(kThrowSound);
}

void CEnemy_SkeletonMage::UpdateState()
{
    CActor_Hero* hero = Hero();
    switch (m_nState) {
    case Stand: EnterState(Patrol); break;
    case Patrol:
        if (StepPatrol(m_pPatrolAI))
            EnterState(Throw);
        break;
    case Throw:
        if (hero)
            RotateToAim(hero->m_vPosition);
        if (IsCurrentAnimPlayToTime(500))
            StartFireLine();
        if (IsAnimationEnd())
            EnterState(Rest);
        break;
    case Cast:
        if (IsAnimationEnd()) {
            // The ring must start before AttackTest: EnterState(Throw) looks at m_bRingActive and,
            // with the flag still down, would go back to Cast instead of throwing the line.
            StartRing();
            AttackTest();
        }
        break;
    case Rest:
        m_nRestTimer += (int)m_fFrameTime;
        if (IsAnimationEnd() && m_nRestTimer > 600)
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

void CEnemy_SkeletonMage::UpdateForMagic()
{
    if (!m_bRingActive) {
        m_nTimeSinceRing += (int)m_fFrameTime;
        return;
    }
    m_nRingTimer += (int)m_fFrameTime;
    // Expiry is tested before the balls move. Hiding them, stopping their fire and restarting the
    // pause count happen in the same update, so no burn is tested after the end.
    if (m_nRingTimer >= m_nRingDuration) {
        m_bRingActive = 0;
        for (int i = 0; i < FIREBALLS; ++i) {
            if (m_pFireball[i])
                m_pFireball[i]->setVisible(false);
            m_pRingFire[i]->Stop();
        }
        m_nTimeSinceRing = 0;
        return;
    }
    // The ring follows the mage when it moves.
    const vector3df shift = m_vPosition - m_vRingCenter;
    for (int i = 0; i < FIREBALLS; ++i) {
        if (!m_pRingAI[i])
            continue;
        m_pRingAI[i]->Update((int)m_fFrameTime);
        IAIStateData data;
        m_pRingAI[i]->GetAIStateData(&data);
        const vector3df at = data.vec(0) + shift;
        if (m_pFireball[i])
            m_pFireball[i]->setPosition(at);
        m_pRingFire[i]->SetPosition(at);
    }
    CActor_Hero* hero = Hero();
    if (!hero)
        return;
    const float d = HeroDistance();
    // The burn goes by distance and not by contact with a ball, so the gaps between the balls,
    // which circle at 500, burn too. Exactly 300 or 600 is outside the band. The test is repeated
    // in every update of the ring, which leaves IsAttackAble(0) to decide whether the hero can be
    // struck again.
    if (d > 300.0f && d < 600.0f && hero->curPosition.Y - m_vPosition.Y < 400.0f && hero->IsAttackAble(0)) {
        ATTACK_PARAM hit;
        hit.kind = 14;
        hit.damage = 10;
        hit.attacker = this;
        hero->BeAttacked(&hit);
    }
}

void CEnemy_SkeletonMage::UpdateFireAttack()
{
    if (!m_bLineActive)
        return;
    // The timer serves as a distance as well, growing by 2 per whole millisecond. At 16 ms a frame
    // the bursts stand 32 apart, at 32, 64 and so on from the line's start; the 94th update
    // reaches 3008 and ends the line.
    m_fLineTimer += 2.0f * (float)(int)m_fFrameTime;
    if (m_fLineTimer > 3000.0f) {
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->StopSoundChannel(kThrowSound, false, 0.0f);
        m_fLineTimer = 0.0f;
        m_bLineActive = 0;
        for (int i = 0; i < BURSTS; ++i) {
            m_pBurst[i]->Stop();
            m_bBurstLive[i] = 0;
        }
        return;
    }
    m_bBurstLive[m_nNextBurst] = 1;
    m_pBurst[m_nNextBurst]->Play(m_vLineStart + m_vLineDirection * m_fLineTimer, FIRE_UP_SPEED, true);
    // The index runs from 0 to 4 and back to 0, so the sixth burst of a line reuses the first
    // one's effect at the new place.
    m_nNextBurst = m_nNextBurst >= BURSTS - 1 ? 0 : m_nNextBurst + 1;
    // Earlier bursts that still play are tested along with the new one, so the line burns behind
    // its head too.
    for (int i = 0; i < BURSTS; ++i)
        if (m_bBurstLive[i] && m_pBurst[i]->m_bPlaying)
            BurnHeroInBox(Hero(), m_pBurst[i]->GetBoundingBox(), 14, 20);
}

void CEnemy_SkeletonMage::Update()
{
    if (IsVisiable()) {
        CActorBase::Update();
        // The state step comes before the spells, so a line or ring started in it gets its first
        // step in the same update. Placement follows once the state has settled position and
        // angle. While the mage is hidden all these clocks stand still.
        UpdateState();
        UpdateFireAttack();
        UpdateForMagic();
        UpdateRotateAndPosition();
    }
    UpdateForCameraClip();
}
