/*
 * Drives the defender as a state machine: EnterState sets up clip, timers and brain for a state,
 * and UpdateState steps it and picks the next one. Patrol leads to the chase, the chase to the
 * bash, and the bash to a rest, after which AttackTest chooses between another bash and the
 * patrol. BeAttacked can break in at any time, with a block that ends in a recoil or by passing
 * the hit to the base class. While chasing, the brain works out position and facing, and the actor
 * copies them.
 */
#include "CEnemy_SkeletonDefender.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CGameCamera.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "SFX_ActorParticles.h"
#include "SkeletonAttackTables.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/skeleton_defender_anim.bdae";
enum { CLIP_STAND = 0, CLIP_RECOIL = 2, CLIP_WALK = 3, CLIP_BLOCK = 4, CLIP_HURT = 5, CLIP_DIE = 6, CLIP_DIE_2 = 7,
       CLIP_BASH = 8 };
const int kBashSound = 387;
const int kBlockSound = 391;
const int kHeroRecoilState = 19;

const CComponentEnemy::SClipMapRow kClipMap[] = {
    {EAAI_TACTIC_PATROL, 1, 1, CLIP_WALK}, {EAAI_TACTIC_PATROL, 3, 3, CLIP_WALK},
    {EAAI_TACTIC_PATROL, 0, 0, CLIP_STAND}, {EAAI_TACTIC_PATROL, 2, 2, CLIP_STAND},
    {EAAI_TACTIC_CHASE, 1, 1, CLIP_WALK},  {EAAI_TACTIC_CHASE, 3, 4, CLIP_WALK},
    {EAAI_TACTIC_CHASE, 0, 0, CLIP_STAND}, {EAAI_TACTIC_CHASE, 2, 2, CLIP_STAND},
    {EAAI_TACTIC_DIE, 0, 0, CLIP_STAND},   {EAAI_TACTIC_DIE, 1, 1, CLIP_DIE},
    {EAAI_TACTIC_DIE, 2, 6, CLIP_DIE_2},
};

} // namespace

CEnemy_SkeletonDefender::CEnemy_SkeletonDefender()
{
    m_pPatrolAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL, nullptr);
    m_pChaseAI = IActor_AI::CreateActorAI(EAAI_TACTIC_CHASE, nullptr);
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr);
    m_pFireTrail = new CSFX_FireTailParticle;
    m_fFlyMaxHeight = 1000.0f;
}

CEnemy_SkeletonDefender::~CEnemy_SkeletonDefender()
{
    delete m_pPatrolAI;
    delete m_pChaseAI;
    m_pPatrolAI = m_pChaseAI = nullptr;
    if (m_pFireTrail) {
        m_pFireTrail->Unload();
        delete m_pFireTrail;
        m_pFireTrail = nullptr;
    }
}

CComponentEnemy::SClipMap CEnemy_SkeletonDefender::ClipMap() const { return kClipMap; }

void CEnemy_SkeletonDefender::Init()
{
    InitSkeleton(kModel, 1.2f);
    if (Property(0) < 1)
        PROPERTY_SET(0, 1);
    m_nDetectDistance = Property(5);
    // A missing or negative distance becomes 100; with 0, CheckAttackTo could never succeed.
    if (m_nDetectDistance <= 0)
        m_nDetectDistance = 100;
    m_nPatrolRadius = Property(6);
    m_nChaseLimit = Property(7);
    m_nBlockCount = 0;
    m_nAttackRestTimer = 0;
    // m_pGame doubles as the mark that the trail is loaded, so a repeated Init does not load it
    // again.
    if (m_pFireTrail && !m_pFireTrail->m_pGame) {
        m_pFireTrail->m_pGame = GameOf(this);
        m_pFireTrail->Load();
    }
}

void CEnemy_SkeletonDefender::OnRestored()
{
    m_nBlockCount = 0;
    m_nAttackRestTimer = 0;
}

void CEnemy_SkeletonDefender::InitEx() { RegisterBody(240.0f, 480.0f, 240.0f); }

aabbox3df* CEnemy_SkeletonDefender::GetAttackBox()
{
    // The 1.2 repeats the factor given to InitSkeleton in Init; keep the two in step.
    return BakedAttackBox(Enemy_SkeletonDefender_ATTACK(), 17.6226f, 1.2f);
}

