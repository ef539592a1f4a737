// Stage status save over the projectile throwers: the lava stone emitters
// and fire-spitting geese of a stage, made by the actor factory from level
// records whose int properties (the interval, speed, gravity and size of
// the emitters' stones, the interval and fan of the geese) are the input's
// first 48 bytes, with a barrel that keeps a record among them and a hero
// that comes and goes. The rest of the input is read as "thorskstatus.sav"
// and applied as the game applies it when a stage is continued; the throwers
// then throw, their stones and balls fly, hit and end, the records are
// applied again as on a respawn, and the stage plays on.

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

/// The records' int properties taken from the input: {speed, gravity,
/// interval, size} for each of two emitters, {interval, fan} for each of two
/// geese; 12 little-endian ints.
enum { PROPERTY_INTS = 12, PROPERTY_BYTES = 4 * PROPERTY_INTS };

fixtures::LevelActor record(int type, std::array<int, 3> position, std::array<int, 3> facing,
                            std::vector<int> properties)
{
    fixtures::LevelActor r;
    r.type = type;
    r.position = position;
    r.direction = facing;
    r.properties = properties;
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
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
}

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
    bool loaded = false;

    explicit Stage(const int* properties)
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
        hero->m_pGame = game.get();
        hero->m_nType = 1;
        hero->m_bActive = 1;
        hero->m_nLife = 100;
        hero->m_fFrameTime = 60.0f;
        hero->UpdateConstantWithAIFPSMode();
        SetActorSceneLoader(&Stage::loadModel, nullptr);
        zoz::os::Timer::setRealTimeSource(&Stage::clock, this);

        fixtures::LevelWayPoint a;
        a.id = 0;
        const fixtures::Bytes level = fixtures::LevelWriter()
                                          .actors(stageRecords(properties))
                                          .wayPoints({a})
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
        // A camera route node that sees the whole stage.
        CGameCamera::RouteNode node;
        node.visible = &seen;
        node.wayPoint = db().GetWayPoints()->GetWayPointFromID(0);
        ai->m_pGameCamera->m_RouteNodes.assign(1, node);
        for (int i = 0; i < list.GetLevelActorCount(); ++i)
            if (CActorBase* actor = list.FindActor(i))
                actor->m_pCameraRouteNode[0] = &ai->m_pGameCamera->m_RouteNodes[0];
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

    /// Game frames of 60 ms: the active level actors, the run-time actors,
    /// then the hero's collection.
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
            list.CheckEatAble(hero);
            now += 60;
        }
    }
};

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

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_projectiles");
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

/// The properties of the seeds: stones of speed 15 to 30, gravity 0.0049 or
/// the default, thrown every 500 or 800 ms at 120 % and full size; geese
/// spitting every 10 and 20 frames over fans of 3 and 1.
const int kSeedProperties[PROPERTY_INTS] = {30, 49, 500, 120, 15, 0, 800, 0, 10, 3, 20, 1};

std::string propertyBytes(const int* p)
{
    std::string bytes(PROPERTY_BYTES, '\0');
    for (int i = 0; i < PROPERTY_INTS; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = char((unsigned)p[i] >> (8 * b));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < PROPERTY_BYTES || !useDocuments())
        return 0;
    int properties[PROPERTY_INTS];
    for (int i = 0; i < PROPERTY_INTS; ++i) {
        unsigned v = 0;
        for (int b = 0; b < 4; ++b)
            v |= (unsigned)data[4 * i + b] << (8 * b);
        properties[i] = (int)v;
    }
    if (!writeFuzzFile(documents().file("thorskstatus.sav"), data + PROPERTY_BYTES, size - PROPERTY_BYTES))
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
            playOn(stage);
            // A respawn applies the records read before to what is left.
            list.LoadStatus();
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
        Stage stage(kSeedProperties);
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
    const std::string props = propertyBytes(kSeedProperties);
    seeds.push_back(props + fresh);
    seeds.push_back(props + played);
    // Each property at 0, 1, -1, the largest and the most negative int.
    for (int i = 0; i < PROPERTY_INTS; ++i)
        for (int value : {0, 1, -1, 0x7FFFFFFF, (int)0x80000000}) {
            int p[PROPERTY_INTS];
            std::memcpy(p, kSeedProperties, sizeof p);
            p[i] = value;
            seeds.push_back(propertyBytes(p) + fresh);
        }
    // The status cut short in its header and before its last byte; none.
    seeds.push_back(props + fresh.substr(0, CActorsManager::HEADER_SIZE - 1));
    seeds.push_back(props + fresh.substr(0, fresh.size() - 1));
    seeds.push_back(props);
    return seeds;
}
