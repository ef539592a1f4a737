/*
 * Runs a bow-shooting game against a moving target as a state machine. After an opening wait the
 * state goes from ready through drawing and released to flight, then to hit or straight back to
 * ready; reaching the level's points inserts a timed transition. SetState does the work of
 * entering a state, while Update moves target, bow and arrow in that order and then runs the level
 * clock. Target, string and arrow move by fixed steps per update, whereas the clock and the waits
 * use the elapsed milliseconds. Initialize has to build the actors before any update.
 */
#include "CMiniGame_Archery.h"

#include "ASprite.h"
#include "ActorPatterns.h"
#include "CAchievementManager.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "ICameraSceneNode.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "S3DVertex.h"
#include "StringManager.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

/// Time added on entering each level from the menus (ms).
const int g_AwardTime[7] = { 0, 10000, 10000, 20000, 20000, 20000, 20000 };
const int kMusicArrow = 298;
const int kSoundRelease = 286;
const int kSoundHit = 278;
const int kSoundCoin = 294;
// Counted in calls of IsGameOver, not in milliseconds.
const int kResultDelay = 40;
const float kWaitMs = 3200.0f;
/// Touches aim only below this row.
const int kAimRow = 200;
/// The plane the aiming ray is cut with, and how far beyond the bow a nock must lie.
const float kAimPlaneY = 300.0f;
const float kNockMinZ = 1720.0f;
/// The arrow's tip lies this far ahead of its position.
const float kArrowLength = 400.0f;

// A zero vector comes back unchanged, which spares the callers a division by zero; they then work
// with a zero direction.
vector3df unitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    return length > 0.0f ? v / length : v;
}

} // namespace

const vector3df CMiniGame_Archery::BOW_POSITION(0, 300, 1700);

CMiniGame_Archery::CMiniGame_Archery()
    : m_pRopeTexture(nullptr)
    , m_pBowAnchor1(nullptr)
    , m_pBowAnchor2(nullptr)
    , m_fTransitionTime(0.0f)
    , m_bGameOver(0)
    , m_nTargetZ(0)
    , m_nTargetSpeed(0)
    , m_fTimeLeft(0.0f)
    , m_nPointsNeeded(50)
    , m_nLevelPoints(0)
    , m_fTimeSinceHit(0.0f)
    , m_nShots(0)
    , m_nHits(0)
    , m_nScore(0)
    , m_pFlash(nullptr)
    , m_vArrowPrev(0, 0, 0)
    , m_vLaunchDir(0, 0, 0)
    , m_fVSpeed(0.0f)
    , m_fHSpeed(0.0f)
    , m_pAimTouch(nullptr)
    , m_bAiming(false)
    , m_fDraw(100.0f)
    , m_fReleaseDraw(0.0f)
    , m_vNock(0, 300, 1800)
    , m_bTargetLeft(true)
    , m_pStage(nullptr)
    , m_pBow(nullptr)
    , m_pTarget(nullptr)
    , m_pArrow(nullptr)
    , m_pShadow(nullptr)
    , m_nState(STATE_WAITING)
    , m_pHintSprite(nullptr)
    , m_pHUDSprite(nullptr)
    , m_pHUD2Sprite(nullptr)
    , m_nGameOverDelay(0)
{
}

CMiniGame_Archery::~CMiniGame_Archery()
{
    // The flash goes before the arrow, to whose node it is attached.
    delete m_pFlash;
    delete m_pStage;
    delete m_pBow;
    delete m_pTarget;
    delete m_pArrow;
    if (m_pShadow) {
        m_pShadow->remove();
        m_pShadow->drop();
        m_pShadow = nullptr;
    }
}

// The limits are exclusive: a distance of exactly 60 scores 10, 140 scores 5, and 200 scores 0,
// which UpdateArrow takes as a miss.
int CMiniGame_Archery::HitPoints(float distance)
{
    if (distance < 60.0f)
        return 20;
    if (distance < 140.0f)
        return 10;
    if (distance < 200.0f)
        return 5;
    return 0;
}

