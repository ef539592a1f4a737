/*
 * Drives a cycle of waiting, howling and resting, which a hit breaks off by sending the wolf into
 * flight. UpdateState decides when to change state, and EnterState does what happens once per
 * state, such as starting the clip and sending the wind. Since resting leads back to waiting, a
 * hero who stays within the detect distance sets off howl after howl.
 */
#include "CEnemy_Wolf.h"

#include "CActor_Hero.h"
#include "ISceneNode.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/worf_anim.bdae";
enum { CLIP_WAIT = 0, CLIP_HOWL = 2, CLIP_FLYING = 3 };
const int kWindId = 9983;
const float kWindSpeed = 600.0f;
const float kContactDistance = 300.0f;

const CComponentEnemy::SClipMapRow kClipMap[] = {{EAAI_TACTIC_DIE, 0, 6, CLIP_FLYING}};

} // namespace

CEnemy_Wolf::CEnemy_Wolf() { m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr); }

CComponentEnemy::SClipMap CEnemy_Wolf::ClipMap() const { return kClipMap; }

void CEnemy_Wolf::Init()
{
    InitModel(kModel);
    m_nDetectDistance = Property(5);
    m_nRestTime = Property(6);
}

void CEnemy_Wolf::InitEx() { RegisterBody(200.0f, 400.0f, 200.0f); }

aabbox3df* CEnemy_Wolf::GetAttackBox()
{
    // Rebuilt on each call in a member, so the returned pointer shows the box of the latest call.
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-200, -100, -200), m_vPosition + vector3df(200, 600, 200));
    return &m_AttackBox;
}

bool CEnemy_Wolf::BeAttacked(ATTACK_PARAM* hit)
{
    return FlyFromHit(hit);
}

void CEnemy_Wolf::SetCurrentAnimation(int id, bool loop)
{
    if (m_bInCinematic)
        PlayClip(id, loop);
    else
        CComponentEnemy::SetCurrentAnimation(id, loop);
}

void CEnemy_Wolf::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    switch (state) {
    case Wait: PlayClip(CLIP_WAIT, true); break;
    case Howl: {
        PlayClip(CLIP_HOWL, false);
        float wind[2] = {(float)m_nWayPoint, kWindSpeed};
        CreateCaster(kWindId, wind);
        break;
    }
    case Rest:
        PlayClip(CLIP_WAIT, true);
        m_nRestTimer = 0;
        break;
    case Fly: {
        m_nEnemyState = ENEMY_STATE_DIE;
        m_fFlySpeed = 1.0f;
        StartDieFlight(m_vPosition, AwayFromHero(), 10, 3, true, false);
        break;
    }
    case Defeated: Defeat(true); break;
    default: break;
    }
}

void CEnemy_Wolf::UpdateState()
{
    switch (m_nState) {
    case Wait:
        if (HeroDistance() < (float)m_nDetectDistance)
            EnterState(Howl);
        break;
    case Howl:
        if (IsAnimationEnd())
            EnterState(Rest);
        break;
    case Rest:
        // The cast drops the fraction of a millisecond: frames of 16.7 ms count as 16, so a rest
        // of 1000 ends on the 63rd update (1008).
        m_nRestTimer += (int)m_fFrameTime;
        if (m_nRestTimer >= m_nRestTime)
            EnterState(Wait);
        break;
    case Fly: StepFlight(); break;
    default: break;
    }
}

void CEnemy_Wolf::Update()
{
    if (m_bInCinematic) {
        UpdateCinematic();
        if (m_pSceneNode) {
            // A full turn is 65536 units and a quaternion takes half the angle: 16384, a quarter
            // turn, gives pi/4, so sine and cosine are both about 0.707.
            const double half = (double)m_nRotY * 3.14159265358979323846 / 65536.0;
            m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
            m_pSceneNode->setPosition(m_vPosition);
        }
        return;
    }
    // While hidden, the state and its timers stand still and the contact test is skipped.
    if (!IsVisiable()) {
        UpdateForCameraClip();
        return;
    }
    CActorBase::Update();
    UpdateState();
    CActor_Hero* hero = Hero();
    // Without the life test, a beaten wolf still near the hero would go on hurting him.
    if (Property(0) > 0 && hero && HeroDistance() < kContactDistance) {
        ATTACK_PARAM hit;
        hit.kind = 0;
        hit.damage = 10;
        hit.attacker = this;
        hero->BeAttacked(&hit);
        HitSelf(0, 10000);
    }
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}
