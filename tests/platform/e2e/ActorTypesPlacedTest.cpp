// Every actor type the factory builds a class for must be met in play: placed
// by a stage of the sample bundle (its level file read with the game's level
// reader out of the built bundle's data.bar) or made by a run-time path of
// the game, in a run that checks its log for it (MadeInPlay.h). A type that
// is not met, or is said to be made by a run that does not check it, fails.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "MadeInPlay.h"

#include "CFileSystem.h"
#include "CGameObjectManager.h"
#include "IFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace campaigntest {

/// Run-time ids of the caster table that no caller of the game asks for:
/// the unit tests build each through CreateTempActor (BossBoltsTest,
/// ParabolaProjectilesTest), and no stage can place them.
const std::map<int, const char*> kMadeByNoPath = {
    {9988, "CActor_WeaponMother"},
    {9991, "IActor_WeaponFireBall"},
};

/// The whole text of a file.
std::string textOf(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The runs whose tests check their logs for what they make: the tags the
/// end-to-end tests' sources pass to expectMadeInPlay.
std::set<std::string> checkingRuns()
{
    std::set<std::string> runs;
    const std::regex call("expectMadeInPlay\\(m_log, \"([^\"]+)\"\\)");
    const std::string dir = std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string source = textOf(entry.path().string());
        for (std::sregex_iterator it(source.begin(), source.end(), call), stop; it != stop; ++it)
            runs.insert((*it)[1]);
    }
    return runs;
}

/// The ids of the `case` labels between two markers of the factory's source.
std::set<int> caseIds(const std::string& source, const std::string& from, const std::string& to)
{
    std::set<int> ids;
    const size_t begin = source.find(from);
    const size_t end = source.find(to, begin);
    if (begin == std::string::npos || end == std::string::npos)
        return ids;
    const std::string table = source.substr(begin, end - begin);
    const std::regex label("case ([0-9]+):");
    for (std::sregex_iterator it(table.begin(), table.end(), label), stop; it != stop; ++it)
        ids.insert(std::stoi((*it)[1]));
    return ids;
}

/// The actor types the level files of the built bundle's stages place.
std::set<int> placedTypes(std::vector<int>& stages)
{
    std::set<int> types;
    zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    EXPECT_TRUE(fs->addZipFileArchive((std::string(THORSK_BINARY_DIR) + "/bundle/data.bar").c_str(), true, false));
    for (int stage = 0; stage < 64; ++stage) {
        const bool present = e2e::withStageLevel(fs, stage, [&](CGameObjectManager& db) {
            CGameObjectManager_Actor* records = db.GetActors();
            for (int i = 0; records && i < records->GetCount(); ++i)
                if (CGameObject_Actor* record = records->GetActorFromID(i))
                    types.insert(record->m_nTypeID);
        });
        if (present)
            stages.push_back(stage);
    }
    fs->drop();
    return types;
}

TEST(ActorTypes, EveryTypeOfTheFactoryIsPlacedOrMadeInPlay)
{
    const std::string source = textOf(std::string(THORSK_SOURCE_DIR) + "/Src/Actors/CActorFactory.cpp");
    const std::set<int> levelTypes = caseIds(source, "CActorBase* newLevelActor", "default:");
    const std::set<int> runTimeIds = caseIds(source, "CActorBase::CreateTempActor(int id)", "default:");
    ASSERT_GT(levelTypes.size(), 200u) << "the level table was not found";
    ASSERT_GT(runTimeIds.size(), 40u) << "the run-time table was not found";

    std::vector<int> stages;
    const std::set<int> placed = placedTypes(stages);
    ASSERT_GE(stages.size(), 10u) << "the bundle's stages were not read";

    std::map<int, const e2e::MadeInPlay*> made;
    for (const e2e::MadeInPlay& m : e2e::madeInPlay())
        made[m.type] = &m;
    std::set<int> all = levelTypes;
    all.insert(runTimeIds.begin(), runTimeIds.end());
    std::string unplaced;
    for (int type : all) {
        if (!placed.count(type) && !made.count(type) && !kMadeByNoPath.count(type))
            unplaced += " " + std::to_string(type);
    }
    EXPECT_EQ("", unplaced) << "types no sample stage places and no run-time path makes";
    const std::set<std::string> runs = checkingRuns();
    std::string unchecked;
    for (const auto& [id, m] : made) {
        EXPECT_TRUE(runTimeIds.count(id)) << id << " (" << m->maker << ") is not in the run-time table";
        if (*m->run)
            EXPECT_TRUE(runs.count(m->run)) << id << " (" << m->maker << ") is said to be made by the run \""
                                            << m->run << "\", whose test does not check its log for it";
        else
            unchecked += " " + std::to_string(id);
    }
    EXPECT_EQ("", unchecked) << "types said to be made in play that no run makes";
    for (const auto& [id, name] : kMadeByNoPath) {
        EXPECT_TRUE(runTimeIds.count(id)) << id << " (" << name << ") is not in the run-time table";
        EXPECT_FALSE(placed.count(id) || made.count(id))
            << id << " (" << name << ") is met elsewhere: take it off kMadeByNoPath";
    }
}

} // namespace campaigntest
