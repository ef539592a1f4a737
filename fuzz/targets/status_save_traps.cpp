// Stage status save over the traps: a stage of every trap (the rolling
// hazards and their emitter, the blade rotors, the spears, the fire pit, the
// fire-bottle thrower and the stone droppers) with a few breakables in their
// way, made by the actor factory from level records, on a floor, with a hero
// among them. The input starts with the traps' int properties, as the level
// file would give them: a count byte, then that many little-endian words laid
// over the records' properties in order. The rest is read as
// "thorskstatus.sav" and applied as the game applies it when a stage is
// continued; the traps are set going and play a while, the records are
// applied again as on a respawn (switching off the rollers thrown), and the
// traps play on.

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
/// clips end at 1000 ms, so the traps' animations run.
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

/// The stage's records, in save order: the carriage and the rotors keep a
/// record; the others keep none but are told what is left of the blob all
/// the same.
std::vector<fixtures::LevelActor> stageRecords()
{
    std::vector<fixtures::LevelActor> records = {
        record(27, {0, 0, 0}, {0, 2, 4000, 10}, 0),                       // carriage, stops at the end
        record(33, {0, 0, 0}, {0, 0, 300, 10}, 0),                        // boulder, starts over
        record(34, {3000, 0, 0}, {0, 1, 300, 10}, 0),                     // log, the chain reversed
        record(27, {0, 0, 0}, {0, 4, 300, 10}),                           // carriage on the "roll_end" chain
        record(46, {0, 0, 0}, {0, 1, 0, 800, 5, 4, 3, 0, 2, 500, 5, 4, 5, 2}), // roller emitter
        record(117, {0, 0, 1500}, {0, 0, 20, 0, 3}),                      // rotor, three blades
        record(117, {0, 0, -1500}, {0, 1, 2000, 300, 1}, 0),              // rotor on a route, one blade
        record(178, {-1500, 0, 0}, {0, 60, 120, 300, 0}),                 // spears, rhythmic
        record(179, {-1500, 0, 500}, {0, 0, 120, 300, 1}),                // triggered
        record(180, {-1500, 0, 1000}, {0, 60, 120, 300, 0}),
        record(181, {-1500, 2000, 1500}, {0, 60, 120, 300, 0}),
        record(192, {500, 1000, 0}, {0, 0, 0, 100, 100}),                 // short spears
        record(192, {500, 0, 500}, {0, 1, 0, 100, 100}),
        record(192, {500, 0, -500}, {0, 2, 0, 100, 100}),
        record(138, {1000, 0, 1000}, {0, 200, 0, 0, 10}),                 // fire pit
        record(86, {-1000, 1000, 0}, {0, 3}, 0),                          // fire-bottle thrower
        record(201, {200, 3000, 200}, {0, 0, 0, 120}),                    // stone droppers
        record(201, {-200, 3000, -200}, {0, 0, 100, 120}),
        record(9, {1500, 0, 0}),                                          // a block trunk
        record(28, {1000, 0, 0}, {1000, 0, 0, 0, 0}),                     // a barrel in the way
    };
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
}

std::vector<fixtures::LevelWayPoint> stageWayPoints()
{
    auto point = [](int id, std::array<int, 3> at, int next, const char* name = "", int parameter = -1) {
        fixtures::LevelWayPoint p;
        p.id = id;
        p.position = at;
        p.next = next;
        p.name = name;
        p.parameter = parameter;
        return p;
    };
    return {
        point(0, {0, 0, 0}, 1, "WayPoint4", 250), point(1, {1500, 0, 0}, 2, "", 1000), point(2, {3000, 0, 0}, -1),
        point(3, {0, 0, 3000}, 4, "roll_end"), point(4, {2000, 0, 3000}, 5, "roll_start"),
        point(5, {4000, 0, 3000}, -1),
    };
}

/// Whether property index of a record of type is the damage of a blow the
/// trap hands to others.
bool isDamage(int type, size_t index)
{
    if (type == 27 || type == 33 || type == 34)
        return index == 3;
    return type == 46 && (index == 4 || index == 10);
}

/// Lays the words at the start of the input over the traps' properties,
/// in record order and round again; answers the bytes they took. A damage
/// stays within a million either way: the actors that take the blows
/// subtract it from their hit points as ints.
size_t applyProperties(std::vector<fixtures::LevelActor>& records, const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    struct Slot {
        int* value;
        bool damage;
    };
    std::vector<Slot> slots;
    // The traps' own records only: the breakables in their way keep theirs.
    for (fixtures::LevelActor& r : records)
        for (size_t i = 0; r.type != 9 && r.type != 28 && i < r.properties.size(); ++i)
            slots.push_back({&r.properties[i], isDamage(r.type, i)});
    const size_t words = data[0];
    size_t at = 1;
    for (size_t w = 0; w < words && at + 4 <= size && !slots.empty(); ++w, at += 4) {
        const uint32_t v = (uint32_t)data[at] | (uint32_t)data[at + 1] << 8 | (uint32_t)data[at + 2] << 16
                           | (uint32_t)data[at + 3] << 24;
        const Slot& slot = slots[w % slots.size()];
        int value = (int)v;
        if (slot.damage)
            value = value > 1000000 ? 1000000 : value < -1000000 ? -1000000 : value;
        *slot.value = value;
    }
    return at;
}

/// The game, the AI manager on stage 0, a floor, the effects with their
/// fires, the hero and the stage's traps made through the factory, every
/// one in the camera's view; the status buffers sized as the stage load
/// sizes them.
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
        fx->m_pParticles[41] = new CSfxRollSmokeParticle;
        for (int i = 62; i <= 107; ++i) {
            CSfxBaleFireParticle* fire = new CSfxBaleFireParticle;
            fire->m_pGame = game.get();
            fx->m_pParticles[i] = fire;
        }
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

/// Every trap set going by its script: the rollers, the emitter, the
/// rotors, the triggered spear, the pit, the thrower and the droppers.
void setGoing(Stage& stage)
{
    CActorsManager& list = stage.actors();
    for (int i = 0; i < list.GetLevelActorCount(); ++i) {
        CActorBase* actor = list.FindActor(i);
        if (!actor)
            continue;
        const int type = actor->m_nType;
        if (type == 179)
            actor->METHOD_ACTIVATE(500);
        else if (type != 9 && type != 28)
            actor->METHOD_ACTIVATE(1);
    }
}

/// The stage plays on: set going, and long enough for the carriage to stop
/// at the end of its path and the rotors to turn.
void playOn(Stage& stage)
{
    setGoing(stage);
    stage.frames(40);
}

FuzzScratchFolder& documents()
{
    static FuzzScratchFolder folder("status_traps");
    return folder;
}

zoz::io::IFileSystem* fileSystem()
{
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    return fs;
}

/// Points the documents folder at the scratch folder; false when it cannot.
/// The online layer's folder goes there too: an achievement completed when
/// the carriage runs the hero over writes the trophy file.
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
            // The traps go; a respawn applies the records read before to
            // what is going, and the traps go on.
            playOn(stage);
            list.LoadStatus();
            stage.frames(4);
            setGoing(stage);
            stage.frames(20);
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
    // The traps' properties at the ints' ends and at 0, over the played save.
    for (uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
        std::string words(1, char(120));
        for (int w = 0; w < 120; ++w)
            for (int i = 0; i < 4; ++i)
                words += char(value >> (8 * i));
        seeds.push_back(words + played);
    }
    return seeds;
}
