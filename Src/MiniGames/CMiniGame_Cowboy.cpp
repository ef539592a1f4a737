/*
 * Runs a balance game on a rocking mount. In one Update the game object swings the mount, turns
 * the angle into a kick against the rider's balance, hands him the angle, and lets him add the
 * player's input and test for a fall. UpdateLevel then counts the level's time, makes the ride
 * harder and moves on to the next level. Swing, kick and steering advance by a fixed amount per
 * call, while the clocks use dt. A fall or a finished stage sets the game-over flag, and
 * IsGameOver counts down and reports the result.
 */
#include "CMiniGame_Cowboy.h"

#include "ASprite.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "Memory.h"
#include "StringManager.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;
const int kMusicRodeo = 301;
const int kStringLevel = 1090;
const int kStringGameOver = 1040;
// Counted in calls of IsGameOver, not in milliseconds.
const int kResultDelay = 40;
/// The rider waits this long (ms of the game clock) before he rides.
const float kWaitMs = 3200.0f;

enum {
    ANIM_IDLE = 93,
    ANIM_LEAN_NEGATIVE = 94,
    ANIM_LEAN_POSITIVE = 95,
    ANIM_FALL_NEGATIVE = 96,
    ANIM_FALL_POSITIVE = 97,
    ANIM_BACK_FROM_NEGATIVE = 102,
    ANIM_BACK_FROM_POSITIVE = 103,
    ANIM_CHEER = 199,
};

} // namespace

// ---------------------------------------------------------------------------
// The rider

void CMiniGame_Actor_Hero::Initialize()
{
    BuildScene("Actors/thorsk_anim.bdae", true);
    if (m_pNode) {
        m_pNode->setScale(vector3df(0.2f, 0.2f, 0.2f));
        m_pNode->setRotation(MiniGameYawQuaternion(kPi));
    }
    SetCurrentAnimation(ANIM_IDLE, true);
    m_fBalance = 0.0f;
    EnterState(STATE_WAITING);
}

// The states other than the two falls just change the number; a fall also starts its clip and
// moves the node.
void CMiniGame_Actor_Hero::EnterState(int state)
{
    m_nState = state;
    MiniGameLog("balance rider state %d, balance %.0f, level %d", state, m_fBalance, m_pOwner ? m_pOwner->m_nLevel : 0);
    if (state != STATE_FALL_POSITIVE && state != STATE_FALL_NEGATIVE)
        return;
    SetCurrentAnimation(state == STATE_FALL_POSITIVE ? ANIM_FALL_POSITIVE : ANIM_FALL_NEGATIVE, false);
    // Thrown, he leaves the ride for the ground.
    if (m_pNode && m_pSceneManager) {
        // Removing the node gives up its parent's reference, which could be the last one. The
        // extra reference keeps it alive until the root node holds it.
        m_pNode->grab();
        m_pNode->remove();
        m_pSceneManager->getRootSceneNode()->addChild(m_pNode);
        m_pNode->drop();
    }
}

