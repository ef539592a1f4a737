/*
 * Steers enemies with small state machines: three patrols, a chase, an attack and a death
 * sequence. Initialize copies the caller's record and enters a first state, Update spends the
 * frame's milliseconds in the current state and may switch to another, and GetAIStateData hands
 * out the results. Facings are 16-bit angles, 65536 to a full turn, and gradual turns go through
 * CTacticTurn. Where an owner walks, its own movement decides the new position, so the patrols
 * compare positions to notice that it is stuck.
 */
#include "CActor_AITactics.h"

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorClasses.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CRandom.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "SaturatingMath.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const double kTwoPi = 6.283185307179586;
/// 16-bit angle units per degree.
const float kUnitsPerDegree = 182.044f;

// The cast is unchecked, so the caller must pass the record class that belongs to the component.
// The counters start at 0 whatever the caller put into them.
template <class Param>
void takeRecord(Param& into, IAIInitParam* from)
{
    if (from)
        into = *static_cast<Param*>(from);
    into.counter0 = 0;
    into.counter1 = 0;
    into.elapsed = 0;
}

vector3df unitOrZero(vector3df v)
{
    if (v.getLengthSQ() != 0.0f)
        v.normalize();
    return v;
}

float distance(const vector3df& a, const vector3df& b) { return (a - b).getLength(); }

// Only X and Z enter the heading, so a difference in height never turns anyone.
int headingTo(const vector3df& from, const vector3df& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.X - from.X, to.Z - from.Z);
}

void requestAnimation(CActorBase* owner, EAAI_TYPE kind, int state, bool loop)
{
    if (owner)
        owner->SetCurrentAnimation(IActor_AI::CalcAIAnimIDByType(kind, state), loop);
}

/// Moves the owner by step along its facing and returns where it stands;
/// without an owner the position itself moves along facing.
vector3df moveOwner(CActor_Enemy* owner, float step, const vector3df& current, int facing)
{
    if (!owner)
        return current + TacticDirection(facing) * (float)FloatToInt(step);
    // The owner gets its step as an integer and moves by its own rules, and facing is not passed
    // on to it here. Callers must go by the position returned, not by the step they asked for.
    owner->m_nSpeed = FloatToInt(step);
    owner->MoveEnemy();
    return owner->m_vPosition;
}

bool inSight(CActorBase* target, const vector3df& current, int sight)
{
    // A target at exactly the sight distance is not seen, and neither is a missing one.
    return target && distance(target->m_vPosition, current) < (float)sight;
}

