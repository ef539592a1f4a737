// Stage status save over the component-driven enemies: a stage of the
// cook, pig, wolf, cleaner, porcupine, statue soldier, porter, the four
// skeletons and the lightning witch, made by the actor factory from level
// records, on a floor, with a hero among them. The input starts with the
// enemies' int properties, as the level file would give them: a count byte,
// then that many little-endian words laid over the records' properties in
// order (each held within a million). The rest is read as
// "thorskstatus.sav" and applied as the game applies it when a stage is
// continued; the enemies play a while (the hero walks among them and
// strikes each once), the records are applied again as on a respawn, and
// they play on.

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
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

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using zoz::core::vector3df;

/// The node handed out for every model: no children, one animator whose
/// clips end at 1000 ms, so the enemies' clips run.
class Model : public zoz::scene::ISceneNode {
public:
    Model() : ISceneNode(-1, vector3df(), zoz::core::quaternion(), vector3df(1, 1, 1))
    {
        Clip* clip = new Clip;
        addAnimator(clip);
        clip->drop();
    }
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;

private:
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
};

/// The hero, without his models: a body box of x and z +-50, y 0..400
/// around his position; he can be hit and takes every hit.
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
    r.direction = {position[0] + 1000, position[1], position[2]};
    r.properties = properties;
    r.wayPoint = wayPoint;
    return r;
}

/// The stage's records, in save order: every enemy but the statue keeps
/// one; the statue is told what is left of the blob all the same.
std::vector<fixtures::LevelActor> stageRecords()
{
    std::vector<fixtures::LevelActor> records = {
        record(120, {0, 0, 0}, {10, 0, 1, -1, 0, 3000, 100, 40, 500}, 0), // cook on the loop
        record(210, {1000, 0, 0}, {10, 0, 1, -1, 0, 1500}, 3),            // pig and its fire
        record(211, {-1000, 0, 0}, {10, 0, 1, -1, 0, 1500, 500}, 3),      // wolf and its wind
        record(122, {0, 0, 1000}, {10, 0, 1, -1, 0, 0, 100}),             // cleaner
        record(189, {0, 0, -1000}, {10, 0, 1, -1, 0, 0, 0, 1000}),        // porcupine
        record(119, {2000, 0, 0}, {0, 15, 100}),                          // statue soldier
        record(134, {0, 0, 0}, {10, 0, 1, -1, 0, 1500, 100, 30}, 0),       // porter on the loop
        record(158, {-2000, 0, 0}, {10, 0, 1, -1, 0, 1500, 800, 2000}),   // skeleton defender
        record(159, {-2000, 0, 1500}, {10, 0, 1, -1, 0, 0, 800}),         // rogue
        record(160, {2000, 0, 1500}, {10, 0, 1, -1, 0, 1500, 800}),       // swordsman
        record(161, {2000, 0, -1500}, {10, 0, 1, -1, 0, 0, 800, 1500}),   // mage
        record(107, {-2000, 0, -1500}, {10, 0, 1, -1, 0}),                // lightning witch
    };
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
}

std::vector<fixtures::LevelWayPoint> stageWayPoints()
{
    auto point = [](int id, std::array<int, 3> at, int next) {
        fixtures::LevelWayPoint p;
        p.id = id;
        p.position = at;
        p.next = next;
        p.name = "P" + std::to_string(id);
        return p;
    };
    // A loop of three, then an open path of three.
    return {point(0, {1500, 0, 0}, 1), point(1, {1500, 0, 1500}, 2), point(2, {0, 0, 1500}, 0),
            point(3, {0, 0, 0}, 4),    point(4, {2000, 0, 0}, 5),    point(5, {4000, 0, 0}, -1)};
}

/// Lays the words at the start of the input over the enemies' properties,
/// in record order and round again; answers the bytes they took. A word
/// stays within a million either way: the movement components take the
/// distances, radii and speeds as floats and turn their sums back into ints.
size_t applyProperties(std::vector<fixtures::LevelActor>& records, const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<int*> slots;
    for (fixtures::LevelActor& r : records)
        for (size_t i = 0; i < r.properties.size(); ++i)
            slots.push_back(&r.properties[i]);
    const size_t words = data[0];
    size_t at = 1;
    for (size_t w = 0; w < words && at + 4 <= size && !slots.empty(); ++w, at += 4) {
        const uint32_t v = (uint32_t)data[at] | (uint32_t)data[at + 1] << 8 | (uint32_t)data[at + 2] << 16
                           | (uint32_t)data[at + 3] << 24;
        const int value = (int)v;
        *slots[w % slots.size()] = value > 1000000 ? 1000000 : value < -1000000 ? -1000000 : value;
    }
    return at;
}

