// Every actor type the factory builds a class for must be met in play: placed
// by a stage of the sample bundle (its level file read with the game's level
// reader out of the built bundle's data.bar) or made by a run-time path of
// the game (kept below with the code that makes it). A type that is not met
// fails.

#include "TestPaths.h"
#include "EndToEndSupport.h"

#include "CFileSystem.h"
#include "CGameObjectManager.h"
#include "IFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace campaigntest {

/// The run-time ids a path of the game makes during play, and that path.
const std::map<int, const char*> kMadeInPlay = {
    {10, "CActor_Bonus::CreateAwardBouns (coins of crates, chests, barrels)"},
    {27, "CActor_Emitter (rolling carriages)"},
    {31, "CActor_Bonus::CreateAwardBouns (hearts)"},
    {32, "CActor_Bonus::CreateAwardBouns (gifts)"},
    {33, "CActor_Emitter (boulders)"},
    {34, "CActor_Emitter (logs)"},
    {44, "CActor_Bonus::CreateAwardBouns (lives)"},
    {62, "CRat_Emitter::CreateEnemys (the rats of rat emitters and holes)"},
    {66, "CActor_Boss_QuibbetZuzzi (the witches he summons)"},
    {139, "CActor_PlatformFloatEmitter"},
    {140, "CActor_PlatformFloatEmitter"},
    {200, "CBoss_Dragon (the stones the hero throws at it)"},
    {202, "CActor_DropStoneEmitter"},
    {208, "CActor_Boss_QuibbetZuzzi (his eggs)"},
    {213, "CEnemy_WitchChain (the shackles a summoned one leaves)"},
    {9979, "CBoss_WitchFly (her lava volleys)"},
    {9980, "CActor_MiniActor (its figure)"},
    {9981, "CEnemy_Cabinet (its scissor fans)"},
    {9982, "CBoss_Elvaria (her afterimages)"},
    {9983, "CEnemy_Wolf (the whirlwind of its howl)"},
    {9984, "CEnemyAI_Range (the fire brand)"},
    {9985, "CActor_GooseFire"},
    {9986, "CActor_FireStoneEmitter"},
    {9987, "CEnemy_Spider (its venom)"},
    {9989, "CEnemy_WitchAttack and CActor_WeaponMother (spiral bolts)"},
    {9990, "CEnemy_WitchBesom (apples)"},
    {9992, "CActor_CrashCarriage (its wheels)"},
    {9994, "CActor_RollBarrelEmitter"},
    {9995, "CEnemyAI_Range (witch lights)"},
    {9996, "CActor_FireBottleEmitter"},
    {9997, "CEnemy_Pumpkin (its burst)"},
    {9998, "CEnemy_VillagerFarmer (the dropped rake)"},
    {9999, "CEnemyAI_Range (thrown stones)"},
    {10000, "CActor_Boss_QuibbetZuzzi (his feathers)"},
    {10001, "CActor_Boss_QuibbetZuzzi and CActor_EleCircle (flash bolts)"},
    {10002, "CActor_Boss_QuibbetZuzzi (his electric ring)"},
    {10003, "CEnemy_WitchStandMagic and CActor_Boss_QuibbetZuzzi (black balls)"},
    {10004, "CActor_Boss_QuibbetZuzzi (his black hole)"},
    {10005, "CActor_Boss_QuibbetZuzzi (his magic witches)"},
};

/// Run-time ids of the caster table that no caller of the game asks for:
/// the unit tests build each through CreateTempActor (BossBoltsTest,
/// ParabolaProjectilesTest), and no stage can place them.
const std::map<int, const char*> kMadeByNoPath = {
    {9988, "CActor_WeaponMother"},
    {9991, "IActor_WeaponFireBall"},
};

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
    std::ifstream in(std::string(THORSK_SOURCE_DIR) + "/Src/Actors/CActorFactory.cpp");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    const std::set<int> levelTypes = caseIds(source, "CActorBase* newLevelActor", "default:");
    const std::set<int> runTimeIds = caseIds(source, "CActorBase::CreateTempActor(int id)", "default:");
    ASSERT_GT(levelTypes.size(), 200u) << "the level table was not found";
    ASSERT_GT(runTimeIds.size(), 40u) << "the run-time table was not found";

    std::vector<int> stages;
    const std::set<int> placed = placedTypes(stages);
    ASSERT_GE(stages.size(), 10u) << "the bundle's stages were not read";

    std::set<int> all = levelTypes;
    all.insert(runTimeIds.begin(), runTimeIds.end());
    std::string unplaced;
    for (int type : all) {
        if (!placed.count(type) && !kMadeInPlay.count(type) && !kMadeByNoPath.count(type))
            unplaced += " " + std::to_string(type);
    }
    EXPECT_EQ("", unplaced) << "types no sample stage places and no run-time path makes";
    for (const auto& [id, path] : kMadeInPlay)
        EXPECT_TRUE(runTimeIds.count(id)) << id << " (" << path << ") is not in the run-time table";
    for (const auto& [id, name] : kMadeByNoPath) {
        EXPECT_TRUE(runTimeIds.count(id)) << id << " (" << name << ") is not in the run-time table";
        EXPECT_FALSE(placed.count(id) || kMadeInPlay.count(id))
            << id << " (" << name << ") is met elsewhere: take it off kMadeByNoPath";
    }
}

} // namespace campaigntest
