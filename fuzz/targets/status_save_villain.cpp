// Stage status save over the villain boss: the goose rider over an arena of
// six way points, made by the actor factory from its level record, on a
// floor, with a hero beside him. The input starts with his int property
// (his hit points), as the level file would give it: a count byte, then
// that many little-endian words. The rest is read as "thorskstatus.sav" and
// applied as the game applies it when a stage is continued; the fight is
// played a while (his lightning and magic witches made, witches summoned,
// a black hole made, blows on his body and parts, the chain's lock, the
// level scripts' commands), the records are applied again as on a respawn,
// and the fight goes on.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "ActorPatterns.h"
#include "CActor_Boss_QuibbetZuzzi.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "ClipModel.h"
#include "SFX_PooledParticles.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using zoz::core::vector3df;
using statussave::numbered;
using statussave::record;
using statussave::Stage;

/// The node handed out for every model: a clip model with the rider's bones.
class Model : public fixtures::ClipModel {
public:
    Model()
    {
        const struct {
            const char* name;
            vector3df at;
        } list[] = {{"Bip02_L_Hand", {600, 300, 0}},
                    {"Bip02_R_Hand", {-600, 300, 0}},
                    {"Bip02_Pelvis", {0, 300, 600}},
                    {"Bip01_Spine", {0, 300, -600}}};
        for (const auto& b : list) {
            fixtures::ClipModel* bone = new fixtures::ClipModel;
            bone->setName(b.name);
            bone->setPosition(b.at);
            addChild(bone);
            bone->drop();
        }
    }
};

zoz::scene::ISceneNode* loadModel(const char*, void*) { return new Model; }

enum { BOSS = 0 };

std::vector<fixtures::LevelActor> stageRecords()
{
    return numbered({record(205, {0, 1500, 0}, {300}, 0)});
}

std::vector<fixtures::LevelWayPoint> stageWayPoints()
{
    const int at[6][2] = {{0, 2000}, {2000, 2000}, {-2000, 2000}, {3000, -3000}, {0, -3000}, {-3000, -3000}};
    std::vector<fixtures::LevelWayPoint> points;
    for (int i = 0; i < 6; ++i)
        points.push_back({i, {at[i][0], 0, at[i][1]}, i + 1 < 6 ? i + 1 : -1});
    return points;
}

/// Models with bones, the hit chips; every actor knows how far the hero is,
/// and every fourth frame each one's clip ends.
bool build(Stage& stage, const std::vector<fixtures::LevelActor>& records)
{
    stage.particles<CSfxJumpSmokeParticle>(32, 39);
    stage.particles<CSfxHitChipParticle>(42, 57);
    Stage* on = &stage;
    stage.beforeUpdate = [on](CActorBase& actor) {
        // The clock starts at 1000 and steps 60 a frame.
        if ((on->now - 1000) / 60 % 4 == 3)
            actor.m_bAnimEnded = 1;
        actor.CalculateToHeroDistance();
    };
    stage.hero->m_pSceneNode = new Model;
    SetActorSceneLoader(&loadModel, nullptr);
    if (!stage.load(fixtures::LevelWriter().actors(records).wayPoints(stageWayPoints()).application({}).bytes()))
        return false;
    stage.hero->m_vPosition = stage.hero->curPosition = stage.hero->groundPoint = vector3df(0, 0, 4000);
    return true;
}

/// The fight: his first frames (his lightning and witches), a summon of
/// each kind, a black hole, blows on his body and on a bone, the chain's
/// lock with its quick-time flag, the scripts' commands; then frames.
void playOn(Stage& stage)
{
    CActorsManager& list = stage.actors();
    CActor_Boss_QuibbetZuzzi* boss = dynamic_cast<CActor_Boss_QuibbetZuzzi*>(list.FindActor(BOSS));
    stage.frames(10);
    if (!boss)
        return;
    for (int counter = 0; counter < 3; ++counter) {
        boss->m_nSummonCounter = counter;
        boss->Boss_Attack_SummonWitch();
        stage.frames(3);
    }
    if (CActor_BlackHole* hole = dynamic_cast<CActor_BlackHole*>(list.CreateTempActor(10004)))
        hole->InitForCreate(boss->m_vPosition);
    ATTACK_PARAM blow;
    blow.damage = 40;
    blow.attacker = stage.hero;
    if (std::isfinite(boss->m_vPosition.X) && std::isfinite(boss->m_vPosition.Y)
        && std::isfinite(boss->m_vPosition.Z)) {
        zoz::core::aabbox3df box(boss->m_vPosition - vector3df(3000, 3000, 3000),
                                 boss->m_vPosition + vector3df(3000, 3000, 3000));
        for (int i = 0; i < 3; ++i) {
            boss->CheckBeAttached(&box, stage.hero, &blow);
            stage.frames(5);
        }
    }
    if (boss->m_nState != CActor_Boss_QuibbetZuzzi::STATE_DIE) {
        boss->EnterState(CActor_Boss_QuibbetZuzzi::STATE_LOCKED);
        boss->MoveByPull(vector3df(100, 0, 100));
        boss->StartQTEFlag();
        stage.frames(5);
    }
    for (int command = 0; command <= 6; ++command)
        if (command != 1)
            boss->METHOD_ACTIVATE(command);
    stage.frames(30);
}

/// The input's words go over the rider's hit points. The fight goes on after
/// the respawn.
const statussave::RecordWords& target()
{
    static statussave::StatusFile file("status_villain");
    static const statussave::RecordWords words{file, stageRecords, statussave::allSlots, build, playOn, playOn, 1};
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