// Expects m_fTheta, m_fKick and the kicked balance to be set by the game's Update in the same
// frame, so steering and the fall test work on current values.
void CMiniGame_Actor_Hero::Update(float dt)
{
    CMiniGame_Actor_Base::Update(dt);
    const bool onRide = m_nState == STATE_WAITING || m_nState == STATE_RIDING || m_nState == STATE_BETWEEN_LEVELS;
    if (onRide)
        UpdateControlInfo();
    const float theta = m_fTheta;
    if (m_nState == STATE_RIDING) {
        // Steering is worth 10 per update, changed by the mount's angle: at 0.2 left adds 9.2 and
        // right takes 10.8. Left wins when both keys are held.
        if (m_nKeyHold & KEY_LEFT)
            m_fBalance += 10.0f - 4.0f * theta;
        else if (m_nKeyHold & KEY_RIGHT)
            m_fBalance -= 4.0f * theta + 10.0f;
        const double a = m_pGame && m_pGame->m_pDevice ? m_pGame->m_pDevice->m_dOriented[1] : 0.0;
        // Tilts within 0.2 either way are ignored. Beyond that the push grows with the tilt: -0.5
        // at an angle of 0.2 adds 10 - 0.4 = 9.6. Tilt and keys add up.
        if (a < -0.2)
            m_fBalance += (float)(20.0 * std::fabs(a) - 2.0 * theta);
        else if (a > 0.2)
            m_fBalance -= (float)(20.0 * std::fabs(a) + 2.0 * theta);
    }
    if (onRide) {
        // Reaching a limit exactly is still held; the rider falls once the balance is past it.
        if (m_fBalance > BALANCE_MAX) {
            EnterState(STATE_FALL_POSITIVE);
        } else if (m_fBalance < BALANCE_MIN) {
            EnterState(STATE_FALL_NEGATIVE);
        } else {
            const int current = GetCurrentAnimation();
            // Cheering takes the place of the leaning clips and starts just once, so its loop is
            // not restarted each frame.
            if (m_bCheer) {
                if (current != ANIM_CHEER)
                    SetCurrentAnimation(ANIM_CHEER, true);
            } else if (IsAnimationEnd()) {
                // A lean holds while the kick keeps pushing the same way; the
                // rider comes back from a lean once the kicks turn or stop.
                if (m_fKick < 0) {
                    if (current == ANIM_LEAN_POSITIVE)
                        SetCurrentAnimation(ANIM_BACK_FROM_POSITIVE, false);
                    else if (current != ANIM_LEAN_NEGATIVE)
                        SetCurrentAnimation(ANIM_LEAN_NEGATIVE, false);
                } else if (m_fKick > 0) {
                    if (current == ANIM_LEAN_NEGATIVE)
                        SetCurrentAnimation(ANIM_BACK_FROM_NEGATIVE, false);
                    else if (current != ANIM_LEAN_POSITIVE)
                        SetCurrentAnimation(ANIM_LEAN_POSITIVE, false);
                } else {
                    if (current == ANIM_LEAN_NEGATIVE)
                        SetCurrentAnimation(ANIM_BACK_FROM_NEGATIVE, false);
                    else if (current == ANIM_LEAN_POSITIVE)
                        SetCurrentAnimation(ANIM_LEAN_POSITIVE, false);
                    else if (current != ANIM_IDLE)
                        SetCurrentAnimation(ANIM_IDLE, true);
                }
            }
            if (m_pNode) {
                // The balance is used directly as the sideways offset. The node hangs under the
                // mount's, so this position is relative to the mount and rocks with it.
                m_pNode->setPosition(vector3df(0, 150, m_fBalance));
                m_pNode->setRotation(MiniGameYawQuaternion(kPi));
            }
        }
    }
    // Going on to STATE_DOWN makes this run once, so the game-over delay is not started again by
    // each later frame.
    if ((m_nState == STATE_FALL_POSITIVE || m_nState == STATE_FALL_NEGATIVE) && IsAnimationEnd()) {
        EnterState(STATE_DOWN);
        if (m_pOwner)
            m_pOwner->SetGameOver(kResultDelay);
    }
}

// ---------------------------------------------------------------------------
// The game

CMiniGame_Cowboy::CMiniGame_Cowboy()
    : m_nGameOverDelay(0)
    , m_fTimeLeft(0.0f)
    , m_fLevelDuration(0.0f)
    , m_fA0(1.0f)
    , m_fB0(1.0f)
    , m_fTransitionTime(0.0f)
    , m_bGameOver(0)
    , m_fA(1.0f)
    , m_fB(1.0f)
    , m_fTheta(0.0f)
    , m_fOmega(0.0f)
    , m_fAlpha(0.0f)
    , m_pStage(nullptr)
    , m_pTop(nullptr)
    , m_pBase(nullptr)
    , m_pHero(nullptr)
    , m_pHintSprite(nullptr)
    , m_pHUDSprite(nullptr)
    , m_pHUD2Sprite(nullptr)
    , m_pBonusEmitter(nullptr)
{
}

