/*
 * Runs a throwing game in which the ball actor holds the rules and the game object drives it
 * through waiting, playing and ending phases. While playing, the basket moves first and the ball
 * second, so collisions test against the hoop's position of the same frame. The ball's state
 * machine turns a touch into a parabola, replaces that parabola at a bounce, and goes back to
 * ready, where a level may be gained. The game object notices baskets by comparing the ball's
 * score with its shown score, and the end by a state below ready.
 */
#include "CMiniGame_Basketball.h"

#include "ASprite.h"
#include "CAchievementManager.h"
#include "CActor_AIMoves.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CPellixManager.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "SFX_TrailSceneNode.h"
#include "StringManager.h"

#include <algorithm>
#include <cmath>

using zoz::core::vector3df;

// The points are running totals, because the score is not cleared between levels: five baskets
// make 50 and open level 1, ten make 100 and open level 2. UpdateGameLevel takes the points from
// the level being left and the bonus from the level being entered.
const SBasketballLevelInfo g_LevelInfo[7] = {
    { 50, 10000 }, { 100, 10000 }, { 150, 10000 }, { 200, 10000 }, { 250, 10000 }, { 300, 10000 }, { 350, 10000 },
};

namespace {

const float kPi = 3.14159265358979f;
const int kMusicBasket = 299;
const int kSoundThrow = 286;
const int kSoundBounce = 276;
const int kSoundScore = 294;
const float kWaitMs = 3200.0f;
const float kEndMs = 3000.0f;
/// The rim's radius around the hoop's centre, and the distance from the
/// centre inside which a ball falls through.
const float kRimRadius = 110.0f;
// A ball of radius 60 at hoop height touches the rim from 110 - 60 = 50 units off the centre, so
// between 50 and 70 the rim bounce acts before the scoring test is reached.
const float kHoopOpening = 70.0f;
/// The ball rests here when it is ready.
const vector3df kReadyPosition(-600, 100, 0);
/// Flights end below this height.
const float kFloorY = 120.0f;

// A zero vector comes back unchanged, which avoids a division by zero when there is no direction
// to take.
vector3df unitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    return length > 0.0f ? v / length : v;
}

// Screen pixels where a finger must land to take hold of the ball. inThrowArea is 30 pixels wider
// on the left, 20 on the right and 5 deeper, so a touch accepted here also passes there.
bool inBand(int x, int y) { return x >= 121 && x <= 359 && y > 245 && y <= 299; }
/// The wider area a throw must have started in.
bool inThrowArea(int x, int y) { return x >= 91 && x <= 379 && y > 245 && y <= 304; }

// Board and rim contact can last several frames; the sound is not started again while it is still
// playing.
void playBounceSoundOnce()
{
    if (CPellixManager* sound = CPellixManager::GetPellix())
        if (!sound->IsSoundPlaying(kSoundBounce))
            sound->PlaySound(kSoundBounce, false, 0.0f);
}

} // namespace

// ---------------------------------------------------------------------------
// The basket

CMiniGame_Actor_Basket::CMiniGame_Actor_Basket()
    : m_fSpeed(26.0f)
    , m_nLevel(0)
    , m_pStand(nullptr)
    , m_pDummy1(nullptr)
    , m_pDummy2(nullptr)
    , m_fBaseSpeed(26.0f)
    , m_fSpeedFactor(2.0f)
    , m_fStep(140.0f)
    , m_vSlopeNormal(-0.70710677f, 0.70710677f, 0.0f)
    , m_vSlopePoint(0, 0, 0)
    , m_vFrontPoint(0, 0, 0)
{
}

CMiniGame_Actor_Basket::~CMiniGame_Actor_Basket()
{
    // The stand is detached from the scene before this object gives up its own reference; after
    // the drop the pointer must not be used, so it is cleared.
    if (m_pStand) {
        m_pStand->remove();
        m_pStand->drop();
        m_pStand = nullptr;
    }
}

void CMiniGame_Actor_Basket::Initialize()
{
    BuildScene("Actors/basket.bdae", true);
    AttachNode();
    m_vPosition = vector3df(-150, 450, 0);
    if (m_pNode) {
        m_pNode->setPosition(m_vPosition);
        m_pNode->setScale(vector3df(3.5f, 3.5f, 3.5f));
    }
    SetCurrentAnimation(0, true);
    m_pStand = m_pSceneManager ? m_pSceneManager->loadColladaScene("Actors/basketball.bdae") : nullptr;
    if (m_pStand) {
        m_pSceneManager->getRootSceneNode()->addChild(m_pStand);
        m_pStand->setVisible(true);
        m_pStand->setPosition(vector3df(-104, 0, 0));
        m_pStand->setScale(vector3df(3, 3, 3));
        m_pStand->setRotation(MiniGameYawQuaternion(kPi / 2));
        m_pDummy1 = m_pStand->getSceneNodeFromName("Dummy01");
        m_pDummy2 = m_pStand->getSceneNodeFromName("Dummy02");
    }
    m_fSpeed = m_fBaseSpeed;
}

