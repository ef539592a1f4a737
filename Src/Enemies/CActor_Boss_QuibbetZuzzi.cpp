/*
 * Runs a flying boss's fight, with m_nState choosing what he does and m_nChaseState tracking his
 * movement beside it. Initialize prepares the model, bodies and counters, and the first
 * UpdateState creates his helper actors before the attacks begin. The watching state is the hub:
 * it starts summons and moves the fight through phases 0, 1 and 2. Hits enter through
 * CheckBeAttached, while level scripts are started by OnMessageCallback and act on him through
 * METHOD_ACTIVATE. Both kinds of damage end in STATE_DIE, whose script event leads towards his
 * removal.
 */
#include "CActor_Boss_QuibbetZuzzi.h"

#include "ActorPatterns.h"
#include "CActor_Enemy.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CEnemy_WitchStandMagic.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CPellixManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "IActor_AI.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SaturatingMath.h"
#include "SFX_AmbientParticles.h"
#include "os.h"

#include <cmath>
#include <cstdio>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// The position in this list is the part number shared by m_pBones and m_pPartBodies.
// CheckBeAttached reports a part as 2 plus that number, so the pelvis at index 2 is reported as 4,
// and reordering the names changes what callers receive.
const char* const kBoneNames[CActor_Boss_QuibbetZuzzi::PARTS] = {"Bip02_L_Hand", "Bip02_R_Hand", "Bip02_Pelvis",
                                                                   "Bip01_Spine"};
const char* const kCloakMaterial = "objlast_Ferrow02";
const float kGroundTop = 65535.0f;

enum {
    MUSIC_FIGHT = 404,
    SOUND_DIE = 297,
    SOUND_HURT = 453,
    SOUND_SHACKLED = 454,
    SOUND_BIG_LIGHT = 456,
    SOUND_SUMMON = 457,
    SOUND_WING = 452,
};

enum {
    ANIM_FLY = 0,
    ANIM_THROW_EGGS = 2,
    ANIM_SUMMON = 3,
    ANIM_SHACKLED = 4,
    ANIM_HURT = 5,
    ANIM_DIE = 6,
    ANIM_THROW_FEATHERS = 17,
    ANIM_CAST = 18,
    ANIM_BIG_LIGHT = 19,
};

/// The watching state's attack interval, in ms.
const float kWatchInterval = 6000.0f;

} // namespace

CActor_Boss_QuibbetZuzzi::CActor_Boss_QuibbetZuzzi()
    : m_pCircleAI(IActor_AI::CreateActorAI(EAAI_ROTATE_MOVE, nullptr)),
      m_BeAttackBox(vector3df(-1, -1, -1), vector3df(1, 1, 1)), m_pButterflies(new CSFX_ButterflyParticle)
{
}

CActor_Boss_QuibbetZuzzi::~CActor_Boss_QuibbetZuzzi()
{
    // The circle AI and the butterflies are created in the constructor and owned here; the
    // butterflies are unloaded before they are deleted.
    delete m_pCircleAI;
    m_pCircleAI = nullptr;
    if (m_pButterflies) {
        m_pButterflies->Unload();
        delete m_pButterflies;
        m_pButterflies = nullptr;
    }
    props::ReleaseNode(m_pShadowNode);
    ReleaseBodies();
}

void CActor_Boss_QuibbetZuzzi::ReleaseBodies()
{
    // Runs on entry to STATE_REMOVED and again from the destructor. Clearing each part pointer
    // keeps the second run from unregistering the same body twice.
    CTavrixPhysics* world = CollisionWorldOf(this);
    for (CTavrixPhysicsGeom*& body : m_pPartBodies) {
        if (body && world)
            world->UnRegisterGeom(body, true);
        body = nullptr;
    }
    RemoveBody(this);
}

// ---------------------------------------------------------------------------
// Start-up

