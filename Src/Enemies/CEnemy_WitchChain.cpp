/*
 * Drives an enemy who throws a chain at the hero, binds him if it passes close enough, and can
 * herself be whirled round on that chain and flung as a weapon. An update advances the animation,
 * then the state, then the aim test, then the placement; the aim test needs the tip positions the
 * state step has just written. AI components supply the paths of the patrol, the pull, the swing,
 * the flight and the death. The hero held by the chain is kept in m_pBoundHero, which the throw,
 * pull, beating and death must keep in step with his own state. A summoned witch also reports her
 * end to the boss and leaves her shackles behind.
 */
#include "CEnemy_WitchChain.h"

#include "ActorPatterns.h"
#include "CActor_Boss_QuibbetZuzzi.h"
#include "CActor_WeaponChain.h"
#include "CActor_AIMoves.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CAIManager.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CObjectChain.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "IActor_AI.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_TrailSceneNode.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/shackleswitch_anim.bdae";
const char* const kShacklesModel = "Actors/shackles.bdae";
const char* const kFireModel = "Actors/skeleton_fire.bdae";
const char* const kChainTexture = "Actors/chains_mine.tga";
const char* const kTrailTexture = "sfx/reds_trace.tga";
const int kChainLinkSize = 5;
const float kFlightGravity = 0.00098f;
const float kPi = 3.14159265358979f;
const int kSummonedLife = 49;

enum {
    CLIP_WIND_UP = 3,
    CLIP_THROW = 4,
    CLIP_PULL = 5,
    CLIP_BEAT = 6,
    CLIP_HURT = 7,
    CLIP_SWUNG = 10,
};

enum {
    SOUND_HURT = 384,
    SOUND_BURN = 401,
    SOUND_THROW = 436,
    SOUND_SWING = 440,
};

// Her beating's box and the reach boxes of CheckAttackTo.
const float kBeatHalf = 19.788f;
const float kReachHalfXY = 16.49f;
const float kReachHalfZ = 86.49f;

vector3df unitOrZero(vector3df v)
{
    // A zero vector has no direction and comes back as zero. Callers rely on this when two points
    // coincide, such as a chain tip that has not moved.
    if (v.getLength() != 0.0f)
        v.normalize();
    return v;
}

/// The local box turned about y by (facing + half a turn) and moved to at,
/// each axis's bounds in order.
aabbox3df turnedBox(const vector3df& minLocal, const vector3df& maxLocal, int facing, const vector3df& at)
{
    // A full turn is 65536 units, so facing 0 becomes 180 degrees and 16384 becomes 270. At facing
    // 0 a point with x 20 and z 100 lands at x -20 and z -100.
    const double a = ((double)facing + 32768.0) * 360.0 / 65536.0 * kPi / 180.0;
    const float c = (float)std::cos(a), s = (float)std::sin(a);
    auto turn = [&](const vector3df& p) { return vector3df(p.X * c - p.Z * s, p.Y, p.X * s + p.Z * c) + at; };
    // The turn can swap which corner is the smaller, so the box starts from one corner and grows
    // to take in the other.
    aabbox3df box(turn(minLocal));
    box.addInternalPoint(turn(maxLocal));
    return box;
}

} // namespace

vector3df Enemy_WitchAChain_ATTACK_POSITION(int frame)
{
    // Her fist rests in one place but for the blow, frames 710 to 716.
    if (frame >= 710 && frame <= 716)
        return vector3df(77.703f, 277.28f, 111.441f);
    return vector3df(20.8791f, 189.187f, -142.671f);
}

CEnemy_WitchChain::CEnemy_WitchChain()
{
    // Gravity is handed over when the flight component is created; start, direction and speed come
    // later, with each flight.
    float gravity = kFlightGravity;
    m_pPatrolAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL, nullptr);
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr);
    m_pFlyAI = IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity);
    m_pSwingAI = IActor_AI::CreateActorAI(EAAI_ROTATE_MOVE, nullptr);
    m_pRiseAI = IActor_AI::CreateActorAI(EAAI_CONSTANT_MOVE, nullptr);
    m_pRadiusAI = IActor_AI::CreateActorAI(EAAI_CONSTANT_MOVE, nullptr);
    m_pPullAI = IActor_AI::CreateActorAI(EAAI_CONSTANT_MOVE, nullptr);
    m_pChain = new CObjectChain;
    m_pDynamicChain = new CObjectDynamicChain;
    // The straight chain and the flying one are drawn alike, so both get the same driver, texture
    // and link radius.
    for (CObjectChain* chain : {m_pChain, static_cast<CObjectChain*>(m_pDynamicChain)}) {
        chain->m_pVideoDriver = CZozDevice::GetVideoDriver();
        chain->SetTexture(kChainTexture);
        chain->m_nRadius = kChainLinkSize;
    }
    m_pShackles = new SSfx3DSprite;
    m_pFire = new SSfx3DSprite;
    // Without a scene manager no trail is made, which is why the trail is tested for null wherever
    // it is used.
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
        m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
}

