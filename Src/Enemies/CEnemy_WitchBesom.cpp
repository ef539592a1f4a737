/*
 * Runs a flying enemy whose own state machine chooses the behaviour while an AI component supplies
 * the motion: the patrol, chase and death components are stepped from UpdateState, and the
 * position they give is copied onto the actor. Flags in a component's output drive the state
 * changes, and the clips the components ask for come back through SetCurrentAnimation, which maps
 * them to the model's clips. A placed witch takes her numbers from level properties in Initialize,
 * a summoned one from InitForCreate. Both begin in STATE_START, so the patrol component is set up
 * by the first UpdateState and not during set-up.
 */
#include "CEnemy_WitchBesom.h"

#include "ActorPatterns.h"
#include "CActor_Bonus.h"
#include "CActor_Boss_QuibbetZuzzi.h"
#include "CActor_AITactics.h"
#include "CActorsManager.h"
#include "CRandom.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "IActor_AI.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "os.h"

#include <climits>
#include <cstdio>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kAttackSound = 398;
const int kHurtSound = 384;
const float kHandHalf = 15.625f;
const int kSummonedLife = 49;

/// The integer part of v, held within the int range (the factors come from
/// the level file).
int wholePart(double v)
{
    // Casting a double beyond the int range is undefined in C++, so both ends are cut off before
    // the cast; 3e9, for instance, gives INT_MAX.
    if (v >= (double)INT_MAX)
        return INT_MAX;
    if (v <= (double)INT_MIN)
        return INT_MIN;
    return (int)v;
}

// Turns a pause counted in 15 Hz frames into milliseconds: 30 frames give about 2000.
int intervalOf(int frames) { return wholePart((double)((float)frames * 66.6667f)); }

} // namespace

vector3df Enemy_WitchBesom_ATTACK_POSITION(int frame)
{
    // Her hand rests in one place for the whole timeline but for the swing
    // of the throw, frames 372 to 374.
    switch (frame) {
    case 372: return vector3df(55.7183f, 347.714f, -77.4474f);
    case 373: return vector3df(120.415f, 426.71f, -2.1721f);
    case 374: return vector3df(79.7421f, 373.674f, 137.182f);
    default: return vector3df(0.0f, 256.04f, -14.9245f);
    }
}

CEnemy_WitchBesom::CEnemy_WitchBesom()
    : m_pPatrolAI(IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL, nullptr))
    , m_pChaseAI(IActor_AI::CreateActorAI(EAAI_TACTIC_CHASE, nullptr))
    , m_pDieAI(IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr))
{
}

CEnemy_WitchBesom::~CEnemy_WitchBesom()
{
    delete m_pPatrolAI;
    delete m_pChaseAI;
    delete m_pDieAI;
}

// ---------------------------------------------------------------------------
// Set-up

void CEnemy_WitchBesom::Init()
{
    LoadModelWithFirstAnimator("Actors/flywitch_anim.bdae");
    LoadShadow();
}

void CEnemy_WitchBesom::InitEx() { RegisterBody(200, 400, 200); }

// The timer starts full, not at zero. The attack test asks for more than the interval, so the
// first chase step in range that adds a millisecond already lets her throw; later volleys wait the
// whole pause, because the timer is then put back to 0.
void CEnemy_WitchBesom::ResetAttackTimer() { m_nAttackInterval = m_nAttackTimer = intervalOf(m_nAttackFrames); }

void CEnemy_WitchBesom::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
    m_bResumePatrol = true;
    m_nStartMode = Property(6);
    m_nPatrolRadius = Property(7);
    m_nLeashRadius = Property(8);
    m_nAttackFrames = Property(9);
    m_vPatrolCenter = m_vPosition;
    m_bAlert = m_nStartMode == 2;
    ResetAttackTimer();
    EnterState(STATE_START);
}

void CEnemy_WitchBesom::InitForTemp()
{
    Init();
    InitEx();
    SetActive(true);
    if (m_pSceneNode)
        m_pSceneNode->setVisible(true);
}

// Sets numbers and state but loads no model and registers no body; InitForTemp does that part.
// Life, apple count and spread go into the properties, since ThrowVolley reads those whether she
// was placed or summoned.
void CEnemy_WitchBesom::InitForCreate(int patrolRadius, int leashRadius, int attackFrames, vector3df& position)
{
    m_bSummoned = 1;
    m_vPosition = m_vPrevPosition = m_vPatrolCenter = position;
    m_bResumePatrol = true;
    m_nStartMode = 0;
    m_nPatrolRadius = patrolRadius;
    m_nLeashRadius = leashRadius;
    m_nAttackFrames = attackFrames;
    PROPERTY_SET(0, kSummonedLife);
    PROPERTY_SET(10, 2);
    PROPERTY_SET(11, 40);
    ResetAttackTimer();
    EnterState(STATE_START);
}

