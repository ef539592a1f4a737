/*
 * Runs two linked actors: a hole that waits a random time and draws a kind, and the figure it
 * spawns. The kind travels through a static set just before the spawn; afterwards m_pFigure and
 * m_pOwner tie the two together. The figure rises, stands and sinks, or is cut short by a hit, and
 * its update in STATE_GONE clears the hole's pointer, which tells the hole to begin a new wait.
 * The figure's depth also sets the hole's scale. Waits and standing time use the real-time clock,
 * while rising and sinking count updates.
 */
#include "CActor_MiniActor.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SaturatingMath.h"
#include "SFX_3DSprite.h"
#include "os.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kFigureId = 9980;
const unsigned kLongestWait = 20000;
// A figure stands up this long before it sinks.
const unsigned kUpTime = 6000;
// Figures deeper than this cannot be hit.
const int kHittableDepth = 200;
// An exploding figure goes off when the hero comes this close.
const float kBlastReach = 200.0f;
const int kHeroKnockedDown = 19;

unsigned now() { return zoz::os::Timer::getRealTime(); }

CGamePlay* playOf(const CActorBase* actor)
{
    CGame* game = GameOf(actor);
    return game ? game->m_pGamePlay : nullptr;
}

// False when there is no game in play, which holds back waiting holes and sends standing figures
// down.
bool challengeRunning(const CActorBase* actor)
{
    CGamePlay* play = playOf(actor);
    return play && play->m_bChallengeRunning;
}

HUD* hudOf(const CActorBase* actor)
{
    CGamePlay* play = playOf(actor);
    return play ? play->m_pHUD : nullptr;
}

/// The kind of figure a draw of 1 to 15 picks: 1 in 15 the big scorer, 3
/// the exploding one, 7 the small scorer, 4 the one that costs.
int kindOfDraw(int r)
{
    if (r <= 1)
        return 0;
    if (r <= 4)
        return 1;
    if (r <= 11)
        return 2;
    return 3;
}

// Indexed by the kind that kindOfDraw returns; Init checks the range 0 to 3 before reading.
const char* const kFigureModels[4] = {"Actors/boss1.bdae", "Actors/boss2.bdae", "Actors/boss3.bdae",
                                      "Actors/boss4.bdae"};

} // namespace

// ---------------------------------------------------------------------------
// The hole

CActor_MiniActor::~CActor_MiniActor()
{
    // A figure that outlives its hole must not follow a dead pointer: without an owner it keeps
    // its last position.
    if (m_pFigure)
        m_pFigure->m_pOwner = nullptr;
}

void CActor_MiniActor::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/swamp_rathole.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(2.0f, 2.0f, 2.0f));
    AddNodeToScene();
    UpdateRotateAndPosition();
    m_nState = STATE_WAITING;
    m_nWaitStart = now();
    m_nWait = (unsigned)CRandom::Random(0, (int)kLongestWait);
}

bool CActor_MiniActor::IsAttackAble(ATTACKTER_TYPE) { return m_pFigure != nullptr; }

bool CActor_MiniActor::BeAttacked(ATTACK_PARAM* attack)
{
    // A null attack counts as no damage. With the hit points at their initial 0, even that returns
    // true.
    m_nHP = SaturatingSub(m_nHP, attack ? attack->damage : 0);
    if (m_nHP > 0)
        return false;
    m_nHP = 0;
    return true;
}

aabbox3df* CActor_MiniActor::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, -50.0f);
    return &m_AttackBox;
}

aabbox3df* CActor_MiniActor::GetBeAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    m_BeAttackBox = props::BodyBox(m_pPhysicsGeom, -50.0f);
    return &m_BeAttackBox;
}