void CMiniGame_Archery::Initialize()
{
    if (m_pGame) {
        m_pHintSprite = m_pGame->GetSprite(1);
        m_pHUDSprite = m_pGame->GetSprite(14);
        m_pHUD2Sprite = m_pGame->GetSprite(15);
    }
    if (CGameMiniGame* host = Host())
        host->m_nTimeLimit = 0;

    m_pStage = GAME_NEW CMiniGame_Actor_Base;
    m_pStage->BuildScene("Actors/stage_game.bdae", true);
    if (m_pStage->m_pNode)
        m_pStage->m_pNode->setScale(vector3df(2, 2, 2));
    m_pStage->AttachNode();
    m_pStage->SetCurrentAnimation(0, true);

    m_pBow = GAME_NEW CMiniGame_Actor_Base;
    m_pBow->BuildScene("Actors/gj_g.bdae", true);
    m_pBow->AttachNode();
    m_pBow->m_vPosition = BOW_POSITION;
    if (m_pBow->m_pNode) {
        m_pBow->m_pNode->setPosition(BOW_POSITION);
        m_pBow->m_pNode->setScale(vector3df(2, 2, 2));
        // The string is drawn between these two nodes; if either is missing, DrawBowRope draws
        // nothing.
        m_pBowAnchor1 = m_pBow->m_pNode->getSceneNodeFromName("Dummy01");
        m_pBowAnchor2 = m_pBow->m_pNode->getSceneNodeFromName("Dummy02");
    }
    m_pBow->SetCurrentAnimation(0, true);
    m_fDraw = 100.0f;
    // The nock rests 100 units behind the bow, which matches the smallest draw that UpdateBow
    // allows.
    m_vNock = vector3df(0, 300, 1800);
    if (m_pVideoDriver)
        m_pRopeTexture = m_pVideoDriver->getTexture("Actors/rope.tga");
    m_RopeMaterial.setTexture(0, m_pRopeTexture);
    m_RopeMaterial.setFlag(zoz::video::EMF_LIGHTING, false);
    m_RopeMaterial.setFlag(zoz::video::EMF_BACK_FACE_CULLING, false);

    m_pTarget = GAME_NEW CMiniGame_Actor_Base;
    m_pTarget->BuildScene("Actors/gj_b.bdae", false);
    m_pTarget->AttachNode();
    m_pTarget->m_vPosition = vector3df(0, 300, -200);
    m_pTarget->m_nYaw = 32768;
    m_pTarget->UpdateRotateAndPosition();
    if (m_pTarget->m_pNode)
        m_pTarget->m_pNode->setScale(vector3df(2, 2, 2));

    m_pShadow = m_pSceneManager ? m_pSceneManager->loadColladaScene("Actors/shadow.bdae") : nullptr;
    if (m_pShadow) {
        m_pShadow->setVisible(true);
        m_pShadow->setScale(vector3df(1, 1, 0.5f));
        m_pSceneManager->getRootSceneNode()->addChild(m_pShadow);
    }

    m_pArrow = GAME_NEW CMiniGame_Actor_Base;
    m_pArrow->BuildScene("Actors/gj_j.bdae", false);
    if (m_pArrow->m_pNode)
        m_pArrow->m_pNode->setScale(vector3df(2, 2, 2));
    m_pArrow->AttachNode();
    ShowArrowHead(false);

    m_pFlash = GAME_NEW CMiniGame_Actor_Base;
    m_pFlash->BuildScene("Actors/ball_flash3.bdae", true);
    // As a child of the arrow's node the flash travels with the arrow, so its position below is an
    // offset from the arrow and the arrow has to be built first.
    m_pFlash->AttachNode(m_pArrow->m_pNode);
    if (m_pFlash->m_pNode) {
        m_pFlash->m_pNode->setPosition(vector3df(0, 0, -160));
        m_pFlash->m_pNode->setScale(vector3df(3, 3, 3));
        m_pFlash->m_pNode->setVisible(false);
    }

    m_bTargetLeft = true;
    m_nShots = m_nHits = m_nScore = 0;
    m_bGameOver = 0;
    m_nGameOverDelay = 0;

    // Sets the target's depth and speed and the clock, but also leaves the game in
    // STATE_TRANSITION. STATE_WAITING therefore has to be set afterwards, or the opening wait
    // would be replaced by the shorter transition.
    EnterLevel(0);
    SetupCamera(vector3df(0, 300, 2400), vector3df(0, 200, 0), vector3df(0, 1, 0));
    CMiniGame_Base::Initialize();
    m_nState = STATE_WAITING;
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlayMusic(kMusicArrow, true, 0.0f);
    // An update of zero milliseconds puts target, shadow, bow and arrow in place before the first
    // frame without using up any time.
    Update(0.0f);
}

