/*
 * Unlocks achievements, directly or when an event counter reaches a threshold, and marks stage
 * missions. Flags and counters are bytes of the game's settings block, so the manager holds no
 * progress itself. CompleteOne raises a counter and hands each threshold passed to Complete, which
 * acts only on the first unlock.
 */
#include "CAchievementManager.h"

#include "CGame.h"
#include "CGamePlay.h"
#include "CVendrel.h"
#include "HUD.h"
#include "Memory.h"
#include "SettingBlock.h"

#include <cstdint>

CAchievementManager* CAchievementManager::m_pInstance = nullptr;

namespace {

const int kNoticeTextBase = 0x5800;

// One row of the table below: {0, 100, 3} unlocks achievement 3 once counter 0 reaches 100.
struct Threshold {
    int counter;
    int atLeast;
    ACHIEVEMENT_TYPE achievement;
};

// In ascending order per counter: each is tested only when the one before it passed.
const Threshold kThresholds[] = {
    {0, 10, 2}, {0, 100, 3}, {0, 200, 4},
    {1, 10, 5},
    {2, 200, 7}, {2, 500, 8}, {2, 800, 9},
    {3, 10, 1},
};

} // namespace

CAchievementManager* CAchievementManager::GetInstance()
{
    if (!m_pInstance)
        m_pInstance = GAME_NEW CAchievementManager(CGame::GetGame());
    return m_pInstance;
}

void CAchievementManager::Destroy()
{
    // Clearing the pointer lets the next GetInstance create a new manager bound to the game
    // current at that time.
    delete m_pInstance;
    m_pInstance = nullptr;
}

CAchievementManager::CAchievementManager(CGame* game)
    : m_pGame(game)
{
}

unsigned char* CAchievementManager::FlagOf(ACHIEVEMENT_TYPE n) const
{
    if (!m_pGame || n < 0 || n >= ACHIEVEMENT_COUNT)
        return nullptr;
    // The flags lie in two separate ranges of the block: 0-13 in the first, 14-17 in the second,
    // so 15 is byte 1 of the second.
    if (n < 14)
        return m_pGame->m_Setting + SETTING_ACHIEVEMENTS + n;
    return m_pGame->m_Setting + SETTING_ACHIEVEMENTS_EX + (n - 14);
}

void CAchievementManager::Complete(ACHIEVEMENT_TYPE n)
{
    unsigned char* flag = FlagOf(n);
    if (!flag || *flag == 1)
        return;
    *flag = 1;
    if (n <= 12) {
        // The notice needs the HUD of a running stage; without one only the
        // flag and the trophy are recorded.
        CGamePlay* play = m_pGame->m_pGamePlay;
        if (play && play->m_pHUD)
            play->m_pHUD->SetShowAchievementDialog(kNoticeTextBase + n, n);
        // Numbers 0-12 give a notice and a trophy, 13 only a trophy, and 14-17 nothing beyond
        // their flag.
        CVendrel::NotifyTrophy(n);
    } else if (n == 13) {
        CVendrel::NotifyTrophy(n);
    }
}

void CAchievementManager::CompleteOne(ACHIEVE_COUNT_TYPE c)
{
    if (!m_pGame || c < 0 || c >= COUNTER_COUNT)
        return;
    const int offset = SETTING_ACHIEVEMENT_COUNTERS + 4 * c;
    // A counter stops at the largest int instead of wrapping to negative.
    const int before = GetSettingInt(m_pGame->m_Setting, offset);
    const int count = before < INT32_MAX ? before + 1 : before;
    SetSettingInt(m_pGame->m_Setting, offset, count);
    for (const Threshold& t : kThresholds) {
        if (t.counter != c)
            continue;
        if (count < t.atLeast)
            break;
        // Thresholds passed earlier come through here again and Complete ignores them. With
        // counter 0 at 100, achievement 2 is already set, 3 unlocks, and the row for 200 ends the
        // loop.
        Complete(t.achievement);
    }
}

void CAchievementManager::CompleteStageMission(ACHIEVE_TYPE_EX kind, int stage)
{
    if (!m_pGame || stage < 0 || stage >= SETTING_STAGE_SLOTS)
        return;
    if (kind == 0)
        m_pGame->m_Setting[SETTING_STAGE_MISSION_0 + stage] = 1;
    else if (kind == 1)
        m_pGame->m_Setting[SETTING_STAGE_MISSION_1 + stage] = 1;
}
