// Stage status save over the level objects: a stage of one of every level
// object that keeps a record in the save (props, pick-ups, the chest) and a
// few that keep none, made by the actor factory from level records, on a
// floor, with a hero among them. The input is read as "thorskstatus.sav" and
// applied as the game applies it when a stage is continued, the objects run
// a few frames, the records are applied again as on a respawn, and the
// objects run on.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "CActor_Bonus.h"
#include "CActor_Carriage.h"
#include "CActor_Chandelier.h"
#include "CActor_Chest.h"
#include "CActor_Gift.h"
#include "CActor_Heart.h"
#include "CActorsManager.h"
#include "SFX_PooledParticles.h"

#include <string>
#include <vector>

namespace {

using statussave::record;
using statussave::numbered;
using statussave::Stage;

/// Where some of the stage's objects are in its records.
enum { PLANK = 3, BARREL = 4 };

/// The stage's records, in save order: the objects that keep a record first,
/// then a few that keep none (their blocks are empty, but they are told what
/// is left of the blob all the same).
std::vector<fixtures::LevelActor> stageRecords()
{
    std::vector<fixtures::LevelActor> records = {
        record(121, {0, 0, 600}, {0, 100}),          // oil
        record(168, {400, 2000, 0}),                 // chandelier
        record(85, {-400, 0, 0}, {0, 100}),          // springboard carriage
        record(36, {0, 500, -600}),                  // plank
        record(28, {800, 0, 0}, {100, 0, 3, 1, 1}),  // barrel
        record(7, {-800, 0, 0}, {10, 0, 2, 1, 1}),   // cart
        record(8, {0, 0, 800}, {10}),                // wood pile
        record(127, {0, 0, -800}, {10}),             // statue
        record(128, {1200, 0, 0}, {10}),             // vase
        record(164, {-1200, 0, 0}, {30, 100}),       // spike
        record(124, {0, 0, 0}, {5, 0, 0, 100, 1}, 0), // burning barrel
        record(10, {0, 0, 100}),                     // coin
        record(31, {0, 0, -100}),                    // heart
        record(44, {1600, 0, 0}),                    // life
        record(172, {-1600, 0, 0}),                  // bread
        record(173, {0, 0, 1600}, {0, 2}),           // letter
        record(196, {0, 0, -1600}),                  // key
        record(32, {100, 0, 0}),                     // gift
        record(35, {-100, 0, 300}, {0, 0, 5, 1, 2}), // chest
        record(167, {2000, 2000, 0}),                // flag
        record(163, {-2000, 0, 0}, {10}),            // slab
        record(175, {0, 0, 2000}),                   // switch
        record(176, {300, 0, 2000}),                 // pushed statue
        record(88, {0, 0, -2000}, {5, 0, 0, 0, 0, 30, 10, 10, 100}, 0), // rolling barrel emitter
        record(125, {2400, 0, 0}, {0, 1500, 100, 3, 1000, 0}, 1),       // crashing carriage
    };
    return numbered(records);
}

/// Two way points and two triggers; the hit chips and the dust the objects play.
bool build(Stage& stage)
{
    stage.particles<CSfxHitChipParticle>(42, 57);
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    stage.collect = true;
    fixtures::LevelWayPoint a, b;
    a.id = 0;
    a.next = 1;
    b.id = 1;
    b.position = {3000, 0, 0};
    return stage.load(fixtures::LevelWriter()
                          .actors(stageRecords())
                          .wayPoints({a, b})
                          .triggers({fixtures::LevelTrigger(), fixtures::LevelTrigger()})
                          .application({})
                          .bytes());
}

/// The stage plays on: every prop broken, the springboard carriage too,
/// the plank fallen, the chandelier gone, the pick-ups taken (the letter
/// among them), the chest open; then two frames.
void playOn(Stage& stage)
{
    ATTACK_PARAM blow;
    blow.kind = 1;
    blow.damage = 100;
    CActorsManager& list = stage.actors();
    for (int i = 0; i < list.GetLevelActorCount(); ++i) {
        CActorBase* actor = list.FindActor(i);
        if (actor->IsDestoryActor() || dynamic_cast<CActor_Carriage*>(actor))
            actor->BeAttacked(&blow);
        if (CActor_Bonus* coin = dynamic_cast<CActor_Bonus*>(actor))
            coin->SetUnable();
        if (CActor_Heart* heart = dynamic_cast<CActor_Heart*>(actor)) {
            heart->m_nLetterTaken = 1;
            heart->SetUnable();
        }
        if (CActor_Gift* gift = dynamic_cast<CActor_Gift*>(actor))
            gift->SetUnable();
        if (CActor_Chest* chest = dynamic_cast<CActor_Chest*>(actor))
            chest->EnterState(ACTOR_CHEST_STATE_OPEN, 0);
        if (CActor_Chandelier* lamp = dynamic_cast<CActor_Chandelier*>(actor))
            lamp->EnterState(CActor_Chandelier::STATE_GONE);
    }
    list.FindActor(PLANK)->METHOD_ACTIVATE(1);
    stage.frames(2);
}

statussave::StatusFile& file()
{
    static statussave::StatusFile status("status_objects");
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    const statussave::LevelEdits edits(input, inputSize);
    const uint8_t* data = edits.rest;
    const size_t size = edits.restSize;
    statussave::replay(file(), data, size, build, [](Stage& stage) {
        statussave::playAndRespawn(stage, playOn);
        // What came back is played with again: the hero bounces on the
        // barrel, then every prop takes a light blow.
        CActorsManager& list = stage.actors();
        stage.hero->groundActor = list.FindActor(BARREL);
        stage.hero->state = 0;
        stage.frames(3);
        stage.hero->groundActor = nullptr;
        ATTACK_PARAM tap;
        tap.kind = 1;
        tap.damage = 1;
        for (int i = 0; i < list.GetLevelActorCount(); ++i) {
            CActorBase* actor = list.FindActor(i);
            if (actor->IsActivate() && actor->IsDestoryActor())
                actor->BeAttacked(&tap);
        }
        stage.frames(3);
    });
    return 0;
}

static std::vector<std::string> designedSeeds()
{
    std::vector<std::string> seeds;
    const statussave::Saves saves = statussave::saves(file(), build, playOn);
    if (!saves.usable())
        return seeds;
    statussave::addSaves(seeds, saves, "");
    statussave::addWordSeeds(seeds, saves, "");
    // Cut short in the header, in the records and before the last byte;
    // one byte.
    statussave::addCutSeeds(seeds, saves, "");
    seeds.push_back(std::string(1, '\x01'));
    return seeds;
}

std::vector<std::string> ThorskFuzzSeeds() { return statussave::withLevelEditSeeds(designedSeeds()); }