bool CEnemy_SkeletonDefender::IsAttackAble(ATTACKTER_TYPE type)
{
    return m_nState != Block && CSkeletonEnemy::IsAttackAble(type);
}

int CEnemy_SkeletonDefender::CheckAttackTo(CActorBase* actor)
{
    // The distance includes height, so a hero far above or below can be out of reach though close
    // on the ground.
    return actor && (actor->m_vPosition - m_vPosition).getLength() < (float)m_nDetectDistance ? 1 : 0;
}

bool CEnemy_SkeletonDefender::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    if (hit->attacker && hit->attacker->IsHero()) {
        const vector3df to = UnitOrZero(hit->attacker->m_vPosition - m_vPosition);
        const int angle = CVectorHelper::DegreeFromCoordinate(to.X, to.Z);
        // Adding 16383 moves the accepted arc of -16383 to 16383 onto 0 to 32766, and the mask
        // handles the wrap at 65536. With the hero at angle 100 and a facing of 65500, the result
        // is 16519, a true difference of 136, so the blow is blocked. A difference of 16384 gives
        // 32767 and goes through.
        const unsigned off = (unsigned)(angle - m_nRotY + 16383) & 0xFFFFu;
        if (off <= 32766u && hit->kind != 3) {
            EnterState(Block);
            return false;
        }
    }
    return CSkeletonEnemy::BeAttacked(hit);
}

// Reached after a rest, recoil or hurt. It goes straight to the bash without a chase, whenever the
// hero is within the detect distance; with no hero it falls back to the patrol.
void CEnemy_SkeletonDefender::AttackTest() { EnterState(CheckAttackTo(Hero()) ? Attack : Patrol); }

void CEnemy_SkeletonDefender::EnterState(int state, void* arg)
{
    CSkeletonEnemy::EnterState(state, arg);
    CActor_Hero* hero = Hero();
    switch (state) {
    case Stand:
        SetPlaybackScale(1.0f);
        PlayClip(CLIP_STAND, true);
        break;
    case Patrol:
        StartPatrol(m_pPatrolAI, m_nPatrolRadius, m_nDetectDistance);
        m_nBlockCount = 0;
        break;
    case Chase: {
        CActor_AITacticChase::InitParam p;
        // The chase starts from where the defender stands now, while its leash is centred on the
        // home position, so repeated chases do not shift the allowed area.
        p.home = m_vPosition;
        p.center = m_vHomePos;
        p.facing = m_nRotY;
        p.leashRadius = m_nChaseLimit;
        p.runSpeed = 50.0f;
        p.turnSpeed = 50.0f;
        p.owner = this;
        p.target = hero;
        p.attackDistance = 6400;
        p.giveUpDistance = 150000;
        if (m_pChaseAI)
            m_pChaseAI->Initialize(&p);
        m_nBlockCount = 0;
        break;
    }
    // Only a way into the bash: the nested call runs at once, and UpdateState has no step for
    // Attack.
    case Attack: EnterState(Bash); break;
    case Recoil:
        m_nBlockCount = 0;
        PlayClip(CLIP_RECOIL, false);
        break;
    case Bash:
        m_pTarget = hero;
        FaceToHero();
        PlayClip(CLIP_BASH, false);
        SetPlaybackScale(0.6f);
        // Fixed here for the whole bash and kept level, so a hero who steps aside is not followed.
        // Without a hero it is the zero vector, and the reach stays at the shield point.
        m_vBashDirection = hero ? UnitOrZero(vector3df(hero->m_vPosition.X - m_vPosition.X, 0.0f,
                                                       hero->m_vPosition.Z - m_vPosition.Z))
                                : vector3df();
        break;
    case Rest:
        m_nBlockRestTimer = 0;
        m_nAttackRestTimer = 0;
        PlayClip(CLIP_STAND, true);
        break;
    case Hurt:
        m_nBlockCount = 0;
        PlayClip(CLIP_HURT, false);
        SetPlaybackScale(1.0f);
        if (m_pFireTrail)
            m_pFireTrail->Stop();
        break;
    case Block: {
        ++m_nBlockCount;
        PlayClip(CLIP_BLOCK, false);
        SetPlaybackScale(1.0f);
        // A blow can be caught in the middle of a bash, so the trail has to be stopped here as
        // well as at the end of the clip.
        if (m_pFireTrail)
            m_pFireTrail->Stop();
        CSpecialFXManager* fx = EffectsOf(this);
        if (SSfx3DSprite* shield = fx ? fx->GetDefendEffectSprite() : nullptr)
            PlayPoolSprite(shield, CameraOf(this), NodePoint("dunpai"));
        if (HeroDistance() < 5000.0f)
            PlaySoundChannel(kBlockSound);
        break;
    }
    case Fly:
        if (m_pFireTrail)
            m_pFireTrail->Stop();
        break;
    default: break;
    }
}