CEnemy_WitchChain::~CEnemy_WitchChain()
{
    for (IActor_AI* ai : {m_pPatrolAI, m_pSwingAI, m_pRiseAI, m_pRadiusAI, m_pDieAI, m_pFlyAI, m_pPullAI})
        delete ai;
    delete m_pChain;
    delete m_pDynamicChain;
    ReleaseEffectRecord(*m_pShackles);
    ReleaseEffectRecord(*m_pFire);
    delete m_pShackles;
    delete m_pFire;
    if (m_pTrail) {
        // The trail leaves the effect manager before it is dropped; otherwise the manager could
        // keep a pointer to a node that is gone.
        if (CSpecialFXManager* fx = GetSFXManager())
            fx->RemoveTrailSfx(m_pTrail);
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Set-up

void CEnemy_WitchChain::Init()
{
    if (LoadModelWithFirstAnimator(kModel) && m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.2f, 1.2f, 1.2f));
    AddNodeToScene();
    LoadShadow();
    LoadEffectRecord(*m_pShackles, kShacklesModel);
    LoadEffectRecord(*m_pFire, kFireModel);
    if (m_pTrail) {
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            m_pTrail->m_Material.setTexture(0, driver->getTexture(kTrailTexture));
        if (CSpecialFXManager* fx = GetSFXManager())
            fx->AddTrailSfx(m_pTrail);
    }
}

void CEnemy_WitchChain::InitEx() { RegisterBody(240, 480, 240); }

void CEnemy_WitchChain::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
    // The record's point starts as her set-up point. Save copies no newer position into it before
    // passing it on.
    m_vSavePos = m_vPosition;
    m_nPatrolRadius = Property(7);
    m_vPatrolCenter = m_vPosition;
    EnterState(STATE_START);
}

void CEnemy_WitchChain::InitForTemp()
{
    Init();
    InitEx();
    SetActive(true);
    if (m_pSceneNode)
        m_pSceneNode->setVisible(true);
}

// Takes the patrol radius and the place; the two middle numbers have no use here. Like the set-up
// of a placed witch it ends in STATE_START, so the patrol begins with the next state step. The
// model and the body come from InitForTemp.
void CEnemy_WitchChain::InitForCreate(int patrolRadius, int, int, vector3df& position)
{
    m_bSummoned = 1;
    m_vPosition = m_vPrevPosition = m_vPatrolCenter = position;
    m_nPatrolRadius = patrolRadius;
    PROPERTY_SET(0, kSummonedLife);
    EnterState(STATE_START);
}

bool CEnemy_WitchChain::GroundBelow(float& height)
{
    // Her own background is preferred, and the AI manager's stands in when she has none. The probe
    // starts 1000 above her, so that a floor she has sunk slightly below still lies under it. The
    // height is meaningful only when this returns true.
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    _TavrixIntersect_Info info;
    return bg && bg->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + 1000.0f, &height, this, 2, &info);
}

void CEnemy_WitchChain::PutOnGround()
{
    float ground = 0.0f;
    if (GroundBelow(ground))
        m_vPosition.Y = ground;
}

// ---------------------------------------------------------------------------
// Points and effects

vector3df CEnemy_WitchChain::HandPoint() const
{
    // Looks the hand up by name at each call, so the point follows the animation. Without a model
    // or that node it falls back to her own position.
    zoz::scene::ISceneNode* hand = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy_hand") : nullptr;
    return hand ? NodeWorldPosition(hand) : m_vPosition;
}

// The chain's end on the hero is his trace node, then his position if he has no such node. A
// target that is not a hero gives its position, and with no target her own is used, so the chain
// shrinks instead of pointing somewhere undefined.
vector3df CEnemy_WitchChain::HeroChainPoint() const
{
    CActor_Hero* hero = dynamic_cast<CActor_Hero*>(m_pTarget);
    if (!hero)
        return m_pTarget ? m_pTarget->m_vPosition : m_vPosition;
    return hero->traceNodeR ? NodeWorldPosition(hero->traceNodeR) : hero->m_vPosition;
}

void CEnemy_WitchChain::ShowShackles(bool visible)
{
    if (m_pShackles->pNode)
        m_pShackles->pNode->setVisible(visible);
}

void CEnemy_WitchChain::PlaceShackles(const vector3df& at)
{
    if (m_pShackles->pNode)
        m_pShackles->pNode->setPosition(at);
}

void CEnemy_WitchChain::StraightChain(const vector3df& from, const vector3df& to)
{
    // The chain is rebuilt from its two ends at each call; without the clear, the points of
    // earlier frames would stay in it.
    m_pChain->Clear();
    m_pChain->AddPoint(from);
    m_pChain->AddPoint(to);
}

