/*
 * Ties actor types to the end-to-end run whose log must show them being made, and checks one run's
 * log against its share of them. The table is the single source: the check walks it, keeps the
 * rows whose tag equals the caller's, and searches the log text for each type. A row therefore has
 * an effect only when a test passes its exact tag.
 */
#include "MadeInPlay.h"

#include <gtest/gtest.h>

namespace e2e {

const std::vector<MadeInPlay>& madeInPlay()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows run in ascending order of type, one row per type, and give type, maker and run
    // in the order of the struct's fields.
    static const std::vector<MadeInPlay> table = {
        {10, "CActor_Bonus::CreateAwardBouns (coins of crates, chests, barrels, cages)", "guards"},
        {27, "CActor_Emitter (burning carriages)", "guards"},
        {31, "CActor_Bonus::CreateAwardBouns (hearts)", "objects"},
        {32, "CActor_Bonus::CreateAwardBouns (gifts)", "witchfly"},
        {33, "CActor_Emitter (boulders)", "guards"},
        {34, "CActor_Emitter (spiked logs)", "guards"},
        {44, "CActor_Bonus::CreateAwardBouns (lives)", "witchfly"},
        {62, "CRat_Emitter::CreateEnemys (the rats of rat emitters and holes)", "stage"},
        {66, "CActor_Boss_QuibbetZuzzi (the witches he summons)", "villain-defeat"},
        {139, "CActor_PlatformFloatEmitter", "platforms"},
        {140, "CActor_PlatformFloatEmitter", "platforms"},
        {200, "CBoss_Dragon (the stones the hero throws at it)", "dragon"},
        {202, "CActor_DropStoneEmitter", "guards"},
        {208, "CActor_Boss_QuibbetZuzzi (his eggs)", "villain-defeat"},
        {213, "CEnemy_WitchChain (the shackles a summoned one leaves)", "villain-phases"},
        {9979, "CBoss_WitchFly (her lava volleys)", "witchfly"},
        {9980, "CActor_MiniActor (its figure)", "critters"},
        {9981, "CEnemy_Cabinet (its scissor fans)", "witches"},
        {9982, "CBoss_Elvaria (her afterimages)", "princess"},
        {9983, "CEnemy_Wolf (the whirlwind of its howl)", "component"},
        {9984, "CEnemyAI_Range (the fire brand)", "witchfly"},
        {9985, "CActor_GooseFire (its line fire stones)", "critters"},
        {9986, "CActor_FireStoneEmitter", "critters"},
        {9987, "CEnemy_Spider (its venom)", "critters"},
        {9989, "CEnemy_WitchAttack and CActor_WeaponMother (spiral bolts)", "component"},
        {9990, "CEnemy_WitchBesom (apples)", "witches"},
        {9992, "CActor_CrashCarriage (its wheels)", "level6"},
        {9994, "CActor_RollBarrelEmitter", "objects"},
        {9995, "CEnemyAI_Range (witch lights)", "campaign-level5"},
        {9996, "CActor_FireBottleEmitter", "level6"},
        {9997, "CEnemy_Pumpkin (its burst)", "witches"},
        {9998, "CEnemy_VillagerFarmer (the dropped rake)", "stage"},
        {9999, "CEnemyAI_Range (thrown stones)", "farm"},
        {10000, "CActor_Boss_QuibbetZuzzi (his feathers)", "villain-defeat"},
        {10001, "CActor_Boss_QuibbetZuzzi and CActor_EleCircle (flash bolts)", "villain-defeat"},
        {10002, "CActor_Boss_QuibbetZuzzi (his electric ring)", "villain-defeat"},
        {10003, "CEnemy_WitchStandMagic and CActor_Boss_QuibbetZuzzi (black balls)", "villain-defeat"},
        {10004, "CActor_Boss_QuibbetZuzzi (his black hole)", "villain-phases"},
        {10005, "CActor_Boss_QuibbetZuzzi (his magic witches)", "villain-defeat"},
    };
    return table;
}

// Finding a line once anywhere in the log is enough; order and number of creations are not
// checked.
void expectMadeInPlay(const std::string& log, const std::string& tag)
{
    int checked = 0;
    for (const MadeInPlay& m : madeInPlay()) {
        // Compares the text, whole and case-sensitive: "villain-phases" selects 213 and 10004 but
        // none of the "villain-defeat" rows.
        if (tag != m.run)
            continue;
        ++checked;
        // The words on both sides of the number keep type 10 from matching "actor type 10000
        // made". A missing type does not stop the loop, so one run reports all its missing types.
        EXPECT_NE(std::string::npos, log.find("actor type " + std::to_string(m.type) + " made"))
            << "the run made no " << m.type << " (" << m.maker << ")";
    }
    // Without this count a misspelt tag would skip every row and pass unnoticed.
    EXPECT_GT(checked, 0) << "no type is made by the run " << tag;
}

} // namespace e2e
