/*
 * Runs a boss fight as a state machine. EnterState does the one-time set-up of a state, and
 * UpdateState, helped by the ProcessState methods, decides each frame when to leave it. She waits,
 * then alternates a series of dashes with a series of leaps, each ending in a tired spell in which
 * hits count against her. After two lost bouts the series give way to a volley of clones, a charge
 * and a ground pound with three rings. Update must run the state before MoveEnemy, because the
 * state sets the speed, heading and height that the move uses, and the attached nodes are placed
 * after that.
 */
#include "CBoss_Elvaria.h"

#include "ActorPatterns.h"
#include "CActor_Bonus.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CBoss_ElvariaFlash.h"
#include "CGame.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SaturatingMath.h"
#include "SFX_PooledParticles.h"
#include "SFX_TrailSceneNode.h"
#include "SettingBlock.h"
#include "os.h"

#include <cmath>
#include <cstdio>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;
const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;
const char* const kRingTexture = "sfx/elvaria_effect_2.tga";

enum {
    MUSIC_BOSS = 296,
    MUSIC_BOSS_WIN = 297,
    SOUND_DASH = 336,
    SOUND_JUMP = 337,
    SOUND_WAVE = 338,
};

const STrailStartParam kDashWindUpTrail = {200, 0, 8, 40.0f};
const STrailStartParam kDashTrail = {300, 0, 64, 40.0f};

// Stamps compared by since() must come from this clock. The hurt and dying timers are the
// exception: they add up frame time instead.
unsigned now() { return zoz::os::Timer::getRealTime(); }

/// Milliseconds since then on the real clock (unsigned, so a wrap of the clock does no harm).
unsigned since(unsigned then) { return now() - then; }

void playMusic(int id, bool loop)
{
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->PlayMusic(id, loop, 0.0f);
}

// Fills in what the rings have in common, with the axis pointing straight down, so callers pass
// just the centre, duration, radii and growth.
CSfxShockWave::SInitParam ringParam(const vector3df& centre, int duration, int inner, int outer, float innerGrowth,
                                    float outerGrowth)
{
    CSfxShockWave::SInitParam p;
    p.centerX = centre.X;
    p.centerY = centre.Y;
    p.centerZ = centre.Z;
    p.axisX = 0.0f;
    p.axisY = -1.0f;
    p.axisZ = 0.0f;
    p.durationMs = duration;
    p.segments = 36;
    p.innerRadius = inner;
    p.outerRadius = outer;
    p.innerGrowth = innerGrowth;
    p.outerGrowth = outerGrowth;
    p.heightFactor = 0.2f;
    p.middleFactor = 0.65f;
    return p;
}

} // namespace

CBoss_Elvaria::CBoss_Elvaria() = default;

CBoss_Elvaria::~CBoss_Elvaria()
{
    // Walks over the addresses of the two members, so that clearing *trail clears the member
    // itself and not a copy.
    for (CSfxTrailSceneNode** trail : {&m_pRedTrail, &m_pBlueTrail}) {
        if (!*trail)
            continue;
        // The effects manager has to forget the trail before drop() gives up the reference taken
        // by new, otherwise it could be left with a pointer to a deleted node.
        if (m_bTrailsRegistered)
            if (CSpecialFXManager* fx = EffectsOf(this))
                fx->RemoveTrailSfx(*trail);
        (*trail)->drop();
        *trail = nullptr;
    }
    props::ReleaseNode(m_pAura);
    props::ReleaseNode(m_pCharge);
    props::ReleaseNode(m_pShadow);
}

// ---------------------------------------------------------------------------
// Start-up

void CBoss_Elvaria::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

// Does nothing once a shadow exists, so Init can call it again without loading a second one.
void CBoss_Elvaria::InitShadow()
{
    if (m_pShadow)
        return;
    m_pShadow = LoadActorScene("Actors/shadow.bdae");
    props::AddToSceneRoot(m_pShadow);
}

