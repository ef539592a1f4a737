// Stage status save over the witches' stage enemies: a witch on a broom, a
// witch on foot, pumpkins hopping along a route and on the spot, a rolling
// wheel, a snapping plant, a skull on a chain, the two walking plants, a
// shackle witch and a cabinet walking its way points, made by the actor factory from level records, on a floor, with a hero
// among them. The input's first 36 bytes are nine of the records' int
// properties, as the level file gives them; the rest is read as
// "thorskstatus.sav" and applied as the game applies it when a stage is
// continued. The enemies run a few frames and are hit, the records are
// applied again as on a respawn, and they run on with the hero among them.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CActorsManager.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "SFX_PooledParticles.h"

#include <array>
#include <string>
#include <vector>

namespace {

using zoz::core::vector3df;
using statussave::numbered;
using statussave::record;
using statussave::Stage;

/// The int properties the input may set, in its first bytes: the hopping
/// pumpkin's life and mode, the plant's, the skull's and the walking
/// plants' lives, the witches' life, the broom witch's start mode and the
/// witches' attack pause.
enum { PROPERTIES = 9 };
typedef std::array<int, PROPERTIES> Properties;
const Properties kDefaults = {3, 0, 1, 1, 4, 4, 5, 1, 15};

/// Where the enemies are in the stage's records, in save order.
enum {
    PUMPKIN,
    PUMPKIN_ON_THE_SPOT,
    PLANT,
    SKULL,
    WOOD,
    WOOD2,
    WITCH,
    GROUND_WITCH,
    WHEEL,
    LOST_WHEEL,
    SHACKLE_WITCH,
    CABINET,
};

std::vector<fixtures::LevelActor> stageRecords(const Properties& p)
{
    std::vector<fixtures::LevelActor> records = {
        record(64, {0, 0, 0}, {p[0], 0, 0, 0, 0, 0, p[1]}, 0),     // pumpkin on a route
        record(64, {-800, 0, 400}, {p[0], 0, 0, 0, 0, 0, 2}),       // pumpkin jumping on the spot
        record(63, {600, 0, 0}, {p[2], 0, 1}),                      // snapping plant
        record(102, {-600, 0, 0}, {p[3], 0, 1}),                    // skull on a chain
        record(97, {0, 0, 900}, {p[4], 0, 1}),                      // walking plant
        record(98, {300, 0, 900}, {p[5], 0, 1}),                    // the other walking plant
        record(103, {0, 1000, -1500}, {p[6], 1, 2, 0, 0, 0, p[7], 800, 4000, p[8], 2, 1}), // witch on a broom
        record(66, {-900, 0, -300}, {p[6], 0, 1, 0, 0, 0, 3000, p[8]}),  // witch on foot
        record(65, {0, 0, -600}, {}, 2),                            // wheel on a route
        record(65, {900, 0, -600}, {}),                             // wheel without a way point
        record(104, {500, 0, -900}, {p[6], 0, 0, 0, 0, 0, 0, 600}),  // shackle witch
        record(101, {-1500, 0, 900}, {p[6], 0, 0, 0, 0, 1500}, 4),   // cabinet on its way points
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
        {{0, 0, 0}, 1, 100}, {{1200, 0, 0}, -1, 100},       // the pumpkin's route
        {{0, 0, -600}, 3, 0}, {{-1200, 0, -600}, -1, 200},  // the wheel's route
        {{-1500, 0, 900}, 5, 0}, {{-300, 0, 900}, 6, 0}, {{-900, 0, 1800}, 4, 0}, // the cabinet's loop
    };
    std::vector<fixtures::LevelWayPoint> out;
    for (size_t i = 0; i < sizeof(points) / sizeof(points[0]); ++i)
        out.push_back(statussave::wayPoint((int)i, points[i].at, points[i].next, points[i].parameter));
    return out;
}

/// The hit chips and the dust the enemies play, in a running challenge;
/// every enemy knows how far the hero is from the start.
bool build(Stage& stage, const Properties& properties)
{
    stage.particles<CSfxHitChipParticle>(42, 57);
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    stage.game->m_pGamePlay->m_bChallengeRunning = 1;
    if (!stage.load(
            fixtures::LevelWriter().actors(stageRecords(properties)).wayPoints(wayPoints()).application({}).bytes()))
        return false;
    stage.measureHeroDistances();
    return true;
}

/// The stage plays on with the hero among the enemies: each is hit once
/// (the pumpkins are set off or burst), the clips end and they run on.
void playOn(Stage& stage)
{
    stage.hero->m_vPosition = vector3df(0, 0, 300);
    stage.frames(4);
    for (int i : {PUMPKIN, PUMPKIN_ON_THE_SPOT, PLANT, SKULL, WOOD, WOOD2, WITCH, GROUND_WITCH, SHACKLE_WITCH, CABINET}) {
        CActorBase* enemy = stage.actors().FindActor(i);
        ATTACK_PARAM hit;
        hit.kind = i % 4;
        hit.damage = 2;
        hit.attacker = stage.hero;
        if (enemy && enemy->IsActivate() && enemy->IsAttackAble(0))
            enemy->BeAttacked(&hit);
    }
    stage.frames(20);
    for (int i = 0; i < stage.actors().GetLevelActorCount(); ++i)
        if (CActorBase* enemy = stage.actors().FindActor(i))
            enemy->m_bAnimEnded = 1;
    stage.frames(30);
}

const statussave::LeadingInts<PROPERTIES>& target()
{
    static statussave::StatusFile file("status_witches");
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
