/*
 * Rolls a carriage, a boulder or a log along a path of way points, hurting what it reaches, until
 * the path ends. A level-placed roller is prepared by Initialize and set off by METHOD_ACTIVATE; a
 * run-time one goes through InitForTemp and then InitForCreate. Each Update outside a cinematic
 * advances the position along the path, turns the model, tests for hits and then lets fires,
 * shadow and sound follow. Two flags besides the state steer this: m_bMoving lets the path step
 * run at all, and m_bRolling allows movement and hits. The looping sounds and the smoke can be
 * shared between rollers, so each roller gives up only its own hold on them.
 */
#include "CActor_RollObject.h"

#include "ActorPatterns.h"
#include "CActorClasses.h"
#include "CActor_Emitter.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGameObjectContainers.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

const vector3df CActor_RollObject::FIRE_UP_SPEED(0.0f, 0.5f, 0.0f);

namespace {

const char* const kModels[] = {"Actors/carriage2_1.bdae", "Actors/roll_stone_2.bdae", "Actors/spike.bdae"};
const float kCarriageScale = 1.8f;
const int kCarriageRollSound = 363;
const int kCarriageCrashSound = 364;
const int kBumpSound = 365;
const int kLogRollSound = 366;
// The fires wait this far above the carriage while they are not burning on it.
const float kFireParkHeight = 10000.0f;
// The drop of one frame after the path has ended; EndOfPath takes three of them, 900 in all,
// before it decides what comes next.
const float kSinkStep = 300.0f;
// A start point within sqrt(1000) of the roller's position.
const float kStartPointReachSQ = 1000.0f;

/// The model of a roller type, or null for a type that is no roller.
const char* modelOf(int type)
{
    switch (type) {
    case CActor_RollObject::TYPE_CARRIAGE: return kModels[0];
    case CActor_RollObject::TYPE_BOULDER: return kModels[1];
    case CActor_RollObject::TYPE_LOG: return kModels[2];
    default: return nullptr;
    }
}

/// A unit vector, or v itself when it has no length.
vector3df unitOrZero(const vector3df& v)
{
    vector3df u = v;
    if (u.getLength() != 0.0f)
        u.normalize();
    return u;
}

void showParticleNodes(ISfxParticle* fx, bool visible)
{
    // Tolerates a null effect, and skips systems whose node is missing.
    for (int i = 0; fx && i < fx->m_nSystemCount; ++i)
        if (zoz::scene::IParticleSystemSceneNode* node = fx->GetNode(i))
            node->setVisible(visible);
}

bool pointInBox(const aabbox3df& box, const vector3df& p)
{
    // The edges count as inside.
    return p.X >= box.MinEdge.X && p.X <= box.MaxEdge.X && p.Y >= box.MinEdge.Y && p.Y <= box.MaxEdge.Y
           && p.Z >= box.MinEdge.Z && p.Z <= box.MaxEdge.Z;
}

} // namespace

// The value -1 marks a point without speed bonus or bump, since 0 can come from a way point's
// parameter. The fire objects exist for every roller type, though only carriages load and play
// them, so loops over m_pFires need no null test.
CActor_RollObject::CActor_RollObject() : m_AttackBox(vector3df(-1, -1, -1), vector3df(1, 1, 1))
{
    for (int i = 0; i < MAX_PATH_POINTS; ++i)
        m_nSpeedBonus[i] = m_nBump[i] = -1;
    for (CSfxBaleFireParticle*& fire : m_pFires)
        fire = new CSfxBaleFireParticle;
}

CActor_RollObject::~CActor_RollObject()
{
    for (CSfxBaleFireParticle*& fire : m_pFires) {
        fire->Stop();
        fire->Unload();
        delete fire;
        fire = nullptr;
    }
    // The shadow hangs under the scene root and not under the roller's own node, so it has to be
    // released separately.
    props::ReleaseNode(m_pShadowNode);
    // A carriage deleted while it rolls takes its share of the loop and its
    // smoke with it. Once the effects manager is gone, so is the smoke.
    StopRollLoop();
    StopLogLoop();
    if (EffectsOf(this))
        StopRollSmoke();
    // Cleared even when there is no effects manager left to stop the smoke through.
    m_pRollSmoke = nullptr;
    // A roller still held by its emitter leaves it, so the slot never points
    // at a deleted actor.
    if (m_pEmitter)
        m_pEmitter->RemoveTmpActor(this);
}

