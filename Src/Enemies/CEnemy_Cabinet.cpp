/*
 * Drives a cabinet along a chain of way points, one leg at a time: it sleeps until the hero is
 * near, turns towards the leg, travels it and turns again. Legs alternate between walking and
 * running, and on a run it drops coins and throws scissors at intervals. EnterState sets the speed
 * and clip, UpdateState decides when to change, and MoveEnemy turns speed and facing into
 * movement, so the state is stepped before the move. The current leg lives in the fields filled by
 * SetParam, which both the turn and the end-of-leg test read. Hits lead through the hurt state to
 * dying and gone.
 */
#include "CEnemy_Cabinet.h"

#include "ActorPatterns.h"
#include "CActor_Bonus.h"
#include "CActor_GiftCircle.h"
#include "CActor_Hero.h"
#include "CAIManager.h"
#include "CBackGround.h"
#include "CEnemy_CabinetScissor.h"
#include "SaturatingMath.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"
#include "os.h"

#include <climits>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/cabinet_anim.bdae";
const float kPi = 3.14159265358979f;

enum { CLIP_IDLE = 0, CLIP_WALK = 1, CLIP_HURT = 3, CLIP_DIE = 5, CLIP_RUN = 6 };
enum { SOUND_DIE = 388, SOUND_WALK = 395, SOUND_RUN = 444 };

const float kBlowHalf = 68.4085f;
const float kBlowDepth = 70.0f;

// Centres of the blow, one per animation frame counted from FIRST_ATTACK_FRAME, in the cabinet's
// own space before EntryBox turns them to its facing.
const vector3df kBlowCentres[CEnemy_Cabinet::ATTACK_ENTRIES] = {
    {7.25991f, 174.32201f, 176.49899f}, {7.14234f, 174.32201f, 176.673f},   {6.82323f, 174.32201f, 176.851f},
    {6.35295f, 174.32201f, 177.02901f}, {5.78189f, 174.32201f, 177.201f},   {5.16045f, 174.32201f, 177.36099f},
    {4.53901f, 174.32201f, 177.505f},   {3.96796f, 174.32201f, 177.62601f}, {3.49768f, 174.32201f, 177.72f},
    {3.17856f, 174.32201f, 177.78f},    {3.06099f, 174.32201f, 177.80099f},
};

unsigned now() { return zoz::os::Timer::getRealTime(); }

CPellixManager* sound() { return CPellixManager::GetPellix(); }

/// Starts the sound unless it is playing.
void keepPlaying(int id)
{
    if (CPellixManager* s = sound())
        if (!s->IsSoundPlaying(id))
            s->PlaySound(id, false, 0.0f);
}

void setTimelineScale(zoz::scene::ITimelineController* timeline, float scale)
{
    if (timeline)
        timeline->setScale(scale);
}

} // namespace

vector3df Enemy_Cabinet_ATTACK_POSITION(int entry)
{
    // An entry outside the table yields a default vector instead of reading past the array.
    if (entry < 0 || entry >= CEnemy_Cabinet::ATTACK_ENTRIES)
        return vector3df();
    return kBlowCentres[entry];
}

vector3df Enemy_Cabinet_ATTACK_SCALE(int) { return vector3df(0.931888f, 0.468464f, 0.931888f); }

// The ring belongs to the cabinet: it is made here and deleted in the destructor.
CEnemy_Cabinet::CEnemy_Cabinet() : m_pRing(new CActor_GiftCircle) {}

CEnemy_Cabinet::~CEnemy_Cabinet()
{
    delete m_pRing;
    m_pRing = nullptr;
}

// ---------------------------------------------------------------------------
// Set-up

