// Stage status save over the platforms: a stage of every platform, raft,
// boat, board, bounce object and pad, made by the actor factory from level
// records on a floor, with the hero standing on the first platform. The
// first bytes of the input are ints that stand in for some of the records'
// properties (as the level file gives them: whether a platform waits for the
// hero, a board's end, an emitter's kinds, a circle's rate, a row's box
// count, a boat's mode, a pillar's start and a plank's kind); the rest is
// read as "thorskstatus.sav" and applied as the game applies it when a stage
// is continued. The stage then plays on, the records are applied again as on
// a respawn, every object is switched on and the stage plays on.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CAIManager.h"
#include "CActorsManager.h"
#include "SFX_PooledParticles.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using statussave::Stage;
using zoz::core::vector3df;

enum { STARTS_MOVING, BOARD_END, EMITTER_KINDS, CIRCLE_RATE, BOX_COUNT, BOAT_MODE, PILLAR_START, PLANK_KIND, CHOICES };
const int kDefaults[CHOICES] = {0, 1, 2, 40, 3, 1, 0, 1};
const size_t kPrefix = 4 * CHOICES;

fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties = {}, int wayPoint = -1)
{
    return statussave::recordAlongX(type, position, properties, wayPoint);
}

fixtures::LevelWayPoint point(int id, std::array<int, 3> at, int next, int parameter = 0)
{
    fixtures::LevelWayPoint p;
    p.id = id;
    p.position = at;
    p.next = next;
    p.parameter = parameter;
    return p;
}

/// Where some of the stage's objects are in its records.
enum { PLATFORM = 0, RAFT = 2, EMITTER = 4, BOAT = 8, TRUNK = 17 };

/// The stage's records with the level's choices c.
std::vector<fixtures::LevelActor> stageRecords(const int* c)
{
    std::vector<fixtures::LevelActor> records = {
        record(37, {0, 300, 0}, {0, 0, c[STARTS_MOVING], 100}, 0),      // platform waiting for the hero
        record(37, {0, 300, 3000}, {0, 0, 1, 120}, 2),                  // platform moving from the start
        record(151, {3000, 0, 0}, {0, 0, 50}),                          // raft
        record(139, {0, 200, -3000}, {0, c[BOARD_END], 500}, 4),        // floating board
        record(141, {0, 200, -3000}, {0, c[EMITTER_KINDS], 500, 600}, 4), // its emitter
        record(115, {-6000, 0, 0}, {0, 30}),                            // spinning circles
        record(123, {-9000, 0, 0}, {0, c[CIRCLE_RATE]}),
        record(118, {6000, 2000, 0}, {0, 0, 0, c[BOX_COUNT], 1000, 100, 1}), // rising boxes
        record(90, {0, 0, 6000}, {0, c[BOAT_MODE], 250}, 6),            // boat
        record(19, {3000, 0, 3000}),                                    // lotus
        record(171, {-3000, 1200, 3000}, {0, 300, 300, 200, c[PILLAR_START]}), // pillar
        record(153, {-3000, 200, -3000}, {0, c[PLANK_KIND], 1000, 120, 100}),  // plank
        record(184, {3000, 500, -3000}, {0, 300, 600, 400}),            // sinking board
        record(54, {9000, 0, 0}),                                       // bumper
        record(142, {9000, 0, 3000}),                                   // chair
        record(237, {9000, 0, -3000}),                                  // small leaves
        record(229, {12000, 0, 0}),                                     // speed-up pad
        record(39, {12000, 0, 3000}),                                   // trunk
        record(37, {-12000, 300, 0}, {0, 0, 0, 100}),                   // platform without a route
    };
    return statussave::numbered(records);
}

std::vector<fixtures::LevelWayPoint> stageWayPoints()
{
    return {point(0, {0, 300, 0}, 1, 5),        point(1, {2000, 300, 0}, -1, 10),
            point(2, {0, 300, 3000}, 3, 0),     point(3, {2000, 300, 3000}, -1, 3),
            point(4, {0, 200, -3000}, 5),       point(5, {2000, 200, -3000}, -1),
            point(6, {0, 0, 6000}, 7),          point(7, {2000, 0, 6000}, 8),
            point(8, {2000, 0, 8000}, -1)};
}