// ---------------------------------------------------------------------------
// Creation

void CActor_RollObject::InitForAllType()
{
    // The type must be set before this runs. A scene node that is already there is kept, so the
    // model is not loaded twice.
    const char* model = modelOf(m_nType);
    if (model && !m_pSceneNode)
        m_pSceneNode = LoadActorScene(model);
    if (IsCarriage()) {
        if (m_pSceneNode)
            m_pSceneNode->setScale(vector3df(kCarriageScale, kCarriageScale, kCarriageScale));
        for (CSfxBaleFireParticle* fire : m_pFires) {
            fire->m_pGame = GameOf(this);
            fire->m_bOwnerDriven = 1;
            fire->Load();
            // The fires start playing hidden and far overhead; ShowFires and MoveFires bring them
            // into view during Update.
            fire->Play(m_vPosition + vector3df(0.0f, kFireParkHeight, 0.0f), FIRE_UP_SPEED, true);
            showParticleNodes(fire, false);
        }
        if (!m_pShadowNode) {
            m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
            if (m_pShadowNode) {
                props::AddToSceneRoot(m_pShadowNode);
                m_pShadowNode->setVisible(false);
            }
        }
    }
    // The roll kind has to be known before LoadWayPoint, which uses it to choose the order of the
    // points. The speed, property 2, is read later in PlaceAtStart.
    m_nRollKind = PROPERTY_GET(1);
    m_nDamage = PROPERTY_GET(3);
    AddNodeToScene();
}

// Works from the position as placed, so it comes before PlaceAtStart moves the roller onto a path
// point.
void CActor_RollObject::InitPositionAndRotation()
{
    if (!m_pSceneNode)
        return;
    m_pSceneNode->setRotation(RotationFromTo(vector3df(0.0f, 0.0f, -1.0f), unitOrZero(m_vDirectionPoint - m_vPosition)));
    m_pSceneNode->setPosition(m_vPosition);
}

void CActor_RollObject::PlaceAtStart()
{
    // The first point within about 31.6 units of the roller wins. If none is that near, the start
    // stays at index 0 and the roller jumps to the beginning of its path. An empty path has a last
    // index of -1, so the loop is skipped.
    m_nStartIndex = 0;
    for (int i = 0; i <= m_nLastIndex; ++i)
        if (m_vPath[i].getDistanceFromSQ(m_vPosition) < kStartPointReachSQ) {
            m_nStartIndex = i;
            break;
        }
    m_nEndIndex = m_nLastIndex;
    m_nCurrentIndex = m_nStartIndex;
    if (HasPath())
        m_vPosition = m_vPath[m_nStartIndex];
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    m_vPositionBeforeStep = m_vPosition;
    m_fSpeed = (float)PROPERTY_GET(2);
    // A start on the last point has no segment ahead of it, so the direction is zero rather than
    // read from beyond the path.
    m_vSegmentDirection = m_nStartIndex < m_nLastIndex
                              ? unitOrZero(m_vPath[m_nStartIndex + 1] - m_vPath[m_nStartIndex])
                              : vector3df(0.0f, 0.0f, 0.0f);
}

// The order matters: LoadWayPoint needs the roll kind, the way-point id and the placement, and
// PlaceAtStart needs the loaded path.
void CActor_RollObject::Initialize()
{
    CActorBase::Initialize();
    InitForAllType();
    m_nWayPointId = m_nWayPoint;
    m_nPlacement = PLACED_IN_LEVEL;
    LoadWayPoint();
    InitPositionAndRotation();
    PlaceAtStart();
    SetState(ROLL_OBJECT_STATE_STOPPED, 0);
    m_bStopRequested = false;
    m_bMoving = false;
    // Must follow SetState, which switches a roller on as it enters the stopped state.
    SetActive(false);
    m_pEmitter = nullptr;
}

// Prepares only the model, the properties and the placement; the path is loaded and the roller set
// off in InitForCreate.
void CActor_RollObject::InitForTemp()
{
    InitForAllType();
    m_nPlacement = PLACED_AT_RUN_TIME;
}