void CMiniGame_Actor_Basket::Update(float dt)
{
    CMiniGame_Actor_Base::Update(dt);
    UpdateControlInfo();
    // The speed is per second and dt is in milliseconds: 26 units per second over a 20 ms frame
    // moves the hoop 0.52 units. The sign of the speed is the direction of the sway.
    m_vPosition.Z += m_fSpeed * dt / 1000.0f;
    if (m_vPosition.Z > 205.0f || m_vPosition.Z < -205.0f)
        m_fSpeed = -m_fSpeed;
    UpdateRotateAndPosition();
    // Set after the shared update so that this fixed 45 degree yaw is the one that stands.
    if (m_pNode)
        m_pNode->setRotation(MiniGameYawQuaternion(kPi / 4));
}

// Steps add up, so levels have to be entered one by one in rising order. From the start at speed
// 26 and X -150, level 1 doubles the speed to 52, level 2 returns it to 26 and moves the hoop to X
// -10, and level 6 ends at X 270. The stand moves by the same 140 units to stay under the hoop.
void CMiniGame_Actor_Basket::SetLevel(int level)
{
    m_nLevel = level;
    if (level == 1 || level == 3 || level == 5) {
        // Multiplying keeps the sign, so the hoop speeds up without changing direction.
        m_fSpeed *= m_fSpeedFactor;
    } else if (level == 2 || level == 4 || level == 6) {
        m_fSpeed = m_fBaseSpeed;
        m_vPosition.X += m_fStep;
        if (m_pStand)
            m_pStand->setPosition(m_pStand->getPosition() + vector3df(m_fStep, 0, 0));
    }
}

// ---------------------------------------------------------------------------
// The ball

CMiniGame_Actor_Ball::CMiniGame_Actor_Ball()
    : m_nTimeLeft(30000)
    , m_nLevel(0)
    , m_nScore(0)
    , m_nShownScore(0)
    , m_bMayScore(false)
    , m_pFlight(nullptr)
    , m_pSpin(nullptr)
    , m_pBasket(nullptr)
    , m_nBallState(STATE_READY)
    , m_pShadow(nullptr)
    , m_nTouchDownX(0)
    , m_nTouchDownY(0)
    , m_bGrab(false)
    , m_pTouch(nullptr)
    , m_SwipeStart{}
    , m_PrevEvent{}
    , m_fTopSpeedSq(0.0f)
    , m_bSwiping(false)
    , m_bShadowTilted(false)
    , m_pTrail(nullptr)
{
    float gravity = GRAVITY;
    // static_cast makes no check at run time, so each type constant must stay paired with the
    // class it is cast to.
    m_pFlight = static_cast<CActor_AIParabolaMove*>(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity));
    m_pSpin = static_cast<CActor_AISpinMove*>(IActor_AI::CreateActorAI(EAAI_SPIN_MOVE, nullptr));
}

