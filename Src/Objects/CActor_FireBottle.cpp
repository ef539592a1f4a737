/*
 * Throws an oil lamp that breaks where it lands and sets a line of fires along a chain of way
 * points, and also holds the emitter that throws such lamps at intervals. The emitter spawns a
 * lamp, loads its fire line and then starts the flight with InitForCreate. In the lamp,
 * UpdateState carries it from flight through shattering to burning, while UpdateFireTrace lights
 * the points on its own timer. The two meet in STATE_BURNING, which ends once the shatter clip and
 * the fire line are both over.
 */
#include "CActor_FireBottle.h"

#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CGameObjects.h"
#include "CSpecialFXManager.h"
#include "CZozDevice.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"
#include "SFX_TrailSceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const float kGravity = 0.0098f;
// The lamp lands this far above its target's height and rests 30 above it.
const float kLandingReach = 10.0f;
const float kRestHeight = 30.0f;

/// Loads file into record: the node under the scene root, hidden, its clip
/// at frame 0 and played once.
void loadRecord(SSfx3DSprite* record, const char* file)
{
    // A record that already has its node is left alone, so InitForAll can run a second time
    // without loading the model twice.
    if (!record || record->pNode)
        return;
    record->pNode = LoadActorScene(file);
    if (zoz::scene::ITimelineController* timeline = props::FirstTimeline(record->pNode)) {
        record->pTimeline = timeline;
        timeline->jumpTo(0);
        timeline->setLoop(false);
    }
    if (record->pNode) {
        props::AddToSceneRoot(record->pNode);
        record->pNode->setVisible(false);
    }
}

// Taking the pointer by reference lets it be cleared here, so a second call finds null and does
// nothing.
void releaseRecord(SSfx3DSprite*& record)
{
    if (!record)
        return;
    props::ReleaseNode(record->pNode);
    delete record;
    record = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Lamp

CActor_FireBottle::CActor_FireBottle()
    : m_pShatter(new SSfx3DSprite), m_pFireModel(new SSfx3DSprite),
      m_AttackBox(vector3df(-1, -1, -1), vector3df(1, 1, 1))
{
}

CActor_FireBottle::~CActor_FireBottle()
{
    if (m_pTrail) {
        // The trail is taken off the effects manager's list before this actor gives up its own
        // reference to it.
        if (CSpecialFXManager* fx = EffectsOf(this))
            fx->RemoveTrailSfx(m_pTrail);
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
    releaseRecord(m_pShatter);
    releaseRecord(m_pFireModel);
    delete m_pFlightAI;
}

CActor_FireBottle* CActor_FireBottle::CreateTempFireBottle(CGame* game)
{
    // The cast gives null when nothing was spawned or the actor is of another class, so the result
    // has to be tested.
    return dynamic_cast<CActor_FireBottle*>(SpawnTempActor(game, 9996));
}

void CActor_FireBottle::InitEffect()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // The trail is made once and may stay null when there is no scene manager, which is why its
    // users test it.
    if (m_pTrail || !smgr)
        return;
    m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/red_trace.tga"));
    if (CSpecialFXManager* fx = EffectsOf(this))
        fx->AddTrailSfx(m_pTrail);
}

void CActor_FireBottle::InitForAll()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/oil_lamp.bdae");
    AddNodeToScene();
    SetVisiable(true);
    loadRecord(m_pShatter, "Actors/oil_lamp_destroy.bdae");
    loadRecord(m_pFireModel, "Actors/oilfire.bdae");
    if (m_pFireModel->pNode)
        m_pFireModel->pNode->setScale(vector3df(5.0f, 5.0f, 5.0f));
    if (!m_pFlightAI)
        m_pFlightAI = IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, nullptr);
    InitEffect();
    EnterState(STATE_IDLE);
}

void CActor_FireBottle::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
    UpdateRotateAndPosition();
}

void CActor_FireBottle::InitForTemp()
{
    InitForAll();
    SetActive(true);
}

void CActor_FireBottle::LoadFireTrace(int wayPointId)
{
    // A negative id leaves the fire line as it was; on a new lamp that means no points, which
    // UpdateFireTrace treats as finished.
    if (wayPointId < 0)
        return;
    // A looped chain is followed round again: the fire line always gets as
    // many points as the links give, up to its limit.
    const SWayPointChain chain
        = ReadWayPointChain(WayPointOf(this, wayPointId), MAX_FIRE_POINTS, WAYPOINT_LOOP_GOES_ROUND);
    m_nFirePointCount = (int)chain.points.size();
    for (int i = 0; i < m_nFirePointCount; ++i)
        m_vFirePoints[i] = WayPointPosition(chain.points[i]);
    m_nLastFireIndex = m_nFirePointCount - 1;
    // Point 0 counts as lit from the start. The emitter aims the lamp at that same way point, and
    // the fire there comes from entering STATE_BURNING.
    m_nLastLit = 0;
    m_nSegmentTime = 0;
    m_bLineFinished = false;
    if (m_nFirePointCount >= 2)
        m_nSegmentLength = (int)(m_vFirePoints[1] - m_vFirePoints[0]).getLength();
}