void CActor_Boss_QuibbetZuzzi::Initialize()
{
    CActorBase::Initialize();
    // The scene, the bodies and the shadow are made only where their pointer is still null, so
    // running Initialize again restarts the counters and the state without duplicating them.
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/enemy_goose_anim.bdae");
    AddNodeToScene();
    // The body's centre sits 300 above his position; UpdateRotateAndPosition uses the same offset
    // when it moves the body, so the two have to change together.
    if (!m_pPhysicsGeom)
        props::AddBoxBody(this, m_vPosition + vector3df(0.0f, 300.0f, 0.0f), 100.0f, 200.0f, 100.0f,
                          BODY_FLAGS_SOLID);
    SetVisiable(true);
    m_bNoCameraClip = true;

    LoadWayPoint();
    m_nPhase = 0;
    m_nAttackCounter = 0;
    m_nSummonCounter = 0;
    for (THeldActor<CActorBase>& slot : m_SummonSlots)
        slot.Reset();
    m_bSummonEffectShown = 0;
    m_bFirstPause = 0;
    m_nQTEFlag = 0;
    m_nMagicOrFeathers = 0;
    m_fBaseHeight = m_vPosition.Y;

    if (m_pButterflies) {
        m_pButterflies->m_pGame = GameOf(this);
        // The villain's own look of the butterflies.
        m_pButterflies->m_nMode = 1;
        m_pButterflies->Load();
        m_pButterflies->Play(m_vPosition, vector3df(0.0f, 0.0f, 0.0f), false);
    }

    EnterState(STATE_SPAWN);
    SetChaseState(CHASE_CIRCLE);
    m_fEggDelayA = 5000.0f;
    m_fEggDelayB = 2000.0f;

    // A bone that is not found stays null. Its body is still made, because BonePosition then
    // answers with the boss's own position.
    for (int b = 0; b < PARTS; ++b)
        m_pBones[b] = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName(kBoneNames[b]) : nullptr;
    if (CTavrixPhysics* world = CollisionWorldOf(this))
        for (int b = 0; b < PARTS; ++b) {
            if (m_pPartBodies[b])
                continue;
            CTavrixPhysicsGeom* body =
                world->AddOnePhysicsGeom(BonePosition(b), 0.0f, CTavrixPhysicsGeom::TYPE_CYLINDER, 200.0f, 100.0f,
                                         450.0f);
            if (!body)
                continue;
            body->m_pOwner = this;
            // The low eight flag bits are replaced and the higher ones are kept as the new body
            // came with them.
            body->m_nFlags = (body->m_nFlags & ~0xFF) | BODY_FLAGS_SOLID;
            m_pPartBodies[b] = body;
        }

    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        if (m_pShadowNode) {
            m_pShadowNode->setScale(vector3df(1.5f, 1.5f, 1.5f));
            props::AddToSceneRoot(m_pShadowNode);
        }
    }
    // Life must be above zero before the first UpdateState, which sends a boss at zero or below
    // straight to STATE_DIE.
    m_nLife = PROPERTY_GET(0);
    m_bMusicStarted = 0;
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver()) {
        m_pNormalTexture = driver->getTexture("Actors/enemy_quibbet_alpharef.tga");
        m_pBombTexture = driver->getTexture("Actors/enemy_quibbet_bomb_alpharef.tga");
    }
}

// ---------------------------------------------------------------------------
// The status save

void CActor_Boss_QuibbetZuzzi::Save(void*, int* size)
{
    // Nothing of the fight is stored: Save and Load both report zero bytes, so a loaded game does
    // not resume a phase or an attack.
    if (size)
        *size = 0;
}

void CActor_Boss_QuibbetZuzzi::Load(void*, int* size)
{
    // Although it reads no data, Load pauses the black hole and finishes the flash bolts, so that
    // those attacks do not carry on after a load.
    if (size)
        *size = 0;
    CActorsManager* actors = ActorsManagerOf(this);
    if (CActor_BlackHole* hole = actors ? dynamic_cast<CActor_BlackHole*>(actors->FindFirstActor(BLACK_HOLE_ID))
                                        : nullptr)
        hole->EnterState(BLACKHOLE_PAUSE);
    // FlashBolt answers null for an index outside FLASH_BOLTS and for an empty slot, so this count
    // cannot read past the array.
    for (int i = 0; i < 4; ++i)
        if (CActor_FlashEle* bolt = FlashBolt(i))
            bolt->EnterState(FLASHELE_FINISHED);
}

// ---------------------------------------------------------------------------
// Per frame