/// The hero waits at `p`, on the ground below it.
void stand(Stage& stage, const vector3df& p)
{
    stage.hero->state = HERO_STATE_WAIT;
    stage.hero->speed = 0;
    stage.hero->m_vPosition = p;
    stage.hero->PutOnGround();
}

/// The hero on the first platform; in every frame he keeps to his ground
/// before the objects move, and collects after them.
bool build(Stage& stage, const int* choices)
{
    stage.particles<CSfxHitChipParticle>(42, 57);
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    stage.hero->m_pBackGround = stage.ai->m_pBackGround;
    stage.collect = true;
    stage.beforeFrame = [&stage] {
        stage.hero->speed = 0;
        stage.hero->MoveHero();
    };
    if (!stage.load(fixtures::LevelWriter()
                        .actors(stageRecords(choices))
                        .wayPoints(stageWayPoints())
                        .application({})
                        .bytes()))
        return false;
    stand(stage, vector3df(100, 300, 0));
    return true;
}

/// The stage plays on: the hero rides the first platform, the emitter and
/// the trunk are switched on, the raft held, then frames.
void playOn(Stage& stage)
{
    CActorsManager& list = stage.actors();
    stand(stage, vector3df(100, 300, 0));
    list.FindActor(EMITTER)->METHOD_ACTIVATE(1);
    list.FindActor(TRUNK)->METHOD_ACTIVATE(1);
    list.FindActor(RAFT)->METHOD_ACTIVATE(0);
    stage.frames(12);
}

statussave::StatusFile& file()
{
    static statussave::StatusFile status("status_platforms");
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    const statussave::LevelEdits edits(input, inputSize);
    const uint8_t* data = edits.rest;
    size_t size = edits.restSize;
    int choices[CHOICES];
    std::memcpy(choices, kDefaults, sizeof choices);
    if (size >= kPrefix) {
        for (int i = 0; i < CHOICES; ++i)
            choices[i] = statussave::readInt(data + 4 * i);
        data += kPrefix;
        size -= kPrefix;
    }
    statussave::replay(
        file(), data, size, [&](Stage& stage) { return build(stage, choices); },
        [](Stage& stage) {
            statussave::playAndRespawn(stage, playOn);
            // Every object switched on, and on again.
            CActorsManager& list = stage.actors();
            for (int i = 0; i < list.GetLevelActorCount(); ++i)
                if (CActorBase* actor = list.FindActor(i)) {
                    actor->METHOD_ACTIVATE(1);
                    actor->METHOD_ACTIVATE(1);
                }
            stage.frames(6);
        });
    return 0;
}

static std::vector<std::string> designedSeeds()
{
    std::vector<std::string> seeds;
    const statussave::Saves saves =
        statussave::saves(file(), [](Stage& stage) { return build(stage, kDefaults); }, playOn);
    if (!saves.usable())
        return seeds;
    const std::string prefix = statussave::intBytes(kDefaults, CHOICES);
    statussave::addSaves(seeds, saves, prefix);
    statussave::addWordSeeds(seeds, saves, prefix);
    // The level's choices at their edges: a platform moving from the start,
    // boxes of none and too many, a plank of no kind, odd modes and rates.
    const int edges[][CHOICES] = {
        {1, 1, 2, 40, 3, 1, 0, 1},  {0, 0, 1, 0, 0, 0, 1, 2},         {0, 7, 9, 720, 7, 2, 5, 0},
        {0, 1, 2, -90, -1, 9, 1, 5}, {0, 1, 0, 0x7FFFFFFF, 6, 1, 0, 4}, {0, 1, 2, 40, 1, 1, 0, 3},
    };
    for (const auto& e : edges)
        seeds.push_back(statussave::intBytes(e, CHOICES) + saves.fresh);
    // Cut short in the header, in the records and before the last byte; one byte.
    statussave::addCutSeeds(seeds, saves, prefix);
    seeds.push_back(std::string(1, '\x01'));
    return seeds;
}

std::vector<std::string> ThorskFuzzSeeds() { return statussave::withLevelEditSeeds(designedSeeds()); }