// The arguments are not used. The start comes from m_vPosition and the path from m_nWayPointId, so
// both have to be set before the call.
void CActor_RollObject::InitForCreate(float, float, float, int)
{
    LoadWayPoint();
    InitPositionAndRotation();
    PlaceAtStart();
    if (!HasPath()) {
        // Nowhere to roll: it ends at once.
        LeavePath();
        return;
    }
    SetState(ROLL_OBJECT_STATE_ROLLING, 0);
    m_bStopRequested = false;
    m_bMoving = true;
    m_bRolling = true;
    SetActive(true);
    // A rolling carriage hits through its attack box; a solid body is given to it by MakeObstacle
    // once it stops.
    if (IsCarriage())
        RemoveBody(this);
}

void CActor_RollObject::LoadWayPoint()
{
    CGameObjectManager* level = LevelOf(this);
    CGameObjectManager_WayPoint* wayPoints = level ? level->GetWayPoints() : nullptr;
    // With the id -1 the chain is followed from "roll_end" through its links up to and including
    // "roll_start". Otherwise a run-time roller finds its first point by name, so id 7 gives
    // "WayPoint7", and a placed one finds it by id.
    const bool fromRollEnd = m_nWayPointId == -1;
    CGameObject_WayPoint* first = nullptr;
    if (wayPoints) {
        if (fromRollEnd) {
            first = wayPoints->GetWayPointFromName("roll_end");
        } else if (m_nPlacement == PLACED_AT_RUN_TIME) {
            char name[32];
            std::snprintf(name, sizeof name, "WayPoint%d", m_nWayPointId);
            first = wayPoints->GetWayPointFromName(name);
        } else {
            first = wayPoints->GetWayPointFromID(m_nWayPointId);
        }
    }

    vector3df points[MAX_PATH_POINTS];
    int parameters[MAX_PATH_POINTS];
    int count = 0;
    // The limit on the count protects the arrays and also ends a chain that links back into
    // itself.
    for (CGameObject_WayPoint* w = first; w && count < MAX_PATH_POINTS; w = w->GetLinkWayPoint()) {
        points[count] = WayPointPosition(w);
        parameters[count] = w->m_nParameter;
        ++count;
        if (fromRollEnd && std::strncmp(w->m_szName, "roll_start", sizeof w->m_szName) == 0)
            break;
    }
    // Becomes -1 when no way point was found, which makes the loops over the path run zero times.
    m_nLastIndex = count - 1;
    if (!fromRollEnd)
        m_nCurrentIndex = 0;

    const bool inOrder = m_nRollKind == 0 || m_nRollKind == 2 || m_nRollKind == 3;
    const bool reversed = m_nRollKind == 1 || m_nRollKind == 4;
    if (inOrder || reversed) {
        for (int i = 0; i < count; ++i) {
            const int from = inOrder ? i : count - 1 - i;
            m_vPath[i] = points[from];
            const int v = parameters[from];
            // The thousands of the parameter choose its meaning and the rest is the value. 250
            // gives q 0 and r 250, a speed bonus of 250; 1003 gives q 1 and r 3, a bump; 2000
            // gives neither. For a bump only the difference from -1 matters later, not the value.
            const int q = v / 1000;
            const int r = v - 1000 * q;
            m_nSpeedBonus[i] = q == 0 ? r : -1;
            m_nBump[i] = q == 1 ? r : -1;
        }
    }

    // Built after the points have been put in order, because UpdatePosition uses one index for
    // both the path and the spline.
    m_Spline.Init();
    for (int i = 0; i <= m_nLastIndex; ++i)
        m_Spline.AddNode(m_vPath[i]);
    m_Spline.BuildSpline(1);
}

// ---------------------------------------------------------------------------
// Script and cinematic

void CActor_RollObject::METHOD_ACTIVATE(int p)
{
    switch (p) {
    // Only a request: the roller finishes its run, and EndOfPath takes a level-placed one off the
    // path after it has sunk.
    case 0: m_bStopRequested = true; break;
    case 1:
        // A roller without a path stays where it stands.
        if (!HasPath())
            break;
        // SetState does not set the movement flags for rolling, so they are set here. The run goes
        // on from the current index and does not return to the start.
        SetState(ROLL_OBJECT_STATE_ROLLING, 0);
        SetActive(true);
        m_bMoving = true;
        m_bRolling = true;
        if (IsCarriage())
            RemoveBody(this);
        break;
    case 4: Reinit(); break;
    default: break;
    }
}

void CActor_RollObject::ExecuteMethod(int method, int count, int* params)
{
    if (method != 8) {
        CActorBase::ExecuteMethod(method, count, params);
        return;
    }
    // A call without a parameter is ignored.
    if (count >= 1 && params)
        METHOD_ACTIVATE(params[0]);
}