void CEnemy_WitchChain::AddTrailPoint()
{
    if (!m_pTrail)
        return;
    // The trail's normal points from the hero to her, so the ribbon is turned by where she is on
    // the circle.
    const vector3df hero = m_pTarget ? m_pTarget->m_vPosition : m_vPosition;
    m_pTrail->AddTrackPointWithNormal(m_vPosition, unitOrZero(m_vPosition - hero));
}

// ---------------------------------------------------------------------------
// Frames

void CEnemy_WitchChain::Update()
{
    if (m_bInCinematic) {
        UpdateCinematic();
        UpdateRotateAndPosition();
        return;
    }
    if (m_bTempActor || IsVisiable()) {
        CActorBase::UpdateAnim();
        UpdateState();
        UpdateAttackAim();
        UpdateRotateAndPosition();
        // The swing's rotation is written last, after the ordinary placement, so that the
        // placement cannot replace it in the same frame.
        if (m_nState == STATE_SWUNG && m_pSceneNode)
            m_pSceneNode->setRotation(m_qSwing);
    }
    UpdateForCameraClip();
}

void CEnemy_WitchChain::UpdateForCameraClip()
{
    // These range tests, here and in RenderChain and IsAttackAble, depend on the order of the
    // state values. A new state placed inside a range takes on its behaviour.
    if (m_nState >= STATE_DYING && m_nState <= STATE_REMOVED)
        return;
    CActor_Enemy::UpdateForCameraClip();
}

void CEnemy_WitchChain::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithShadowAndBody(m_nState == STATE_DYING);
    // Puts the node exactly at her position, whatever offset the steps before may have given it.
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}

void CEnemy_WitchChain::Render() { RenderChain(); }

void CEnemy_WitchChain::RenderChain()
{
    if (m_nState == STATE_THROW)
        m_pDynamicChain->Render();
    else if (m_nState >= STATE_TAUT && m_nState <= STATE_THROWN_OFF)
        m_pChain->Render();
}

