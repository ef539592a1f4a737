/*
 * Runs projectiles that fly an arc, and what each does on landing: a fire brand just ends, an
 * apple burns, a fire stone bursts, and a fireball lays a row of fires without flying at all.
 * InitForCreate stores the course and calls EnterState, which starts the movement and reads that
 * course, so the order matters. Update then runs UpdateState, which advances the arc, tests for
 * hits and changes state, and finally places the node. The derived classes extend or replace these
 * steps and choose through the landing kind what the base does at the target's height.
 */
#include "CActor_WeaponParabola.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGameCamera.h"
#include "CSpecialFXManager.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_ActorParticles.h"
#include "SFX_TrailSceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const float kAimGravity = 0.0098f;
const float kAppleGravity = 0.0196f;
// The aim solver does not read its speed argument.
const float kAimSpeed = 500.0f;
const float kLocalHalfSize = 40.0f;
const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;
const vector3df kUp(0.0f, 1.0f, 0.0f);
// The direction every fire of the fireball burns in.
const vector3df FIRE_UP_SPEED(0.0f, 0.5f, 0.0f);
const int kLavaSound = 372;

void loadFireTail(CSFX_FireTailParticle* tail, CActorBase* owner, bool& loaded)
{
    if (!tail || loaded)
        return;
    tail->m_pGame = GameOf(owner);
    tail->Load();
    loaded = true;
}

// Takes the pointer by reference and clears it, so that a second release does nothing.
void releaseFireTail(CSFX_FireTailParticle*& tail)
{
    if (!tail)
        return;
    tail->Unload();
    delete tail;
    tail = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The arc

IActor_WeaponParabola::IActor_WeaponParabola(float gravity, bool trail)
    : m_bTrail(trail)
    , m_AttackBox(-kLocalHalfSize, -kLocalHalfSize, -kLocalHalfSize, kLocalHalfSize, kLocalHalfSize, kLocalHalfSize)
    , m_LocalAttackBox(m_AttackBox)
{
    m_pParabola = static_cast<CActor_AIParabolaMove*>(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity));
    // Made even when trail is false; m_bTrail decides whether it is started and fed. It needs a
    // scene manager, hence the null tests elsewhere.
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
        m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
}

IActor_WeaponParabola::~IActor_WeaponParabola()
{
    delete m_pParabola;
    if (m_pTrail) {
        // Taken out of the effects manager before the drop, so that the manager does not keep a
        // pointer to a node that may be gone.
        if (m_bTrailRegistered)
            if (CSpecialFXManager* fx = EffectsOf(this))
                fx->RemoveTrailSfx(m_pTrail);
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
}

void IActor_WeaponParabola::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
    EnterState(STATE_CREATED);
}

// Runs again for each launch: the trail is restarted every time, but added to the effects manager
// once.
void IActor_WeaponParabola::InitForAll()
{
    m_bNoCameraClip = true;
    AddNodeToScene();
    if (!m_bTrail || !m_pTrail)
        return;
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/red_trace.tga"));
    m_pTrail->Start(STrailStartParam::GetFlyStoneTrailParam());
    // Registered once, so that the destructor's one removal leaves no slot behind.
    if (!m_bTrailRegistered)
        if (CSpecialFXManager* fx = EffectsOf(this)) {
            fx->AddTrailSfx(m_pTrail);
            m_bTrailRegistered = true;
        }
}

void IActor_WeaponParabola::InitForCreate(vector3df& start, vector3df& target, vector3df extra)
{
    InitForAll();
    SetActive(true);
    m_vStart = start;
    m_vTarget = target;
    m_vSpread = extra;
    m_vPosition = start;
    if (m_pSceneNode)
        m_pSceneNode->setPosition(start);
    SetVisiable(true);
    EnterState(STATE_FLYING);
}

void IActor_WeaponParabola::FinishTrail()
{
    if (m_pTrail)
        m_pTrail->m_bFadeOut = true;
}

