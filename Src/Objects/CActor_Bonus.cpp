/*
 * Throws rewards out of a point and runs the coin from its appearance to its collection or expiry.
 * A placed coin enters through Initialize; a thrown one needs InitForTemp and then InitForCreate,
 * which gives it position, drift and lifetime. Fly starts the flight, Update advances it, and
 * SetUnable books the coin when it ends. Active state, visibility, the m_bInView flag and the two
 * scene nodes have to change together, which is why collection, expiry and Load each handle
 * several of them.
 */
#include "CActor_Bonus.h"

#include "ActorPatterns.h"
#include "CAchievementManager.h"
#include "CActor_Gift.h"
#include "CActor_Heart.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGameObjects.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"
#include "SettingBlock.h"
#include "os.h"

using zoz::core::vector3df;

namespace {

// Maps an award kind to the id it is spawned under; -1 makes the caller return before it spawns
// anything.
int runTimeIdOf(int kind)
{
    switch (kind) {
    case CActor_Bonus::AWARD_COIN: return 10;
    case CActor_Bonus::AWARD_HEART: return 31;
    case CActor_Bonus::AWARD_GIFT: return 32;
    case CActor_Bonus::AWARD_LIFE: return 44;
    default: return -1;
    }
}

} // namespace

void CActor_Bonus::CreateAwardBouns(CGame* game, int kind, int count, vector3df position, vector3df direction, int,
                                    int coinLifetime)
{
    const int id = runTimeIdOf(kind);
    if (id < 0 || count <= 0)
        return;
    // The throw's full speed follows the frame time of the hero's frames.
    CActorsManager* actors = ActorsManagerOf(game);
    const CActor_Hero* hero = actors ? actors->GetHero() : nullptr;
    // A time factor of 1 gives 40, so speeds are drawn between 20 and 40. Without a hero v is 0
    // and the pick-ups do not drift.
    const int v = hero ? (int)(40.0f * hero->GetCurFrameUseTimeScaleFactor()) : 0;
    if (direction.getLength() != 0.0f)
        direction.normalize();
    // Level and at right angles to the throw: a direction of (0, 0, 1) gives (1, 0, 0). A zero
    // direction gives a zero side, and so no drift either.
    const vector3df side(direction.Z, 0.0f, -direction.X);
    vector3df p = position;
    for (int i = 0; i < count; ++i) {
        CActorBase* actor = SpawnTempActor(game, id);
        // A failed spawn ends the whole throw; the pick-ups already out remain.
        if (!actor)
            return;
        if (kind == AWARD_GIFT) {
            // A gift rises from the point itself and drifts only sideways.
            const vector3df at(position.X, position.Y + (float)CRandom::Random(200, 300), position.Z);
            const int speed = CRandom::Random(v / 2, v);
            const int sign = CRandom::Random(0, 1) == 0 ? -1 : 1;
            if (CActor_Gift* gift = dynamic_cast<CActor_Gift*>(actor))
                gift->InitForCreate(at.X, at.Y, at.Z, kind, side * (float)(sign * speed));
            continue;
        }
        // The running point climbs for coins and walks along -z for hearts
        // and lives, from one pick-up to the next.
        if (kind == AWARD_COIN) {
            p.Y += (float)CRandom::Random(100, 200);
        } else {
            p.X += (float)(CRandom::Random(0, 600) - 300);
            p.Y += (float)CRandom::Random(0, 100);
            p.Z -= (float)CRandom::Random(200, 300);
        }
        const int speed = CRandom::Random(v / 2, v);
        const int fraction = CRandom::Random(0, v / 3);
        // The share of sideways drift, at most about a third. With v 40, a fraction of 10 gives
        // 0.25, and at speed 28 the pick-up moves 28 forward and 7 sideways. The test avoids
        // dividing by zero when v is 0.
        const float f = v > 0 ? (float)fraction / (float)v : 0.0f;
        const int sign = CRandom::Random(0, 1) == 0 ? -1 : 1;
        const vector3df velocity = (direction + side * ((float)sign * f)) * (float)speed;
        if (kind == AWARD_COIN) {
            if (CActor_Bonus* coin = dynamic_cast<CActor_Bonus*>(actor))
                coin->InitForCreate(p.X, p.Y, p.Z, kind, velocity, coinLifetime);
        } else if (CActor_Heart* heart = dynamic_cast<CActor_Heart*>(actor)) {
            heart->InitForCreate(p.X, p.Y, p.Z, kind, velocity);
        }
    }
}

CActor_Bonus::~CActor_Bonus() { props::ReleaseNode(m_pShadowNode); }