void CActor_FireBottle::InitForCreate(vector3df& from, vector3df& to)
{
    vector3df v;
    const float unused = 500.0f;
    // This call fills v with the launch velocity, which is then split into the unit direction and
    // the speed that the flight's parameters ask for. A zero speed gives a zero direction rather
    // than a division by zero.
    CActor_AIParabolaMove::CalcAimAt(from, to, vector3df(50.0f, 50.0f, 50.0f), unused, v, kGravity, true);
    CActor_AIParabolaMove::InitParam flight;
    flight.start = from;
    const float speed = v.getLength();
    flight.direction = speed != 0.0f ? v / speed : vector3df(0.0f, 0.0f, 0.0f);
    flight.speed = speed;
    if (m_pFlightAI)
        m_pFlightAI->Initialize(&flight);
    m_vPosition = from;
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(m_vPosition);
    }
    m_vTarget = to;
    EnterState(STATE_FLYING);
}

void CActor_FireBottle::LightFire(const vector3df& point)
{
    CSpecialFXManager* fx = EffectsOf(this);
    // Without an effects manager or a particle to be had, the point stays unlit and the line
    // carries on.
    if (CSfxBaleFireParticle* fire = fx ? fx->GetBaleFireParticle() : nullptr)
        fire->Play(point, vector3df(0.0f, 1.0f, 0.0f), true);
}

void CActor_FireBottle::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_IDLE:
        m_bBurntOut = false;
        m_bLineFinished = false;
        break;
    case STATE_FLYING:
        if (m_pTrail)
            m_pTrail->Start(STrailStartParam::GetFlyStoneTrailParam());
        SetCurrentAnimation(0, true);
        break;
    case STATE_SHATTERING:
        if (m_pTrail)
            m_pTrail->m_bFadeOut = true;
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        if (m_pShatter->pNode) {
            // The pieces appear at m_vPosition, so the resting place has to be set before this
            // state is entered, as UpdateState does.
            m_pShatter->pNode->setPosition(m_vPosition);
            m_pShatter->pNode->setVisible(true);
        }
        // Marked busy before the clip starts: STATE_BURNING waits for this flag to turn true
        // before it counts the shatter as over.
        m_pShatter->bFree = false;
        if (zoz::scene::ITimelineController* timeline = m_pShatter->pTimeline) {
            timeline->setClip(0);
            timeline->setLoop(false);
            timeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
            timeline->EndCallbackUserData = m_pShatter;
        } else {
            // A shatter that has no clip to play has ended at once.
            m_pShatter->bFree = true;
        }
        break;
    case STATE_BURNING: LightFire(m_vPosition); break;
    case STATE_FINISHED:
        if (m_pShatter->pNode)
            m_pShatter->pNode->setVisible(false);
        if (m_pFireModel->pNode)
            m_pFireModel->pNode->setVisible(false);
        SetActive(false);
        break;
    default: break;
    }
}

aabbox3df* CActor_FireBottle::GetAttackBox()
{
    // A cube of 80 a side around the lamp, rebuilt at each call so that it follows the flight.
    m_AttackBox = aabbox3df(m_vPosition - vector3df(40.0f, 40.0f, 40.0f), m_vPosition + vector3df(40.0f, 40.0f, 40.0f));
    return &m_AttackBox;
}

void CActor_FireBottle::UpdateState()
{
    switch (m_nState) {
    case STATE_FLYING: {
        if (!m_pFlightAI)
            break;
        m_pFlightAI->Update((int)m_fFrameTime);
        IAIStateData flight;
        m_pFlightAI->GetAIStateData(&flight);
        const vector3df p = flight.vec(0);
        // The comparison includes heights below the target, since one update can carry the lamp
        // past it: with the target at 0, a height of -25 also lands and is put at 30. X and Z stay
        // where the flight brought them.
        if (p.Y <= m_vTarget.Y + kLandingReach) {
            m_vPosition = vector3df(p.X, m_vTarget.Y + kRestHeight, p.Z);
            EnterState(STATE_SHATTERING);
        } else {
            m_vPosition = p;
        }
        break;
    }
    // Shattering lasts a single update as a state. The clip plays on while the lamp is already
    // burning, so the fire does not wait for it.
    case STATE_SHATTERING: EnterState(STATE_BURNING); break;
    case STATE_BURNING:
        if (m_pShatter->bFree)
            m_bBurntOut = true;
        // Either part may end first. A long fire line keeps the lamp active after its pieces have
        // settled, because Update is what lights the remaining points.
        if (m_bBurntOut && m_bLineFinished)
            EnterState(STATE_FINISHED);
        break;
    default: break;
    }
}