bool isFinite(const vector3df& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

/// A random point of the patrol circle, on the far side of the current
/// position, into `target`. Positions too far apart for a float's square are
/// measured in double, so every finite position gives a finite distance;
/// from a position that is not finite there is no such point, and the
/// target is kept.
void randomTarget(vector3df& target, const vector3df& current, const vector3df& center, int radius)
{
    if (!isFinite(current) || !isFinite(center))
        return;
    const float apart = distance(current, center);
    int near;
    // The lower limit for the new point's distance from the center shrinks as the body stands
    // further out. With radius 100, a body 30 from the center gets 70 to 100, one at the center
    // gets 100, and one on the rim gets 0 to 100.
    if (std::isfinite(apart)) {
        near = FloatToInt((float)radius - apart);
    } else {
        // The cast comes before the subtraction, so the difference itself cannot overflow a float
        // either.
        const double dx = (double)current.X - center.X, dy = (double)current.Y - center.Y,
                     dz = (double)current.Z - center.Z;
        near = FloatToInt((double)radius - std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    // Adds between a quarter and three quarters of a turn to the heading, 16384 to 49151 units,
    // which leaves out the half circle around the heading itself.
    const int alpha = CVectorHelper::DegreeFromCoordinate(current.X, current.Z) + CRandom::Random(0, 32767) + 16384;
    const int d = CRandom::Random(near, radius);
    target = center + TacticDirection(alpha) * (float)d;
}

} // namespace

// Facing 0 is (0, 0, -1) and 16384, a quarter turn, is (1, 0, 0). The mask wraps sums and negative
// angles, so callers can pass them as they are: -16384 is read as 49152.
vector3df TacticDirection(int facing)
{
    const double a = (double)(facing & 0xFFFF) * kTwoPi / 65536.0;
    return vector3df((float)std::sin(a), 0.0f, (float)-std::cos(a));
}

void CTacticTurn::Start(int facing, const vector3df& from, const vector3df& p)
{
    startFacing = facing & 0xFFFF;
    const int h = headingTo(from, p);
    // The mask turns a negative difference into its equivalent within one full turn, so the
    // product below is at most 65535 * 360 and fits an unsigned int.
    const unsigned diff = (unsigned)CVectorHelper::DegreeDiff(startFacing, h) & 0xFFFFu;
    const int degrees = (int)(diff * 360u / 65536u);
    clockwise = true;
    whole = degrees;
    // Takes the shorter way round: a difference of 49152 units is 270 degrees, which becomes 90
    // degrees the other way. Exactly 180 degrees stays clockwise.
    if (degrees > 180) {
        whole = 360 - degrees;
        clockwise = false;
    }
    done = 0;
}

int CTacticTurn::Step(int ms, float turnSpeed)
{
    // Counts in whole degrees, with turnSpeed in degrees per millisecond. The sum is cut to the
    // full turn, so a long frame stops at the heading instead of swinging past it.
    done = SaturatingAdd(done, FloatToInt((float)ms * turnSpeed));
    if (done > whole)
        done = whole;
    // The facing is worked out from the start and the total so far, so conversion errors do not
    // pile up over the frames. From 1000, 90 degrees lead to about 17384 clockwise, or to 50152
    // the other way, where the mask wraps -15384.
    const int units = FloatToInt((float)done * kUnitsPerDegree);
    return (clockwise ? startFacing + units : startFacing - units) & 0xFFFF;
}

// ---------------------------------------------------------------------------
// Patrol

void CActor_AITacticPatrol::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    // Speeds arrive in hundredths: 20 becomes 0.2 units per millisecond, or 3.2 units in a frame
    // of 16 ms.
    m_Param.walkSpeed /= 100.0f;
    m_Param.turnSpeed /= 100.0f;
    m_Param.facing &= 0xFFFF;
    m_nFacing = m_Param.facing;
    m_vCurrent = m_Param.start;
    m_bInSight = 0;
    m_bIdleVariant = 0;
    m_fStep = 0.0f;
    m_nState = 0;
    // Walking at once needs a target before EnterState, which measures the leg from it. It lies
    // along the given facing, because no turn comes first. A start with a turn picks its own
    // target in EnterState.
    if (m_Param.startMode == 1) {
        m_vWalkTarget = m_Param.center
                        + TacticDirection(m_nFacing) * (float)CRandom::Random(m_Param.radius / 2, m_Param.radius);
        EnterState(STATE_WALK);
    } else if (m_Param.startMode == 2) {
        EnterState(STATE_TURN);
    } else {
        EnterState(STATE_WAIT);
    }
}

void CActor_AITacticPatrol::EnterState(int state, int duration)
{
    // The state left behind is remembered because a wait comes after both turning and walking, and
    // only this tells Update which of the two is next.
    m_nPrevState = m_nState;
    m_nState = state;
    requestAnimation(m_Param.owner, EAAI_TACTIC_PATROL, state, true);
    switch (state) {
    case STATE_WAIT:
        m_nWaitTimer = 0;
        // A negative duration asks for a random wait of 1 to 3 seconds, while 0 is taken as given
        // and ends at the next update.
        m_nWaitDuration = duration >= 0 ? duration : CRandom::Random(1000, 3000);
        break;
    case STATE_TURN:
        // The target has to be chosen before the turn starts, since the turn heads for it and the
        // later walk takes its length from it.
        randomTarget(m_vWalkTarget, m_vCurrent, m_Param.center, m_Param.radius);
        m_Turn.Start(m_nFacing, m_vCurrent, m_vWalkTarget);
        break;
    case STATE_WALK:
        m_nWalked = 0;
        m_nLegLength = FloatToInt(distance(m_vWalkTarget, m_vCurrent));
        break;
    default: break;
    }
}

void CActor_AITacticPatrol::Update(int ms)
{
    m_Param.elapsed += ms;
    m_fStep = 0.0f;
    m_bIdleVariant = 0;
    switch (m_nState) {
    case STATE_WAIT:
        m_nWaitTimer += ms;
        if (m_nWaitTimer >= m_nWaitDuration) {
            // About one update in ten after the wait has run out shows the idle variant instead of
            // moving on. The timer is not reset, so the next update draws again, and the flag
            // lasts for one update only.
            if (CRandom::Random(0, 100) <= 9)
                m_bIdleVariant = 1;
            else if (m_nPrevState == STATE_TURN)
                EnterState(STATE_WALK);
            else if (m_nPrevState == STATE_WALK)
                EnterState(STATE_TURN);
        }
        break;
    case STATE_TURN:
        m_nFacing = m_Turn.Step(ms, m_Param.turnSpeed);
        // A finished turn leads to a wait and not straight to the walk. The full cycle is turn,
        // wait, walk, wait.
        if (m_Turn.Complete())
            EnterState(STATE_WAIT);
        break;
    case STATE_WALK: {
        const vector3df previous = m_vCurrent;
        m_fStep = (float)ms * m_Param.walkSpeed;
        // Adds up the steps asked for, not the ground covered, so a leg ends after its planned
        // length even if the owner was slowed down.
        m_nWalked = FloatToInt((float)m_nWalked + m_fStep);
        m_vCurrent = moveOwner(m_Param.owner, m_fStep, m_vCurrent, m_nFacing);
        // An owner that moved less than 2 units in this update counts as stuck, which ends the leg
        // early.
        if (m_nWalked >= m_nLegLength || distance(m_vCurrent, previous) < 2.0f)
            EnterState(STATE_WAIT);
        break;
    }
    default: break;
    }
    // Tested after the move, so the flag matches the position handed out in the same frame.
    m_bInSight = inSight(m_Param.target, m_vCurrent, m_Param.sightDistance) ? 1 : 0;
}

void CActor_AITacticPatrol::GetAIStateData(IAIStateData* out)
{
    out->setVec(0, m_vCurrent);
    out->values[3] = m_fStep;
    out->setInt(4, m_nFacing);
    out->flags[0] = m_bInSight;
    out->flags[1] = m_bIdleVariant;
}

// ---------------------------------------------------------------------------
// Patrol along a loop of way points

vector3df CActor_AITacticPatrolDecided::point(int index) const
{
    const CGameObject_WayPoint* p = m_Points[index];
    return vector3df((float)p->m_Position[0], (float)p->m_Position[1], (float)p->m_Position[2]);
}

// Copies the linked way points into an array so that Update can step through them in both
// directions. If any object on the way to the first point is missing, m_nLast stays -1, which the
// other methods take as having no loop. Three linked points give the indices 0 to 2.
void CActor_AITacticPatrolDecided::readLoop()
{
    m_nFirst = 0;
    m_nLast = -1;
    m_nIndex = 0;
    CGame* game = m_Param.owner ? m_Param.owner->m_pGame : nullptr;
    CGameObjectManager* db = game && game->m_pAIManager ? game->m_pAIManager->m_pGameObjectManager : nullptr;
    CGameObjectManager_WayPoint* wayPoints = db ? db->GetWayPoints() : nullptr;
    CGameObject_WayPoint* first = wayPoints ? wayPoints->GetWayPointFromID(m_Param.firstWayPoint) : nullptr;
    // Stops where the loop leads back to its first point; a chain that ends
    // before closing is walked as far as it goes.
    int n = 0;
    CGameObject_WayPoint* wp = first;
    // The limit protects the array, and it also ends a chain that circles back to some point other
    // than the first.
    while (wp && n < MAX_POINTS) {
        m_Points[n] = wp;
        if (n > 0)
            m_LegLength[n - 1] = FloatToInt(distance(point(n), point(n - 1)));
        ++n;
        wp = wp->GetLinkWayPoint();
        if (wp == first)
            break;
    }
    m_nLast = n - 1;
}

void CActor_AITacticPatrolDecided::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    m_Param.walkSpeed /= 100.0f;
    m_Param.turnSpeed /= 100.0f;
    // Needs the owner and first way point from the record, and has to come before the turn below,
    // which picks its target from the loop.
    readLoop();
    m_Param.facing &= 0xFFFF;
    m_nFacing = m_Param.facing;
    m_vCurrent = m_Param.start;
    m_bInSight = 0;
    m_fStep = 0.0f;
    m_nState = 0;
    EnterState(STATE_TURN);
}