void CActor_Boss_QuibbetZuzzi::Update()
{
    CActorBase::Update();
    if (m_bInCinematic) {
        // UpdateState does not run during a cinematic, so the fight music of a dying boss has to
        // be stopped here.
        if (m_nState == STATE_DIE && m_bMusicStarted) {
            if (CPellixManager* pellix = CPellixManager::GetPellix())
                pellix->StopMusic(MUSIC_FIGHT, false, 0.0f);
            m_bMusicStarted = 0;
        }
        UpdateCinematic();
        if (m_pSceneNode) {
            // m_nRotY counts 65536 units to a full turn, and the model is turned half a turn
            // further. For 16384 (90 degrees) the sum is 49152 (270 degrees), and half holds 135
            // degrees in radians, as a quaternion needs.
            const double half = ((m_nRotY + 32768) & 0xFFFF) * 3.14159265358979323846 / 65536.0;
            m_pSceneNode->setRotation(
                zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
            m_pSceneNode->setPosition(m_vPosition);
        }
        return;
    }
    UpdateState();
    // This is tested after UpdateState, which may just have entered STATE_DIE; from then on
    // PorcessState_Die alone brings him down.
    if (m_nState != STATE_DIE)
        UpdateChaseState();
    UpdateRotateAndPosition();
}

void CActor_Boss_QuibbetZuzzi::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (m_nState != STATE_DIE) {
        if (m_pButterflies)
            m_pButterflies->SetPosition(m_vPosition + vector3df(0.0f, 200.0f, 0.0f));
        if (m_pShadowNode) {
            CActor_Hero* hero = HeroOf(this);
            // The shadow lies at the hero's height rather than on the ground beneath the boss, and
            // at 0 when there is no hero.
            m_pShadowNode->setPosition(vector3df(m_vPosition.X, hero ? hero->m_vPosition.Y : 0.0f, m_vPosition.Z));
        }
    }
    props::FollowBodyAt(this, m_vPosition + vector3df(0.0f, 300.0f, 0.0f));
    const float degrees = (float)m_nRotY * 360.0f / 65536.0f;
    for (int b = 0; b < PARTS; ++b)
        if (m_pPartBodies[b]) {
            m_pPartBodies[b]->m_vPosition = BonePosition(b);
            m_pPartBodies[b]->SetRotationY(degrees);
            m_pPartBodies[b]->UpdateAABB();
        }
}

aabbox3df* CActor_Boss_QuibbetZuzzi::GetBeAttackBox()
{
    // The box is copied into a member and its address returned, so a later call overwrites what an
    // earlier caller still points to. Without a body the last box is returned.
    if (m_pPhysicsGeom)
        m_BeAttackBox = aabbox3df(m_pPhysicsGeom->m_vAABBMin, m_pPhysicsGeom->m_vAABBMax);
    return &m_BeAttackBox;
}

CActor_FlashEle* CActor_Boss_QuibbetZuzzi::FlashBolt(int i) const
{
    return i >= 0 && i < FLASH_BOLTS ? m_FlashBolts[i].Get() : nullptr;
}

CActor_EleCircle* CActor_Boss_QuibbetZuzzi::EleCircle() const { return m_EleCircle.Get(); }

CEnemy_WitchStandMagic* CActor_Boss_QuibbetZuzzi::MagicWitch(int i) const
{
    return i >= 0 && i < MAGIC_WITCHES ? m_MagicWitches[i].Get() : nullptr;
}

vector3df CActor_Boss_QuibbetZuzzi::BonePosition(int bone) const
{
    if (bone < 0 || bone >= PARTS || !m_pBones[bone])
        return m_vPosition;
    return NodeWorldPosition(m_pBones[bone]);
}

bool CActor_Boss_QuibbetZuzzi::GroundHeight(float x, float z, float* height) const
{
    *height = m_vPosition.Y;
    // The result is true only when the background finds ground. The height is first set to his own
    // Y, so it holds a value even without a background.
    return m_pBackGround
           && m_pBackGround->GetHeight(x, z, kGroundTop, height, const_cast<CActor_Boss_QuibbetZuzzi*>(this), nullptr,
                                       nullptr, 0, nullptr);
}

void CActor_Boss_QuibbetZuzzi::SetAnimation(int id, bool loop) { SetCurrentAnimation(id, loop); }

// ---------------------------------------------------------------------------
// The state machine

