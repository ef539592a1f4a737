// Settings save: the input is loaded as "thorsksave.sav" from a private
// folder through the engine's file system, then every field the game reads
// must have come out in its range, and the achievement counters and the
// stage break's unlock count must take one more event.

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "CAchievementManager.h"
#include "CFileSystem.h"
#include "CGame.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "SettingsSaveBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "settings out of range after load: %s\n", what);
        std::abort();
    }
}

bool within(const unsigned char* block, int offset, int minimum, int maximum)
{
    const int value = GetSettingInt(block, offset);
    return value >= minimum && value <= maximum;
}

void checkLoaded(const CGame& game)
{
    const unsigned char* b = game.m_Setting;
    require(within(b, SETTING_STAGE, 0, SETTING_STAGE_SLOTS - 1), "stage");
    require(within(b, SETTING_COINS, 0, 99), "coins");
    require(within(b, SETTING_LIVES, -1, 99), "lives");
    require(within(b, SETTING_MUSIC_VOLUME, 0, 100) && within(b, SETTING_SOUND_VOLUME, 0, 100)
                && within(b, SETTING_MASTER_VOLUME, 0, 100),
            "volumes");
    require(within(b, SETTING_LANGUAGE, 0, 7), "language");
    require(within(b, SETTING_DIFFICULTY, 0, 2), "difficulty");
    require(within(b, SETTING_MINIGAMES_UNLOCKED, 0, 3) && within(b, SETTING_MINIGAMES_MAX, 0, 3), "mini-games");
    for (int c = 0; c < 4; ++c)
        require(within(b, SETTING_ACHIEVEMENT_COUNTERS + 4 * c, 0, INT32_MAX), "achievement counter");
    for (int i = 0; i < 10; ++i)
        require(within(b, SETTING_STICK_OFFSET + 4 * i, -480, 480), "control offset");
    require(game.m_nLoadStage >= 0 && game.m_nLoadStage < SETTING_STAGE_SLOTS, "next stage");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchFolder folder("settings");
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    if (folder.path().empty() || folder.path().size() + 2 > sizeof(g_AppDocumentPath))
        return 0;
    std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", folder.path().c_str());
    if (!writeFuzzFile(folder.file("thorsksave.sav"), data, size))
        return 0;

    g_zozFileSystem = fs;
    CGame* game = GAME_NEW CGame;
    game->GetSetting();
    checkLoaded(*game);
    // One more event of every counter, and the stage break's unlock count.
    for (int c = 0; c < 4; ++c)
        CAchievementManager::GetInstance()->CompleteOne(c);
    const int unlocked = GetSettingInt(game->m_Setting, SETTING_MINIGAMES_UNLOCKED) + 1;
    require(unlocked <= 4, "unlock count");
    // Nothing is written back: the game goes without its file system.
    g_zozFileSystem = nullptr;
    delete game;
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using fixtures::SettingsSaveBuilder;
    auto text = [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    std::vector<std::string> seeds;

    SettingsSaveBuilder first;
    first.firstRunDefaults();
    seeds.push_back(text(first.bytes()));

    SettingsSaveBuilder played;
    played.firstRunDefaults().stage(17).coins(55).lives(4).language(6).difficulty(2).reachedLevel(9);
    played.miniGamesUnlocked(2).carriedCoins(55).carriedLives(4).carriedStage(21);
    for (int s = 0; s < 40; s += 3)
        played.stageGifts(s, 1).stageMission(0, s, 1);
    for (int n = 0; n < 18; n += 2)
        played.achievement(n, 1);
    for (int c = 0; c < 4; ++c)
        played.achievementCounter(c, 199 + 100 * c);
    for (int c = 0; c < 5; ++c)
        played.controlOffset(c, -30 * c, 20 * c);
    seeds.push_back(text(played.bytes()));
    seeds.push_back(text(played.truncated(100)));

    SettingsSaveBuilder damaged;
    damaged.firstRunDefaults().language(8).musicVolume(1000).miniGamesUnlocked(INT32_MAX).carriedStage(64);
    damaged.achievementCounter(0, INT32_MAX).achievementCounter(3, -1).controlOffset(2, INT32_MIN, 1 << 30);
    seeds.push_back(text(damaged.bytes()));
    // Every int of the save at 0, 1, the largest and the most negative (one
    // seed per value, all ints at once), every byte at 255; the save cut at
    // 0, 1 and one byte short.
    const std::vector<uint8_t> whole = first.bytes();
    for (int32_t value : {0, 1, -1, INT32_MAX, INT32_MIN}) {
        SettingsSaveBuilder all;
        all.firstRunDefaults();
        for (size_t at = 0; at + 4 <= whole.size(); at += 4)
            all.int32(at, value);
        seeds.push_back(text(all.bytes()));
    }
    SettingsSaveBuilder bytes255;
    bytes255.firstRunDefaults();
    for (size_t at = 0; at < whole.size(); ++at)
        bytes255.byte(at, 255);
    seeds.push_back(text(bytes255.bytes()));
    for (size_t cut : {size_t(0), size_t(1), whole.size() - 1})
        seeds.push_back(text(first.truncated(cut)));
    std::string longer = text(whole);
    longer += std::string(whole.size(), '\xFF');
    seeds.push_back(longer);
    return seeds;
}