void CActor_AITacticPatrolDecided::EnterState(int state, int duration)
{
    m_nPrevState = m_nState;
    m_nState = state;
    requestAnimation(m_Param.owner, EAAI_TACTIC_PATROL_DECIDED, state, true);
    switch (state) {
    case STATE_WAIT:
        m_nWaitTimer = 0;
        m_nWaitDuration = duration >= 0 ? duration : CRandom::Random(1000, 3000);
        break;
    case STATE_TURN:
        if (m_nLast < 0)
            break;
        // The sign of the speed picks the direction, and both ends wrap. With three points a
        // positive speed visits 1, 2, 0 and a negative one 2, 1, 0. The index moves before the
        // turn starts, so the first target is a neighbour of the first point.
        if (m_Param.walkSpeed > 0.0f)
            m_nIndex = m_nIndex >= m_nLast ? m_nFirst : m_nIndex + 1;
        else
            m_nIndex = m_nIndex <= m_nFirst ? m_nLast : m_nIndex - 1;
        m_Turn.Start(m_nFacing, m_vCurrent, point(m_nIndex));
        break;
    case STATE_WALK:
        m_nWalked = 0;
        // Measured from where the body really stands and not from the last way point, so a leg
        // that ended early does not shift the following ones.
        m_nLegLength = m_nLast >= 0 ? FloatToInt(distance(point(m_nIndex), m_vCurrent)) : 0;
        break;
    default: break;
    }
}

