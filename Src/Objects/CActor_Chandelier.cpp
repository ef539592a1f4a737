/*
 * Takes a lamp through hanging, falling, landed, blinking and gone. METHOD_ACTIVATE starts the
 * fall, and UpdateState makes the later changes by height, clip end and blink count. The fall
 * comes from a motion object that has to be given its starting point beforehand, which both
 * Initialize and Load do with StartDrop. The physics body follows the hanging part and also
 * supplies the box that hits the hero, so both end when the body is removed.
 */
#include "CActor_Chandelier.h"

#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"

#include <cstring>

using zoz::core::vector3df;

namespace {

// 0.0098 divided by 3.
const float kFallGravity = 0.0032666667f;
const float kLandingHeight = 50.0f;
const int kBlinkMs = 500;
const int kBlinks = 10;

} // namespace

bool CActor_Chandelier::s_bVisible = true;

CActor_Chandelier::CActor_Chandelier()
{
    float gravity = kFallGravity;
    m_pFallAI = IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity);
}

CActor_Chandelier::~CActor_Chandelier() { delete m_pFallAI; }

void CActor_Chandelier::CreateBody()
{
    // The lift of 20 is the same as in UpdateRotateAndPosition for a model without "Dummy01".
    props::AddBoxBody(this, m_vPosition + vector3df(0.0f, 20.0f, 0.0f), 200.0f, 100.0f, 300.0f, 3);
}

void CActor_Chandelier::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/obj_droplight05.bdae");
    AddNodeToScene();
    CreateBody();
    m_pHangNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
    props::StartDrop(m_pFallAI, m_vPosition);
    UpdateRotateAndPosition();
    EnterState(STATE_HANGING);
}

void CActor_Chandelier::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (!m_pPhysicsGeom)
        return;
    if (m_pHangNode) {
        // Brings the absolute position up to date before it is read; otherwise the body would
        // follow an older pose. A hang node was found inside the model, so m_pSceneNode is not
        // null here.
        m_pSceneNode->updateAbsolutePosition(true);
        m_pPhysicsGeom->m_vPosition = m_pHangNode->getAbsolutePosition();
    } else {
        // A model without its hanging part: the body keeps to the lamp.
        m_pPhysicsGeom->m_vPosition = m_vPosition + vector3df(0.0f, 20.0f, 0.0f);
    }
    // The position was written directly into the body, so its bounds have to be recomputed.
    m_pPhysicsGeom->UpdateAABB();
}

zoz::core::aabbox3df* CActor_Chandelier::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, 0.0f);
    return &m_AttackBox;
}

void CActor_Chandelier::METHOD_ACTIVATE(int) { EnterState(STATE_FALLING); }

void CActor_Chandelier::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_HANGING: SetCurrentAnimation(0, true); break;
    case STATE_FALLING: props::PlaySound(406); break;
    case STATE_LANDED: {
        SetCurrentAnimation(1, false);
        CSpecialFXManager* fx = EffectsOf(this);
        CSfxJumpSmokeParticle* dust = fx ? fx->GetJumpSmokeParticle() : nullptr;
        // Kept so that STATE_BLINKING can stop the dust; null when there was no effect to be had.
        m_pDust = dust;
        if (dust) {
            dust->SetType(2);
            dust->Play(m_vPosition + vector3df(0.0f, 150.0f, -10.0f), vector3df(0.0f, 0.0f, 0.0f), true);
        }
        break;
    }
    case STATE_BLINKING:
        m_nBlinkTimer = 0;
        m_nBlinkCount = 0;
        if (m_pDust) {
            m_pDust->Stop();
            // Forgotten once stopped, because the effect belongs to the pool and may be used
            // elsewhere.
            m_pDust = nullptr;
        }
        break;
    case STATE_GONE:
        RemoveBody(this);
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        SetActive(false);
        break;
    default: break;
    }
}

bool CActor_Chandelier::UpdateAttackActor()
{
    zoz::core::aabbox3df* box = GetAttackBox();
    return box && HitHeroIfTouching(HeroOf(this), *box, this, 1, 7, 20) != HERO_CONTACT_NONE;
}

void CActor_Chandelier::UpdateState()
{
    switch (m_nState) {
    case STATE_FALLING: {
        // Tested before the step. A lamp that moves from 60 to 45 still tests the hero in that
        // update and lands in the next one, staying at 45 instead of being set to 50.
        if (m_vPosition.Y < kLandingHeight) {
            EnterState(STATE_LANDED);
            return;
        }
        if (m_pFallAI) {
            m_pFallAI->Update((int)m_fFrameTime);
            IAIStateData data;
            m_pFallAI->GetAIStateData(&data);
            m_vPosition = data.vec(0);
        }
        UpdateAttackActor();
        break;
    }
    case STATE_LANDED:
        if (IsAnimationEnd())
            EnterState(STATE_BLINKING);
        break;
    case STATE_BLINKING:
        m_nBlinkTimer += (int)m_fFrameTime;
        // With 30 ms frames the limit is passed on the 17th frame, at 510 ms, and the excess is
        // dropped.
        if (m_nBlinkTimer > kBlinkMs) {
            if (m_pSceneNode)
                m_pSceneNode->setVisible(s_bVisible);
            s_bVisible = !s_bVisible;
            m_nBlinkTimer = 0;
            // The count must exceed 10, so the eleventh change ends the blinking, after about 5.6
            // seconds at 30 ms a frame.
            if (++m_nBlinkCount > kBlinks)
                EnterState(STATE_GONE);
        }
        break;
    default: break;
    }
}

void CActor_Chandelier::Update()
{
    UpdateForCameraClip();
    // Out of view nothing moves, a falling lamp included.
    if (!IsVisiable())
        return;
    // Node and body are placed before UpdateState moves the lamp, so a step of the fall reaches
    // them in the next visible update.
    UpdateRotateAndPosition();
    CActorBase::Update();
    UpdateState();
}

void CActor_Chandelier::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // With a null buffer the call only reports the size.
    if (!buffer)
        return;
    // Word 0 is not set here and keeps what the last Load put there. The coordinates are copied as
    // raw float bits into words 2 to 4.
    m_SaveRecord[1] = m_nState;
    std::memcpy(&m_SaveRecord[2], &m_vPosition.X, 4);
    std::memcpy(&m_SaveRecord[3], &m_vPosition.Y, 4);
    std::memcpy(&m_SaveRecord[4], &m_vPosition.Z, 4);
    std::memcpy(buffer, m_SaveRecord, SAVE_SIZE);
}

void CActor_Chandelier::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    std::memcpy(m_SaveRecord, buffer, SAVE_SIZE);
    if (m_SaveRecord[1] != STATE_HANGING)
        return;
    std::memcpy(&m_vPosition.X, &m_SaveRecord[2], 4);
    std::memcpy(&m_vPosition.Y, &m_SaveRecord[3], 4);
    std::memcpy(&m_vPosition.Z, &m_SaveRecord[4], 4);
    // A lamp that had already vanished lost its body in STATE_GONE and needs a new one.
    if (!m_pPhysicsGeom)
        CreateBody();
    m_bInView = 0;
    // Hidden until the camera test in Update shows it again.
    SetVisiable(false);
    SetActive(true);
    // Restarts the fall from the loaded position; without it a later drop would begin from the old
    // starting point.
    props::StartDrop(m_pFallAI, m_vPosition);
    EnterState(STATE_HANGING);
}