CMiniGame_Cowboy::~CMiniGame_Cowboy()
{
    delete m_pBonusEmitter;
    delete m_pStage;
    delete m_pTop;
    delete m_pBase;
    delete m_pHero;
}

// Duration in ms, then the starting values of the swing's two factors. A level outside 0 to 6 gets
// row 0.
CMiniGame_Cowboy::LevelInfo CMiniGame_Cowboy::LevelTable(int level)
{
    static const LevelInfo table[7] = {
        { 30000, 1.0f, 1.0f }, { 35000, 1.3f, 1.0f }, { 40000, 1.3f, 1.3f }, { 45000, 1.6f, 1.3f },
        { 50000, 1.6f, 1.6f }, { 55000, 2.0f, 1.6f }, { 60000, 2.0f, 2.0f },
    };
    return level >= 0 && level < 7 ? table[level] : table[0];
}

void CMiniGame_Cowboy::Initialize()
{
    if (m_pGame) {
        m_pHintSprite = m_pGame->GetSprite(1);
        m_pHUDSprite = m_pGame->GetSprite(14);
        m_pHUD2Sprite = m_pGame->GetSprite(15);
    }
    if (CRandom* random = CRandom::GetRandom())
        random->SetSeed((unsigned int)(m_pGame ? m_pGame->GetCurrentMS() : 0));

    m_pHero = GAME_NEW CMiniGame_Actor_Hero;
    m_pHero->m_pOwner = this;
    m_pHero->Initialize();

    m_pBonusEmitter = GAME_NEW CMiniGame_BonusEmitter;
    m_pBonusEmitter->Initialize();

    m_pTop = GAME_NEW CMiniGame_Actor_Base;
    m_pTop->BuildScene("Actors/trojan_t.bdae", false);
    m_pTop->AttachNode();
    // Needs both nodes built; from here on the rider is carried by the upper part, which Update
    // rotates.
    m_pHero->AttachNode(m_pTop->m_pNode);
    m_pBase = GAME_NEW CMiniGame_Actor_Base;
    m_pBase->BuildScene("Actors/trojan_d.bdae", false);
    m_pBase->AttachNode();

    m_pStage = GAME_NEW CMiniGame_Actor_Base;
    m_pStage->LoadScene("Actors/stage_game.bdae", true);
    m_pStage->SetCurrentAnimation(0, true);
    m_pStage->AttachNode();
    if (m_pStage->m_pNode)
        m_pStage->m_pNode->setRotation(MiniGameYawQuaternion(-kPi / 2));

    SetupCamera(vector3df(1000, 600, 0), vector3df(0, 400, 0), vector3df(0, 1, 0));
    CMiniGame_Base::Initialize();

    m_fOmega = 0.02f;
    m_fAlpha = 0.001f;
    m_fA = m_fB = 1.0f;
    m_fTheta = 0.0f;
    m_nGameOverDelay = 0;

    EnterLevel(0);
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlayMusic(kMusicRodeo, false, 0.0f);
    // Poses the mount and the rider before the first real frame. No time passes, but the swing
    // does take one step.
    Update(0.0f);
}

// Starts a level with full time and its basic factors. The swing itself is not reset; it picks up
// the new factors at its next pass through the middle.
void CMiniGame_Cowboy::EnterLevel(int level)
{
    CMiniGame_Base::EnterLevel(level);
    const LevelInfo info = LevelTable(level);
    m_fLevelDuration = info.duration;
    m_fA0 = info.a0;
    m_fB0 = info.b0;
    m_fTimeLeft = m_fLevelDuration;
    m_fA = m_fA0;
    m_fB = m_fB0;
    if (m_pHero)
        m_pHero->m_bCheer = false;
}

// Calling this again starts the delay anew.
void CMiniGame_Cowboy::SetGameOver(int delay)
{
    m_bGameOver = 1;
    m_nGameOverDelay = delay;
}

