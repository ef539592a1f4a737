/*
 * Drives a spider on a thread and the venom shots it spawns, each with its own state machine. A
 * hero who has been near long enough starts the spitting phase. If he is still near when it ends,
 * the spider climbs, pauses and comes down to spit again; otherwise it goes back to waiting. A
 * blow leads through a short burst to its removal. A shot is poised for a moment, then flies a
 * straight path until it meets the hero or the ground or strays too far.
 */
#include "CEnemy_Spider.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CObjectSilk.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"
#include "SFX_ActorParticles.h"
#include "SFX_PooledParticles.h"
#include "os.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const int kShotId = 9987;
const float kClimb = 1000.0f;
const unsigned kSpitInterval = 1000;
const int kShotsPerPhase = 3;
const float kShotSpeed = 60.0f;
// The shot aims this far above the hero's feet.
const float kAimHeight = 200.0f;
const int kBurstFrames = 5;
const int kBurstEnd = 10;
const int kSpitSound = 397;
const unsigned kPoiseTime = 1000;
// A shot past its target goes once it is this far from the hero.
const float kShotReach = 2000.0f;

// Callers subtract an earlier value as unsigned, so a wait survives the counter wrapping: from
// 0xFFFFFFF0 to 0x10 is still 32.
unsigned now() { return zoz::os::Timer::getRealTime(); }

// Near 1000, neighbouring floats are about 6e-5 apart, so this tolerance amounts to equality
// there. The thread state uses it to tell the top from the low point, which relies on the path
// ending exactly on the point it was given.
bool samePoint(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) <= 1e-6f && std::fabs(a.Y - b.Y) <= 1e-6f && std::fabs(a.Z - b.Z) <= 1e-6f;
}

CBackGround* backGroundOf(const CActorBase* actor)
{
    if (actor->m_pBackGround)
        return actor->m_pBackGround;
    return actor->m_pAIManager ? actor->m_pAIManager->m_pBackGround : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The spider

CEnemy_Spider::CEnemy_Spider() : m_pBurstParticle(new CSFX_SpiderBombParticle) { m_Blast.bFree = true; }

CEnemy_Spider::~CEnemy_Spider()
{
    delete m_pThread;
    if (m_pBurstParticle) {
        m_pBurstParticle->Unload();
        delete m_pBurstParticle;
    }
    // The callback's user data is the address of m_Blast, a member of this object. It is unhooked
    // before the node is released, or a timeline that outlived the spider would call back into
    // freed memory.
    if (m_Blast.pTimeline)
        m_Blast.pTimeline->EndCallback = nullptr;
    props::ReleaseNode(m_Blast.pNode);
    m_Blast.pTimeline = nullptr;
}

void CEnemy_Spider::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_Spider::Init()
{
    // Models, thread and particles are created behind checks like this one, so a second Init
    // resets states and numbers without loading them twice.
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/enemy_spider_anim.bdae");
    AddNodeToScene();
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.6f, 1.6f, 1.6f));
    m_nDetectRadius = PROPERTY_GET(5);
    m_nDropDelay = PROPERTY_GET(6);
    m_nClimbSpeed = 40;
    m_nTopWait = 10;
    m_nSpitPhase = 8000;
    // The position at this moment becomes the low point, with the top 1000 above it: a spider at Y
    // 250 climbs to 1250. Init run halfway up the thread would shift both points.
    m_vLow = m_vPosition;
    m_vTop = m_vLow + vector3df(0.0f, kClimb, 0.0f);
    EnterState(STATE_WAITING);
    if (!m_pThread) {
        m_pThread = new CObjectSilk;
        m_pThread->m_pVideoDriver = CZozDevice::GetVideoDriver();
        m_pThread->SetTexture("Actors/spidersilk.tga");
    }
    m_nNearness = 0;
    if (m_pBurstParticle && !m_pBurstParticle->m_pGame) {
        m_pBurstParticle->m_pGame = GameOf(this);
        m_pBurstParticle->Load();
    }
    if (!m_Blast.pNode) {
        m_Blast.pNode = LoadActorScene("Actors/enemy_spider_baozha.bdae");
        if (m_Blast.pNode) {
            ModifyMaterialType(m_Blast.pNode, "all_add", zoz::video::EMT_TRANSPARENT_ADD_COLOR);
            m_Blast.pTimeline = props::FirstTimeline(m_Blast.pNode);
            if (m_Blast.pTimeline) {
                m_Blast.pTimeline->jumpTo(0);
                m_Blast.pTimeline->setLoop(false);
                m_Blast.pTimeline->setScale(0.5f);
            }
            props::AddToSceneRoot(m_Blast.pNode);
            m_Blast.pNode->setVisible(false);
        }
    }
    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        if (m_pShadowNode) {
            props::AddToSceneRoot(m_pShadowNode);
            // The shadow stays on the ground under the spider's low point.
            float ground = m_vPosition.Y;
            _TavrixIntersect_Info info;
            if (CBackGround* bg = backGroundOf(this))
                bg->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, 65535.0f, &ground, this, 1, &info);
            m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + 20.0f, m_vPosition.Z));
        }
    }
}

