/*
 * Runs a flying enemy that waits at her way point until the hero comes within the alert distance,
 * then follows a route while alternating between casting apples and flying. EnterState does the
 * one-time work of a state, such as its clip, sound and start values, while UpdateState advances
 * it each frame and picks the next one. Two components supply positions, one for the route and one
 * for the fling after a touch. A hit that uses up her life makes her fall, a touch by the hero
 * flings her away, and both end in STATE_REMOVED.
 */
#include "CEnemy_WitchStand.h"

#include "ActorPatterns.h"
#include "CEnemy_WitchBesom.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CGameCamera.h"
#include "CRandom.h"
#include "CTavrixPhysicsGeom.h"
#include "IActor_AI.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_TrailSceneNode.h"
#include "os.h"

#include <climits>
#include <cstdio>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/flywitch_anim.bdae";
const char* const kTrailTexture = "sfx/white_trace.tga";
const float kScale = 1.5f;
const int kCastSound = 398;
const int kHurtSound = 384;
const int kCartHeroType = 174;
/// The knock-away fling's gravity, units per ms squared.
float gFlingGravity = 0.0196f;

enum {
    CLIP_WAIT = 0,
    CLIP_FLY = 2,
    CLIP_CHASE = 3,
    CLIP_CAST = 4,
    CLIP_HURT = 10,
    CLIP_FALL = 19,
};

// A zero vector has no direction, so it is returned as zero instead of being divided by its
// length. Callers then simply get no sideways movement.
vector3df unitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    return length == 0.0f ? vector3df() : v / length;
}

/// A level factor times 66.6667 (frames to ms) as an int, held within its
/// range.
int framesToMs(int frames)
{
    // The limits are compared in double, which holds INT_MAX exactly, because converting an
    // out-of-range value to int is undefined. A factor of 30 gives 2000 ms.
    const double ms = (double)((float)frames * 66.6667f);
    return ms >= (double)INT_MAX ? INT_MAX : ms <= (double)INT_MIN ? INT_MIN : (int)ms;
}

} // namespace

CEnemy_WitchStand::CEnemy_WitchStand()
    : m_pRouteAI(IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr))
    , m_pFlingAI(IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, &gFlingGravity))
{
}

CEnemy_WitchStand::~CEnemy_WitchStand()
{
    // A running trail belongs to the effects manager, which frees it.
    delete m_pRouteAI;
    delete m_pFlingAI;
}

// ---------------------------------------------------------------------------
// Set-up

void CEnemy_WitchStand::Initialize()
{
    // The order matters: Init loads the model and puts her at her way point, InitEx registers the
    // body, and only then does the first state start a clip.
    CActor_Enemy::Initialize();
    Init();
    InitEx();
    EnterState(STATE_WAIT);
}

void CEnemy_WitchStand::ResetInterval() { m_nCastTimer = m_nInterval = framesToMs(Property(7)); }

void CEnemy_WitchStand::Init()
{
    LoadModelWithFirstAnimator(kModel);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(kScale, kScale, kScale));
    LoadShadow();
    m_nAlertDistance = Property(6);
    int logged = 0;
    m_nAppleCount = CEnemy_WitchBesom::ApplesPerVolley(Property(9), "flying witch", logged);
    m_nAppleSpread = Property(10);
    ResetInterval();
    // The hit-point field says whether she has been touched yet.
    if (m_nLife < 1)
        m_nLife = 1;
    if (CGameObject_WayPoint* home = WayPointOf(this, m_nWayPoint))
        m_vPosition = m_vPrevPosition = WayPointPosition(home);
}

void CEnemy_WitchStand::InitEx() { RegisterBody(200, 400, 200); }

// ---------------------------------------------------------------------------
// Frames

void CEnemy_WitchStand::Update()
{
    // In a cinematic neither the state machine nor the touch test runs; only the cinematic's own
    // update moves her.
    if (m_bInCinematic) {
        UpdateCinematic();
        UpdateRotateAndPosition();
        return;
    }
    // A scripted witch still steps her states, but she skips both the touch test and the camera
    // clip and is kept visible.
    if (IsScripted()) {
        CActorBase::Update();
        UpdateState();
        UpdateRotateAndPosition();
        if (m_pSceneNode)
            m_pSceneNode->setVisible(true);
        return;
    }
    if (m_bTempActor || IsVisiable()) {
        CActorBase::Update();
        UpdateState();
        // Touching her once knocks her away. Held by the hero or falling
        // from his throw she is at his hand, so that touch does not count.
        CActorBase* hero = GetHeroActor();
        if (m_nLife > 0 && hero && m_nState != STATE_HELD && m_nState != STATE_FALL) {
            const aabbox3df* body = hero->GetBeAttackBox();
            if (body && BoxesOverlap(*body, WitchAttackBox())) {
                // Life drops to 0 before the state changes, and the test above needs life over 0,
                // so a touch lasting several frames flings her only once.
                m_nLife = 0;
                EnterState(STATE_KNOCKED_AWAY);
            }
        }
        UpdateRotateAndPosition();
    }
    UpdateForCameraClip();
}

