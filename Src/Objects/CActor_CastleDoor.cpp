/*
 * Runs the gate as a loop of five states. EnterState starts whatever belongs to a state, such as
 * its clip, sound, dust or shake, while UpdateState only decides when to leave it, by the end of a
 * clip or by a frame count. Update measures the distance to the hero first, because both the early
 * return and the sound and shake ranges depend on it. Cinematics go through the same EnterState,
 * so a state set by them has the same effects as one reached by the loop.
 */
#include "CActor_CastleDoor.h"

#include "ActorPatterns.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "DoorSupport.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"

using zoz::core::vector3df;

namespace {

const float kShownWithin = 10000.0f;
const float kHeardWithin = 6000.0f;
const float kShakenWithin = 2000.0f;
const int kCrushDamage = 1000;

// The range is tested once, when the state is entered, so a hero who comes within 6000 later does
// not hear a sound already skipped.
void PlayNear(const CActorBase* door, int id, float third)
{
    if (door->m_fDistanceToHero >= kHeardWithin)
        return;
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->PlaySound(id, false, third);
}

} // namespace

CActor_CastleDoor::~CActor_CastleDoor()
{
    // The body and the shadow are given up here; m_pDummyNode is part of the model and needs no
    // release of its own.
    RemoveBody(this);
    props::ReleaseNode(m_pShadowNode);
}

void CActor_CastleDoor::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/door_anim.bdae");
    AddNodeToScene();
    if (!m_pShadowNode)
        m_pShadowNode = doors::LoadShadow();
    m_pDummyNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
    props::AddBoxBody(this, m_vPosition, 700.0f, 1000.0f, 180.0f, BODY_FLAGS_SOLID);
    // The body was made at the actor's position; this moves it to "Dummy01" before the first
    // frame.
    UpdateRotateAndPosition();
    InitShadow();
    m_nOpenCounter = m_nShutCounter = 0;
    const int mode = PROPERTY_GET(1);
    m_nMode = mode == MODE_CINEMATIC ? MODE_CINEMATIC : MODE_CYCLING;
    m_nOpenFrames = PROPERTY_GET(2);
    m_nShutFrames = PROPERTY_GET(3);
    EnterState(STATE_RISING);
    m_bNoCameraClip = true;
    SetVisiable(true);
    SetActive(true);
}

void CActor_CastleDoor::InitShadow()
{
    doors::PlaceShadow(this, m_pShadowNode, vector3df(8.0f, 3.0f, 1.0f), false);
}

void CActor_CastleDoor::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    doors::FollowNode(this, m_pPhysicsGeom, m_pDummyNode);
}

zoz::core::aabbox3df* CActor_CastleDoor::GetAttackBox()
{
    return doors::BodyBounds(m_pPhysicsGeom, m_AttackBox) ? &m_AttackBox : nullptr;
}

// The clip number equals the state number. Only the open clip loops: the rising, slamming and
// unlocking clips must play once, since UpdateState waits for their end.
void CActor_CastleDoor::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_RISING:
        SetCurrentAnimation(0, false);
        PlayNear(this, 350, 4.0f);
        break;
    case STATE_OPEN: SetCurrentAnimation(1, true); break;
    case STATE_SLAMMING: {
        SetCurrentAnimation(2, false);
        CSpecialFXManager* fx = EffectsOf(this);
        // Dust and shake are independent: without a free dust effect the screen still shakes for a
        // hero nearer than 2000.
        if (CSfxCastleDoorParticle* dust = fx ? fx->GetCastleDoorParticle() : nullptr)
            dust->Play(m_vPosition, vector3df(0.0f, 0.0f, 1.0f), false);
        if (fx && m_fDistanceToHero < kShakenWithin) {
            SShakeScreenNewStartPrarm shake{0.0f, 1.0f, 0.0f, 10, 0, 0, 4, 12};
            fx->OpenSfxShakeScreenNew(shake);
        }
        break;
    }
    case STATE_SHUT: SetCurrentAnimation(3, false); break;
    case STATE_UNLOCKING:
        SetCurrentAnimation(4, false);
        PlayNear(this, 351, 1.0f);
        break;
    default: break;
    }
}

void CActor_CastleDoor::SetCinematicActorState(int state)
{
    if (state == 0)
        EnterState(STATE_OPEN);
    else if (state == 1)
        EnterState(STATE_UNLOCKING);
}

void CActor_CastleDoor::ProcessStateClosing()
{
    if (IsAnimationEnd())
        EnterState(STATE_SHUT);
    if (zoz::core::aabbox3df* box = GetAttackBox())
        doors::CrushHero(this, *box, kCrushDamage);
}

void CActor_CastleDoor::UpdateState()
{
    switch (m_nState) {
    case STATE_RISING:
        if (m_nMode == MODE_CYCLING && IsAnimationEnd())
            EnterState(STATE_OPEN);
        break;
    case STATE_OPEN:
        // Counts in both modes, so a gate opened by a cinematic also slams by itself. With 30 open
        // frames the slam starts on the 30th update; with 0 it starts on the first.
        if (++m_nOpenCounter >= m_nOpenFrames) {
            m_nOpenCounter = 0;
            EnterState(STATE_SLAMMING);
        }
        break;
    case STATE_SLAMMING: ProcessStateClosing(); break;
    case STATE_SHUT:
        // The mode is tested first, so a cinematic gate neither counts nor unlocks here and stays
        // shut until state 1 is set.
        if (m_nMode == MODE_CYCLING && ++m_nShutCounter >= m_nShutFrames) {
            m_nShutCounter = 0;
            EnterState(STATE_UNLOCKING);
        }
        break;
    case STATE_UNLOCKING:
        if (IsAnimationEnd())
            EnterState(STATE_RISING);
        break;
    default: break;
    }
}

void CActor_CastleDoor::Update()
{
    CalculateToHeroDistance();
    // Beyond the range the frame counters and UpdateCinematic stop as well, and the loop later
    // resumes where it was.
    if (m_fDistanceToHero > kShownWithin) {
        SetVisiable(false);
        m_bInView = 0;
        return;
    }
    SetVisiable(true);
    m_bInView = 1;
    CActorBase::Update();
    UpdateState();
    UpdateRotateAndPosition();
    if (m_bInCinematic)
        UpdateCinematic();
}