// Brings the boss to her hidden starting point. Nodes and trails are created only where the
// pointer is still null, so a second call reuses them while life, bouts and counters start afresh.
// She ends invisible and inactive in STATE_HIDDEN until METHOD_ACTIVATE wakes her.
void CBoss_Elvaria::Init()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/enemy_elvaria01_anim.bdae");
    AddNodeToScene();
    InitShadow();
    m_nLife = FULL_HP;
    m_nBoutsLost = 0;
    m_bHitInPhase = 0;
    m_nRingCounter = 0;
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    // May be null; CentrePosition then answers with her own position.
    m_pCentre = WayPointOf(this, m_nWayPoint);
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager()) {
        if (!m_pRedTrail)
            m_pRedTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
        if (!m_pBlueTrail)
            m_pBlueTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
    }
    if (driver) {
        if (m_pRedTrail)
            m_pRedTrail->m_Material.setTexture(0, driver->getTexture("sfx/red_trace.tga"));
        if (m_pBlueTrail)
            m_pBlueTrail->m_Material.setTexture(0, driver->getTexture("sfx/blue_trace.tga"));
    }
    // The flag keeps a repeated Init from adding the same trails to the manager twice, and tells
    // the destructor that they have to be removed.
    if (!m_bTrailsRegistered)
        if (CSpecialFXManager* fx = EffectsOf(this)) {
            if (m_pRedTrail)
                fx->AddTrailSfx(m_pRedTrail);
            if (m_pBlueTrail)
                fx->AddTrailSfx(m_pBlueTrail);
            m_bTrailsRegistered = true;
        }
    // These radii and times only set the rings up with driver and textures. StartRing gives each
    // one its real values through Reset, and until then the cleared active flag keeps it from
    // hitting the hero.
    for (CSfxShockWave& ring : m_Rings) {
        ring.m_pDriver = driver;
        ring.Initialize(ringParam(vector3df(0.0f, 0.0f, 0.0f), 500, 50, 300, 0.5f, 0.8f), kRingTexture, kRingTexture,
                        kAdditive);
        ring.m_bActive = false;
    }
    if (!m_pAura) {
        m_pAura = LoadActorScene("Actors/elvaria_effect_5.bdae");
        if (m_pAura) {
            m_pAura->setScale(vector3df(0.7f, 0.7f, 0.7f));
            ModifyMaterialType(m_pAura, "all_add", kAdditive);
            if (zoz::scene::ITimelineController* t = props::FirstTimeline(m_pAura))
                t->setLoop(true);
            props::AddToSceneRoot(m_pAura);
        }
    }
    if (!m_pCharge) {
        m_pCharge = LoadActorScene("Actors/elvaria_effect_4.bdae");
        if (m_pCharge) {
            m_pCharge->setScale(vector3df(3.0f, 3.0f, 3.0f));
            if (zoz::scene::ITimelineController* t = props::FirstTimeline(m_pCharge))
                t->setLoop(true);
            props::AddToSceneRoot(m_pCharge);
        }
    }
    SetVisiable(false);
    SetActive(false);
    m_nHeartsDropped = 0;
    EnterState(STATE_HIDDEN);
}

void CBoss_Elvaria::InitEx() { AddBody(this, CTavrixPhysicsGeom::TYPE_CYLINDER, 200.0f, 400.0f, 200.0f); }

// Puts the fight back to its start: she stands at the centre with no bouts lost, effects off and
// the heart available again. Load builds on this before it applies the saved values.
void CBoss_Elvaria::ResetElvaria()
{
    CActorBase::Initialize();
    m_vPosition = CentrePosition();
    m_nBoutsLost = 0;
    RingsOff();
    EndTrail(m_pRedTrail);
    EndTrail(m_pBlueTrail);
    ShowNode(m_pAura, false);
    ShowNode(m_pCharge, false);
    m_nHeartsDropped = 0;
    EnterState(STATE_WAIT);
    if (IsVisiable())
        playMusic(MUSIC_BOSS, true);
}

// Acts on the value 1 alone. She is made visible, active and waiting before SaveStatus, so a
// record written during that call shows her awake.
void CBoss_Elvaria::METHOD_ACTIVATE(int on)
{
    if (on != 1)
        return;
    SetVisiable(true);
    SetActive(true);
    EnterState(STATE_WAIT);
    if (CActorsManager* actors = ActorsManagerOf(this))
        actors->SaveStatus();
    if (CGame* game = GameOf(this)) {
        game->m_Setting[SETTING_OGRE_CHALLENGE] = 1;
        game->SaveSetting();
    }
}

// With a null buffer this only reports the size, so a caller can ask how much room is needed
// first. The record holds the active flag, the state and, at byte 8 behind the two integers, the
// visible flag.
void CBoss_Elvaria::Save(void* buffer, int* size)
{
    *size = RECORD_SIZE;
    if (!buffer)
        return;
    SetStatusRecordInt(buffer, 0, IsActivate() ? 1 : 0);
    SetStatusRecordInt(buffer, 1, m_nState);
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    bytes[8] = IsVisiable() ? 1 : 0;
    // The bytes after the flag are zeroed so that equal states give equal records.
    bytes[9] = bytes[10] = bytes[11] = 0;
}

void CBoss_Elvaria::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    // Has to come first: the reset enters STATE_WAIT and would overwrite a state restored before
    // it.
    ResetElvaria();
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    m_nState = StatusRecordInt(buffer, 1);
    SetActive(StatusRecordInt(buffer, 0) != 0);
    SetVisiable(bytes[8] != 0);
}

// ---------------------------------------------------------------------------
// Helpers

CActor_Hero* CBoss_Elvaria::Hero() const { return HeroOf(this); }

// Without a way point the distance to the centre is 0, so STATE_EMIT skips the leap to the middle
// and shoots from where she stands.
vector3df CBoss_Elvaria::CentrePosition() const { return m_pCentre ? WayPointPosition(m_pCentre) : m_vPosition; }

float CBoss_Elvaria::DistanceTo(const vector3df& point) const { return m_vPosition.getDistanceFrom(point); }

void CBoss_Elvaria::FaceTo(const vector3df& point)
{
    // Headings are 16-bit, with 65536 units to a full turn, and the mask brings negative results
    // into 0 to 65535. Current and target heading are set together, so she faces the point at once
    // with no turn left to finish.
    m_nRotY = m_nTargetRotY =
        CVectorHelper::DegreeFromCoordinate(point.X - m_vPosition.X, point.Z - m_vPosition.Z) & 0xFFFF;
}

