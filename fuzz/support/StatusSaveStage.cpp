/*
 * Turns fuzz input into levels and status files, and runs the game's own load, play and save code
 * on them without assets. Level edits, where used, are taken off the front of the input into a
 * file-wide list that Stage::load applies; property words or ints may follow, and what is left is
 * written as the status file. replay() then builds a Stage, restores the status and plays frames;
 * saves() runs a stage to get valid files for seeds. A Stage and a StatusFile both set
 * process-wide hooks, so use() comes first, the stage lives inside it and release() comes last.
 */
#include "StatusSaveStage.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CFileSystem.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CZozDevice.h"
#include "ClipModel.h"
#include "GamePaths.h"
#include "HUD.h"
#include "Memory.h"
#include "PhysicsWriter.h"
#include "VDRServices.h"
#include "os.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace statussave {

using zoz::core::vector3df;

namespace {

// Gives a fresh stand-alone model whatever name is asked for, so actors load without model files.
zoz::scene::ISceneNode* loadModel(const char*, void*) { return new fixtures::ClipModel; }
zoz::u32 clock(void* stage) { return static_cast<Stage*>(stage)->now; }

// `slot` is the raw 16-bit number from the input; it is reduced to the level's slot count only
// when applied.
struct LevelEdit {
    unsigned slot;
    int value;
};
/// The edits of the LevelEdits alive now.
std::vector<LevelEdit> g_levelEdits;

// Reads 0 past the end, so a count beyond the file means no records.
int wordAt(const fixtures::Bytes& bytes, size_t at)
{
    return at + 4 <= bytes.size() ? readInt(bytes.data() + at) : 0;
}

/// The offsets of the level file's designer-set values (see LevelEdits).
/// The file is one the fixture writer made, so its counts are sound; the
/// walk stops at a cinematic element, whose layout it does not follow.
std::vector<size_t> levelValueOffsets(const fixtures::Bytes& level)
{
    std::vector<size_t> slots;
    auto take = [&](size_t from, size_t count) {
        for (size_t i = 0; i < count; ++i)
            slots.push_back(from + 4 * i);
    };
    const int elements = wordAt(level, 4);
    size_t at = 8;
    // An element starts with 12 bytes: kind, count and one more word; its records follow.
    for (int e = 0; e < elements && at + 12 <= level.size(); ++e) {
        const int kind = wordAt(level, at);
        const int count = wordAt(level, at + 4);
        at += 12;
        for (int r = 0; r < count && at < level.size(); ++r) {
            switch (kind) {
            case 0: { // actor record
                // The two counts at 44 and 48 are read but never taken as slots, so an edit cannot
                // change the layout. With 1 event and 2 properties a record is 56 + 16 + 8 = 80
                // bytes and gives 9 + 1 + 4 + 2 = 16 slots.
                const size_t events = (size_t)wordAt(level, at + 44), properties = (size_t)wordAt(level, at + 48);
                take(at + 8, 9);  // position, direction point, active, way-point id and parameter
                take(at + 52, 1); // first animation
                take(at + 56, 4 * events + properties);
                at += 56 + 16 * events + 4 * properties;
                break;
            }
            case 2: { // way point
                // The point count at 60 is likewise left out of the slots.
                const size_t points = (size_t)wordAt(level, at + 60);
                take(at + 4, 4);  // position, next id
                take(at + 52, 2); // disabled, parameter
                take(at + 64, 4 * points);
                at += 64 + 16 * points;
                break;
            }
            case 3: // trigger
                take(at + 4, 8);
                at += 36;
                break;
            case 1: at += 396; break;
            case 4: at += 28; break;
            case 5: at += 36; break;
            // Variable length: 6 bytes plus the 16-bit length at offset 4, taken as 0 when the
            // file ends before it.
            case 9: at += 6 + (level.size() >= at + 6 ? (size_t)(level[at + 4] | level[at + 5] << 8) : 0); break;
            case 10: at += 8 + 88 * (size_t)wordAt(level, at + 4); break;
            // Ends the record loop without moving `at`; kinds 6 and 7 come here and are dealt with
            // below.
            default: r = count; break;
            }
        }
        if (kind == 6)
            break;
        if (kind == 7)
            at += 260;
    }
    return slots;
}

/// The level file with the edits alive now applied.
fixtures::Bytes editedLevel(const fixtures::Bytes& level)
{
    if (g_levelEdits.empty())
        return level;
    fixtures::Bytes out = level;
    // Computed once, before any edit is written, so all edits share one numbering.
    const std::vector<size_t> slots = levelValueOffsets(out);
    if (slots.empty())
        return out;
    for (const LevelEdit& edit : g_levelEdits) {
        // Wraps, so any slot number lands: with 16 slots, 18 means slot 2. When two edits hit one
        // slot the later wins.
        const size_t at = slots[edit.slot % slots.size()];
        // The walk collects offsets without checking them against the end of the file.
        if (at + 4 > out.size())
            continue;
        for (int i = 0; i < 4; ++i)
            out[at + (size_t)i] = uint8_t((uint32_t)edit.value >> (8 * i));
    }
    return out;
}

} // namespace

