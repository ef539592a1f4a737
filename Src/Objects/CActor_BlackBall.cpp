/*
 * Steps two hazards, a ball and a hole, through chains of states; EnterState does the entry work
 * and UpdateState decides when to move on. InitForTemp builds the model and body, and
 * InitForCreate then places the actor and starts its first state. At each update the state step
 * runs first, and UpdateRotateAndPosition then brings the node, its camera-facing rotation and the
 * body to the result. Both actors end in a gone state that removes the body and deactivates them.
 */
#include "CActor_BlackBall.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CCinematicManager.h"
#include "CGameCamera.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ICameraSceneNode.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

bool cinematicRunning(const CActorBase* actor)
{
    // A missing AI or cinematic manager counts as no cinematic running.
    const CAIManager* ai = actor->m_pAIManager;
    return ai && ai->m_pCinematicManager && ai->m_pCinematicManager->IsCinematicRun();
}

bool groundBelow(CActorBase* actor, float& height)
{
    // The height may be used only when this returns true; callers keep falling or put in their own
    // value otherwise.
    return actor->m_pBackGround
           && actor->m_pBackGround->GetHeight(actor->m_vPosition.X, actor->m_vPosition.Z, 65535.0f, &height, actor,
                                              nullptr, nullptr, 0);
}

/// The horizontal unit direction of v; zero stays zero.
vector3df flatUnit(const vector3df& v)
{
    vector3df flat(v.X, 0.0f, v.Z);
    const float length = flat.getLength();
    return length == 0.0f ? flat : flat / length;
}

void faceCamera(CActorBase* actor, zoz::scene::ISceneNode* node, const vector3df& at)
{
    // The rotation is computed for the given point, so it has to be set again whenever the actor
    // or the camera moves.
    if (CGameCamera* camera = CameraOf(actor))
        if (node)
            node->setRotation(camera->GetRationByBillboard(at));
}

} // namespace

// ---------------------------------------------------------------------------
// Black ball

void CActor_BlackBall::InitForAll()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/black_ball_effect.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
    AddBody(this, 4, 250.0f, 250.0f, 250.0f, BODY_FLAGS_LIGHT);
    UpdateRotateAndPosition();
    AddNodeToScene();
}

void CActor_BlackBall::InitForTemp()
{
    InitForAll();
    SetActive(true);
}

void CActor_BlackBall::InitForCreate(vector3df const& point, float, bool bomb)
{
    m_bNoCameraClip = true;
    m_vPosition = point + vector3df(0.0f, 1600.0f, 0.0f);
    if (m_pSceneNode) {
        SetVisiable(true);
        m_pSceneNode->setPosition(m_vPosition);
    }
    faceCamera(this, m_pSceneNode, m_vPosition);
    SetCurrentAnimation(0, true);
    m_fScale = bomb ? 1.5f : 0.9f;
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    m_fRollSpeed = 35.0f;
    m_bBomb = bomb;
    EnterState(BLACKBALL_FALL);
}

void CActor_BlackBall::EnterState(ACTOR_BLACKBALL_STATE state)
{
    m_nState = state;
    // Restarts with every entry, so the timer measures the current state alone.
    m_fTimer = 0.0f;
    if (state == BLACKBALL_GONE) {
        SetVisiable(false);
        RemoveBody(this);
        SetActive(false);
    }
}

void CActor_BlackBall::FollowScale()
{
    if (m_pPhysicsGeom) {
        // The body measures 100 for each unit of scale: 250 at the full scale of 2.5, 50 at 0.5.
        // The bounding box is refreshed after the resize, since the touch test could otherwise
        // work with the old size.
        m_pPhysicsGeom->SetSize(100.0f * m_fScale, 100.0f * m_fScale, 100.0f * m_fScale);
        m_pPhysicsGeom->UpdateAABB();
    }
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
}