void CEnemy_Cabinet::SetUpLegs()
{
    // Init and Load share this set-up. Life comes from property 0, so Load has to write the saved
    // life there before calling.
    m_nWakeDistance = Property(5);
    m_nTravelSpeed = TRAVEL_SPEED;
    m_nLife = Property(0);
    m_pLegWayPoint = WayPointOf(this, m_nWayPoint);
    m_pLegNextWayPoint = m_pLegWayPoint ? m_pLegWayPoint->GetLinkWayPoint() : nullptr;
    // Without a first leg the cabinet stays where it stands.
    m_vLegA = m_pLegWayPoint ? WayPointPosition(m_pLegWayPoint) : m_vPosition;
    // With no second way point both ends coincide, and the turn state then never lets the cabinet
    // set off.
    m_vLegB = m_pLegNextWayPoint ? WayPointPosition(m_pLegNextWayPoint) : m_vLegA;
    SetParam(m_vLegA, m_vLegB, (float)TRAVEL_SPEED);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.5f, 1.5f, 1.5f));
    m_nCoins = 0;
    EnterState(STATE_ASLEEP);
}

void CEnemy_Cabinet::Init()
{
    LoadModelWithFirstAnimator(kModel);
    AddNodeToScene();
    SetUpLegs();
}

void CEnemy_Cabinet::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_Cabinet::SetEffect(int kind, bool on)
{
    // Only switching on kind 0 has an effect. A request to switch off is ignored; Update clears
    // the flag once the ring's node is no longer visible.
    if (kind != 0 || !on || !m_pRing)
        return;
    m_bRingOn = 1;
    m_pRing->StartEffect(1);
    m_pRing->SetRotate();
    m_pRing->SetPosition((int)m_vPosition.X, (int)m_vPosition.Y, (int)m_vPosition.Z, true);
}

// ---------------------------------------------------------------------------
// Frames

void CEnemy_Cabinet::Update()
{
    // Out of sight, only the camera test runs, so state and movement stand still. The timers
    // compare against the real clock, which goes on, so a volley may be due on the first visible
    // step of a run.
    if (!IsVisiable()) {
        UpdateForCameraClip();
        return;
    }
    // This calls CActorBase's Update directly, passing over any version in CActor_Enemy.
    CActorBase::Update();
    UpdateState();
    if (m_bInCinematic) {
        UpdateCinematic();
        if (m_bRingOn && m_pRing) {
            m_pRing->UpdatePosition(m_vPosition);
            m_pRing->Update();
            if (!m_pRing->m_pSceneNode || !m_pRing->m_pSceneNode->isVisible())
                m_bRingOn = 0;
        }
    } else {
        // Outside a cinematic the ring stays hidden, and only here does the cabinet move by its
        // own speed.
        if (m_pRing)
            m_pRing->SetVisiable(false);
        MoveEnemy();
    }
    UpdateRotateAndPosition();
    // The smoke is placed using m_vVelocity, which MoveEnemy has just refreshed.
    AddSmokeEffect();
    UpdateForCameraClip();
}

void CEnemy_Cabinet::MoveEnemy()
{
    m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, m_nRotY);
    const float f = GetCurFrameUseTimeScaleFactor();
    // A dying or running-to cabinet moves without stage collision unless m_bDieCollide is set. The
    // same plain step is used when there is no background to ask.
    const bool free = (m_nEnemyState == ENEMY_STATE_DIE || m_nEnemyState == ENEMY_STATE_PRE_DIE
                       || m_nEnemyState == ENEMY_STATE_DIE_FALL || m_nEnemyState == ENEMY_STATE_RUN_TO)
        && !m_bDieCollide;
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    if (free || !bg) {
        m_vPosition += m_vVelocity * f;
        return;
    }
    _TavrixIntersect_Info info;
    int groundKind = -1;
    bg->MoveWithSpeed(m_vPosition, m_vVelocity * f, nullptr, 1, &info, &groundKind, &m_vGroundNormal);
}