void CEnemy_WitchChain::UpdateState()
{
    m_vPrevPosition = m_vPosition;
    m_pTarget = GetHeroActor();
    const int ms = (int)m_fFrameTime;
    switch (m_nState) {
    case STATE_START: EnterState(STATE_PATROL); break;
    case STATE_PATROL: {
        const IAIStateData d = StepBrain(m_pPatrolAI);
        m_vPosition = d.vec(0);
        m_nRotY = d.intAt(4);
        // Seeing the hero is not enough: while he cannot be attacked she goes on patrolling.
        if (d.flags[0] && m_pTarget && m_pTarget->IsAttackAble(0))
            EnterState(STATE_WIND_UP);
        break;
    }
    case STATE_WIND_UP:
        // The throw begins before the wind-up clip is over. STATE_THROW lets that clip finish and
        // only then changes to the throwing clip.
        if (IsCurrentAnimPlayToTime(900))
            EnterState(STATE_THROW);
        if (m_pTarget)
            RotateToAim(m_pTarget->m_vPosition);
        break;
    case STATE_THROW: {
        if (m_nCurAnimation == CLIP_WIND_UP && IsAnimationEnd())
            CActorBase::SetCurrentAnimation(CLIP_THROW, false);
        m_nThrowTime += ms;
        m_vTipPrev = m_vTip;
        m_vHand = HandPoint();
        const vector3df heroAt = m_pTarget ? m_pTarget->m_vPosition : m_vAim;
        m_vTip = m_pDynamicChain->SetDynamicParam(m_vHand, heroAt, m_nThrowTime, 100.0f);
        // A tip that falls 3000 below the aim has missed. The aim lies 200 under the hero, so for
        // a hero at height 500 it is 300: the throw ends at -2700 and the shackles are put back at
        // 330 for this frame. The pull then starts from the aim plus 200, which is 500 again.
        if (m_vTip.Y <= m_vAim.Y - 3000.0f) {
            m_vTip.Y = m_vAim.Y + 30.0f;
            PlaceShackles(m_vTip);
            EnterState(STATE_PULL);
            break;
        }
        PlaceShackles(m_vTip);
        if (m_pShackles->pNode) {
            // The shackles point along the tip's last step, so the previous tip has to be stored
            // before the new one is computed.
            const zoz::core::quaternion turn = RotationFromTo(vector3df(0, 0, 1), unitOrZero(m_vTip - m_vTipPrev));
            m_pShackles->pNode->setRotation(turn);
        }
        break;
    }
    // The hero is held for a set time while the button request is renewed at each step. If nothing
    // else changes her state before the time is up, the fire follows. UpdateState does not itself
    // enter STATE_SWUNG or STATE_THROWN_OFF; those come through EnterState.
    case STATE_TAUT:
        StraightChain(HandPoint(), HeroChainPoint());
        if (CGame* game = GameOf(this))
            if (CGamePad* pad = game->m_pGamePlay ? game->m_pGamePlay->m_pGamePad : nullptr)
                pad->m_bButton3Request = 1;
        m_nTightTime += ms;
        if (m_nTightTime >= m_nTightDuration)
            EnterState(STATE_BURN);
        break;
    case STATE_BURN:
        m_vFireFrom = HandPoint();
        m_vFireTo = HeroChainPoint();
        // The fire crosses the chain in 300 ms: a frame of 30 ms adds a tenth. The progress is
        // capped at 1 so that a long frame cannot carry the fire past the hero.
        m_fFireProgress = std::min(1.0f, m_fFireProgress + m_fFrameTime / 300.0f);
        if (m_pFire->pNode) {
            m_pFire->pNode->setPosition(m_vFireFrom + (m_vFireTo - m_vFireFrom) * m_fFireProgress);
            m_pFire->pNode->setVisible(true);
        }
        if (m_fFireProgress >= 1.0f) {
            if (m_pFire->pNode)
                m_pFire->pNode->setVisible(false);
            // The hero is let go before the pull begins, so after a burn the chain comes back
            // empty and she returns to her patrol. The damage is dealt last, when her own state is
            // already settled.
            m_pBoundHero = nullptr;
            EnterState(STATE_PULL);
            if (m_pTarget) {
                ATTACK_PARAM burn;
                burn.kind = 15;
                burn.x = burn.y = burn.z = 0.0f;
                burn.damage = 10;
                burn.extra = 0;
                burn.attacker = this;
                m_pTarget->BeAttacked(&burn);
            }
        }
        break;
    case STATE_PULL: {
        StepBrain(m_pPullAI);
        IAIStateData d;
        if (m_pPullAI)
            m_pPullAI->GetAIStateData(&d);
        m_vHand = HandPoint();
        m_vTipPrev = m_vTip;
        m_vTip = d.vec(0);
        if (m_pBoundHero) {
            CActor_Hero* bound = dynamic_cast<CActor_Hero*>(m_pBoundHero);
            // The hero is dragged by the tip's movement since the last frame. If he cannot be
            // moved, the chain releases him.
            if (bound && !bound->MoveHero(m_vTip - m_vTipPrev, 1)) {
                bound->SetState(HERO_STATE_BEBOUND, 2, 0);
                m_pBoundHero = nullptr;
            }
            // The tip is set to where the hero really is. The next step is measured from there to
            // the component's point, so a difference between the two is made up and does not
            // accumulate.
            m_vTip = HeroChainPoint();
        }
        StraightChain(m_vHand, m_vTip);
        PlaceShackles(m_vTip);
        const vector3df u = unitOrZero(m_vTip - m_vHand);
        const vector3df v = unitOrZero(m_vAim - m_vHand);
        // The pull ends when the tip is no longer in the direction of the aim as seen from the
        // hand: a cosine below 0.89 is an angle of more than about 27 degrees. A tip that passes
        // the hand turns the cosine negative, and one exactly on the hand gives a zero vector and
        // so 0; both end it.
        if (u.dotProduct(v) < 0.89f)
            EnterState(m_pBoundHero ? STATE_BEAT : STATE_PATROL);
        break;
    }
    case STATE_SWUNG:
    case STATE_THROWN_OFF: UpdateSwing(); break;
    case STATE_BEAT:
        if (m_pTarget) {
            aabbox3df* blow = GetAttackBox();
            aabbox3df* body = m_pTarget->GetBeAttackBox();
            // The overlap is tested at each step of the clip, so the hero's own IsAttackAble is
            // what keeps one blow from landing frame after frame.
            if (blow && body && BoxesOverlap(*blow, *body) && m_pTarget->IsAttackAble(0)) {
                ATTACK_PARAM hit;
                hit.kind = 0;
                hit.x = hit.y = hit.z = 0.0f;
                hit.damage = 10;
                hit.extra = 0;
                hit.attacker = this;
                m_pTarget->BeAttacked(&hit);
            }
        }
        // She strikes again as long as the target is within reach and otherwise goes back to the
        // patrol.
        if (IsAnimationEnd())
            EnterState(m_pTarget && CheckAttackTo(m_pTarget) != -1 ? STATE_BEAT : STATE_PATROL);
        break;
    case STATE_HURT:
        if (IsAnimationEnd())
            EnterState(STATE_PATROL);
        break;
    case STATE_DYING: {
        const IAIStateData d = StepBrain(m_pDieAI);
        m_vPosition = d.vec(0);
        if (d.flags[0])
            EnterState(STATE_REMOVED);
        break;
    }
    case STATE_FLYING: {
        const IAIStateData d = StepBrain(m_pFlyAI);
        m_vPosition = d.vec(0);
        float ground = 0.0f;
        // Without ground below, the flight goes on. On contact she is set on the surface before
        // landing, and the trail and the strike below still run once at that point.
        if (GroundBelow(ground) && m_vPosition.Y <= ground) {
            if (m_pTrail)
                m_pTrail->m_bFadeOut = true;
            m_vPosition.Y = ground;
            EnterState(STATE_LANDED);
        }
        AddTrailPoint();
        CheckAttackForAllActor();
        break;
    }
    case STATE_LANDED:
        m_nBlinkTimer += ms;
        // The blink flips a little over every half second, as the timer restarts from 0 and drops
        // the excess. The tenth flip removes her, after some five seconds.
        if (m_nBlinkTimer > 500) {
            if (m_pSceneNode)
                m_pSceneNode->setVisible(m_bBlinkVisible != 0);
            m_bBlinkVisible = !m_bBlinkVisible;
            m_nBlinkTimer = 0;
            if (++m_nBlinkCount > 9)
                EnterState(STATE_REMOVED);
        }
        break;
    default: break;
    }
}