void CActor_RollObject::SetEffect(int id, bool on)
{
    if (id != 0)
        return;
    if (on) {
        // Only takes hold of the smoke; playing it is left to SetState. Smoke already held is
        // kept.
        if (!m_pRollSmoke)
            if (CSpecialFXManager* fx = EffectsOf(this))
                m_pRollSmoke = fx->GetRollSmokeParticle();
    } else {
        StopRollSmoke();
    }
}

// The particle is stopped only by the last roller holding it, so one roller ending does not cut
// off another's smoke.
void CActor_RollObject::StopRollSmoke()
{
    if (m_pRollSmoke && !SmokeHeldByAnother())
        m_pRollSmoke->Stop();
    m_pRollSmoke = nullptr;
}

// To be called only while smoke is held: with a null pointer, every other roller without smoke
// would count as a holder.
bool CActor_RollObject::SmokeHeldByAnother() const
{
    const CActorsManager* actors = ActorsManagerOf(this);
    for (int i = 0; actors && actors->m_ppActors && i < actors->m_nActorCount; ++i) {
        // Released actors are cleared from the list as they go.
        const CActor_RollObject* other = dynamic_cast<const CActor_RollObject*>(actors->m_ppActors[i]);
        if (other && other != this && other->m_pRollSmoke == m_pRollSmoke)
            return true;
    }
    return false;
}

namespace {

// A looping sound that several rollers share counts its plays: each roller
// takes one share while it rolls and gives back only the one it holds.
void takeLoopShare(bool& held, int sound)
{
    if (held)
        return;
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->PlaySoundRef(sound, true, 0.0f);
    held = true;
}

void giveLoopShare(bool& held, int sound)
{
    if (!held)
        return;
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->StopSoundRef(sound, false, 0.0f);
    held = false;
}

} // namespace

void CActor_RollObject::StartRollLoop() { takeLoopShare(m_bRollLoopHeld, kCarriageRollSound); }

// Does nothing when no share is held, so the destructor, LeavePath, Reinit and SetState can each
// call it without giving back too much.
void CActor_RollObject::StopRollLoop() { giveLoopShare(m_bRollLoopHeld, kCarriageRollSound); }

void CActor_RollObject::StopLogLoop() { giveLoopShare(m_bLogSoundPlaying, kLogRollSound); }

// A log gives its share back when switched on as well; UpdateForSound takes it again in a later
// frame if the hero is in reach.
void CActor_RollObject::SetActive(bool on)
{
    CActorBase::SetActive(on);
    // A log switched off gives back its share of the loop; the other logs
    // still rolling keep it playing.
    if (IsLog())
        StopLogLoop();
    // The actors manager deletes a run-time roller once it is off; its body
    // must not outlive it in the collision world.
    if (!on && m_nPlacement == PLACED_AT_RUN_TIME)
        RemoveBody(this);
}

// Replaces the path step during a cinematic, so the node and the smoke have to be brought to the
// current position here.
void CActor_RollObject::UpdateCinematic()
{
    CActorBase::UpdateCinematic();
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    if (m_pRollSmoke)
        m_pRollSmoke->SetPosition(m_vPosition + vector3df(100.0f, 0.0f, 1000.0f));
}

// ---------------------------------------------------------------------------
// States

void CActor_RollObject::SetState(int state, int p)
{
    // The parameter p matters only to a carriage that stops: any value but 1 ends its rolling loop
    // and plays the crash, while Reinit passes 1 for a silent stop.
    m_nState = state;
    if (state == ROLL_OBJECT_STATE_ROLLING) {
        SetCurrentAnimation(0, true);
        if (IsCarriage()) {
            if (CSpecialFXManager* fx = EffectsOf(this))
                m_pRollSmoke = fx->GetRollSmokeParticle();
            if (m_pRollSmoke)
                m_pRollSmoke->Play(m_vPosition + vector3df(0.0f, 1500.0f, -1000.0f), vector3df(0, 0, 0), true);
            StartRollLoop();
        }
        // Only permits the sound; UpdateForSound starts it by the distance to the hero.
        if (IsLog())
            m_bLogSoundEnabled = true;
    } else if (state == ROLL_OBJECT_STATE_STOPPED) {
        m_bRolling = false;
        m_bMoving = false;
        m_bStopRequested = false;
        // A stopped roller stays switched on. A caller that wants it off does so after this call.
        SetActive(true);
        if (IsCarriage()) {
            SetCurrentAnimation(1, true);
            MakeObstacle();
            InitiaForCameraClip();
            StopRollSmoke();
            if (p != 1) {
                StopRollLoop();
                props::PlaySound(kCarriageCrashSound);
            }
        } else {
            SetCurrentAnimation(0, true);
        }
    }
}