// Reads one count byte, then 6 bytes per edit: a 16-bit slot and a 32-bit value, little-endian. An
// input cut short gives the edits that fit: count 2 in 10 bytes gives one edit and leaves 3 bytes
// as `rest`. `rest` points into `data`, which must stay alive. The list is shared, so a second
// object replaces the first one's edits.
LevelEdits::LevelEdits(const uint8_t* data, size_t size) : rest(data), restSize(size)
{
    g_levelEdits.clear();
    if (size == 0)
        return;
    const size_t count = data[0];
    size_t at = 1;
    for (size_t i = 0; i < count && at + 6 <= size; ++i, at += 6)
        g_levelEdits.push_back({(unsigned)(data[at] | data[at + 1] << 8), readInt(data + at + 2)});
    rest = data + at;
    restSize = size - at;
}

// Without this, levels loaded later would still be edited.
LevelEdits::~LevelEdits() { g_levelEdits.clear(); }

// Puts a zero count byte before each seed, so it plays unedited. Then, before the first seed, it
// sets slots 0 to 254 to one extreme value at a time: 1 + 255 * 6 = 1531 bytes of edits.
std::vector<std::string> withLevelEditSeeds(const std::vector<std::string>& seeds)
{
    std::vector<std::string> out;
    for (const std::string& seed : seeds)
        out.push_back(std::string(1, '\0') + seed);
    if (seeds.empty())
        return out;
    for (uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
        std::string edits(1, char(255));
        for (unsigned slot = 0; slot < 255; ++slot) {
            edits += char(slot & 0xFF);
            edits += char(slot >> 8);
            for (int i = 0; i < 4; ++i)
                edits += char(value >> (8 * i));
        }
        out.push_back(edits + seeds.front());
    }
    return out;
}

// Rebuilt from the position on each call, so it follows a hero moved by hand; the pointer is to a
// member that the next call overwrites.
zoz::core::aabbox3df* Hero::GetBeAttackBox()
{
    box = zoz::core::aabbox3df(m_vPosition + vector3df(-50, 0, -50), m_vPosition + vector3df(50, 400, 50));
    return &box;
}

// Wires up the managers in dependency order: db() goes through `ai`, and the physics takes the
// background `ai` holds. The clock source keeps `this`, so only one stage should be alive at a
// time.
Stage::Stage() : game(new CGame)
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
    // A flat square at height 0, wide enough for the whole path of walkThrough().
    ground.floor(-20000, -20000, 20000, 20000, 0);
    const fixtures::Bytes floor = fixtures::PhysicsFile{{ground}, {}}.bytes();
    physics->LoadPhysicsFromMemory(floor.data(), floor.size(), 0, 0);
    fx = GAME_NEW CSpecialFXManager(game.get());
    game->m_pSFXManager = fx;
    ai->m_pSFXManager = fx;
    hero->m_pAIManager = ai;
    hero->m_pGame = game.get();
    hero->m_nType = 1;
    hero->m_bActive = 1;
    hero->m_nLife = 100;
    hero->m_fFrameTime = 60.0f;
    hero->UpdateConstantWithAIFPSMode();
    SetActorSceneLoader(&loadModel, nullptr);
    zoz::os::Timer::setRealTimeSource(&clock, this);
}

// Takes the process-wide hooks back first, since the clock would otherwise read a dead stage. The
// actors are released while the hero still exists, and the managers' pointers to him are cleared
// before he is deleted.
Stage::~Stage()
{
    SetActorSceneLoader(nullptr, nullptr);
    // The constructor sets no animator loader; this keeps one set during the stage's life from
    // outlasting it.
    SetActorAnimatorLoader(nullptr, nullptr);
    zoz::os::Timer::setRealTimeSource(nullptr);
    actors().ReleaseActors();
    actors().m_pHero = nullptr;
    db().m_pHero = nullptr;
    delete hero;
    CAchievementManager::Destroy();
}