void CMiniGame_Archery::ShowArrowHead(bool show)
{
    if (m_pArrow && m_pArrow->m_pNode)
        if (zoz::scene::ISceneNode* head = m_pArrow->m_pNode->getSceneNodeFromName("jiantou"))
            head->setVisible(show);
}

void CMiniGame_Archery::EnterLevel(int level)
{
    SetState(STATE_TRANSITION);
    CMiniGame_Base::EnterLevel(level);
    // Drops the fraction of a millisecond before any award is added.
    m_fTimeLeft = (float)(int)m_fTimeLeft;
    m_nTargetZ = 0;
    m_nTargetSpeed = 0;
    m_nLevelPoints = 0;
    static const int depth[7] = { 0, 0, -200, -200, -400, -400, -600 };
    static const int speed[7] = { 10, 20, 10, 20, 10, 20, 10 };
    // A level outside 0-6 falls back to row 0, which keeps the table reads in range.
    const int row = level >= 0 && level < 7 ? level : 0;
    m_nTargetZ = depth[row];
    m_nTargetSpeed = speed[row];
    // Level 0 starts the clock at 30 seconds. Later levels add to what is left: 12500 ms on
    // entering level 1 become 22500. In a game entered from a stage the remaining time is carried
    // over without an award.
    if (row == 0)
        m_fTimeLeft = 30000.0f;
    else if (!EnteredFromStage())
        m_fTimeLeft += (float)g_AwardTime[row];
    m_nPointsNeeded = 50;
}

// Points from the nock through the bow, so pulling to one side shoots to the other.
vector3df CMiniGame_Archery::AimDirection() const { return unitOrZero(BOW_POSITION - m_vNock); }

// Makes the new state current and does its one-time entry work; the points count only for
// STATE_HIT. The log adds them to the score because the score itself is raised further down.
void CMiniGame_Archery::SetState(MINIGAME_ARCHERY_STATE state, int points)
{
    m_nState = state;
    MiniGameLog("archery state %d, level %d, score %d, target at %.0f %.0f", state, m_nLevel, m_nScore + points,
                m_pTarget ? m_pTarget->m_vPosition.X : 0.0f, m_pTarget ? m_pTarget->m_vPosition.Z : 0.0f);
    switch (state) {
    case STATE_READY:
        ShowArrowHead(false);
        if (m_pFlash && m_pFlash->m_pNode)
            m_pFlash->m_pNode->setVisible(false);
        m_fDraw = 100.0f;
        if (m_pBow)
            m_pBow->SetCurrentAnimation(0, true);
        // Relaxes the string to the resting draw but keeps the last aim, since the direction is
        // computed from the old nock before the nock is overwritten.
        m_vNock = BOW_POSITION - AimDirection() * 100.0f;
        break;
    case STATE_RELEASED:
        // The draw has to be kept here because UpdateBow shrinks m_fDraw while the string springs
        // back, and the launch speed and angle are computed only after that. At this point m_fDraw
        // still holds the limited pull of the previous update.
        m_fReleaseDraw = m_fDraw;
        m_vLaunchDir = unitOrZero(BOW_POSITION - m_vNock);
        ++m_nShots;
        MiniGamePlaySound(kSoundRelease);
        break;
    case STATE_FLIGHT: {
        const float speed = LaunchSpeed(m_fReleaseDraw);
        const float angle = LaunchElevation(m_fReleaseDraw);
        // Splits the launch speed into a climb, which gravity changes later, and a part along the
        // launch direction, which stays constant.
        m_fVSpeed = std::sin(angle) * speed;
        m_fHSpeed = std::cos(angle) * speed;
        break;
    }
    case STATE_HIT: {
        ++m_nHits;
        // The score runs through the whole game, while the level points start again at 0 in
        // EnterLevel and decide when the level is done.
        m_nScore += points;
        m_nLevelPoints += points;
        if (m_pSceneManager && m_pTarget) {
            if (zoz::scene::ISceneCollisionManager* collision = m_pSceneManager->getSceneCollisionManager()) {
                // The host's score animation works in screen coordinates, so the target's place in
                // the world is projected first.
                const zoz::core::position2d<zoz::s32> at =
                    collision->getScreenCoordinatesFrom3DPosition(m_pTarget->m_vPosition, nullptr);
                if (CGameMiniGame* host = Host())
                    host->StartAinmWardScore(at.X, at.Y, points);
            }
        }
        m_fTimeSinceHit = 0.0f;
        ShowArrowHead(false);
        MiniGamePlaySound(kSoundHit);
        MiniGamePlaySound(kSoundCoin);
        break;
    }
    case STATE_TRANSITION:
        if (m_pFlash && m_pFlash->m_pNode)
            m_pFlash->m_pNode->setVisible(false);
        ShowArrowHead(false);
        m_fTransitionTime = 1000.0f;
        break;
    default:
        break;
    }
}

