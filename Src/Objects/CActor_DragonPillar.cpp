/*
 * Keeps a pillar's hit points and matches its clip and state to them: Hurt lowers them and moves
 * the pillar to damaged or collapsed, Update runs down the pause between hits, and StandUp resets
 * all of it for both Initialize and Load.
 */
#include "CActor_DragonPillar.h"

#include "ActorPatterns.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SaturatingMath.h"

void CActor_DragonPillar::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/pilars2_anim.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setVisible(true);
    SetCurrentAnimation(0, false);
    AddBody(this, 4, 400.0f, 4000.0f, 400.0f);
    AddNodeToScene();
    UpdateRotateAndPosition();
    StandUp();
    SetActive(true);
    SetVisiable(true);
}

void CActor_DragonPillar::StandUp()
{
    m_nLife = FULL_HP;
    m_nHurtCooldown = 0;
    SetCurrentAnimation(2, false);
    m_nState = PILLAR_INTACT;
}

void CActor_DragonPillar::Hurt(int damage)
{
    if (m_nHurtCooldown > 0)
        return;
    m_nLife = SaturatingSub(m_nLife, damage);
    m_nHurtCooldown = props::FrameMode(this) == 1 ? 30 : 15;
    // From 100, three counted hits of 40 leave 60, 20 and -20, so the third collapses it. The
    // damaged clip starts on the first hit and is not restarted by the second.
    if (m_nLife < 1) {
        SetCurrentAnimation(1, false);
        m_nState = PILLAR_COLLAPSED;
    } else if (m_nState != PILLAR_DAMAGED) {
        SetCurrentAnimation(0, false);
        m_nState = PILLAR_DAMAGED;
    }
}

void CActor_DragonPillar::Update()
{
    if (m_nHurtCooldown > 0)
        --m_nHurtCooldown;
    if (!m_bInView) {
        SetVisiable(true);
        m_bInView = 1;
    }
    CActorBase::Update();
}

void CActor_DragonPillar::Save(void* buffer, int* size)
{
    *size = RECORD_SIZE;
    // A null buffer still gets the size reported.
    if (buffer)
        SetStatusRecordInt(buffer, 0, m_nLife);
}

void CActor_DragonPillar::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    StandUp();
}