void CActor_MiniActor::UpdateState()
{
    switch (m_nState) {
    case STATE_WAITING:
        if (!challengeRunning(this)) {
            // The start moves along while no challenge runs, so the whole random wait counts from
            // the challenge's beginning.
            m_nWaitStart = now();
            break;
        }
        // The unsigned difference stays right when the clock wraps past its maximum.
        if (now() - m_nWaitStart > m_nWait) {
            const int kind = kindOfDraw(CRandom::Random(1, 15));
            CActor_Instance::m_nType = kind;
            // If no figure comes of this, the pointer is null and the next update in
            // STATE_FIGURE_OUT goes back to a new wait.
            m_pFigure = dynamic_cast<CActor_Instance*>(SpawnTempActor(GameOf(this), kFigureId));
            if (m_pFigure) {
                m_pFigure->m_nKind = kind;
                m_pFigure->m_pOwner = this;
            }
            m_nState = STATE_FIGURE_OUT;
            m_nWaitStart = now();
        }
        break;
    case STATE_FIGURE_OUT:
        if (!m_pFigure) {
            m_nState = STATE_WAITING;
            m_nWaitStart = now();
            m_nWait = (unsigned)CRandom::Random(0, (int)kLongestWait);
        }
        break;
    default: break;
    }
}

void CActor_MiniActor::UpdateRotateAndPosition()
{
    if (m_pSceneNode) {
        // A full turn is 65536, and a quaternion takes half the angle: 16384, a quarter turn,
        // gives pi/4, so sine and cosine are both about 0.707.
        const double half = (double)m_nRotY * 3.14159265358979323846 / 65536.0;
        m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
        m_pSceneNode->setPosition(m_vPosition + vector3df(0.0f, 50.0f, 0.0f));
        if (m_pFigure) {
            // Depth 500 gives scale 0, 250 gives 1 and 0 gives 2.
            const float s = (float)(CActor_Instance::DEPTH_DOWN - m_pFigure->m_nDepth) / 250.0f;
            m_pSceneNode->setScale(vector3df(s, s, s));
            m_pSceneNode->setVisible(true);
        } else {
            m_pSceneNode->setVisible(false);
        }
    }
    FollowBody(this);
}

void CActor_MiniActor::Update()
{
    // Nothing returns early for a hole out of view, so its waits go on there.
    // UpdateRotateAndPosition comes last and settles the node's visibility by the figure alone.
    CActorBase::UpdateForCameraClip();
    UpdateState();
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// The figure

int CActor_Instance::m_nType = 0;

void CActor_Instance::Init()
{
    // Must be read now, before another hole's draw overwrites the shared value.
    m_nKind = m_nType;
    if (!m_pSceneNode && m_nKind >= 0 && m_nKind < 4)
        m_pSceneNode = LoadActorScene(kFigureModels[m_nKind]);
    AddNodeToScene();
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    EnterState(STATE_RISING);
}

void CActor_Instance::EnterState(int state)
{
    m_nState = state;
    m_nStateStart = now();
    switch (state) {
    case STATE_RISING:
        SetCurrentAnimation(m_nKind == 3 ? 2 : 1, true);
        m_nDepth = DEPTH_DOWN;
        break;
    case STATE_SINKING:
        m_nDepth = 0;
        SetCurrentAnimation(m_nKind == 3 ? 2 : 1, true);
        break;
    case STATE_UP:
    case STATE_GONE: SetCurrentAnimation(0, true); break;
    default: break;
    }
}

// With steps of 30, a rising figure can be hit from its 11th step (500 - 330 = 170); a sinking one
// no longer from its 7th (210).
bool CActor_Instance::IsAttackAble(ATTACKTER_TYPE) { return m_nDepth < kHittableDepth; }

// UpdateState also calls this, with null, when the exploding kind goes off by itself.
bool CActor_Instance::BeAttacked(ATTACK_PARAM*)
{
    HUD* hud = hudOf(this);
    CSpecialFXManager* fx = EffectsOf(this);
    SSfx3DSprite* fruit = nullptr;
    switch (m_nKind) {
    case 0:
    case 2: {
        const int score = m_nKind == 0 ? 20 : 5;
        if (hud) {
            hud->m_nOgreScore += score;
            hud->PlayGetOrLostScore(score, true);
        }
        fruit = fx ? fx->GetFruitDestroySprite() : nullptr;
        break;
    }
    case 1: {
        PlayPoolSprite(fx ? fx->GetLavaBombEffectSprite() : nullptr, CameraOf(this), m_vPosition);
        CActor_Hero* hero = HeroOf(this);
        // A dead hero takes no blast, though the explosion is still shown.
        if (hero && hero->m_nLife > 0) {
            ATTACK_PARAM blast;
            blast.kind = 17;
            blast.damage = 10;
            blast.attacker = this;
            hero->BeAttacked(&blast);
        }
        break;
    }
    case 3:
        if (hud) {
            // The score stops at zero: 12 becomes 2, while 10 or less becomes 0.
            hud->m_nOgreScore = hud->m_nOgreScore > 10 ? hud->m_nOgreScore - 10 : 0;
            hud->PlayGetOrLostScore(10, false);
        }
        if (CActor_Hero* hero = HeroOf(this))
            hero->SetState(kHeroKnockedDown, 0, 0);
        fruit = fx ? fx->GetFruitDestroySprite() : nullptr;
        break;
    default: break;
    }
    // The pooled sprite is skipped while it is still playing elsewhere; the hit counts all the
    // same.
    if (fruit && fruit->bFree)
        fruit->PlayAt(m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
    // Only the state changes here. Body and node are removed by the next UpdateState, not in the
    // middle of the hit.
    EnterState(STATE_GONE);
    return true;
}

aabbox3df* CActor_Instance::GetBeAttackBox()
{
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-200.0f, 0.0f, -200.0f),
                              m_vPosition + vector3df(200.0f, 700.0f, 200.0f));
    return &m_BeAttackBox;
}

