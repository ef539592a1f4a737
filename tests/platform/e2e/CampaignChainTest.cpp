// The campaign's stages hand over to one another through their level
// scripts: a call of the level object's scene change (method 0) with the
// next stage, its entry and whether the change waits for the level's result.
// This reads every stage of the built bundle and checks that its exit leads
// where the campaign goes next, held back exactly where a level ends, and
// that the last stage ends the game with the credits (method 26).

#include "TestPaths.h"
#include "EndToEndSupport.h"

#include "CFileSystem.h"
#include "CGameObjectManager.h"
#include "IFileSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace campaignchain {

/// A stage's exit: the stage it loads (or kCredits), and whether the change
/// waits for the level's result.
struct Exit {
    int stage, level, next, defer;
};

const int kCredits = -1;

/// The campaign in play order, each stage with its level and its exit.
const Exit kChain[] = {
    {0, 1, 1, 0},   {1, 1, 3, 1},   {3, 2, 7, 1},   {7, 3, 4, 1},   {4, 4, 5, 0},
    {5, 4, 6, 1},   {6, 5, 8, 1},   {8, 6, 10, 0},  {10, 6, 23, 0}, {23, 6, 9, 0},
    {9, 6, 11, 1},  {11, 7, 12, 0}, {12, 7, 25, 0}, {25, 7, 16, 1}, {16, 8, 17, 0},
    {17, 8, 30, 0}, {30, 8, 13, 1}, {13, 9, 2, 0},  {2, 9, 15, 1},  {15, 10, 20, 1},
    {20, 11, 27, 0}, {27, 11, 31, 0}, {31, 11, 26, 0}, {26, 11, 28, 0}, {28, 11, kCredits, 0},
};

/// The scene changes and credits calls of a stage's scripts.
struct Found {
    std::vector<std::vector<int>> sceneChanges; ///< {next, entry, defer}
    int creditsCalls = 0;
};

bool readLevel(zoz::io::IFileSystem* fs, int stage, Found& found)
{
    return e2e::withStageLevel(fs, stage, [&](CGameObjectManager& db) {
        CGameObjectManager_Script* scripts = db.GetScripts();
        for (int s = 0; scripts && s < scripts->GetCount(); ++s) {
            const _GameScript* script = scripts->Get(s);
            if (!script)
                continue;
            for (const _ExportDefine_Script_Line& line : script->lines) {
                // A call (word 3 is 0) on the level object: kind 7, id 0.
                if (line.w[0] != 7 || line.w[1] != 0 || line.w[3] != 0)
                    continue;
                if (line.w[2] == 0)
                    found.sceneChanges.push_back({line.w[5] > 0 ? line.w[6] : -2, line.w[5] > 1 ? line.w[7] : 0,
                                                  line.w[5] > 2 ? line.w[8] : 0});
                else if (line.w[2] == 26)
                    ++found.creditsCalls;
            }
        }
    });
}

TEST(CampaignChain, EveryStageOfTheBundleLeadsToTheNextOneHeldBackOnlyAtALevelsEnd)
{
    // The chain itself: each exit waits for the level's result exactly when
    // it leaves the level, and it starts the stage the next row names.
    for (size_t i = 0; i + 1 < std::size(kChain); ++i) {
        EXPECT_EQ(kChain[i + 1].stage, kChain[i].next) << "row " << i;
        EXPECT_EQ(kChain[i].level != kChain[i + 1].level, kChain[i].defer == 1) << "stage " << kChain[i].stage;
    }

    zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    ASSERT_TRUE(fs->addZipFileArchive((std::string(THORSK_BINARY_DIR) + "/bundle/data.bar").c_str(), true, false));
    for (const Exit& exit : kChain) {
        SCOPED_TRACE("stage " + std::to_string(exit.stage));
        Found found;
        if (!readLevel(fs, exit.stage, found)) {
            ADD_FAILURE() << "the bundle has no level file of this stage";
            continue;
        }
        if (exit.next == kCredits) {
            EXPECT_TRUE(found.sceneChanges.empty());
            EXPECT_GE(found.creditsCalls, 1) << "the last stage opens the credits";
            continue;
        }
        EXPECT_FALSE(found.sceneChanges.empty()) << "no scene change in its scripts";
        for (const std::vector<int>& change : found.sceneChanges)
            EXPECT_EQ((std::vector<int>{exit.next, 0, exit.defer}), change)
                << "{next stage, entry, held for the result}";
    }
    fs->drop();
}

} // namespace campaignchain
