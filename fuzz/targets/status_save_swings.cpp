// Stage status save over the swinging, climbing, line-drawn and scenery
// objects: a stage of a light-beam puzzle, the scenery kinds that keep a
// record (the blocking stone, the robin, the barrier) and the light ball,
// beside swing points, a rope, a wall, an iron ball, an ogre, birds, smoke
// and a fountain that keep none, made by the actor factory from level
// records on a floor, with a hero among them. The first 32 bytes of the
// input are eight int properties of the level's records (the light ball's
// size, the barrier's box, the iron ball's chain, the wall's size, the
// rope's kinds and the mirror's turnability); the rest is read as
// "thorskstatus.sav" and applied as the game applies it when a stage is
// continued, the stage plays on (the puzzle lit and turned, the ball burst,
// the trunk and stone shattered, the hero on the swing and the rope), the
// records are applied again as on a respawn, and the stage plays on again.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CActor_Bubble.h"
#include "CActor_Deck.h"
#include "CActor_LaserAid.h"
#include "CActor_Rope.h"
#include "CActor_SwingPoint.h"
#include "CActorsManager.h"
#include "SFX_PooledParticles.h"

#include <array>
#include <string>
#include <vector>

namespace {

using statussave::numbered;
using statussave::record;
using statussave::Stage;
using zoz::core::vector3df;

/// The eight properties the input gives the records, in input order.
enum { BALL_SIZE, BARRIER_X, BARRIER_Y, CHAIN_MODE, CHAIN_LENGTH, WALL_WIDTH, ROPE_SLIDE, MIRROR_TURNABLE,
       PROPERTY_COUNT };
const std::array<int, PROPERTY_COUNT> kProperties = {100, 500, 3000, 0, 600, 1000, 1, 1};

/// A record facing the point `direction`.
fixtures::LevelActor aimed(int type, std::array<int, 3> position, std::array<int, 3> direction,
                           std::vector<int> properties = {}, int wayPoint = -1)
{
    fixtures::LevelActor r = record(type, position, properties, wayPoint);
    r.direction = direction;
    return r;
}

/// Where the stage's objects are in its records (the save's order).
enum { SOURCE, MIRROR_A, MIRROR_B, HOURGLASS, STONE, ROBIN, BARRIER, TRUNK, BALL, SWING, ROPE, WALL, CHAIN, OGRE,
       DOOR, BIRD, SMOKE, FOUNTAIN, TREE };

/// A puzzle whose beam runs from the source along +x to two mirrors and on
/// to the hourglass (the records' z reversed, as the level files keep it),
/// then the scenery that keeps a record, the light ball and the rest.
std::vector<fixtures::LevelActor> stageRecords(const std::array<int, PROPERTY_COUNT>& p)
{
    std::vector<fixtures::LevelActor> records = {
        aimed(135, {0, 0, 0}, {1000, 0, 0}),
        aimed(136, {2000, 0, 0}, {1293, 0, -707}, {0, p[MIRROR_TURNABLE]}),
        aimed(136, {2000, 0, -2000}, {1293, 0, -1293}, {0, 1}),
        aimed(137, {0, 0, -2000}, {1000, 0, -2000}),
        record(40, {-3000, 0, 0}, std::vector<int>{-1}),
        record(261, {-3000, 0, 3000}),
        record(257, {3000, 0, 3000}, {0, p[BARRIER_X], p[BARRIER_Y], 100}),
        record(9, {-1000, 0, 3000}),
        record(191, {1000, 0, 1000}, {0, p[BALL_SIZE]}),
        record(105, {4000, 0, 0}),
        record(162, {0, 0, 0}, {0, p[ROPE_SLIDE], 1}, 0),
        record(106, {-4000, 0, 0}, {0, p[WALL_WIDTH], 3000}),
        record(100, {0, 0, 4000}, {0, p[CHAIN_MODE], p[CHAIN_LENGTH], 30, 10}),
        record(246, {4000, 0, 4000}),
        record(230, {-4000, 0, 4000}),
        record(49, {0, 0, -4000}),
        record(94, {1000, 0, -4000}),
        record(238, {2000, 0, -4000}, std::vector<int>{3}),
        record(2, {3000, 0, -4000}),
    };
    return numbered(records);
}

/// The hit chips the objects play; the objects are drawn every frame.
bool build(Stage& stage, const std::array<int, PROPERTY_COUNT>& properties)
{
    stage.particles<CSfxHitChipParticle>(42, 57);
    stage.renderActors = true;
    fixtures::LevelWayPoint a, b;
    a.id = 0;
    a.next = 1;
    a.position = {-2000, 0, -1000};
    b.id = 1;
    b.position = {2000, 0, -1000};
    return stage.load(fixtures::LevelWriter()
                          .actors(stageRecords(properties))
                          .wayPoints({a, b})
                          .application({})
                          .bytes());
}

/// The stage plays on: the source switched on and a mirror turned, the
/// light ball burst, the trunk and the stone shattered, the barrier closed,
/// the hero on the swing and then on the rope.
void playOn(Stage& stage)
{
    if (CActor_LaserAid* source = stage.at<CActor_LaserAid>(SOURCE))
        source->METHOD_ACTIVATE(1);
    stage.frames(2);
    if (CActor_LaserAid* mirror = stage.at<CActor_LaserAid>(MIRROR_B))
        for (int i = 0; i < 3; ++i)
            mirror->RotateMirror(vector3df(0, 1, 0), 0.01f);
    if (CActorBase* ball = stage.actors().FindActor(BALL))
        ball->METHOD_ACTIVATE(0);
    if (CActor_Deck* trunk = stage.at<CActor_Deck>(TRUNK))
        trunk->SetBlockTrunkDestoryed();
    if (CActor_Deck* stone = stage.at<CActor_Deck>(STONE))
        stone->SetCinematicState(2);
    if (CActorBase* barrier = stage.actors().FindActor(BARRIER))
        barrier->METHOD_ACTIVATE(1);
    if (CActor_SwingPoint* swing = stage.at<CActor_SwingPoint>(SWING)) {
        stage.hero->swingActor = swing;
        stage.hero->state = HERO_STATE_SWING;
        swing->EnterState(CActor_SwingPoint::STATE_SWINGING);
        swing->AccelerateSwingAngleSpeed(1);
    }
    stage.frames(3);
    if (CActorBase* rope = stage.actors().FindActor(ROPE)) {
        stage.hero->swingActor = rope;
        stage.hero->state = HERO_STATE_ROPE;
    }
    stage.frames(2);
}

statussave::StatusFile& file()
{
    static statussave::StatusFile status("status_swings");
    return status;
}

const size_t kPropertyBytes = 4 * PROPERTY_COUNT;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    const statussave::LevelEdits edits(input, inputSize);
    const uint8_t* data = edits.rest;
    const size_t size = edits.restSize;
    if (size < kPropertyBytes)
        return 0;
    std::array<int, PROPERTY_COUNT> properties;
    for (int i = 0; i < PROPERTY_COUNT; ++i)
        properties[(size_t)i] = statussave::readInt(data + 4 * i);
    statussave::replay(
        file(), data + kPropertyBytes, size - kPropertyBytes,
        [&](Stage& stage) { return build(stage, properties); },
        [](Stage& stage) {
            statussave::playAndRespawn(stage, playOn);
            playOn(stage);
        });
    return 0;
}

static std::vector<std::string> designedSeeds()
{
    std::vector<std::string> seeds;
    const statussave::Saves saves =
        statussave::saves(file(), [](Stage& stage) { return build(stage, kProperties); }, playOn);
    if (!saves.usable())
        return seeds;
    const std::string props = statussave::intBytes(kProperties);
    statussave::addSaves(seeds, saves, props);
    statussave::addWordSeeds(seeds, saves, props);
    // Each property at the same odd values over the played save.
    for (int p = 0; p < PROPERTY_COUNT; ++p)
        for (uint32_t value : statussave::oddWords()) {
            std::array<int, PROPERTY_COUNT> odd = kProperties;
            odd[(size_t)p] = (int)value;
            seeds.push_back(statussave::intBytes(odd) + saves.played);
        }
    // Cut short in the header, in the records and before the last byte;
    // only the properties.
    statussave::addCutSeeds(seeds, saves, props);
    seeds.push_back(props);
    return seeds;
}

std::vector<std::string> ThorskFuzzSeeds() { return statussave::withLevelEditSeeds(designedSeeds()); }