// ---------------------------------------------------------------------------
// Frames

void CEnemy_WitchBesom::Update()
{
    // A cinematic moves her in place of the state machine, and the early return skips the camera
    // test as well. Her shadow is hidden after the placement, which is the step that handles the
    // shadow.
    if (m_bInCinematic) {
        UpdateCinematic();
        UpdateRotateAndPosition();
        if (m_pShadowNode)
            m_pShadowNode->setVisible(false);
        return;
    }
    if (m_bTempActor || IsVisiable()) {
        CActorBase::Update();
        UpdateState();
        UpdateRotateAndPosition();
    }
    UpdateForCameraClip();
}

void CEnemy_WitchBesom::UpdateForCameraClip()
{
    // A placed witch is stepped only while visible. If the camera test hid her in mid-fall,
    // UpdateState would stop running and she would never reach STATE_REMOVED.
    if (m_nState != STATE_DYING)
        CActorBase::UpdateForCameraClip();
}

void CEnemy_WitchBesom::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithShadowAndBody(m_nState == STATE_DYING);
}

void CEnemy_WitchBesom::MoveEnemy()
{
    m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, m_nRotY);
    m_vPosition += m_vVelocity * GetCurFrameUseTimeScaleFactor();
}

IAIStateData CEnemy_WitchBesom::Step(IActor_AI* ai)
{
    const IAIStateData out = StepBrain(ai);
    m_vPosition = out.vec(0);
    return out;
}

void CEnemy_WitchBesom::UpdateState()
{
    switch (m_nState) {
    case STATE_START: EnterState(STATE_PATROL); break;
    case STATE_IDLE_FLOURISH:
    case STATE_IDLE_LOOK:
        if (IsAnimationEnd())
            EnterState(STATE_PATROL);
        break;
    case STATE_PATROL: {
        const IAIStateData d = Step(m_pPatrolAI);
        m_nRotY = d.intAt(4);
        if (d.flags[0]) {
            // A calm witch plays the notice clip before she gives chase; an alert one skips it.
            EnterState(m_bAlert ? STATE_CHASE : STATE_NOTICED);
        } else if (d.flags[1]) {
            // The idle clip is chosen by the old mood and the mood flips afterwards. Successive
            // patrol breaks therefore alternate between the flourish and the look, and the patrol
            // that follows uses the other pair of clips.
            EnterState(m_bAlert ? STATE_IDLE_FLOURISH : STATE_IDLE_LOOK);
            m_bAlert = !m_bAlert;
        }
        break;
    }
    case STATE_NOTICED:
        if (IsAnimationEnd())
            EnterState(STATE_CHASE);
        break;
    case STATE_CHASE: {
        const IAIStateData d = Step(m_pChaseAI);
        m_nRotY = d.intAt(3);
        // Giving up is tested before the attack, so it wins when both flags are set. It also
        // empties the timer: after a lost chase she has to wait a full interval in range.
        if (d.flags[1]) {
            m_nAttackTimer = 0;
            EnterState(STATE_GAVE_UP);
        } else if (d.flags[0]) {
            const int ms = (int)m_fFrameTime;
            // The sum is held at INT_MAX, as a signed overflow would be undefined. With an
            // interval of INT_MAX the timer can never exceed it, and she does not throw again.
            m_nAttackTimer = m_nAttackTimer > INT_MAX - ms ? INT_MAX : m_nAttackTimer + ms;
            if (m_nAttackTimer > m_nAttackInterval) {
                m_nAttackTimer = 0;
                EnterState(STATE_ATTACK);
            }
        }
        break;
    }
    case STATE_GAVE_UP: EnterState(STATE_PATROL); break;
    case STATE_ATTACK:
        // The apples leave partway through the clip, not on entry. The chase component is not
        // stepped in this state, so she holds her place until the clip ends.
        if (IsCurrentAnimPlayToTime(500))
            ThrowVolley();
        if (IsAnimationEnd())
            EnterState(STATE_CHASE);
        break;
    case STATE_HURT:
        if (IsAnimationEnd())
            EnterState(STATE_CHASE);
        break;
    case STATE_DYING: {
        const IAIStateData d = Step(m_pDieAI);
        if (d.flags[0])
            EnterState(STATE_REMOVED);
        break;
    }
    default: break;
    }
}

