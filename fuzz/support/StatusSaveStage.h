#pragma once

// The stage the status-save fuzz targets play on: a game with its gameplay
// object and HUD, the AI manager on stage 0 with its per-stage counters, a
// floor, the effects manager, a hero kept out of the actor list, a clock
// that steps 60 ms a frame and a scene loader that answers every model with
// a ClipModel. A target adds the effects its actors play, loads its level
// (the actors come from its records through the actor factory, every one in
// the camera's view) and plays it; replay() and saves() run the input and
// the seeds the same way for every target:
//
//     bool build(statussave::Stage& stage) {
//         stage.particles<CSfxHitChipParticle>(42, 57);
//         return stage.load(fixtures::LevelWriter().actors(records()).wayPoints(points()).application({}).bytes());
//     }
//     extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//         statussave::replay(file(), data, size, build, [](statussave::Stage& stage) {
//             statussave::playAndRespawn(stage, playOn);
//         });
//         return 0;
//     }
//     std::vector<std::string> ThorskFuzzSeeds() {
//         std::vector<std::string> seeds;
//         const statussave::Saves saves = statussave::saves(file(), build, playOn);
//         if (saves.usable()) {
//             statussave::addSaves(seeds, saves, "");
//             statussave::addWordSeeds(seeds, saves, "");
//             statussave::addCutSeeds(seeds, saves, "");
//         }
//         return seeds;
//     }
//
// where file() is the target's own `static statussave::StatusFile`
// (targets/status_save_objects.cpp is a whole target). A target that takes
// its records' int properties from the input's first bytes reads them with
// readInt() and puts them before its seeds with intBytes(); one whose
// input starts with a fixed run of ints is a LeadingInts, and one that lays
// property words over its records a RecordWords: each hands over its file,
// stage builder and play steps, and its entry point and seeds are theirs.

#include "CActor_Hero.h"
#include "CRandom.h"
#include "FuzzFiles.h"
#include "LevelWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CActorsManager;
class CAIManager;
class CGame;
class CGameObjectManager;
class CSpecialFXManager;
class ISfxParticle;

namespace statussave {

/// The hero, without his models: a body box of x and z +-50, y 0..400
/// around his position; he can be hit and takes every hit.
class Hero : public CActor_Hero {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    bool BeAttacked(ATTACK_PARAM*) override { return true; }
    void SetState(int s, int = 0, int = 0) override { state = s; }
    zoz::core::aabbox3df box;
};

class Stage {
public:
    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// Loads the level file as "Design.lev", makes its actors through the
    /// factory with the hero among them, shows them all to `routeNodes`
    /// camera route nodes on way point 0 and sizes the status buffers as the
    /// stage load sizes them; false (and `loaded` false) when the level is
    /// refused.
    bool load(const fixtures::Bytes& level, size_t routeNodes = 2);

    /// Fills the effects manager's particle slots `first` to `last`.
    template <class Particle>
    void particles(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            setParticle(i, new Particle);
    }
    void setParticle(int slot, ISfxParticle* particle);

    /// Game frames of 60 ms: `beforeFrame`, every active level actor
    /// (`beforeUpdate` given it first, drawn too with `renderActors`), the
    /// run-time actors, the hero's collection with `collect`, then
    /// `afterFrame` with the frame's index in the call.
    void frames(int count);

    /// Every level actor measures how far the hero is.
    void measureHeroDistances();

    CGameObjectManager& db();
    CActorsManager& actors();
    template <class T>
    T* at(int index)
    {
        return dynamic_cast<T*>(findActor(index));
    }