void CActor_AITacticPatrolDecided::Update(int ms)
{
    m_Param.elapsed += ms;
    m_fStep = 0.0f;
    switch (m_nState) {
    case STATE_WAIT:
        m_nWaitTimer += ms;
        if (m_nWaitTimer >= m_nWaitDuration && CRandom::Random(0, 100) > 9) {
            if (m_nPrevState == STATE_TURN)
                EnterState(STATE_WALK);
            else if (m_nPrevState == STATE_WALK)
                EnterState(STATE_TURN);
        }
        break;
    case STATE_TURN:
        // Without a loop there is nowhere to turn to.
        if (m_nLast < 0)
            break;
        m_nFacing = m_Turn.Step(ms, m_Param.turnSpeed);
        // Here the walk follows the turn directly, without the wait that the circle patrol puts
        // between them.
        if (m_Turn.Complete())
            EnterState(STATE_WALK);
        break;
    case STATE_WALK: {
        const vector3df previous = m_vCurrent;
        // The sign of the speed chose the direction along the loop; the
        // walk itself always goes forwards.
        const float step = (float)ms * std::fabs(m_Param.walkSpeed);
        m_nWalked = FloatToInt((float)m_nWalked + step);
        m_fStep = m_nWalked >= m_nLegLength ? (float)(m_nWalked - m_nLegLength) : step;
        m_vCurrent = moveOwner(m_Param.owner, m_fStep, m_vCurrent, m_nFacing);
        // The same test for a stuck owner as in the circle patrol, but the body turns to the next
        // way point at once.
        if (m_nWalked >= m_nLegLength || distance(m_vCurrent, previous) < 2.0f)
            EnterState(STATE_TURN);
        break;
    }
    default: break;
    }
    m_bInSight = inSight(m_Param.target, m_vCurrent, m_Param.sightDistance) ? 1 : 0;
}