void CEnemy_WitchBesom::ThrowVolley()
{
    m_pTarget = GetHeroActor();
    // The calls here are for their effect on m_AttackBox, whose centre is where an apple starts.
    // When no box can be made for the current frame, the box keeps its last value and the apple
    // starts from there.
    GetAttackBox();
    const int apples = ApplesPerVolley(Property(10), "broom witch", m_nLoggedVolley);
    // A summoned witch has 40 in this property, so each of her apples draws a number from 0 to
    // 2000 and carries it, with a third of it, in the last three parameters.
    const int spread = wholePart((double)Property(11) * 50.0);
    const vector3df aim = m_pTarget ? m_pTarget->m_vPosition : m_vPosition;
    for (int i = 0; i < apples; ++i) {
        GetAttackBox();
        const float r = (float)CRandom::Random(0, spread);
        const vector3df from = m_AttackBox.getCenter();
        float param[9] = {from.X, from.Y, from.Z, aim.X, aim.Y, aim.Z, r, r / 3.0f, r};
        // Once the actor list is full no further apple can be made.
        if (!CreateCaster(TEMP_ID_APPLE, param))
            break;
    }
}

int CEnemy_WitchBesom::ApplesPerVolley(int asked, const char* who, int& lastLogged)
{
    // Zero and negative counts pass through unchanged, and the loop in ThrowVolley then throws
    // nothing.
    if (asked <= MAX_VOLLEY_APPLES)
        return asked;
    // The caller keeps the last count that was logged, so a witch asking for 50 warns on her first
    // volley and stays quiet on the next ones.
    if (asked != lastLogged) {
        lastLogged = asked;
        char message[128];
        std::snprintf(message, sizeof(message), "%s asks for %d apples a volley; throwing %d", who, asked,
                      (int)MAX_VOLLEY_APPLES);
        zoz::os::Printer::log(message, zoz::ELL_WARNING);
    }
    return MAX_VOLLEY_APPLES;
}

// ---------------------------------------------------------------------------
// States

void CEnemy_WitchBesom::StartPatrol()
{
    int startMode = 2;
    // The level's start mode counts once after set-up or loading: modes 1 and 2 give 1, the others
    // 0. Later returns to the patrol pass 2.
    if (m_bResumePatrol) {
        m_bResumePatrol = false;
        startMode = m_nStartMode == 1 || m_nStartMode == 2 ? 1 : 0;
        if (m_nStartMode == 2)
            m_bAlert = true;
    }
    StartPatrolTactic(m_pPatrolAI, m_vPatrolCenter, m_nPatrolRadius, startMode, m_bSummoned != 0);
}

void CEnemy_WitchBesom::StartChase()
{
    CActor_AITacticChase::InitParam p;
    // Home is where this chase begins, while the leash is given with the patrol centre. Each
    // return from an attack or a hurt sets the component up again from her current place.
    p.home = m_vPosition;
    p.center = m_vPatrolCenter;
    p.facing = m_nRotY;
    p.leashRadius = m_nLeashRadius;
    p.runSpeed = 150.0f;
    p.turnSpeed = 50.0f;
    p.owner = this;
    p.target = GetHeroActor();
    p.attackDistance = 1500;
    p.giveUpDistance = 150000;
    if (m_pChaseAI)
        m_pChaseAI->Initialize(&p);
}

void CEnemy_WitchBesom::StartDeath()
{
    CActorBase* hero = GetHeroActor();
    // The direction stays zero when there is no hero or he is exactly at her position, and a zero
    // vector must not be normalised.
    vector3df away = hero ? m_vPosition - hero->m_vPosition : vector3df();
    if (away.getLength() != 0.0f)
        away.normalize();
    StartFling(m_pDieAI, m_vPosition, away, 10, true);
    props::PlaySound(kHurtSound);
    if (m_bSummoned) {
        // The villain who summoned her stops waiting for her as she falls.
        CActor_Boss_QuibbetZuzzi::ReleaseSummon(this);
        CActor_Bonus::CreateAwardBouns(GameOf(this), 1, 1, m_vPosition, vector3df(0.0f, 0.0f, -1.0f), 40, 0);
    }
}