    std::unique_ptr<CGame> game;
    CRandom random;
    CAIManager* ai = nullptr;        // owned by the game
    CSpecialFXManager* fx = nullptr; // owned by the game
    Hero* hero = new Hero;           // owned here, kept out of the actor list
    unsigned now = 1000;
    int seen = 1;
    bool loaded = false;
    bool renderActors = false;
    bool collect = false;
    std::function<void()> beforeFrame;
    std::function<void(CActorBase&)> beforeUpdate;
    std::function<void(int)> afterFrame;

private:
    CActorBase* findActor(int index);
};

/// A level record at `position`, facing along +z; ids are given by numbered().
fixtures::LevelActor record(int type, std::array<int, 3> position, std::vector<int> properties = {},
                            int wayPoint = -1);
/// The same, facing along +x.
fixtures::LevelActor recordAlongX(int type, std::array<int, 3> position, std::vector<int> properties = {},
                                  int wayPoint = -1);
/// A way point named "P" and its id.
fixtures::LevelWayPoint wayPoint(int id, std::array<int, 3> position, int next, int parameter = 0);
/// The records with the ids 0, 1, 2... in their order.
std::vector<fixtures::LevelActor> numbered(std::vector<fixtures::LevelActor> records);
/// A level file of the records and way points with one trigger, for the
/// stages whose actors the level's scripts set going.
fixtures::Bytes levelWithTrigger(const std::vector<fixtures::LevelActor>& records,
                                 const std::vector<fixtures::LevelWayPoint>& wayPoints);

/// A target's scratch documents folder (the online layer's too), where the
/// status file is written and read.
class StatusFile {
public:
    /// `tag` names the folder.
    explicit StatusFile(const char* tag) : m_folder(tag) {}
    /// Points the documents folders and the file system at the folder;
    /// false when it cannot.
    bool use();
    /// Drops the file system use() set.
    void release();
    bool write(const uint8_t* data, size_t size);
    std::string read() const;

private:
    FuzzScratchFolder m_folder;
};

/// Edits of the level values at the start of a stage target's input: a
/// count byte, then that many little-endian {slot (16 bits), value (32
/// bits)} pairs. The slots are every value of the level file a designer
/// sets, in file order: each actor record's position, direction point,
/// active flag, way-point id and parameter, first animation, its events'
/// ints and its properties; each way point's position, next id, disabled
/// flag, parameter and points; each trigger's shape, centre, size and
/// disabled flag. A slot number wraps round their count, so any edit lands
/// somewhere and the whole int range reaches every slot. While one lives,
/// every Stage::load applies its edits to the level file before reading it.
class LevelEdits {
public:
    LevelEdits(const uint8_t* data, size_t size);
    ~LevelEdits();
    LevelEdits(const LevelEdits&) = delete;
    LevelEdits& operator=(const LevelEdits&) = delete;