void CActor_Bonus::Init()
{
    // Init can run again on the same coin: each model is loaded only when it is absent.
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene("Actors/coin.bdae");
        AddNodeToScene();
    }
    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        props::AddToSceneRoot(m_pShadowNode);
    }
    SetCurAnimaByState();
    pickup::JumpToRandomTime(this);
    SetVisiable(false);
    pickup::ShowNode(m_pShadowNode, false);
}

void CActor_Bonus::Initialize()
{
    CActorBase::Initialize();
    Init();
    // Only a placed coin is added to the stage's total; InitForTemp leaves the total alone.
    pickup::AddToStageTotal(this, 0, 1);
    m_nPhase = PHASE_IDLE;
    m_nCollectMode = 0;
    UpdateRotateAndPosition();
}

void CActor_Bonus::InitForTemp()
{
    Init();
    SetActive(true);
    m_nPhase = PHASE_POP;
    m_nCollectMode = 1;
}

void CActor_Bonus::InitForCreate(float x, float y, float z, int kind, vector3df velocity, int lifetime)
{
    m_vPosition.set(x, y, z);
    if (m_pSceneNode) {
        m_pSceneNode->setPosition(m_vPosition);
    }
    SetVisiable(true);
    InitShadow();
    PROPERTY_SET(1, kind);
    // Chosen again here because Init ran before InitForTemp set the popping phase, and so picked
    // the idle loop.
    SetCurAnimaByState();
    // Whole units for each update; the cast cuts a drift of 7.5 to 7.
    m_nVelocityX = (int)velocity.X;
    m_nVelocityZ = (int)velocity.Z;
    m_nLifeTime = lifetime;
    // Replaces the mode that InitForTemp set, so this must run after it. A lifetime of 0 keeps
    // collection from anywhere.
    if (lifetime != 0)
        m_nCollectMode = 0;
    m_nSpawnTime = zoz::os::Timer::getRealTime();
}

void CActor_Bonus::SetCurAnimaByState()
{
    if (m_nPhase == PHASE_IDLE) {
        SetCurrentAnimation(0, true);
        return;
    }
    SetCurrentAnimation(CRandom::Random(0, 2) == 1 ? 2 : 1, false);
}

void CActor_Bonus::Fly()
{
    m_bFlying = true;
    // Without a hero the start point keeps its former value, and the flight still begins.
    if (CActorBase* hero = HeroOf(this)) {
        const zoz::core::position2di start = pickup::ScreenPointOf(hero->m_vPosition);
        m_FlyStart[0] = start.X;
        m_FlyStart[1] = start.Y;
    }
    m_FlyTarget[0] = HUD_X;
    m_FlyTarget[1] = HUD_Y;
    CSpecialFXManager* fx = EffectsOf(this);
    PlayPoolSprite(fx ? fx->GetCoinEffectSprite() : nullptr, CameraOf(this), m_vPosition);
    props::PlaySoundChannel(SOUND_COIN);
}

void CActor_Bonus::SetUnable()
{
    // An inactive coin is what Save records as collected.
    SetActive(false);
    SetVisiable(false);
    pickup::ShowNode(m_pShadowNode, false);
    RemoveBody(this);
    // Without a game the coin still leaves play, but the HUD, the setting and the achievement are
    // skipped.
    CGame* game = GameOf(this);
    if (game && game->m_pGamePlay && game->m_pGamePlay->m_pHUD) {
        HUD* hud = game->m_pGamePlay->m_pHUD;
        hud->SetBonusActive(true);
        hud->m_bCoinCounterVisible = true;
        hud->m_nCoinCounterFrames = 0;
    }
    if (int* taken = pickup::StageTaken(this))
        ++taken[0];
    if (game)
        SetSettingInt(game->m_Setting, SETTING_COINS, GetSettingInt(game->m_Setting, SETTING_COINS) + 1);
    if (CAchievementManager* achievements = game ? CAchievementManager::GetInstance() : nullptr)
        achievements->CompleteOne(2);
    m_nFlyFrame = 0;
    m_nFlyStep = 0;
    m_bFlying = false;
    RemoveSceneNode();
    // Last, so that the raised coin count is part of what is saved.
    if (game)
        game->SaveSetting();
}

void CActor_Bonus::SetPosition(int x, int y, int z, bool apply)
{
    m_vPosition.set((float)x, (float)y, (float)z);
    // Without apply only the actor's own position changes; the record and the model keep theirs.
    if (!apply)
        return;
    if (m_pRecord) {
        m_pRecord->m_Position[0] = x;
        m_pRecord->m_Position[1] = y;
        m_pRecord->m_Position[2] = z;
    }
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}