// The order matters: the arrow is tested against the place the target has just moved to, and an
// arrow released by UpdateBow makes its first step in the same update. After the game is over the
// actors stand still.
void CMiniGame_Archery::Update(float dt)
{
    if (!m_bGameOver) {
        UpdateTarget();
        UpdateBow();
        UpdateArrow();
    }
    m_fTimeSinceHit += dt;
    if (m_nState == STATE_WAITING && m_fGameTime > kWaitMs)
        SetState(STATE_READY);
    m_fGameTime += dt;
    UpdateLevel(dt);
}

void CMiniGame_Archery::UpdateLevel(float dt)
{
    if (m_nState == STATE_WAITING || m_bGameOver)
        return;
    // The clock stands still during a transition, as it does during the opening wait, so neither
    // costs playing time.
    if (m_nState == STATE_TRANSITION) {
        m_fTransitionTime -= dt;
        if (m_fTransitionTime <= 0) {
            m_fTransitionTime = 0;
            SetState(STATE_READY);
        }
        return;
    }
    // Tested before the clock runs down, so points reached in the last moment still lead on. Level
    // 6 is the last: its points no longer end it, only the clock does.
    if (m_nLevelPoints >= m_nPointsNeeded && m_nLevel <= 5) {
        if (!EnteredFromStage()) {
            if (CGameMiniGame* host = Host()) {
                // The award table is in milliseconds and the animation gets seconds: going from
                // level 2 to level 3 shows 20. The level limit above keeps the index within the
                // table.
                host->StartAinmWardTime(30, 270, g_AwardTime[m_nLevel + 1] / 1000);
                host->StartAnimLevelUp();
            }
        }
        EnterLevel(m_nLevel + 1);
        return;
    }
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0) {
        // This flag makes later calls return at the top, so the result is reported once. A score
        // of 135 is passed on as 13.
        m_bGameOver = 1;
        m_nGameOverDelay = kResultDelay;
        m_fTimeLeft = 0;
        Report(m_nLevel, 7, m_nScore / 10);
        if (m_nLevel == 6)
            if (CAchievementManager* achievements = CAchievementManager::GetInstance())
                achievements->Complete(16);
    }
}

void CMiniGame_Archery::UpdateTarget()
{
    if (!m_pTarget)
        return;
    vector3df& p = m_pTarget->m_vPosition;
    p.Z = (float)m_nTargetZ;
    // Kept so that an arrow stuck in the target can be shifted by exactly the distance the target
    // moves in this update.
    const float before = p.X;
    if (m_bTargetLeft) {
        p.X -= (float)m_nTargetSpeed;
        if (p.X <= -800.0f)
            m_bTargetLeft = false;
    } else {
        p.X += (float)m_nTargetSpeed;
        if (p.X >= 800.0f)
            m_bTargetLeft = true;
    }
    m_pTarget->UpdateRotateAndPosition();
    if (m_pShadow)
        m_pShadow->setPosition(vector3df(p.X, 10, p.Z));
    if (m_nState == STATE_HIT) {
        // The arrow sticks in the target and slides with it.
        if (m_pArrow) {
            m_pArrow->m_vPosition.X += p.X - before;
            if (m_pArrow->m_pNode)
                m_pArrow->m_pNode->setPosition(m_pArrow->m_vPosition);
        }
        // Half a second after the hit the arrow returns to the bow, unless a level change has come
        // first.
        if (m_fTimeSinceHit > 500.0f)
            SetState(STATE_READY);
    }
}

