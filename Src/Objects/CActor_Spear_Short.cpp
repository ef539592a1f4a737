/*
 * Repeats a stab cycle in which waits count frame time in m_fTimer and strokes count travel in
 * m_fTravel; EnterState clears both, so no phase inherits the last one's count. Initialize turns
 * the mode into a direction that the strokes and the hit test share. The burst and the shadow are
 * separate nodes under the scene root, not children of the spear, so they are placed and released
 * on their own.
 */
#include "CActor_Spear_Short.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::quaternion;
using zoz::core::vector3df;

const float CActor_Spear_Short::STAB_LENGTH = 450.0f;

namespace {

const int kStabSound = 445;
const int kWithdrawSound = 446;
// The burst shows for this long at the start of each out phase.
const float kBurstShowMs = 300.0f;
const float kReach = 200.0f;
const float kChestHeight = 400.0f;

} // namespace

// Initialize and EnterState use m_pEffect without testing it, so it has to exist from construction
// on.
CActor_Spear_Short::CActor_Spear_Short()
    : m_HitBox(vector3df(-1, -1, -1), vector3df(1, 1, 1)), m_pEffect(new SSfx3DSprite)
{
}

CActor_Spear_Short::~CActor_Spear_Short()
{
    // The burst's node is reached through m_pEffect, so it is released before its holder is
    // deleted.
    if (m_pEffect) {
        props::ReleaseNode(m_pEffect->pNode);
        delete m_pEffect;
    }
    props::ReleaseNode(m_pShadowNode);
}

void CActor_Spear_Short::Initialize()
{
    CActorBase::Initialize();
    m_nMode = PROPERTY_GET(1);
    m_nFirstWait = PROPERTY_GET(2);
    m_nHoldIn = PROPERTY_GET(3);
    m_nHoldOut = PROPERTY_GET(4);
    m_vPlaced = m_vPosition;
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/obj_spear01.bdae");
    if (m_nMode == MODE_DOWN) {
        m_vDirection = vector3df(0.0f, -1.0f, 0.0f);
    } else if (m_nMode == MODE_UP) {
        m_vDirection = vector3df(0.0f, 1.0f, 0.0f);
    } else if (m_nMode == 2 || m_nMode == 3) {
        m_vDirection = m_vDirectionPoint - m_vPosition;
        // A direction point on the spear itself gives a zero vector, which cannot be normalised.
        // It stays zero, and the side test in UpdateAttack then yields 0 and never hits.
        if (m_vDirection.getLength() != 0.0f)
            m_vDirection.normalize();
    }
    AddNodeToScene();

    if (m_nMode == MODE_DOWN) {
        m_pEffect->pNode = LoadActorScene("Actors/spear_effect.bdae");
        if (!m_pShadowNode)
            m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        if (m_pShadowNode) {
            // Without a background or a height under it, the shadow falls back to the spear's own
            // level. It is placed once and does not follow the strokes.
            float ground = m_vPosition.Y;
            float height = 0.0f;
            if (m_pBackGround
                && m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, 65535.0f, &height, this, nullptr, nullptr, 1))
                ground = height;
            m_pShadowNode->setScale(vector3df(0.8f, 0.5f, 0.8f));
            m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + 10.0f, m_vPosition.Z));
            props::AddToSceneRoot(m_pShadowNode);
        }
    } else {
        m_pEffect->pNode = LoadActorScene("Actors/spear_effect1.bdae");
    }
    if (zoz::scene::ITimelineController* timeline = props::FirstTimeline(m_pEffect->pNode)) {
        m_pEffect->pTimeline = timeline;
        timeline->jumpTo(0);
        // Without looping the burst plays once and stops, which is why EnterState rewinds it for
        // every stab.
        timeline->setLoop(false);
    }
    if (m_pEffect->pNode) {
        props::AddToSceneRoot(m_pEffect->pNode);
        m_pEffect->pNode->setVisible(false);
    }
    EnterState(STATE_FIRST_WAIT);
}

void CActor_Spear_Short::EnterState(int state)
{
    m_nState = state;
    m_fTimer = 0.0f;
    m_fTravel = 0.0f;
    switch (state) {
    case STATE_STAB: props::PlaySound(kStabSound); break;
    case STATE_WITHDRAW: props::PlaySound(kWithdrawSound); break;
    case STATE_OUT:
        if (m_pEffect->pNode) {
            m_pEffect->pNode->setVisible(true);
            // The position is already at its far end here. A spear hung at y 1000 is out at 550,
            // so its burst stands at 450.
            const float dy = m_nMode == MODE_DOWN ? -100.0f : 100.0f;
            m_pEffect->pNode->setPosition(m_vPosition + vector3df(0.0f, dy, 0.0f));
        }
        if (m_pEffect->pTimeline) {
            m_pEffect->pTimeline->setClip(0);
            m_pEffect->pTimeline->jumpTo(0);
        }
        break;
    default: break;
    }
}