void CBoss_Elvaria::SetAnimationSpeed(float speed)
{
    if (m_pTimeline)
        m_pTimeline->setScale(speed);
}

void CBoss_Elvaria::StartTrail(CSfxTrailSceneNode* trail, const STrailStartParam& param)
{
    if (trail)
        trail->Start(param);
}

// Only asks the trail to fade; the node stays alive and StartTrail can use it again.
void CBoss_Elvaria::EndTrail(CSfxTrailSceneNode* trail)
{
    if (trail)
        trail->m_bFadeOut = true;
}

void CBoss_Elvaria::FollowRedTrail()
{
    if (m_pRedTrail)
        m_pRedTrail->AddTrackPointWithNormal(props::ChildPosition(m_pSceneNode, "Dummy01"),
                                             vector3df(0.0f, 1.0f, 0.0f));
}

void CBoss_Elvaria::ShowNode(zoz::scene::ISceneNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

// Changes the height alone; the other two sizes match those given in InitEx. STATE_CHARGE raises
// the body to 1400 and STATE_TIRED brings it back to 400.
void CBoss_Elvaria::SetBodyHeight(float height)
{
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->SetSize(200.0f, height, 200.0f);
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CBoss_Elvaria::RingsOff()
{
    for (CSfxShockWave& ring : m_Rings)
        ring.m_bActive = false;
}

int CBoss_Elvaria::TimelineTime() const { return m_pTimeline ? m_pTimeline->getCurrentTime() : 0; }

// ---------------------------------------------------------------------------
// Boxes, hits and movement

aabbox3df* CBoss_Elvaria::GetBeAttackBox()
{
    // Starts at her feet and reaches 400 up. The box is stored in a member and handed out by
    // pointer, so the next call to this method or GetAttackBox may change what an earlier caller
    // still holds.
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-120.0f, 0.0f, -120.0f),
                              m_vPosition + vector3df(120.0f, 400.0f, 120.0f));
    return &m_BeAttackBox;
}

// While she leaps or dashes the box reaches 300 below her position as well as 300 above it, so a
// hero at a different height can still be touched.
aabbox3df* CBoss_Elvaria::GetAttackBox()
{
    // The hit box and the body box are one box.
    if (m_nState == STATE_LEAP || m_nState == STATE_DASH)
        m_BeAttackBox = aabbox3df(m_vPosition - vector3df(120.0f, 300.0f, 120.0f),
                                  m_vPosition + vector3df(120.0f, 300.0f, 120.0f));
    return &m_BeAttackBox;
}

bool CBoss_Elvaria::IsAttackAble(ATTACKTER_TYPE)
{
    // Nothing more reaches her once she is dying.
    return IsVisiable() && m_nState != STATE_DYING && m_nState != STATE_GONE;
}

void CBoss_Elvaria::SetEnemyState(int state, int)
{
    // Other enemy states are ignored, since her behaviour runs on m_nState and not on the general
    // enemy state.
    if (state == ENEMY_STATE_SCARED)
        EnterState(STATE_DYING);
}

// Decides what a hero's blow does by state. While tired, or at least 200 of frame time into being
// hurt, it adds damage; during an attack or recovery it throws the hero into his hit state
// instead; while waiting, pausing, charging or in the air it does neither. The death check at the
// end applies in all of these cases.
bool CBoss_Elvaria::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit || m_nState == STATE_DYING || m_nState == STATE_GONE)
        return true;
    // The first blow after the second lost bout drops a bonus, and the counter limits this to one
    // for each fight.
    if (m_nBoutsLost >= 2 && m_nHeartsDropped == 0) {
        vector3df facing(0.0f, 0.0f, 1.0f);
        if (m_pRecord) {
            const vector3df from((float)m_pRecord->m_Position[0], (float)m_pRecord->m_Position[1],
                                 (float)m_pRecord->m_Position[2]);
            const vector3df to((float)m_pRecord->m_DirectionPoint[0], (float)m_pRecord->m_DirectionPoint[1],
                               (float)m_pRecord->m_DirectionPoint[2]);
            facing = to - from;
            // The length check avoids dividing by zero when both recorded points are the same.
            if (facing.getLength() != 0.0f)
                facing.normalize();
        }
        // The bonus flies off at a right angle to the recorded facing: (0, 0, 1) turns into (1, 0,
        // 0).
        CActor_Bonus::CreateAwardBouns(GameOf(this), 1, 1, m_vPosition, vector3df(facing.Z, 0.0f, -facing.X), 40, 0);
        ++m_nHeartsDropped;
    }
    CActor_Hero* hero = Hero();
    if (m_nState == STATE_TIRED || (m_nState == STATE_HURT && m_fHurtTime >= 200.0f)) {
        // At 600 the phase has taken all the damage it can, and further blows are ignored until
        // UpdateState clears the sum.
        if (m_nDamage < 600) {
            m_nDamage = SaturatingAdd(m_nDamage, hit->damage);
            m_bHitInPhase = 1;
            // A blow with comboIndex 2 sends her into the air; others, or a missing hero, only
            // make her flinch. Entering STATE_HURT sets m_fHurtTime to 0, which starts the 200
            // delay before the next blow can count.
            EnterState(hero && hero->comboIndex == 2 ? STATE_KNOCK_UP : STATE_HURT);
            props::PlayHitChips(this, m_vPosition + vector3df(0.0f, 250.0f, 100.0f));
        }
    } else if (m_nState == STATE_LEAP || m_nState == STATE_EMIT || m_nState == STATE_DASH
               || m_nState == STATE_GROUND_POUND || m_nState == STATE_RECOVER) {
        if (hero)
            hero->SetState(HERO_HIT_STATE, 0, 0);
    }
    // Bouts are counted in UpdateState, not here, so the fourth lost bout does not kill her by
    // itself: the next blow does, whatever state she is in. This runs last so that STATE_DYING
    // replaces a hurt or knock-up state entered just above.
    if (m_nBoutsLost > 3 || hit->damage > 5000) {
        EnterState(STATE_DYING);
        playMusic(MUSIC_BOSS_WIN, false);
    }
    return true;
}