bool CEnemy_Spider::IsAttackAble(ATTACKTER_TYPE)
{
    // Callers need to ask this before BeAttacked, which starts the burst from zero without looking
    // at the state.
    return m_nState != STATE_BURSTING && m_nState != STATE_BURST && m_nState != STATE_GONE;
}

aabbox3df* CEnemy_Spider::GetBeAttackBox()
{
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-300.0f, -150.0f, -300.0f),
                              m_vPosition + vector3df(300.0f, 200.0f, 300.0f));
    return &m_BeAttackBox;
}

aabbox3df* CEnemy_Spider::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-200.0f, -100.0f, -200.0f),
                            m_vPosition + vector3df(200.0f, 600.0f, 200.0f));
    return &m_AttackBox;
}

bool CEnemy_Spider::BeAttacked(ATTACK_PARAM*)
{
    EnterState(STATE_BURSTING);
    return true;
}

void CEnemy_Spider::StartBlast()
{
    if (m_Blast.pTimeline) {
        m_Blast.pTimeline->setClip(0);
        m_Blast.pTimeline->setLoop(false);
        m_Blast.pTimeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
        m_Blast.pTimeline->EndCallbackUserData = &m_Blast;
    }
    m_Blast.bFree = false;
    if (m_Blast.pNode) {
        m_Blast.pNode->setVisible(true);
        m_Blast.pNode->setPosition(m_vPosition);
        if (CGameCamera* camera = CameraOf(this))
            m_Blast.pNode->setRotation(camera->GetRationByBillboard(m_vPosition));
    }
    CSpecialFXManager* fx = EffectsOf(this);
    if (CSfxHitChipParticle* chips = fx ? fx->GetHitChipParticle() : nullptr)
        chips->Play(m_vPosition, vector3df(0.0f, 0.0f, 0.0f), false);
}

void CEnemy_Spider::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_WAITING:
        m_nStateStartTime = now();
        SetCurrentAnimation(0, true);
        break;
    case STATE_ON_THREAD: SetCurrentAnimation(0, true); break;
    case STATE_AT_TOP:
        m_nStateStartTime = now();
        SetCurrentAnimation(0, true);
        break;
    case STATE_SPITTING:
        // The last spit time starts at the moment of entry, so the first shot of a phase waits out
        // the interval as well.
        m_nStateStartTime = m_nLastSpitTime = now();
        SetCurrentAnimation(0, true);
        break;
    case STATE_BURSTING:
        StartBlast();
        m_nBurstFrames = 0;
        break;
    case STATE_BURST:
        m_nBurstFrames = 0;
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        break;
    case STATE_GONE:
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        SetActive(false);
        RemoveSceneNode();
        DefeatDie();
        break;
    default: break;
    }
}