void CActor_AITacticPatrolDecided::GetAIStateData(IAIStateData* out)
{
    out->setVec(0, m_vCurrent);
    out->values[3] = m_fStep;
    out->setInt(4, m_nFacing);
    out->flags[0] = m_bInSight;
}

// ---------------------------------------------------------------------------
// Running patrol

void CActor_AITacticPatrolFast::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    m_Param.speed /= 100.0f;
    m_Param.facing &= 0xFFFF;
    m_nFacing = m_Param.facing;
    m_vCurrent = m_Param.start;
    m_bInSight = 0;
    m_fStep = 0.0f;
    m_nState = 0;
    bool run = m_Param.startMode == 1;
    // Mode 2 leaves the choice to chance, about even between running and waiting.
    if (m_Param.startMode == 2)
        run = CRandom::Random(0, 100) <= 49;
    EnterState(run ? STATE_RUN : STATE_WAIT);
}

void CActor_AITacticPatrolFast::EnterState(int state)
{
    m_nPrevState = m_nState;
    m_nState = state;
    requestAnimation(m_Param.owner, EAAI_TACTIC_PATROL_FAST, state, true);
    if (state == STATE_WAIT) {
        m_nWaitTimer = 0;
    } else if (state == STATE_RUN) {
        randomTarget(m_vRunTarget, m_vCurrent, m_Param.center, m_Param.radius);
        // There is no gradual turn in this patrol: the facing jumps to the new target, which
        // therefore has to be chosen first.
        m_nFacing = headingTo(m_vCurrent, m_vRunTarget);
        m_nWalked = 0;
        m_nLegLength = FloatToInt(distance(m_vRunTarget, m_vCurrent));
    }
}

void CActor_AITacticPatrolFast::Update(int ms)
{
    m_Param.elapsed += ms;
    m_fStep = 0.0f;
    if (m_nState == STATE_WAIT) {
        m_nWaitTimer += ms;
        // The limit is drawn again at every update, so the wait ends somewhere between 3 and 5
        // seconds, and rarely near the upper end because many draws have been made by then.
        if (CRandom::Random(3000, 5000) < m_nWaitTimer)
            EnterState(STATE_RUN);
    } else if (m_nState == STATE_RUN) {
        const vector3df previous = m_vCurrent;
        m_fStep = (float)ms * m_Param.speed;
        m_nWalked = FloatToInt((float)m_nWalked + m_fStep);
        m_vCurrent = moveOwner(m_Param.owner, m_fStep, m_vCurrent, m_nFacing);
        if (m_nWalked >= m_nLegLength || distance(m_vCurrent, previous) < 2.0f) {
            // About three legs in ten end in a wait if the record allows it. Otherwise the next
            // run starts at once with a new target.
            if (m_Param.waitAfterRun && CRandom::Random(0, 100) <= 29)
                EnterState(STATE_WAIT);
            else
                EnterState(STATE_RUN);
        }
    }
    m_bInSight = inSight(m_Param.target, m_vCurrent, m_Param.sightDistance) ? 1 : 0;
}

void CActor_AITacticPatrolFast::GetAIStateData(IAIStateData* out)
{
    out->setVec(0, m_vCurrent);
    out->values[3] = m_fStep;
    out->setInt(4, m_nFacing);
    out->flags[0] = m_bInSight;
    // Keeps the flag layout of the circle patrol, whose second flag is the idle variant that this
    // patrol does not have.
    out->flags[1] = 0;
}

// ---------------------------------------------------------------------------
// Chase