void CActor_FireBottle::UpdateFireTrace()
{
    if (m_bLineFinished || (m_nState != STATE_BURNING && m_nState != STATE_FINISHED))
        return;
    if (m_nFirePointCount < 2) {
        m_bLineFinished = true;
        return;
    }
    // The division by 100 is between integers: a segment of 450 counts as 4 and burns for 266.68
    // ms, and one shorter than 100 passes on the next update.
    m_nSegmentTime += (int)m_fFrameTime;
    // 100 units of the line burn in a 1/15-second frame.
    if ((float)m_nSegmentTime < (float)(m_nSegmentLength / 100) * 66.67f)
        return;
    ++m_nLastLit;
    LightFire(m_vFirePoints[m_nLastLit]);
    // The check comes before the next length is worked out, which reads the point after this one.
    // With three points the last index is 2, and index 3 must not be read.
    if (m_nLastLit >= m_nLastFireIndex) {
        m_bLineFinished = true;
        return;
    }
    m_nSegmentLength = (int)(m_vFirePoints[m_nLastLit + 1] - m_vFirePoints[m_nLastLit]).getLength();
    // Time left over is dropped, so a long frame lights one point at most.
    m_nSegmentTime = 0;
}

void CActor_FireBottle::UpdateAttack()
{
    // Only a lamp in flight hurts by touch; once it has shattered, this test no longer applies.
    if (m_nState != STATE_FLYING)
        return;
    CActor_Hero* hero = HeroOf(this);
    if (!hero || !hero->IsAttackAble(0))
        return;
    aabbox3df* body = hero->GetBeAttackBox();
    if (!body || !BoxesOverlap(*GetAttackBox(), *body))
        return;
    props::HitHero(hero, this, 0, 10);
    // A lamp broken on the hero lights nothing: its line of fire is over
    // before it starts, however short its first segment.
    m_bLineFinished = true;
    EnterState(STATE_FINISHED);
    // Going straight from flight to the end skips STATE_SHATTERING, where the trail is otherwise
    // told to fade, so it is done here.
    if (m_pTrail)
        m_pTrail->m_bFadeOut = true;
}

void CActor_FireBottle::Update()
{
    // The state goes first, so a lamp that lands in this update adds no trail point and can no
    // longer hit the hero.
    UpdateState();
    UpdateFireTrace();
    if (m_nState == STATE_FLYING && m_pTrail)
        m_pTrail->AddTrackPointWithNormal(m_vPosition + vector3df(0.0f, 120.0f, 0.0f), vector3df(0.0f, 1.0f, 0.0f));
    UpdateAttack();
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// Thrower

void CActor_FireBottleEmitter::Initialize()
{
    CActorBase::Initialize();
    m_Emitter = SIntervalEmitter();
    m_Emitter.onlyWhileVisible = true;
    // 1/15-second frames to milliseconds; a count from the level file past
    // the ints' reach is held at the largest.
    const double period = (double)PROPERTY_GET(1) * 66.67;
    // A property of 30 gives 2000 ms. The limits are tested while the value is still a double,
    // because converting one outside the range of int is undefined.
    m_Emitter.interval = period >= 2147483647.0 ? 2147483647 : period <= -2147483647.0 ? -2147483647 : (int)period;
    m_vTarget = WayPointPosition(WayPointOf(this, m_nWayPoint));
}

void CActor_FireBottleEmitter::METHOD_ACTIVATE(int v)
{
    // Values other than 0 and 1 are ignored.
    if (v == 0 || v == 1)
        m_Emitter.Activate(v);
}

void CActor_FireBottleEmitter::Update()
{
    // Clipping comes first so that the timer is given this update's visibility, not the last
    // one's.
    UpdateForCameraClip();
    if (!m_Emitter.Tick(m_fFrameTime, IsVisiable()))
        return;
    CActor_FireBottle* lamp = CActor_FireBottle::CreateTempFireBottle(GameOf(this));
    if (!lamp)
        return;
    // The fire line starts from the way point that is also the throw's target, so it runs on from
    // where the lamp comes down.
    lamp->LoadFireTrace(m_nWayPoint);
    // InitForCreate takes its points by non-const reference; the copies keep the emitter's own
    // position and target out of its reach.
    vector3df from = m_vPosition;
    vector3df to = m_vTarget;
    lamp->InitForCreate(from, to);
}
