/*
 * Drives a standing enemy through waiting, charging and a looped attack by the hero's distance,
 * and lights a fire trail when the charge clip ends. The trail has its own flag and runs on
 * whatever the state, until it reports itself inactive. Contact with the hero hurts both sides,
 * and a hit leads through FlyFromHit to the flight.
 */
#include "CEnemy_Pig.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CObject_FireTrace.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/enemy_pig_anim.bdae";
enum { CLIP_WAIT = 0, CLIP_ATTACK = 2, CLIP_ATTACK_LOOP = 3 };

const CComponentEnemy::SClipMapRow kClipMap[] = {{EAAI_TACTIC_DIE, 0, 6, CLIP_WAIT}};

} // namespace

CEnemy_Pig::CEnemy_Pig()
{
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr);
    m_pFireTrace = new CObject_FireTrace(m_pGame);
}

CEnemy_Pig::~CEnemy_Pig()
{
    delete m_pFireTrace;
    m_pFireTrace = nullptr;
}

CComponentEnemy::SClipMap CEnemy_Pig::ClipMap() const { return kClipMap; }

void CEnemy_Pig::Init()
{
    InitModel(kModel);
    // Lifts the life to at least 1, since ContactTest ignores a pig whose life is 0 or less.
    if (Property(0) < 1)
        PROPERTY_SET(0, 1);
    m_nDetectDistance = Property(5);
    if (m_pFireTrace) {
        // The game pointer is renewed before the trail's Init, as the one given in the constructor
        // dates from before the pig was set up.
        m_pFireTrace->m_pGame = GameOf(this);
        m_pFireTrace->Init(m_nWayPoint, 100);
    }
}

void CEnemy_Pig::OnRestored()
{
    if (m_pFireTrace)
        m_pFireTrace->Init(m_nWayPoint, 100);
}

void CEnemy_Pig::InitEx() { RegisterBody(200.0f, 400.0f, 200.0f); }

aabbox3df* CEnemy_Pig::GetAttackBox()
{
    // The result points at a member that the next call overwrites, so copy it if two boxes are
    // needed.
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-200, -100, -200), m_vPosition + vector3df(200, 600, 200));
    return &m_AttackBox;
}

bool CEnemy_Pig::BeAttacked(ATTACK_PARAM* hit)
{
    return FlyFromHit(hit);
}

void CEnemy_Pig::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    switch (state) {
    case Wait:
        PlayClip(CLIP_WAIT, true);
        SetPlaybackScale(1.0f);
        break;
    case Attack:
        PlayClip(CLIP_ATTACK, false);
        // The charge clip runs at triple speed; the other two clip states put the scale back to 1.
        SetPlaybackScale(3.0f);
        break;
    case AttackLoop:
        PlayClip(CLIP_ATTACK_LOOP, true);
        SetPlaybackScale(1.0f);
        break;
    case Fly: {
        // The enemy base keeps the shadow on the ground under the flying body.
        m_nEnemyState = ENEMY_STATE_DIE;
        m_fFlySpeed = 1.0f;
        vector3df away;
        // The height difference is dropped, so the push is level even when the hero hits from
        // above. Without a hero the direction stays zero.
        if (CActor_Hero* hero = Hero())
            away = UnitOrZero(vector3df(m_vPosition.X - hero->m_vPosition.X, 0.0f, m_vPosition.Z - hero->m_vPosition.Z));
        StartDieFlight(m_vPosition, away, 20, 3, true, false);
        break;
    }
    case Defeated: Defeat(true); break;
    default: break;
    }
}

void CEnemy_Pig::UpdateState()
{
    switch (m_nState) {
    case Wait:
        // With a detect distance of 1000, the hero at 999 starts the charge and at 1001 ends the
        // loop; at exactly 1000 neither changes.
        if (HeroDistance() < (float)m_nDetectDistance)
            EnterState(Attack);
        break;
    case Attack:
        // The distance is not tested here, so a charge once begun lights the fire even if the hero
        // has left.
        if (IsAnimationEnd()) {
            EnterState(AttackLoop);
            m_bFireActive = 1;
            if (m_pFireTrace)
                m_pFireTrace->Reset();
        }
        break;
    case AttackLoop:
        if (HeroDistance() > (float)m_nDetectDistance)
            EnterState(Wait);
        break;
    case Fly: StepFlight(); break;
    default: break;
    }
}

void CEnemy_Pig::ContactTest()
{
    // The life is tested first, so a beaten pig no longer hurts the hero on contact.
    if (Property(0) <= 0 || !HitHeroOnContact(GetAttackBox(), 0, 10))
        return;
    HitSelf(0, 10000);
}

void CEnemy_Pig::Update()
{
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    CActorBase::Update();
    UpdateState();
    ContactTest();
    if (m_bFireActive && m_pFireTrace) {
        // The cast drops fractions: a frame of 16.7 ms moves the fire on by 16. A hidden pig
        // returned above, so its fire stands still meanwhile.
        m_pFireTrace->Update((int)m_fFrameTime);
        if (!m_pFireTrace->IsActive())
            m_bFireActive = 0;
    }
    UpdateRotateAndPosition();
}