    /// The rest of the input, behind the edits.
    const uint8_t* rest;
    size_t restSize;
};

/// The target's seeds behind no edits, and its first seed behind edits that
/// set every slot (up to 255) to 0, -1 and the ends of the int range.
std::vector<std::string> withLevelEditSeeds(const std::vector<std::string>& seeds);

/// Builds the target's stage: its effects, its level; false when it does not load.
typedef std::function<bool(Stage&)> Build;
/// What a target plays on a stage.
typedef std::function<void(Stage&)> Play;

/// Writes `status` as the status file, builds the stage and, when it loads,
/// applies the file as a continued stage starts (the file, the level's own
/// status unless the level restarts, then the actors' records) and plays on.
void replay(StatusFile& file, const uint8_t* status, size_t size, const Build& build, const Play& play);

/// Four frames; the stage plays on, and a respawn applies the records read
/// before to what is left of it; four frames.
void playAndRespawn(Stage& stage, const Play& playOn);

/// The hero walks through the stage, three frames a step, from x -1500
/// along x in steps of 400, and to and fro along z.
void walkThrough(Stage& stage);

/// The status file of a fresh stage and of the stage after `playOn`.
struct Saves {
    std::string fresh, played;
    /// How many bytes the fresh file's actor records take.
    size_t recordBytes() const;
    /// The fresh file holds more than its header.
    bool usable() const;
};
Saves saves(StatusFile& file, const Build& build, const Play& playOn);

/// `prefix` and each save as it stands.
void addSaves(std::vector<std::string>& seeds, const Saves& saves, const std::string& prefix);
/// 0, 1, -1, the largest and the most negative int, a NaN and an infinite float.
const std::vector<uint32_t>& oddWords();
/// `prefix` and each save with one word of its actor records set to each of `values`.
void addWordSeeds(std::vector<std::string>& seeds, const Saves& saves, const std::string& prefix,
                  const std::vector<uint32_t>& values = oddWords());
/// `prefix` and the fresh save cut short in its header, in its records and before its last byte.
void addCutSeeds(std::vector<std::string>& seeds, const Saves& saves, const std::string& prefix);

/// The little-endian int at `at`, as the level file holds it.
int readInt(const uint8_t* at);
/// The ints as little-endian bytes.
std::string intBytes(const int* values, size_t count);
template <size_t N>
std::string intBytes(const std::array<int, N>& values)
{
    return intBytes(values.data(), N);
}

/// A record's int property the input may set to any int.
struct PropertySlot {
    int* value;
};
/// Lays the words at the start of the input (a count byte, then that many
/// little-endian words) over the slots, in order and round again; answers
/// the bytes they took.
size_t layWords(const std::vector<PropertySlot>& slots, const uint8_t* data, size_t size);
/// The count byte `count`, then `count` words of `value`.
std::string wordsOf(uint32_t value, int count);
/// Every int property of the records.
std::vector<PropertySlot> allSlots(std::vector<fixtures::LevelActor>& records);

/// A target whose input starts with property words laid over its records
/// (layWords over `slots`), followed by the status file. Its stage plays
/// `playOn`, respawns and plays `playAfter`; the seeds are its two saves,
/// their odd words and cuts behind no property words, and the played save
/// behind `seedWords` words at the ints' ends and at 0.
struct RecordWords {
    StatusFile& file;
    std::function<std::vector<fixtures::LevelActor>()> records;
    std::function<std::vector<PropertySlot>(std::vector<fixtures::LevelActor>&)> slots;
    std::function<bool(Stage&, const std::vector<fixtures::LevelActor>&)> build;
    Play playOn;
    Play playAfter;
    int seedWords;

    void replay(const uint8_t* data, size_t size) const;
    std::vector<std::string> seeds() const;
};

/// Reads the whole little-endian words at the start of the input over the
/// first `count` values; answers the bytes the `count` words take, or the
/// whole input when it is shorter.
size_t readInts(int* values, size_t count, const uint8_t* data, size_t size);
/// The seeds of a target whose input starts with `count` ints: the saves
/// and their odd words behind `ints` (the defaults' bytes), the played save
/// behind every int at 0, -1 and the ints' ends, and cuts in the ints, the
/// header, the records and before the last byte.
std::vector<std::string> leadingIntSeeds(const Saves& saves, const std::string& ints, size_t count);

/// A target whose input starts with N ints for its records (the defaults
/// where the input ends first), followed by the status file. Its stage
/// plays `playOn`, respawns and plays `playAfter`.
template <size_t N>
struct LeadingInts {
    typedef std::array<int, N> Ints;
    StatusFile& file;
    Ints defaults;
    std::function<bool(Stage&, const Ints&)> build;
    Play playOn;
    Play playAfter;

    void replay(const uint8_t* data, size_t size) const
    {
        Ints ints = defaults;
        const size_t taken = readInts(ints.data(), N, data, size);
        statussave::replay(
            file, data + taken, size - taken, [&](Stage& stage) { return build(stage, ints); },
            [&](Stage& stage) {
                playAndRespawn(stage, playOn);
                playAfter(stage);
            });
    }
    std::vector<std::string> seeds() const
    {
        const Saves saves = statussave::saves(
            file, [&](Stage& stage) { return build(stage, defaults); }, playOn);
        return leadingIntSeeds(saves, intBytes(defaults), N);
    }
};

} // namespace statussave
