// Stage status save over the bosses: a stage of the dragon boss with its
// route and two pillars, the five kinds of pick-up weapon, the allied
// princess, the flying dragon and the princess boss, made by the actor
// factory from level records, on a floor, with a hero among them. The input
// starts with the bosses' int properties, as the level file would give them:
// a count byte, then that many little-endian words laid over the records'
// properties in order. The rest is read as "thorskstatus.sav" and applied as
// the game applies it when a stage is continued; the fight is played a
// while (the dragon and the princess struck, the weapons thrown, the flying
// dragon released), the records are applied again as on a respawn, and the
// fight goes on.

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActor_Elvaria.h"
#include "CActor_Hero.h"
#include "CActor_Weapon.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CBoss_Dragon.h"
#include "CBoss_Elvaria.h"
#include "CFileSystem.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "LevelWriter.h"
#include "Memory.h"
#include "PhysicsWriter.h"
#include "SFX_PooledParticles.h"
#include "VDRServices.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using zoz::core::vector3df;

/// A clip timeline of one second that reports nothing by itself: the stage
/// ends the actors' clips every few frames.
class Timeline : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32) override {}
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return 0; }
    zoz::s32 getCurrentClipEnd() const override { return 1000; }
};

class Clip : public zoz::scene::ISceneNodeAnimator {
public:
    Clip()
    {
        Timeline* timeline = new Timeline;
        setTimelineCtrl(timeline);
        timeline->drop();
    }
    void animateNode(zoz::scene::ISceneNode*, zoz::u32) override {}
    zoz::scene::ISceneNodeAnimator* createClone() override { return nullptr; }
    zoz::u32 getLength() const override { return 1000; }
};

/// The node handed out for every model: one clip animator, and the bones
/// the bosses look for (the dragon's hands, toes, spine and head, the
/// princesses' dummies and hand).
class Model : public zoz::scene::ISceneNode {
public:
    explicit Model(bool bones = true) : ISceneNode(-1, vector3df(), zoz::core::quaternion(), vector3df(1, 1, 1))
    {
        Clip* clip = new Clip;
        addAnimator(clip);
        clip->drop();
        if (!bones)
            return;
        const struct {
            const char* name;
            vector3df at;
        } list[] = {{"Bip01_L_Hand", {800, 400, 800}}, {"Bip01_R_Hand", {-800, 400, 800}},
                    {"Bip01_L_Toe0", {800, 0, -800}},  {"Bip01_R_Toe0", {-800, 0, -800}},
                    {"Bip01_Spine", {0, 400, 0}},      {"Bip01_Head", {0, 800, 1200}},
                    {"Dummy01", {0, 300, 0}},          {"Dummy02", {0, 450, 0}}};
        for (const auto& b : list) {
            Model* bone = new Model(false);
            bone->setName(b.name);
            bone->setPosition(b.at);
            addChild(bone);
            bone->drop();
        }
    }
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

/// The hero of the dragon fight, without his models: a body box of x and z
/// +-50, y 0..400 around his position, with the weapon bones; he can be hit
/// and takes every hit.
class Hero : public CActor_Hero {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        box = zoz::core::aabbox3df(m_vPosition + vector3df(-50, 0, -50), m_vPosition + vector3df(50, 400, 50));
        return &box;
    }
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    bool BeAttacked(ATTACK_PARAM*) override { return true; }
    void SetState(int s, int = 0, int = 0) override { state = s; }
    zoz::core::aabbox3df box;
};

fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties = {}, int wayPoint = -1)
{
    fixtures::LevelActor r;
    r.type = type;
    r.position = position;
    r.direction = {position[0], position[1], position[2] + 1000};
    r.properties = properties;
    r.wayPoint = wayPoint;
    return r;
}

/// Where the stage's actors are in its records.
enum { DRAGON = 0, STONE = 4, BOMB = 5, BROOM = 6, SHACKLES = 7, ALLY = 8, FLYING_DRAGON = 9, PRINCESS = 10 };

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
    };
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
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
    return points;
}

/// Lays the words at the start of the input over the records' properties,
/// in record order and round again; answers the bytes they took. The
/// dragon's hit points stay within a million either way: the blows are
/// taken from them as ints.
size_t applyProperties(std::vector<fixtures::LevelActor>& records, const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    struct Slot {
        int* value;
        bool life;
    };
    std::vector<Slot> slots;
    for (fixtures::LevelActor& r : records)
        for (size_t i = 0; i < r.properties.size(); ++i)
            slots.push_back({&r.properties[i], r.type == 198});
    const size_t words = data[0];
    size_t at = 1;
    for (size_t w = 0; w < words && at + 4 <= size && !slots.empty(); ++w, at += 4) {
        const uint32_t v = (uint32_t)data[at] | (uint32_t)data[at + 1] << 8 | (uint32_t)data[at + 2] << 16
                           | (uint32_t)data[at + 3] << 24;
        const Slot& slot = slots[w % slots.size()];
        int value = (int)v;
        if (slot.life)
            value = value > 1000000 ? 1000000 : value < -1000000 ? -1000000 : value;
        *slot.value = value;
    }
    return at;
}