void CActor_Boss_QuibbetZuzzi::EnterState(int state, int)
{
    m_nPrevState = m_nState;
    m_nState = state;
    // Coming back from a hurt resumes the interrupted state, so the timers below are cleared only
    // on a fresh entry. Clearing them after a hurt would let repeated hits hold him in one state
    // for as long as they kept landing.
    const bool afterHurt = m_nPrevState == STATE_HURT;
    // One line a change, so that a run's log shows how the fight went.
    char message[128];
    std::snprintf(message, sizeof(message), "villain state %d phase %d life %d at %.0f %.0f %.0f", state, m_nPhase,
                  m_nLife, m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    switch (state) {
    case STATE_ATTACK:
        if (!afterHurt)
            m_fStateTimer = 0.0f;
        SetAnimation(ANIM_FLY, true);
        break;
    case STATE_SUMMON:
        if (!afterHurt)
            m_fStateTimer = 0.0f;
        SetAnimation(ANIM_SUMMON, true);
        props::PlaySound(SOUND_SUMMON);
        break;
    case STATE_WATCHING:
        if (!afterHurt)
            m_fStateTimer = 0.0f;
        SetAnimation(ANIM_FLY, true);
        break;
    case STATE_BIG_LIGHT:
        if (!afterHurt) {
            m_fBigLightClock = 0.0f;
            m_nBigLightStep = 0;
            m_fStateTimer = 0.0f;
            // While m_bFirstPause is set the ring is not started here: PorcessState_BigLight
            // raises message 2 first, and script command 2 is the other place that starts the
            // ring.
            if (!m_bFirstPause)
                if (CActor_EleCircle* ring = EleCircle())
                    ring->StartEffect(CastingPoint(0));
        }
        SetAnimation(ANIM_BIG_LIGHT, true);
        props::PlaySound(SOUND_BIG_LIGHT);
        break;
    case STATE_LOCKED:
        if (!afterHurt) {
            m_fStateTimer = 0.0f;
            SetChaseState(CHASE_STOPPED);
        }
        SetAnimation(ANIM_SHACKLED, true);
        props::PlaySound(SOUND_SHACKLED);
        break;
    case STATE_HURT:
        SetAnimation(ANIM_HURT, false);
        props::PlaySound(SOUND_HURT);
        break;
    case STATE_DIE:
        SetAnimation(ANIM_DIE, false);
        props::PlaySound(SOUND_DIE);
        // Counting on entry ties the tally to the change of state and not to the frames spent
        // dying.
        CountDefeat();
        break;
    case STATE_REMOVED: {
        // The helper actors were created by the boss in STATE_SPAWN, so his removal also has to
        // shut them down. The accessors return null for helpers that are gone.
        if (CActor_EleCircle* ring = EleCircle())
            ring->DeActive_Actor();
        for (int i = 0; i < FLASH_BOLTS; ++i)
            if (CActor_FlashEle* bolt = FlashBolt(i))
                bolt->DeActive_Actor();
        for (int i = 0; i < MAGIC_WITCHES; ++i)
            if (CEnemy_WitchStandMagic* witch = MagicWitch(i))
                witch->EnterState(CEnemy_WitchStandMagic::STATE_GONE);
        if (m_pShadowNode)
            m_pShadowNode->remove();
        if (m_pButterflies)
            m_pButterflies->Stop();
        ReleaseBodies();
        SetVisiable(false);
        SetActive(false);
        RemoveSceneNode();
        break;
    }
    default: break;
    }
    m_fWingClock = 0.0f;
    // Read after the switch, because the cases above may have picked a new clip. Without a
    // timeline the period is 0, so the wing clock restarts on each step and no flap is heard.
    m_fWingPeriod = m_pTimeline ? (float)(m_pTimeline->getCurrentClipEnd() - m_pTimeline->getCurrentClipStart())
                                : 0.0f;
}

void CActor_Boss_QuibbetZuzzi::UpdateState()
{
    switch (m_nState) {
    case STATE_SPAWN: {
        CActorsManager* actors = ActorsManagerOf(this);
        if (actors) {
            // A failed creation or an actor of another class is held as null, which the code that
            // uses these slots checks for. He moves on to STATE_ATTACK either way.
            m_EleCircle.Hold(actors, dynamic_cast<CActor_EleCircle*>(actors->CreateTempActor(RING_ID)));
            for (THeldActor<CActor_FlashEle>& bolt : m_FlashBolts)
                bolt.Hold(actors, dynamic_cast<CActor_FlashEle*>(actors->CreateTempActor(FLASH_ID)));
            for (THeldActor<CEnemy_WitchStandMagic>& witch : m_MagicWitches)
                witch.Hold(actors, dynamic_cast<CEnemy_WitchStandMagic*>(actors->CreateTempActor(MAGIC_WITCH_ID)));
        }
        EnterState(STATE_ATTACK);
        break;
    }
    case STATE_ATTACK: PorcessState_Attack(); break;
    case STATE_SUMMON:
        m_fStateTimer += m_fFrameTime;
        // The mark keeps the magic ball from being created again on later frames or after a hurt,
        // since a hurt preserves both the timer and the mark. It is cleared on leaving because
        // PorcessState_Locked uses the same mark for its break-away.
        if (m_fStateTimer > 1000.0f && !m_bSummonEffectShown) {
            Boss_Attack_Effect_CreateMagicBall();
            m_bSummonEffectShown = 1;
        }
        if (m_fStateTimer > 4000.0f) {
            Boss_Attack_SummonWitch();
            m_bSummonEffectShown = 0;
            EnterState(STATE_WATCHING);
        }
        break;
    case STATE_WATCHING: PorcessState_Watching(); break;
    case STATE_BIG_LIGHT: PorcessState_BigLight(); break;
    case STATE_LOCKED: PorcessState_Locked(); break;
    case STATE_HURT:
        // While he is hurt, m_nPrevState is the state that was hit. Only the locked and big light
        // timers run on: locked for 2500 ms and then hurt for 800 ms, he resumes at 3300. The
        // other states resume where they stopped.
        if (m_nPrevState == STATE_LOCKED || m_nPrevState == STATE_BIG_LIGHT)
            m_fStateTimer += m_fFrameTime;
        if (IsAnimationEnd())
            EnterState(m_nPrevState);
        break;
    case STATE_DIE: PorcessState_Die(); break;
    default: break;
    }

    // The wing beat: one flap sound a wing period while he flies or throws.
    const int animation = m_nCurAnimation;
    if (animation == ANIM_FLY || animation == 1 || animation == ANIM_THROW_EGGS || animation == ANIM_THROW_FEATHERS) {
        m_fWingClock += m_fFrameTime;
        if (m_fWingClock > m_fWingPeriod)
            m_fWingClock = 0.0f;
        else if (m_fWingClock > 20.0f && m_fWingClock - m_fFrameTime < 20.0f)
            props::PlaySoundChannel(SOUND_WING);
    }

    if (!m_bMusicStarted) {
        if (CPellixManager* pellix = CPellixManager::GetPellix())
            pellix->PlayMusic(MUSIC_FIGHT, true, 0.0f);
        m_bMusicStarted = 1;
    }

    // His end script removes him from inside this update (the dying state
    // raises it); a removed boss does not die a second time.
    if (m_nLife <= 0 && m_nState != STATE_DIE && m_nState != STATE_REMOVED)
        EnterState(STATE_DIE);
}

void CActor_Boss_QuibbetZuzzi::CountDefeat()
{
    CGameObjectManager* level = LevelOf(this);
    CountEnemyDefeat(GameOf(this), level ? level->m_nCurrentStage : -1);
}

// ---------------------------------------------------------------------------
// Phases

bool CActor_Boss_QuibbetZuzzi::ChainPending() const
{
    // A chain counts as pending while its actor is in the world in a state other than 7, or while
    // the hero holds one as his weapon. SummonsPending uses this to hold back the next wave.
    CActorsManager* actors = ActorsManagerOf(this);
    if (!actors)
        return false;
    for (int i = 0; i < actors->m_nActorCount; ++i) {
        CActor_WeaponChain* chain = dynamic_cast<CActor_WeaponChain*>(actors->m_ppActors[i]);
        if (chain && chain->m_nType == CHAIN_ID && chain->m_nState != 7)
            return true;
    }
    CActor_Hero* hero = HeroOf(this);
    return hero && hero->heldWeapon && hero->heldWeapon->m_nType == CHAIN_ID;
}

void CActor_Boss_QuibbetZuzzi::ReleaseSummon(CActorBase* witch)
{
    // Finds the boss through the witch's own actor manager, so it can be called without a pointer
    // to him. A null witch, or a level without the boss, changes nothing.
    CActorsManager* actors = witch ? ActorsManagerOf(witch) : nullptr;
    auto* boss = actors ? dynamic_cast<CActor_Boss_QuibbetZuzzi*>(actors->FindFirstActor(TYPE)) : nullptr;
    if (!boss)
        return;
    for (THeldActor<CActorBase>& slot : boss->m_SummonSlots)
        if (slot.Get() == witch)
            slot.Reset();
}

void CActor_Boss_QuibbetZuzzi::LogSummonState(const CActorBase* witch, int type, int state)
{
    char line[96];
    std::snprintf(line, sizeof(line), "summoned witch %d state %d at %.0f %.0f %.0f", type, state,
                  witch->m_vPosition.X, witch->m_vPosition.Y, witch->m_vPosition.Z);
    zoz::os::Printer::log(line, zoz::ELL_INFORMATION);
}

bool CActor_Boss_QuibbetZuzzi::SummonsPending()
{
    bool pending = false;
    // The loop has no early exit because it also clears the slots of inactive witches, so asking
    // the question changes m_SummonSlots.
    for (THeldActor<CActorBase>& slot : m_SummonSlots) {
        // A summoned witch who has gone inactive is dead: she gives up her slot.
        if (slot && !slot->IsActivate())
            slot.Reset();
        if (slot)
            pending = true;
    }
    return pending || ChainPending();
}

void CActor_Boss_QuibbetZuzzi::BeginPhase1()
{
    m_nPhase = 1;
    // Resetting the counter opens another round of summons, and m_nMagicOrFeathers = 1 makes the
    // first timed attack of the phase a magic one.
    m_nSummonCounter = 0;
    m_fEggDelayA = 5000.0f;
    m_fEggDelayB = 2000.0f;
    m_nAttackCounter = 0;
    m_nMagicOrFeathers = 1;
    m_bFirstPause = 1;
    EnterState(STATE_ATTACK);
}

void CActor_Boss_QuibbetZuzzi::BeginPhase2Cycle()
{
    m_nAttackCounter = 0;
    m_nMagicOrFeathers = 1;
    // He heads for the last waypoint, index 7 of 8, or index 0 when there are none. The big light
    // state entered below then waits until his chase state is back to CHASE_CIRCLE.
    m_nCurWayPoint = m_nWayPointCount > 0 ? m_nWayPointCount - 1 : 0;
    SetChaseState(CHASE_TURN);
    EnterState(STATE_BIG_LIGHT);
}

void CActor_Boss_QuibbetZuzzi::PorcessState_Watching()
{
    m_fStateTimer += m_fFrameTime;
    CActorsManager* actors = ActorsManagerOf(this);
    // Phase 2 no longer summons. He watches for as long as a black hole exists and starts another
    // big light cycle once it is gone.
    if (m_nPhase == 2) {
        if (actors && actors->FindFirstActor(BLACK_HOLE_ID)) {
            if (m_fStateTimer > kWatchInterval)
                m_fStateTimer = 0.0f;
            return;
        }
        BeginPhase2Cycle();
        return;
    }

    // With no witch or chain left the fight moves on: another summon while the counter is below
    // three, then phase 1 from phase 0, or phase 2 from phase 1.
    if (!SummonsPending()) {
        if (m_nSummonCounter < 3) {
            EnterState(STATE_SUMMON);
        } else if (m_nPhase == 0) {
            BeginPhase1();
        } else {
            m_nPhase = 2;
            m_bFirstPause = 1;
            m_nAttackCounter = 0;
            m_nMagicOrFeathers = 1;
            m_nCurWayPoint = m_nWayPointCount > 0 ? m_nWayPointCount - 1 : 0;
            SetChaseState(CHASE_TURN);
            EnterState(STATE_BIG_LIGHT);
        }
        return;
    }

    if (m_fStateTimer > kWatchInterval) {
        m_fStateTimer = 0.0f;
        // Phase 0 throws feathers at each interval. Phase 1 alternates: the flag starts at 1, so
        // the first interval casts flash bolts and sets it to 0, and the next throws feathers and
        // sets it back to 1.
        if (m_nPhase == 0 || m_nMagicOrFeathers == 0) {
            Boss_Attack_ThrowPlume();
            if (m_nPhase == 1)
                m_nMagicOrFeathers = 1;
        } else {
            m_nMagicOrFeathers = 0;
            MagicWitchAt(0, CEnemy_WitchStandMagic::KIND_FLASH_BOLTS, CastingPoint(0), 2000, true);
            SetAnimation(ANIM_CAST, false);
        }
    }
    // The throw and cast clips are started without a change of state, so the return to the flying
    // clip has to happen here.
    const int animation = m_nCurAnimation;
    if ((animation == ANIM_THROW_FEATHERS || (m_nPhase == 1 && animation == ANIM_CAST)) && IsAnimationEnd())
        SetAnimation(ANIM_FLY, true);
}

void CActor_Boss_QuibbetZuzzi::PorcessState_BigLight()
{
    // The attack does not begin, and its timers stand still, until he has finished moving to his
    // place and circles again.
    if (m_nChaseState != CHASE_CIRCLE)
        return;
    if (m_bFirstPause) {
        // The mark is cleared before the event is raised, so message 2 is sent once per phase. The
        // timers start on a later update.
        m_bFirstPause = 0;
        OnMessageCallback(2);
        return;
    }
    m_fStateTimer += m_fFrameTime;
    m_fBigLightClock += m_fFrameTime;
    if (m_fBigLightClock > 1600.0f && m_nBigLightStep != 0)
        m_fBigLightClock = 0.0f;
    // Step 0 charges for 4000 ms and releases the electric rings. Steps 1 and 2 then lower him in
    // stages, sinking for about 200 ms and hovering for about 500 ms, until he is within 50 of the
    // ground; step 3 stays there for 4000 ms before he returns to attacking.
    switch (m_nBigLightStep) {
    case 0:
        if (m_fStateTimer > 4000.0f) {
            for (int k = 0; k < MAGIC_WITCHES; ++k)
                MagicWitchAt(k, CEnemy_WitchStandMagic::KIND_ELECTRIC_RING, CastingPoint(k), 5000, k == 0);
            m_nBigLightStep = 1;
            m_fStateTimer = 0.0f;
            m_fBigLightClock = 0.0f;
        }
        break;
    case 1: {
        // The drop is scaled by the frame's time factor, so the speed of descent does not depend
        // on the frame rate.
        m_vPosition.Y += -60.0f * GetCurFrameUseTimeScaleFactor();
        float ground = 0.0f;
        const bool found = GroundHeight(m_vPosition.X, m_vPosition.Z, &ground);
        if (found && m_vPosition.Y < ground + 50.0f) {
            m_nBigLightStep = 3;
            m_fStateTimer = 0.0f;
        } else if (m_fStateTimer > 200.0f) {
            m_nBigLightStep = 2;
            m_fStateTimer = 0.0f;
        }
        break;
    }
    case 2:
        if (m_fStateTimer > 500.0f) {
            m_nBigLightStep = 1;
            m_fStateTimer = 0.0f;
        }
        break;
    case 3:
        if (m_fStateTimer > 4000.0f) {
            SetChaseState(CHASE_NEAR_SIDE);
            EnterState(STATE_ATTACK);
        }
        break;
    default: break;
    }
}

void CActor_Boss_QuibbetZuzzi::PorcessState_Locked()
{
    // While the flag is set the 4000 ms clock is held. Once the hero reaches state 1 the flag is
    // cleared before the event is raised, so message 0 (in phase 0) or 3 (later) goes out once.
    if (m_nQTEFlag) {
        CActor_Hero* hero = HeroOf(this);
        if (hero && hero->state == 1) {
            m_nQTEFlag = 0;
            OnMessageCallback(m_nPhase == 0 ? 0 : 3);
        }
        return;
    }
    m_fStateTimer += m_fFrameTime;
    // The mark makes the break-away start once, also when a hurt that kept
    // the clock running carried it past 4000 ms.
    if (m_fStateTimer > 4000.0f && !m_bSummonEffectShown) {
        SetChaseState(CHASE_NEAR_SIDE);
        m_bSummonEffectShown = 1;
    }
    // He leaves the lock only after the break-away has brought him back to circling; the mark is
    // cleared then, ready for the next summon.
    if (m_bSummonEffectShown && m_nChaseState == CHASE_CIRCLE) {
        m_bSummonEffectShown = 0;
        EnterState(STATE_WATCHING);
    }
}

void CActor_Boss_QuibbetZuzzi::PorcessState_Die()
{
    m_vPosition.Y += -80.0f * GetCurFrameUseTimeScaleFactor();
    float ground = 0.0f;
    const bool found = GroundHeight(m_vPosition.X, m_vPosition.Z, &ground);
    if (found && m_vPosition.Y < ground)
        m_vPosition.Y = ground;
    // The death event needs both the finished clip and the landing. Where no ground is found the
    // clip alone is enough, so that a boss over a gap can still finish dying.
    if (IsAnimationEnd() && (!found || m_vPosition.Y <= ground))
        OnMessageCallback(1);
}

// ---------------------------------------------------------------------------
// Hits

int CActor_Boss_QuibbetZuzzi::CheckBeAttached(aabbox3df* box, CActorBase*, ATTACK_PARAM* attack)
{
    // Refusing hits during STATE_HURT keeps m_nPrevState on the interrupted state; a second hurt
    // would record STATE_HURT itself, and he would return to that instead.
    if (!box || m_nState == STATE_HURT || m_nState == STATE_DIE)
        return 0;
    // A hit without attack parameters costs no life but still sends him into the hurt state.
    const int damage = attack ? attack->damage : 0;
    // The main body is tested first and the first overlap ends the search, so a blow that touches
    // several boxes does damage once. The result is 0 for a miss, 1 for the main body and 2 or
    // more for a part.
    if (BoxesOverlap(*box, *GetBeAttackBox())) {
        TakeHit(damage, m_vPosition + vector3df(0.0f, 250.0f, 100.0f));
        return 1;
    }
    for (int b = 0; b < PARTS; ++b) {
        const CTavrixPhysicsGeom* body = m_pPartBodies[b];
        if (!body || !BoxesOverlap(*box, aabbox3df(body->m_vAABBMin, body->m_vAABBMax)))
            continue;
        TakeHit(damage, BonePosition(b));
        return 2 + b;
    }
    return 0;
}

void CActor_Boss_QuibbetZuzzi::TakeHit(int damage, const vector3df& chipAt)
{
    m_nLife = SaturatingSub(m_nLife, damage);
    // A deadly hit goes straight to STATE_DIE, without chips or a hurt state.
    if (m_nLife <= 0) {
        EnterState(STATE_DIE);
        return;
    }
    props::PlayHitChips(this, chipAt);
    EnterState(STATE_HURT);
}

void CActor_Boss_QuibbetZuzzi::ChangeTexture(bool bomb)
{
    if (m_pSceneNode)
        ModifyMaterialTexture(m_pSceneNode, kCloakMaterial, bomb ? m_pBombTexture : m_pNormalTexture);
}

// ---------------------------------------------------------------------------
// Level scripts

void CActor_Boss_QuibbetZuzzi::OnMessageCallback(int message)
{
    CActor_Hero* hero = HeroOf(this);
    // These positions are what commands 0 and 2 of METHOD_ACTIVATE put back, so they are taken
    // before the script can move the boss or the hero.
    if (message == 0 || message == 2 || message == 3) {
        m_vSavedBossPosition = m_vPosition;
        if (hero)
            m_vSavedHeroPosition = hero->m_vPosition;
    }
    // Message n uses script entry 8 + n, so message 3 looks up entry 11. When the answer is -1
    // nothing is run and the bolts are left alone, though the positions above have been saved.
    const int script = GetEventScriptID(0, 8 + message, nullptr);
    if (script == -1)
        return;
    char line[48];
    std::snprintf(line, sizeof(line), "villain event %d", message);
    zoz::os::Printer::log(line, zoz::ELL_INFORMATION);
    for (int i = 0; i < 4; ++i)
        if (CActor_FlashEle* bolt = FlashBolt(i))
            bolt->EnterState(FLASHELE_FINISHED);
    runScript(script);
}

void CActor_Boss_QuibbetZuzzi::METHOD_ACTIVATE(int command)
{
    char line[48];
    std::snprintf(line, sizeof(line), "villain command %d", command);
    zoz::os::Printer::log(line, zoz::ELL_INFORMATION);
    CActor_Hero* hero = HeroOf(this);
    auto backToSavedPositions = [&]() {
        // Both of the hero's position fields are set, so that neither keeps the place the script
        // left him in. The boss is also turned by half a turn: 16384 becomes 49152.
        if (hero)
            hero->m_vPosition = hero->curPosition = m_vSavedHeroPosition;
        m_vPosition = m_vSavedBossPosition;
        m_nRotY = (m_nRotY + 32768) & 0xFFFF;
    };
    switch (command) {
    case 0:
        backToSavedPositions();
        SetAnimation(ANIM_SHACKLED, true);
        ChangeTexture(false);
        break;
    case 1: EnterState(STATE_REMOVED); break;
    case 2:
        if (CActor_EleCircle* ring = EleCircle())
            ring->StartEffect(CastingPoint(0));
        SetAnimation(ANIM_BIG_LIGHT, true);
        backToSavedPositions();
        break;
    case 3:
        if (hero) {
            ATTACK_PARAM hit;
            hit.kind = 0;
            hit.damage = 10;
            hit.attacker = this;
            hero->BeAttacked(&hit);
        }
        break;
    case 4:
    case 5:
        props::PlayHitChips(this, BonePosition(BONE_SPINE));
        // Only the life drops here, with no change of state. The check at the end of UpdateState
        // turns zero life into STATE_DIE, and since a cinematic skips UpdateState, that happens
        // after the cinematic ends.
        m_nLife = SaturatingSub(m_nLife, command == 4 ? 50 : 30);
        break;
    case 6: {
        CActorsManager* actors = ActorsManagerOf(this);
        if (CActor_BlackBall* ball =
                actors ? dynamic_cast<CActor_BlackBall*>(actors->CreateTempActor(BLACK_BALL_ID)) : nullptr)
            ball->InitForCreate(m_vPosition, 10.0f, true);
        break;
    }
    default: break;
    }
}