// The move object takes speed and unit direction apart: (3, 4, 0) becomes 5 and (0.6, 0.8, 0). A
// zero velocity gives zero for both.
void IActor_WeaponParabola::StartFlight(const vector3df& velocity)
{
    if (!m_pParabola)
        return;
    CActor_AIParabolaMove::InitParam flight;
    flight.start = m_vStart;
    flight.speed = velocity.getLength();
    flight.direction = props::UnitOrZero(velocity);
    m_pParabola->Initialize(&flight);
}

// The solver fills in the velocity that StartFlight uses. The gravity here must equal the one
// m_pParabola works with, or the arc flown is not the arc aimed.
void IActor_WeaponParabola::Launch(float gravity)
{
    vector3df velocity;
    CActor_AIParabolaMove::CalcAimAt(m_vStart, m_vTarget, m_vSpread, kAimSpeed, velocity, gravity, true);
    StartFlight(velocity);
}

// A derived class may call this and then add to it, or set m_nState itself and leave it out. A
// state with no case here, such as STATE_CREATED, is just recorded.
void IActor_WeaponParabola::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_FLYING: Launch(kAimGravity); break;
    case STATE_LYING:
        m_nLyingTime = 0;
        FinishTrail();
        break;
    case STATE_LANDED: FinishTrail(); break;
    case STATE_ENDED:
        FinishTrail();
        SetVisiable(false);
        SetActive(false);
        break;
    default: break;
    }
}

bool IActor_WeaponParabola::HitHero(const aabbox3df& box, int kind, int damage)
{
    return HitHeroIfTouching(HeroOf(this), box, this, 0, kind, damage) != HERO_CONTACT_NONE;
}

bool IActor_WeaponParabola::CheckForAttack() { return HitHero(*GetAttackBox(), 0, 10); }

// Only the result 2 counts as a hit here; other results, and a missing actors manager, give false.
bool IActor_WeaponParabola::HitOthers(int kind, int damage)
{
    CActorsManager* actors = ActorsManagerOf(this);
    if (!actors)
        return false;
    aabbox3df* box = GetAttackBox();
    ATTACK_PARAM hit = props::AttackAtCentre(*box, kind, damage, this);
    return actors->CheckAttckByAttackBox(box, this, &hit, nullptr, -1, -1) == 2;
}

// Rebuilt on each call from the local box, so it follows the position: at x = 100 a half size of
// 40 gives 60 to 140. The pointer is to a member that the next call overwrites.
aabbox3df* IActor_WeaponParabola::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_LocalAttackBox.MinEdge + m_vPosition, m_LocalAttackBox.MaxEdge + m_vPosition);
    return &m_AttackBox;
}

void IActor_WeaponParabola::UpdateState()
{
    switch (m_nState) {
    case STATE_FLYING: {
        if (m_pParabola) {
            m_pParabola->Update((int)m_fFrameTime);
            m_vPosition = m_pParabola->m_vPosition;
        }
        if (m_bTrail && m_pTrail)
            m_pTrail->AddTrackPointWithNormal(m_vPosition, kUp);
        if (CheckForAttack()) {
            // Runs while the state is still STATE_FLYING and the position is that of the hit, so a
            // derived class can show its burst there.
            ProcessAttacking();
            EnterState(STATE_ENDED);
        }
        // A projectile that hit still comes down when it reached the
        // target's height in the same update: its landing follows the end.
        if (m_vPosition.Y <= m_vTarget.Y) {
            // Lifted 10 units above the target's height, which the last step may have passed: for
            // a target at 0, a projectile at -7 is put at 10. The landing effects then use this
            // place.
            m_vPosition.Y = m_vTarget.Y + 10.0f;
            switch (m_nLandingKind) {
            case LAND_ENDS: EnterState(STATE_ENDED); break;
            case LAND_LIES: EnterState(STATE_LYING); break;
            case LAND_OWN_EFFECT: EnterState(STATE_LANDED); break;
            default: break;
            }
        }
        break;
    }
    case STATE_LYING:
        m_nLyingTime += (int)m_fFrameTime;
        // The projectile is hidden while the remainder is BLINK_HIDDEN or less and shown for the
        // rest of each BLINK_PERIOD.
        if (m_nLyingTime <= LYING_TIME)
            SetVisiable(m_nLyingTime % BLINK_PERIOD > BLINK_HIDDEN);
        else
            EnterState(STATE_ENDED);
        break;
    default: break;
    }
}