void CEnemy_SkeletonDefender::UpdateBash()
{
    // Tested first, so the last update of the clip puts out the trail and goes to rest without
    // another hit test.
    if (IsAnimationEnd()) {
        m_bBashActive = 0;
        if (m_pFireTrail)
            m_pFireTrail->Stop();
        EnterState(Rest);
        return;
    }
    if (IsCurrentAnimPlayToTime(500)) {
        // The trail starts 10000 below the defender; the next update that gets past this branch
        // moves it to the shield.
        if (m_pFireTrail)
            m_pFireTrail->Play(vector3df(m_vPosition.X, m_vPosition.Y - 10000.0f, m_vPosition.Z),
                               m_vBashDirection * 0.5f, true);
        m_bBashActive = 1;
        if (HeroDistance() < 5000.0f)
            PlaySoundChannel(kBashSound);
        return;
    }
    if (!m_bBashActive)
        return;
    // The reach is centred 200 ahead of the node along the bash direction and measures 400 by 200
    // by 400. It is tested anew on each update until the clip ends.
    const vector3df point = NodePoint("Dummy02") + m_vBashDirection * 200.0f;
    if (m_pFireTrail)
        m_pFireTrail->SetPosition(point);
    // The bash burns whether or not the hero can be hit just now.
    const aabbox3df reach(point - vector3df(200, 100, 200), point + vector3df(200, 100, 200));
    HitHeroIfTouching(Hero(), reach, this, -1, 14, 10);
}

void CEnemy_SkeletonDefender::UpdateState()
{
    switch (m_nState) {
    case Stand: EnterState(Patrol); break;
    case Patrol:
        if (StepPatrol(m_pPatrolAI))
            EnterState(Chase);
        break;
    case Chase: {
        if (!m_pChaseAI)
            break;
        m_pChaseAI->Update((int)m_fFrameTime);
        IAIStateData data;
        m_pChaseAI->GetAIStateData(&data);
        m_vPosition = data.vec(0);
        m_nRotY = data.intAt(3);
        // The end of the chase is tested before the attack, so it wins when both flags are set,
        // and only here is the attack timer cleared. Otherwise time adds up only while flags[0] is
        // set, and must exceed m_nAttackDelay.
        if (data.flags[1]) {
            m_nChaseTimer = 0;
            EnterState(Patrol);
        } else if (data.flags[0]) {
            m_nChaseTimer += (int)m_fFrameTime;
            if (m_nChaseTimer > m_nAttackDelay)
                EnterState(Attack);
        }
        break;
    }
    case Recoil:
        if (IsAnimationEnd())
            AttackTest();
        break;
    case Bash: UpdateBash(); break;
    case Rest:
        m_nAttackRestTimer += (int)m_fFrameTime;
        // The limit is drawn anew on each update that finds the clip at its end, so rests tend
        // towards the shorter times: a timer of 2500 already passes on a draw below 2500.
        if (IsAnimationEnd() && m_nAttackRestTimer > CRandom::Random(2000, 3000))
            AttackTest();
        break;
    case Hurt:
        if (IsAnimationEnd())
            AttackTest();
        break;
    case Block:
        if (IsAnimationEnd()) {
            EnterState(Recoil);
            // The hero is thrown into his recoil when the block clip ends, not when his blow
            // lands.
            if (CActor_Hero* hero = Hero())
                hero->SetState(kHeroRecoilState, 0, 0);
        }
        break;
    case Fly: StepFlight(); break;
    default: break;
    }
}