zoz::scene::ISceneNodeAnimator* loadAnimator(const char*, void*) { return new Clip; }

/// The game, the AI manager on stage 0, a floor, the effects, the hero and
/// the stage's actors made through the factory, every one in the camera's
/// view; the status buffers sized as the stage load sizes them.
struct Stage {
    std::unique_ptr<CGame> game{new CGame};
    CRandom random;
    CAIManager* ai = nullptr; // owned by the game
    Hero* hero = new Hero;    // owned here, kept out of the actor list
    unsigned now = 1000;
    int seen = 1;
    int frame = 0;
    bool loaded = false;

    explicit Stage(const std::vector<fixtures::LevelActor>& records)
    {
        CGamePlay* play = GAME_NEW CGamePlay;
        play->m_pHUD = GAME_NEW HUD;
        game->m_pGamePlay = play;
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        db().m_nCurrentStage = 0;
        for (int s = 0; s < CGame::STAGE_COUNT; ++s) {
            if (!game->m_pStageTotals[s])
                game->m_pStageTotals[s] = GAME_NEW int[4]();
            if (!game->m_pStageResults[s])
                game->m_pStageResults[s] = GAME_NEW int[5]();
        }
        CAchievementManager::Destroy();
        CTavrixPhysics* physics = new CTavrixPhysics(ai->m_pBackGround);
        ai->m_pBackGround->m_pPhysics = physics;
        fixtures::PhysMesh ground;
        ground.floor(-20000, -20000, 20000, 20000, 0);
        const fixtures::Bytes floor = fixtures::PhysicsFile{{ground}, {}}.bytes();
        physics->LoadPhysicsFromMemory(floor.data(), floor.size(), 0, 0);
        CSpecialFXManager* fx = GAME_NEW CSpecialFXManager(game.get());
        game->m_pSFXManager = fx;
        ai->m_pSFXManager = fx;
        for (int i = 32; i <= 39; ++i)
            fx->m_pParticles[i] = new CSfxJumpSmokeParticle;
        for (int i = 42; i <= 57; ++i)
            fx->m_pParticles[i] = new CSfxHitChipParticle;
        hero->m_pAIManager = ai;
        hero->m_pGame = game.get();
        hero->m_nType = 193;
        hero->m_bActive = 1;
        hero->m_nLife = 100;
        hero->m_fFrameTime = 60.0f;
        hero->m_pSceneNode = new Model;
        hero->UpdateConstantWithAIFPSMode();
        SetActorSceneLoader(&Stage::loadModel, nullptr);
        SetActorAnimatorLoader(&loadAnimator, nullptr);
        zoz::os::Timer::setRealTimeSource(&Stage::clock, this);

        const fixtures::Bytes level = fixtures::LevelWriter()
                                          .actors(records)
                                          .wayPoints(stageWayPoints())
                                          .application({})
                                          .bytes();
        if (!db().LoadFromMemory(level.data(), level.size(), "Design.lev"))
            return;
        CActorsManager& list = actors();
        list.StartLoadActorsFromGameObjectManager();
        list.m_pHero = hero;
        db().m_pHero = hero;
        while (list.UpdateLoadActorsFromGameObjectManager() != 0) {
        }
        // The dragon and the ally look for the dragon-fight hero, who is not listed.
        if (CBoss_Dragon* dragon = dynamic_cast<CBoss_Dragon*>(list.FindActor(DRAGON)))
            dragon->m_pHero = hero;
        if (CActor_Elvaria* ally = dynamic_cast<CActor_Elvaria*>(list.FindActor(ALLY)))
            ally->m_pHero = hero;
        // Two camera route nodes that see the whole stage.
        CGameCamera::RouteNode node;
        node.visible = &seen;
        node.wayPoint = db().GetWayPoints()->GetWayPointFromID(0);
        ai->m_pGameCamera->m_RouteNodes.assign(2, node);
        for (int i = 0; i < list.GetLevelActorCount(); ++i)
            if (CActorBase* actor = list.FindActor(i)) {
                actor->m_pCameraRouteNode[0] = &ai->m_pGameCamera->m_RouteNodes[0];
                actor->SetVisiable(true);
            }
        list.InitiaSavedStatusBuffer();
        hero->m_vPosition = hero->curPosition = hero->groundPoint = vector3df(0, 0, 6000);
        loaded = true;
    }
    ~Stage()
    {
        SetActorSceneLoader(nullptr, nullptr);
        SetActorAnimatorLoader(nullptr, nullptr);
        zoz::os::Timer::setRealTimeSource(nullptr);
        actors().ReleaseActors();
        actors().m_pHero = nullptr;
        db().m_pHero = nullptr;
        delete hero;
        CAchievementManager::Destroy();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static zoz::scene::ISceneNode* loadModel(const char*, void*) { return new Model; }
    static zoz::u32 clock(void* stage) { return static_cast<Stage*>(stage)->now; }

    CGameObjectManager& db() { return *ai->m_pGameObjectManager; }
    CActorsManager& actors() { return *ai->m_pActorsManager; }

    /// Game frames of 60 ms: the active level actors, the run-time actors;
    /// every fourth frame each actor's clip ends.
    void frames(int count)
    {
        CActorsManager& list = actors();
        for (int f = 0; f < count; ++f, ++frame) {
            for (int i = 0; i < list.GetLevelActorCount(); ++i) {
                CActorBase* actor = list.FindActor(i);
                if (!actor || !actor->IsActivate())
                    continue;
                if (frame % 4 == 3)
                    actor->m_bAnimEnded = 1;
                actor->CalculateToHeroDistance();
                actor->m_fFrameTime = 60.0f;
                actor->Update();
            }
            list.UpdateTempActors(60.0f);
            now += 60;
        }
    }
};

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
    int left = 1;
    if (CActorBase* shackles = list.FindActor(SHACKLES))
        shackles->ExecuteMethod(9, 1, &left);
    if (CActor_Weapon* broom = dynamic_cast<CActor_Weapon*>(list.FindActor(BROOM)))
        broom->ResetTranslation(1);
    stage.frames(30);
}

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_bosses");
    return folder;
}

