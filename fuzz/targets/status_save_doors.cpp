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

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActor_Hero.h"
#include "CActor_OgreCage.h"
#include "CActor_Ogres.h"
#include "CActor_PrisonSwitch.h"
#include "CActor_QTEReactor.h"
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
#include "SFX_3DSprite.h"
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

/// A plain node of a figure.
class Piece : public zoz::scene::ISceneNode {
public:
    explicit Piece(const vector3df& at) : ISceneNode(-1, at, zoz::core::quaternion(), vector3df(1, 1, 1)) {}
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

/// The node handed out for every model: "Dummy01" and "Dummy02" children
/// for the bodies that follow them, and one animator whose clips end at
/// 1000 ms (the target ends the actors' clips itself).
class Model : public Piece {
public:
    Model() : Piece(vector3df())
    {
        Clip* clip = new Clip;
        addAnimator(clip);
        clip->drop();
        const char* names[2] = {"Dummy01", "Dummy02"};
        for (int i = 0; i < 2; ++i) {
            Piece* dummy = new Piece(vector3df(400.0f * i, 1000.0f, 0.0f));
            dummy->setName(names[i]);
            addChild(dummy);
            dummy->drop();
        }
    }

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

/// The input bytes that are record properties, ahead of the status file.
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

    explicit Stage(const Properties& properties)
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
        for (int i = 58; i <= 61; ++i)
            fx->m_pParticles[i] = new CSfxCastleDoorParticle;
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
        a.position = {1500, 0, -1500};
        b.id = 1;
        b.position = {4500, 0, -1500};
        // Script 0 opens the prison door and drops the cage; script 1 frees the caged ogre.
        fixtures::LevelScript open, free;
        open.id = 0;
        open.lines = {fixtures::ScriptLine::call(0, PRISON, 0, {1}), fixtures::ScriptLine::call(0, CAGE, 0, {1})};
        free.id = 1;
        free.lines = {fixtures::ScriptLine::call(0, 10, 0, {1})};
        const fixtures::Bytes level = fixtures::LevelWriter()
                                          .actors(stageRecords(properties))
                                          .wayPoints({a, b})
                                          .application({})
                                          .scripts({open, free})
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

    /// Game frames of 60 ms: the active level objects, the run-time actors
    /// and the hero's collection; on every other frame every clip ends, as
    /// the scene's animation would end it.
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
            if (f % 2 == 1)
                for (int i = 0; i < list.GetLevelActorCount(); ++i)
                    if (CActorBase* actor = list.FindActor(i)) {
                        actor->m_bAnimEnded = 1;
                        if (CActor_OgreCage* cage = dynamic_cast<CActor_OgreCage*>(actor))
                            if (cage->m_pInnerOgre)
                                cage->m_pInnerOgre->bFree = true;
                    }
            now += 60;
        }
    }
};

/// The stage plays on: the hero roars at the switch and the ogres, every
/// door is told to open or slam, the cage drops, a quick-time event starts
/// and is cancelled; then frames.
void playOn(Stage& stage)
{
    CActorsManager& list = stage.actors();
    stage.hero->m_vPosition = vector3df(0, 0, -500);
    for (int i = 0; i < list.GetLevelActorCount(); ++i)
        if (CActorBase* actor = list.FindActor(i))
            actor->CalculateToHeroDistance();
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

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_doors");
    return folder;
}

zoz::io::IFileSystem* fileSystem()
{
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    return fs;
}

/// Points the documents folder at the scratch folder; false when it cannot.
/// The online layer's folder goes there too: an achievement completed by a
/// coin (the cage throws three) writes the trophy file.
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

/// The property bytes of the seeds: a door that starts open, a cycling gate
/// open 5 frames and shut 3, the stone door's first variant, the second
/// slide, a catapult, a cage that frees its ogre.
const uint8_t kSeedProperties[kPropertyBytes] = {101, 0, 5, 3, 2, 1, 1, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Properties properties = readProperties(data, size);
    const size_t skip = size < kPropertyBytes ? size : kPropertyBytes;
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
            meetObjects(stage);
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
    const std::string prefix(reinterpret_cast<const char*>(kSeedProperties), kPropertyBytes);
    const Properties properties = readProperties(kSeedProperties, kPropertyBytes);
    std::string fresh, played;
    {
        Stage stage(properties);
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
    seeds.push_back(prefix + fresh);
    seeds.push_back(prefix + played);
    // Every word of the actor records at 0, 1, 4, -1, the largest and the
    // most negative int, a NaN and an infinite float.
    const size_t header = CActorsManager::HEADER_SIZE;
    size_t blocks = 0;
    for (int i = 0; i < 4; ++i)
        blocks |= (size_t)(unsigned char)fresh[140 + 12 + i] << (8 * i);
    for (const std::string& base : {fresh, played})
        for (size_t at = header; at + 4 <= header + blocks && at + 4 <= base.size(); at += 4)
            for (uint32_t value : {0u, 1u, 4u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x7FC00000u, 0x7F800000u}) {
                std::string s = base;
                for (int i = 0; i < 4; ++i)
                    s[at + i] = char(value >> (8 * i));
                seeds.push_back(prefix + s);
            }
    // Other properties over the fresh file: the level file's any values.
    for (const std::array<uint8_t, kPropertyBytes>& other :
         {std::array<uint8_t, kPropertyBytes>{0, 1, 0, 0, 7, 0, 11, 1},
          std::array<uint8_t, kPropertyBytes>{255, 200, 128, 255, 255, 128, 10, 255}})
        seeds.push_back(std::string(other.begin(), other.end()) + fresh);
    // Cut short in the header, in the records and before the last byte;
    // the properties alone; one byte.
    for (size_t keep : {header - 1, header + 2, header + blocks / 2, fresh.size() - 1})
        seeds.push_back(prefix + fresh.substr(0, keep));
    seeds.push_back(prefix);
    seeds.push_back(std::string(1, '\x01'));
    return seeds;
}