void CEnemy_Cabinet::UpdateState()
{
    switch (m_nState) {
    case STATE_ASLEEP:
        if (m_fDistanceToHero < (float)m_nWakeDistance)
            EnterState(STATE_TURN);
        break;
    // The facings are compared modulo a full turn of 65536, so 65536 and 0 count as equal. Setting
    // off needs the clip ended, the facing reached and a leg to travel. The turning comes after
    // the test, so a facing reached in this step counts in the next.
    case STATE_TURN: {
        // A cabinet at the end of its way points stands where it is.
        const bool turned = ((m_nRotY - m_nTargetRotY) & 0xFFFF) == 0;
        const bool leg = m_pLegWayPoint && m_pLegNextWayPoint;
        if (IsAnimationEnd() && turned && leg)
            EnterState(STATE_TRAVEL);
        StickRotationAngleToTarget(4096);
        break;
    }
    case STATE_TRAVEL:
        if (m_nRunToggle == 0) {
            if (now() - m_nLegTimer > (unsigned)VOLLEY_INTERVAL) {
                // The timer restarts whether or not the hero is in reach: the coin is dropped
                // regardless of his distance, and only the scissors depend on it.
                m_nLegTimer = now();
                AddAwardBonus();
                if (m_fDistanceToHero < (float)VOLLEY_REACH)
                    Volley();
                keepPlaying(SOUND_RUN);
            }
        } else {
            keepPlaying(SOUND_WALK);
        }
        // The distance is measured from the start of the leg, so overshooting counts as arriving:
        // on a leg of 1000, being 1010 from the start ends it.
        if ((m_vPosition - m_vParamStart).getLength() >= m_fParamLength) {
            CGameObject_WayPoint* next = m_pLegWayPoint ? m_pLegWayPoint->GetLinkWayPoint() : nullptr;
            m_pLegWayPoint = next;
            m_pLegNextWayPoint = next ? next->GetLinkWayPoint() : nullptr;
            // At the end of the chain the old leg is kept, so the turn that follows finds the same
            // heading and the cabinet stays there. SetParam has to come before EnterState, which
            // works out the new heading from these fields.
            if (m_pLegWayPoint && m_pLegNextWayPoint)
                SetParam(WayPointPosition(m_pLegWayPoint), WayPointPosition(m_pLegNextWayPoint), m_fParamSpeed);
            setTimelineScale(m_pTimeline, 1.0f);
            EnterState(STATE_TURN);
        }
        break;
    case STATE_HURT:
        m_fHurtTime += m_fFrameTime;
        if (IsAnimationEnd())
            EnterState(STATE_TRAVEL);
        break;
    case STATE_DYING:
        if (IsAnimationEnd())
            EnterState(STATE_GONE);
        break;
    case STATE_GONE:
        HideNodeAndStop(this);
        UnregisterBody();
        break;
    default: break;
    }
}

void CEnemy_Cabinet::Volley()
{
    CActorBase* hero = GetHeroActor();
    if (!hero)
        return;
    const vector3df start = m_vPosition + vector3df(0, 200, 0);
    const vector3df target = hero->m_vPosition + vector3df(0, 200, 0);
    // The hero's offset is turned about the cabinet by 0, 120 and 240 degrees, so one pair of
    // scissors goes at him and two go to the sides. For an offset of (300, 0) the other two aim at
    // about (-150, 260) and (-150, -260), at the same height.
    const float dx = target.X - m_vPosition.X, dz = target.Z - m_vPosition.Z;
    const float turns[] = {0.0f, 2.0f * kPi / 3.0f, 4.0f * kPi / 3.0f};
    for (float a : turns) {
        CEnemy_CabinetScissor* scissors = CEnemy_CabinetScissor::CreateTempActor(GameOf(this));
        // A failed creation costs only this pair; the remaining directions are still tried.
        if (!scissors)
            continue;
        vector3df to = target;
        if (a != 0.0f) {
            const float c = std::cos(a), s = std::sin(a);
            to = vector3df(m_vPosition.X + dx * c - dz * s, target.Y, m_vPosition.Z + dx * s + dz * c);
        }
        scissors->InitForTemp(start, to, 100.0f);
    }
}