// Returns false when the level is refused, leaving `loaded` untouched. `routeNodes` must be at
// least 1 if the level has actors, as each is pointed at node 0.
bool Stage::load(const fixtures::Bytes& designed, size_t routeNodes)
{
    const fixtures::Bytes level = editedLevel(designed);
    if (!db().LoadFromMemory(level.data(), level.size(), "Design.lev"))
        return false;
    CActorsManager& list = actors();
    list.StartLoadActorsFromGameObjectManager();
    list.m_pHero = hero;
    db().m_pHero = hero;
    // Loading goes in steps; 0 says it is finished.
    while (list.UpdateLoadActorsFromGameObjectManager() != 0) {
    }
    CGameCamera::RouteNode node;
    node.visible = &seen;
    node.wayPoint = db().GetWayPoints()->GetWayPointFromID(0);
    // Done before the actors take the address of node 0, which a later resize could invalidate.
    // The nodes all share the one flag `seen`.
    ai->m_pGameCamera->m_RouteNodes.assign(routeNodes, node);
    for (int i = 0; i < list.GetLevelActorCount(); ++i)
        if (CActorBase* actor = list.FindActor(i))
            actor->m_pCameraRouteNode[0] = &ai->m_pGameCamera->m_RouteNodes[0];
    list.InitiaSavedStatusBuffer();
    loaded = true;
    return true;
}

void Stage::setParticle(int slot, ISfxParticle* particle) { fx->m_pParticles[slot] = particle; }

// Runs the hooks, active actors, temporary actors and pick-ups in a fixed order. `f` restarts at 0
// on each call, while `now` carries on.
void Stage::frames(int count)
{
    CActorsManager& list = actors();
    for (int f = 0; f < count; ++f) {
        if (beforeFrame)
            beforeFrame();
        for (int i = 0; i < list.GetLevelActorCount(); ++i) {
            CActorBase* actor = list.FindActor(i);
            if (actor && actor->IsActivate()) {
                if (beforeUpdate)
                    beforeUpdate(*actor);
                // Set after the hook and before each update, so every step has the same length as
                // the clock's.
                actor->m_fFrameTime = 60.0f;
                actor->Update();
                if (renderActors)
                    actor->Render();
            }
        }
        list.UpdateTempActors(60.0f);
        if (collect)
            list.CheckEatAble(hero);
        if (afterFrame)
            afterFrame(f);
        // Advanced last, so afterFrame still sees the time its frame ran at.
        now += 60;
    }
}

// Covers inactive actors too, and advances neither frame nor clock.
void Stage::measureHeroDistances()
{
    CActorsManager& list = actors();
    for (int i = 0; i < list.GetLevelActorCount(); ++i)
        if (CActorBase* actor = list.FindActor(i))
            actor->CalculateToHeroDistance();
}

CGameObjectManager& Stage::db() { return *ai->m_pGameObjectManager; }
CActorsManager& Stage::actors() { return *ai->m_pActorsManager; }
CActorBase* Stage::findActor(int index) { return actors().FindActor(index); }

// The direction is a point, not a vector: 1000 further along z, so {100, 0, 200} looks at {100, 0,
// 1200}. The id is left for numbered() to set.
fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties, int wayPoint)
{
    fixtures::LevelActor r;
    r.type = type;
    r.position = position;
    r.direction = {position[0], position[1], position[2] + 1000};
    r.properties = properties;
    r.wayPoint = wayPoint;
    return r;
}

fixtures::LevelActor recordAlongX(int type, std::array<int, 3> position, std::vector<int> properties, int wayPoint)
{
    fixtures::LevelActor r = record(type, position, properties, wayPoint);
    r.direction = {position[0] + 1000, position[1], position[2]};
    return r;
}

fixtures::LevelWayPoint wayPoint(int id, std::array<int, 3> position, int next, int parameter)
{
    fixtures::LevelWayPoint w;
    w.id = id;
    w.position = position;
    w.next = next;
    w.parameter = parameter;
    w.name = "P" + std::to_string(id);
    return w;
}

// Ids become the places in the list, 0 upwards; the argument is a copy, so use the result.
std::vector<fixtures::LevelActor> numbered(std::vector<fixtures::LevelActor> records)
{
    for (size_t i = 0; i < records.size(); ++i)
        records[i].id = (int)i;
    return records;
}

fixtures::Bytes levelWithTrigger(const std::vector<fixtures::LevelActor>& records,
                                 const std::vector<fixtures::LevelWayPoint>& wayPoints)
{
    return fixtures::LevelWriter()
        .actors(records)
        .wayPoints(wayPoints)
        .triggers({fixtures::LevelTrigger()})
        .application({})
        .bytes();
}

namespace {

// Made once and kept for the whole run, so repeated use() calls share it.
zoz::io::IFileSystem* fileSystem()
{
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    return fs;
}

} // namespace

