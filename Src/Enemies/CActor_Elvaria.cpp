/*
 * Runs an ally who stands facing the hero and throws the dragon's hand stones. SetUpActor looks up
 * the dragon and the hero, and Update then drives everything. UpdateForThrowStone counts updates,
 * takes a stone in STATE_GONE and enters the throw state, which hangs the stone's node on her
 * hand. ProcessState_Throw later moves that node back to the scene root, starts the stone's arc
 * and returns to idle when the clip ends. The stone's own state tells whether it is still in her
 * hand.
 */
#include "CActor_Elvaria.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActor_Weapon.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CBoss_Dragon.h"
#include "CCinematicManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;

bool cinematicRunning(const CActorBase* actor)
{
    const CAIManager* ai = actor->m_pAIManager;
    return ai && ai->m_pCinematicManager && ai->m_pCinematicManager->IsCinematicRun();
}

// A null stone does not count as gone, so without a dragon no throw ever starts.
bool isGone(const CActor_Weapon* stone) { return stone && stone->m_nState == CActor_Weapon::STATE_GONE; }

} // namespace

void CActor_Elvaria::SetUpActor()
{
    m_nThrowCounter = 0;
    CActorsManager* actors = ActorsManagerOf(this);
    m_pDragon = actors ? dynamic_cast<CBoss_Dragon*>(actors->FindFirstActor(DRAGON_TYPE)) : nullptr;
    m_pHero = actors ? dynamic_cast<CActor_Hero*>(actors->FindFirstActor(HERO_TYPE)) : nullptr;
}

void CActor_Elvaria::Initialize()
{
    CActorBase::Initialize();
    m_nHeading = m_nTargetHeading = m_nRotY & 0xFFFF;
    m_nSpeed = 0;
    // The scene comes with the animator built from the same file.
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/actor_elvaria_anim.bdae");
    AddNodeToScene();
    AddBody(this, 4, 150.0f, 400.0f, 150.0f);
    UpdateRotateAndPosition();
    SetState(STATE_IDLE);
    // Cleared so that the next throw looks the hand up in the scene now loaded.
    m_pHandNode = nullptr;
}

void CActor_Elvaria::SetState(int state, int)
{
    m_nState = state;
    switch (state) {
    case STATE_IDLE: SetCurrentAnimation(0, true); break;
    case STATE_THROW:
        SetCurrentAnimation(11, false);
        if (!m_pHandNode && m_pSceneNode)
            m_pHandNode = m_pSceneNode->getSceneNodeFromName("Bip01_L_Hand");
        if (m_pHeldStone && m_pHeldStone->m_pSceneNode) {
            zoz::scene::ISceneNode* node = m_pHeldStone->m_pSceneNode;
            // The old transformation is wiped before the scale is set; the other way round the
            // scale would be lost.
            node->setRelativeTransformation(zoz::core::matrix4());
            node->setScale(vector3df(0.2f, 0.2f, 0.2f));
            if (m_pHandNode)
                m_pHandNode->addChild(node);
        }
        break;
    default: break;
    }
}

void CActor_Elvaria::UpdateRotateAndPosition()
{
    if (m_pSceneNode) {
        // A quaternion takes half the angle, and 32768 adds the half turn. Heading 16384 gives 270
        // degrees, so the sine and cosine are those of 135.
        const double half = ((double)m_nRotY + 32768.0) * 2.0 * kPi / 65536.0 / 2.0;
        m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
        m_pSceneNode->setPosition(m_vPosition);
    }
    FollowBody(this);
}

int CActor_Elvaria::ThrowInterval() const { return props::FrameMode(this) == 1 ? 90 : 45; }

void CActor_Elvaria::UpdateForThrowStone()
{
    ++m_nThrowCounter;
    CActor_Weapon* first = m_pDragon ? m_pDragon->m_pHandStones[0] : nullptr;
    CActor_Weapon* second = m_pDragon ? m_pDragon->m_pHandStones[1] : nullptr;
    // With an interval of 45 the throw can come at the 46th update at the earliest.
    if (m_nThrowCounter <= ThrowInterval()) {
        // The wait starts over while no stone is free.
        if (!isGone(first) && !isGone(second))
            m_nThrowCounter = 0;
        return;
    }
    CActor_Weapon* stone = isGone(first) ? first : isGone(second) ? second : nullptr;
    // The counter isn't reset here, so a throw held up by a cinematic starts at the first update
    // after it, provided a stone is free.
    if (!stone || cinematicRunning(this))
        return;
    stone->m_vPosition = m_vPosition;
    // The target is fixed as the throw starts, not when the stone leaves her hand.
    stone->SetThrowToTarget(1, m_pHero ? m_pHero->groundPoint : m_vPosition);
    stone->EnterState(CActor_Weapon::STATE_PRINCESS_READY);
    stone->SetActive(true);
    stone->SetVisiable(true);
    m_nThrowCounter = 0;
    // Has to be set before SetState, which attaches this stone to the hand.
    m_pHeldStone = stone;
    SetState(STATE_THROW);
}

void CActor_Elvaria::ProcessState_Throw()
{
    CActor_Weapon* stone = m_pHeldStone;
    if (m_nAnimTime > 300 && stone && stone->m_nState == CActor_Weapon::STATE_PRINCESS_READY) {
        // The world position is read while the node still hangs on the hand; after the change of
        // parent it would no longer give the hand's place.
        stone->m_vPosition = NodeWorldPosition(stone->m_pSceneNode);
        if (zoz::scene::ISceneNode* node = stone->m_pSceneNode) {
            zoz::scene::ISceneManager* smgr = node->getSceneManager();
            if (smgr && smgr->getRootSceneNode())
                smgr->getRootSceneNode()->addChild(node);
            else if (node->getParent())
                node->remove();
            node->setScale(vector3df(0.2f, 0.2f, 0.2f));
        }
        stone->m_nRotY = m_nRotY;
        stone->UpdateRotateAndPosition();
        // Leaving STATE_PRINCESS_READY makes the test above fail from now on, so a stone is
        // released once per throw.
        stone->EnterState(CActor_Weapon::STATE_PRINCESS_ARC);
    }
    if (IsAnimationEnd())
        SetState(STATE_IDLE);
}

void CActor_Elvaria::Update()
{
    // While she is hidden the throw counter stands still too.
    if (!IsVisiable()) {
        CActorBase::UpdateForCameraClip();
        return;
    }
    CActorBase::Update();
    if (!m_bInCinematic) {
        if (m_nState == STATE_THROW) {
            ProcessState_Throw();
        } else if (m_nState == STATE_IDLE) {
            const int bearing = m_nAngleToHero & 0xFFFF;
            // The heading has to change along with the rotation, because the rotation is copied
            // back from it just below.
            m_nRotY = m_nHeading = m_nTargetHeading = bearing;
        }
        m_nRotY = m_nHeading & 0xFFFF;
        if (m_nLife < 1)
            m_nSpeed = 0;
        m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, m_nRotY);
        if (m_pBackGround)
            m_pBackGround->MoveWithSpeed(m_vPosition, m_vVelocity, this, 1, nullptr, nullptr, &m_vGroundNormal);
    }
    UpdateRotateAndPosition();
    UpdateForThrowStone();
    CActorBase::UpdateForCameraClip();
}
