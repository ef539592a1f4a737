// Stage status save over the bosses: a stage of the dragon boss with its
// route and two pillars, the five kinds of pick-up weapon, the allied
// princess, the flying dragon, the princess boss, two flying witch bosses
// (one striking an electric net, one casting) and a catchable flying witch
// on their routes, made by the actor
// factory from level records, on a floor, with a hero among them. The input
// starts with the bosses' int properties, as the level file would give them:
// a count byte, then that many little-endian words laid over the records'
// properties in order. The rest is read as "thorskstatus.sav" and applied as
// the game applies it when a stage is continued; the fight is played a
// while (the dragon and the princess struck, the weapons thrown, the flying
// dragon released, the witch bosses started and struck, the flying witch
// caught, thrown and struck), the records are applied again as on a respawn, and the
// fight goes on.
//
// The input opens with edits of the level file's values (statussave::LevelEdits), which
// reach every position, direction point, way point, id and property of the stage;
// the rest of the input follows them as described.

#include "FuzzTarget.h"
#include "StatusSaveStage.h"

#include "ActorPatterns.h"
#include "CActor_Elvaria.h"
#include "CActor_Weapon.h"
#include "CActorsManager.h"
#include "CBoss_Dragon.h"
#include "CBoss_Elvaria.h"
#include "CBoss_WitchFly.h"
#include "CEnemy_WitchStand.h"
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

/// The node handed out for every model: a clip model with the bones the
/// bosses look for (the dragon's hands, toes, spine and head, the
/// princesses' dummies and hand).
class Model : public fixtures::ClipModel {
public:
    Model()
    {
        const struct {
            const char* name;
            vector3df at;
        } list[] = {{"Bip01_L_Hand", {800, 400, 800}}, {"Bip01_R_Hand", {-800, 400, 800}},
                    {"Bip01_L_Toe0", {800, 0, -800}},  {"Bip01_R_Toe0", {-800, 0, -800}},
                    {"Bip01_Spine", {0, 400, 0}},      {"Bip01_Head", {0, 800, 1200}},
                    {"Dummy01", {0, 300, 0}},          {"Dummy02", {0, 450, 0}}};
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
zoz::scene::ISceneNodeAnimator* loadAnimator(const char*, void*) { return new fixtures::ClipModel::Clip; }

/// Where the stage's actors are in its records.
enum {
    DRAGON = 0,
    STONE = 4,
    BOMB = 5,
    BROOM = 6,
    SHACKLES = 7,
    ALLY = 8,
    FLYING_DRAGON = 9,
    PRINCESS = 10,
    NET_WITCH = 11,
    CATCHABLE_WITCH = 13,
    CASTING_WITCH = 14,
};

std::vector<fixtures::LevelActor> stageRecords()
{
    std::vector<fixtures::LevelActor> records = {
        record(198, {0, 1500, 0}, {100, 60, 70, 80}, 0), // the dragon on the ring of way points 0-7
        record(233, {2000, 0, 0}),                       // pillars
        record(233, {-2000, 0, 0}),
        record(96, {500, 0, -500}),                      // the weapons
        record(133, {-500, 0, -500}),
        record(200, {500, 0, 500}),
        record(241, {-500, 0, 500}),
        record(250, {0, 0, -900}),
        record(194, {1000, 0, -1000}),                   // the allied princess
        record(260, {0, 3000, 0}, {0, 100}, 8),          // the flying dragon along 8-9
        record(212, {0, 0, -9000}, {}, 10),              // the princess boss round 10
        // The witch bosses (rank 1 by the net, rank 2) along 11-12, the
        // catchable witch along 13-14.
        record(182, {0, 3000, -12000}, {30, 0, 0, 0, 0, 0, 200, 1000, 1, 0}, 11),
        record(259, {3000, 3000, -12000}),
        record(169, {0, 0, 0}, {20, 0, 0, 0, 0, 0, 3000, 15, 200, 2, 4, 0}, 13),
        record(182, {0, 3000, -12000}, {30, 0, 0, 0, 0, 0, 200, 1000, 2, 0}, 11),
    };
    return numbered(records);
}

std::vector<fixtures::LevelWayPoint> stageWayPoints()
{
    std::vector<fixtures::LevelWayPoint> points;
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / 8;
        fixtures::LevelWayPoint p;
        p.id = i;
        p.position = {(int)std::lround(4000 * std::sin(a)), 0, (int)std::lround(4000 * std::cos(a))};
        p.next = (i + 1) % 8;
        points.push_back(p);
    }
    points.push_back({8, {0, 3000, 0}, 9});
    points.push_back({9, {6000, 3000, 0}, -1});
    points.push_back({10, {0, 0, 9000}, -1});
    points.push_back({11, {3000, 3000, -12000}, 12});
    points.push_back({12, {9000, 3000, -12000}, -1});
    points.push_back({13, {0, 4000, -6000}, 14});
    points.push_back({14, {8000, 4000, -6000}, -1});
    return points;
}

/// The dragon-fight hero with the weapon bones, models with bones, the dust
/// and the hit chips; every actor knows how far the hero is, and every
/// fourth frame each one's clip ends. The dragon and the ally look for the
/// hero, who is not listed; he starts at the ring's edge.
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
    stage.hero->m_nType = 193;
    stage.hero->m_pSceneNode = new Model;
    SetActorSceneLoader(&loadModel, nullptr);
    SetActorAnimatorLoader(&loadAnimator, nullptr);
    if (!stage.load(fixtures::LevelWriter().actors(records).wayPoints(stageWayPoints()).application({}).bytes()))
        return false;
    CActorsManager& list = stage.actors();
    if (CBoss_Dragon* dragon = stage.at<CBoss_Dragon>(DRAGON))
        dragon->m_pHero = stage.hero;
    if (CActor_Elvaria* ally = stage.at<CActor_Elvaria>(ALLY))
        ally->m_pHero = stage.hero;
    for (int i = 0; i < list.GetLevelActorCount(); ++i)
        if (CActorBase* actor = list.FindActor(i))
            actor->SetVisiable(true);
    stage.hero->m_vPosition = stage.hero->curPosition = stage.hero->groundPoint = vector3df(0, 0, 6000);
    return true;
}