void CEnemy_Cabinet::AddAwardBonus()
{
    if (m_nCoins > MAX_COINS - 1)
        return;
    CActorBase* hero = GetHeroActor();
    vector3df away = hero ? m_vPosition - hero->m_vPosition : vector3df();
    // The direction stays zero when there is no hero or he stands on the same spot, since a zero
    // vector cannot be normalised.
    if (away.getLength() != 0.0f)
        away.normalize();
    CActor_Hero* h = HeroOf(this);
    const int heroSpeed = h ? (int)h->speed : 0;
    CActor_Bonus::CreateAwardBouns(GameOf(this), 0, 1, m_vPosition, away, heroSpeed, 5000);
    ++m_nCoins;
}

void CEnemy_Cabinet::AddSmokeEffect()
{
    if (m_nState != STATE_TRAVEL)
        return;
    // Milliseconds between puffs: running raises smoke more often than walking.
    const unsigned wait = m_nRunToggle == 0 ? 450u : 600u;
    if (now() - m_nSmokeTimer <= wait)
        return;
    CSpecialFXManager* fx = GetSFXManager();
    if (CSfxFootSmokeParticle* smoke = fx ? fx->GetFootSmokeParticle() : nullptr) {
        smoke->SetStrategy(0);
        smoke->SetType(2);
        smoke->Play(m_vPosition + m_vVelocity, -m_vVelocity, false);
    }
    // The wait restarts even if no particle was available, so the next try comes a full interval
    // later.
    m_nSmokeTimer = now();
}

void CEnemy_Cabinet::EnterState(int state, int)
{
    m_nState = state;
    switch (state) {
    case STATE_ASLEEP:
        m_nSpeed = 0;
        setTimelineScale(m_pTimeline, 1.0f);
        CActorBase::SetCurrentAnimation(CLIP_IDLE, true);
        break;
    case STATE_TRAVEL:
        m_nSpeed = m_nTravelSpeed;
        m_nLegTimer = now();
        // Each entry flips between walk (1) and run (0), including the return from being hurt: a
        // cabinet hit while walking goes on at a run.
        m_nRunToggle = m_nRunToggle ? 0 : 1;
        if (m_nRunToggle == 0) {
            m_nSmokeTimer = now();
            setTimelineScale(m_pTimeline, 2.0f);
            CActorBase::SetCurrentAnimation(CLIP_RUN, true);
        } else {
            CActorBase::SetCurrentAnimation(CLIP_WALK, true);
        }
        break;
    case STATE_TURN:
        m_nSpeed = 0;
        m_pTarget = GetHeroActor();
        // The heading follows the leg, not the hero, although he is stored as the target.
        m_nTargetRotY = CVectorHelper::DegreeFromCoordinate(m_vParamEnd.X - m_vParamStart.X,
                                                            m_vParamEnd.Z - m_vParamStart.Z);
        CActorBase::SetCurrentAnimation(CLIP_IDLE, true);
        break;
    case STATE_HURT:
        m_nSpeed = 0;
        // Each new hit restarts the time during which IsAttackAble refuses another.
        m_fHurtTime = 0.0f;
        CActorBase::SetCurrentAnimation(CLIP_HURT, false);
        break;
    case STATE_DYING:
        CActorBase::SetCurrentAnimation(CLIP_DIE, false);
        props::PlaySound(SOUND_DIE);
        break;
    case STATE_GONE:
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        HideNodeAndStop(this);
        // The defeat is reported on entry because the gone case in UpdateState can run on more
        // than one step.
        DefeatDie();
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Hits

aabbox3df CEnemy_Cabinet::EntryBox(int entry, int facing) const
{
    const vector3df centre = Enemy_Cabinet_ATTACK_POSITION(entry);
    // Half sizes come to about 63.7 across, 32.0 up and 133.7 deep, the extra 70 being added to
    // the depth alone.
    const vector3df half = Enemy_Cabinet_ATTACK_SCALE(entry) * kBlowHalf + vector3df(0, 0, kBlowDepth);
    // Half a turn is added to the facing, so at facing 0 the table's positive Z points to the
    // world's negative Z.
    const double a = ((double)facing + 32768.0) * 360.0 / 65536.0 * kPi / 180.0;
    const float c = (float)std::cos(a), s = (float)std::sin(a);
    auto turn = [&](const vector3df& p) {
        return vector3df(p.X * c - p.Z * s, p.Y, p.X * s + p.Z * c) + m_vPosition;
    };
    // After the turn the first corner need not be the lower one on each axis; adding the opposite
    // corner as a point sorts the limits out.
    aabbox3df box(turn(centre - half));
    box.addInternalPoint(turn(centre + half));
    return box;
}

aabbox3df* CEnemy_Cabinet::GetAttackBox()
{
    int frame;
    // Outside the frames of the blow there is no box, and callers get null.
    if (!ClipFrameWithin(FIRST_ATTACK_FRAME, ATTACK_ENTRIES, frame))
        return nullptr;
    m_AttackBox = EntryBox(frame - FIRST_ATTACK_FRAME, m_nRotY);
    return &m_AttackBox;
}

aabbox3df* CEnemy_Cabinet::GetBeAttackBox()
{
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-120, 0, -120), m_vPosition + vector3df(120, 400, 120));
    return &m_BeAttackBox;
}

