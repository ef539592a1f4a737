// Stage status save over the projectile throwers: the lava stone emitters
// and fire-spitting geese of a stage, made by the actor factory from level
// records whose int properties (the interval, speed, gravity and size of
// the emitters' stones, the interval and fan of the geese) are the input's
// first 48 bytes, with a barrel that keeps a record among them and a hero
// that comes and goes. The rest of the input is read as "thorskstatus.sav"
// and applied as the game applies it when a stage is continued; the throwers
// then throw, their stones and balls fly, hit and end, the records are
// applied again as on a respawn, and the stage plays on.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CActorsManager.h"
#include "SFX_PooledParticles.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using statussave::Stage;
using zoz::core::vector3df;

enum { PROPERTY_INTS = 12, PROPERTY_BYTES = 4 * PROPERTY_INTS };

/// A record facing the point `facing`.
fixtures::LevelActor record(int type, std::array<int, 3> position, std::array<int, 3> facing,
                            std::vector<int> properties)
{
    fixtures::LevelActor r = statussave::record(type, position, properties);
    r.direction = facing;
    return r;
}

/// Where the barrel, the one that keeps a record, is in the records.
enum { BARREL = 2 };

std::vector<fixtures::LevelActor> stageRecords(const int* p)
{
    std::vector<fixtures::LevelActor> records = {
        record(190, {0, 1500, 0}, {1000, 1800, 0}, {0, p[0], p[1], p[2], p[3]}),   // emitter, up and along x
        record(190, {-2000, 800, 0}, {-2000, 800, 1000}, {0, p[4], p[5], p[6], p[7]}), // emitter, level
        record(28, {800, 0, 400}, {800, 0, 1400}, {10, 0, 2, 1, 1}),               // barrel
        record(170, {3000, 600, 0}, {3000, 600, 1000}, {0, p[8], p[9]}),              // goose
        record(170, {-3000, 0, -1500}, {-4000, 0, -1500}, {0, p[10], p[11]}),         // goose
    };
    return statussave::numbered(records);
}

/// One way point, one camera route node; the hero collects.
bool build(Stage& stage, const int* properties)
{
    stage.particles<CSfxHitChipParticle>(42, 57);
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    stage.collect = true;
    fixtures::LevelWayPoint a;
    a.id = 0;
    return stage.load(
        fixtures::LevelWriter().actors(stageRecords(properties)).wayPoints({a}).application({}).bytes(), 1);
}

/// The hero walks among the throwers, then far away, then back.
void playOn(Stage& stage)
{
    const vector3df places[] = {{0, 0, 0}, {3000, 0, 500}, {-3000, 0, -1000}, {0, 0, 19000}, {800, 0, 0}};
    for (const vector3df& p : places) {
        stage.hero->m_vPosition = p;
        stage.hero->curPosition = p + vector3df(0, 200, 0);
        stage.frames(12);
    }
}

statussave::StatusFile& file()
{
    static statussave::StatusFile status("status_projectiles");
    return status;
}

/// The properties of the seeds: stones of speed 15 to 30, gravity 0.0049 or
/// the default, thrown every 500 or 800 ms at 120 % and full size; geese
/// spitting every 10 and 20 frames over fans of 3 and 1.
const int kSeedProperties[PROPERTY_INTS] = {30, 49, 500, 120, 15, 0, 800, 0, 10, 3, 20, 1};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    const statussave::LevelEdits edits(input, inputSize);
    const uint8_t* data = edits.rest;
    const size_t size = edits.restSize;
    if (size < PROPERTY_BYTES)
        return 0;
    int properties[PROPERTY_INTS];
    for (int i = 0; i < PROPERTY_INTS; ++i)
        properties[i] = statussave::readInt(data + 4 * i);
    statussave::replay(
        file(), data + PROPERTY_BYTES, size - PROPERTY_BYTES,
        [&](Stage& stage) { return build(stage, properties); },
        [](Stage& stage) {
            playOn(stage);
            // A respawn applies the records read before to what is left.
            stage.actors().LoadStatus();
            playOn(stage);
        });
    return 0;
}

static std::vector<std::string> designedSeeds()
{
    std::vector<std::string> seeds;
    const statussave::Saves saves =
        statussave::saves(file(), [](Stage& stage) { return build(stage, kSeedProperties); }, playOn);
    if (!saves.usable())
        return seeds;
    const std::string props = statussave::intBytes(kSeedProperties, PROPERTY_INTS);
    statussave::addSaves(seeds, saves, props);
    // Each property at 0, 1, -1, the largest and the most negative int.
    for (int i = 0; i < PROPERTY_INTS; ++i)
        for (int value : {0, 1, -1, 0x7FFFFFFF, (int)0x80000000}) {
            int p[PROPERTY_INTS];
            std::memcpy(p, kSeedProperties, sizeof p);
            p[i] = value;
            seeds.push_back(statussave::intBytes(p, PROPERTY_INTS) + saves.fresh);
        }
    // The status cut short in its header and before its last byte; none.
    seeds.push_back(props + saves.fresh.substr(0, CActorsManager::HEADER_SIZE - 1));
    seeds.push_back(props + saves.fresh.substr(0, saves.fresh.size() - 1));
    seeds.push_back(props);
    return seeds;
}

std::vector<std::string> ThorskFuzzSeeds() { return statussave::withLevelEditSeeds(designedSeeds()); }