void IActor_WeaponParabola::Update()
{
    UpdateState();
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// Fire brand

CActor_WeaponFireBrand::CActor_WeaponFireBrand() : IActor_WeaponParabola(kAimGravity, true)
{
    m_nLandingKind = LAND_OWN_EFFECT;
}

void CActor_WeaponFireBrand::InitForAll()
{
    // Loaded before the base step so that AddNodeToScene there has a node to add.
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/firebrands.bdae");
    IActor_WeaponParabola::InitForAll();
    SetCurrentAnimation(0, true);
}

void CActor_WeaponFireBrand::EnterState(int state)
{
    IActor_WeaponParabola::EnterState(state);
    // A brand leaves nothing on the ground, so landing passes at once into the end.
    if (state == STATE_LANDED)
        IActor_WeaponParabola::EnterState(STATE_ENDED);
}

// ---------------------------------------------------------------------------
// Apple

IActor_WeaponApple::IActor_WeaponApple() : IActor_WeaponParabola(kAppleGravity, true)
{
    m_nLandingKind = LAND_OWN_EFFECT;
    m_nRemoveDelay = LINGER_FRAMES;
}

IActor_WeaponApple::~IActor_WeaponApple() { props::ReleaseNode(m_Effect.pNode); }

void IActor_WeaponApple::InitForAll()
{
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene("Actors/ball_s.bdae");
        if (m_pSceneNode)
            m_pSceneNode->setScale(vector3df(10.0f, 10.0f, 10.0f));
    }
    IActor_WeaponParabola::InitForAll();
    m_bNoCameraClip = true;
    SetVisiable(true);
    if (m_Effect.pNode)
        return;
    m_Effect.pNode = LoadActorScene("Actors/witch_apple_effect.bdae");
    m_Effect.pTimeline = props::FirstTimeline(m_Effect.pNode);
    if (m_Effect.pTimeline) {
        m_Effect.pTimeline->jumpTo(0);
        m_Effect.pTimeline->setLoop(false);
    }
    props::AddToSceneRoot(m_Effect.pNode);
    if (m_Effect.pNode)
        m_Effect.pNode->setVisible(true);
}

void IActor_WeaponApple::InitForCreate(vector3df& start, vector3df& target, vector3df spread)
{
    IActor_WeaponParabola::InitForCreate(start, target, spread);
    // The actors manager gives every run-time actor its own linger count
    // after InitForTemp; the apple keeps its own.
    m_nRemoveDelay = LINGER_FRAMES;
}

void IActor_WeaponApple::EnterState(int state)
{
    // The base goes first: it hides and deactivates on the end, and on flying it launches with
    // kAimGravity, which the case below replaces.
    IActor_WeaponParabola::EnterState(state);
    switch (state) {
    case STATE_FLYING:
        // Aimed again under the apple's own gravity, with a new random offset.
        Launch(kAppleGravity);
        break;
    case STATE_LANDED:
        // An apple that hit on its way down has ended first and taken its
        // burn out of the scene: the burn it lands in must show.
        if (m_Effect.pNode && !m_Effect.pNode->getParent())
            props::AddToSceneRoot(m_Effect.pNode);
        if (m_Effect.pNode) {
            m_Effect.pNode->setPosition(m_vPosition);
            m_Effect.pNode->setVisible(true);
        }
        if (m_Effect.pTimeline) {
            m_Effect.pTimeline->setClip(0);
            m_Effect.pTimeline->setLoop(false);
            // The callback gets m_Effect as its user data. UpdateState holds the apple in the
            // landed state until m_Effect.bFree is true, so the flag is cleared below for this
            // burn.
            m_Effect.pTimeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
            m_Effect.pTimeline->EndCallbackUserData = &m_Effect;
        }
        m_Effect.bFree = false;
        // Hides only the ball; the actor stays active so that its burn can go on hurting.
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        break;
    case STATE_ENDED:
        if (m_Effect.pNode) {
            m_Effect.pNode->setVisible(false);
            // Taken out of the scene but not released; the pointer stays for a later landing and
            // for the destructor.
            m_Effect.pNode->remove();
        }
        break;
    default: break;
    }
}

