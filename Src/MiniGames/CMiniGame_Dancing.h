#pragma once

// The dancing game, a memory and rhythm game: a dancer performs a short
// sequence of comic sounds, each with its own move, at a steady tempo; after
// a short pause the player repeats it on four instrument buttons within a
// time limit. A correct sequence scores 20, or 30 when its last note comes
// early enough; the score decides the level, and higher levels lengthen the
// sequences while the tempo alternates between slow and fast. An overall
// clock, extended only by level-ups, ends the game.

#include "CMiniGame_Base.h"
#include "rect.h"

class ASprite;

/// 0 waiting, 1 new sequence, 2 demonstration, 3 pause, 4 player's turn, 5 result, 6 time up, 7 time up at the last level.
typedef int MINIGAME_DANCING_STATE;
/// The four instruments; button i plays instrument i.
typedef int INSTRUMENT_TYPE;

/// The sound of each note of the current sequence, written anew for every sequence.
extern int g_DanceSoundID[6];
/// The code of each button; instrument i expects the code of button i.
extern const int S_PRESS_BUTTON[4];

/// The dancer. His state number is his pose: 0 idle, 1-4 the four moves.
class CMiniGame_Actor_Thorsk : public CMiniGame_Actor_Base {
public:
    void Initialize() override;
    void Update(float dt) override;
    /// Takes the pose of a note's sound (-1 or any other sound: idle).
    void EnterState(int soundId);
    /// The pose of a sound.
    static int PoseOfSound(int soundId);
};

class CMiniGame_Dancing : public CMiniGame_Base {
public:
    enum {
        STATE_WAITING = 0,
        STATE_NEW_SEQUENCE = 1,
        STATE_DEMONSTRATION = 2,
        STATE_PAUSE = 3,
        STATE_TURN = 4,
        STATE_RESULT = 5,
        STATE_TIME_UP = 6,
        STATE_TIME_UP_LAST = 7,
    };
    /// Results of a turn.
    enum { RESULT_NONE = 0, RESULT_TOO_SLOW = 1, RESULT_WRONG = 2, RESULT_GOOD = 4, RESULT_PERFECT = 6 };
    enum { MAX_NOTES = 6, BUTTONS = 4, LEVELS = 6 };

    struct SNote {
        /// ms of the turn clock; 0 until pressed.
        float pressTime;
        /// ms of the demonstration clock.
        float playTime;
        INSTRUMENT_TYPE instrument;
    };

    CMiniGame_Dancing();
    ~CMiniGame_Dancing() override;

    MINIGAME_TYPE GetType() override { return MINIGAME_TYPE_DANCING; }
    void Initialize() override;
    void InitMiniGameData();
    void Update(float dt) override;
    void UpdateState(float dt);
    void EnterState(MINIGAME_DANCING_STATE state);
    bool IsGameOver() override;
    void Render() override {}
    void Render2D() override;
    int PaintNumber(int value, int x, int y, int, bool asTime, bool rightAligned);

    /// The sprite frame of an instrument's button, normal or pressed.
    static int GetMoudleByInstrmentID(INSTRUMENT_TYPE instrument, bool pressed);
    /// Notes per sequence, ms between notes and the score below which a level lies, by level.
    static int NoteCount(int level);
    static int Cadence(int level);
    static int LevelScore(int level);
    /// The longest turn, and the press time of the last note below which a turn is perfect.
    static int TurnLimit(int level) { return (NoteCount(level) + 3) * Cadence(level); }
    static int PerfectLimit(int level) { return TurnLimit(level) * 2 / 3; }

    CMiniGame_Actor_Thorsk m_Dancer;
    CMiniGame_Actor_Base* m_pStage;
    ASprite* m_pHUDSprite;
    ASprite* m_pHintSprite;
    int m_nNoteIndex;
    int m_nTurnClock;
    int m_nWaitClock;
    int m_nResult;
    MINIGAME_DANCING_STATE m_nState;
    SNote m_Notes[MAX_NOTES];
    zoz::core::rect<int> m_rcButtons[BUTTONS];
    void* m_pButtonTouch[BUTTONS];
    bool m_bButtonClicked[BUTTONS];
    float m_fDemoClock;
    int m_nScore;
    int m_nTimeLeft;

private:
    /// The lowest-numbered button clicked in this frame, or -1.
    int PressedButton() const;
};