/// The fight: the princess woken, the flying dragon released, the dragon
/// struck about its body, the princess struck, the stones thrown (the bomb
/// at the dragon), the shackles put into the dragon's hand; then frames.
void playOn(Stage& stage)
{
    CActorsManager& list = stage.actors();
    CBoss_Dragon* dragon = dynamic_cast<CBoss_Dragon*>(list.FindActor(DRAGON));
    if (CActorBase* princess = list.FindActor(PRINCESS))
        princess->METHOD_ACTIVATE(1);
    if (CActorBase* flier = list.FindActor(FLYING_DRAGON))
        flier->METHOD_ACTIVATE(300);
    for (int index : {NET_WITCH, CASTING_WITCH})
        if (CActorBase* witch = list.FindActor(index))
            witch->METHOD_ACTIVATE(1);
    stage.frames(10);
    ATTACK_PARAM blow;
    blow.damage = 40;
    blow.attacker = stage.hero;
    if (dragon && std::isfinite(dragon->m_vPosition.X) && std::isfinite(dragon->m_vPosition.Y)
        && std::isfinite(dragon->m_vPosition.Z)) {
        zoz::core::aabbox3df box(dragon->m_vPosition - vector3df(3000, 3000, 3000),
                                 dragon->m_vPosition + vector3df(3000, 3000, 3000));
        for (int i = 0; i < 3; ++i) {
            dragon->CheckBeAttached(&box, stage.hero, &blow);
            stage.frames(5);
        }
    }
    if (CBoss_Elvaria* princess = dynamic_cast<CBoss_Elvaria*>(list.FindActor(PRINCESS))) {
        princess->EnterState(CBoss_Elvaria::STATE_TIRED);
        princess->BeAttacked(&blow);
        stage.hero->comboIndex = 2;
        princess->BeAttacked(&blow);
        stage.hero->comboIndex = 0;
    }
    for (int index : {STONE, BOMB}) {
        CActor_Weapon* weapon = dynamic_cast<CActor_Weapon*>(list.FindActor(index));
        if (!weapon)
            continue;
        stage.hero->heldWeapon = weapon;
        stage.hero->state = HERO_STATE_WAITWITHWEAPON;
        weapon->EnterState(CActor_Weapon::STATE_HELD);
        stage.frames(2);
        stage.hero->state = HERO_STATE_WEAPONATTACK;
        stage.hero->m_nAnimTime = 300;
        weapon->m_pTarget = dragon;
        weapon->SetThrowToTarget(index == BOMB && dragon ? 1 : 0);
        weapon->EnterState(CActor_Weapon::STATE_THROWN);
        weapon->SetThrowSpeed(200);
        stage.frames(6);
    }
    stage.hero->heldWeapon = nullptr;
    stage.hero->state = HERO_STATE_WAIT;
    // The witch bosses struck; the flying witch caught, thrown, then struck.
    for (int index : {NET_WITCH, CASTING_WITCH})
        if (CBoss_WitchFly* witch = dynamic_cast<CBoss_WitchFly*>(list.FindActor(index)))
            if (witch->IsAttackAble(0))
                witch->BeAttacked(&blow);
    if (CEnemy_WitchStand* witch = dynamic_cast<CEnemy_WitchStand*>(list.FindActor(CATCHABLE_WITCH))) {
        witch->EnterState(CEnemy_WitchStand::STATE_HELD, nullptr, 0);
        stage.frames(3);
        witch->EnterState(CEnemy_WitchStand::STATE_FALL, nullptr, 0);
        stage.frames(3);
        if (witch->IsAttackAble(0))
            witch->BeAttacked(&blow);
    }
    int left = 1;
    if (CActorBase* shackles = list.FindActor(SHACKLES))
        shackles->ExecuteMethod(9, 1, &left);
    if (CActor_Weapon* broom = dynamic_cast<CActor_Weapon*>(list.FindActor(BROOM)))
        broom->ResetTranslation(1);
    stage.frames(30);
}

/// The fight; a respawn applies the records read before, and the fight
/// goes on.
const statussave::RecordWords& target()
{
    static statussave::StatusFile file("status_bosses");
    static const statussave::RecordWords words{file, stageRecords, statussave::allSlots, build, playOn, playOn, 6};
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
