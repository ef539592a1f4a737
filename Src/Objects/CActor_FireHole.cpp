/*
 * Drives a fire pit as a small state machine that Update steps while the pit is visible.
 * METHOD_ACTIVATE starts the first delay, EnterState then borrows a fire from the effects manager,
 * and UpdateState watches that fire's playing flag to learn when the burst is over. The repeat
 * flag then chooses between a pause before the next burst and rest.
 */
#include "CActor_FireHole.h"

#include "ActorPatterns.h"
#include "CSpecialFXManager.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kFireSound = 431;
const float kSoundReach = 3000.0f;

} // namespace

CActor_FireHole::CActor_FireHole() : m_AttackBox(vector3df(-1, -1, -1), vector3df(1, 1, 1)) {}

void CActor_FireHole::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/keng.bdae");
    AddNodeToScene();
    m_bRepeat = false;
    // The property is a percentage: 150 gives a scale of 1.5, which sizes both the model and the
    // attack box.
    m_fScale = (float)PROPERTY_GET(1) / 100.0f;
    m_nFirstDelay = PROPERTY_GET(2);
    m_nPauseUnit = PROPERTY_GET(4);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    EnterState(STATE_IDLE);
}

void CActor_FireHole::METHOD_ACTIVATE(int v)
{
    m_bRepeat = v > 0;
    EnterState(STATE_FIRST_DELAY);
}

void CActor_FireHole::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_IDLE: SetCurrentAnimation(0, true); break;
    case STATE_FIRST_DELAY: m_nTimer = 0; break;
    case STATE_BURNING: {
        CSpecialFXManager* fx = EffectsOf(this);
        m_pFire = fx ? fx->GetBaleFireParticle() : nullptr;
        if (m_pFire)
            m_pFire->Play(m_vPosition, vector3df(0.0f, 1.0f, 0.0f), true);
        if (m_fDistanceToHero < kSoundReach)
            props::PlaySoundChannel(kFireSound);
        break;
    }
    case STATE_PAUSE:
        m_nTimer = 0;
        m_pFire = nullptr;
        break;
    default: break;
    }
}

zoz::core::aabbox3df* CActor_FireHole::GetAttackBox()
{
    const float s = m_fScale;
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-50.0f * s, -50.0f * s, -100.0f * s),
                            m_vPosition + vector3df(50.0f * s, 150.0f * s, 100.0f * s));
    return &m_AttackBox;
}

void CActor_FireHole::UpdateState()
{
    switch (m_nState) {
    case STATE_FIRST_DELAY:
        // The test comes before the frame's time is added, so a delay of 100 at 40 ms a frame ends
        // in the fourth update, and a delay of 0 in the first.
        if (m_nTimer >= m_nFirstDelay)
            EnterState(STATE_BURNING);
        m_nTimer += (int)m_fFrameTime;
        break;
    case STATE_BURNING:
        // Having no fire, as when there is no effects manager, counts as burnt out, so the pit
        // does not hang in this state.
        if (!m_pFire || !m_pFire->m_bPlaying)
            EnterState(STATE_BURNT_OUT);
        break;
    case STATE_BURNT_OUT: EnterState(m_bRepeat ? STATE_PAUSE : STATE_IDLE); break;
    case STATE_PAUSE:
        // The pause unit comes from the level file: three of them are
        // measured without overflowing.
        if ((long long)m_nTimer >= 3LL * m_nPauseUnit)
            EnterState(STATE_BURNING);
        m_nTimer += (int)m_fFrameTime;
        break;
    default: break;
    }
}

void CActor_FireHole::Update()
{
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    UpdateState();
    UpdateRotateAndPosition();
}