void CActor_AITacticChase::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    m_Param.runSpeed /= 100.0f;
    m_Param.turnSpeed /= 100.0f;
    m_Param.facing &= 0xFFFF;
    m_vCurrent = m_Param.home;
    m_nFacing = m_Param.facing;
    m_fStep = 0.0f;
    m_bInRange = 0;
    m_bAtHome = 0;
    m_nAfterTurn = STATE_CHASE;
    m_nState = 0;
    // Without a target the body's own position stands in for it. The distance is then 0, so the
    // chase does not run off after nothing.
    const vector3df target = m_Param.target ? m_Param.target->m_vPosition : m_vCurrent;
    EnterState(STATE_TURN, &target);
}

void CActor_AITacticChase::EnterState(int state, const vector3df* towards)
{
    m_nPrevState = m_nState;
    m_nState = state;
    switch (state) {
    case STATE_STOP:
        m_nStopTimer = 0;
        // The pause lasts half a second to a second before the distance to the target is looked at
        // again.
        m_nStopDuration = CRandom::Random(500, 1000);
        break;
    case STATE_TURN:
        // Every turn of the chase starts from the facing it was given.
        m_Turn.Start(m_Param.facing, m_vCurrent, towards ? *towards : m_vCurrent);
        break;
    case STATE_HOME: m_bAtHome = 1; break;
    default: break;
    }
    requestAnimation(m_Param.owner, EAAI_TACTIC_CHASE, state, true);
}

void CActor_AITacticChase::run(int ms)
{
    m_fStep = (float)ms * m_Param.runSpeed;
    m_vCurrent = moveOwner(m_Param.owner, m_fStep, m_vCurrent, m_nFacing);
}

void CActor_AITacticChase::Update(int ms)
{
    m_Param.elapsed += ms;
    m_fStep = 0.0f;
    const vector3df target = m_Param.target ? m_Param.target->m_vPosition : m_vCurrent;
    switch (m_nState) {
    case STATE_CHASE:
        // Runs with the facing from the previous update and only then aims again, so the heading
        // trails a moving target by one frame.
        run(ms);
        m_nFacing = headingTo(m_vCurrent, target);
        // The order sets the priority: the leash around home wins over the target's distance, so a
        // body at the end of its leash goes back even if it could attack.
        if (distance(m_vCurrent, m_Param.home) >= (float)m_Param.leashRadius)
            EnterState(STATE_BACK);
        else if (distance(m_vCurrent, target) > (float)m_Param.giveUpDistance)
            EnterState(STATE_BACK);
        else if (distance(target, m_vCurrent) <= (float)m_Param.attackDistance)
            EnterState(STATE_STOP);
        break;
    case STATE_STOP:
        m_nStopTimer += ms;
        // The timer is not reset here, so a target that stays within the attack distance is
        // checked again at every update and the body remains stopped.
        if (m_nStopTimer >= m_nStopDuration) {
            CRandom::Random(0, 100);
            const float d = distance(target, m_vCurrent);
            if (d > (float)m_Param.giveUpDistance)
                EnterState(STATE_BACK);
            else if (d >= (float)m_Param.attackDistance)
                EnterState(STATE_CHASE);
        }
        break;
    case STATE_TURN:
        m_nFacing = m_Turn.Step(ms, m_Param.turnSpeed);
        if (m_Turn.Complete()) {
            // The target may have come close during the turn, in which case the body stops without
            // running at all.
            if (distance(target, m_vCurrent) <= (float)m_Param.attackDistance)
                EnterState(STATE_STOP);
            else
                EnterState(m_nAfterTurn);
        }
        break;
    case STATE_BACK:
        run(ms);
        m_nFacing = headingTo(m_vCurrent, m_Param.home);
        // One step is the tolerance, because a body that had to hit home exactly would keep
        // running past it. The at-home state has no case of its own here, so the chase rests until
        // the next Initialize.
        if (distance(m_vCurrent, m_Param.home) <= m_fStep)
            EnterState(STATE_HOME);
        break;
    default: break;
    }
    m_bInRange = distance(target, m_vCurrent) <= (float)m_Param.attackDistance
                         && distance(m_Param.center, m_vCurrent) < (float)m_Param.leashRadius
                     ? 1
                     : 0;
}