void CActor_RollObject::MakeObstacle()
{
    // Entering the stopped state again keeps the one body it has, so no
    // second, forgotten body is left standing where the carriage was.
    if (!m_pPhysicsGeom)
        props::AddBoxBody(this, m_vPosition, 1000.0f, 2800.0f, 1000.0f, BODY_FLAGS_SOLID);
    // Covers a kept body as well as a new one. The bounds are recomputed after the move, as they
    // would otherwise still describe the old place.
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = m_vPosition - vector3df(0.0f, 500.0f, 0.0f);
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CActor_RollObject::LeavePath()
{
    m_bRolling = false;
    m_bMoving = false;
    m_bStopRequested = false;
    SetActive(false);
    // A carriage that retires after sinking takes its rolling loop and its
    // smoke with it.
    if (IsCarriage()) {
        StopRollLoop();
        StopRollSmoke();
    }
    if (m_pEmitter) {
        CActor_Emitter* emitter = m_pEmitter;
        // Cleared before the emitter is told, so the destructor does not report the same roller a
        // second time.
        m_pEmitter = nullptr;
        emitter->RemoveTmpActor(this);
    }
}

// The position before the step is reset too, so that the jump from the end to the start is not
// taken for a step when the model is turned.
void CActor_RollObject::BackToStart()
{
    m_nCurrentIndex = m_nStartIndex;
    if (HasPath())
        m_vPosition = m_vPath[m_nStartIndex];
    m_vPositionBeforeStep = m_vPosition;
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}

void CActor_RollObject::Reinit()
{
    if (IsCarriage())
        RemoveBody(this);
    StopLogLoop();
    StopRollLoop();
    SetState(ROLL_OBJECT_STATE_STOPPED, 1);
    // Set after SetState, which clears the request.
    m_bStopRequested = true;
    if (m_nPlacement == PLACED_IN_LEVEL) {
        BackToStart();
        // For a level-placed roller this switches it off again after SetState switched it on.
        LeavePath();
    } else if (++m_nLoopCounter >= 4) {
        LeavePath();
    }
    m_bLogSoundEnabled = false;
    m_bInView = 0;
    if (CSpecialFXManager* fx = EffectsOf(this)) {
        fx->SetSfxShakeScreenSwingForSustainType(0);
        fx->CloseSfxShakeScreen();
    }
    if (IsCarriage())
        ParkFires();
}

// ---------------------------------------------------------------------------
// Along the path

void CActor_RollObject::UpdatePosition()
{
    if (!m_bRolling || m_nState == ROLL_OBJECT_STATE_STOPPED || !HasPath())
        return;
    // Below this test the current index is always less than the end index, so the next point
    // exists.
    if (m_nCurrentIndex >= m_nEndIndex) {
        EndOfPath();
        return;
    }
    const float f = GetCurFrameUseTimeScaleFactor();
    float step = m_fSpeed * f;
    // The bonus of a point holds on the segment that leaves it. With speed 100, bonus 50 and a
    // factor of 1 the step is 150.
    if (m_nSpeedBonus[m_nCurrentIndex] != -1)
        step += (float)m_nSpeedBonus[m_nCurrentIndex] * f;

    const vector3df old = m_vPosition;
    m_vPositionBeforeStep = old;
    const vector3df& p0 = m_vPath[m_nCurrentIndex];
    const vector3df& p1 = m_vPath[m_nCurrentIndex + 1];
    m_vSegmentDirection = unitOrZero(p1 - p0);
    const vector3df tentative = old + m_vSegmentDirection * step;
    const float length = (p1 - p0).getLength();
    // A segment of no length is passed at once, whatever the step.
    const float t = length > 0.0f ? (tentative - p0).getLength() / length : 1.0f;
    // The roller snaps to the next point when less than 1.1 steps remain: at 900 of 1000 with a
    // step of 100, the 100 left is under 110. What is left of the step is dropped, so at most one
    // point is passed in a frame.
    if (old.getDistanceFrom(p1) < 1.1f * step || t >= 1.0f) {
        ++m_nCurrentIndex;
        m_vPosition = p1;
        if (m_pSceneNode)
            m_pSceneNode->setPosition(m_vPosition);
        // The index has already advanced, so the bump belongs to the point just reached.
        if (m_nBump[m_nCurrentIndex] != -1) {
            if (CSpecialFXManager* fx = EffectsOf(this)) {
                SShakeScreenNewStartPrarm shake = {0.0f, 0.957826f, 0.287348f, 200, 0, 0, 20, 0};
                fx->OpenSfxShakeScreenNew(shake);
            }
            props::PlaySound(kBumpSound);
        }
        return;
    }
    // The spline gives the real position, so the roller can curve between points although the step
    // was measured along the straight segment.
    m_vPosition = m_Spline.GetPosition(m_nCurrentIndex, m_nCurrentIndex + 1, t);
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}

void CActor_RollObject::EndOfPath()
{
    // Kind 2 stays standing at the end of its path, and the flag set here is what Save records.
    if (m_nRollKind == 2) {
        SetState(ROLL_OBJECT_STATE_STOPPED, 0);
        m_bStoppedAtEnd = true;
        return;
    }
    // Three calls sink the roller and the fourth goes on below. A run-time roller is not put back
    // at the start, so from a count of zero it goes through four such rounds, 12 drops or 3600
    // units, before it leaves.
    if (m_nSinkCounter <= 2) {
        ++m_nSinkCounter;
        m_vPosition.Y -= kSinkStep;
        if (m_pSceneNode)
            m_pSceneNode->setPosition(m_vPosition);
        return;
    }
    m_nSinkCounter = 0;
    if (m_nPlacement == PLACED_IN_LEVEL) {
        BackToStart();
        // Without a request to stop, a level-placed roller simply begins its path again.
        if (m_bStopRequested)
            LeavePath();
    } else if (++m_nLoopCounter >= 4) {
        LeavePath();
    }
    if (IsLog())
        m_bLogSoundEnabled = false;
}

void CActor_RollObject::UpdateRotateAndPosition()
{
    // A roller that is not moving is only placed; it is neither turned nor tested for hits.
    if (!m_bMoving) {
        if (m_pSceneNode)
            m_pSceneNode->setPosition(m_vPosition);
        return;
    }
    UpdatePosition();
    if (m_pSceneNode) {
        vector3df back = m_vPositionBeforeStep - m_vPosition;
        // The height is left out so that slopes and sinking do not tilt the model.
        back.Y = 0.0f;
        m_pSceneNode->setRotation(RotationFromTo(unitOrZero(back), vector3df(0.0f, 0.0f, -1.0f)));
    }
    // Follows the step, so hits are judged from the new position.
    UpdateAttack();
}

// ---------------------------------------------------------------------------
// Hits

vector3df CActor_RollObject::BackDirection() const
{
    // Points from the last point passed to the one before it and keeps that segment's length, so a
    // caller that needs a unit vector must normalise. Before a second point is reached, the
    // reversed segment direction stands in.
    if (m_nCurrentIndex >= 1 && m_nCurrentIndex <= m_nLastIndex)
        return m_vPath[m_nCurrentIndex - 1] - m_vPath[m_nCurrentIndex];
    return -m_vSegmentDirection;
}

// The result points to a member that the next call overwrites, which is why Reaches copies it.
zoz::core::aabbox3df* CActor_RollObject::GetAttackBox()
{
    if (!IsCarriage())
        return nullptr;
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-900.0f, -400.0f, -900.0f),
                            m_vPosition + vector3df(900.0f, 1300.0f, 900.0f));
    return &m_AttackBox;
}