void CEnemy_WitchBesom::EnterState(int state, void* arg)
{
    // The state is stored before its entry work, so code called from here already sees the new
    // one. Clips are set through the base class by name, because her own SetCurrentAnimation would
    // take the number for a component's request.
    m_nState = state;
    if (m_bSummoned)
        CActor_Boss_QuibbetZuzzi::LogSummonState(this, m_nType, state);
    switch (state) {
    case STATE_IDLE_FLOURISH: CActorBase::SetCurrentAnimation(9, false); break;
    case STATE_IDLE_LOOK: CActorBase::SetCurrentAnimation(8, false); break;
    case STATE_PATROL: StartPatrol(); break;
    case STATE_NOTICED: CActorBase::SetCurrentAnimation(8, false); break;
    case STATE_CHASE: StartChase(); break;
    case STATE_GAVE_UP: CActorBase::SetCurrentAnimation(9, false); break;
    case STATE_ATTACK:
        CActorBase::SetCurrentAnimation(4, false);
        props::PlaySound(kAttackSound);
        break;
    case STATE_HURT:
        CActorBase::SetCurrentAnimation(arg && *static_cast<int*>(arg) == 2 ? 11 : 10, false);
        props::PlaySound(kHurtSound);
        break;
    case STATE_DYING: StartDeath(); break;
    case STATE_REMOVED:
        UnregisterBody();
        HideNodeAndStop(this);
        DefeatDie();
        break;
    default: break;
    }
}

void CEnemy_WitchBesom::SetCurrentAnimation(int id, bool loop)
{
    // A request splits into the component's kind and its state. A pair without a clip leaves -1,
    // and the running clip goes on.
    int kind, state;
    if (!TakeBrainClipRequest(id, loop, kind, state))
        return;
    int clip = -1;
    switch (kind) {
    case EAAI_TACTIC_PATROL:
        if (state == 0 || state == 2)
            clip = m_bAlert ? 2 : 0;
        else if (state == 1 || state == 3)
            clip = m_bAlert ? 3 : 7;
        break;
    case EAAI_TACTIC_CHASE:
        if (state == 0 || state == 2)
            clip = 2;
        else if (state == 1 || state == 3 || state == 4)
            clip = 3;
        break;
    case EAAI_TACTIC_DIE: {
        const int clips[] = {0, 6, 6, 15, 12, 12, 14};
        clip = ClipOfState(clips, state);
        break;
    }
    default: break;
    }
    if (clip >= 0)
        CActorBase::SetCurrentAnimation(clip, loop);
}

// ---------------------------------------------------------------------------
// Hits

aabbox3df* CEnemy_WitchBesom::GetAttackBox()
{
    int frame;
    if (!ClipFrameWithin(0, ATTACK_FRAMES, frame))
        return nullptr;
    const vector3df hand = m_vPosition + Enemy_WitchBesom_ATTACK_POSITION(frame);
    const vector3df half(kHandHalf, kHandHalf, kHandHalf);
    m_AttackBox = aabbox3df(hand - half, hand + half);
    return &m_AttackBox;
}

bool CEnemy_WitchBesom::IsAttackAble(ATTACKTER_TYPE)
{
    return m_nState != STATE_HURT && m_nState != STATE_DYING && m_nState != STATE_REMOVED;
}

bool CEnemy_WitchBesom::BeAttacked(ATTACK_PARAM* hit)
{
    if (TakeLife(hit ? hit->damage : 0)) {
        // Hit while noticing, chasing or giving up she plays clip 11, otherwise clip 10. The
        // pointer to this local is read inside EnterState and not kept. Once the hurt clip ends
        // she chases, even if the hit found her patrolling.
        int variant = m_nState == STATE_NOTICED || m_nState == STATE_CHASE || m_nState == STATE_GAVE_UP ? 2 : 1;
        EnterState(STATE_HURT, &variant);
        AddAttackEffect();
        return true;
    }
    EnterState(STATE_DYING);
    AddAttackEffect();
    AddAwardBouns();
    return false;
}

// ---------------------------------------------------------------------------
// Save record

void CEnemy_WitchBesom::Save(void* buffer, int* size)
{
    // The snapshot is taken only when there is a buffer to fill; a call without one leaves the
    // fields as they were.
    if (buffer) {
        m_nSaveActive = m_bActive ? 1 : 0;
        m_vSavePos = m_vPosition;
    }
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_WitchBesom::Load(void* buffer, int* size)
{
    if (!LoadLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos))
        return;
    // Life above 0 revives her. A stored life of -100 does so too, but only with the active flag
    // at 1; anything else loads her as dead.
    if (!(m_nSaveLife > 0 || (m_nSaveLife == -100 && m_nSaveActive == 1))) {
        LoadAsDead();
        return;
    }
    Revive(m_nSaveLife);
    PlaceAtLoadedPoint(m_vSavePos);
    RegisterBody(200, 400, 200);
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    m_bResumePatrol = true;
    // The patrol circle moves to the loaded point, so this has to follow PlaceAtLoadedPoint. Radii
    // and start mode are not in the record and keep their values.
    m_vPatrolCenter = m_vPosition;
    m_bAlert = m_nStartMode == 2;
    ResetAttackTimer();
    EnterState(STATE_START);
}
