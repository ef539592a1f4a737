// Stage status save over the platforms: a stage of every platform, raft,
// boat, board, bounce object and pad, made by the actor factory from level
// records on a floor, with the hero standing on the first platform. The
// first bytes of the input are ints that stand in for some of the records'
// properties (as the level file gives them: whether a platform waits for the
// hero, a board's end, an emitter's kinds, a circle's rate, a row's box
// count, a boat's mode, a pillar's start and a plank's kind); the rest is
// read as "thorskstatus.sav" and applied as the game applies it when a stage
// is continued. The stage then plays on, the records are applied again as on
// a respawn, every object is switched on and the stage plays on.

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
/// clips end at 1000 ms, so the objects' animations run and end.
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

/// The level file's values that the input may replace, in input order.
enum { STARTS_MOVING, BOARD_END, EMITTER_KINDS, CIRCLE_RATE, BOX_COUNT, BOAT_MODE, PILLAR_START, PLANK_KIND, CHOICES };
const int kDefaults[CHOICES] = {0, 1, 2, 40, 3, 1, 0, 1};
const size_t kPrefix = 4 * CHOICES;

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

fixtures::LevelWayPoint point(int id, std::array<int, 3> at, int next, int parameter = 0)
{
    fixtures::LevelWayPoint p;
    p.id = id;
    p.position = at;
    p.next = next;
    p.parameter = parameter;
    return p;
}

/// Where some of the stage's objects are in its records.
enum { PLATFORM = 0, RAFT = 2, EMITTER = 4, BOAT = 8, TRUNK = 17 };

/// The stage's records with the level's choices c.
std::vector<fixtures::LevelActor> stageRecords(const int* c)
{
    std::vector<fixtures::LevelActor> records = {
        record(37, {0, 300, 0}, {0, 0, c[STARTS_MOVING], 100}, 0),      // platform waiting for the hero
        record(37, {0, 300, 3000}, {0, 0, 1, 120}, 2),                  // platform moving from the start
        record(151, {3000, 0, 0}, {0, 0, 50}),                          // raft
        record(139, {0, 200, -3000}, {0, c[BOARD_END], 500}, 4),        // floating board
        record(141, {0, 200, -3000}, {0, c[EMITTER_KINDS], 500, 600}, 4), // its emitter
        record(115, {-6000, 0, 0}, {0, 30}),                            // spinning circles
        record(123, {-9000, 0, 0}, {0, c[CIRCLE_RATE]}),
        record(118, {6000, 2000, 0}, {0, 0, 0, c[BOX_COUNT], 1000, 100, 1}), // rising boxes
        record(90, {0, 0, 6000}, {0, c[BOAT_MODE], 250}, 6),            // boat
        record(19, {3000, 0, 3000}),                                    // lotus
        record(171, {-3000, 1200, 3000}, {0, 300, 300, 200, c[PILLAR_START]}), // pillar
        record(153, {-3000, 200, -3000}, {0, c[PLANK_KIND], 1000, 120, 100}),  // plank
        record(184, {3000, 500, -3000}, {0, 300, 600, 400}),            // sinking board
        record(54, {9000, 0, 0}),                                       // bumper
        record(142, {9000, 0, 3000}),                                   // chair
        record(237, {9000, 0, -3000}),                                  // small leaves
        record(229, {12000, 0, 0}),                                     // speed-up pad
        record(39, {12000, 0, 3000}),                                   // trunk
        record(37, {-12000, 300, 0}, {0, 0, 0, 100}),                   // platform without a route
    };
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
}

std::vector<fixtures::LevelWayPoint> stageWayPoints()
{
    return {point(0, {0, 300, 0}, 1, 5),        point(1, {2000, 300, 0}, -1, 10),
            point(2, {0, 300, 3000}, 3, 0),     point(3, {2000, 300, 3000}, -1, 3),
            point(4, {0, 200, -3000}, 5),       point(5, {2000, 200, -3000}, -1),
            point(6, {0, 0, 6000}, 7),          point(7, {2000, 0, 6000}, 8),
            point(8, {2000, 0, 8000}, -1)};
}

/// The game, the AI manager on stage 0, a floor, the effects, the hero on the
/// first platform and the stage's objects made through the factory, every
/// one in the camera's view; the status buffers sized as the stage load sizes them.
struct Stage {
    std::unique_ptr<CGame> game{new CGame};
    CRandom random;
    CAIManager* ai = nullptr; // owned by the game
    Hero* hero = new Hero;    // owned here, kept out of the actor list
    unsigned now = 1000;
    int seen = 1;
    bool loaded = false;

    explicit Stage(const int* choices)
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
        for (int i = 42; i <= 57; ++i)
            fx->m_pParticles[i] = new CSfxHitChipParticle;
        for (int i = 32; i <= 39; ++i)
            fx->m_pParticles[i] = new CSfxJumpSmokeParticle;
        hero->m_pAIManager = ai;
        hero->m_pBackGround = ai->m_pBackGround;
        hero->m_pGame = game.get();
        hero->m_nType = 1;
        hero->m_bActive = 1;
        hero->m_nLife = 100;
        hero->m_fFrameTime = 60.0f;
        hero->UpdateConstantWithAIFPSMode();
        SetActorSceneLoader(&Stage::loadModel, nullptr);
        zoz::os::Timer::setRealTimeSource(&Stage::clock, this);

