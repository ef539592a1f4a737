// The settings and progress save: the game's 420-byte settings block, stored
// unchanged as "thorsksave.sav" in the Documents folder.

#include "CGame.h"
#include "CNDSFile.h"
#include "CZozDevice.h"
#include "SettingBlock.h"
#include "os.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const char* const kSettingFile = "thorsksave.sav";

struct RangeRule {
    int offset;
    int width;   // 4 for an int, 1 for a byte
    int count;   // consecutive fields of the same rule
    int minimum;
    int maximum;
    int fallback;
    const char* what;
};

const int kInt = 4;
const int kByte = 1;
const int kScreenReach = 480; // a control moved further is off the screen
const int kMaxLives = 99;     // the lives count is drawn with two digits
const int kMaxLevel = 11;     // highest level number of the stage table

// The range of every field of the block that the game reads: the values the
// game itself can store there. A value outside its range (a damaged or
// foreign save) is replaced by the field's first-start value, so that no
// table is indexed and no sum is formed with it. Fields that nothing reads
// are left as they are.
const RangeRule kRangeRules[] = {
    {SETTING_STAGE, kInt, 1, 0, SETTING_STAGE_SLOTS - 1, 0, "stage"},
    {SETTING_COINS, kInt, 1, 0, 99, 0, "coins"},
    // A death at no life left stores -1 until the game-over continue.
    {SETTING_LIVES, kInt, 1, -1, kMaxLives, 2, "lives"},
    {SETTING_CONTINUE_VALUE, kInt, 1, 0, 100, 100, "hero health"},
    {SETTING_GIFT_COUNTER, kInt, 1, 0, 9, 0, "gift counter"},
    {SETTING_FRESH_START, kByte, 1, 0, 1, 1, "fresh-start flag"},
    {SETTING_SOUND_ON, kInt, 1, 0, 1, 1, "sound switch"},
    {SETTING_MEET_VILLAGERS, kInt, 2, 0, 1, 0, "first-encounter flag"},
    {SETTING_MEET_BALANCE, kInt, 3, 0, 1, 0, "first-encounter flag"},
    {SETTING_AUDIO_BYTE, kByte, 1, 0, 1, 1, "audio byte"},
    {SETTING_MUSIC_VOLUME, kInt, 1, 0, 100, 40, "music volume"},
    {SETTING_SOUND_VOLUME, kInt, 1, 0, 100, 70, "effects volume"},
    {SETTING_MASTER_VOLUME, kInt, 1, 0, 100, 100, "master volume"},
    {SETTING_LANGUAGE, kInt, 1, 0, 7, 0, "language"},
    {SETTING_ORIENTATION, kByte, 1, 0, 1, 0, "orientation"},
    {SETTING_DIFFICULTY, kInt, 1, 0, 2, 1, "difficulty"},
    {SETTING_LANGUAGE_FROM_DEVICE, kInt, 1, 0, 1, 1, "language-from-device flag"},
    {SETTING_REACHED_LEVEL, kInt, 1, 0, kMaxLevel, 0, "reached level"},
    // The game offers three mini-games to unlock.
    {SETTING_MINIGAMES_MAX, kInt, 1, 0, 3, 3, "most mini-games"},
    {SETTING_MINIGAMES_UNLOCKED, kInt, 1, 0, 3, 0, "unlocked mini-games"},
    {SETTING_OGRE_CHALLENGE, kByte, 1, 0, 1, 0, "ogre-challenge flag"},
    {SETTING_STAGE_GIFTS, kByte, SETTING_STAGE_SLOTS, 0, 1, 0, "stage gifts flag"},
    {SETTING_CONTROL_LAYOUT, kInt, 1, 0, 1, 1, "control layout"},
    // Offsets of the on-screen controls: beyond a screen's width a control
    // can no longer be reached, and its rectangle's sums would overflow.
    {SETTING_STICK_OFFSET, kInt, 10, -kScreenReach, kScreenReach, 0, "control offset"},
    {SETTING_ACHIEVEMENTS, kByte, 14, 0, 1, 0, "achievement flag"},
    // Counters only grow, one event at a time.
    {SETTING_ACHIEVEMENT_COUNTERS, kInt, 4, 0, INT32_MAX, 0, "achievement counter"},
    {SETTING_ACHIEVEMENTS_EX, kByte, 4, 0, 1, 0, "achievement flag"},
    {SETTING_STAGE_MISSION_0, kByte, 2 * SETTING_STAGE_SLOTS, 0, 1, 0, "stage mission flag"},
    {SETTING_CARRIED_COINS, kInt, 1, 0, 99, 0, "carried coins"},
    {SETTING_CARRIED_LIVES, kInt, 1, -1, kMaxLives, 0, "carried lives"},
    {SETTING_CARRIED_STAGE, kInt, 1, 0, SETTING_STAGE_SLOTS - 1, 0, "next stage"},
};

int readField(const unsigned char* block, int offset, int width)
{
    return width == kByte ? block[offset] : GetSettingInt(block, offset);
}

void writeField(unsigned char* block, int offset, int width, int value)
{
    if (width == kByte)
        block[offset] = static_cast<unsigned char>(value);
    else
        SetSettingInt(block, offset, value);
}

