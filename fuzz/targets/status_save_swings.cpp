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

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActor_Bubble.h"
#include "CActor_Deck.h"
#include "CActor_Hero.h"
#include "CActor_LaserAid.h"
#include "CActor_Rope.h"
#include "CActor_SwingPoint.h"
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

/// The eight properties the input gives the records, in input order.
enum { BALL_SIZE, BARRIER_X, BARRIER_Y, CHAIN_MODE, CHAIN_LENGTH, WALL_WIDTH, ROPE_SLIDE, MIRROR_TURNABLE,
       PROPERTY_COUNT };
const std::array<int, PROPERTY_COUNT> kProperties = {100, 500, 3000, 0, 600, 1000, 1, 1};

fixtures::LevelActor aimed(int type, std::array<int, 3> position, std::array<int, 3> direction,
                           std::vector<int> properties = {}, int wayPoint = -1)
{
    fixtures::LevelActor r;
    r.type = type;
    r.position = position;
    r.direction = direction;
    r.properties = properties;
    r.wayPoint = wayPoint;
    return r;
}

fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties = {}, int wayPoint = -1)
{
    return aimed(type, position, {position[0], position[1], position[2] + 1000}, properties, wayPoint);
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
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
}

/// The game, the AI manager on stage 0, a floor, the effects, the hero and
/// the stage's objects made through the factory, every one in the camera's
/// view; the status buffers sized as the stage load sizes them.
struct Stage {
    std::unique_ptr<CGame> game{new CGame};
    CRandom random;
    CAIManager* ai = nullptr; // owned by the game
    Hero* hero = new Hero;    // owned here, kept out of the actor list
    unsigned now = 1000;
    int seen = 1;
    bool loaded = false;

    explicit Stage(const std::array<int, PROPERTY_COUNT>& properties)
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
        hero->m_pAIManager = ai;
        hero->m_pGame = game.get();
        hero->m_nType = 1;
        hero->m_bActive = 1;
        hero->m_nLife = 100;
        hero->m_fFrameTime = 60.0f;
        hero->UpdateConstantWithAIFPSMode();
        SetActorSceneLoader(&Stage::loadModel, nullptr);
        zoz::os::Timer::setRealTimeSource(&Stage::clock, this);

        fixtures::LevelWayPoint a, b;
        a.id = 0;
        a.next = 1;
        a.position = {-2000, 0, -1000};
        b.id = 1;
        b.position = {2000, 0, -1000};
        const fixtures::Bytes level = fixtures::LevelWriter()
                                          .actors(stageRecords(properties))
                                          .wayPoints({a, b})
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
    template <class T> T* at(int index) { return dynamic_cast<T*>(actors().FindActor(index)); }

    /// Game frames of 60 ms: the active level objects, then the run-time actors.
    void frames(int count)
    {
        CActorsManager& list = actors();
        for (int f = 0; f < count; ++f) {
            for (int i = 0; i < list.GetLevelActorCount(); ++i) {
                CActorBase* actor = list.FindActor(i);
                if (actor && actor->IsActivate()) {
                    actor->m_fFrameTime = 60.0f;
                    actor->Update();
                    actor->Render();
                }
            }
            list.UpdateTempActors(60.0f);
            now += 60;
        }
    }
};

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

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_swings");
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

/// The properties as the input's first bytes hold them.
std::string propertyBytes(const std::array<int, PROPERTY_COUNT>& properties)
{
    std::string bytes;
    for (int p : properties)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char((unsigned)p >> (8 * i)));
    return bytes;
}

const size_t kPropertyBytes = 4 * PROPERTY_COUNT;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kPropertyBytes)
        return 0;
    std::array<int, PROPERTY_COUNT> properties;
    for (int i = 0; i < PROPERTY_COUNT; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= (uint32_t)data[4 * i + b] << (8 * b);
        properties[(size_t)i] = (int)v;
    }
    if (!useDocuments()
        || !writeFuzzFile(documents().file("thorskstatus.sav"), data + kPropertyBytes, size - kPropertyBytes))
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
            playOn(stage);
            // A respawn applies the records read before to what is left.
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
        Stage stage(kProperties);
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
    const std::string props = propertyBytes(kProperties);
    seeds.push_back(props + fresh);
    seeds.push_back(props + played);
    // Every word of the actor records at 0, 1, -1, the largest and the most
    // negative int, a NaN and an infinite float.
    const size_t header = CActorsManager::HEADER_SIZE;
    size_t blocks = 0;
    for (int i = 0; i < 4; ++i)
        blocks |= (size_t)(unsigned char)fresh[140 + 12 + i] << (8 * i);
    const uint32_t values[] = {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x7FC00000u, 0x7F800000u};
    for (const std::string& base : {fresh, played})
        for (size_t at = header; at + 4 <= header + blocks && at + 4 <= base.size(); at += 4)
            for (uint32_t value : values) {
                std::string s = base;
                for (int i = 0; i < 4; ++i)
                    s[at + i] = char(value >> (8 * i));
                seeds.push_back(props + s);
            }
    // Each property at the same odd values over the played save.
    for (int p = 0; p < PROPERTY_COUNT; ++p)
        for (uint32_t value : values) {
            std::array<int, PROPERTY_COUNT> odd = kProperties;
            odd[(size_t)p] = (int)value;
            seeds.push_back(propertyBytes(odd) + played);
        }
    // Cut short in the header, in the records and before the last byte;
    // only the properties.
    for (size_t keep : {header - 1, header + 2, header + blocks / 2, fresh.size() - 1})
        seeds.push_back(props + fresh.substr(0, keep));
    seeds.push_back(props);
    return seeds;
}