bool CActor_BlackBall::CheckAttack()
{
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* heroBox = hero ? hero->GetBeAttackBox() : nullptr;
    if (!heroBox || !m_pPhysicsGeom || !BoxesOverlap(props::BodyBox(m_pPhysicsGeom, 0.0f), *heroBox)
        || !hero->IsAttackAble((ATTACKTER_TYPE)0))
        return false;
    props::HitHero(hero, this, 0, 10);
    // The damage above does not depend on a cinematic, but the knock-back does: while one runs,
    // the hero's state is left to it.
    if (!cinematicRunning(this))
        hero->SetState(HERO_STATE_STRIKEOUT,
                       CVectorHelper::DegreeFromCoordinate(m_vPosition.X - hero->m_vPosition.X,
                                                           m_vPosition.Z - hero->m_vPosition.Z),
                       0);
    return true;
}

void CActor_BlackBall::UpdateState()
{
    m_fTimer += m_fFrameTime;
    // Scales the fall and the size steps below; the roll uses m_fRollSpeed as it stands.
    const float f = GetCurFrameUseTimeScaleFactor();
    switch (m_nState) {
    case BLACKBALL_FALL: {
        m_vPosition.Y -= (m_bBomb ? 20.0f : 80.0f) * f;
        float ground = 0.0f;
        // The ball goes on falling while no ground is found or it is still 200 or more above it.
        // With ground at 0 and f at 1, an ordinary ball at 230 drops to 150 and is set back to
        // 200, so a long step cannot sink it.
        if (!groundBelow(this, ground) || m_vPosition.Y >= ground + 200.0f)
            break;
        m_vPosition.Y = ground + 200.0f;
        if (!m_bBomb) {
            EnterState(BLACKBALL_SWELL);
            break;
        }
        CActorsManager* actors = ActorsManagerOf(this);
        // The cast gives null when no boss is found or the actor is of another class, and the
        // texture change is then skipped.
        if (CActor_Boss_QuibbetZuzzi* boss =
                dynamic_cast<CActor_Boss_QuibbetZuzzi*>(actors ? actors->FindFirstActor(BOSS_TYPE) : nullptr))
            boss->ChangeTexture(true);
        CSpecialFXManager* fx = EffectsOf(this);
        if (SSfx3DSprite* burst = fx ? fx->GetLavaBombEffectSprite() : nullptr) {
            if (burst->pTimeline)
                burst->pTimeline->setScale(1.2f);
            if (burst->pNode)
                burst->pNode->setScale(vector3df(1.8f, 1.8f, 1.8f));
            // Clearing bFree claims the sprite; one that is still taken is neither moved nor
            // restarted.
            if (burst->bFree) {
                burst->bFree = false;
                CGameCamera* camera = CameraOf(this);
                const vector3df eye =
                    camera && camera->m_pCameraNode ? NodeWorldPosition(camera->m_pCameraNode) : m_vPosition;
                const vector3df toEye = eye - m_vPosition;
                const float length = toEye.getLength();
                // Places the burst halfway to the camera: a distance of 1001.7 is cut to 1001 and
                // gives 500.5. Without a camera node the distance is 0, and the burst stays at the
                // ball without a division by zero.
                const float half = (float)(int)length / 2.0f;
                const vector3df at = length == 0.0f ? m_vPosition : m_vPosition + toEye / length * half;
                if (burst->pNode) {
                    burst->pNode->setVisible(true);
                    burst->pNode->setPosition(at);
                }
                if (burst->pTimeline) {
                    burst->pTimeline->jumpTo(0);
                    burst->pTimeline->setLoop(false);
                }
            }
        }
        EnterState(BLACKBALL_GONE);
        break;
    }
    case BLACKBALL_SWELL:
        // With f at 1, an ordinary ball grows from 0.9 past 2.5 in 27 updates, and the clamp then
        // starts the roll at exactly 2.5.
        m_fScale += 0.06f * f;
        if (m_fScale > 2.5f) {
            m_fScale = 2.5f;
            EnterState(BLACKBALL_ROLL);
        } else {
            FollowScale();
        }
        break;
    case BLACKBALL_ROLL: {
        CActor_Hero* hero = HeroOf(this);
        // The direction is flat, so a difference in height does not slow the chase; with no hero
        // it is zero and the ball stays put.
        const vector3df direction = hero ? flatUnit(hero->m_vPosition - m_vPosition) : vector3df();
        vector3df moved = m_vPosition;
        if (m_pBackGround)
            m_pBackGround->MoveWithSpeed(moved, direction * m_fRollSpeed, this, 0, nullptr, nullptr, nullptr);
        else
            moved += direction * m_fRollSpeed;
        // Only X and Z are taken over, so the ball keeps the height at which it landed.
        m_vPosition.X = moved.X;
        m_vPosition.Z = moved.Z;
        if (CheckAttack())
            EnterState(BLACKBALL_SPENT);
        // The shrinking also limits the chase: with f at 1, a ball that hits nobody drops from 2.5
        // to below 0.5 in 134 updates.
        m_fScale -= 0.015f * f;
        FollowScale();
        if (m_fScale < 0.5f)
            EnterState(BLACKBALL_GONE);
        break;
    }
    case BLACKBALL_SPENT:
        // CheckAttack is not called in this state, so a ball that has hit cannot hit again while
        // it shrinks.
        m_fScale -= 0.05f * f;
        FollowScale();
        if (m_fScale < 0.7f)
            EnterState(BLACKBALL_GONE);
        break;
    default:
        break;
    }
}