aabbox3df* CActor_Instance::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition - vector3df(150.0f, 150.0f, 150.0f),
                            m_vPosition + vector3df(150.0f, 150.0f, 150.0f));
    return &m_AttackBox;
}

void CActor_Instance::RemoveSceneNode() { CActorBase::RemoveSceneNode(); }

void CActor_Instance::UpdateForCameraClip()
{
    m_bInView = 1;
    if (m_pSceneNode)
        m_pSceneNode->setVisible(true);
    // The blast test in UpdateState depends on this distance.
    CalculateToHeroDistance();
}

void CActor_Instance::UpdateState()
{
    switch (m_nState) {
    case STATE_RISING:
        // Sixteen steps leave a depth of 20; the 17th gives -10, which is clamped to 0.
        m_nDepth -= DEPTH_STEP;
        if (m_nDepth <= 0) {
            m_nDepth = 0;
            EnterState(STATE_UP);
        }
        break;
    case STATE_UP:
        // The blast test below still runs in the update that starts the sinking, and its
        // STATE_GONE then replaces STATE_SINKING.
        if (now() - m_nStateStart > kUpTime || !challengeRunning(this))
            EnterState(STATE_SINKING);
        // The exploding kind goes off in the hero's face.
        if (m_nKind == 1 && m_fDistanceToHero < kBlastReach)
            BeAttacked(nullptr);
        break;
    case STATE_SINKING:
        m_nDepth += DEPTH_STEP;
        // The mirror of rising: the 17th step reaches 510, which is clamped to 500.
        if (m_nDepth > DEPTH_DOWN - 1) {
            m_nDepth = DEPTH_DOWN;
            EnterState(STATE_GONE);
        }
        break;
    case STATE_GONE:
        SetVisiable(false);
        SetActive(false);
        RemoveBody(this);
        RemoveSceneNode();
        // The comparison keeps a figure from clearing a link that its hole holds to another one.
        if (m_pOwner && m_pOwner->m_pFigure == this)
            m_pOwner->m_pFigure = nullptr;
        break;
    default: break;
    }
}

void CActor_Instance::UpdateRotateAndPosition()
{
    if (m_pOwner)
        m_vPosition = m_pOwner->m_vPosition;
    // Only the model is lowered. The position, and with it the body and both boxes, stays at hole
    // level, so IsAttackAble has to judge by depth.
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition - vector3df(0.0f, (float)m_nDepth, 0.0f));
    props::FollowBodyAt(this, m_vPosition);
}

void CActor_Instance::Update()
{
    CActor_Enemy::Update();
    UpdateState();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}