// Turns a screen point into a nock position by cutting the view ray with a horizontal plane at the
// bow's height. If no usable point results, the nock and the state stay as they were.
void CMiniGame_Archery::AimAt(int x, int y)
{
    if (!m_pSceneManager)
        return;
    zoz::scene::ISceneCollisionManager* collision = m_pSceneManager->getSceneCollisionManager();
    if (!collision)
        return;
    const zoz::core::line3d<float> ray =
        collision->getRayFromScreenCoordinates(zoz::core::position2d<zoz::s32>(x, y), nullptr);
    const vector3df d = ray.end - ray.start;
    if (d.Y == 0.0f)
        return;
    // The factor is the share of the ray at which it reaches the plane: from height 500 with a
    // drop of 400 it is 0.5, the middle of the ray. A level ray has no such point and has been
    // turned away above.
    const vector3df cut = ray.start + d * ((kAimPlaneY - ray.start.Y) / d.Y);
    // The nock has to lie more than 20 units behind the bow at Z 1700, so that shots go towards
    // lower Z, where the target is.
    if (cut.Z <= kNockMinZ)
        return;
    m_vNock = cut;
    // The first valid aim starts the draw; later ones only move the nock.
    if (m_nState == STATE_READY)
        SetState(STATE_DRAWING);
}

// Follows one touch from press to lift, derives direction and draw from the nock, and sets the
// bow, its bending clip and the waiting arrow to match. The touch is handled first so that the
// pose shows this update's aim.
void CMiniGame_Archery::UpdateBow()
{
    if (m_pBow) {
        m_pBow->m_vPosition = BOW_POSITION;
        if (m_pBow->m_pNode)
            m_pBow->m_pNode->setPosition(BOW_POSITION);
    }
    CMouseEventManager* queue = m_pGame ? m_pGame->m_pMouseEventManager : nullptr;
    const bool aims = m_nState == STATE_READY || m_nState == STATE_DRAWING;
    if (queue) {
        // One touch is tracked until it lifts, and other fingers are ignored meanwhile. It is
        // taken up even while an arrow flies, and begins to aim if it moves once the bow is ready.
        if (!m_bAiming) {
            const CMouseEventManager::TouchEvent* down = queue->isClicked();
            if (down && down->y > kAimRow) {
                m_bAiming = true;
                m_pAimTouch = down->pTouch;
                if (aims)
                    AimAt(down->x, down->y);
            }
        } else {
            const CMouseEventManager::TouchEvent* move = queue->isMoved(m_pAimTouch);
            if (move && move->y > kAimRow && aims)
                AimAt(move->x, move->y);
        }
        // Not tied to the branches above, so a press and a lift within one update still release
        // the arrow. A lift at or above row 200 keeps the previous aim but releases as well.
        if (m_bAiming && queue->isUnClicked(m_pAimTouch)) {
            // Where the finger leaves the screen is the last aim of the draw.
            static const zoz::core::rect<int> lowerPart(-100000, kAimRow + 1, 100000, 100000);
            const CMouseEventManager::TouchEvent* lift = queue->isRegionUnClicked(&lowerPart, m_pAimTouch);
            if (lift && aims)
                AimAt(lift->x, lift->y);
            m_bAiming = false;
            m_pAimTouch = nullptr;
            if (m_nState == STATE_DRAWING)
                SetState(STATE_RELEASED);
        }
    }
    const vector3df direction = AimDirection();
    // While the string springs back the draw shrinks on its own; otherwise it
    // is the pull to the nock.
    if (m_nState != STATE_RELEASED)
        m_fDraw = (m_vNock - BOW_POSITION).getLength();
    const zoz::core::quaternion turn = RotationFromTo(vector3df(0, 0, -1), direction);
    if (m_pBow && m_pBow->m_pNode)
        m_pBow->m_pNode->setRotation(turn);
    if (m_fDraw < 100.0f)
        m_fDraw = 100.0f;
    if (m_fDraw > 400.0f)
        m_fDraw = 400.0f;
    // A full draw of 400 goes to 300, 200 and 100, and the fourth update starts the flight; a draw
    // of 250 needs two updates.
    if (m_nState == STATE_RELEASED) {
        m_fDraw -= 100.0f;
        if (m_fDraw < 100.0f) {
            m_fDraw = 100.0f;
            m_vNock = BOW_POSITION - direction * 100.0f;
            SetState(STATE_FLIGHT);
        }
    }
    if (m_pBow) {
        // Spreads the draw of 100-400 over clips 0-10: 250 gives 5.5 and so clip 5, while 400
        // gives 11 and is held to 10.
        int clip = (int)((m_fDraw - 100.0f) * 11.0f / 300.0f);
        if (clip < 0)
            clip = 0;
        if (clip > 10)
            clip = 10;
        // Setting the clip only on a change keeps a looping clip from being started anew at every
        // update.
        if (clip != m_pBow->GetCurrentAnimation())
            m_pBow->SetCurrentAnimation(clip, true);
    }
    // Relies on the enum order: every state up to STATE_RELEASED has the arrow on the string. A
    // state inserted before it would pin the arrow to the bow too.
    const bool onString = m_nState <= STATE_RELEASED || m_nState == STATE_TRANSITION;
    if (onString && m_pArrow) {
        m_pArrow->m_vPosition = BOW_POSITION - direction * m_fDraw;
        if (m_pArrow->m_pNode) {
            m_pArrow->m_pNode->setPosition(m_pArrow->m_vPosition);
            m_pArrow->m_pNode->setRotation(turn);
        }
    }
}