void CEnemy_WitchChain::UpdateSwing()
{
    if (CGame* game = GameOf(this))
        game->MeetVillagers();
    const IAIStateData swing = StepBrain(m_pSwingAI);
    m_vPosition = swing.vec(0);
    m_qSwing = zoz::core::quaternion(swing.values[9], swing.values[10], swing.values[11], swing.values[12]);
    // The angle is compared with whole turns already counted. The count is 0 after a throw, so the
    // sound plays on the first step and then once a turn, at 2 pi, 4 pi and so on.
    if (swing.values[14] >= 2.0f * kPi * (float)m_nSwingTurns) {
        ++m_nSwingTurns;
        props::PlaySound(SOUND_SWING);
    }
    const vector3df heroAt = m_pTarget ? m_pTarget->m_vPosition : m_vPosition;
    // The swing component gives a point on its own circle at each step and knows nothing of the
    // wider radius or the climb. Both offsets therefore have to be added again every time.
    m_vPosition += unitOrZero(m_vPosition - heroAt) * m_fRadiusOffset;
    if (m_nRadiusLeft != 0) {
        const IAIStateData r = StepBrain(m_pRadiusAI);
        const float d = r.vec(0).getLength();
        // The offset eases her to a radius of 1000. Swung from 400 away, 600 is left and the
        // offset grows outwards; from 1300 away it is -300 and grows inwards. Once the distance
        // passes what is left, the offset stays at its last value.
        m_fRadiusOffset = m_nRadiusLeft > 0 ? d : -d;
        if (d > std::fabs((float)m_nRadiusLeft))
            m_nRadiusLeft = 0;
    }
    m_vPosition += StepBrain(m_pRiseAI).vec(0);
    StraightChain(HeroChainPoint(), m_vPosition);
    CActor_Hero* hero = dynamic_cast<CActor_Hero*>(m_pTarget);
    // She is released as soon as the hero stops whirling or is no longer there. The direction is
    // level and at right angles to the line from him to her: with her at +x of him it is -z.
    // EnterState reads the array before it goes out of scope.
    if (!hero || hero->state != HERO_STATE_WHIRL) {
        const vector3df w = unitOrZero(m_vPosition - heroAt);
        float tangent[3] = {w.Z, 0.0f, -w.X};
        EnterState(STATE_FLYING, tangent);
    }
    AddTrailPoint();
    CheckAttackForAllActor();
}

void CEnemy_WitchChain::UpdateAttackAim()
{
    switch (m_nState) {
    case STATE_START:
    case STATE_PATROL:
    case STATE_HURT:
    case STATE_DYING:
    // In these states the chain holds nobody, so a hero left over from an interrupted pull is
    // forgotten here.
    case STATE_REMOVED: m_pBoundHero = nullptr; break;
    case STATE_THROW: {
        CActor_Hero* hero = dynamic_cast<CActor_Hero*>(m_pTarget);
        if (!hero || hero->groundActor == this)
            break;
        // The distance from the hero to the whole line through the shackles'
        // last two positions.
        const vector3df d = unitOrZero(m_vTip - m_vTipPrev);
        const vector3df r = hero->m_vPosition - m_vTipPrev;
        // Taking away the part of r along the tip's path leaves the distance to the line. With the
        // tip moving along x from the origin and the hero at (200, 90, 0), 90 remains and he is
        // caught; at (200, 130, 0) he is not. If the tip has not moved, d is zero and the plain
        // distance to the tip counts.
        if ((r - d * r.dotProduct(d)).getLength() >= 120.0f)
            break;
        m_pBoundHero = hero;
        hero->SetState(HERO_STATE_BEBOUND, 0,
                       CVectorHelper::DegreeFromCoordinate(m_vPosition.X - hero->m_vPosition.X,
                                                           m_vPosition.Z - hero->m_vPosition.Z));
        hero->bindingWitch = this;
        EnterState(STATE_TAUT);
        break;
    }
    case STATE_PULL:
    case STATE_BEAT:
        if (CActor_Hero* bound = dynamic_cast<CActor_Hero*>(m_pBoundHero))
            if (bound->state != HERO_STATE_BEBOUND && bound->state != HERO_STATE_HURT)
                m_pBoundHero = nullptr;
        break;
    default: break;
    }
}

