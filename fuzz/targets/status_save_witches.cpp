// Stage status save over the witches' stage enemies: a witch on a broom, a
// witch on foot, pumpkins hopping along a route and on the spot, a rolling
// wheel, a snapping plant, a skull on a chain and the two walking plants,
// made by the actor factory from level records, on a floor, with a hero
// among them. The input's first 36 bytes are nine of the records' int
// properties, as the level file gives them; the rest is read as
// "thorskstatus.sav" and applied as the game applies it when a stage is
// continued. The enemies run a few frames and are hit, the records are
// applied again as on a respawn, and they run on with the hero among them.

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CEnemy_Pumpkin.h"
#include "CEnemy_SkullChain.h"
#include "CEnemy_Witch.h"
#include "CEnemy_WitchBesom.h"
#include "CEnemy_Wheel.h"
#include "CEnemy_Wood.h"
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

#include <array>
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
/// clips end at 1000 ms.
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

/// The hero: a body box of x and z +-50, y 0..400 around his position; he
/// can be hit and takes every hit.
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

/// The int properties the input may set, in its first bytes: the hopping
/// pumpkin's life and mode, the plant's, the skull's and the walking
/// plants' lives, the witches' life, the broom witch's start mode and the
/// witches' attack pause.
enum { PROPERTIES = 9, PROPERTY_BYTES = 4 * PROPERTIES };
typedef std::array<int, PROPERTIES> Properties;
const Properties kDefaults = {3, 0, 1, 1, 4, 4, 5, 1, 15};

Properties propertiesOf(const uint8_t* data, size_t size)
{
    Properties p = kDefaults;
    for (int i = 0; i < PROPERTIES && (size_t)(4 * i + 4) <= size; ++i)
        p[i] = (int)((uint32_t)data[4 * i] | (uint32_t)data[4 * i + 1] << 8 | (uint32_t)data[4 * i + 2] << 16
                     | (uint32_t)data[4 * i + 3] << 24);
    return p;
}

std::string propertyBytes(const Properties& p)
{
    std::string bytes;
    for (int v : p)
        for (int i = 0; i < 4; ++i)
            bytes += char((uint32_t)v >> (8 * i));
    return bytes;
}

fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties, int wayPoint = -1)
{
    fixtures::LevelActor r;
    r.type = type;
    r.position = position;
    r.direction = {position[0], position[1], position[2] + 1000};
    r.properties = properties;
    r.wayPoint = wayPoint;
    return r;
}

/// Where the enemies are in the stage's records, in save order.
enum { PUMPKIN, PUMPKIN_ON_THE_SPOT, PLANT, SKULL, WOOD, WOOD2, WITCH, GROUND_WITCH, WHEEL, LOST_WHEEL };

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
    };
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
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
    };
    std::vector<fixtures::LevelWayPoint> out;
    for (size_t i = 0; i < sizeof(points) / sizeof(points[0]); ++i) {
        fixtures::LevelWayPoint w;
        w.id = (int)i;
        w.position = points[i].at;
        w.next = points[i].next;
        w.parameter = points[i].parameter;
        w.name = "P" + std::to_string(i);
        out.push_back(w);
    }
    return out;
}

/// The game, the AI manager on stage 0, a floor, the effects, the hero and
/// the enemies made through the factory, every one in the camera's view;
/// the status buffers sized as the stage load sizes them.
struct Stage {
    std::unique_ptr<CGame> game{new CGame};
    CRandom random;
    CAIManager* ai = nullptr; // owned by the game
    Hero* hero = new Hero;    // owned here, kept out of the actor list
    unsigned now = 1000;
    int seen = 1;
    bool loaded = false;

    explicit Stage(const Properties& properties)
    {
        CGamePlay* play = GAME_NEW CGamePlay;
        play->m_pHUD = GAME_NEW HUD;
        play->m_bChallengeRunning = 1;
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
        for (int i = 42; i <= 57; ++i)
            fx->m_pParticles[i] = new CSfxHitChipParticle;
        for (int i = 32; i <= 39; ++i)
            fx->m_pParticles[i] = new CSfxJumpSmokeParticle;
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
                                          .actors(stageRecords(properties))
                                          .wayPoints(wayPoints())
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
        CGameCamera::RouteNode node;
        node.visible = &seen;
        node.wayPoint = db().GetWayPoints()->GetWayPointFromID(0);
        ai->m_pGameCamera->m_RouteNodes.assign(2, node);
        for (int i = 0; i < list.GetLevelActorCount(); ++i)
            if (CActorBase* actor = list.FindActor(i)) {
                actor->m_pCameraRouteNode[0] = &ai->m_pGameCamera->m_RouteNodes[0];
                actor->CalculateToHeroDistance();
            }
        list.InitiaSavedStatusBuffer();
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
    template <class T>
    T* at(int index)
    {
        return dynamic_cast<T*>(actors().FindActor(index));
    }

    /// Game frames of 60 ms: the active enemies, then the run-time actors.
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

/// The stage plays on with the hero among the enemies: each is hit once
/// (the pumpkins are set off or burst), the clips end and they run on.
void playOn(Stage& stage)
{
    stage.hero->m_vPosition = vector3df(0, 0, 300);
    stage.frames(4);
    for (int i : {PUMPKIN, PUMPKIN_ON_THE_SPOT, PLANT, SKULL, WOOD, WOOD2, WITCH, GROUND_WITCH}) {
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

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_witches");
    return folder;
}

zoz::io::IFileSystem* fileSystem()
{
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    return fs;
}

/// Points the documents folder (and the online layer's) at the scratch
/// folder; false when it cannot.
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
    const Properties properties = propertiesOf(data, size);
    const size_t skip = size < (size_t)PROPERTY_BYTES ? size : (size_t)PROPERTY_BYTES;
    if (!useDocuments() || !writeFuzzFile(documents().file("thorskstatus.sav"), data + skip, size - skip))
        return 0;
    {
        Stage stage(properties);
        if (stage.loaded) {
            CActorsManager& list = stage.actors();
            // As a continued stage starts: the file, the level's own status
            // unless the level restarts, then the actors' records.
            if (list.LoadStatusFromFile(1) && !list.m_nLevelEntry) {
                stage.db().LoadStatus(0);
                list.LoadStatus();
            }
            stage.frames(4);
            // The stage plays on, and a respawn applies the records read
            // before to what is left of it.
            playOn(stage);
            list.LoadStatus();
            stage.frames(4);
            // What came back meets the hero: he walks through the stage.
            for (int step = 0; step < 8; ++step) {
                stage.hero->m_vPosition = vector3df(-1500.0f + 400.0f * step, 0, 300.0f * (step % 3));
                stage.frames(3);
            }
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
        Stage stage(kDefaults);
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
    const std::string props = propertyBytes(kDefaults);
    seeds.push_back(props + fresh);
    seeds.push_back(props + played);
    // Every word of the enemies' records at 0, 1, -1, the largest and the
    // most negative int, a NaN and an infinite float.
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
                seeds.push_back(props + s);
            }
    // The properties at their edges: none, negative, the largest.
    for (int value : {0, -1, 0x7FFFFFFF, (int)0x80000000}) {
        Properties edge;
        edge.fill(value);
        seeds.push_back(propertyBytes(edge) + played);
    }
    // Cut short in the properties, the header, the records and before the last byte.
    seeds.push_back(props.substr(0, 9));
    for (size_t keep : {header - 1, header + 2, header + blocks / 2, fresh.size() - 1})
        seeds.push_back(props + fresh.substr(0, keep));
    return seeds;
}