void CEnemy_Spider::UpdateState()
{
    switch (m_nState) {
    case STATE_WAITING:
        if (m_fDistanceToHero < (float)m_nDetectRadius) {
            // Nearness adds up frame time and is not cleared when the hero steps out: with a delay
            // of 500, stays of 300 and 200 together start the spitting.
            m_nNearness = (int)((float)m_nNearness + m_fFrameTime);
            if (m_nNearness >= m_nDropDelay)
                EnterState(STATE_SPITTING);
        }
        break;
    case STATE_ON_THREAD:
        // UpdatePos reports the end of the path. The position is copied before the comparison, so
        // samePoint sees the point of arrival: the top leads to the pause, the low point to
        // spitting.
        if (m_Path.UpdatePos()) {
            m_vPosition = m_Path.current;
            EnterState(samePoint(m_vPosition, m_vTop) ? STATE_AT_TOP : STATE_SPITTING);
        } else {
            m_vPosition = m_Path.current;
        }
        break;
    case STATE_AT_TOP:
        if (now() - m_nStateStartTime > (unsigned)m_nTopWait) {
            m_Path.SetParam(m_vTop, m_vLow, (float)m_nClimbSpeed);
            EnterState(STATE_ON_THREAD);
        }
        break;
    case STATE_SPITTING: {
        if (IsAnimationEnd() && GetCurrentAnimation() != 0)
            SetCurrentAnimation(0, true);
        CActor_Hero* hero = HeroOf(this);
        // With the count at 0 and the hero in range, shots come a little over 1, 2 and 3 seconds
        // into the phase. The count then blocks more until the climb resets it, while the phase
        // runs on to 8 seconds.
        if (hero && now() - m_nLastSpitTime > kSpitInterval && m_nSpitCount < kShotsPerPhase
            && m_fDistanceToHero < (float)m_nDetectRadius) {
            if (CEnemy_SpiderSilk* shot = CEnemy_SpiderSilk::CreateTempActor(GameOf(this)))
                shot->InitForTemp(m_vPosition, hero->m_vPosition + vector3df(0.0f, kAimHeight, 0.0f), kShotSpeed);
            // Counted even when no shot could be spawned, so a failed spawn uses up one of the
            // three.
            ++m_nSpitCount;
            m_nLastSpitTime = now();
            SetCurrentAnimation(1, false);
        }
        if (now() - m_nStateStartTime > (unsigned)m_nSpitPhase) {
            if (m_fDistanceToHero < (float)m_nDetectRadius) {
                m_Path.SetParam(m_vLow, m_vTop, (float)m_nClimbSpeed);
                EnterState(STATE_ON_THREAD);
                m_nSpitCount = 0;
            } else {
                EnterState(STATE_WAITING);
            }
        }
        break;
    }
    case STATE_BURSTING:
        if (m_pBurstParticle)
            m_pBurstParticle->Update();
        // The burst is timed in updates, not milliseconds: the blast shows for five, then the
        // spider's model is hidden and the eleventh update after that removes it. Its length
        // therefore depends on the frame rate.
        if (++m_nBurstFrames == kBurstFrames) {
            if (m_pBurstParticle)
                m_pBurstParticle->Play(m_vPosition, vector3df(0.0f, 1.3f, 0.0f), true);
            EnterState(STATE_BURST);
        }
        break;
    case STATE_BURST:
        if (++m_nBurstFrames > kBurstEnd) {
            if (m_pBurstParticle)
                m_pBurstParticle->Stop();
            EnterState(STATE_GONE);
        }
        break;
    default: break;
    }
}

