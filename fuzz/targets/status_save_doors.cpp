// Stage status save over the gates, switches and ogres: a stage of one of
// each (the prison switch and door, the castle gate, both stone doors, the
// sliding door, the quick-time-event reactor, the ogre of every kind and the
// ogre cage), made by the actor factory from level records, on a floor, with
// a hero among them. The input's first bytes are int properties of the
// records, as a level file may give any; the rest is read as
// "thorskstatus.sav" and applied as the game applies it when a stage is
// continued. The objects then run frames with their clips ending, the stage
// plays on (roars, commands, drops, a quick-time event), the records are
// applied again as on a respawn, and the hero meets the objects.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "ActorPatterns.h"
#include "CActor_OgreCage.h"
#include "CActor_Ogres.h"
#include "CActorsManager.h"
#include "ClipModel.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"

#include <array>
#include <string>
#include <vector>

namespace {

using statussave::numbered;
using statussave::record;
using statussave::Stage;
using zoz::core::vector3df;

/// A plain node of a figure.
class Piece : public zoz::scene::ISceneNode {
public:
    explicit Piece(const vector3df& at) : ISceneNode(-1, at, zoz::core::quaternion(), vector3df(1, 1, 1)) {}
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

/// The node handed out for every model: a ClipModel with "Dummy01" and
/// "Dummy02" children for the bodies that follow them (the target ends the
/// actors' clips itself).
class Model : public fixtures::ClipModel {
public:
    Model()
    {
        const char* names[2] = {"Dummy01", "Dummy02"};
        for (int i = 0; i < 2; ++i) {
            Piece* dummy = new Piece(vector3df(400.0f * i, 1000.0f, 0.0f));
            dummy->setName(names[i]);
            addChild(dummy);
            dummy->drop();
        }
    }
};

zoz::scene::ISceneNode* loadModel(const char*, void*) { return new Model; }

const size_t kPropertyBytes = 8;

/// What the level file gives the records: the prison door's start mode,
/// the castle gate's mode and its open and shut frames, the stone door's
/// variant, the sliding door's slide, the mode of one ogre, the cage's mode.
struct Properties {
    int prisonStart, castleMode, castleOpen, castleShut, stoneVariant, slide, ogreMode, cageMode;
};

Properties readProperties(const uint8_t* data, size_t size)
{
    int p[kPropertyBytes] = {};
    for (size_t i = 0; i < kPropertyBytes && i < size; ++i)
        p[i] = (signed char)data[i];
    // The start mode of an open door, 101, is beyond a signed byte's reach.
    if (size > 0)
        p[0] = data[0];
    return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
}

/// Where some of the stage's objects are in its records.
enum { SWITCH = 0, PRISON = 1, CASTLE = 2, QTE = 6, CAGE = 12 };

/// The stage's records, in save order.
std::vector<fixtures::LevelActor> stageRecords(const Properties& p)
{
    fixtures::LevelActor lever = record(114, {0, 0, 0});
    lever.events = {{0, 0, 0, 4}};
    fixtures::LevelActor qte = record(232, {0, 0, 0});
    qte.events = {{0, 0, 0, 9}, {0, 0, 1, 10}};
    fixtures::LevelActor cage = record(264, {-1500, 1500, -1500}, {0, p.cageMode});
    cage.events = {{0, 0, 1, 6}};
    std::vector<fixtures::LevelActor> records = {
        lever,                                                                         // prison switch
        record(113, {0, 0, 2000}, {0, 0, p.prisonStart}),                              // prison door
        record(67, {0, 0, -2000}, {0, p.castleMode, p.castleOpen, p.castleShut}),      // castle gate
        record(185, {2000, 0, 0}, {0, p.stoneVariant}),                                // stone door
        record(188, {-2000, 0, 0}),                                                    // double stone door
        record(245, {2000, 0, 2000}, {0, p.slide}),                                    // sliding door
        qte,                                                                           // reactor
        record(186, {1500, 0, -1500}, {0, 0}, 0),                                      // walker
        record(186, {1500, 0, 1500}, {0, 1}),                                          // catapult
        record(186, {-1500, 0, 1500}, {0, 10}),                                        // static ogre
        record(186, {-1000, 0, -1500}, {0, 11}),                                       // caged ogre
        record(186, {500, 0, 500}, {0, p.ogreMode}, 0),                                // ogre of any mode
        cage,                                                                          // cage
    };
    return numbered(records);
}

/// The hero collects; on every other frame every clip ends, as the scene's
/// animation would end it, and a cage's ogre is free.
bool build(Stage& stage, const Properties& properties)
{
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    stage.particles<CSfxCastleDoorParticle>(58, 61);
    SetActorSceneLoader(&loadModel, nullptr);
    stage.collect = true;
    stage.afterFrame = [&stage](int f) {
        CActorsManager& list = stage.actors();
        if (f % 2 == 1)
            for (int i = 0; i < list.GetLevelActorCount(); ++i)
                if (CActorBase* actor = list.FindActor(i)) {
                    actor->m_bAnimEnded = 1;
                    if (CActor_OgreCage* cage = dynamic_cast<CActor_OgreCage*>(actor))
                        if (cage->m_pInnerOgre)
                            cage->m_pInnerOgre->bFree = true;
                }
    };
    fixtures::LevelWayPoint a, b;
    a.id = 0;
    a.next = 1;
    a.position = {1500, 0, -1500};
    b.id = 1;
    b.position = {4500, 0, -1500};
    // Script 0 opens the prison door and drops the cage; script 1 frees the caged ogre.
    fixtures::LevelScript open, free;
    open.id = 0;
    open.lines = {fixtures::ScriptLine::call(0, PRISON, 0, {1}), fixtures::ScriptLine::call(0, CAGE, 0, {1})};
    free.id = 1;
    free.lines = {fixtures::ScriptLine::call(0, 10, 0, {1})};
    return stage.load(fixtures::LevelWriter()
                          .actors(stageRecords(properties))
                          .wayPoints({a, b})
                          .application({})
                          .scripts({open, free})
                          .bytes());
}

/// The stage plays on: the hero roars at the switch and the ogres, every
/// door is told to open or slam, the cage drops, a quick-time event starts
/// and is cancelled; then frames.
void playOn(Stage& stage)
{
    CActorsManager& list = stage.actors();
    stage.hero->m_vPosition = vector3df(0, 0, -500);
    stage.measureHeroDistances();
    stage.hero->m_nRotY = (list.FindActor(SWITCH)->m_nAngleToHero + 0x8000) & 0xFFFF;
    list.CheckRoarByHero();
    for (int i = 0; i < list.GetLevelActorCount(); ++i) {
        CActorBase* actor = list.FindActor(i);
        if (!actor || i == SWITCH || i == QTE)
            continue;
        actor->METHOD_ACTIVATE(i == PRISON ? 2 : 1);
        if (i == 3)
            actor->METHOD_ACTIVATE(300);
        actor->SetCinematicActorState(0);
    }
    int start[3] = {3, 100, 100};
    list.FindActor(QTE)->ExecuteMethod(8, 3, start);
    stage.frames(6);
    int cancel[1] = {-1};
    list.FindActor(QTE)->ExecuteMethod(8, 1, cancel);
    stage.frames(6);
}

/// The hero meets what came back: he stands at each object in turn, in his
/// Wait state, then falling from a jump, and roars again.
void meetObjects(Stage& stage)
{
    CActorsManager& list = stage.actors();
    for (int i = 0; i < list.GetLevelActorCount(); ++i) {
        CActorBase* actor = list.FindActor(i);
        if (!actor)
            continue;
        stage.hero->m_vPosition = actor->m_vPosition;
        stage.hero->state = HERO_STATE_WAIT;
        stage.frames(1);
        stage.hero->state = HERO_STATE_JUMP;
        stage.hero->subState = 2;
        stage.frames(1);
    }
    list.CheckRoarByHero();
    stage.frames(3);
}

statussave::StatusFile& file()
{
    static statussave::StatusFile status("status_doors");
    return status;
}

/// The property bytes of the seeds: a door that starts open, a cycling gate
/// open 5 frames and shut 3, the stone door's first variant, the second
/// slide, a catapult, a cage that frees its ogre.
const uint8_t kSeedProperties[kPropertyBytes] = {101, 0, 5, 3, 2, 1, 1, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    const statussave::LevelEdits edits(input, inputSize);
    const uint8_t* data = edits.rest;
    const size_t size = edits.restSize;
    const Properties properties = readProperties(data, size);
    const size_t skip = size < kPropertyBytes ? size : kPropertyBytes;
    statussave::replay(
        file(), data + skip, size - skip, [&](Stage& stage) { return build(stage, properties); },
        [](Stage& stage) {
            statussave::playAndRespawn(stage, playOn);
            meetObjects(stage);
        });
    return 0;
}

static std::vector<std::string> designedSeeds()
{
    std::vector<std::string> seeds;
    const std::string prefix(reinterpret_cast<const char*>(kSeedProperties), kPropertyBytes);
    const Properties properties = readProperties(kSeedProperties, kPropertyBytes);
    const statussave::Saves saves =
        statussave::saves(file(), [&](Stage& stage) { return build(stage, properties); }, playOn);
    if (!saves.usable())
        return seeds;
    statussave::addSaves(seeds, saves, prefix);
    // Every word of the actor records at the odd values and at 4.
    std::vector<uint32_t> values = statussave::oddWords();
    values.insert(values.begin() + 2, 4u);
    statussave::addWordSeeds(seeds, saves, prefix, values);
    // Other properties over the fresh file: the level file's any values.
    for (const std::array<uint8_t, kPropertyBytes>& other :
         {std::array<uint8_t, kPropertyBytes>{0, 1, 0, 0, 7, 0, 11, 1},
          std::array<uint8_t, kPropertyBytes>{255, 200, 128, 255, 255, 128, 10, 255}})
        seeds.push_back(std::string(other.begin(), other.end()) + saves.fresh);
    // Cut short in the header, in the records and before the last byte;
    // the properties alone; one byte.
    statussave::addCutSeeds(seeds, saves, prefix);
    seeds.push_back(prefix);
    seeds.push_back(std::string(1, '\x01'));
    return seeds;
}

std::vector<std::string> ThorskFuzzSeeds() { return statussave::withLevelEditSeeds(designedSeeds()); }