bool CActor_RollObject::Reaches(CActorBase* target)
{
    if (m_nType == TYPE_BOULDER) {
        const vector3df a = BackDirection();
        // A horizontal vector across the path, so the first test limits the sideways distance. A
        // target 500 ahead and 200 aside is about 539 away and is hit; one 400 aside is missed.
        const vector3df n = unitOrZero(vector3df(a.Z, 0.0f, -a.X));
        const vector3df d = target->m_vPosition - m_vPosition;
        return std::fabs(d.dotProduct(n)) < 300.0f && d.getLength() < 600.0f;
    }
    if (m_nType == TYPE_LOG) {
        // Unlike the boulder, the log limits the distance along the path, so it reaches wide to
        // both sides. A target at the same height, 100 ahead and 500 aside, is hit, while one 400
        // ahead is missed.
        const vector3df a = unitOrZero(BackDirection());
        vector3df point = target->m_vPosition;
        if (target->m_nType == 1 || target->m_nType == 116)
            if (CActor_Hero* hero = dynamic_cast<CActor_Hero*>(target))
                point = hero->curPosition;
        const vector3df d = point - m_vPosition;
        return std::fabs(d.dotProduct(a)) < 300.0f && std::fabs(point.Y - m_vPosition.Y) < 80.0f
               && d.getLength() < 600.0f;
    }
    if (!IsCarriage())
        return false;
    const aabbox3df box = *GetAttackBox();
    // A target of this type is tested by three points, its position and 100 to either side along
    // the rolling direction, instead of by a box.
    if (target->m_nType == 9) {
        const vector3df& p = target->m_vPosition;
        const vector3df along = m_vSegmentDirection * 100.0f;
        return pointInBox(box, p) || pointInBox(box, p - along) || pointInBox(box, p + along);
    }
    // Type 1 is tested without asking IsAttackAble; the others must agree to be attacked. A target
    // without a box is not reached.
    if (target->m_nType != 1 && !target->IsAttackAble(1))
        return false;
    aabbox3df* body = target->GetBeAttackBox();
    return body && BoxesOverlap(box, *body);
}

