/*
 * Switches a bird between perched and flying off by its distance from the hero. Update skips a
 * bird that is not visible, measures the distance and calls EnterState, which picks the clip, its
 * speed and the take-off sound.
 */
#include "CActor_Bird.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"

void CActor_Bird::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(m_nType == 89 ? "Actors/swampbird.bdae" : "Actors/obj_forest_bird_anim.bdae");
    AddNodeToScene();
    UpdateRotateAndPosition();
    EnterState(STATE_PERCHED);
}

void CActor_Bird::EnterState(int state)
{
    m_nState = state;
    if (state == STATE_PERCHED) {
        if (m_pTimeline)
            m_pTimeline->setScale(1.0f);
        SetCurrentAnimation(0, true);
    } else if (state == STATE_FLYING_OFF) {
        if (m_pTimeline)
            m_pTimeline->setScale(0.2f);
        SetCurrentAnimation(1, false);
        const CActor_Hero* hero = HeroOf(this);
        if (!(hero && hero->m_bInCinematic))
            props::PlaySound(342);
    }
}

void CActor_Bird::Update()
{
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    const CActor_Hero* hero = HeroOf(this);
    if (hero) {
        // Measured from where the hero's movement last placed him.
        const zoz::core::vector3df d = hero->curPosition - m_vPosition;
        // The distance stays squared, so the limits are squares too. A hero 2000 away gives
        // 4000000, which lies between them and changes neither state; this gap keeps the bird from
        // switching back and forth at a single border.
        const double d2 = (double)d.X * d.X + (double)d.Y * d.Y + (double)d.Z * d.Z;
        if (m_nState == STATE_PERCHED && d2 <= 1000000.0)
            EnterState(STATE_FLYING_OFF);
        else if (m_nState == STATE_FLYING_OFF && IsAnimationEnd() && d2 > 9000000.0)
            EnterState(STATE_PERCHED);
    }
    UpdateRotateAndPosition();
}