void CEnemy_Spider::UpdateRotateAndPosition()
{
    if (CActor_Hero* hero = HeroOf(this)) {
        vector3df d(hero->m_vPosition.X - m_vPosition.X, 0.0f, hero->m_vPosition.Z - m_vPosition.Z);
        if (d.getLength() != 0.0f)
            d.normalize();
        m_nRotY = CVectorHelper::DegreeFromCoordinate(d.X, d.Z) & 0xFFFF;
    }
    if (!m_pSceneNode)
        return;
    // A quaternion takes half the angle, and 32768 adds half a turn to m_nRotY. A value of 0 gives
    // half = pi/2 and so (0, 1, 0, 0), a half turn about Y; 32768 gives (0, 0, 0, -1), which is no
    // turn.
    const double half = ((double)m_nRotY + 32768.0) * 3.14159265358979323846 / 65536.0;
    m_pSceneNode->setRotation(quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
    m_pSceneNode->setPosition(m_vPosition);
}

void CEnemy_Spider::Update()
{
    // No state step runs while the spider is hidden, but the real-time clock goes on, so a phase
    // that ran out meanwhile ends on the first step after it is shown. Nearness, built from frame
    // time, stands still.
    if (IsVisiable()) {
        UpdateState();
        UpdateRotateAndPosition();
    }
    UpdateForCameraClip();
}

void CEnemy_Spider::Render()
{
    if (!m_pThread || m_nState == STATE_GONE)
        return;
    // Both ends are offsets from the spider, so the thread keeps its length of 4800 while it
    // climbs.
    m_pThread->SetPosition(m_vPosition + vector3df(0.0f, 200.0f, 0.0f), m_vPosition + vector3df(0.0f, 5000.0f, 0.0f));
    m_pThread->Render();
}

void CEnemy_Spider::Save(void* buffer, int* size)
{
    // The size is reported even without a buffer, so a null buffer can be passed to ask for it.
    if (size)
        *size = RECORD_SIZE;
    if (!buffer)
        return;
    SetStatusRecordActiveAndPosition(buffer, this);
}

void CEnemy_Spider::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    // The saved position is not applied: a spider brought back waits where its record placed it.
    if (StatusRecordInt(buffer, 0) == 0 || IsActivate())
        return;
    // Reached when the record's first value is nonzero and the spider is inactive, as after
    // STATE_GONE. That state calls RemoveSceneNode, hence the nodes are put under the scene root
    // again below.
    pickup::ReinitializeFromRecord(this);
    props::AddToSceneRoot(m_pSceneNode);
    props::AddToSceneRoot(m_pShadowNode);
    m_bInView = 0;
    m_nEnemyState = 0;
    SetActive(true);
    SetVisiable(false);
    EnterState(STATE_WAITING);
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// The venom shot

CEnemy_SpiderSilk::CEnemy_SpiderSilk() : m_pSpit(new CSFX_SpiderSpitParticle) { m_Path.snapAtEnd = false; }

CEnemy_SpiderSilk::~CEnemy_SpiderSilk()
{
    if (m_pSpit) {
        m_pSpit->Unload();
        delete m_pSpit;
    }
}

CEnemy_SpiderSilk* CEnemy_SpiderSilk::CreateTempActor(CGame* game)
{
    return dynamic_cast<CEnemy_SpiderSilk*>(SpawnTempActor(game, kShotId));
}

void CEnemy_SpiderSilk::Init()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/spidervenom_effects02.bdae");
    AddNodeToScene();
    if (m_pSceneNode) {
        ModifyMaterialType(m_pSceneNode, "all_add", zoz::video::EMT_TRANSPARENT_ADD_COLOR);
        m_pSceneNode->setScale(vector3df(6.0f, 6.0f, 6.0f));
    }
    EnterState(STATE_POISED);
}

void CEnemy_SpiderSilk::InitForTemp(vector3df start, vector3df target, float speed)
{
    m_vStart = start;
    // The target is a fixed point taken at launch, and flight begins after a second of poise, so a
    // moving hero can get out of the line.
    m_vTarget = target;
    m_nFlySpeed = (int)speed;
    m_Path.SetParam(start, target, speed);
    m_vPosition = start;
    if (m_pSceneNode) {
        m_pSceneNode->setPosition(m_vPosition);
        // Its up axis turned onto the line of flight.
        vector3df d = target - start;
        if (d.getLength() != 0.0f)
            d.normalize();
        quaternion q(0.0f, 0.0f, 0.0f, 1.0f);
        // Straight down is handled apart because s would be 0 and the division below would fail; a
        // half turn about X is used. Straight up needs no turn and keeps the identity.
        if (d.Y <= -1.0f) {
            q = quaternion(1.0f, 0.0f, 0.0f, 0.0f);
        } else if (d.Y < 1.0f) {
            // s is twice the cosine of half the angle between up and the line of flight. Level
            // flight, with d.Y = 0, gives s = 1.414 and a last component of 0.707, which is a 90
            // degree turn.
            const float s = std::sqrt(2.0f * (1.0f + d.Y));
            q = quaternion(-d.Z / s, 0.0f, d.X / s, s / 2.0f);
        }
        m_pSceneNode->setRotation(q);
    }
    SetVisiable(true);
    if (m_pSpit && !m_pSpit->m_pGame) {
        m_pSpit->m_pGame = GameOf(this);
        m_pSpit->SetTexture("sfx/particle_spiderspit.tga", 0);
        m_pSpit->SetTexture("sfx/particle_spiderspit.tga", 1);
        m_pSpit->Load();
    }
    EnterState(STATE_POISED);
}