// Nothing here remembers earlier hits, so a target is hit again in each frame in which it stays in
// reach.
void CActor_RollObject::UpdateAttack()
{
    if (!m_bRolling)
        return;
    CActorsManager* actors = ActorsManagerOf(this);
    if (!actors)
        return;
    ATTACK_PARAM hit;
    hit.kind = 6;
    hit.damage = m_nDamage;
    hit.attacker = this;
    if (CActor_Hero* hero = actors->GetHero()) {
        if (Reaches(hero)) {
            // A carriage sets the hit points of a type 1 hero to zero whatever the damage property
            // says; other cases go through the usual attack.
            if (IsCarriage() && hero->m_nType == 1)
                hero->METHOD_SETHP(0);
            else
                hero->BeAttacked(&hit);
        }
    }
    for (int i = 0; actors->m_ppActors && i < actors->m_nActorCount; ++i) {
        CActorBase* target = actors->m_ppActors[i];
        if (!target || target == this)
            continue;
        const int type = target->m_nType;
        if (type != 8 && type != 9 && type != 28 && type != 30 && type != 47)
            continue;
        if (!target->IsActivate() || !Reaches(target))
            continue;
        // A trunk is marked as destroyed directly and takes no damage value.
        if (type == 9) {
            if (CActor_Deck* trunk = dynamic_cast<CActor_Deck*>(target))
                trunk->SetBlockTrunkDestoryed();
        } else {
            target->BeAttacked(&hit);
        }
    }
}

// ---------------------------------------------------------------------------
// Frame

void CActor_RollObject::UpdateForCameraClip()
{
    CalculateToHeroDistance();
    SetVisiable(true);
    if (!IsCarriage())
        return;
    // Keeps the body of a stopped carriage at its position and the carriage itself switched on.
    if (m_nState == ROLL_OBJECT_STATE_STOPPED && m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = m_vPosition;
        m_pPhysicsGeom->UpdateAABB();
        m_bNoCameraClip = true;
        SetActive(true);
    }
    // Only provisional within Update: UpdateShadow runs later in the same frame and hides the
    // shadow again if the carriage is not rolling.
    if (m_pShadowNode)
        m_pShadowNode->setVisible(true);
    ShowFires();
}

void CActor_RollObject::ParkFires()
{
    for (CSfxBaleFireParticle* fire : m_pFires)
        fire->SetPosition(m_vPosition + vector3df(0.0f, kFireParkHeight, 0.0f));
}

void CActor_RollObject::ShowFires()
{
    for (CSfxBaleFireParticle* fire : m_pFires)
        showParticleNodes(fire, true);
}

void CActor_RollObject::MoveFires()
{
    // The offsets are added along the world axes and do not turn with the carriage. The list has
    // to grow with FIRE_COUNT.
    const vector3df offsets[FIRE_COUNT] = {vector3df(200, 900, -200), vector3df(-200, 900, -200),
                                           vector3df(-200, 500, 600), vector3df(200, 500, 600)};
    for (int i = 0; i < FIRE_COUNT; ++i)
        m_pFires[i]->SetPosition(m_vPosition + offsets[i]);
}