/// The game, the AI manager on stage 0, a floor, the effects, the hero and
/// the stage's enemies made through the factory, every one in the camera's
/// view; the status buffers sized as the stage load sizes them.
struct Stage {
    std::unique_ptr<CGame> game{new CGame};
    CRandom random;
    CAIManager* ai = nullptr; // owned by the game
    Hero* hero = new Hero;    // owned here, kept out of the actor list
    unsigned now = 1000;
    int seen = 1;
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
        hero->m_nType = 1;
        hero->m_bActive = 1;
        hero->m_nLife = 100;
        hero->m_fFrameTime = 60.0f;
        hero->UpdateConstantWithAIFPSMode();
        SetActorSceneLoader(&Stage::loadModel, nullptr);
        zoz::os::Timer::setRealTimeSource(&Stage::clock, this);

        const fixtures::Bytes level = fixtures::LevelWriter()
                                          .actors(records)
                                          .wayPoints(stageWayPoints())
                                          .triggers({fixtures::LevelTrigger()})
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
        // Two camera route nodes that see the whole stage.
        CGameCamera::RouteNode node;
        node.visible = &seen;
        node.wayPoint = db().GetWayPoints()->GetWayPointFromID(0);
        ai->m_pGameCamera->m_RouteNodes.assign(2, node);
        for (int i = 0; i < list.GetLevelActorCount(); ++i)
            if (CActorBase* actor = list.FindActor(i))
                actor->m_pCameraRouteNode[0] = &ai->m_pGameCamera->m_RouteNodes[0];
        list.InitiaSavedStatusBuffer();
        hero->m_vPosition = vector3df(700, 0, 0);
        loaded = true;
    }
    ~Stage()
    {
        SetActorSceneLoader(nullptr, nullptr);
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

    /// Game frames of 60 ms: the active level actors, the run-time actors.
    void frames(int count)
    {
        CActorsManager& list = actors();
        for (int f = 0; f < count; ++f) {
            for (int i = 0; i < list.GetLevelActorCount(); ++i) {
                CActorBase* actor = list.FindActor(i);
                if (actor && actor->IsActivate()) {
                    actor->m_fFrameTime = 60.0f;
                    actor->Update();
                }
            }
            list.UpdateTempActors(60.0f);
            now += 60;
        }
    }
};

/// The hero strikes each enemy once, as his blows reach them through the
/// actors manager.
void strikeAll(Stage& stage)
{
    CActorsManager& list = stage.actors();
    for (int i = 0; i < list.GetLevelActorCount(); ++i) {
        CActorBase* actor = list.FindActor(i);
        if (!actor || !actor->IsActivate() || !actor->IsAttackAble(0))
            continue;
        ATTACK_PARAM blow;
        blow.kind = i % 4;
        blow.damage = 5;
        blow.attacker = stage.hero;
        actor->BeAttacked(&blow);
    }
}

/// The stage plays on: the hero goes from one enemy to the next, then
/// strikes them all.
void playOn(Stage& stage)
{
    const vector3df walk[] = {{0, 0, 300}, {1200, 0, 0}, {-1200, 0, 0}, {-2000, 0, 1300}, {2000, 0, -1300}};
    for (const vector3df& at : walk) {
        stage.hero->m_vPosition = at;
        stage.hero->curPosition = at;
        stage.frames(12);
    }
    strikeAll(stage);
    stage.frames(20);
}

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_component_enemies");
    return folder;
}

zoz::io::IFileSystem* fileSystem()
{
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    return fs;
}

/// Points the documents folder at the scratch folder; false when it cannot.
/// The online layer's folder goes there too: an achievement completed when
/// an enemy is beaten writes the trophy file.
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
            // The enemies play; a respawn applies the records read before
            // to what is going, and they play on.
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
    // The enemies' properties at the ints' ends and at 0, over the played save.
    for (uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
        std::string words(1, char(120));
        for (int w = 0; w < 120; ++w)
            for (int i = 0; i < 4; ++i)
                words += char(value >> (8 * i));
        seeds.push_back(words + played);
    }
    return seeds;
}