bool CEnemy_SpiderSilk::BeAttacked(ATTACK_PARAM*)
{
    EnterState(STATE_STOPPED);
    return true;
}

aabbox3df* CEnemy_SpiderSilk::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition - vector3df(50.0f, 50.0f, 50.0f), m_vPosition + vector3df(50.0f, 50.0f, 50.0f));
    return &m_AttackBox;
}

aabbox3df* CEnemy_SpiderSilk::GetBeAttackBox()
{
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-200.0f, -100.0f, -200.0f),
                              m_vPosition + vector3df(200.0f, 150.0f, 200.0f));
    return &m_BeAttackBox;
}

void CEnemy_SpiderSilk::RemoveSceneNode() { CActor_Enemy::RemoveSceneNode(); }

bool CEnemy_SpiderSilk::UpdatePos() { return m_Path.UpdatePos(); }

void CEnemy_SpiderSilk::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_POISED:
        m_nStateStartTime = now();
        SetCurrentAnimation(0, true);
        break;
    case STATE_FLYING:
        SetCurrentAnimation(0, true);
        if (m_pSpit)
            m_pSpit->Play(m_vPosition, vector3df(0.0f, 0.31f, 0.0f), true);
        props::PlaySound(kSpitSound);
        break;
    case STATE_GONE:
        if (m_pSpit)
            m_pSpit->Stop();
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        HideNodeAndStop(this);
        RemoveSceneNode();
        break;
    default: break;
    }
}

void CEnemy_SpiderSilk::UpdateState()
{
    switch (m_nState) {
    case STATE_POISED:
        if (now() - m_nStateStartTime > kPoiseTime)
            EnterState(STATE_FLYING);
        break;
    case STATE_FLYING: {
        // Passing the target does not end the shot by itself, as the path does not snap to its
        // end: it flies on until it meets the ground or the hero, or is over 2000 from him. With
        // no hero it ends as soon as it is past.
        const bool past = UpdatePos();
        m_vPosition = m_Path.current;
        if (m_pSpit)
            m_pSpit->SetPosition(m_vPosition);
        float ground = 0.0f;
        CBackGround* bg = backGroundOf(this);
        if (bg && bg->GetHeight(m_vPosition.X, m_vPosition.Z, 65535.0f, &ground, nullptr, nullptr, nullptr, 0)
            && ground >= m_vPosition.Y) {
            EnterState(STATE_GONE);
            break;
        }
        CActor_Hero* hero = HeroOf(this);
        if (past && (!hero || hero->m_vPosition.getDistanceFrom(m_vPosition) > kShotReach))
            EnterState(STATE_GONE);
        break;
    }
    default: break;
    }
}

void CEnemy_SpiderSilk::UpdateAttack()
{
    // A shot that has ended lingers a frame in the actor list: it hits no more.
    if (m_nState == STATE_POISED || m_nState == STATE_GONE)
        return;
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    aabbox3df* box = GetAttackBox();
    // body is null when there is no hero, so the later uses of hero in this condition are not
    // reached without one.
    if (!body || !box || !BoxesOverlap(*box, *body) || !hero->IsAttackAble(0) || hero->groundActor == this)
        return;
    ATTACK_PARAM hit;
    hit.kind = 0;
    hit.damage = 10;
    hit.attacker = this;
    hero->BeAttacked(&hit);
    EnterState(STATE_GONE);
}

void CEnemy_SpiderSilk::UpdateRotateAndPosition()
{
    // Only the position is passed on: the flight is straight, so the rotation set in InitForTemp
    // holds throughout.
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    FollowBody(this);
}

void CEnemy_SpiderSilk::Update()
{
    CActor_Enemy::Update();
    // Movement comes before the hit test, so the box stands at this frame's position, and the node
    // is placed last to match. Unlike the spider, the shot takes these steps while hidden too.
    UpdateState();
    UpdateAttack();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}
