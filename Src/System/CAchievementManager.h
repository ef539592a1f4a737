#pragma once

// The player's achievements: 18 unlock flags, four event counters with
// thresholds and one byte per stage for two kinds of stage mission. All of
// it lives in the game's settings block, so it is saved with the settings.
// A first unlock raises the HUD's notice and reports the trophy online.

class CGame;

/// Achievement number 0-17.
typedef int ACHIEVEMENT_TYPE;
/// Counter 0 enemies and bosses defeated, 1 enemies scared to death,
/// 2 bonuses collected, 3 times the hero's health dropped to 0.
typedef int ACHIEVE_COUNT_TYPE;
/// Stage-mission kind 0 or 1.
typedef int ACHIEVE_TYPE_EX;

class CAchievementManager {
public:
    enum { ACHIEVEMENT_COUNT = 18, COUNTER_COUNT = 4, MISSION_KIND_COUNT = 2 };

    /// The single manager, created bound to the game on first use.
    static CAchievementManager* GetInstance();
    static void Destroy();

    explicit CAchievementManager(CGame* game);

    /// Unlocks achievement n once; numbers outside 0-17 do nothing.
    void Complete(ACHIEVEMENT_TYPE n);
    /// Counts one event of counter c and unlocks the thresholds it reached.
    void CompleteOne(ACHIEVE_COUNT_TYPE c);
    /// Marks the stage mission of `kind` done in `stage` (0-39).
    void CompleteStageMission(ACHIEVE_TYPE_EX kind, int stage);

    CGame* m_pGame;

    static CAchievementManager* m_pInstance;

private:
    unsigned char* FlagOf(ACHIEVEMENT_TYPE n) const;
};
