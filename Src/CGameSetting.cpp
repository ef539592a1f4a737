// The settings and progress save: the game's 420-byte settings block, stored
// unchanged as "thorsksave.sav" in the Documents folder.

#include "CGame.h"
#include "CNDSFile.h"
#include "CZozDevice.h"
#include "SettingBlock.h"
#include "os.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kSettingFile = "thorsksave.sav";

struct RangeRule {
    int offset;
    int minimum;
    int maximum;
    int fallback;
    const char* what;
};

// Values of the save that index tables of the game or set gains; anything
// outside its range falls back to the first-start value.
const RangeRule kRangeRules[] = {
    {SETTING_MUSIC_VOLUME, 0, 100, 40, "music volume"},
    {SETTING_SOUND_VOLUME, 0, 100, 70, "effects volume"},
    {SETTING_MASTER_VOLUME, 0, 100, 100, "master volume"},
    {SETTING_LANGUAGE, 0, 7, 0, "language"},
    {SETTING_DIFFICULTY, 0, 2, 1, "difficulty"},
    {SETTING_STAGE, 0, SETTING_STAGE_SLOTS - 1, 0, "stage"},
    {SETTING_CARRIED_STAGE, 0, SETTING_STAGE_SLOTS - 1, 0, "next stage"},
    // Offsets of the on-screen controls: beyond a screen's width a control
    // can no longer be reached, and its rectangle's sums would overflow.
    {SETTING_STICK_OFFSET, -480, 480, 0, "stick offset x"},
    {SETTING_STICK_OFFSET + 4, -480, 480, 0, "stick offset y"},
    {SETTING_PAD8_OFFSET, -480, 480, 0, "pad offset x"},
    {SETTING_PAD8_OFFSET + 4, -480, 480, 0, "pad offset y"},
    {SETTING_BUTTON1_OFFSET, -480, 480, 0, "button 1 offset x"},
    {SETTING_BUTTON1_OFFSET + 4, -480, 480, 0, "button 1 offset y"},
    {SETTING_BUTTON2_OFFSET, -480, 480, 0, "button 2 offset x"},
    {SETTING_BUTTON2_OFFSET + 4, -480, 480, 0, "button 2 offset y"},
    {SETTING_BUTTON3_OFFSET, -480, 480, 0, "button 3 offset x"},
    {SETTING_BUTTON3_OFFSET + 4, -480, 480, 0, "button 3 offset y"},
};

void checkRanges(unsigned char* block)
{
    for (const RangeRule& rule : kRangeRules) {
        const int value = GetSettingInt(block, rule.offset);
        if (value < rule.minimum || value > rule.maximum) {
            char message[128];
            std::snprintf(message, sizeof(message), "%s out of range (%d), using %d", rule.what, value, rule.fallback);
            zoz::os::Printer::log(message, kSettingFile, zoz::ELL_WARNING);
            SetSettingInt(block, rule.offset, rule.fallback);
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