void CEnemy_WitchStand::UpdateForCameraClip()
{
    // UpdateState needs her visible unless she is temporary or scripted, so a clip that hid her in
    // mid-fall would halt the drop before the removal height.
    if (m_nState != STATE_FALL)
        CActor_Enemy::UpdateForCameraClip();
}

void CEnemy_WitchStand::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithShadowAndBody(m_nState == STATE_FALL);
}

// The box is rebuilt from the current position on every call and floats above it: at height 1000
// it spans 1200 to 1800. The reference is to a member, so the next call overwrites its contents.
aabbox3df& CEnemy_WitchStand::WitchAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-200.0f, 200.0f, -200.0f),
                            m_vPosition + vector3df(200.0f, 800.0f, 200.0f));
    return m_AttackBox;
}

void CEnemy_WitchStand::UpdateState()
{
    m_pTarget = GetHeroActor();
    const int ms = (int)m_fFrameTime;
    // Without a hero the distance is huge, so a waiting witch is not alerted and a flying one
    // stops instead of casting again.
    const float heroDistance = m_pTarget ? (m_pTarget->m_vPosition - m_vPosition).getLength() : 1e30f;
    switch (m_nState) {
    case STATE_WAIT:
        // The route is set up anew at each alert, from where she is at that moment. This also
        // covers the return to waiting after a hurt.
        if (!IsScripted() && heroDistance < (float)m_nAlertDistance) {
            EnterState(STATE_CAST);
            CActor_AIDecidedTraceMove::InitParam route;
            route.game = GameOf(this);
            route.origin = m_vPosition;
            route.firstWayPoint = m_nWayPoint;
            route.speed = (float)Property(8) / 200.0f;
            route.tripType = CActor_AIDecidedTraceMove::TRIP_STRAIGHT_LEGS;
            if (m_pRouteAI)
                m_pRouteAI->Initialize(&route);
        }
        break;
    case STATE_CAST:
        if (IsCurrentAnimPlayToTime(500))
            ThrowApples();
        if (IsAnimationEnd())
            EnterState(STATE_FLY);
        // Moving comes last, so when the route ends in this frame STATE_STOPPED replaces the state
        // chosen just above.
        MoveFly();
        break;
    case STATE_FLY:
        // The sum is capped at INT_MAX, since a signed overflow would be undefined.
        m_nCastTimer = m_nCastTimer > INT_MAX - ms ? INT_MAX : m_nCastTimer + ms;
        // Both conditions must hold: over half the interval has passed and the clip has ended.
        // With an interval of 2000 ms she flies for more than 1000 ms. A hero at twice the alert
        // distance or farther makes her stop.
        if (m_nCastTimer > m_nInterval / 2 && IsAnimationEnd())
            EnterState(heroDistance < 2.0f * (float)m_nAlertDistance ? STATE_CAST : STATE_STOPPED);
        MoveFly();
        break;
    case STATE_HURT:
        if (IsAnimationEnd())
            EnterState(STATE_WAIT);
        break;
    case STATE_FALL: {
        const float f = GetCurFrameUseTimeScaleFactor();
        m_vPosition += m_vFallDirection * ((float)Property(8) * 1.2f * f);
        m_vPosition.Y -= m_fFallSpeed * f;
        // The speed grows by 10 per update up to 200. The first update drops her by nothing, the
        // second by 10 times the frame factor, and the cap is reached after 20.
        m_fFallSpeed = m_fFallSpeed + 10.0f > 200.0f ? 200.0f : m_fFallSpeed + 10.0f;
        if (m_vPosition.Y < (float)REMOVE_BELOW)
            EnterState(STATE_REMOVED);
        break;
    }
    case STATE_KNOCKED_AWAY: {
        const IAIStateData d = StepBrain(m_pFlingAI);
        m_vPosition = d.vec(0);
        if (m_pTrail && m_bTrailActive)
            m_pTrail->AddTrackPointWithNormal(m_vPosition, vector3df(1.0f, 0.0f, 0.0f));
        if (d.flags[0]) {
            EnterState(STATE_REMOVED);
            ReleaseTrail();
        }
        break;
    }
    // The stopped and held states have no step here, so she stays in them until a touch, a hit or
    // another caller changes the state.
    default: break;
    }
}

