/*
 * Runs a chest as a state machine led by the hero's hold state. Initialize sorts two property
 * pairs into a coin award paid pull by pull and another paid on opening, then enters CLOSED.
 * Update moves between GRABBED, PULLING and HELD by the hero's subState and falls back to CLOSED
 * when he lets go; it never enters GRABBED or OPEN itself, so those come through EnterState from a
 * caller. EnterState starts the animation and resets the flags Update reads, and Save and Load
 * carry the coin counts and whether the chest is open.
 */
#include "CActor_Chest.h"

#include "CActor_Bonus.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGameObjects.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"

using zoz::core::vector3df;

namespace {

const int kHoldChest = 18;
const int kGiftAward = 2;
const int kCoinAward = 0;

} // namespace

// The hint is a root node of its own, not a child of the chest's model, so it is released
// separately.
CActor_Chest::~CActor_Chest() { props::ReleaseNode(m_pHintNode); }

void CActor_Chest::addBody() { AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, 200, 180, 200); }

// The last steps depend on their order: InitEffect places the hint from the position and yaw and
// switches hints off, and entering CLOSED switches them on again.
void CActor_Chest::Initialize()
{
    CActorBase::Initialize();
    m_nChestKind = 1;
    m_nCoinsGiven = m_nCoinsLeft = 0;
    m_nCoinSlot = 0;
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene("Actors/chest_anim.bdae");
        if (m_pSceneNode) {
            m_pSceneNode->setVisible(false);
            m_pSceneNode->setScale(vector3df(0.2f, 0.2f, 0.2f));
        }
    }
    addBody();
    // Gifts in the chest count among the stage's gifts; a coin award is paid
    // while the hero pulls (the second one when both are coins).
    for (int award = 0; award < 2; ++award) {
        const int kind = PROPERTY_GET(1 + 2 * award);
        const int count = PROPERTY_GET(2 + 2 * award);
        if (kind == kGiftAward) {
            pickup::AddToStageTotal(this, 3, count);
        } else if (kind == kCoinAward) {
            m_nCoinSlot = award;
            m_nCoinsLeft = count;
        }
    }
    AddNodeToScene();
    UpdateRotateAndPosition();
    InitEffect();
    EnterState(ACTOR_CHEST_STATE_CLOSED, 0);
}

void CActor_Chest::InitEffect()
{
    if (!m_pHintNode) {
        m_pHintNode = LoadActorScene("Actors/chest_hint.bdae");
        props::AddToSceneRoot(m_pHintNode);
    }
    if (m_pHintNode) {
        m_pHintNode->setVisible(false);
        const zoz::scene::ISceneNode::AnimatorList& animators = m_pHintNode->getAnimators();
        if (!animators.empty())
            if (zoz::scene::ITimelineController* t = (*animators.begin())->getTimelineCtrl())
                t->setLoop(true);
        m_pHintNode->setPosition(vector3df(m_vPosition.X, m_vPosition.Y + 20.0f, m_vPosition.Z));
        // Half the yaw in radians, with 65536 to a full turn: 16384 gives pi/4, and the sine and
        // cosine of that make a 90 degree turn.
        const double half = m_nRotY * 3.14159265358979323846 / 65536.0;
        m_pHintNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
    }
    m_bHints = false;
}

