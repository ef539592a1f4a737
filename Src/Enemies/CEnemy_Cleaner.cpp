/*
 * Stands in Wait testing its box against the hero, and leaves that state for Fly, by a blow or by
 * the hit it gives itself on touching him. Entering Fly drops the rewards and starts the die
 * component built in the constructor; StepFlight then carries the flight on in each update.
 * FlyState and DefeatedState give the base class this enemy's own state numbers.
 */
#include "CEnemy_Cleaner.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "SaturatingMath.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/cleaner_anim.bdae";
enum { CLIP_WAIT = 0, CLIP_FLYING = 1 };
const float kFlightGravity = 0.0196f;

// State 4 of the die component, the wait for the lead-in, keeps the clip
// that plays.
const CComponentEnemy::SClipMapRow kClipMap[] = {{EAAI_TACTIC_DIE, 0, 3, CLIP_FLYING},
                                                 {EAAI_TACTIC_DIE, 5, 6, CLIP_FLYING}};

} // namespace

CEnemy_Cleaner::CEnemy_Cleaner()
{
    // The component gets the address of a local, so it must read the value during the call.
    float gravity = kFlightGravity;
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, &gravity);
}

CComponentEnemy::SClipMap CEnemy_Cleaner::ClipMap() const { return kClipMap; }

void CEnemy_Cleaner::Init()
{
    InitModel(kModel);
    if (Property(0) < 1)
        PROPERTY_SET(0, 1);
    // A percentage: 150 gives 1.5, and 0 leaves the model at its own scale.
    m_fScale = (float)Property(6) / 100.0f;
    if (m_pSceneNode && m_fScale != 0.0f)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
}

void CEnemy_Cleaner::InitEx() { RegisterBody(200.0f, 400.0f, 200.0f); }

aabbox3df* CEnemy_Cleaner::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-200, -100, -200), m_vPosition + vector3df(200, 600, 200));
    return &m_AttackBox;
}

bool CEnemy_Cleaner::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    // Saturating, so that a huge damage cannot wrap the life round to the other end of the range.
    PROPERTY_SET(0, SaturatingSub(Property(0), hit->damage));
    EnterState(Fly, nullptr);
    return true;
}

void CEnemy_Cleaner::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    switch (state) {
    case Wait: PlayClip(CLIP_WAIT, true); break;
    case Fly: {
        AddAttackEffect();
        AddAwardBouns();
        StartDieFlight(m_vPosition, BlowDirection(), 150, 3, false, true);
        break;
    }
    case Defeated: Defeat(true); break;
    default: break;
    }
}

void CEnemy_Cleaner::UpdateState()
{
    switch (m_nState) {
    case Wait:
        // The cleaner strikes whether or not the hero can be hit just now.
        if (HitHeroIfTouching(Hero(), *GetAttackBox(), this, -1, 0, 10) != HERO_CONTACT_NONE)
            HitSelf(0, 10);
        break;
    case Fly: StepFlight(); break;
    default: break;
    }
}