// Makes her body a weapon while she swings or flies: a cube 400 wide around her deals 100 damage
// at each step, with herself named as the attacker.
void CEnemy_WitchChain::CheckAttackForAllActor()
{
    CActorsManager* actors = GetActorsManager();
    if (!actors)
        return;
    aabbox3df box(m_vPosition - vector3df(200, 200, 200), m_vPosition + vector3df(200, 200, 200));
    ATTACK_PARAM hit;
    hit.kind = 16;
    const vector3df centre = box.getCenter();
    hit.x = centre.X;
    hit.y = centre.Y;
    hit.z = centre.Z;
    hit.damage = 100;
    hit.extra = 0;
    hit.attacker = this;
    actors->CheckAttckByAttackBox(&box, this, &hit, nullptr, -1, -1);
}

void CEnemy_WitchChain::ProcessDieed()
{
    // A witch placed in the level has no boss waiting and leaves no weapon. This runs on entry to
    // the death or to the flight, since a flung witch goes from flying to landed to removed
    // without dying first.
    if (!m_bSummoned)
        return;
    // A swung witch may be high up and far out by now, so the shackles are laid where the swing
    // began. They go 50 above the ground found there, or stay at that point's own height when none
    // is found.
    vector3df place = m_bSwung ? m_vSwingStart : m_vPosition;
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    float ground = 0.0f;
    if (bg && bg->GetHeight(place.X, place.Z, 65535.0f, &ground, nullptr, nullptr, nullptr, 0))
        place.Y = ground + 50.0f;
    // The villain who summoned her no longer waits for her, and the shackles
    // she let go lie there as his fight's weapon.
    CActorsManager* actors = ActorsManagerOf(this);
    CActor_Boss_QuibbetZuzzi* boss =
        actors ? dynamic_cast<CActor_Boss_QuibbetZuzzi*>(actors->FindFirstActor(CActor_Boss_QuibbetZuzzi::TYPE))
               : nullptr;
    CActor_Boss_QuibbetZuzzi::ReleaseSummon(this);
    // The boss is looked up beforehand and may be null. If no actor can be spawned, the shackles
    // are left out.
    if (CActor_WeaponChain* shackles =
            dynamic_cast<CActor_WeaponChain*>(SpawnTempActor(GameOf(this), TEMP_ID_SHACKLES)))
        shackles->InitWeapon(place, boss);
}

// ---------------------------------------------------------------------------
// States

void CEnemy_WitchChain::StartPatrol()
{
    StartPatrolTactic(m_pPatrolAI, m_vPatrolCenter, m_nPatrolRadius, 2, m_bSummoned != 0);
}

void CEnemy_WitchChain::StartThrow()
{
    m_pTarget = GetHeroActor();
    if (m_pTarget)
        RotateToAim(m_pTarget->m_vPosition);
    m_nThrowTime = 0;
    m_nSwingTurns = 0;
    m_vHand = HandPoint();
    // Both tip positions start at the hand, so the first step's direction runs from the hand to
    // the first point of the flight.
    m_vTip = m_vTipPrev = m_vHand;
    m_vAim = (m_pTarget ? m_pTarget->m_vPosition : m_vPosition) - vector3df(0, 200, 0);
    m_pChain->Clear();
    m_pChain->AddPoint(m_vHand);
    ShowShackles(true);
    m_pDynamicChain->m_vEnd = m_vAim;
    m_pDynamicChain->Clear();
    props::PlaySound(SOUND_THROW);
}