// Update relies on the animation number and sound flags set here. CLOSED zeroes the coins given
// but keeps m_nCoinsLeft, so coins already paid are not paid again when the hero lets go and
// starts anew.
void CActor_Chest::EnterState(int state, int)
{
    m_State.Enter(state);
    switch (state) {
    case ACTOR_CHEST_STATE_CLOSED:
        SetCurrentAnimation(0, false);
        m_bHints = true;
        m_nSavedCoinsLeft = m_nCoinsLeft;
        m_nCoinsGiven = 0;
        m_bPullSound1 = m_bPullSound2 = 0;
        break;
    case ACTOR_CHEST_STATE_GRABBED:
        SetCurrentAnimation(1, false);
        m_bHints = false;
        break;
    case ACTOR_CHEST_STATE_PULLING:
        m_bPullSound1 = m_bPullSound2 = 0;
        SetCurrentAnimation(3, false);
        break;
    case ACTOR_CHEST_STATE_HELD:
        m_bPullSound1 = m_bPullSound2 = 0;
        SetCurrentAnimation(2, true);
        break;
    case ACTOR_CHEST_STATE_OPEN:
        // An open chest has no body; Load adds one again when it restores a closed chest.
        RemoveBody(this);
        SetCurrentAnimation(4, false);
        if (!m_bLoadedOpen) {
            props::PlaySound(SOUND_OPEN);
            pickup::FadeOutMusic(7.0f);
        }
        break;
    default: break;
    }
}

// The facing turned a quarter to the side, passed to both awards: facing (0, 0, 1) gives (1, 0,
// 0). A direction point equal to the position skips normalize and gives a zero vector.
vector3df CActor_Chest::sideOfFacing() const
{
    vector3df d = m_vDirectionPoint - m_vPosition;
    // The record wins over the members when there is one. Its integers are subtracted as long
    // long, so coordinates far apart cannot overflow.
    if (m_pRecord)
        d = vector3df((float)((long long)m_pRecord->m_DirectionPoint[0] - m_pRecord->m_Position[0]),
                      (float)((long long)m_pRecord->m_DirectionPoint[1] - m_pRecord->m_Position[1]),
                      (float)((long long)m_pRecord->m_DirectionPoint[2] - m_pRecord->m_Position[2]));
    if (d.getLength() != 0.0f)
        d.normalize();
    return vector3df(d.Z, 0.0f, -d.X);
}

void CActor_Chest::AddAwardBonus2()
{
    if (m_nCoinsLeft < 1)
        return;
    ++m_nCoinsGiven;
    --m_nCoinsLeft;
    CActor_Bonus::CreateAwardBouns(GameOf(this), PROPERTY_GET(1 + 2 * m_nCoinSlot), 1, m_vPosition, sideOfFacing(),
                                   40, 0);
}

void CActor_Chest::AddAwardBonus()
{
    // The pair that pulls do not pay: slot 0 leaves properties 3 and 4, slot 1 leaves 1 and 2.
    const int first = m_nCoinSlot == 0 ? 3 : 1;
    CActor_Bonus::CreateAwardBouns(GameOf(this), PROPERTY_GET(first), PROPERTY_GET(first + 1), m_vPosition,
                                   sideOfFacing(), 40, 0);
}

void CActor_Chest::SetVisiable(bool visible)
{
    CActorBase::SetVisiable(visible);
    if (m_bHints && m_pHintNode)
        m_pHintNode->setVisible(visible);
}

void CActor_Chest::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

