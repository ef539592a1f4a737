/*
 * The lever goes from idle through flipping to flipped. A roar or an outside EnterState call
 * begins the flip, Update ends it with the clip, and the next visible Update runs the on-activate
 * event. m_bEventFired holds that event back until METHOD_ACTIVATE or an accepted Load clears it.
 */
#include "CActor_PrisonSwitch.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cstdlib>
#include <cstring>

using zoz::core::vector3df;

namespace {

const float kReach = 2000.0f;
// Angles count 0x10000 to a full turn, so this is one unit short of 0x4000, a quarter.
const int kQuarterTurn = 0x3FFF;
const int kFlipSound = 355;

} // namespace

CActor_PrisonSwitch::~CActor_PrisonSwitch() { RemoveBody(this); }

void CActor_PrisonSwitch::Initialize()
{
    CActorBase::Initialize();
    m_nChestKind = 2;
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/switch_anim.bdae");
    SetScale(0.6f, 0.6f, 0.6f);
    AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, 100.0f, 120.0f, 150.0f);
    AddNodeToScene();
    UpdateRotateAndPosition();
    EnterState(STATE_IDLE);
}

void CActor_PrisonSwitch::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

void CActor_PrisonSwitch::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_IDLE: SetCurrentAnimation(0, true); break;
    case STATE_FLIPPING: SetCurrentAnimation(1, false); break;
    // The sound belongs to entering this state, so it is heard when the flip clip has ended, not
    // when it starts.
    case STATE_FLIPPED:
        SetCurrentAnimation(2, true);
        props::PlaySound(kFlipSound);
        break;
    default: break;
    }
}

bool CActor_PrisonSwitch::IsFacedByHero()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero)
        return false;
    // The angle towards the hero turned round: the direction from the hero to the switch.
    const int towardsSwitch = (m_nAngleToHero + 0x8000) & 0xFFFF;
    // With m_nAngleToHero 0xC000 the sum is 0x14000, masked to 0x4000. A hero rotated to 0x4000
    // differs by 0 and passes; one at 0 differs by 0x4000 and fails. The distance must also be
    // below the reach.
    return std::abs(CVectorHelper::DegreeDiff(towardsSwitch, hero->m_nRotY)) <= kQuarterTurn
           && m_fDistanceToHero < kReach;
}

void CActor_PrisonSwitch::ProcessHeorRoar()
{
    // Roaring at a flipped lever plays the flip again, but m_bEventFired stays set, so the event
    // does not run a second time.
    if (IsFacedByHero())
        EnterState(STATE_FLIPPING);
}

void CActor_PrisonSwitch::METHOD_ACTIVATE(int)
{
    m_bEventFired = false;
    EnterState(STATE_IDLE);
}

void CActor_PrisonSwitch::Update()
{
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    CActorBase::Update();
    UpdateRotateAndPosition();
    switch (m_nState) {
    case STATE_FLIPPING:
        if (IsAnimationEnd())
            EnterState(STATE_FLIPPED);
        break;
    case STATE_FLIPPED:
        if (!m_bEventFired) {
            // Set before the event runs: a script that answers with METHOD_ACTIVATE clears the
            // flag, and setting it afterwards would undo that.
            m_bEventFired = true;
            EVENT_ONACTIVATE();
        }
        break;
    default: break;
    }
    // The button request is made anew each visible frame while the hero faces a lever that is not
    // yet flipped.
    if (m_nState == STATE_FLIPPED || !IsFacedByHero())
        return;
    CGame* game = GameOf(this);
    if (CGamePad* pad = game && game->m_pGamePlay ? game->m_pGamePlay->m_pGamePad : nullptr)
        pad->m_bButton3Request = 1;
}

void CActor_PrisonSwitch::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    if (!buffer)
        return;
    SetStatusRecordInt(m_SaveRecord, 1, m_nState);
    SetStatusRecordFloat(m_SaveRecord, 2, m_vPosition.X);
    SetStatusRecordFloat(m_SaveRecord, 3, m_vPosition.Y);
    SetStatusRecordFloat(m_SaveRecord, 4, m_vPosition.Z);
    std::memcpy(buffer, m_SaveRecord, SAVE_SIZE);
}

void CActor_PrisonSwitch::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    // Read from the buffer before m_SaveRecord is overwritten, so a refused record leaves the last
    // good one in place.
    vector3df at;
    // A position that is no finite number would carry the object (and what
    // it measures from it) out of every sum: the record is refused.
    if (!StatusRecordPosition(buffer, 2, at)) {
        *size = -1;
        return;
    }
    std::memcpy(m_SaveRecord, buffer, SAVE_SIZE);
    // For a flipping or flipped record the position is not applied either; the switch stays as it
    // is.
    if (StatusRecordInt(m_SaveRecord, 1) != STATE_IDLE)
        return;
    m_vPosition = at;
    m_bEventFired = false;
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    EnterState(STATE_IDLE);
}