/// The value, or the rule's fallback (logged) when it is out of the rule's range.
int ruledValue(const RangeRule& rule, int offset, int value, const char* source)
{
    if (value >= rule.minimum && value <= rule.maximum)
        return value;
    char message[128];
    std::snprintf(message, sizeof(message), "%s at %d out of range (%d), using %d", rule.what, offset, value,
                  rule.fallback);
    zoz::os::Printer::log(message, source, zoz::ELL_WARNING);
    return rule.fallback;
}

void checkRanges(unsigned char* block)
{
    for (const RangeRule& rule : kRangeRules) {
        for (int i = 0; i < rule.count; ++i) {
            const int offset = rule.offset + i * rule.width;
            const int value = readField(block, offset, rule.width);
            const int checked = ruledValue(rule, offset, value, kSettingFile);
            if (checked != value)
                writeField(block, offset, rule.width, checked);
        }
    }
}

// The values that a reset puts back and that a first start begins with.
void writeResetValues(unsigned char* block)
{
    SetSettingInt(block, SETTING_STAGE, 0);
    SetSettingInt(block, SETTING_COINS, 0);
    SetSettingInt(block, SETTING_LIVES, 2);
    SetSettingInt(block, SETTING_CONTINUE_VALUE, 100);
    SetSettingInt(block, SETTING_GIFT_COUNTER, 0);
    SetSettingInt(block, SETTING_SOUND_ON, 1);
    block[SETTING_AUDIO_BYTE] = 1;
    block[SETTING_ORIENTATION] = 0;
    SetSettingInt(block, SETTING_MINIGAMES_MAX, 3);
    std::memset(block + SETTING_STAGE_GIFTS, 0, SETTING_STAGE_SLOTS);
}

void meet(unsigned char* block, int offset)
{
    if (GetSettingInt(block, offset) == 0)
        SetSettingInt(block, offset, 1);
}

} // namespace

int CheckedSettingInt(int offset, int value, const char* source)
{
    for (const RangeRule& rule : kRangeRules) {
        if (rule.width != kInt || offset < rule.offset || offset >= rule.offset + rule.count * kInt
            || (offset - rule.offset) % kInt != 0)
            continue;
        return ruledValue(rule, offset, value, source);
    }
    return value;
}

int CheckedStageTotal(int field, int loaded, int placed, const char* source)
{
    // Every total is counted as the stage's records are set up at its load,
    // and nothing raises it after: a saved total other than that count was
    // written by a build that counted a stage twice or not at all.
    if (loaded == placed)
        return loaded;
    char message[128];
    std::snprintf(message, sizeof(message), "stage total %d is not what the stage places (%d saved, %d placed)", field,
                  loaded, placed);
    zoz::os::Printer::log(message, source, zoz::ELL_WARNING);
    return placed;
}

void CGame::GetSetting()
{
    CNDSFile file;
    if (file.OpenSaveFile(kSettingFile, false)) {
        // A short file leaves the rest of the block as cleared.
        const long got = file.Read(m_Setting, SETTING_SIZE);
        file.Close();
        if (got < SETTING_SIZE)
            zoz::os::Printer::log("short settings save; the rest stays cleared", kSettingFile, zoz::ELL_WARNING);
        checkRanges(m_Setting);
    } else {
        writeResetValues(m_Setting);
        SetSettingInt(m_Setting, SETTING_MUSIC_VOLUME, 40);
        SetSettingInt(m_Setting, SETTING_SOUND_VOLUME, 70);
        SetSettingInt(m_Setting, SETTING_MASTER_VOLUME, 100);
        SetSettingInt(m_Setting, SETTING_CONTROL_LAYOUT, 1);
        SetSettingInt(m_Setting, SETTING_DIFFICULTY, 1);
        SetSettingInt(m_Setting, SETTING_LANGUAGE_FROM_DEVICE, 1);
        m_Setting[SETTING_FRESH_START] = 1;
        m_Setting[SETTING_OGRE_CHALLENGE] = 0;
    }
    SetSettingInt(m_Setting, SETTING_COINS, GetSettingInt(m_Setting, SETTING_CARRIED_COINS));
    SetSettingInt(m_Setting, SETTING_LIVES, GetSettingInt(m_Setting, SETTING_CARRIED_LIVES));
    m_nLoadStage = GetSettingInt(m_Setting, SETTING_CARRIED_STAGE);
}

void CGame::SaveSetting()
{
    // Written whole or not at all; a failed write keeps the previous save
    // and the next save point writes the block again. Without the engine's
    // file system (the device has gone) there is nothing to write through.
    if (!CNDSFile::WriteSaveFileWhole(kSettingFile, m_Setting, SETTING_SIZE) && g_zozFileSystem)
        zoz::os::Printer::log("settings save not written", kSettingFile, zoz::ELL_WARNING);
}

void CGame::ResetSetting()
{
    writeResetValues(m_Setting);
}

void CGame::MeetVillagers() { meet(m_Setting, SETTING_MEET_VILLAGERS); }
void CGame::MeetSwingPoint() { meet(m_Setting, SETTING_MEET_SWING_POINT); }
void CGame::MeetBalance() { meet(m_Setting, SETTING_MEET_BALANCE); }
void CGame::MeetClimbing() { meet(m_Setting, SETTING_MEET_CLIMBING); }
void CGame::MeetMirror() { meet(m_Setting, SETTING_MEET_MIRROR); }