void CActor_BlackBall::Update()
{
    CalculateToHeroDistance();
    CActorBase::Update();
    // A cinematic freezes an ordinary ball where it is, while the bomb ball goes on.
    if (m_bBomb || !cinematicRunning(this))
        UpdateState();
    UpdateRotateAndPosition();
}

void CActor_BlackBall::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    // Runs after the base call so that the camera-facing rotation is the one that stays.
    faceCamera(this, m_pSceneNode, m_vPosition);
    FollowBody(this);
}

// ---------------------------------------------------------------------------
// Black hole

CActor_BlackHole::~CActor_BlackHole() { props::ReleaseNode(m_Burst.pNode); }

void CActor_BlackHole::InitForAll()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/black_hole_effect.bdae");
    m_fScale = 0.4f;
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(false);
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    }
    AddBody(this, 3, 20.0f, 20.0f, 20.0f, BODY_FLAGS_SOLID);
    if (!m_Burst.pNode) {
        m_Burst.pNode = LoadActorScene("Actors/black_hole_bomb.bdae");
        m_Burst.pTimeline = props::FirstTimeline(m_Burst.pNode);
        // The burst is a node of its own under the scene root, so hiding the hole's model when it
        // bursts does not hide the effect.
        props::AddToSceneRoot(m_Burst.pNode);
        if (m_Burst.pNode)
            m_Burst.pNode->setVisible(false);
    }
    AddNodeToScene();
}

void CActor_BlackHole::InitForTemp()
{
    InitForAll();
    SetActive(true);
}

void CActor_BlackHole::InitForCreate(vector3df const& point)
{
    m_bNoCameraClip = true;
    m_vPosition = point + vector3df(0.0f, 600.0f, 0.0f);
    if (m_pSceneNode) {
        SetVisiable(true);
        m_pSceneNode->setPosition(m_vPosition);
    }
    SetCurrentAnimation(0, true);
    // UpdateState has no case for the wait, so the hole hangs here until EnterState is called from
    // elsewhere.
    EnterState(BLACKHOLE_WAIT);
}

void CActor_BlackHole::EnterState(ACTOR_BLACKHOLE_STATE state)
{
    // A pause that comes while paused only restarts the pause: the hole
    // still resumes what the first pause interrupted.
    if (state != BLACKHOLE_PAUSE || m_nState != BLACKHOLE_PAUSE)
        m_nPrevState = m_nState;
    m_nState = state;
    // Resuming goes through EnterState as well, so the interrupted state counts from 0 again: a
    // pull paused at 5000 ms gets its full 8000 ms afterwards.
    if (state == BLACKHOLE_PAUSE)
        m_fPauseTimer = 0.0f;
    else
        m_fTimer = 0.0f;
    if (state == BLACKHOLE_BURST) {
        SetVisiable(false);
        StartBombEffect();
        props::PlaySoundChannel(SOUND_BURST);
    } else if (state == BLACKHOLE_GONE) {
        if (m_Burst.pNode) {
            m_Burst.pNode->setVisible(false);
            m_Burst.pNode->remove();
        }
        RemoveBody(this);
        SetActive(false);
    }
}