void CActor_AITacticChase::GetAIStateData(IAIStateData* out)
{
    out->setVec(0, m_vCurrent);
    // Facing and step swap places compared with the patrols: facing is in slot 3 and the step in
    // slot 4.
    out->setInt(3, m_nFacing);
    out->values[4] = m_fStep;
    out->flags[0] = m_bInRange;
    out->flags[1] = m_bAtHome;
}

// ---------------------------------------------------------------------------
// Attack

void CActor_AITacticAttack::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    m_Param.facing &= 0xFFFF;
    m_nFacing = m_Param.facing;
    m_bFinished = 0;
    m_nState = STATE_TURN;
    // The parts after the turn are numbered 2 to 5, and this is the one the finished turn jumps
    // to.
    m_nNextPart = 2;
    const vector3df target = m_Param.target ? m_Param.target->m_vPosition : m_Param.position;
    m_Turn.Start(m_nFacing, m_Param.position, target);
}

void CActor_AITacticAttack::Update(int ms)
{
    // Without an owner no animation ever ends, so the attack stays in its first part once the turn
    // is complete.
    const bool ended = m_Param.owner && m_Param.owner->IsAnimationEnd();
    switch (m_nState) {
    case STATE_TURN:
        m_nFacing = m_Turn.Step(ms, m_Param.turnSpeed);
        if (m_Turn.Complete())
            m_nState = m_nNextPart;
        break;
    case 2:
    case 3:
    case 4:
        if (ended) {
            // Both numbers rise together, so the four parts pass in order, one for each animation
            // end. No animation is requested here; this class only counts the ends it sees.
            ++m_nNextPart;
            ++m_nState;
        }
        break;
    case 5:
        if (ended) {
            ++m_nNextPart;
            m_nState = STATE_DONE;
            m_bFinished = 1;
        }
        break;
    default: break;
    }
}

void CActor_AITacticAttack::GetAIStateData(IAIStateData* out)
{
    // The attacker stands still, so this is the position from the record throughout.
    out->setVec(0, m_Param.position);
    out->setInt(3, m_nFacing);
    out->flags[0] = m_bFinished;
}

// ---------------------------------------------------------------------------
// Death

CActor_AITacticDie::CActor_AITacticDie(float gravity)
    : m_fGravity(gravity), m_pFlight(new CActor_AIParabolaMove(gravity))
{
}

// The constructor creates the flight with the same gravity that m_fGravity holds, and copying the
// one without the other would break the aim.
CActor_AITacticDie::~CActor_AITacticDie() { delete m_pFlight; }

bool CActor_AITacticDie::GetGroundHeight(float x, float z, float& height)
{
    // The highest ground below 65535 under the falling body, from its
    // owner's stage background; without one the body finds no ground.
    CBackGround* background = m_Param.owner ? m_Param.owner->m_pBackGround : nullptr;
    if (!background)
        return false;
    int kind = 0;
    vector3df normal;
    _TavrixIntersect_Info info;
    return background->GetHeight(x, z, 65535.0f, &height, nullptr, &kind, &normal, 1, &info);
}

void CActor_AITacticDie::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    m_vCurrent = m_Param.start;
    m_bFinished = 0;
    m_nState = 0;
    // Modes 0 to 2 play a death animation on the spot, while 3 flings the body, with a launch
    // animation first if the record asks for it.
    switch (m_Param.mode) {
    case 0: EnterState(STATE_DEATH_1); break;
    case 1: EnterState(STATE_DEATH_2); break;
    case 2: EnterState(STATE_DEATH_3); break;
    case 3: EnterState(m_Param.startAnimation ? STATE_FLIGHT_START : STATE_FLIGHT); break;
    default: break;
    }
}