// Turns speed and heading into a step scaled by frame time. Dying and run-to states move freely
// unless m_bDieCollide is set; otherwise the background resolves the collision.
void CBoss_Elvaria::MoveEnemy()
{
    // In a knock-up she faces the hero but flies away from him, so half a turn is added. A heading
    // of 40000 becomes 72768, which the mask wraps to 7232.
    const int heading = m_nState == STATE_KNOCK_UP ? m_nRotY + 32768 : m_nRotY;
    m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, heading & 0xFFFF);
    const float factor = GetCurFrameUseTimeScaleFactor();
    const bool free = m_nEnemyState == ENEMY_STATE_DIE || m_nEnemyState == ENEMY_STATE_PRE_DIE
                      || m_nEnemyState == ENEMY_STATE_DIE_FALL || m_nEnemyState == ENEMY_STATE_RUN_TO;
    if (free && !m_bDieCollide) {
        m_vPosition += m_vVelocity * factor;
        return;
    }
    // The collision step has to work from the ground and not from her height in the air. Her
    // position is put back on the ground, moved, stored as the new ground height, and only then
    // raised by the offset from ProcessState_Fly. Skipping the first step would add the offset
    // again each frame.
    if (m_nState == STATE_KNOCK_UP)
        m_vPosition.Y = m_fGroundHeight;
    if (m_pBackGround)
        m_pBackGround->MoveWithSpeed(m_vPosition, m_vVelocity * factor, Hero(), 1, nullptr, nullptr,
                                     &m_vGroundNormal);
    else
        m_vPosition += m_vVelocity * factor;
    m_fGroundHeight = m_vPosition.Y;
    if (m_nState == STATE_KNOCK_UP)
        m_vPosition.Y = m_fGroundHeight + (m_fHeightOffset > 0.0f ? m_fHeightOffset : 0.0f);
}

void CBoss_Elvaria::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    const vector3df dummy = props::ChildPosition(m_pSceneNode, "Dummy02") - vector3df(0.0f, 250.0f, 0.0f);
    const bool hasDummy = m_pSceneNode && m_pSceneNode->getSceneNodeFromName("Dummy02");
    // Aura and physics body follow the animated dummy, lowered by 250, so they stay with her when
    // an animation moves the model away from its root. Without the dummy they use her plain
    // position.
    const vector3df anchor = hasDummy ? dummy : m_vPosition;
    if (m_pAura) {
        const float half = 3.14f / 2.0f;
        // A quaternion takes half the angle, so 3.14 / 2 gives about half a turn around the
        // vertical axis.
        m_pAura->setRotation(zoz::core::quaternion(0.0f, std::sin(half), 0.0f, std::cos(half)));
        m_pAura->setPosition(anchor);
    }
    if (m_pCharge)
        m_pCharge->setPosition(m_vPosition + vector3df(0.0f, 50.0f, 0.0f));
    if (m_pShadow)
        m_pShadow->setPosition(m_vPosition);
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = anchor;
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CBoss_Elvaria::Render()
{
    for (CSfxShockWave& ring : m_Rings)
        ring.Render();
}

// ---------------------------------------------------------------------------
// The frame

void CBoss_Elvaria::Update()
{
    // A princess whose life was taken some other way dies once.
    if (m_nLife < 1 && m_nState != STATE_DYING && m_nState != STATE_GONE) {
        EnterState(STATE_DYING);
        playMusic(MUSIC_BOSS_WIN, false);
    }
    if (IsVisiable()) {
        CActorBase::Update();
        if (!m_bInCinematic) {
            UpdateState();
            MoveEnemy();
        } else {
            UpdateCinematic();
        }
        UpdateRotateAndPosition();
        UpdateAttack2();
        // Rings age by the target's frame time, not her own, and stand still while there is no
        // target. They run apart from the state, so rings from a ground pound keep spreading while
        // she is tired.
        if (m_pTarget)
            for (CSfxShockWave& ring : m_Rings)
                ring.Update((int)m_pTarget->m_fFrameTime);
    }
    UpdateForCameraClip();
}

