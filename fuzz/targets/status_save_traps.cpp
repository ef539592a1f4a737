// Stage status save over the traps: a stage of every trap (the rolling
// hazards and their emitter, the blade rotors, the spears, the fire pit, the
// fire-bottle thrower and the stone droppers) with a few breakables in their
// way, made by the actor factory from level records, on a floor, with a hero
// among them. The input starts with the traps' int properties, as the level
// file would give them: a count byte, then that many little-endian words laid
// over the records' properties in order. The rest is read as
// "thorskstatus.sav" and applied as the game applies it when a stage is
// continued; the traps are set going and play a while, the records are
// applied again as on a respawn (switching off the rollers thrown), and the
// traps play on.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CActorsManager.h"
#include "SFX_PooledParticles.h"

#include <array>
#include <string>
#include <vector>

namespace {

using statussave::Stage;
using zoz::core::vector3df;

fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties = {}, int wayPoint = -1)
{
    return statussave::recordAlongX(type, position, properties, wayPoint);
}

/// The stage's records, in save order: the carriage and the rotors keep a
/// record; the others keep none but are told what is left of the blob all
/// the same.
std::vector<fixtures::LevelActor> stageRecords()
{
    std::vector<fixtures::LevelActor> records = {
        record(27, {0, 0, 0}, {0, 2, 4000, 10}, 0),                       // carriage, stops at the end
        record(33, {0, 0, 0}, {0, 0, 300, 10}, 0),                        // boulder, starts over
        record(34, {3000, 0, 0}, {0, 1, 300, 10}, 0),                     // log, the chain reversed
        record(27, {0, 0, 0}, {0, 4, 300, 10}),                           // carriage on the "roll_end" chain
        record(46, {0, 0, 0}, {0, 1, 0, 800, 5, 4, 3, 0, 2, 500, 5, 4, 5, 2}), // roller emitter
        record(117, {0, 0, 1500}, {0, 0, 20, 0, 3}),                      // rotor, three blades
        record(117, {0, 0, -1500}, {0, 1, 2000, 300, 1}, 0),              // rotor on a route, one blade
        record(178, {-1500, 0, 0}, {0, 60, 120, 300, 0}),                 // spears, rhythmic
        record(179, {-1500, 0, 500}, {0, 0, 120, 300, 1}),                // triggered
        record(180, {-1500, 0, 1000}, {0, 60, 120, 300, 0}),
        record(181, {-1500, 2000, 1500}, {0, 60, 120, 300, 0}),
        record(192, {500, 1000, 0}, {0, 0, 0, 100, 100}),                 // short spears
        record(192, {500, 0, 500}, {0, 1, 0, 100, 100}),
        record(192, {500, 0, -500}, {0, 2, 0, 100, 100}),
        record(138, {1000, 0, 1000}, {0, 200, 0, 0, 10}),                 // fire pit
        record(86, {-1000, 1000, 0}, {0, 3}, 0),                          // fire-bottle thrower
        record(201, {200, 3000, 200}, {0, 0, 0, 120}),                    // stone droppers
        record(201, {-200, 3000, -200}, {0, 0, 100, 120}),
        record(9, {1500, 0, 0}),                                          // a block trunk
        record(28, {1000, 0, 0}, {1000, 0, 0, 0, 0}),                     // a barrel in the way
    };
    return statussave::numbered(records);
}

std::vector<fixtures::LevelWayPoint> stageWayPoints()
{
    auto point = [](int id, std::array<int, 3> at, int next, const char* name = "", int parameter = -1) {
        fixtures::LevelWayPoint p;
        p.id = id;
        p.position = at;
        p.next = next;
        p.name = name;
        p.parameter = parameter;
        return p;
    };
    return {
        point(0, {0, 0, 0}, 1, "WayPoint4", 250), point(1, {1500, 0, 0}, 2, "", 1000), point(2, {3000, 0, 0}, -1),
        point(3, {0, 0, 3000}, 4, "roll_end"), point(4, {2000, 0, 3000}, 5, "roll_start"),
        point(5, {4000, 0, 3000}, -1),
    };
}

/// The traps' properties the input's words go over, in record order and
/// round again.
std::vector<statussave::PropertySlot> propertySlots(std::vector<fixtures::LevelActor>& records)
{
    std::vector<statussave::PropertySlot> slots;
    // The traps' own records only: the breakables in their way keep theirs.
    for (fixtures::LevelActor& r : records)
        for (size_t i = 0; r.type != 9 && r.type != 28 && i < r.properties.size(); ++i)
            slots.push_back({&r.properties[i]});
    return slots;
}

/// The dust, the rollers' smoke and the fire the traps play; the hero
/// stands in the traps' way.
bool build(Stage& stage, const std::vector<fixtures::LevelActor>& records)
{
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    stage.particles<CSfxRollSmokeParticle>(41, 41);
    for (int i = 62; i <= 107; ++i) {
        CSfxBaleFireParticle* fire = new CSfxBaleFireParticle;
        fire->m_pGame = stage.game.get();
        stage.setParticle(i, fire);
    }
    if (!stage.load(statussave::levelWithTrigger(records, stageWayPoints())))
        return false;
    stage.hero->m_vPosition = vector3df(700, 0, 0);
    return true;
}

/// Every trap set going by its script: the rollers, the emitter, the
/// rotors, the triggered spear, the pit, the thrower and the droppers.
void setGoing(Stage& stage)
{
    CActorsManager& list = stage.actors();
    for (int i = 0; i < list.GetLevelActorCount(); ++i) {
        CActorBase* actor = list.FindActor(i);
        if (!actor)
            continue;
        const int type = actor->m_nType;
        if (type == 179)
            actor->METHOD_ACTIVATE(500);
        else if (type != 9 && type != 28)
            actor->METHOD_ACTIVATE(1);
    }
}

/// The stage plays on: set going, and long enough for the carriage to stop
/// at the end of its path and the rotors to turn.
void playOn(Stage& stage)
{
    setGoing(stage);
    stage.frames(40);
}

/// The traps go; a respawn applies the records read before to what is
/// going, and the traps go on.
void goOn(Stage& stage)
{
    setGoing(stage);
    stage.frames(20);
}

const statussave::RecordWords& target()
{
    static statussave::StatusFile file("status_traps");
    static const statussave::RecordWords words{file, stageRecords, propertySlots, build, playOn, goOn, 120};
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