void CEnemy_WitchStand::MoveFly()
{
    const IAIStateData route = StepBrain(m_pRouteAI);
    // Without a route the trace stands where she waited and is over at once.
    m_vPosition = route.vec(0);
    if (m_pTarget)
        RotateToAim(m_pTarget->m_vPosition);
    if (route.flags[0])
        EnterState(STATE_STOPPED);
}

void CEnemy_WitchStand::ThrowApples()
{
    vector3df hand = m_vPosition;
    if (zoz::scene::ISceneNode* dummy = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr)
        hand = NodeWorldPosition(dummy);
    const vector3df aim = m_pTarget ? m_pTarget->m_vPosition : m_vPosition;
    // The product is formed in 64 bits and then held between 0 and INT_MAX, so a large or negative
    // property still gives a valid range. A spread of 10 gives 500.
    const long long spreadLimit = (long long)m_nAppleSpread * 50;
    const int spread = spreadLimit > INT_MAX ? INT_MAX : spreadLimit < 0 ? 0 : (int)spreadLimit;
    for (int i = 0; i < m_nAppleCount; ++i) {
        // Each apple draws its own value, so a volley scatters although hand and aim are shared. A
        // draw of 300 ends the record with 300, 100, 300.
        const float r = (float)CRandom::Random(0, spread);
        float record[9] = {hand.X, hand.Y, hand.Z, aim.X, aim.Y, aim.Z, r, r / 3.0f, r};
        CActorBase* apple = CreateCaster(TEMP_ID_APPLE, record);
        // Once the actor list is full no further apple can be made.
        if (!apple)
            break;
        if (apple->m_pSceneNode)
            apple->m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    }
}

// ---------------------------------------------------------------------------
// States