// Moves the flying arrow one step, tests its shaft against the target's plane and otherwise lets
// gravity pull it down until it hits the target or falls below height 0.
void CMiniGame_Archery::UpdateArrow()
{
    if (m_nState != STATE_FLIGHT || !m_pArrow)
        return;
    vector3df& p = m_pArrow->m_vPosition;
    m_vArrowPrev = p;
    p += m_vLaunchDir * m_fHSpeed;
    p.Y += m_fVSpeed;
    if (m_pArrow->m_pNode)
        m_pArrow->m_pNode->setPosition(p);
    const vector3df velocity = m_vLaunchDir * m_fHSpeed + vector3df(0, m_fVSpeed, 0);
    const zoz::core::quaternion along = RotationFromTo(vector3df(0, 0, -1), velocity);

    const vector3df motion = unitOrZero(p - m_vArrowPrev);
    const vector3df tip = p + motion * kArrowLength;
    if (m_pTarget && tip.Z != p.Z) {
        // Tells where between the arrow's position (0) and its tip (1) the target's plane is
        // crossed. With the arrow at Z 300, its tip at -100 and the target at 0 this is 0.75;
        // outside 0-1 the shaft does not reach the plane in this step.
        const float t = ((float)m_nTargetZ - p.Z) / (tip.Z - p.Z);
        const vector3df cut = p + (tip - p) * t;
        const float fromCentre = (cut - m_pTarget->m_vPosition).getLength();
        const int points = HitPoints(fromCentre);
        if (t >= 0.0f && t <= 1.0f && points > 0) {
            // The tip ends 20 units inside the target.
            p += motion * ((cut - p).getLength() - (kArrowLength - 20.0f));
            if (m_pArrow->m_pNode)
                m_pArrow->m_pNode->setPosition(p);
            SetState(STATE_HIT, points);
            if (m_pFlash && m_pFlash->m_pNode) {
                m_pFlash->m_pNode->setVisible(true);
                m_pFlash->SetCurrentAnimation(0, false);
                // Rewinds the one-shot animation so that each hit plays the flash from its
                // beginning.
                if (m_pFlash->m_pTimeline)
                    m_pFlash->m_pTimeline->jumpTo(m_pFlash->m_pTimeline->getCurrentClipStart());
            }
            return;
        }
    }
    // While climbing, the arrow keeps the rotation it had on the string; from the top of its path
    // on it turns along its velocity.
    if (m_fVSpeed <= 0.0f && m_pArrow->m_pNode)
        m_pArrow->m_pNode->setRotation(along);
    m_fVSpeed -= 5.0f;
    if (p.Y < 0.0f)
        SetState(STATE_READY);
}

// Changes state when asked: each call after the end counts the delay down, so the fortieth call is
// the first to return true. It is meant to be called once a frame.
bool CMiniGame_Archery::IsGameOver()
{
    if (!m_bGameOver)
        return false;
    if (m_nGameOverDelay >= 1) {
        --m_nGameOverDelay;
        return m_nGameOverDelay < 1;
    }
    return true;
}