void CActor_RollObject::UpdateShadow()
{
    if (!m_pShadowNode)
        return;
    if (!m_bRolling) {
        m_pShadowNode->setVisible(false);
        return;
    }
    // The roller's own height serves when no ground is found. The shadow is then placed 20 above
    // the chosen height, clear of the surface.
    float ground = m_vPosition.Y;
    CBackGround* bg = m_pBackGround;
    float height = 0.0f;
    if (bg && bg->GetHeight(m_vPosition.X, m_vPosition.Z, 65535.0f, &height, this, nullptr, nullptr, 1))
        ground = height;
    m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + 20.0f, m_vPosition.Z));
    m_pShadowNode->setScale(vector3df(5.0f, 1.0f, 5.0f));
    m_pShadowNode->setVisible(true);
}

void CActor_RollObject::FollowSmoke()
{
    if (m_pRollSmoke && m_bRolling && m_bMoving)
        m_pRollSmoke->SetPosition(m_vPosition + vector3df(100.0f, 0.0f, 1000.0f));
}

void CActor_RollObject::UpdateForSound()
{
    CActor_Hero* hero = HeroOf(this);
    const float dy = hero ? std::fabs(hero->m_vPosition.Y - m_vPosition.Y) : 0.0f;
    // At exactly 4000 away, or exactly 1000 above or below, neither test holds and an enabled log
    // keeps the share it has or lacks. The sound can be requested every frame because a share
    // already held is not taken twice.
    const bool inReach = hero && m_fDistanceToHero < 4000.0f && dy < 1000.0f;
    const bool outOfReach = !hero || m_fDistanceToHero > 4000.0f || dy > 1000.0f;
    if (m_bLogSoundEnabled && inReach)
        takeLoopShare(m_bLogSoundPlaying, kLogRollSound);
    else if (outOfReach || !m_bLogSoundEnabled)
        StopLogLoop();
}

void CActor_RollObject::Update()
{
    // A thrown roller that has ended waits, inert, for the manager to delete it.
    if (m_nPlacement == PLACED_AT_RUN_TIME && !IsActivate())
        return;
    if (m_bInCinematic) {
        UpdateCinematic();
        UpdateForCameraClip();
    } else {
        // Comes first because it refreshes the distance to the hero, which UpdateForSound needs at
        // the end of the frame.
        UpdateForCameraClip();
        if (m_nPlacement == PLACED_IN_LEVEL)
            CActorBase::Update();
        UpdateRotateAndPosition();
        FollowSmoke();
    }
    // Done after the movement, so that fires and shadow do not lag a frame behind.
    if (IsCarriage()) {
        MoveFires();
        UpdateShadow();
    }
    if (IsLog())
        UpdateForSound();
}

// ---------------------------------------------------------------------------
// Status save

void CActor_RollObject::Save(void* buffer, int* size)
{
    *size = IsCarriage() ? SAVE_SIZE : 0;
    // With a null buffer only the size is reported.
    if (!buffer || !IsCarriage())
        return;
    // Load does not read this first value; the flag and the position follow it in the order Load
    // expects.
    SetStatusRecordInt(buffer, 0, 0);
    SetStatusRecordInt(buffer, 1, m_bStoppedAtEnd ? 1 : 0);
    SetStatusRecordFloat(buffer, 2, m_vPosition.X);
    SetStatusRecordFloat(buffer, 3, m_vPosition.Y);
    SetStatusRecordFloat(buffer, 4, m_vPosition.Z);
}

void CActor_RollObject::Load(void* buffer, int* size)
{
    // Matches Save, which writes nothing for boulders and logs.
    if (!IsCarriage()) {
        *size = 0;
        return;
    }
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    const bool stopped = StatusRecordInt(buffer, 1) != 0;
    const vector3df at(StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3), StatusRecordFloat(buffer, 4));
    // A carriage restored nowhere would put its body outside the collision
    // world's grid: the record is refused.
    if (stopped && !(std::isfinite(at.X) && std::isfinite(at.Y) && std::isfinite(at.Z))) {
        *size = -1;
        return;
    }
    m_bStoppedAtEnd = stopped;
    // A carriage that was not stopped at its end is not restored to its saved position.
    if (!stopped)
        return;
    // Set before SetState, since MakeObstacle puts the body where the carriage stands.
    m_vPosition = at;
    m_bInView = 0;
    SetVisiable(true);
    SetActive(true);
    SetState(ROLL_OBJECT_STATE_STOPPED, 0);
}
