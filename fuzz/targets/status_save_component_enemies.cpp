// Stage status save over the component-driven enemies: a stage of the
// cook, pig, wolf, cleaner, porcupine, statue soldier, porter, the four
// skeletons and the lightning witch, made by the actor factory from level
// records, on a floor, with a hero among them. The input starts with the
// enemies' int properties, as the level file would give them: a count byte,
// then that many little-endian words laid over the records' properties in
// order. The rest is read as
// "thorskstatus.sav" and applied as the game applies it when a stage is
// continued; the enemies play a while (the hero walks among them and
// strikes each once), the records are applied again as on a respawn, and
// they play on.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CActorsManager.h"
#include "SFX_PooledParticles.h"

#include <string>
#include <vector>

namespace {

using zoz::core::vector3df;
using statussave::numbered;
using statussave::Stage;

/// The enemies face along +x.
fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties = {}, int wayPoint = -1)
{
    return statussave::recordAlongX(type, position, properties, wayPoint);
}

/// The stage's records, in save order: every enemy but the statue keeps
/// one; the statue is told what is left of the blob all the same.
std::vector<fixtures::LevelActor> stageRecords()
{
    std::vector<fixtures::LevelActor> records = {
        record(120, {0, 0, 0}, {10, 0, 1, -1, 0, 3000, 100, 40, 500}, 0), // cook on the loop
        record(210, {1000, 0, 0}, {10, 0, 1, -1, 0, 1500}, 3),            // pig and its fire
        record(211, {-1000, 0, 0}, {10, 0, 1, -1, 0, 1500, 500}, 3),      // wolf and its wind
        record(122, {0, 0, 1000}, {10, 0, 1, -1, 0, 0, 100}),             // cleaner
        record(189, {0, 0, -1000}, {10, 0, 1, -1, 0, 0, 0, 1000}),        // porcupine
        record(119, {2000, 0, 0}, {0, 15, 100}),                          // statue soldier
        record(134, {0, 0, 0}, {10, 0, 1, -1, 0, 1500, 100, 30}, 0),       // porter on the loop
        record(158, {-2000, 0, 0}, {10, 0, 1, -1, 0, 1500, 800, 2000}),   // skeleton defender
        record(159, {-2000, 0, 1500}, {10, 0, 1, -1, 0, 0, 800}),         // rogue
        record(160, {2000, 0, 1500}, {10, 0, 1, -1, 0, 1500, 800}),       // swordsman
        record(161, {2000, 0, -1500}, {10, 0, 1, -1, 0, 0, 800, 1500}),   // mage
        record(107, {-2000, 0, -1500}, {10, 0, 1, -1, 0}),                // lightning witch
    };
    return numbered(records);
}

std::vector<fixtures::LevelWayPoint> stageWayPoints()
{
    using statussave::wayPoint;
    // A loop of three, then an open path of three.
    return {wayPoint(0, {1500, 0, 0}, 1), wayPoint(1, {1500, 0, 1500}, 2), wayPoint(2, {0, 0, 1500}, 0),
            wayPoint(3, {0, 0, 0}, 4),    wayPoint(4, {2000, 0, 0}, 5),    wayPoint(5, {4000, 0, 0}, -1)};
}

/// The dust and the hit chips the enemies play; a trigger; the hero stands
/// beside the cook's loop.
bool build(Stage& stage, const std::vector<fixtures::LevelActor>& records)
{
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    stage.particles<CSfxHitChipParticle>(42, 57);
    if (!stage.load(statussave::levelWithTrigger(records, stageWayPoints())))
        return false;
    stage.hero->m_vPosition = vector3df(700, 0, 0);
    return true;
}

/// The hero strikes each enemy once, as his blows reach them through the
/// actors manager.
void strikeAll(Stage& stage)
{
    CActorsManager& list = stage.actors();
    for (int i = 0; i < list.GetLevelActorCount(); ++i) {
        CActorBase* actor = list.FindActor(i);
        if (!actor || !actor->IsActivate() || !actor->IsAttackAble(0))
            continue;
        ATTACK_PARAM blow;
        blow.kind = i % 4;
        blow.damage = 5;
        blow.attacker = stage.hero;
        actor->BeAttacked(&blow);
    }
}

/// The stage plays on: the hero goes from one enemy to the next, then
/// strikes them all.
void playOn(Stage& stage)
{
    const vector3df walk[] = {{0, 0, 300}, {1200, 0, 0}, {-1200, 0, 0}, {-2000, 0, 1300}, {2000, 0, -1300}};
    for (const vector3df& at : walk) {
        stage.hero->m_vPosition = at;
        stage.hero->curPosition = at;
        stage.frames(12);
    }
    strikeAll(stage);
    stage.frames(20);
}

/// The input's words go over the enemies' properties, in record order and
/// round again. The enemies play; a respawn applies the records read before
/// to what is going, and they play on.
const statussave::RecordWords& target()
{
    static statussave::StatusFile file("status_component_enemies");
    static const statussave::RecordWords words{file, stageRecords, statussave::allSlots, build, playOn, playOn, 120};
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    const statussave::LevelEdits edits(input, inputSize);
    const uint8_t* data = edits.rest;
    const size_t size = edits.restSize;
    target().replay(data, size);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds() { return statussave::withLevelEditSeeds(target().seeds()); }