void CActor_Bonus::SetLookAt(int x, int y, int z, bool apply)
{
    // The record takes the new point even without apply, unlike in SetPosition; apply decides only
    // whether the model turns.
    if (m_pRecord) {
        m_pRecord->m_DirectionPoint[0] = x;
        m_pRecord->m_DirectionPoint[1] = y;
        m_pRecord->m_DirectionPoint[2] = z;
    }
    m_vDirectionPoint.set((float)x, (float)y, (float)z);
    if (!apply)
        return;
    vector3df d = m_vDirectionPoint - m_vPosition;
    if (d.getLength() != 0.0f)
        d.normalize();
    // The model faces -z when unrotated, so the rotation is measured from there.
    if (m_pSceneNode)
        m_pSceneNode->setRotation(RotationFromTo(vector3df(0, 0, -1), d));
    m_vLookDirection = d;
}

void CActor_Bonus::UpdateRotateAndPosition()
{
    m_vLookDirection = pickup::FaceRecordDirection(this);
    InitShadow();
}

void CActor_Bonus::InitShadow() { pickup::PlaceShadow(this, m_pShadowNode, m_vPosition.Y + 200.0f, true); }

// Both pointers are kept after the nodes leave the scene, and Load uses them to put the nodes
// back.
void CActor_Bonus::RemoveSceneNode()
{
    if (m_pSceneNode)
        m_pSceneNode->remove();
    if (m_pShadowNode)
        m_pShadowNode->remove();
}

void CActor_Bonus::Save(void* buffer, int* size)
{
    *size = 4;
    // The size is reported even for a null buffer, so a caller can ask for it first.
    if (buffer)
        SetStatusRecordInt(buffer, 0, IsActivate() ? 1 : 0);
}

void CActor_Bonus::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, 4))
        return;
    // Only a difference between the saved and the present state needs work: a collected coin is
    // brought back, or a present one taken out. When the two agree, nothing changes.
    const bool saved = StatusRecordInt(buffer, 0) != 0;
    if (saved && !IsActivate()) {
        m_nPhase = PHASE_IDLE;
        m_nCollectMode = 0;
        // Back to 0, so that updateCameraClip sees the coin enter the view and shows it again.
        m_bInView = 0;
        m_bFlying = false;
        m_nFlyFrame = m_nFlyStep = 0;
        pickup::ReinitializeFromRecord(this);
        props::AddToSceneRoot(m_pSceneNode);
        props::AddToSceneRoot(m_pShadowNode);
        SetActive(true);
        UpdateRotateAndPosition();
    } else if (!saved && IsActivate()) {
        // Unlike SetUnable, this touches neither the counters nor the settings: the coin was
        // counted when it was collected.
        m_bInView = 0;
        RemoveSceneNode();
        SetActive(false);
        SetVisiable(false);
    }
}

void CActor_Bonus::updateCameraClip()
{
    if (m_bNoCameraClip)
        return;
    CGameCamera* camera = CameraOf(this);
    const bool inView = camera && camera->IsActorInView(this);
    // Acts only when the coin enters or leaves the view, so visibility set elsewhere is not
    // overwritten on every frame.
    if (inView && m_bInView == 0) {
        m_bInView = 1;
        SetVisiable(true);
        pickup::ShowNode(m_pShadowNode, true);
    } else if (!inView && m_bInView == 1) {
        m_bInView = 0;
        SetVisiable(false);
        pickup::ShowNode(m_pShadowNode, false);
    }
}

void CActor_Bonus::Update()
{
    if (PROPERTY_GET(2) > 0)
        pickup::ShowNode(m_pShadowNode, false);
    updateCameraClip();
    // A thrown coin is updated out of view too, so its pop, flight and lifetime go on.
    if (!IsVisiable() && !m_bTempActor)
        return;
    if (m_nPhase == PHASE_POP)
        pickup::StepPop(this);
    if (m_bFlying)
        updateFlight();
    // The unsigned difference stays right when the clock wraps: a spawn at 4294967200 read at 100
    // gives 196 ms. The active test keeps a coin already collected or expired from expiring again.
    if (m_nLifeTime != 0 && IsActivate()
        && zoz::os::Timer::getRealTime() - m_nSpawnTime > (unsigned)m_nLifeTime) {
        // An expired coin is gone without being counted.
        SetActive(false);
        SetVisiable(false);
        pickup::ShowNode(m_pShadowNode, false);
        RemoveBody(this);
        RemoveSceneNode();
    }
}

void CActor_Bonus::updateFlight()
{
    // Four frames towards the hero, then across the screen to the counter.
    if (pickup::StepFlight(this, m_nFlyFrame, m_nFlyStep, m_FlyStart, m_FlyTarget, 4, 10))
        SetUnable();
}