// Contact damage, called by the leap, dash and emit code at the moments when touching her should
// hurt.
void CBoss_Elvaria::UpdateAttack()
{
    CActor_Hero* hero = Hero();
    if (!hero || hero->m_nLife <= 0)
        return;
    if (props::TouchesHero(hero, *GetAttackBox()))
        props::HitHero(hero, this, 0, DAMAGE);
}

// Tests the hero's distance against the band of each active ring.
void CBoss_Elvaria::UpdateAttack2()
{
    CActor_Hero* hero = Hero();
    if (!hero)
        return;
    for (CSfxShockWave& ring : m_Rings) {
        if (!ring.m_bActive)
            continue;
        int inner = ring.m_nInnerRadius;
        // From a radius of 300 on, the inner edge of the hit band moves 300 further out than the
        // ring's own. A ring from 350 to 900 therefore catches the hero only between 650 and 900.
        if (inner >= 300)
            inner += 300;
        const float d = m_fDistanceToHero;
        // Only a hero on the ground he last took off from is caught.
        const bool onGround = std::fabs(hero->m_vPosition.Y - hero->curPosition.Y) <= 10.0f;
        if ((float)inner <= d && d <= (float)ring.m_nOuterRadius && onGround)
            props::HitHero(hero, this, 0, DAMAGE);
    }
}