        const fixtures::Bytes level = fixtures::LevelWriter()
                                          .actors(stageRecords(choices))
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
        // Two camera route nodes that see the whole stage.
        CGameCamera::RouteNode node;
        node.visible = &seen;
        node.wayPoint = db().GetWayPoints()->GetWayPointFromID(0);
        ai->m_pGameCamera->m_RouteNodes.assign(2, node);
        for (int i = 0; i < list.GetLevelActorCount(); ++i)
            if (CActorBase* actor = list.FindActor(i))
                actor->m_pCameraRouteNode[0] = &ai->m_pGameCamera->m_RouteNodes[0];
        list.InitiaSavedStatusBuffer();
        stand(vector3df(100, 300, 0));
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

    /// The hero at rest at p, on whatever is under him.
    void stand(const vector3df& p)
    {
        hero->state = HERO_STATE_WAIT;
        hero->speed = 0;
        hero->m_vPosition = p;
        hero->PutOnGround();
    }

    /// Game frames of 60 ms: the hero keeps to his ground, the active level
    /// objects, the run-time actors, then the hero's collection.
    void frames(int count)
    {
        CActorsManager& list = actors();
        for (int f = 0; f < count; ++f) {
            hero->speed = 0;
            hero->MoveHero();
            for (int i = 0; i < list.GetLevelActorCount(); ++i) {
                CActorBase* actor = list.FindActor(i);
                if (actor && actor->IsActivate()) {
                    actor->m_fFrameTime = 60.0f;
                    actor->Update();
                }
            }
            list.UpdateTempActors(60.0f);
            list.CheckEatAble(hero);
            now += 60;
        }
    }
};

/// The stage plays on: the hero rides the first platform, the emitter and
/// the trunk are switched on, the raft held, then frames.
void playOn(Stage& stage)
{
    CActorsManager& list = stage.actors();
    stage.stand(vector3df(100, 300, 0));
    list.FindActor(EMITTER)->METHOD_ACTIVATE(1);
    list.FindActor(TRUNK)->METHOD_ACTIVATE(1);
    list.FindActor(RAFT)->METHOD_ACTIVATE(0);
    stage.frames(12);
}

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_platforms");
    return folder;
}

zoz::io::IFileSystem* fileSystem()
{
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    return fs;
}

/// Points the documents folder at the scratch folder; false when it cannot.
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

std::string defaultPrefix()
{
    std::string prefix;
    for (int v : kDefaults)
        for (int i = 0; i < 4; ++i)
            prefix += char((unsigned)v >> (8 * i));
    return prefix;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int choices[CHOICES];
    std::memcpy(choices, kDefaults, sizeof choices);
    if (size >= kPrefix) {
        for (int i = 0; i < CHOICES; ++i)
            choices[i] = (int)((uint32_t)data[4 * i] | (uint32_t)data[4 * i + 1] << 8 | (uint32_t)data[4 * i + 2] << 16 |
                               (uint32_t)data[4 * i + 3] << 24);
        data += kPrefix;
        size -= kPrefix;
    }
    if (!useDocuments() || !writeFuzzFile(documents().file("thorskstatus.sav"), data, size))
        return 0;
    {
        Stage stage(choices);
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
            // Every object switched on, and on again.
            for (int i = 0; i < list.GetLevelActorCount(); ++i)
                if (CActorBase* actor = list.FindActor(i)) {
                    actor->METHOD_ACTIVATE(1);
                    actor->METHOD_ACTIVATE(1);
                }
            stage.frames(6);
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
    const std::string prefix = defaultPrefix();
    seeds.push_back(prefix + fresh);
    seeds.push_back(prefix + played);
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
                seeds.push_back(prefix + s);
            }
    // The level's choices at their edges: a platform moving from the start,
    // boxes of none and too many, a plank of no kind, odd modes and rates.
    const int edges[][CHOICES] = {
        {1, 1, 2, 40, 3, 1, 0, 1},  {0, 0, 1, 0, 0, 0, 1, 2},         {0, 7, 9, 720, 7, 2, 5, 0},
        {0, 1, 2, -90, -1, 9, 1, 5}, {0, 1, 0, 0x7FFFFFFF, 6, 1, 0, 4}, {0, 1, 2, 40, 1, 1, 0, 3},
    };
    for (const auto& e : edges) {
        std::string p;
        for (int v : e)
            for (int i = 0; i < 4; ++i)
                p += char((unsigned)v >> (8 * i));
        seeds.push_back(p + fresh);
    }
    // Cut short in the header, in the records and before the last byte; one byte.
    for (size_t keep : {header - 1, header + 2, header + blocks / 2, fresh.size() - 1})
        seeds.push_back(prefix + fresh.substr(0, keep));
    seeds.push_back(std::string(1, '\x01'));
    return seeds;
}