// States and the model's rotation rest while the chest is hidden, but the distance check at the
// end runs regardless; without it a hidden chest could not show itself again.
void CActor_Chest::Update()
{
    if (IsVisiable()) {
        CActor_Hero* hero = HeroOf(this);
        const bool holding = hero && hero->state == kHoldChest;
        const int sub = hero ? hero->subState : 0;
        switch (m_State.state) {
        case ACTOR_CHEST_STATE_GRABBED:
            if (!holding)
                EnterState(ACTOR_CHEST_STATE_CLOSED, 0);
            else if (sub == 2)
                EnterState(ACTOR_CHEST_STATE_HELD, 0);
            break;
        case ACTOR_CHEST_STATE_PULLING:
            if (!holding) {
                EnterState(ACTOR_CHEST_STATE_CLOSED, 0);
                break;
            }
            if (sub == 2)
                EnterState(ACTOR_CHEST_STATE_HELD, 0);
            // The pull clip is started unlooped and replayed here, and clearing both flags lets
            // each sound play again in the next pass.
            if (IsAnimationEnd()) {
                m_bPullSound1 = m_bPullSound2 = 0;
                SetCurrentAnimation(3, false);
            }
            if (m_nAnimTime > 30 && !m_bPullSound1) {
                m_bPullSound1 = 1;
                props::PlaySound(SOUND_PULL_1);
            }
            // The second sound waits until 30 past the middle of the clip: with a length of 1000,
            // until the time exceeds 530.
            if (!m_bPullSound2 && m_pTimeline
                && m_nAnimTime > m_pTimeline->getCurrentClipLength() / 2 + 30) {
                m_bPullSound2 = 1;
                props::PlaySound(SOUND_PULL_2);
            }
            break;
        case ACTOR_CHEST_STATE_HELD:
            if (!holding)
                EnterState(ACTOR_CHEST_STATE_CLOSED, 0);
            else if (sub == 1)
                EnterState(ACTOR_CHEST_STATE_PULLING, 0);
            break;
        case ACTOR_CHEST_STATE_OPEN:
            // Animation 4 is the opening itself. Once it has given way to 5, or when the chest was
            // restored open, this test keeps the shake and the award from coming again.
            if (m_bLoadedOpen || m_nCurAnimation != 4)
                break;
            if (IsCurrentAnimPlayToTime(OPEN_AWARD_TIME)) {
                CSpecialFXManager* fx = EffectsOf(this);
                if (fx) {
                    fx->OpenSfxShakeScreenNew({0.0f, 1.0f, 0.0f, 20, 0, 0, 4, 16});
                    if (CSfxJumpSmokeParticle* smoke = fx->GetJumpSmokeParticle()) {
                        smoke->SetType(1);
                        smoke->Play(m_vPosition, vector3df(0, 0, 0), false);
                    }
                }
                AddAwardBonus();
            }
            if (IsAnimationEnd())
                SetCurrentAnimation(5, false);
            break;
        default: break;
        }
        if (m_pSceneNode) {
            // With a nonzero chestSide the model is drawn half a turn round, 32768 of 65536, while
            // m_nRotY itself stays as it is.
            const bool behind = hero && hero->chestSide != 0;
            const int yaw = m_nRotY + (behind ? 32768 : 0);
            const double half = yaw * 3.14159265358979323846 / 65536.0;
            m_pSceneNode->setRotation(
                zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
        }
        CActorBase::Update();
        // SetVisiable touches the hint just while hints are on, so one still showing when GRABBED
        // switched them off has to be hidden here.
        if (!m_bHints && m_pHintNode)
            m_pHintNode->setVisible(false);
    }
    CalculateToHeroDistance();
    if (m_fDistanceToHero > 10000.0f) {
        SetVisiable(false);
        m_bInView = 0;
    } else {
        if (!IsVisiable())
            SetVisiable(true);
        m_bInView = 1;
    }
}

void CActor_Chest::Save(void* buffer, int* size)
{
    *size = 12;
    if (!buffer)
        return;
    // Every state but OPEN is stored as 1, so a chest saved in the middle of a pull comes back
    // closed.
    SetStatusRecordInt(buffer, 0, m_State.state != ACTOR_CHEST_STATE_OPEN ? 1 : 0);
    SetStatusRecordInt(buffer, 1, m_nCoinsGiven);
    SetStatusRecordInt(buffer, 2, m_nCoinsLeft);
}

void CActor_Chest::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, 12))
        return;
    m_nCoinsGiven = StatusRecordInt(buffer, 1);
    m_nCoinsLeft = StatusRecordInt(buffer, 2);
    if (StatusRecordInt(buffer, 0) != 0) {
        m_bLoadedOpen = false;
        m_bInView = 0;
        addBody();
        SetVisiable(false);
        EnterState(ACTOR_CHEST_STATE_CLOSED, 0);
    } else {
        // Set before EnterState, which reads it to leave out the opening sound and the music fade.
        m_bLoadedOpen = true;
        EnterState(ACTOR_CHEST_STATE_OPEN, 0);
        SetCurrentAnimation(5, false);
        m_bHints = false;
    }
}
