/*
 * Plays a ring with a sparkle that follows a position given from outside. StartEffect replaces the
 * sparkle, restarts the clip and shows the ring; UpdatePosition moves it and ends the effect once
 * the clip is over. In between, Update feeds the sparkle its place, and the sparkle pointer
 * doubles as the running mark.
 */
#include "CActor_GiftCircle.h"

#include "ActorPatterns.h"
#include "CGameCamera.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PickUpHelpers.h"
#include "SFX_AmbientParticles.h"

using zoz::core::vector3df;

CActor_GiftCircle::CActor_GiftCircle() { loadModel(); }

CActor_GiftCircle::~CActor_GiftCircle() { deleteSparkle(); }

void CActor_GiftCircle::loadModel()
{
    // One model for the ring's life: a second load would leave the first
    // under the scene root.
    if (m_pSceneNode)
        return;
    m_pSceneNode = LoadActorScene("Actors/HP_effect.bdae");
    AddNodeToScene();
}

void CActor_GiftCircle::Initialize() { loadModel(); }

void CActor_GiftCircle::deleteSparkle()
{
    pickup::DeleteSparkle(m_pSparkle, m_pSparkleAnchor);
}

// Overwrites the sparkle pointer without looking at the old one, so delete any earlier sparkle
// first, as StartEffect does.
void CActor_GiftCircle::InitEffect(int kind)
{
    m_pSparkle = new CSfxBonusGiftParticle;
    m_pSparkle->m_pGame = GameOf(this);
    m_pSparkle->SetTextrueFlag(kind);
    m_pSparkle->Load();
    m_pSparkleAnchor = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("particle") : nullptr;
}

void CActor_GiftCircle::StartEffect(int kind)
{
    deleteSparkle();
    InitEffect(kind);
    SetCurrentAnimation(0, true);
    // The range is set after the clip is chosen, so that it covers the whole of clip 0.
    if (m_pTimeline)
        m_pTimeline->setRange(0, m_pTimeline->getClipLength(0));
    SetVisiable(true);
}

void CActor_GiftCircle::UpdatePosition(const vector3df& position)
{
    m_vPosition = position;
    if (m_pSceneNode)
        m_pSceneNode->setPosition(position);
    if (IsAnimationEnd()) {
        SetVisiable(false);
        deleteSparkle();
    }
}

void CActor_GiftCircle::Update()
{
    if (!m_pSparkle)
        return;
    // Without a "particle" node in the model the sparkle plays at the ring's own position.
    m_vSparklePosition = m_pSparkleAnchor ? m_pSparkleAnchor->getAbsolutePosition() : m_vPosition;
    m_pSparkle->Play(m_vSparklePosition, vector3df(0, -1, 0), true);
}

void CActor_GiftCircle::SetRotate()
{
    const CGameCamera* camera = CameraOf(this);
    if (camera && m_pSceneNode)
        m_pSceneNode->setRotation(camera->GetRationByBillboard(m_vPosition));
}
