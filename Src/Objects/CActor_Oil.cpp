/*
 * Keeps a flat box around the oil patch and, on each update while enabled and visible, puts a hero
 * touching it into his slide. The box is rebuilt from position and scale whenever it is asked for.
 */
#include "CActor_Oil.h"

#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cstring>

using zoz::core::vector3df;

void CActor_Oil::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/oil.bdae");
    // The property is a percentage: 150 gives scale 1.5, and a box reaching 195 to each side.
    m_fScale = PROPERTY_GET(1) / 100.0f;
    if (m_fScale != 0.0f && m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    AddNodeToScene();
    SetCurrentAnimation(0, true);
    UpdateRotateAndPosition();
    m_pHero = HeroOf(this);
}

zoz::core::aabbox3df* CActor_Oil::GetBeAttackBox()
{
    const float half = 130.0f * m_fScale;
    m_Box.MinEdge = m_vPosition + vector3df(-half, -10.0f, -half);
    m_Box.MaxEdge = m_vPosition + vector3df(half, 10.0f, half);
    return &m_Box;
}

void CActor_Oil::CheckMulrow()
{
    // The hero may not have been there yet at Initialize, so the lookup is repeated until it finds
    // him.
    if (!m_pHero)
        m_pHero = HeroOf(this);
    if (m_pHero && props::TouchesHero(m_pHero, *GetBeAttackBox()))
        m_pHero->SetState(HERO_STATE_SLIDE, 0, 0);
}

void CActor_Oil::Update()
{
    UpdateForCameraClip();
    // The patch is drawn and tested whatever the camera decided.
    SetActive(true);
    SetVisiable(true);
    if (m_bEnabled && IsVisiable())
        CheckMulrow();
}

void CActor_Oil::Save(void* buffer, int* size)
{
    *size = 4;
    if (buffer) {
        const int enabled = m_bEnabled ? 1 : 0;
        std::memcpy(buffer, &enabled, 4);
    }
}

void CActor_Oil::Load(void* buffer, int* size) { TakeStatusRecord(buffer, size, 4); }