void CActor_AITacticDie::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_FLIGHT: {
        // The distance counts in hundreds of units: 3 along a unit direction puts the target 300
        // units away.
        const vector3df target = m_Param.start + m_Param.flingDirection * (float)(m_Param.flingDistance * 100);
        vector3df out;
        // The result is a velocity, aimed with this object's gravity at a point scattered around
        // the target. The flight has to use the same gravity for the arc to fit.
        CActor_AIParabolaMove::CalcAimAt(m_Param.start, target, vector3df(50.0f, 50.0f, 50.0f), 500.0f, out,
                                         m_fGravity, true);
        // Flattens the throw, so on level ground the body comes down short of the aimed point.
        // Near a gravity of 0.0049 the doubling outweighs this: an upward speed of 3 becomes 2 and
        // then 4.
        out.Y /= 1.5f;
        if (std::fabs(m_fGravity - 0.0049f) < 0.001f)
            out.Y *= 2.0f;
        CActor_AIParabolaMove::InitParam p;
        p.start = m_Param.start;
        p.direction = unitOrZero(out);
        p.speed = out.getLength();
        m_pFlight->Initialize(&p);
        // Holds the point aimed at before the scatter, not the place where the body comes down.
        m_vLanding = target;
        break;
    }
    case STATE_LANDED:
        if (m_Param.owner)
            m_Param.owner->AddDieSmokeEffect();
        break;
    case STATE_BLINK:
        // The blinking starts from a visible body, so the first switch shows it again and the
        // second one hides it.
        m_bNextVisible = true;
        m_nBlinkCount = 0;
        m_nBlinkTimer = 0;
        break;
    case STATE_FINISHED: m_bFinished = 1; break;
    default: break;
    }
    // Only the flight loops, because the ground decides how long it lasts. The other animations
    // play once, and Update waits for several of them to end.
    requestAnimation(m_Param.owner, EAAI_TACTIC_DIE, state, state == STATE_FLIGHT);
}

void CActor_AITacticDie::Update(int ms)
{
    // Read once before the switch, so the answer belongs to the animation of the current state and
    // not to one requested further down.
    const bool ended = m_Param.owner && m_Param.owner->IsAnimationEnd();
    switch (m_nState) {
    case STATE_DEATH_1:
    case STATE_DEATH_2:
    case STATE_DEATH_3:
        if (ended)
            EnterState(STATE_BLINK);
        break;
    case STATE_FLIGHT_START:
        if (ended)
            EnterState(STATE_FLIGHT);
        break;
    case STATE_FLIGHT: {
        m_pFlight->Update(ms);
        const vector3df p = m_pFlight->m_vPosition;
        float ground = 0.0f;
        // Contact counts from 10 units above the ground, and the body is then set down on the
        // ground itself. Where no ground is found it goes on falling.
        if (GetGroundHeight(p.X, p.Z, ground) && p.Y <= ground + 10.0f) {
            m_vCurrent = vector3df(p.X, ground, p.Z);
            EnterState(STATE_LANDED);
        } else {
            m_vCurrent = p;
        }
        break;
    }
    case STATE_LANDED:
        // Without blinking the sequence finishes at the next update and does not wait for the
        // landing animation.
        if (!m_Param.blink)
            EnterState(STATE_FINISHED);
        else if (ended)
            EnterState(STATE_BLINK);
        break;
    case STATE_BLINK:
        m_nBlinkTimer += ms;
        if (m_nBlinkTimer > 500) {
            if (m_Param.owner && m_Param.owner->m_pSceneNode)
                m_Param.owner->m_pSceneNode->setVisible(m_bNextVisible);
            // The values alternate from true, so the tenth and last switch is false and the body
            // ends up hidden. Each switch takes just over 500 ms, which makes the whole blinking a
            // little longer than 5 seconds.
            m_bNextVisible = !m_bNextVisible;
            m_nBlinkTimer = 0;
            if (++m_nBlinkCount > 9)
                EnterState(STATE_FINISHED);
        }
        break;
    default: break;
    }
}

void CActor_AITacticDie::GetAIStateData(IAIStateData* out)
{
    out->setVec(0, m_vCurrent);
    out->flags[0] = m_bFinished;
}