zoz::core::aabbox3df* CActor_Spear_Short::GetAttackBox()
{
    if (m_nMode == 2 || m_nMode == 3)
        m_HitBox = aabbox3df(m_vPosition - vector3df(80.0f, 50.0f, 80.0f), m_vPosition + vector3df(80.0f, 50.0f, 80.0f));
    return &m_HitBox;
}

void CActor_Spear_Short::UpdateRotateAndPosition()
{
    if (!m_pSceneNode)
        return;
    // A full turn is 65536 and a quaternion takes half the angle: a yaw of 16384, a quarter turn,
    // gives pi/4.
    const double half = m_nRotY * 3.14159265358979323846 / 65536.0;
    quaternion rotation(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half));
    if (m_nMode == MODE_DOWN) {
        quaternion upsideDown;
        upsideDown.fromAngleAxis(3.14159265f, vector3df(0.0f, 0.0f, 1.0f));
        rotation = rotation * upsideDown;
    } else if (m_nMode == 2 || m_nMode == 3) {
        vector3df axis(-m_vDirectionPoint.Z, 0.0f, m_vDirectionPoint.X);
        if (axis.getLength() != 0.0f) {
            axis.normalize();
            quaternion tip;
            tip.fromAngleAxis(3.14159265f / 2.0f, axis);
            rotation = rotation * tip;
        }
    }
    m_pSceneNode->setRotation(rotation);
    m_pSceneNode->setPosition(m_vPosition);
}

void CActor_Spear_Short::UpdateState()
{
    const float ms = m_fFrameTime;
    switch (m_nState) {
    case STATE_FIRST_WAIT:
        m_fTimer += ms;
        if (m_fTimer > (float)m_nFirstWait)
            EnterState(STATE_STAB);
        break;
    case STATE_STAB:
        m_fTravel += 2.0f * ms;
        if (m_fTravel >= STAB_LENGTH) {
            // Computed from the placed spot, so each stab ends at the same place whatever the
            // steps added up to, and set before EnterState, which places the burst by it. At 2 per
            // ms the travel reaches 450 after 225 ms.
            m_vPosition = m_vPlaced + m_vDirection * STAB_LENGTH;
            EnterState(STATE_OUT);
        } else {
            m_vPosition += m_vDirection * m_fTravel;
        }
        break;
    case STATE_OUT:
        m_fTimer += ms;
        if (m_fTimer > (float)m_nHoldOut)
            EnterState(STATE_WITHDRAW);
        else if (m_fTimer > kBurstShowMs && m_pEffect->pNode)
            m_pEffect->pNode->setVisible(false);
        break;
    case STATE_WITHDRAW:
        m_fTravel += 2.0f * ms;
        if (m_fTravel >= STAB_LENGTH)
            EnterState(STATE_IN);
        else
            m_vPosition -= m_vDirection * m_fTravel;
        break;
    case STATE_IN:
        m_fTimer += ms;
        if (m_fTimer > (float)m_nHoldIn)
            EnterState(STATE_STAB);
        break;
    default: break;
    }
}

void CActor_Spear_Short::UpdateAttack()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero || !GetAttackBox() || !hero->IsAttackAble(0))
        return;
    const vector3df& h = hero->m_vPosition;
    const float across = std::sqrt((h.X - m_vPosition.X) * (h.X - m_vPosition.X)
                                   + (h.Z - m_vPosition.Z) * (h.Z - m_vPosition.Z));
    if (across >= kReach)
        return;
    // A hit counts only once the position has passed the chest along the stab. For a hanging spear
    // over a hero at y 0 the chest is at 400: with the spear at 550 the product is -150 and
    // nothing happens, at 300 it is 100 and he is hurt.
    if (m_vDirection.dotProduct(m_vPosition - (h + vector3df(0.0f, kChestHeight, 0.0f))) <= 0.0f)
        return;
    props::HitHero(hero, this, 0, 10);
}

void CActor_Spear_Short::Update()
{
    // Comes first because the rest depends on visibility. Out of view the counters stand still,
    // and the cycle later resumes where it stopped.
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    UpdateState();
    UpdateAttack();
    UpdateRotateAndPosition();
}