void CMiniGame_Archery::Render()
{
    // Clearing only the depth keeps the picture drawn so far but stops it from hiding this scene.
    if (m_pVideoDriver)
        m_pVideoDriver->clearBuffers(zoz::video::ECBF_DEPTH);
    if (m_pCamera) {
        m_pCamera->setPosition(vector3df(0, 500, 2400));
        m_pCamera->setTarget(vector3df(0, 200, 0));
        m_pCamera->setUpVector(vector3df(0, 1, 0));
        m_pCamera->setAspectRatio(2.0f / 3.0f);
        m_pCamera->updateAbsolutePosition(false);
    }
    DrawBowRope();
}

void CMiniGame_Archery::DrawBowRope()
{
    if (!m_pBowAnchor1 || !m_pBowAnchor2)
        return;
    const vector3df a1 = m_pBowAnchor1->getAbsolutePosition();
    const vector3df a2 = m_pBowAnchor2->getAbsolutePosition();
    // While drawn or springing back, the string is two pieces that meet at the arrow; otherwise it
    // runs straight between the bow's ends.
    if ((m_nState == STATE_DRAWING || m_nState == STATE_RELEASED) && m_pArrow) {
        DrawRope(a1, m_pArrow->m_vPosition);
        DrawRope(a2, m_pArrow->m_vPosition);
    } else {
        DrawRope(a1, a2);
    }
}

void CMiniGame_Archery::DrawRope(const vector3df& a, const vector3df& b)
{
    if (!m_pVideoDriver)
        return;
    const zoz::core::matrix4 saved = m_pVideoDriver->getTransform(zoz::video::ETS_WORLD);
    // The rope's corners are already world coordinates, so the world transform has to be the
    // identity here; the saved one is put back at the end for whatever is drawn next.
    m_pVideoDriver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    m_pVideoDriver->setMaterial(m_RopeMaterial);
    const vector3df d = b - a;
    // Repeats the texture every 40 units, so a piece 200 units long shows it five times without
    // stretching.
    const float v = d.getLength() / 40.0f;
    const vector3df across = unitOrZero(vector3df(-d.Z, 0, d.X)) * 2.0f;
    // Two strips, one offset upwards and one sideways, cross along the rope, so that it stays
    // visible where one of them is seen edge-on.
    const vector3df offsets[2] = { vector3df(0, 2, 0), across };
    const zoz::u16 indices[4] = { 0, 1, 2, 3 };
    const zoz::video::SColor white(255, 255, 255, 255);
    for (const vector3df& o : offsets) {
        zoz::video::S3DVertex quad[4] = {
            zoz::video::S3DVertex(a + o, vector3df(0, 1, 0), white, zoz::core::vector2df(0, 0)),
            zoz::video::S3DVertex(a - o, vector3df(0, 1, 0), white, zoz::core::vector2df(1, 0)),
            zoz::video::S3DVertex(b + o, vector3df(0, 1, 0), white, zoz::core::vector2df(0, v)),
            zoz::video::S3DVertex(b - o, vector3df(0, 1, 0), white, zoz::core::vector2df(1, v)),
        };
        m_pVideoDriver->drawVertexPrimitiveList(quad, indices, 0, 4, 2, zoz::video::EVT_STANDARD,
                                                zoz::scene::EPT_TRIANGLE_STRIP, zoz::video::EIT_16BIT, nullptr);
    }
    m_pVideoDriver->setTransform(zoz::video::ETS_WORLD, saved);
}

// The unnamed fourth argument is ignored; the host's number painter gets the rest.
int CMiniGame_Archery::PaintNumber(int value, int x, int y, int, bool asTime, bool rightAligned)
{
    return PaintHostNumber(value, x, y, asTime, rightAligned);
}

void CMiniGame_Archery::Render2D()
{
    if (!EnteredFromStage())
        RenderLevelBox();
    // Whole seconds, rounded down: the last 999 ms show as 0 although the level still runs.
    RenderClock((int)(m_fTimeLeft / 1000.0f));
    MiniGamePaintFrame(m_pHintSprite, 15, 405, 260, 255, 110, 110);
    // A game entered from a stage shows the running score, any other the points of the current
    // level.
    RenderScoreGroup(EnteredFromStage() ? m_nScore : m_nLevelPoints, m_nPointsNeeded, m_nLevel == 6, true);
    if (m_bGameOver && m_nState != STATE_TRANSITION && m_pStringManager)
        m_pStringManager->DrawString(11, m_nLevel < 6 ? 1041 : 1150, 240, 160, 3);
}