void CEnemy_WitchChain::StartSwing()
{
    if (!m_pTarget)
        m_pTarget = GetHeroActor();
    const vector3df heroAt = m_pTarget ? m_pTarget->m_vPosition : m_vPosition;
    CActor_AIRotateMove::InitParam swing;
    swing.point = m_vPosition;
    swing.center = heroAt;
    swing.axis = vector3df(0, -1, 0);
    // Half a turn takes 350 ms, a full one 700. The rise of 0.2 adds 200 of height in a second,
    // and the radius changes ten times as fast.
    swing.angularSpeed = kPi / 350.0f;
    if (m_pSwingAI)
        m_pSwingAI->Initialize(&swing);
    CActor_AIConstantMove::InitParam rise;
    rise.direction = vector3df(0, 1, 0);
    rise.speed = 0.2f;
    if (m_pRiseAI)
        m_pRiseAI->Initialize(&rise);
    CActor_AIConstantMove::InitParam radius;
    radius.direction = vector3df(0, 1, 0);
    radius.speed = 2.0f;
    if (m_pRadiusAI)
        m_pRadiusAI->Initialize(&radius);
    m_fRadiusOffset = 0.0f;
    m_nRadiusLeft = (int)(1000.0f - (heroAt - m_vPosition).getLength());
    CActorBase::SetCurrentAnimation(CLIP_SWUNG, true);
    if (m_pTrail)
        m_pTrail->Start(STrailStartParam::GetStrongBossHitTrailParam());
    m_bSwung = 1;
    m_vSwingStart = m_vPosition;
    props::PlaySound(SOUND_SWING);
}

void CEnemy_WitchChain::StartDeath()
{
    CActorBase* hero = GetHeroActor();
    vector3df away = hero ? m_vPosition - hero->m_vPosition : vector3df();
    // The height is dropped before normalising, so she is pushed away level even if the hero
    // stands above or below her.
    away.Y = 0.0f;
    StartFling(m_pDieAI, m_vPosition, unitOrZero(away), 10, true);
    ShowShackles(false);
    props::PlaySound(SOUND_HURT);
    ProcessDieed();
}

void CEnemy_WitchChain::EnterState(int state, void* arg)
{
    // The state is stored first, so the entry work and what it calls see the new state.
    // STATE_START has no entry work and waits for the next state step.
    m_nState = state;
    if (m_bSummoned)
        CActor_Boss_QuibbetZuzzi::LogSummonState(this, m_nType, state);
    switch (state) {
    case STATE_PATROL:
        StartPatrol();
        ShowShackles(false);
        break;
    case STATE_WIND_UP:
        CActorBase::SetCurrentAnimation(CLIP_WIND_UP, false);
        ShowShackles(false);
        if (CActorBase* hero = GetHeroActor())
            RotateToAim(hero->m_vPosition);
        break;
    case STATE_THROW: StartThrow(); break;
    case STATE_TAUT:
        m_nTightTime = 0;
        m_nTightDuration = TIGHT_DURATION;
        StraightChain(HandPoint(), HeroChainPoint());
        ShowShackles(false);
        m_pBoundHero = m_pTarget;
        break;
    case STATE_BURN:
        if (m_pFire->pNode)
            m_pFire->pNode->setVisible(true);
        if (m_pFire->pTimeline)
            m_pFire->pTimeline->jumpTo(0);
        m_fFireProgress = 0.0f;
        props::PlaySound(SOUND_BURN);
        break;
    case STATE_PULL: {
        CActor_AIConstantMove::InitParam pull;
        // The tip returns from the hero's place at the time of the throw, not from where he is
        // now, since the aim is fixed when the chain leaves her hand.
        pull.start = m_vAim + vector3df(0, 200, 0);
        pull.direction = unitOrZero(m_vHand - pull.start);
        pull.speed = 2.0f;
        if (m_pPullAI)
            m_pPullAI->Initialize(&pull);
        CActorBase::SetCurrentAnimation(CLIP_PULL, true);
        ShowShackles(true);
        m_vTip = pull.start;
        break;
    }
    case STATE_SWUNG: StartSwing(); break;
    case STATE_THROWN_OFF: {
        const vector3df heroAt = m_pTarget ? m_pTarget->m_vPosition : m_vPosition;
        const double theta = (double)m_nRotY * 2.0 * kPi / 65536.0;
        CActor_AIRotateMove::InitParam swing;
        swing.point = m_vPosition;
        swing.center = heroAt;
        // The circle now stands upright, about a level axis taken from her facing: facing 0 gives
        // (-1, 0, 0) and 16384 gives (0, 0, -1). It is slower than the first swing, at 1100 ms for
        // half a turn.
        swing.axis = vector3df((float)-std::cos(theta), 0.0f, (float)-std::sin(theta));
        swing.angularSpeed = kPi / 1100.0f;
        if (m_pSwingAI)
            m_pSwingAI->Initialize(&swing);
        break;
    }
    case STATE_BEAT:
        CActorBase::SetCurrentAnimation(CLIP_BEAT, false);
        ShowShackles(false);
        break;
    case STATE_HURT:
        CActorBase::SetCurrentAnimation(CLIP_HURT, false);
        ShowShackles(false);
        props::PlaySound(SOUND_HURT);
        break;
    case STATE_DYING: StartDeath(); break;
    case STATE_FLYING: {
        CActor_AIParabolaMove::InitParam flight;
        flight.start = m_vPosition;
        // The direction is optional: UpdateSwing passes three floats, and without them the
        // component's default stays.
        if (arg) {
            const float* d = static_cast<const float*>(arg);
            flight.direction = vector3df(d[0], d[1], d[2]);
        }
        flight.speed = 3.0f;
        if (m_pFlyAI)
            m_pFlyAI->Initialize(&flight);
        ProcessDieed();
        break;
    }
    case STATE_LANDED:
        m_bBlinkVisible = 1;
        m_nBlinkCount = 0;
        m_nBlinkTimer = 0;
        CActorBase::SetCurrentAnimation(CLIP_SWUNG, false);
        break;
    case STATE_REMOVED:
        UnregisterBody();
        ShowShackles(false);
        HideNodeAndStop(this);
        DefeatDie();
        break;
    default: break;
    }
}