int CEnemy_Cabinet::CheckAttackTo(CActorBase* target)
{
    // The same EntryBox serves the reach test and the real blow, so a change to the box affects
    // both.
    return BlowInReach(target, ATTACK_ENTRIES, 3, [this](int i, int facing) { return EntryBox(i, facing); });
}

bool CEnemy_Cabinet::IsAttackAble(ATTACKTER_TYPE)
{
    if (m_nState == STATE_DYING || m_nState == STATE_GONE)
        return false;
    // A hurt cabinet can be hit again once 300 of frame time has passed, even if the hurt clip is
    // still playing.
    if (m_nState == STATE_HURT)
        return m_fHurtTime >= 300.0f;
    return true;
}

bool CEnemy_Cabinet::BeAttacked(ATTACK_PARAM* hit)
{
    // The hurt state comes first even for a fatal blow: it sets the speed to 0, which the dying
    // state does not do itself. A null hit costs no life but still staggers the cabinet.
    EnterState(STATE_HURT);
    // The subtraction stops at the integer limit instead of wrapping. Life 10 hit for 30 gives
    // -20, which is then set to 0 before dying begins.
    m_nLife = SaturatingSub(m_nLife, hit ? hit->damage : 0);
    PROPERTY_SET(0, m_nLife);
    if (m_nLife > 0)
        return true;
    m_nLife = 0;
    EnterState(STATE_DYING);
    return true;
}

// ---------------------------------------------------------------------------
// Save record

void CEnemy_Cabinet::Save(void* buffer, int* size)
{
    // Property 0 is brought up to date only when a record is really written, not when just the
    // size is asked for.
    if (buffer)
        PROPERTY_SET(0, m_nLife);
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_Cabinet::Load(void* buffer, int* size)
{
    // Only a whole record is read: a blob cut short is refused.
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    ReadRecord(static_cast<const unsigned char*>(buffer), m_nSaveLife, m_nSaveActive, m_vSavePos);
    // A cabinet saved as dead stays hidden and inactive, and its legs are not set up again.
    if (m_nSaveLife <= 0) {
        m_nLife = 0;
        PROPERTY_SET(0, 0);
        SetVisiable(false);
        SetActive(false);
        return;
    }
    PROPERTY_SET(0, m_nSaveLife);
    // The route starts over from the record's way point, asleep and with the coin count at 0,
    // whichever leg was being travelled at the save.
    SetUpLegs();
    m_nLife = m_nSaveLife;
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    EnterState(STATE_ASLEEP);
}
