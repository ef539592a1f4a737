/*
 * Loads the pad's model, then tests the hero against a cube around the pad at each update while
 * IsActivate holds. A touch hands him the boost, hides the model and deactivates the pad.
 */
#include "CActor_AcceleAid.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "PropSupport.h"

using zoz::core::vector3df;

void CActor_AcceleAid::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/add_speed.bdae");
    AddNodeToScene();
    SetCurrentAnimation(0, true);
}

bool CActor_AcceleAid::UpdateTrigger()
{
    // REACH is half the cube's width: a pad at X 1000 spans 800 to 1200.
    const vector3df reach((float)REACH, (float)REACH, (float)REACH);
    m_vTrigger[0] = m_vPosition - reach;
    m_vTrigger[1] = m_vPosition + reach;
    CActor_Hero* hero = HeroOf(this);
    if (!hero || !props::TouchesHero(hero, zoz::core::aabbox3df(m_vTrigger[0], m_vTrigger[1])))
        return false;
    hero->METHOD_SETACCELERATE(BOOST);
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
    SetActive(false);
    return true;
}

void CActor_AcceleAid::Update()
{
    UpdateForCameraClip();
    if (IsActivate())
        UpdateTrigger();
    CActorBase::UpdateRotateAndPosition();
}