// Every change of state goes through here except the one in Load. It sets timers, animation, speed
// and effects once. The argument matters only for STATE_TIRED, where anything but 0 keeps the
// running timer.
void CBoss_Elvaria::EnterState(int state, int arg)
{
    // Must be read before m_nState is overwritten; STATE_RECOVER uses it to choose the other
    // attack next.
    if (m_nState == STATE_LEAP || m_nState == STATE_DASH)
        m_nLastAttackState = m_nState;
    m_nState = state;
    // One line a change, so that a run's log shows how the bout went.
    char message[96];
    std::snprintf(message, sizeof(message), "princess state %d bouts %d at %.0f %.0f %.0f", state, m_nBoutsLost,
                  m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    CActor_Hero* hero = Hero();
    switch (state) {
    case STATE_WAIT:
        m_nSpeed = 0;
        SetAnimationSpeed(1.0f);
        m_nWaitTime = now();
        SetCurrentAnimation(1, true);
        break;
    case STATE_HIDDEN:
        ShowNode(m_pAura, false);
        SetCurrentAnimation(1, true);
        break;
    case STATE_LEAP:
        SetCurrentAnimation(2, false);
        m_nLeapPhase = 1;
        // Counts entries into the state, so the series ends on the fourth, before a further leap
        // is made.
        ++m_nAttackCounter;
        m_nLeapTime = now();
        SetAnimationSpeed(0.6f);
        m_nSpeed = 0;
        // The body stays switched off for the whole series of leaps; EndSeries switches it on
        // again.
        if (m_pPhysicsGeom)
            m_pPhysicsGeom->m_bEnabled = 0;
        ShowNode(m_pAura, false);
        StartTrail(m_pRedTrail, STrailStartParam::GetStrongBossHitTrailParam());
        break;
    case STATE_CHARGE:
        SetAnimationSpeed(1.0f);
        m_nSpeed = 0;
        ShowNode(m_pCharge, true);
        ShowNode(m_pAura, true);
        m_nPoundTime = now();
        SetCurrentAnimation(11, true);
        SetBodyHeight(1400.0f);
        break;
    case STATE_GROUND_POUND:
        m_nLeapPhase = 1;
        SetAnimationSpeed(1.0f);
        m_nRingCounter = 0;
        m_nSpeed = 0;
        m_nPoundTime = now();
        SetCurrentAnimation(12, false);
        break;
    case STATE_TIRED:
        ShowNode(m_pAura, false);
        m_nSpeed = 0;
        // Coming back from a flinch or a knock-up passes 1, so being hit does not lengthen the
        // 7000 ms in which she is open to blows.
        if (arg == 0)
            m_nTiredTime = now();
        SetCurrentAnimation(8, true);
        SetBodyHeight(400.0f);
        break;
    case STATE_RECOVER:
        ShowNode(m_pAura, true);
        SetCurrentAnimation(1, false);
        break;
    case STATE_HURT:
        m_nSpeed = 0;
        m_fHurtTime = 0.0f;
        SetCurrentAnimation(9, false);
        break;
    case STATE_EMIT:
        m_nSpeed = 0;
        m_nLeapPhase = 1;
        // Far from the centre she first leaps there in mode 1; closer than 500 she starts shooting
        // at once in mode 2.
        if (DistanceTo(CentrePosition()) >= 500.0f) {
            m_nEmitMode = 1;
            SetAnimationSpeed(0.6f);
            SetCurrentAnimation(17, true);
        } else {
            m_nEmitMode = 2;
            SetAnimationSpeed(1.0f);
            SetCurrentAnimation(13, true);
        }
        m_nCloneTime = now();
        StartTrail(m_pRedTrail, STrailStartParam::GetStrongHitTrailParam());
        break;
    case STATE_DASH:
        m_nDashTime = now();
        ++m_nAttackCounter;
        EndTrail(m_pBlueTrail);
        m_pTarget = hero;
        if (hero) {
            FaceTo(hero->m_vPosition);
            SetParam(m_vPosition, hero->m_vPosition, 160.0f);
        }
        SetAnimationSpeed(1.0f);
        ShowNode(m_pAura, false);
        m_nDashPhase = 1;
        SetCurrentAnimation(18, false);
        m_nSpeed = 0;
        StartTrail(m_pRedTrail, kDashWindUpTrail);
        break;
    case STATE_PAUSE:
        SetCurrentAnimation(1, true);
        m_nPauseTime = now();
        m_nSpeed = 0;
        break;
    case STATE_DYING:
        SetCurrentAnimation(15, false);
        DefeatDie();
        m_nDyingTimer = 0;
        break;
    case STATE_KNOCK_UP:
        m_nSpeed = 100;
        m_nKnockUpPhase = 0;
        m_nKnockUpTime = now();
        if (hero)
            FaceTo(hero->m_vPosition);
        SetCurrentAnimation(21, true);
        break;
    case STATE_GONE:
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        SetVisiable(false);
        SetActive(false);
        RingsOff();
        EndTrail(m_pRedTrail);
        EndTrail(m_pBlueTrail);
        ShowNode(m_pAura, false);
        ShowNode(m_pCharge, false);
        RemoveSceneNode();
        // The script runs last, when she is already hidden, inactive and out of the scene.
        if (m_nScriptOnActivate != -1)
            runScript(m_nScriptOnActivate);
        break;
    default: break;
    }
}

// Common end of the leap and dash series. The counter has to return to 0 here, because leaps,
// dashes and clones all count with it.
void CBoss_Elvaria::EndSeries()
{
    m_nAttackCounter = 0;
    EndTrail(m_pRedTrail);
    EndTrail(m_pBlueTrail);
    if (m_pPhysicsGeom)
        m_pPhysicsGeom->m_bEnabled = 1;
    EnterState(STATE_TIRED);
}

void CBoss_Elvaria::UpdateState()
{
    CActor_Hero* hero = Hero();
    switch (m_nState) {
    case STATE_WAIT:
        if (since(m_nWaitTime) >= 3000) {
            m_pTarget = hero;
            EnterState(STATE_DASH);
        }
        break;
    case STATE_HIDDEN: SetVisiable(false); break;
    case STATE_LEAP: ProcessState_Jump(); break;
    case STATE_CHARGE:
        if (since(m_nPoundTime) >= 5000) {
            EnterState(STATE_GROUND_POUND);
            ShowNode(m_pCharge, false);
            ShowNode(m_pAura, false);
        }
        break;
    case STATE_GROUND_POUND: ProcessState_JumpHit(); break;
    case STATE_TIRED:
        // Ends on time or on damage. Two blows of 60 make 120, so the spell ends on the first
        // update back in this state.
        if (since(m_nTiredTime) >= 7000 || m_nDamage > 99) {
            // A spell costs at most one bout however many blows landed, and none if she was not
            // hit.
            if (m_bHitInPhase) {
                ++m_nBoutsLost;
                m_bHitInPhase = 0;
            }
            EnterState(STATE_RECOVER);
            m_nDamage = 0;
        }
        break;
    case STATE_RECOVER:
        if (IsAnimationEnd()) {
            // From the second lost bout on, the clone volley replaces both series. Before that a
            // series of dashes is followed by leaps, and leaps by dashes.
            if (m_nBoutsLost > 1)
                EnterState(STATE_EMIT);
            else if (m_nLastAttackState == STATE_LEAP)
                EnterState(STATE_DASH);
            else if (m_nLastAttackState == STATE_DASH)
                EnterState(STATE_LEAP);
        }
        break;
    case STATE_HURT: {
        m_fHurtTime += m_fFrameTime;
        if (IsAnimationEnd())
            EnterState(STATE_TIRED, 1);
        // The state is checked again because the lines above may just have moved her to
        // STATE_TIRED. With 600 or more damage she recovers early, but not before a hero in the
        // middle of a strike has finished his animation.
        if (m_nState == STATE_HURT && m_nDamage > 599) {
            const bool heroStriking = hero && (hero->state == HERO_STATE_HIT || hero->state == HERO_STATE_SPIN);
            if (!heroStriking || hero->IsAnimationEnd()) {
                EnterState(STATE_RECOVER);
                m_nDamage = 0;
            }
        }
        break;
    }
    case STATE_EMIT: ProcessState_Emit(); break;
    case STATE_DASH: ProcessState_Dash(); break;
    case STATE_PAUSE:
        if (since(m_nPauseTime) >= 2000)
            EnterState(STATE_DASH);
        m_nSpeed = 0;
        break;
    case STATE_DYING:
        m_nDyingTimer += (int)m_fFrameTime;
        // Both conditions are needed: a short animation still leaves her lying until more than
        // 1300 of frame time has passed.
        if (IsAnimationEnd() && m_nDyingTimer > 1300)
            EnterState(STATE_GONE);
        break;
    case STATE_KNOCK_UP: ProcessState_Fly(); break;
    case STATE_GONE:
        SetVisiable(false);
        SetActive(false);
        RemoveBody(this);
        RemoveSceneNode();
        break;
    default: break;
    }
}

// Phase 1 plays the crouch, phase 2 the flight. In flight the animation time decides when she
// takes off, steers and lands, and the end of the animation starts the next leap.
void CBoss_Elvaria::ProcessState_Jump()
{
    CActor_Hero* hero = Hero();
    m_pTarget = hero;
    if (hero)
        FaceTo(hero->m_vPosition);
    if (m_nAttackCounter >= 4) {
        // Three leaps done.
        EndSeries();
        return;
    }
    const int time = TimelineTime();
    if (m_nLeapPhase == 1) {
        if (IsAnimationEnd()) {
            props::PlaySound(SOUND_JUMP);
            m_nLeapPhase = 2;
            SetCurrentAnimation(17, true);
        }
    } else {
        const float distance = hero ? DistanceTo(hero->m_vPosition) : 0.0f;
        if (time > LEAP_LANDING_TIME) {
            UpdateAttack();
            m_nSpeed = 0;
        } else if (time > LEAP_TAKE_OFF_TIME) {
            // Speed 0 means she has not taken off yet. The distance at take-off is divided by 8,
            // so 800 gives a speed of 100.
            if (m_nSpeed == 0) {
                m_fLeapDistance = distance > 0.0f ? distance : 0.0f;
                m_nSpeed = (int)(m_fLeapDistance / 8.0f);
            } else if (distance > m_fLeapDistance) {
                // If the hero runs further away than at take-off, the extra distance is added: 830
                // against 800 raises the speed from 100 to 130.
                m_nSpeed += (int)(distance - m_fLeapDistance);
            }
        }
        if (IsAnimationEnd()) {
            EndTrail(m_pRedTrail);
            SetAnimationSpeed(1.0f);
            EnterState(STATE_LEAP);
            // Runs the new leap in the same frame, so a finished series turns into STATE_TIRED
            // without delay. The call cannot nest further, because EnterState set phase 1 and only
            // phase 2 reaches this line.
            ProcessState_Jump();
            return;
        }
    }
    FollowRedTrail();
}

// Phase 1 is a wind-up of 1000 ms on the spot, phase 2 the rush at speed 200. Each rush ends in
// STATE_PAUSE, which leads back here after 2000 ms until the series is over.
void CBoss_Elvaria::ProcessState_Dash()
{
    CActor_Hero* hero = Hero();
    m_pTarget = hero;
    if (m_nAttackCounter >= 6) {
        // Five dashes done.
        EndSeries();
        return;
    }
    if (m_nDashPhase == 1) {
        if (since(m_nDashTime) >= 1000) {
            SetAnimationSpeed(1.0f);
            StartTrail(m_pBlueTrail, kDashTrail);
            m_nSpeed = 200;
            m_nDashPhase = 2;
            if (hero)
                SetParam(m_vPosition, hero->m_vPosition, 200.0f);
            SetCurrentAnimation(20, false);
            props::PlaySound(SOUND_DASH);
        }
    } else {
        // She keeps turning towards the hero until the last 200 units of the path, then holds her
        // heading so that he can step aside. With a path length of 1000 she steers for the first
        // 800.
        if (m_vPosition.getDistanceFrom(m_vParamStart) < m_fParamLength - 200.0f && hero)
            FaceTo(hero->m_vPosition);
        if (m_pBlueTrail)
            m_pBlueTrail->AddTrackPointWithNormal(m_vPosition + vector3df(0.0f, 200.0f, 0.0f),
                                                  vector3df(0.0f, 1.0f, 0.0f));
        if (IsAnimationEnd())
            EnterState(STATE_PAUSE);
    }
    UpdateAttack();
    FollowRedTrail();
}

// Mode 1 leaps to the centre, mode 2 shoots clones, and mode 0 hands over to STATE_CHARGE on the
// following frame.
void CBoss_Elvaria::ProcessState_Emit()
{
    CActor_Hero* hero = Hero();
    const vector3df centre = CentrePosition();
    switch (m_nEmitMode) {
    case 1:
        FaceTo(centre);
        if (m_nLeapPhase == 1) {
            if (IsAnimationEnd()) {
                // Speed is fixed once at the start of the flight: 800 from the centre gives 50.
                m_nSpeed = (int)(DistanceTo(centre) / 16.0f);
                props::PlaySound(SOUND_JUMP);
                m_nLeapPhase = 2;
                SetCurrentAnimation(17, true);
            }
        } else {
            if (TimelineTime() > LEAP_LANDING_TIME) {
                UpdateAttack();
                m_nSpeed = 0;
            }
            if (IsAnimationEnd()) {
                // The flight only comes near the centre, so she is put exactly on it. Her height
                // is left as it is.
                m_vPosition.X = centre.X;
                m_vPosition.Z = centre.Z;
                EndTrail(m_pRedTrail);
                m_nEmitMode = 2;
                SetAnimationSpeed(1.0f);
                SetCurrentAnimation(13, true);
            }
        }
        break;
    case 2:
        m_nSpeed = 0;
        if (hero)
            FaceTo(hero->m_vPosition);
        if (since(m_nCloneTime) > 300) {
            ++m_nAttackCounter;
            m_nCloneTime = now();
            Emit();
        }
        // With the counter starting at 0, the volley ends after the 31st call to Emit, at more
        // than 300 ms apiece. The reset leaves it at 0 for the next user.
        if (m_nAttackCounter > 30) {
            m_nAttackCounter = 0;
            m_nEmitMode = 0;
            EndTrail(m_pRedTrail);
            StartTrail(m_pRedTrail, STrailStartParam::GetStrongHitTrailParam());
        }
        break;
    default:
        EndTrail(m_pRedTrail);
        m_nCloneTime = now();
        EnterState(STATE_CHARGE);
        return;
    }
    FollowRedTrail();
}

// Sends one clone towards a point near the hero; without a hero nothing is created.
void CBoss_Elvaria::Emit()
{
    CActor_Hero* hero = Hero();
    m_pTarget = hero;
    if (!hero)
        return;
    CBoss_ElvariaFlash* clone = CBoss_ElvariaFlash::CreateTempActor(GameOf(this));
    const float a = (float)CRandom::Random(-20, 20) * kPi / 180.0f;
    const float dx = hero->m_vPosition.X - m_vPosition.X;
    const float dz = hero->m_vPosition.Z - m_vPosition.Z;
    // Turns the line from her to the hero by up to 20 degrees either way, keeping its length. At
    // 20 degrees an offset of (0, 1000) becomes about (-342, 940), so the clones spread around him
    // instead of all hitting one spot.
    const float x = std::cos(a) * dx - std::sin(a) * dz;
    const float z = std::sin(a) * dx + std::cos(a) * dz;
    const vector3df target(m_vPosition.X + x, hero->m_vPosition.Y + 200.0f, m_vPosition.Z + z);
    const vector3df start = m_vPosition + vector3df(0.0f, 200.0f, 0.0f);
    if (clone)
        clone->InitForTemp(start, target, props::FrameMode(this) == 1 ? 50.0f : 100.0f);
}

// The index is used unchecked, so it must be from 0 to RING_COUNT - 1. Each later ring gets
// smaller growth values than the one before.
void CBoss_Elvaria::StartRing(int ring)
{
    static const float growth[RING_COUNT][2] = {{2.0f, 2.5f}, {1.8f, 2.0f}, {1.5f, 1.8f}};
    CSfxShockWave& r = m_Rings[ring];
    r.Reset(ringParam(m_vPosition + vector3df(0.0f, 250.0f, 0.0f), 3500, 0, 1000, growth[ring][0], growth[ring][1]));
    r.m_bActive = true;
    props::PlaySound(SOUND_WAVE);
}

void CBoss_Elvaria::ProcessState_JumpHit()
{
    CActor_Hero* hero = Hero();
    m_pTarget = hero;
    if (hero)
        FaceTo(hero->m_vPosition);
    // The first ring waits for the animation to reach the impact. Once it is out, the timeline no
    // longer matters and the clock alone times the others.
    if (TimelineTime() <= POUND_TIME && m_nRingCounter == 0)
        return;
    if (m_nRingCounter == 0) {
        StartRing(0);
        // Stamped for the first ring only, so the limits of 1000 and 2000 ms both count from it,
        // and not from the ring before.
        m_nRingStartTime = now();
        m_nRingCounter = 1;
    } else if (m_nRingCounter == 1 && since(m_nRingStartTime) > 1000) {
        StartRing(1);
        m_nRingCounter = 2;
    } else if (m_nRingCounter == 2 && since(m_nRingStartTime) > 2000) {
        StartRing(2);
        m_nRingCounter = 3;
        // She tires as soon as the third ring starts, while the rings are still spreading.
        EnterState(STATE_TIRED, 0);
    }
}

// Computes the height of the knock-up from the time since the blow, then plays the landing.
// MoveEnemy adds m_fHeightOffset to the ground height later in the same frame.
void CBoss_Elvaria::ProcessState_Fly()
{
    const int t = (int)since(m_nKnockUpTime);
    // A parabola that is 0 at the start, peaks at 512 after 400 ms, where (51200 - 25600) / 50 =
    // 512, and is back at 0 after 800 ms.
    float h = (128.0f * (float)t - 0.16f * (float)t * (float)t) / 50.0f;
    // She lands once she has been in the air.
    if (t > 0 && h <= 0.0f) {
        h = 0.0f;
        // The height stays at or below 0 from here on, so this block runs each frame and steps
        // through the landing: stop and play the fall, then the next animation, then return to
        // STATE_TIRED with its old timer.
        switch (m_nKnockUpPhase) {
        case 0:
            m_nSpeed = 0;
            SetCurrentAnimation(22, false);
            m_nKnockUpPhase = 1;
            break;
        case 1:
            if (IsAnimationEnd()) {
                SetCurrentAnimation(7, false);
                m_nKnockUpPhase = 2;
            }
            break;
        default:
            if (IsAnimationEnd())
                EnterState(STATE_TIRED, 1);
            break;
        }
    }
    m_fHeightOffset = h > 0.0f ? h : 0.0f;
}
