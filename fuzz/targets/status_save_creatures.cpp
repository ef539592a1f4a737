// Stage status save over the small creatures: a stage of the bats, the
// hanging spider and the rolling boulder (which keep records in the save),
// a bat and a boulder without a way to go, and the leaping fish, the wall
// lizard and a rat hole (which keep none), made by the actor factory from
// level records, on a floor, with a hero among them. The input's first 40
// bytes are ten of the records' int properties, as the level file gives
// them; the rest is read as "thorskstatus.sav" and applied as the game
// applies it when a stage is continued. The creatures run a few frames, are
// frightened, hit and set rolling, the records are applied again as on a
// respawn, and they run on with the hero among them.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CActorsManager.h"
#include "CEnemy_Bats.h"
#include "CEnemy_Spider.h"
#include "CGamePlay.h"
#include "CGame.h"
#include "SFX_PooledParticles.h"

#include <array>
#include <string>
#include <vector>

namespace {

using statussave::numbered;
using statussave::record;
using statussave::Stage;
using zoz::core::vector3df;

/// The int properties the input may set, in its first bytes: the bat's
/// scale, detect radius and leash, the spider's detect radius and drop
/// delay, the boulder's speed, the fish's trigger distance, delay and arc,
/// the lizard's pause.
enum { PROPERTIES = 10 };
typedef std::array<int, PROPERTIES> Properties;
const Properties kDefaults = {100, 3000, 2000, 2000, 500, 100, 2000, 600, 50, 300};

/// Where the creatures are in the stage's records, in save order: those
/// that keep a record first.
enum { BAT, SPIDER, BOULDER, LOST_BAT, STUCK_BOULDER, FISH, LIZARD, RAT_HOLE };

std::vector<fixtures::LevelActor> stageRecords(const Properties& p)
{
    std::vector<fixtures::LevelActor> records = {
        record(177, {0, 500, 0}, {0, p[0], p[1], p[2]}, 0),          // bat on a loop
        record(187, {600, 1000, 0}, {0, 0, 0, 0, 0, p[3], p[4]}),    // spider
        record(221, {-2000, 0, 500}, {0, 0, p[5]}, 3),               // boulder on a chain
        record(177, {-300, 800, 0}, {0, p[0], p[1], p[2]}),          // bat without a way point
        record(221, {2000, 0, 0}, {0, 0, p[5]}, 5),                  // boulder at its chain's end
        record(199, {-600, 0, 0}, {0, p[6], p[7], p[8]}, 6),         // fish
        record(204, {0, 0, 800}, {0, 0, p[9]}, 8),                   // lizard
        record(242, {0, 0, -800}, {}),                               // rat hole
    };
    return numbered(records);
}

std::vector<fixtures::LevelWayPoint> wayPoints()
{
    struct Point {
        std::array<int, 3> at;
        int next;
        int parameter;
    };
    const Point points[] = {
        {{0, 500, 0}, 1, 0}, {{1000, 500, 0}, 2, 0}, {{1000, 500, -1000}, 0, 0},   // the bat's loop
        {{-2000, 0, 500}, 4, 0}, {{-500, 0, 500}, 5, 0}, {{1500, 0, 500}, -1, 0},  // the boulder's chain
        {{-400, 0, 0}, 7, 0}, {{-1200, 0, 0}, -1, 0},                              // the fish's targets
        {{0, 0, 800}, 9, 40}, {{0, 600, 800}, 10, 60}, {{600, 600, 800}, -1, 0},   // the lizard's wall
    };
    std::vector<fixtures::LevelWayPoint> out;
    for (size_t i = 0; i < sizeof(points) / sizeof(points[0]); ++i)
        out.push_back(statussave::wayPoint((int)i, points[i].at, points[i].next, points[i].parameter));
    return out;
}

/// The creatures in a running challenge (the rat hole's figures rise in
/// one), every one told how far the hero is.
bool build(Stage& stage, const Properties& properties)
{
    stage.game->m_pGamePlay->m_bChallengeRunning = 1;
    stage.particles<CSfxHitChipParticle>(42, 57);
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    if (!stage.load(fixtures::LevelWriter()
                        .actors(stageRecords(properties))
                        .wayPoints(wayPoints())
                        .application({})
                        .bytes()))
        return false;
    stage.measureHeroDistances();
    return true;
}

/// The stage plays on with the hero among the creatures: the bats are
/// frightened away by his roar, the spider is hit and bursts, the boulder
/// rolls into him and shatters.
void playOn(Stage& stage)
{
    stage.hero->m_vPosition = vector3df(0, 0, 300);
    stage.frames(4);
    for (int i : {BAT, LOST_BAT})
        if (CEnemy_Bats* bat = stage.at<CEnemy_Bats>(i))
            bat->SetEnemyState(11, 0);
    if (CEnemy_Spider* spider = stage.at<CEnemy_Spider>(SPIDER))
        spider->BeAttacked(nullptr);
    for (int i : {BOULDER, STUCK_BOULDER})
        if (CActorBase* boulder = stage.actors().FindActor(i))
            boulder->METHOD_ACTIVATE(1);
    stage.hero->m_vPosition = vector3df(-500, 0, 500);
    stage.frames(30);
    for (int i : {BAT, LOST_BAT})
        if (CActorBase* bat = stage.actors().FindActor(i))
            bat->m_bAnimEnded = 1;
    stage.frames(12);
}

const statussave::LeadingInts<PROPERTIES>& target()
{
    static statussave::StatusFile file("status_creatures");
    static const statussave::LeadingInts<PROPERTIES> ints{file, kDefaults, build, playOn, statussave::walkThrough};
    return ints;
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