void CEnemy_WitchChain::SetCurrentAnimation(int id, bool loop)
{
    int kind, state;
    if (!TakeBrainClipRequest(id, loop, kind, state))
        return;
    int clip = -1;
    if (kind == EAAI_TACTIC_PATROL) {
        // The tables are indexed by the component's state; patrol states 1 and 3 share a clip. Her
        // own states set their clips through the base class and so bypass this mapping.
        const int clips[] = {0, 1, 2, 1};
        clip = ClipOfState(clips, state);
    } else if (kind == EAAI_TACTIC_DIE) {
        const int clips[] = {0, 8, 11, 12, 8, 8, 10};
        clip = ClipOfState(clips, state);
    }
    if (clip >= 0)
        CActorBase::SetCurrentAnimation(clip, loop);
}

// ---------------------------------------------------------------------------
// Hits

aabbox3df* CEnemy_WitchChain::GetAttackBox()
{
    int frame;
    if (!ClipFrameWithin(0, ATTACK_FRAMES, frame))
        return nullptr;
    const vector3df p = Enemy_WitchAChain_ATTACK_POSITION(frame);
    const vector3df half(kBeatHalf, kBeatHalf, kBeatHalf);
    // The fist's point is given for the unturned model, so the box is turned to her facing before
    // it is moved to her.
    m_AttackBox = turnedBox(p - half, p + half, m_nRotY, m_vPosition);
    return &m_AttackBox;
}

int CEnemy_WitchChain::CheckAttackTo(CActorBase* target)
{
    // The blow's point changes only at frames 710 and 717: the near point
    // of frame 0 first, then the far one of the blow.
    const int frames[] = {0, 710};
    // The box is built for the facing the helper passes in, not for her current one. It is far
    // deeper than the real blow's: the far point's local z of 111.4 spans about 25 to 198. A
    // result of -1 means out of reach.
    return BlowInReach(target, 2, 1, [this, &frames](int i, int facing) {
        const vector3df half(kReachHalfXY, kReachHalfXY, kReachHalfZ);
        const vector3df p = Enemy_WitchAChain_ATTACK_POSITION(frames[i]);
        return turnedBox(p - half, p + half, facing, m_vPosition);
    });
}

bool CEnemy_WitchChain::IsAttackAble(ATTACKTER_TYPE) { return m_nState < STATE_HURT || m_nState > STATE_REMOVED; }

bool CEnemy_WitchChain::BeAttacked(ATTACK_PARAM* hit)
{
    if (TakeLife(hit ? hit->damage : 0)) {
        EnterState(STATE_HURT);
        AddAttackEffect();
        return true;
    }
    // The held hero is noted before the change of state, so the entry into dying cannot affect the
    // test that follows.
    CActorBase* bound = m_pBoundHero;
    EnterState(STATE_DYING);
    // Only a hero her chain holds is let go; any other hero carries on.
    if (bound && bound == m_pTarget)
        if (CActor_Hero* hero = dynamic_cast<CActor_Hero*>(bound))
            hero->SetState(HERO_STATE_BEBOUND, 2, 0);
    AddAttackEffect();
    AddAwardBouns();
    return false;
}

// ---------------------------------------------------------------------------
// Save record

void CEnemy_WitchChain::Save(void* buffer, int* size)
{
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_WitchChain::Load(void* buffer, int* size)
{
    // Only a whole record is read: a blob cut short is refused.
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    ReadRecord(static_cast<const unsigned char*>(buffer), m_nSaveLife, m_nSaveActive, m_vSavePos);
    // Life of 0 or less loads her as dead, whatever the active flag says.
    if (m_nSaveLife <= 0) {
        LoadAsDead();
        return;
    }
    Revive(m_nSaveLife);
    PlaceAtLoadedPoint(m_vSavePos);
    // Her body comes back narrower than at set-up.
    RegisterBody(120, 480, 240);
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    // Her patrol now centres on the loaded point, so this comes after the placement; the radius is
    // not in the record and stays as it was.
    m_vPatrolCenter = m_vPosition;
    EnterState(STATE_START);
}