void CMiniGame_Cowboy::Update(float dt)
{
    // The swing decelerates toward the far side and turns back through the middle.
    if (m_fTheta > 0)
        m_fOmega -= m_fAlpha;
    if (m_fTheta < 0)
        m_fOmega += m_fAlpha;
    const float before = m_fTheta;
    m_fTheta += m_fOmega;
    // Speed and deceleration are set afresh at each pass through the middle, so rounding does not
    // build up and new factors take effect here.
    if ((before >= 0 && m_fTheta < 0) || (before <= 0 && m_fTheta > 0)) {
        const float s = m_fTheta < 0 ? -1.0f : 1.0f;
        // The swing reaches about speed squared / (2 * deceleration) = 0.2 * m_fA radians after
        // some 20 / m_fB updates. So m_fA sets the width and m_fB the pace: 0.2 in 20 updates at
        // factors of 1, 0.4 in 10 at factors of 2.
        m_fOmega = s * 0.02f * m_fA * m_fB;
        m_fAlpha = 0.001f * m_fA * m_fB * m_fB;
    }
    CMiniGame_Actor_Hero* hero = m_pHero;
    if (hero && hero->m_nState != CMiniGame_Actor_Hero::STATE_WAITING &&
        hero->m_nState != CMiniGame_Actor_Hero::STATE_BETWEEN_LEVELS) {
        // The push grows with the angle and has a random strength: at an angle of 0.2 and a factor
        // of 1 it takes between 1.2 and 2.4 from the balance per update. A negative angle pushes
        // the other way.
        hero->m_fKick = (float)CRandom::Random(6, 12) * m_fTheta * m_fB;
        hero->m_fBalance -= hero->m_fKick;
    }
    // A turn about the x axis; the quaternion is built from half the angle.
    if (m_pTop && m_pTop->m_pNode)
        m_pTop->m_pNode->setRotation(zoz::core::quaternion(std::sin(m_fTheta / 2), 0, 0, std::cos(m_fTheta / 2)));
    if (hero) {
        hero->m_fTheta = m_fTheta;
        hero->Update(dt);
        if (hero->m_nState == CMiniGame_Actor_Hero::STATE_WAITING) {
            if (m_fGameTime > kWaitMs)
                hero->EnterState(CMiniGame_Actor_Hero::STATE_RIDING);
        } else if (hero->m_nState == CMiniGame_Actor_Hero::STATE_BETWEEN_LEVELS) {
            hero->m_fKick = 0.0f;
            // Brings the rider back to the middle by 10 per update and ends at exactly 0 without
            // swinging past it: 35, 25, 15, 5, 0.
            if (hero->m_fBalance > 10.0f)
                hero->m_fBalance -= 10.0f;
            else if (hero->m_fBalance < -10.0f)
                hero->m_fBalance += 10.0f;
            else
                hero->m_fBalance = 0.0f;
            UpdateLevel(dt);
        } else {
            UpdateLevel(dt);
        }
    }
    m_fGameTime += dt;
}

// Runs the pause between levels or the level's own clock, never both in one call, and then sets
// the difficulty from the time left.
void CMiniGame_Cowboy::UpdateLevel(float dt)
{
    CMiniGame_Actor_Hero* hero = m_pHero;
    if (!hero || hero->m_nState == CMiniGame_Actor_Hero::STATE_WAITING || m_bGameOver)
        return;
    if (hero->m_nState == CMiniGame_Actor_Hero::STATE_BETWEEN_LEVELS) {
        m_fTransitionTime -= dt;
        if (m_fTransitionTime <= 0) {
            m_fTransitionTime = 0;
            hero->EnterState(CMiniGame_Actor_Hero::STATE_RIDING);
        }
    } else {
        m_fTimeLeft -= dt;
        if (m_fTimeLeft <= 0) {
            m_fTimeLeft = 0;
            // A game entered from a stage ends after a single level; otherwise the next level
            // starts behind a pause of one second.
            if (EnteredFromStage()) {
                SetGameOver(kResultDelay);
            } else {
                m_fTransitionTime = 1000.0f;
                hero->EnterState(CMiniGame_Actor_Hero::STATE_BETWEEN_LEVELS);
                EnterLevel(m_nLevel + 1);
                if (CGameMiniGame* host = Host())
                    host->StartAnimLevelUp();
            }
        }
    }
    // The ride grows wilder in the second half of a level and again in its
    // last quarter, from its next pass through the middle.
    if (m_fTimeLeft < m_fLevelDuration / 4) {
        m_fA = 1.5f * m_fA0;
        m_fB = 1.5f * m_fB0;
        hero->m_bCheer = true;
    } else if (m_fTimeLeft < m_fLevelDuration / 2) {
        m_fA = 1.2f * m_fA0;
        m_fB = 1.2f * m_fB0;
        hero->m_bCheer = true;
    }
}