zoz::io::IFileSystem* fileSystem()
{
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    return fs;
}

/// Points the documents folder at the scratch folder; false when it cannot.
/// The online layer's folder goes there too: a boss's defeat completes an
/// achievement, which writes the trophy file.
bool useDocuments()
{
    const std::string& path = documents().path();
    if (path.empty() || path.size() + 2 > sizeof(g_AppDocumentPath))
        return false;
    std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", path.c_str());
    vendrel::VDRSetSavePath(path.c_str());
    g_zozFileSystem = fileSystem();
    return true;
}

std::string readStatusFile()
{
    std::ifstream in(documents().file("thorskstatus.sav"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<fixtures::LevelActor> records = stageRecords();
    const size_t taken = applyProperties(records, data, size);
    if (!useDocuments() || !writeFuzzFile(documents().file("thorskstatus.sav"), data + taken, size - taken))
        return 0;
    {
        Stage stage(records);
        if (stage.loaded) {
            CActorsManager& list = stage.actors();
            // As a continued stage starts: the file, the level's own status
            // unless the level restarts, then the actors' records.
            if (list.LoadStatusFromFile(1) && !list.m_nLevelEntry) {
                stage.db().LoadStatus(0);
                list.LoadStatus();
            }
            stage.frames(4);
            // The fight; a respawn applies the records read before, and
            // the fight goes on.
            playOn(stage);
            list.LoadStatus();
            stage.frames(4);
            playOn(stage);
        }
    }
    g_zozFileSystem = nullptr;
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    if (!useDocuments())
        return seeds;
    std::string fresh, played;
    {
        Stage stage(stageRecords());
        if (stage.loaded) {
            stage.actors().SaveStatus();
            fresh = readStatusFile();
            playOn(stage);
            stage.actors().SaveStatus();
            played = readStatusFile();
        }
    }
    g_zozFileSystem = nullptr;
    if (fresh.size() <= CActorsManager::HEADER_SIZE)
        return seeds;
    // No property words: the records as the stage has them.
    const std::string none(1, '\0');
    seeds.push_back(none + fresh);
    seeds.push_back(none + played);
    // Every word of the actor records at 0, 1, -1, the largest and the most
    // negative int, a NaN and an infinite float.
    const size_t header = CActorsManager::HEADER_SIZE;
    size_t blocks = 0;
    for (int i = 0; i < 4; ++i)
        blocks |= (size_t)(unsigned char)fresh[140 + 12 + i] << (8 * i);
    for (const std::string& base : {fresh, played})
        for (size_t at = header; at + 4 <= header + blocks && at + 4 <= base.size(); at += 4)
            for (uint32_t value : {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x7FC00000u, 0x7F800000u}) {
                std::string s = base;
                for (int i = 0; i < 4; ++i)
                    s[at + i] = char(value >> (8 * i));
                seeds.push_back(none + s);
            }
    // Cut short in the header, in the records and before the last byte.
    for (size_t keep : {header - 1, header + 2, header + blocks / 2, fresh.size() - 1})
        seeds.push_back(none + fresh.substr(0, keep));
    // The properties at the ints' ends and at 0, over the played save.
    for (uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
        std::string words(1, char(6));
        for (int w = 0; w < 6; ++w)
            for (int i = 0; i < 4; ++i)
                words += char(value >> (8 * i));
        seeds.push_back(words + played);
    }
    return seeds;
}