void IActor_WeaponApple::UpdateState()
{
    // The base may land the apple in this very call, and the burn then hurts from the same update.
    IActor_WeaponParabola::UpdateState();
    if (m_nState != STATE_LANDED)
        return;
    if (m_Effect.bFree) {
        EnterState(STATE_ENDED);
        return;
    }
    // The burn hurts the hero every update he stands in it.
    HitHero(*GetAttackBox(), 8, 10);
}

// ---------------------------------------------------------------------------
// Fire stone

IActor_WeaponFireStone::IActor_WeaponFireStone()
    : IActor_WeaponParabola(kAimGravity, false)
    , m_pFireTail(new CSFX_FireTailParticle)
{
    m_nLandingKind = LAND_OWN_EFFECT;
}

IActor_WeaponFireStone::~IActor_WeaponFireStone() { releaseFireTail(m_pFireTail); }

void IActor_WeaponFireStone::InitForAll()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/laveball.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(m_vScale);
    IActor_WeaponParabola::InitForAll();
    ModifyMaterialType(m_pSceneNode, "all_add", kAdditive);
    // Only the x scale sizes the box, the same on all axes: a scale of 2 gives a half size of 80.
    const float half = kLocalHalfSize * m_vScale.X;
    m_LocalAttackBox = aabbox3df(-half, -half, -half, half, half, half);
    SetCurrentAnimation(0, true);
    loadFireTail(m_pFireTail, this, m_bFireTailLoaded);
}

// Reads its arguments differently from the base: the second is the starting velocity, not a
// target, and the third is gravity, of which only the length is used. The base version is not
// called, since it would take the velocity for a target point.
void IActor_WeaponFireStone::InitForCreate(vector3df& start, vector3df& velocity, vector3df gravity)
{
    InitForAll();
    SetActive(true);
    // It comes down where it returns to its start height.
    m_vStart = m_vTarget = start;
    m_vVelocity = velocity;
    m_vGravity = gravity;
    m_vPosition = start;
    if (m_pSceneNode)
        m_pSceneNode->setPosition(start);
    SetVisiable(true);
    // Must come before EnterState, which compares this distance with SOUND_REACH to decide on the
    // sound.
    CalculateToHeroDistance();
    EnterState(STATE_FLYING);
}

void IActor_WeaponFireStone::EnterState(int state)
{
    // Flying and landing are handled here alone; the base's flying case would aim at m_vTarget,
    // which is the start, and discard the given velocity.
    switch (state) {
    case STATE_FLYING:
        // Set before the launch so that the arc uses this stone's gravity, not the one from the
        // constructor.
        if (m_pParabola)
            m_pParabola->m_fGravity = m_vGravity.getLength();
        StartFlight(m_vVelocity);
        m_nState = STATE_FLYING;
        if (m_pFireTail)
            m_pFireTail->Play(m_vPosition, props::UnitOrZero(m_vVelocity) * -0.6f, true);
        if (m_fDistanceToHero < SOUND_REACH)
            props::PlaySoundChannel(kLavaSound);
        break;
    case STATE_LANDED: {
        m_nState = STATE_LANDED;
        m_nBlastTime = 0;
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        if (m_pFireTail)
            m_pFireTail->Stop();
        CSpecialFXManager* fx = EffectsOf(this);
        PlayPoolSprite(fx ? fx->GetLavaBombEffectSprite() : nullptr, CameraOf(this), m_vPosition);
        break;
    }
    default: IActor_WeaponParabola::EnterState(state); break;
    }
}

bool IActor_WeaponFireStone::CheckForAttack()
{
    // The other actors are tested only when the hero was not hit.
    return IActor_WeaponParabola::CheckForAttack() || HitOthers(11, 20);
}