// The polling itself drives the delay: after SetGameOver(40), forty calls return false and the
// next one reports and returns true.
bool CMiniGame_Cowboy::IsGameOver()
{
    if (!m_bGameOver)
        return false;
    if (m_nGameOverDelay > 0) {
        --m_nGameOverDelay;
        return false;
    }
    Report(m_nLevel, 7, m_nLevel * 10);
    return true;
}

void CMiniGame_Cowboy::Render2D()
{
    if (m_fGameTime > kWaitMs && m_pHero) {
        MiniGamePaintFrame(m_pHintSprite, 25, 105, 304);
        // Maps the balance to the marker's place on the bar. The scale is negative, so a positive
        // balance moves it left: 0 gives 281, and 107 gives 100, which is then held at 105.
        int x = (int)((m_pHero->m_fBalance + 82.0f) * 320.0f / -189.0f + 320.0f + 105.0f - 5.0f);
        if (x < 105)
            x = 105;
        if (x > 425)
            x = 425;
        MiniGamePaintFrame(m_pHintSprite, 27, x, 313);
    }
    if (m_pStringManager) {
        m_pStringManager->DrawString(9, kStringLevel, 370, 30, 0);
        wchar_t text[16];
        std::swprintf(text, 16, L"%d ", m_nLevel + 1);
        m_pStringManager->DrawString(9, text, 430, 30, 0);
    }
    MiniGamePaintFrame(m_pHUD2Sprite, 39, 24, 320, 255, 100, 90);
    PaintNumber((int)(m_fTimeLeft / 1000.0f), 12, 280, 0, true, false);
    if (m_bGameOver && m_nGameOverDelay > 0 && m_pStringManager)
        m_pStringManager->DrawString(11, kStringGameOver, 180, 160, 0);
}

int CMiniGame_Cowboy::PaintNumber(int value, int x, int y, int, bool asTime, bool rightAligned)
{
    // Paints one frame per digit in steps of 14 pixels and returns the x after the last one.
    // Narrow digits are shifted to sit in the middle of their step. A minus sign paints nothing
    // but still takes a step.
    const auto digits = [this](int v, int x, int y) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", v);
        for (const char* c = text; *c; ++c) {
            const int d = *c - '0';
            int dx = 0;
            if (d == 1)
                dx = 4;
            else if (d == 5 || d == 6 || d == 7)
                dx = 2;
            if (d >= 0 && d <= 9)
                MiniGamePaintFrame(m_pHUDSprite, d + 94, x + dx, y, 255, 80, 80);
            x += 14;
        }
        return x;
    };
    if (rightAligned) {
        char text[16];
        // Moves the start left by half a step per character, so 42 begins 14 pixels before x and
        // its 28 pixels lie evenly around x.
        x -= 7 * std::snprintf(text, sizeof text, "%d", value);
    }
    if (!asTime)
        return digits(value, x, y);
    // Splits seconds into minutes and the rest, with a separating frame in a step of its own: 95
    // is painted as 1 and 35.
    const int end = digits(value / 60, x, y);
    MiniGamePaintFrame(m_pHUDSprite, 76, end + 7, y + 4, 255, 80, 80);
    return digits(value % 60, end + 14, y);
}