CMiniGame_Actor_Ball::~CMiniGame_Actor_Ball()
{
    if (m_pShadow) {
        m_pShadow->remove();
        m_pShadow->drop();
        m_pShadow = nullptr;
    }
    if (m_Flash.pNode) {
        m_Flash.pNode->remove();
        m_Flash.pNode->drop();
        m_Flash.pNode = nullptr;
    }
    // The trail was created with a null parent, unlike the shadow and the flash, so it is released
    // without being detached first.
    if (m_pTrail) {
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
    delete m_pFlight;
    delete m_pSpin;
}

void CMiniGame_Actor_Ball::Initialize()
{
    m_nTimeLeft = 0;
    m_nLevel = 0;
    m_nScore = 0;
    m_nShownScore = 0;
    m_bMayScore = false;
    BuildScene("Actors/ball.bdae", false);
    if (m_pNode)
        m_pNode->setScale(vector3df(5, 5, 5));
    AttachNode();
    m_pShadow = m_pSceneManager ? m_pSceneManager->loadColladaScene("Actors/shadow.bdae") : nullptr;
    if (m_pShadow) {
        // Stays hidden until CMiniGame_Basketball::Update ends the waiting phase and shows it.
        m_pShadow->setVisible(false);
        m_pShadow->setScale(vector3df(0.5f, 0.5f, 0.5f));
        m_pShadow->setPosition(vector3df(m_vPosition.X, 10, m_vPosition.Z));
        m_pSceneManager->getRootSceneNode()->addChild(m_pShadow);
    }
    InitSfxEffect();
    AddFlyingEffect();
    m_nTimeLeft = 30000;
    m_bSwiping = false;
}

void CMiniGame_Actor_Ball::InitSfxEffect()
{
    // Free means that no flash is running; PlayFlash starts one just in that case, and
    // UpdateSfxEffect hides the node while it holds.
    m_Flash.bFree = true;
    m_Flash.pNode = m_pSceneManager ? m_pSceneManager->loadColladaScene("Actors/ball_flash1.bdae") : nullptr;
    if (!m_Flash.pNode)
        return;
    const auto& animators = m_Flash.pNode->getAnimators();
    if (!animators.empty()) {
        zoz::scene::ITimelineController* timeline = (*animators.begin())->getTimelineCtrl();
        // A timeline without clips is not kept. Looping is off so that the clip comes to an end,
        // which is what the end callback set in PlayFlash depends on.
        if (timeline && timeline->getClipCount() > 0) {
            m_Flash.pTimeline = timeline;
            timeline->setClip(0);
            timeline->setLoop(false);
        }
    }
    m_pSceneManager->getRootSceneNode()->addChild(m_Flash.pNode);
    m_Flash.pNode->setScale(vector3df(4, 4, 4));
    m_Flash.pNode->setRotation(MiniGameYawQuaternion(kPi / 2));
}

void CMiniGame_Actor_Ball::AddFlyingEffect()
{
    m_pTrail = new CSfxTrailSceneNode(nullptr, m_pSceneManager, -1);
    m_pTrail->Start({ 10, 0, 8, 40.0f });
    if (m_pVideoDriver)
        m_pTrail->m_Material.setTexture(0, m_pVideoDriver->getTexture("sfx/bule_trace.tga"));
}

// Solves for the share of the ray at which it reaches the plane. With the normal (-1, 0, 0), a ray
// starting at X -1400 and running 3000 units along x meets the plane at X -600 at 800 / 3000 =
// 0.267 of its length. The result then has the plane's X, and its Z is the sideways place callers
// want. The share is not limited to 0..1, so the ray counts as an endless line. Without a
// collision manager the answer is also (0, 0, 0).
zoz::core::vector3df CMiniGame_Actor_Ball::GetIntersectByScreenPnt(int x, int y, const vector3df& point,
                                                                   const vector3df& normal)
{
    zoz::scene::ISceneCollisionManager* collision =
        m_pSceneManager ? m_pSceneManager->getSceneCollisionManager() : nullptr;
    if (!collision)
        return vector3df(0, 0, 0);
    const zoz::core::line3d<float> ray =
        collision->getRayFromScreenCoordinates(zoz::core::position2d<zoz::s32>(x, y), nullptr);
    const vector3df d = ray.end - ray.start;
    const float along = normal.dotProduct(d);
    if (along == 0.0f)
        return vector3df(0, 0, 0);
    return ray.start + d * (normal.dotProduct(point - ray.start) / along);
}

// The state step moves the ball first, then the node, shadow and flash follow the new position,
// and the clock is counted last.
void CMiniGame_Actor_Ball::Update(float dt)
{
    CMiniGame_Actor_Base::Update(dt);
    UpdateControlInfo();
    UpdateBallState(dt);
    UpdateRotateAndPosition();
    UpdateSfxEffect();
    // The clock also runs during a flight, so time can end with the ball in the air. The time-up
    // states are left out, which makes their entry work happen once. Exactly 0 ms left still plays
    // on.
    if (m_nBallState == STATE_READY || m_nBallState == STATE_FLIGHT || m_nBallState == STATE_SHOT_OVER) {
        m_nTimeLeft -= (int)dt;
        if (m_nTimeLeft < 0)
            EnterBallState(m_nLevel == 6 ? STATE_TIME_UP_LAST : STATE_TIME_UP);
    }
}

void CMiniGame_Actor_Ball::UpdateRotateAndPosition()
{
    if (m_pNode) {
        zoz::core::quaternion rotation;
        // A ready ball is shown unrotated; in the other states the spin's quaternion is read from
        // the first four values.
        if (m_nBallState != STATE_READY && m_pSpin) {
            IAIStateData spin;
            m_pSpin->GetAIStateData(&spin);
            rotation = zoz::core::quaternion(spin.values[0], spin.values[1], spin.values[2], spin.values[3]);
        }
        m_pNode->setRotation(rotation);
        m_pNode->setPosition(m_vPosition);
    }
    UpdateBallShadow();
}

void CMiniGame_Actor_Ball::UpdateBallShadow()
{
    if (!m_pShadow)
        return;
    vector3df at(m_vPosition.X, 10, m_vPosition.Z);
    // The front point is zero until the first throw, and the waiting ball at X -600 lies short of
    // it, so the shadow stays flat on the ground at height 10.
    if (m_pBasket && m_vPosition.X >= m_pBasket->m_vFrontPoint.X) {
        // Past the stand's front the shadow climbs its slope.
        at.Y = (m_vPosition.X - m_pBasket->m_vFrontPoint.X) + 80.0f + 10.0f;
        if (!m_bShadowTilted) {
            // A quaternion takes half the angle, so pi / 8 gives the 45 degree tilt. The flag
            // limits the rotation change to the moment the ball crosses the front point.
            m_pShadow->setRotation(zoz::core::quaternion(0, 0, std::sin(-kPi / 8), std::cos(-kPi / 8)));
            m_bShadowTilted = true;
        }
    } else if (m_bShadowTilted) {
        m_pShadow->setRotation(zoz::core::quaternion());
        m_bShadowTilted = false;
    }
    m_pShadow->setPosition(at);
}

void CMiniGame_Actor_Ball::UpdateSfxEffect()
{
    if (!m_Flash.pNode)
        return;
    m_Flash.pNode->setPosition(vector3df(m_vPosition.X, m_vPosition.Y - 50, m_vPosition.Z + 50));
    if (m_Flash.bFree)
        m_Flash.pNode->setVisible(false);
}

// Does the one-time work of entering a state; UpdateBallState does the work of staying in it.
// Callers must have the inputs ready: a flight reads m_fTopSpeedSq, the last pointer position and
// the ball's and basket's positions.
void CMiniGame_Actor_Ball::EnterBallState(BASKETBALL_STATE state)
{
    m_nBallState = state;
    MiniGameLog("basketball ball state %d, level %d, score %d", state, m_nLevel, m_nScore);
    switch (state) {
    case STATE_TIME_UP_LAST:
    case STATE_TIME_UP: {
        CGameMiniGame* host = m_pGame ? m_pGame->m_pMiniGame : nullptr;
        // A basket is worth 10 points, so the score divided by 10 reports the number of baskets.
        if (host)
            host->SetReprotInfo({ m_nLevel, 7, m_nScore / 10 });
        if (m_nLevel == 6)
            if (CAchievementManager* achievements = CAchievementManager::GetInstance())
                achievements->Complete(14);
        break;
    }
    case STATE_READY: {
        m_vPosition = kReadyPosition;
        if (m_pSpin) {
            CActor_AISpinMove::InitParam spin;
            spin.axis = vector3df(0, 0, 1);
            spin.angularSpeed = 0.0314159f;
            m_pSpin->Initialize(&spin);
        }
        // Allows one score for the coming throw; CheckWinScore takes the permission back as soon
        // as it is used.
        m_bMayScore = true;
        m_bSwiping = false;
        if (m_pBasket)
            m_pBasket->SetCurrentAnimation(0, true);
        // Levels are gained here, between throws, so the basket never steps back while a ball is
        // in the air. One ready state raises the level by one at most.
        UpdateGameLevel();
        break;
    }
    case STATE_FLIGHT: {
        // The squared speed is capped at 10, and a throw needs more than 0.6, so the aim lies
        // between about 72 units short of the hoop and 13 * 10 - 80 = 50 units beyond it.
        m_fTopSpeedSq = std::min(m_fTopSpeedSq, 10.0f);
        const float s = m_fTopSpeedSq;
        vector3df target(0, 0, 0);
        if (m_pBasket) {
            // The point where the finger was lifted is projected onto the plane through the hoop,
            // and just its Z is used. The aim ignores the hoop's own Z, so the player has to allow
            // for the sway.
            const vector3df lift = GetIntersectByScreenPnt(CMouseEventManager::x, CMouseEventManager::y,
                                                           m_pBasket->m_vPosition, vector3df(-1, 0, 0));
            target = vector3df(m_pBasket->m_vPosition.X + 13.0f * s - 80.0f, m_pBasket->m_vPosition.Y + 60.0f,
                               lift.Z);
        }
        vector3df v;
        const float unused = 500.0f;
        CActor_AIParabolaMove::CalcAimAt(m_vPosition, target, vector3df(1, 1, 1), unused, v, GRAVITY, false);
        // v holds the launch velocity by now; Bounce wants direction and speed apart and starts
        // the parabola at the ball's present position.
        Bounce(unitOrZero(v), v.getLength());
        if (m_pBasket) {
            // SetLevel may have moved the stand since the last throw, so both points are read
            // again. Lowering the slope's point by 60 sets the plane back by 60 * 0.707 = 42.4
            // units along its normal.
            if (m_pBasket->m_pDummy2)
                m_pBasket->m_vSlopePoint = m_pBasket->m_pDummy2->getAbsolutePosition() - vector3df(0, 60, 0);
            if (m_pBasket->m_pDummy1)
                m_pBasket->m_vFrontPoint = m_pBasket->m_pDummy1->getAbsolutePosition();
        }
        if (m_pTrail)
            m_pTrail->Start(STrailStartParam::GetFlyStoneTrailParam());
        MiniGamePlaySound(kSoundThrow);
        break;
    }
    case STATE_SHOT_OVER:
        if (m_pTrail) {
            m_pTrail->m_bActive = false;
            m_pTrail->m_bFadeOut = true;
        }
        break;
    default:
        break;
    }
}

// Advances the current state by one frame. A throw runs from ready to flight to shot over; shot
// over lasts until the next update, which puts the ball back.
void CMiniGame_Actor_Ball::UpdateBallState(float dt)
{
    switch (m_nBallState) {
    case STATE_READY: {
        CMouseEventManager* queue = m_pGame ? m_pGame->m_pMouseEventManager : nullptr;
        if (!queue)
            return;
        if (const CMouseEventManager::TouchEvent* down = queue->isClicked()) {
            m_PrevEvent = *down;
            // The touch is remembered even when it misses the ball, so that its lift is still
            // noticed and clears it; m_bGrab tells whether it took hold.
            m_pTouch = down->pTouch;
            m_nTouchDownX = down->x;
            m_nTouchDownY = down->y;
            const vector3df h = GetIntersectByScreenPnt(down->x, down->y, m_vPosition, vector3df(-1, 0, 0));
            // Measures finger against ball in the ball's own plane. The cast cuts toward zero, so
            // the limit of 59 accepts offsets just under 60, the ball's radius.
            const int beside = (int)(m_vPosition.Z - h.Z);
            m_bGrab = inBand(down->x, down->y) && beside >= -59 && beside <= 59;
        }
        if (m_bGrab) {
            if (const CMouseEventManager::TouchEvent* move = queue->isMoved(m_pTouch)) {
                const float dx = (float)(move->x - m_PrevEvent.x);
                // Screen y grows downward, so the difference is reversed to make an upward move
                // positive.
                const float dy = (float)(m_PrevEvent.y - move->y);
                // Compared as a square, which saves the root: a move of 6 by 16 pixels in 16 ms
                // gives 292 / 256 = 1.14. A zero dt counts as no speed.
                const float speedSq = dt > 0.0f ? (dx * dx + dy * dy) / (dt * dt) : 0.0f;
                // A flick begins with a move more than 4 pixels up at over 0.4, about 0.63 pixels
                // per ms. Its first position is kept for the distance test at the lift.
                if (!m_bSwiping && dy > 4.0f && speedSq > 0.4f) {
                    m_SwipeStart = *move;
                    m_bSwiping = true;
                }
                if (move->y > 245 && move->x >= 121 && move->x <= 359) {
                    // Back in the band: no flick after all; the ball slides with the finger.
                    m_bSwiping = false;
                    if (inThrowArea(m_nTouchDownX, m_nTouchDownY))
                        m_vPosition.Z =
                            GetIntersectByScreenPnt(move->x, move->y, m_vPosition, vector3df(-1, 0, 0)).Z;
                }
                m_PrevEvent = *move;
                // The fastest move counts, so a finger that slows down just before lifting keeps
                // its peak speed.
                m_fTopSpeedSq = std::max(m_fTopSpeedSq, speedSq);
            }
        }
        // The lift event is asked for by region, and this region is large enough to take it
        // wherever on the screen it happens. If no event is found, the last pointer position
        // stands in.
        static const zoz::core::rect<int> anywhere(-100000, -100000, 100000, 100000);
        if (m_pTouch && queue->isUnClicked(m_pTouch)) {
            const CMouseEventManager::TouchEvent* lift = queue->isRegionUnClicked(&anywhere, m_pTouch);
            const int lx = lift ? lift->x : CMouseEventManager::x;
            const int ly = lift ? lift->y : CMouseEventManager::y;
            // A throw needs a flick that did not return to the band, more than 2 pixels of travel
            // in both x and y, and enough speed.
            if (m_bSwiping && std::abs(lx - m_SwipeStart.x) > 2 && std::abs(ly - m_SwipeStart.y) > 2 &&
                m_fTopSpeedSq > 0.6f && inThrowArea(m_nTouchDownX, m_nTouchDownY)) {
                // Entering the flight reads m_fTopSpeedSq, so the reset has to come after it.
                EnterBallState(STATE_FLIGHT);
                m_bSwiping = false;
                m_fTopSpeedSq = 0.0f;
            }
            m_bGrab = false;
            m_pTouch = nullptr;
        }
        break;
    }
    case STATE_FLIGHT: {
        if (!m_pFlight)
            return;
        m_pFlight->Update((int)dt);
        if (m_pSpin)
            m_pSpin->Update((int)dt);
        IAIStateData flight;
        m_pFlight->GetAIStateData(&flight);
        const vector3df p = flight.vec(0);
        // Checked before the position is taken over, so a ball that has fallen too low neither
        // collides nor scores in this frame.
        if (p.Y < kFloorY) {
            EnterBallState(STATE_SHOT_OVER);
            return;
        }
        // The last position is saved before the new one replaces it; the rim bounce, the scoring
        // test and the trail all need the pair.
        m_vPosition2 = m_vPosition;
        m_vPosition = p;
        // The chain stops at the first test that returns true, so one frame restarts the flight
        // once at most. A surface that the ball is already leaving returns false and lets the next
        // one be tested.
        if (ProcessCollide_DeclineFlat() || ProcessCollide_Flat() || ProcessCollide_Ring())
            PlayFlash();
        // Runs after the collisions because a rim hit puts the ball back to its last position;
        // both positions are then equal and no crossing can be counted.
        CheckWinScore();
        UpdateFlyingEffect();
        break;
    }
    case STATE_SHOT_OVER:
        EnterBallState(STATE_READY);
        break;
    default:
        break;
    }
}

// A contact during a running flash is ignored, so the clip is not started over. The flash passes
// itself as user data to its end callback.
void CMiniGame_Actor_Ball::PlayFlash()
{
    if (!m_Flash.bFree || !m_Flash.pNode)
        return;
    m_Flash.pNode->setVisible(true);
    if (m_Flash.pTimeline) {
        m_Flash.pTimeline->jumpTo(0);
        m_Flash.pTimeline->setLoop(false);
        m_Flash.pTimeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
        m_Flash.pTimeline->EndCallbackUserData = &m_Flash;
    }
    m_Flash.bFree = false;
}

void CMiniGame_Actor_Ball::UpdateFlyingEffect()
{
    if (!m_pTrail)
        return;
    // Flight direction crossed with the up axis gives a level sideways vector for the trail. It is
    // zero when the ball did not move, as after a rim hit.
    const vector3df side = unitOrZero(m_vPosition - m_vPosition2).crossProduct(vector3df(0, 1, 0));
    m_pTrail->AddTrackPointWithNormal(m_vPosition2, side);
    m_pTrail->Update();
}

vector3df CMiniGame_Actor_Ball::FlightVelocity() const
{
    IAIStateData flight;
    if (m_pFlight)
        m_pFlight->GetAIStateData(&flight);
    // The velocity starts at index 6 of the state data, as the position starts at index 0. It must
    // be read before Bounce replaces the flight.
    return flight.vec(6);
}

// Speed is passed apart from the direction so that callers can damp it; the direction is expected
// to have length one or zero.
void CMiniGame_Actor_Ball::Bounce(const vector3df& direction, float speed)
{
    if (!m_pFlight)
        return;
    CActor_AIParabolaMove::InitParam start;
    start.start = m_vPosition;
    start.direction = direction;
    start.speed = speed;
    m_pFlight->Initialize(&start);
}

bool CMiniGame_Actor_Ball::ProcessCollide_DeclineFlat()
{
    if (!m_pBasket)
        return false;
    const vector3df& n = m_pBasket->m_vSlopeNormal;
    // The signed distance from the slope's plane; a ball on or behind the plane counts as touching
    // too.
    if (n.dotProduct(m_vPosition) - n.dotProduct(m_pBasket->m_vSlopePoint) > RADIUS)
        return false;
    MiniGamePlaySound(kSoundBounce);
    const vector3df v = FlightVelocity();
    const float away = n.dotProduct(v);
    // A ball already moving off the slope keeps its flight; mirroring it again would hold it at
    // the surface.
    if (away > 0.01f)
        return false;
    // Mirrors the velocity and keeps 70 percent of the speed. A level flight (1, 0, 0) has away =
    // -0.707, and adding 1.414 times the normal turns it into (0, 1, 0), straight up.
    Bounce(unitOrZero(v + n * (2.0f * std::fabs(away))), 0.7f * v.getLength());
    return true;
}

bool CMiniGame_Actor_Ball::ProcessCollide_Flat()
{
    if (!m_pBasket)
        return false;
    const vector3df& basket = m_pBasket->m_vPosition;
    // The board stands 210 units behind the hoop's centre: with the hoop at X -150 it is at X 60,
    // and the ball touches it from X 0 to 120.
    const float boardX = basket.X + 210.0f;
    if (std::fabs(m_vPosition.Z - basket.Z) > 200.0f || std::fabs(m_vPosition.Y - basket.Y) > 300.0f ||
        std::fabs(m_vPosition.X - boardX) > RADIUS)
        return false;
    playBounceSoundOnce();
    vector3df v = FlightVelocity();
    if (-v.X > 0.01f)
        return false;
    const float speed = 0.4f * v.getLength();
    // Turns the x part back toward the thrower, so 0.5 becomes -0.5. The board takes the most
    // energy of the three surfaces, leaving 40 percent of the speed.
    v.X = v.X - 2.0f * std::fabs(v.X);
    Bounce(unitOrZero(v), speed);
    return true;
}

bool CMiniGame_Actor_Ball::ProcessCollide_Ring()
{
    if (!m_pBasket)
        return false;
    const vector3df& centre = m_pBasket->m_vPosition;
    vector3df offset = m_vPosition - centre;
    offset.Y = 0.0f;
    // The rim point nearest to the ball: the offset is flattened to the hoop's height and
    // stretched to the rim's radius. The distance to it is then measured in full, height included.
    const vector3df rim = centre + unitOrZero(offset) * kRimRadius;
    const vector3df ball = m_vPosition;
    if ((ball - rim).getLength() > RADIUS)
        return false;
    playBounceSoundOnce();
    // The new flight starts from where the ball was before the contact. The contact position lives
    // on in the copy, which the normal below is built from.
    m_vPosition = m_vPosition2;
    const vector3df v = FlightVelocity();
    const vector3df n = unitOrZero(ball - rim);
    const float d = v.dotProduct(n);
    if (d <= -0.02f) {
        Bounce(unitOrZero(v + n * (2.0f * std::fabs(d))), 0.7f * v.getLength());
    } else {
        // A ball that is not heading into the rim is pushed outward instead of mirrored: an
        // outward part of 0.5 becomes 0.8. No speed is taken away here.
        const vector3df glance = v + n * (0.6f * d);
        Bounce(unitOrZero(glance), glance.getLength());
    }
    m_pBasket->SetCurrentAnimation(1, false);
    return true;
}

// A basket is a fall through the hoop's height between two frames, such as from 460 to 440 with
// the hoop at 450, with both positions less than 70 units from the centre seen from above. A ball
// rising through the hoop does not count.
void CMiniGame_Actor_Ball::CheckWinScore()
{
    if (m_nBallState != STATE_FLIGHT || !m_bMayScore || !m_pBasket)
        return;
    const vector3df& hoop = m_pBasket->m_vPosition;
    const auto across = [&hoop](const vector3df& p) {
        const float dx = p.X - hoop.X, dz = p.Z - hoop.Z;
        return std::sqrt(dx * dx + dz * dz);
    };
    if (m_vPosition2.Y > hoop.Y && m_vPosition.Y < hoop.Y && across(m_vPosition) < kHoopOpening &&
        across(m_vPosition2) < kHoopOpening) {
        // Keeps the old score as the shown one; the difference tells CMiniGame_Basketball::Update
        // to display the gain.
        m_nShownScore = m_nScore;
        m_nScore += 10;
        m_bMayScore = false;
        m_pBasket->SetCurrentAnimation(2, false);
        MiniGamePlaySound(kSoundScore);
    }
}

void CMiniGame_Actor_Ball::UpdateGameLevel()
{
    // Level 6 is the last; stopping here also keeps the index after the increment inside the
    // table.
    if (m_nLevel > 5 || m_nScore < g_LevelInfo[m_nLevel].pointsNeeded)
        return;
    ++m_nLevel;
    if (m_pBasket)
        m_pBasket->SetLevel(m_nLevel);
    CGameMiniGame* host = m_pGame ? m_pGame->m_pMiniGame : nullptr;
    if (host && !host->m_bBetweenStages) {
        // The bonus is added to the time that is left: 12000 ms become 22000. Between stages the
        // level still rises, but time and animations are left alone.
        m_nTimeLeft += g_LevelInfo[m_nLevel].bonus;
        host->StartAnimLevelUp();
        host->StartAinmWardTime(30, 270, g_LevelInfo[m_nLevel].bonus / 1000);
    }
}

// ---------------------------------------------------------------------------
// The game

CMiniGame_Basketball::CMiniGame_Basketball()
    : m_pStage(nullptr)
    , m_nPhase(PHASE_WAITING)
    , m_pHintSprite(nullptr)
    , m_pHUDSprite(nullptr)
    , m_pHUD2Sprite(nullptr)
    , m_pQTESprite(nullptr)
    , m_fEndClock(0.0f)
{
}

// The basket and the ball are members and clean up after themselves. The ball is declared later
// and so destroyed first, while the basket it points to still exists.
CMiniGame_Basketball::~CMiniGame_Basketball() { delete m_pStage; }

void CMiniGame_Basketball::Initialize()
{
    if (m_pGame) {
        m_pHintSprite = m_pGame->GetSprite(1);
        m_pHUDSprite = m_pGame->GetSprite(14);
        m_pQTESprite = m_pGame->GetSprite(11);
        m_pHUD2Sprite = m_pGame->GetSprite(15);
    }
    if (m_pQTESprite)
        m_pQTESprite->NearestImage();
    if (CGameMiniGame* host = Host())
        host->m_nTimeLimit = 0;

    m_pStage = GAME_NEW CMiniGame_Actor_Base;
    m_pStage->BuildScene("Actors/stage_game.bdae", true);
    m_pStage->AttachNode();
    m_pStage->SetCurrentAnimation(0, true);
    if (m_pStage->m_pNode)
        m_pStage->m_pNode->setRotation(MiniGameYawQuaternion(kPi / 2));

    m_Basket.Initialize();
    m_Ball.Initialize();
    // Has to be set before the first throw, because aiming, collisions and scoring read the basket
    // through this pointer.
    m_Ball.m_pBasket = &m_Basket;

    SetupCamera(vector3df(-1400, 600, 0), vector3df(0, 200, 0), vector3df(0, 1, 0));
    CMiniGame_Base::Initialize();
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlayMusic(kMusicBasket, true, 0.0f);
}

void CMiniGame_Basketball::Update(float dt)
{
    switch (m_nPhase) {
    case PHASE_WAITING:
        // The game clock advances in this phase alone, so it measures just the wait before the
        // ball becomes playable.
        if (m_fGameTime > kWaitMs) {
            if (m_Ball.m_pShadow)
                m_Ball.m_pShadow->setVisible(true);
            m_Ball.EnterBallState(CMiniGame_Actor_Ball::STATE_READY);
            m_nPhase = PHASE_PLAYING;
        }
        m_fGameTime += dt;
        break;
    case PHASE_PLAYING:
        // Both time-up states are numbered below ready. From here on neither actor is updated.
        if (m_Ball.m_nBallState < CMiniGame_Actor_Ball::STATE_READY) {
            m_nPhase = PHASE_ENDING;
            m_fEndClock = 0.0f;
            if (m_Ball.m_pNode)
                m_Ball.m_pNode->setVisible(false);
            break;
        }
        m_Basket.Update(dt);
        m_Ball.Update(dt);
        if (m_Ball.m_nScore > m_Ball.m_nShownScore) {
            if (zoz::scene::ISceneCollisionManager* collision =
                    m_pSceneManager ? m_pSceneManager->getSceneCollisionManager() : nullptr) {
                const zoz::core::position2d<zoz::s32> at =
                    collision->getScreenCoordinatesFrom3DPosition(m_Basket.m_vPosition, nullptr);
                if (CGameMiniGame* host = Host())
                    host->StartAinmWardScore(at.X, at.Y, m_Ball.m_nScore - m_Ball.m_nShownScore);
            }
            // Levelled even when nothing could be displayed, so a gain is announced once.
            m_Ball.m_nShownScore = m_Ball.m_nScore;
        }
        break;
    case PHASE_ENDING:
        m_fEndClock += dt;
        break;
    default:
        break;
    }
}

// The 3 seconds after time runs out leave the closing text on screen before the game is reported
// as over.
bool CMiniGame_Basketball::IsGameOver() { return m_nPhase == PHASE_ENDING && m_fEndClock > kEndMs; }

void CMiniGame_Basketball::RenderSFX()
{
    if (m_Ball.m_pTrail)
        m_Ball.m_pTrail->render(nullptr);
}

int CMiniGame_Basketball::PaintNumber(int value, int x, int y, int, bool asTime, bool rightAligned)
{
    return PaintHostNumber(value, x, y, asTime, rightAligned);
}

void CMiniGame_Basketball::Render2D()
{
    if (!EnteredFromStage())
        RenderLevelBox();
    // Whole seconds, cut toward zero, so the slightly negative time at the end still shows 0.
    RenderClock(m_Ball.m_nTimeLeft / 1000);
    MiniGamePaintFrame(m_pHintSprite, 16, 390, 260, 255, 110, 110);
    const int level = m_Ball.m_nLevel;
    // The index is checked before the table is read, and an impossible level falls back to row 0.
    RenderScoreGroup(m_Ball.m_nScore, g_LevelInfo[level >= 0 && level < 7 ? level : 0].pointsNeeded, level > 5, false);
    if (m_pStringManager) {
        if (m_Ball.m_nBallState == CMiniGame_Actor_Ball::STATE_TIME_UP_LAST)
            m_pStringManager->DrawString(11, 1150, 240, 160, 1);
        else if (m_Ball.m_nBallState == CMiniGame_Actor_Ball::STATE_TIME_UP)
            m_pStringManager->DrawString(11, 1041, 240, 160, 1);
    }
    MiniGamePaintFrame(m_pQTESprite, 53, 85, 298, 100, 100, 130);
}