void IActor_WeaponFireStone::ProcessAttacking()
{
    CSpecialFXManager* fx = EffectsOf(this);
    if (SSfx3DSprite* burst = fx ? fx->GetLavaBombEffectSprite() : nullptr)
        burst->PlayAt(m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
}

void IActor_WeaponFireStone::UpdateState()
{
    IActor_WeaponParabola::UpdateState();
    CalculateToHeroDistance();
    switch (m_nState) {
    case STATE_FLYING:
        if (m_pFireTail)
            m_pFireTail->SetPosition(m_vPosition);
        break;
    case STATE_LANDED: {
        m_nBlastTime += (int)m_fFrameTime;
        if (m_nBlastTime > BLAST_END) {
            EnterState(STATE_ENDED);
            break;
        }
        CActor_Hero* hero = HeroOf(this);
        // The blast can hurt once its time is past BLAST_START and until BLAST_END. It strikes at
        // most once, since a hit ends the stone; past BLAST_END the stone ends without one.
        if (m_nBlastTime > BLAST_START && hero && m_fDistanceToHero < BLAST_REACH && hero->IsAttackAble(0)) {
            ATTACK_PARAM blast;
            blast.kind = 0;
            blast.damage = 20;
            blast.attacker = this;
            hero->BeAttacked(&blast);
            EnterState(STATE_ENDED);
        }
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Fireball

IActor_WeaponFireBall::IActor_WeaponFireBall() : IActor_WeaponParabola(kAimGravity, true)
{
    m_nLandingKind = LAND_OWN_EFFECT;
    for (CSFX_FireTailParticle*& fire : m_pFires)
        fire = new CSFX_FireTailParticle;
}

IActor_WeaponFireBall::~IActor_WeaponFireBall()
{
    for (CSFX_FireTailParticle*& fire : m_pFires)
        releaseFireTail(fire);
    for (SSfx3DSprite& copy : m_Copies)
        props::ReleaseNode(copy.pNode);
}

void IActor_WeaponFireBall::InitForAll()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/skeleton_witch_fireball.bdae");
    IActor_WeaponParabola::InitForAll();
    SetCurrentAnimation(0, true);
    if (!m_bFiresLoaded) {
        for (CSFX_FireTailParticle* fire : m_pFires) {
            bool loaded = false;
            loadFireTail(fire, this, loaded);
        }
        m_bFiresLoaded = true;
    }
    for (SSfx3DSprite& copy : m_Copies) {
        // A copy that failed to load is tried again on the next call.
        if (copy.pNode)
            continue;
        copy.pNode = LoadActorScene("Actors/skeleton_witch_fireball.bdae");
        if (!copy.pNode)
            continue;
        copy.pNode->setScale(vector3df(3.0f, 3.0f, 3.0f));
        copy.pTimeline = props::FirstTimeline(copy.pNode);
        if (copy.pTimeline) {
            copy.pTimeline->jumpTo(0);
            copy.pTimeline->setLoop(false);
        }
        props::AddToSceneRoot(copy.pNode);
        copy.pNode->setVisible(false);
    }
}

void IActor_WeaponFireBall::InitForCreate(vector3df& start, vector3df& target, vector3df unused)
{
    InitForAll();
    SetActive(true);
    m_vStart = start;
    m_vTarget = target;
    m_vSpread = unused;
    // Only the horizontal part counts, so the row of fires stays level: from (0, 50, 0) to (300,
    // 0, 400) gives (0.6, 0, 0.8).
    m_vDirection = props::UnitOrZero(vector3df(target.X - start.X, 0.0f, target.Z - start.Z));
    m_vPosition = start + m_vDirection * (float)FIRE_START;
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    SetVisiable(true);
    // Enters the landed state directly, which lights the first fire; there is no arc.
    EnterState(STATE_LANDED);
}

// Must give the same counts as the choice at the top of EnterState. UpdateState takes 0 to mean
// that no fire is burning.
int IActor_WeaponFireBall::FiresPlaced() const
{
    switch (m_nState) {
    case STATE_LANDED: return 1;
    case STATE_FIRE_2: return 2;
    case STATE_FIRE_3: return 3;
    case STATE_FIRE_4: return 4;
    case STATE_FIRE_5: return 5;
    default: return 0;
    }
}

void IActor_WeaponFireBall::EnterState(int state)
{
    const int placed = state == STATE_LANDED ? 1
                       : state == STATE_FIRE_2 ? 2
                       : state == STATE_FIRE_3 ? 3
                       : state == STATE_FIRE_4 ? 4
                       : state == STATE_FIRE_5 ? 5
                                               : 0;
    // Past this test and the return for STATE_FIRE_OUT, placed is at least 1; otherwise newest
    // would be -1 and index outside the arrays.
    if (placed == 0 && state != STATE_FIRE_OUT) {
        IActor_WeaponParabola::EnterState(state);
        return;
    }
    m_nState = state;
    m_nTimer = 0;
    if (state == STATE_FIRE_OUT) {
        m_nWaitTimer = 0;
        return;
    }
    if (state == STATE_LANDED && m_pSceneNode)
        m_pSceneNode->setVisible(false);
    // The fires already burning move one step on; the newest starts at the
    // position, and the next copy of the ball shows where the first fire is.
    const int newest = placed - 1;
    // In STATE_FIRE_3, newest is 2: fire 0 moves to two steps ahead, fire 1 to one step, and fire
    // 2 starts at the position. Copy 2 appears two steps ahead, while copies 0 and 1 stay where
    // they were.
    for (int i = 0; i < newest; ++i)
        if (m_pFires[i])
            m_pFires[i]->SetPosition(m_vPosition + m_vDirection * (float)(FIRE_STEP * (newest - i)));
    if (m_pFires[newest])
        m_pFires[newest]->Play(m_vPosition, FIRE_UP_SPEED, true);
    SSfx3DSprite& copy = m_Copies[newest];
    if (copy.pNode) {
        copy.pNode->setPosition(m_vPosition + m_vDirection * (float)(FIRE_STEP * newest));
        copy.pNode->setVisible(true);
    }
    if (state == STATE_LANDED && copy.pTimeline)
        copy.pTimeline->jumpTo(0);
}

// The result is ignored, so a fire that touches the hero goes on burning.
void IActor_WeaponFireBall::AttackForHero(const aabbox3df& box) { HitHero(box, 14, 20); }

bool IActor_WeaponFireBall::CheckForAttack()
{
    return IActor_WeaponParabola::CheckForAttack() || HitOthers(14, 20);
}

void IActor_WeaponFireBall::UpdateState()
{
    IActor_WeaponParabola::UpdateState();
    const int placed = FiresPlaced();
    if (placed > 0) {
        CActorsManager* actors = ActorsManagerOf(this);
        for (int i = 0; i < placed; ++i) {
            CSFX_FireTailParticle* fire = m_pFires[i];
            if (!fire)
                continue;
            fire->Update();
            aabbox3df* burn = fire->GetBoundingBox();
            if (!burn)
                continue;
            AttackForHero(*burn);
            if (!actors)
                continue;
            ATTACK_PARAM hit = props::AttackAtCentre(*burn, 11, 20, this);
            actors->CheckAttckByAttackBox(burn, this, &hit, nullptr, MAGE_TYPE_2, MAGE_TYPE);
        }
        m_nTimer += (int)m_fFrameTime;
        // Each fire state lasts until the timer passes SPREAD_TIME, and EnterState sets the timer
        // back to 0, so the five states together take a little over five times that.
        if (m_nTimer > SPREAD_TIME) {
            if (m_nState != STATE_FIRE_5) {
                // STATE_FIRE_2 to STATE_FIRE_5 must be consecutive values for the + 1 to work; the
                // step from STATE_LANDED is written out.
                EnterState(m_nState == STATE_LANDED ? STATE_FIRE_2 : m_nState + 1);
            } else {
                for (CSFX_FireTailParticle* fire : m_pFires)
                    if (fire)
                        fire->Stop();
                for (SSfx3DSprite& copy : m_Copies)
                    if (copy.pNode)
                        copy.pNode->setVisible(false);
                EnterState(STATE_FIRE_OUT);
            }
        }
        return;
    }
    if (m_nState == STATE_FIRE_OUT) {
        // No fire is updated or hurts anyone now; the actor only stays until WAIT_TIME has passed.
        m_nWaitTimer += (int)m_fFrameTime;
        if (m_nWaitTimer > WAIT_TIME)
            EnterState(STATE_ENDED);
    }
}