bool StatusFile::use()
{
    // The online layer's folder goes there too: an achievement completed by
    // a restored counter writes the trophy file.
    const std::string& path = m_folder.path();
    // The 2 is for the slash and the closing zero.
    if (path.empty() || path.size() + 2 > sizeof(g_AppDocumentPath))
        return false;
    std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", path.c_str());
    vendrel::VDRSetSavePath(path.c_str());
    g_zozFileSystem = fileSystem();
    return true;
}

// Only unhooks the shared file system, so use() can be called again.
void StatusFile::release() { g_zozFileSystem = nullptr; }

// The name must be the one SaveStatus() writes, since saves() reads the game's output back through
// read().
bool StatusFile::write(const uint8_t* data, size_t size)
{
    return writeFuzzFile(m_folder.file("thorskstatus.sav"), data, size);
}

// Gives an empty string when there is no file, which Saves::usable() then rejects.
std::string StatusFile::read() const
{
    std::ifstream in(m_folder.file("thorskstatus.sav"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The inner block ends the stage while the file system is still set. `play` runs even if the
// status is refused, on the level as loaded; it is skipped only when `build` fails.
void replay(StatusFile& file, const uint8_t* status, size_t size, const Build& build, const Play& play)
{
    if (!file.use() || !file.write(status, size))
        return;
    {
        Stage stage;
        if (build(stage)) {
            CActorsManager& list = stage.actors();
            if (list.LoadStatusFromFile(1) && !list.m_nLevelEntry) {
                stage.db().LoadStatus(0);
                list.LoadStatus();
            }
            play(stage);
        }
    }
    file.release();
}

// Restores the status in the middle of play, when actors have already moved on, without reading
// the file again.
void playAndRespawn(Stage& stage, const Play& playOn)
{
    stage.frames(4);
    playOn(stage);
    stage.actors().LoadStatus();
    stage.frames(4);
}

// Takes the hero from x = -1500 to 1300 in steps of 400, with z cycling through 0, 300 and 600: 24
// frames in all.
void walkThrough(Stage& stage)
{
    for (int step = 0; step < 8; ++step) {
        stage.hero->m_vPosition = vector3df(-1500.0f + 400.0f * step, 0, 300.0f * (step % 3));
        stage.frames(3);
    }
}

// Call only when usable(), as the bytes are indexed unchecked.
size_t Saves::recordBytes() const
{
    // The header's count of actor record bytes, after the level's own status.
    size_t blocks = 0;
    // The unsigned char cast keeps a byte such as 0x90 from being sign-extended over the higher
    // bytes. 2C 01 00 00 gives 300.
    for (int i = 0; i < 4; ++i)
        blocks |= (size_t)(unsigned char)fresh[140 + 12 + i] << (8 * i);
    return blocks;
}

bool Saves::usable() const { return fresh.size() > CActorsManager::HEADER_SIZE; }

// Both strings stay empty when the folder or the build fails. The first save is read before
// playing on because the second overwrites the same file.
Saves saves(StatusFile& file, const Build& build, const Play& playOn)
{
    Saves out;
    if (!file.use())
        return out;
    {
        Stage stage;
        if (build(stage)) {
            stage.actors().SaveStatus();
            out.fresh = file.read();
            playOn(stage);
            stage.actors().SaveStatus();
            out.played = file.read();
        }
    }
    file.release();
    return out;
}

void addSaves(std::vector<std::string>& seeds, const Saves& saves, const std::string& prefix)
{
    seeds.push_back(prefix + saves.fresh);
    seeds.push_back(prefix + saves.played);
}

// Read as 32-bit floats, the last two are a NaN and infinity.
const std::vector<uint32_t>& oddWords()
{
    static const std::vector<uint32_t> values = {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x7FC00000u, 0x7F800000u};
    return values;
}

// One seed per record word, value and save: 40 record bytes and 7 values give 10 * 7 = 70 seeds
// from each save. The length comes from the fresh save, so the played one is also checked against
// its own size.
void addWordSeeds(std::vector<std::string>& seeds, const Saves& saves, const std::string& prefix,
                  const std::vector<uint32_t>& values)
{
    const size_t header = CActorsManager::HEADER_SIZE;
    const size_t blocks = saves.recordBytes();
    for (const std::string& base : {saves.fresh, saves.played})
        for (size_t at = header; at + 4 <= header + blocks && at + 4 <= base.size(); at += 4)
            for (uint32_t value : values) {
                std::string s = base;
                for (int i = 0; i < 4; ++i)
                    s[at + i] = char(value >> (8 * i));
                seeds.push_back(prefix + s);
            }
}

// Needs usable() saves: with an empty one, size() - 1 would wrap.
void addCutSeeds(std::vector<std::string>& seeds, const Saves& saves, const std::string& prefix)
{
    const size_t header = CActorsManager::HEADER_SIZE;
    for (size_t keep : {header - 1, header + 2, header + saves.recordBytes() / 2, saves.fresh.size() - 1})
        seeds.push_back(prefix + saves.fresh.substr(0, keep));
}

// Needs 4 readable bytes. The unsigned casts keep a top byte of 0x80 or more from overflowing an
// int; FF FF FF FF gives -1.
int readInt(const uint8_t* at)
{
    return (int)((uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24);
}

// The inverse of readInt(): {1, -1} becomes 01 00 00 00 FF FF FF FF.
std::string intBytes(const int* values, size_t count)
{
    std::string bytes;
    for (size_t v = 0; v < count; ++v)
        for (int i = 0; i < 4; ++i)
            bytes += char((uint32_t)values[v] >> (8 * i));
    return bytes;
}

// Returns the bytes used, so the caller knows where the status begins. A count of 3 in 10 bytes
// lays two words and returns 9. Words beyond the last slot start over at the first; with no slots
// only the count byte is used.
size_t layWords(const std::vector<PropertySlot>& slots, const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t words = data[0];
    size_t at = 1;
    for (size_t w = 0; w < words && at + 4 <= size && !slots.empty(); ++w, at += 4) {
        *slots[w % slots.size()].value = readInt(data + at);
    }
    return at;
}

// Builds what layWords() reads. `count` must fit the single count byte, 0 to 255.
std::string wordsOf(uint32_t value, int count)
{
    std::string words(1, char(count));
    for (int w = 0; w < count; ++w)
        for (int i = 0; i < 4; ++i)
            words += char(value >> (8 * i));
    return words;
}

// The slots point into `records`, which must not be moved or resized while they are in use.
std::vector<PropertySlot> allSlots(std::vector<fixtures::LevelActor>& records)
{
    std::vector<PropertySlot> slots;
    for (fixtures::LevelActor& r : records)
        for (int& value : r.properties)
            slots.push_back({&value});
    return slots;
}

void RecordWords::replay(const uint8_t* data, size_t size) const
{
    // A copy of its own, changed before the stage is built from it and alive until the replay is
    // over.
    std::vector<fixtures::LevelActor> laid = records();
    const size_t taken = layWords(slots(laid), data, size);
    statussave::replay(
        file, data + taken, size - taken, [&](Stage& stage) { return build(stage, laid); },
        [&](Stage& stage) {
            playAndRespawn(stage, playOn);
            playAfter(stage);
        });
}

std::vector<std::string> RecordWords::seeds() const
{
    std::vector<std::string> seeds;
    const Saves saves = statussave::saves(
        file, [&](Stage& stage) { return build(stage, records()); }, playOn);
    if (!saves.usable())
        return seeds;
    // No property words: the records as the stage has them.
    const std::string none(1, '\0');
    addSaves(seeds, saves, none);
    addWordSeeds(seeds, saves, none);
    addCutSeeds(seeds, saves, none);
    // The properties at the ints' ends and at 0, over the played save.
    for (uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u})
        seeds.push_back(wordsOf(value, seedWords) + saves.played);
    return seeds;
}

// Ints the input does not reach keep their values. A short input is used up whole: 10 bytes for 3
// ints set two and return 10, leaving no status bytes.
size_t readInts(int* values, size_t count, const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < count && 4 * i + 4 <= size; ++i)
        values[i] = readInt(data + 4 * i);
    return size < 4 * count ? size : 4 * count;
}

// `ints` is the prefix the target reads with readInts(), so it should hold `count` ints; otherwise
// the save would not start where the target looks for it.
std::vector<std::string> leadingIntSeeds(const Saves& saves, const std::string& ints, size_t count)
{
    std::vector<std::string> seeds;
    if (!saves.usable())
        return seeds;
    addSaves(seeds, saves, ints);
    addWordSeeds(seeds, saves, ints);
    // The ints at their edges: none, negative, the largest.
    for (int value : {0, -1, 0x7FFFFFFF, (int)0x80000000}) {
        const std::vector<int> edge(count, value);
        seeds.push_back(intBytes(edge.data(), count) + saves.played);
    }
    // Cut short in the ints, the header, the records and before the last byte.
    seeds.push_back(ints.substr(0, 9));
    addCutSeeds(seeds, saves, ints);
    return seeds;
}

} // namespace statussave
