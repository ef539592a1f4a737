#pragma once

// Byte offsets of the values kept in the game's 420-byte settings and
// progress block (saved unchanged as "thorsksave.sav"), and access to its
// 32-bit little-endian ints.

#include <cstring>

enum SETTING_OFFSET {
    SETTING_STAGE = 4,                 // stage last started
    SETTING_COINS = 8,                 // 0-99
    SETTING_LIVES = 12,
    SETTING_CONTINUE_VALUE = 16,       // 100 after a game-over continue; no reader
    SETTING_GIFT_COUNTER = 20,
    SETTING_FRESH_START = 24,          // byte
    SETTING_SOUND_ON = 28,
    SETTING_MEET_VILLAGERS = 32,
    SETTING_MEET_SWING_POINT = 36,
    SETTING_MEET_BALANCE = 44,
    SETTING_MEET_CLIMBING = 48,
    SETTING_MEET_MIRROR = 52,
    SETTING_AUDIO_BYTE = 56,           // byte
    SETTING_MUSIC_VOLUME = 60,         // percent
    SETTING_SOUND_VOLUME = 64,         // percent
    SETTING_MASTER_VOLUME = 68,        // percent
    SETTING_LANGUAGE = 72,             // 0-7
    SETTING_ORIENTATION = 76,          // byte: non-zero upright, 0 turned over
    SETTING_DIFFICULTY = 80,           // 0-2
    SETTING_LANGUAGE_FROM_DEVICE = 84,
    SETTING_REACHED_LEVEL = 88,
    SETTING_MINIGAMES_UNLOCKED = 96,
    SETTING_MINIGAMES_MAX = 100,
    SETTING_OGRE_CHALLENGE = 104,      // byte
    SETTING_STAGE_GIFTS = 105,         // 40 bytes, one per stage
    SETTING_CONTROL_LAYOUT = 148,      // non-zero stick, 0 eight-way pad
    SETTING_STICK_OFFSET = 152,        // x, y
    SETTING_PAD8_OFFSET = 160,         // x, y
    SETTING_BUTTON1_OFFSET = 168,      // x, y
    SETTING_BUTTON2_OFFSET = 176,      // x, y
    SETTING_BUTTON3_OFFSET = 184,      // x, y
    SETTING_ACHIEVEMENTS = 192,        // 14 bytes: achievements 0-13
    SETTING_ACHIEVEMENT_COUNTERS = 208, // 4 ints
    SETTING_ACHIEVEMENTS_EX = 232,     // 4 bytes: achievements 14-17
    SETTING_STAGE_MISSION_0 = 236,     // 40 bytes
    SETTING_STAGE_MISSION_1 = 276,     // 40 bytes
    // A copy of the progress snapshot taken when a level was last entered
    // (17 ints); its coins, lives and stage are carried into the next start.
    SETTING_CARRIED_STATUS = 352,
    SETTING_CARRIED_COINS = 356,       // copied into the coins after every load
    SETTING_CARRIED_LIVES = 364,       // copied into the lives after every load
    SETTING_CARRIED_STAGE = 372        // copied into the next stage to load after every load
};

/// Number of stages that have a byte in the per-stage tables of the block.
const int SETTING_STAGE_SLOTS = 40;

inline int GetSettingInt(const unsigned char* block, int offset)
{
    int value;
    std::memcpy(&value, block + offset, sizeof(value));
    return value;
}

inline void SetSettingInt(unsigned char* block, int offset, int value)
{
    std::memcpy(block + offset, &value, sizeof(value));
}

/// `value` when it lies in the range that reading the settings save allows
/// for the int field at `offset`; otherwise, logged with `source` (the file
/// it came from), the field's first-start value. Fields without a range
/// take any value.
int CheckedSettingInt(int offset, int value, const char* source);

/// A stage's pick-up total read back from a save: `loaded` when it is
/// `placed`, what the stage's records placed when they were set up at its
/// load; otherwise, logged with `source`, `placed` is kept.
int CheckedStageTotal(int field, int loaded, int placed, const char* source);