void CEnemy_WitchStand::EnterState(int state, void*, int)
{
    // Nothing checks whether she is already in this state, so entering it again repeats all its
    // entry work.
    m_nState = state;
    // One line a change, so that a run's log shows how the fight went.
    char message[96];
    std::snprintf(message, sizeof(message), "flying witch state %d life %d at %.0f %.0f %.0f", state, Property(0),
                  m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    switch (state) {
    case STATE_WAIT: CActorBase::SetCurrentAnimation(IsScripted() ? CLIP_WAIT : CLIP_FLY, true); break;
    case STATE_CAST:
        CActorBase::SetCurrentAnimation(CLIP_CAST, false);
        props::PlaySound(kCastSound);
        break;
    case STATE_FLY:
        // Restarting the timer here makes the wait before the next cast count from the start of
        // this flight.
        m_nCastTimer = 0;
        CActorBase::SetCurrentAnimation(CLIP_FLY, true);
        break;
    case STATE_HURT:
        CActorBase::SetCurrentAnimation(CLIP_HURT, false);
        props::PlaySound(kHurtSound);
        break;
    case STATE_FALL: {
        UnregisterBody();
        CGameCamera* camera = CameraOf(this);
        // She falls along the camera's heading, flattened so that only the fall speed changes her
        // height. Without a camera she drifts along +Z, and a view straight down lets her drop
        // vertically.
        const vector3df heading = camera ? camera->GetCameraCurView() : vector3df(0.0f, 0.0f, 1.0f);
        m_vFallDirection = unitOrZero(vector3df(heading.X, 0.0f, heading.Z));
        m_fFallSpeed = 0.0f;
        CActorBase::SetCurrentAnimation(CLIP_FALL, false);
        props::PlaySound(kHurtSound);
        break;
    }
    case STATE_KNOCKED_AWAY: {
        CActorBase* hero = GetHeroActor();
        vector3df away;
        // This hero type flings her along his own movement; any other flings her directly away
        // from him, on the level. With no hero the direction stays zero.
        if (hero && hero->m_nType == kCartHeroType) {
            const vector3df motion = static_cast<CActor_Hero*>(hero)->moveVector;
            away = vector3df(motion.X, 0.0f, motion.Z);
        } else if (hero) {
            away = m_vPosition - hero->m_vPosition;
            away.Y = 0.0f;
        }
        StartFling(m_pFlingAI, m_vPosition - vector3df(0.0f, 500.0f, 0.0f), unitOrZero(away), 150, false);
        AddDieFlyingEffect();
        break;
    }
    case STATE_REMOVED:
        HideNodeAndStop(this);
        DefeatDie();
        break;
    case STATE_STOPPED:
    case STATE_HELD: CActorBase::SetCurrentAnimation(CLIP_FLY, true); break;
    default: break;
    }
}

// Ids below 1000 are already her own clips. Higher ones carry a component kind and its state:
// state 3 of the die tactic plays clip 15, for example. An unmapped pair leaves the current clip
// running.
void CEnemy_WitchStand::SetCurrentAnimation(int id, bool loop)
{
    if (m_bInCinematic || id < 1000) {
        CActorBase::SetCurrentAnimation(id, loop);
        return;
    }
    EAAI_TYPE kind;
    int state;
    IActor_AI::CalcAITypeByAnimID(id, kind, state);
    int clip = -1;
    if (kind == EAAI_TACTIC_DIE) {
        const int clips[] = {0, 6, 6, 15, 6, 6, 14};
        clip = ClipOfState(clips, state);
    } else if (kind == EAAI_TACTIC_CHASE) {
        if (state == 1 || state == 3 || state == 4)
            clip = CLIP_CHASE;
        else if (state == 0 || state == 2)
            clip = CLIP_FLY;
    }
    if (clip >= 0)
        CActorBase::SetCurrentAnimation(clip, loop);
}

void CEnemy_WitchStand::AddDieFlyingEffect()
{
    // An earlier trail is let go first, so that it fades out instead of staying behind when the
    // pointer is replaced.
    ReleaseTrail();
    m_pTrail = StartDieFlyingTrail(kTrailTexture);
    m_bTrailActive = m_pTrail != nullptr;
}

void CEnemy_WitchStand::ReleaseTrail()
{
    if (m_pTrail && m_bTrailActive)
        m_pTrail->m_bFadeOut = true;
    // The pointer is dropped as soon as the fade is requested, because the effects manager may
    // free the trail afterwards. A second call finds null and does nothing.
    m_pTrail = nullptr;
    m_bTrailActive = false;
}

// ---------------------------------------------------------------------------
// Hits

bool CEnemy_WitchStand::IsAttackAble(ATTACKTER_TYPE)
{
    // Refusing hits during the hurt clip keeps one blow from counting again before she has
    // recovered.
    return m_nState != STATE_HURT && m_nState != STATE_FALL && m_nState != STATE_REMOVED;
}

// Returns true if she survives the hit and false if it starts her fall, which is also where the
// award is given. A null hit counts as zero damage.
bool CEnemy_WitchStand::BeAttacked(ATTACK_PARAM* hit)
{
    if (TakeLife(hit ? hit->damage : 0)) {
        EnterState(STATE_HURT);
        AddAttackEffect();
        return true;
    }
    EnterState(STATE_FALL);
    AddAttackEffect();
    AddAwardBouns();
    return false;
}

// ---------------------------------------------------------------------------
// Save record

void CEnemy_WitchStand::Save(void* buffer, int* size)
{
    // Size and buffer are checked separately, so a caller may ask for the record size alone.
    if (size)
        *size = RECORD_SIZE;
    if (buffer)
        WriteRecord(static_cast<unsigned char*>(buffer), Property(0), 0, m_vPosition);
}

void CEnemy_WitchStand::Load(void* buffer, int* size)
{
    int life = 0, unused = 0;
    vector3df point;
    if (!LoadLifeRecord(buffer, size, life, unused, point))
        return;
    // A saved life below 1 loads her as dead, except for -100, which goes on to Revive like a
    // living value.
    if (life < 1 && life != -100) {
        LoadAsDead();
        return;
    }
    Revive(life);
    // Back where she waits, whatever the saved position.
    if (CGameObject_WayPoint* home = WayPointOf(this, m_nWayPoint))
        m_vPosition = m_vPrevPosition = WayPointPosition(home);
    // Falling unregistered the body, so it is registered again here, after she has been put back
    // at her way point.
    RegisterBody(200, 400, 200);
    m_bNoCameraClip = true;
    SetVisiable(true);
    SetActive(true);
    ResetInterval();
    // Any trail left from before the load is faded out before she waits again; the state she was
    // saved in is not restored.
    ReleaseTrail();
    EnterState(STATE_WAIT);
}