void CActor_BlackHole::StartBombEffect()
{
    if (m_Burst.pNode) {
        m_Burst.pNode->setVisible(true);
        m_Burst.pNode->setPosition(m_vPosition);
        m_Burst.pNode->setScale(vector3df(0.4f, 0.4f, 0.4f));
    }
    faceCamera(this, m_Burst.pNode, m_vPosition);
    if (m_Burst.pTimeline) {
        m_Burst.pTimeline->jumpTo(0);
        m_Burst.pTimeline->setLoop(false);
        m_Burst.pTimeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
        // The callback receives the address of m_Burst, a member, so the hole must outlive the
        // playing clip. UpdateState waits for bFree before it lets the hole go.
        m_Burst.pTimeline->EndCallbackUserData = &m_Burst;
    }
    m_Burst.bFree = false;
}

bool CActor_BlackHole::CheckAttack()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero)
        return false;
    // Without ground under it the hole measures from its own height.
    float ground = m_vPosition.Y;
    if (!groundBelow(this, ground))
        ground = m_vPosition.Y;
    // Measured from near the ground because the hole starts 600 above its point: a hero standing
    // at that point would be beyond the 400 reach of the hole itself.
    const vector3df centre(m_vPosition.X, ground + 50.0f, m_vPosition.Z);
    if ((hero->m_vPosition - centre).getLength() >= 400.0f || !hero->IsAttackAble((ATTACKTER_TYPE)0))
        return false;
    props::HitHero(hero, this, 0, 20);
    return true;
}

void CActor_BlackHole::PullHero(float strength)
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero || hero->state == HERO_STATE_HURT)
        return;
    const vector3df direction = flatUnit(m_vPosition - hero->m_vPosition);
    // The strength is a share of the hero's own run speed, so 0.5 drags him at half of it.
    hero->MoveHero(direction * (strength * hero->runSpeed), 1);
}

void CActor_BlackHole::ScaleNode()
{
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
}

void CActor_BlackHole::UpdateState()
{
    m_fTimer += m_fFrameTime;
    switch (m_nState) {
    case BLACKHOLE_SWELL:
        // The step is per update, not per millisecond: from 0.4 it takes about 17 updates to pass
        // 2.0.
        m_fScale += 0.1f;
        ScaleNode();
        if (m_fScale > 2.0f)
            EnterState(BLACKHOLE_PULL);
        break;
    case BLACKHOLE_PULL: {
        float strength = m_fTimer < 3000.0f ? 0.5f : m_fTimer < 5000.0f ? 0.7f : 1.0f;
        // Frame mode 1 weakens the pull by 1.2 / 2.3, so 0.5 becomes about 0.26.
        if (props::FrameMode(this) == 1)
            strength = strength * 1.2f / 2.3f;
        PullHero(strength);
        if (m_fTimer > 8000.0f)
            EnterState(BLACKHOLE_SHRINK);
        break;
    }
    case BLACKHOLE_SHRINK:
        PullHero(1.0f);
        // From just above 2.0 the hole takes about nine updates to fall below 0.4.
        m_fScale -= 0.2f;
        ScaleNode();
        if (m_fScale < 0.4f)
            EnterState(BLACKHOLE_BURST);
        break;
    case BLACKHOLE_BURST:
        // Tested at every update of the burst, so a hero who comes near late can still be hurt;
        // IsAttackAble decides whether he can be hit again.
        CheckAttack();
        if (m_Burst.bFree)
            EnterState(BLACKHOLE_GONE);
        break;
    case BLACKHOLE_PAUSE:
        m_fPauseTimer += m_fFrameTime;
        if (m_fPauseTimer > 2000.0f)
            EnterState((ACTOR_BLACKHOLE_STATE)m_nPrevState);
        break;
    default:
        break;
    }
}

void CActor_BlackHole::Update()
{
    CalculateToHeroDistance();
    CActorBase::Update();
    // There is no cinematic test here, so the hole's states and timers run on through one.
    UpdateState();
    UpdateRotateAndPosition();
}

void CActor_BlackHole::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    faceCamera(this, m_pSceneNode, m_vPosition);
    FollowBody(this);
}
