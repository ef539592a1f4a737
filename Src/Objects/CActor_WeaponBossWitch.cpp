/*
 * Flies the ball by formula: every frame the position is worked out afresh from the start point,
 * the two velocities and the elapsed milliseconds, not added onto the last position. Initialize
 * leaves the ball idle, and InitForCreate supplies the path and starts the flight. From then on
 * Update advances the state and copies the position to the node.
 */
#include "CActor_WeaponBossWitch.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

void CActor_WeaponBossWitch::LoadModel()
{
    // Both Initialize and InitForTemp come through here, so the test keeps an actor that already
    // has its node from loading a second one.
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene("Actors/laveball.bdae");
        if (m_pSceneNode)
            ModifyMaterialType(m_pSceneNode, "all_add", (zoz::video::E_MATERIAL_TYPE)13);
    }
    AddNodeToScene();
    m_bNoCameraClip = true;
    SetCurrentAnimation(0, true);
}

void CActor_WeaponBossWitch::InitForTemp()
{
    LoadModel();
    SetActive(true);
    SetVisiable(true);
}

void CActor_WeaponBossWitch::Initialize()
{
    CActorBase::Initialize();
    LoadModel();
    m_nState = STATE_IDLE;
}

void CActor_WeaponBossWitch::InitForCreate(vector3df& start, vector3df& firstVelocity, vector3df secondVelocity,
                                           int firstLeg, int lifeTime)
{
    m_vStart = start;
    m_vFirstVelocity = firstVelocity;
    m_vSecondVelocity = secondVelocity;
    m_nFirstLeg = firstLeg;
    m_nLifeTime = lifeTime;
    m_vPosition = start;
    if (m_pSceneNode) {
        SetVisiable(true);
        m_pSceneNode->setPosition(start);
    }
    m_nState = STATE_FIRST_LEG;
    m_nFlightTime = 0;
}

bool CActor_WeaponBossWitch::CheckForAttack()
{
    // A cube 280 wide centred on the ball, rebuilt from the position just computed, so the move
    // must come before this test.
    m_AttackBox = aabbox3df(m_vPosition - vector3df(140, 140, 140), m_vPosition + vector3df(140, 140, 140));
    return HitHeroIfTouching(HeroOf(this), m_AttackBox, this, 0, 0, 10) != HERO_CONTACT_NONE;
}

void CActor_WeaponBossWitch::Hit()
{
    m_nState = STATE_ENDED;
    SetVisiable(false);
    SetActive(false);
}

void CActor_WeaponBossWitch::UpdateState()
{
    switch (m_nState) {
    case STATE_FIRST_LEG:
        m_nFlightTime += (int)m_fFrameTime;
        m_vPrevPosition = m_vPosition;
        m_vPosition = m_vStart + m_vFirstVelocity * (float)m_nFlightTime;
        if (CheckForAttack()) {
            Hit();
            break;
        }
        // The flight clock runs on into the second leg and only the second clock starts at zero,
        // so the path has no jump. With a first leg of 300 and 33 ms frames, the switch comes at
        // 330, and the next frame uses 363 for the first velocity and 33 for the second.
        if (m_nFlightTime >= m_nFirstLeg) {
            m_nSecondLegTime = 0;
            m_nState = STATE_SECOND_LEG;
        }
        break;
    case STATE_SECOND_LEG:
        m_nFlightTime += (int)m_fFrameTime;
        m_nSecondLegTime += (int)m_fFrameTime;
        m_vPrevPosition = m_vPosition;
        m_vPosition = m_vStart + m_vFirstVelocity * (float)m_nFlightTime + m_vSecondVelocity * (float)m_nSecondLegTime;
        if (CheckForAttack()) {
            Hit();
            break;
        }
        // The lifetime counts from launch, not from the split. Expiry hides the ball now and
        // deactivates it on the next update, whereas a hit does both at once.
        if (m_nFlightTime >= m_nLifeTime) {
            m_nState = STATE_ENDED;
            SetVisiable(false);
        }
        break;
    case STATE_ENDED:
        SetActive(false);
        break;
    default:
        break;
    }
}

void CActor_WeaponBossWitch::Update()
{
    UpdateState();
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}
