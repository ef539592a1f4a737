/*
 * The tests save a small stage's status to a file, load it back and check both the exact bytes and
 * what a damaged or mismatched file does. The fixture builds a stage of three actors, two triggers
 * and two camera nodes in memory, with a fresh temporary folder as the document path. Loading
 * takes two steps in a fixed order: LoadStatusFromFile reads the file into the managers' buffers
 * and status tables, then LoadStatus applies those buffers to the actors, triggers and camera.
 * Expected files come from the StatusSave writer, so the format is checked against a second
 * description of it.
 */
#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorsManager.h"
#include "CCinematicManager.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CFileSystem.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "LevelWriter.h"
#include "StatusSaveWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace fixtures;
namespace fsys = std::filesystem;

namespace {

// Saves 8 bytes: its life and a counter. A test may make it report another
// record size (recordSize) or another amount taken by Load (loadTakes).
class SavingActor : public CActorBase {
public:
    // The size is reported even when the buffer is null, so a caller can ask for the record's size
    // before it has memory for it. Only 8 bytes are written, whatever recordSize claims.
    void Save(void* buffer, int* size) override
    {
        *size = recordSize;
        if (buffer) {
            int values[2] = {m_nLife, counter};
            std::memcpy(buffer, values, 8);
        }
    }
    // On entry size holds the bytes left, on return the bytes this actor says it took. The entry
    // value is therefore read before it is overwritten. With 8 or more bytes left the values are
    // restored even if loadTakes reports something else.
    void Load(void* buffer, int* size) override
    {
        const int left = *size;
        *size = loadTakes;
        if (left < 8)
            return;
        int values[2];
        std::memcpy(values, buffer, 8);
        m_nLife = values[0];
        counter = values[1];
    }
    int counter = 0;
    int recordSize = 8;
    int loadTakes = 8;
};

// Each test gets its own folder, file system and stage. Actors 0 and 2 are SavingActors; actor 1
// is a plain CActorBase, which adds no bytes to the saved blob.
class StatusSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must be a writable array, because mkdtemp replaces the X characters in place with
        // the name it chose.
        char pattern[] = "/tmp/thorsk-status-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        documents = pattern;
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
        fs = zoz::io::createFileSystem();
        g_zozFileSystem = fs;

        ai.InitializeAIManagerByStep();
        LevelActor hero, rock, villager;
        hero.type = 1;
        rock.type = 50;
        villager.type = 26;
        LevelWayPoint a, b;
        a.name = "CameraStartWayPoint";
        a.next = 1;
        b.name = "CP";
        Bytes level = LevelWriter()
                          .actors({hero, rock, villager})
                          .triggers({LevelTrigger(), LevelTrigger()})
                          .wayPoints({a, b})
                          .application({})
                          .bytes();
        ASSERT_TRUE(db().LoadFromMemory(level.data(), level.size(), "Design.lev"));
        db().m_nCurrentStage = 7;
        // The actors manager owns the actors; these take the factory's place.
        manager().StartLoadActorsFromGameObjectManager();
        for (int i = 0; i < 3; ++i) {
            CActorBase* actor = i == 1 ? new CActorBase : new SavingActor;
            manager().m_ppActors[i] = actor;
            CGameObject_Actor* record = db().GetActors()->GetActorFromID(i);
            record->m_pActor = actor;
            actor->m_pRecord = record;
            actor->Initialize();
        }
        // The route nodes are made by hand from the way points, without the camera's own route
        // building, so node i belongs to way point i.
        for (int i = 0; i < 2; ++i) {
            CGameCamera::RouteNode node;
            node.wayPoint = db().GetWayPoints()->GetWayPointFromID(i);
            camera().m_RouteNodes.push_back(node);
        }
        // This comes after the actors are in place because the blob is sized for them: two records
        // of 8 bytes give 16.
        manager().InitiaSavedStatusBuffer();
    }
    // The ai member is destroyed only after TearDown, so its managers go when the global file
    // system is already null.
    void TearDown() override
    {
        g_zozFileSystem = nullptr;
        fs->drop();
        g_AppDocumentPath[0] = '\0';
        fsys::remove_all(documents);
    }

    CGameObjectManager& db() { return *ai.m_pGameObjectManager; }
    CActorsManager& manager() { return *ai.m_pActorsManager; }
    CGameCamera& camera() { return *ai.m_pGameCamera; }
    // Valid for 0 and 2 only: actor 1 is not a SavingActor and the cast does not check.
    SavingActor& saver(int i) { return *static_cast<SavingActor*>(manager().FindActor(i)); }
    std::string savePath() const { return documents + "/thorskstatus.sav"; }
    // A file that does not exist gives empty bytes, not an error.
    Bytes saved() const
    {
        std::ifstream in(savePath(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Truncating keeps the tail of an earlier, longer file out of the new one, and the stream
    // closes on return, so a load that follows sees the whole file.
    void writeSave(const Bytes& bytes) const
    {
        std::ofstream out(savePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }

    // The stage as a status save describes it, from the writer.
    StatusSave expectedSave() const
    {
        StatusSave s;
        s.checkpoint = 1;
        s.current[0] = 80; // the hero's life
        s.current[5] = 7;  // the stage
        s.entry[5] = 3;
        s.actorCount = 3;
        // Four little-endian ints: life 80 and counter 5 of actor 0, then life 30 and counter 9 of
        // actor 2.
        s.actorBlocks = {80, 0, 0, 0, 5, 0, 0, 0, 30, 0, 0, 0, 9, 0, 0, 0};
        s.triggers = {0, 1};
        // One byte a node: the high four bits hold checkpointReached, the low four the way point's
        // disabled flag. Node 1 has both set to 1, which gives 0x11.
        s.cameraNodes = {0x00, 0x11};
        return s;
    }
    // Puts the live stage into the state that expectedSave describes; a value changed in one must
    // be changed in the other.
    void stageAsExpected()
    {
        saver(0).m_nLife = 80;
        saver(0).counter = 5;
        saver(2).m_nLife = 30;
        saver(2).counter = 9;
        db().GetTriggers()->GetTriggerFromID(1)->m_nDisabled = 1;
        camera().m_RouteNodes[1].checkpointReached = 1;
        db().GetWayPoints()->GetWayPointFromID(1)->m_nDisabled = 1;
        camera().m_nLastCheckpoint = 1;
        db().m_EntryStatus[5] = 3;
    }

    std::string documents;
    zoz::io::IFileSystem* fs = nullptr;
    CAIManager ai;
};

TEST_F(StatusSaveTest, WritesTheFileByteForByteAndRestoresIt)
{
    stageAsExpected();
    manager().SaveStatus();
    EXPECT_EQ(expectedSave().bytes(), saved());

    // Everything changes, then the checkpoint comes back.
    saver(0).m_nLife = 1;
    saver(0).counter = 0;
    saver(2).m_nLife = 2;
    db().GetTriggers()->GetTriggerFromID(1)->m_nDisabled = 0;
    // Trigger 0 was saved enabled, so the load has to clear flags as well as set them.
    db().GetTriggers()->GetTriggerFromID(0)->m_nDisabled = 1;
    camera().m_RouteNodes[1].checkpointReached = 0;
    db().GetWayPoints()->GetWayPointFromID(1)->m_nDisabled = 0;
    camera().m_nLastCheckpoint = -1;
    ASSERT_TRUE(manager().LoadStatusFromFile(1));
    manager().LoadStatus();
    EXPECT_EQ(80, saver(0).m_nLife);
    EXPECT_EQ(5, saver(0).counter);
    EXPECT_EQ(30, saver(2).m_nLife);
    EXPECT_EQ(0, db().GetTriggers()->GetTriggerFromID(0)->m_nDisabled);
    EXPECT_EQ(1, db().GetTriggers()->GetTriggerFromID(1)->m_nDisabled);
    EXPECT_EQ(1, camera().m_RouteNodes[1].checkpointReached);
    EXPECT_EQ(1, db().GetWayPoints()->GetWayPointFromID(1)->m_nDisabled);
    EXPECT_EQ(1, camera().m_nLastCheckpoint);
    EXPECT_EQ(3, db().m_EntryStatus[5]);
    // No test code writes this slot; the 80 is the hero's life, taken into the snapshot by the
    // save.
    EXPECT_EQ(80, db().m_CurrentStatus[0]);
}

// A wrong size in the first record is noticed before either actor is loaded, so both counters stay
// 0. A bad report from the last actor's Load comes after both have taken their values, so 5 and 9
// are back although LoadStatus returns false.
TEST_F(StatusSaveTest, RecordsThatDoNotMatchTheStagesActorsRestartTheLevel)
{
    struct Case {
        const char* name;
        int firstRecordSize; // what the first actor's Save reports when the blob is applied
        int lastLoadTakes;   // what the last actor's Load reports
        bool returned;
        int firstCounter, lastCounter; // 5 and 9 restored, 0 and 0 untouched
    };
    const Case cases[] = {
        {"every record as sized", 8, 8, true, 5, 9},
        {"a record grown since the blob was written", 12, 8, false, 0, 0},
        {"a record shrunk since the blob was written", 4, 8, false, 0, 0},
        {"a load that takes more than is left", 8, 12, false, 5, 9},
        {"a load that refuses its record", 8, -1, false, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have changed the sizes, and the blob has to be written with
        // records of 8 bytes.
        saver(0).recordSize = saver(2).recordSize = 8;
        saver(2).loadTakes = 8;
        stageAsExpected();
        manager().SaveStatus();
        saver(0).counter = saver(2).counter = 0;
        manager().m_nLevelEntry = 0;
        ASSERT_TRUE(manager().LoadStatusFromFile(1));
        // Changed only after the file was read, so that the file still fits the stage and the
        // mismatch first shows when the blob is applied.
        saver(0).recordSize = c.firstRecordSize;
        saver(2).loadTakes = c.lastLoadTakes;
        EXPECT_EQ(c.returned, manager().LoadStatus());
        EXPECT_EQ(c.returned ? 0 : 1, manager().m_nLevelEntry);
        EXPECT_EQ(c.firstCounter, saver(0).counter);
        EXPECT_EQ(c.lastCounter, saver(2).counter);
    }
    saver(0).recordSize = 8;
    saver(2).loadTakes = 8;
}

TEST_F(StatusSaveTest, CameraBytesKeepTheSignOfTheCheckpointValue)
{
    StatusSave s = expectedSave();
    // 0xF0 has 15 in its high four bits, which is -1 as a signed value, and a disabled flag of 0;
    // 0x71 gives 7 and 1.
    s.cameraNodes = {0xF0, 0x71};
    writeSave(s.bytes());
    ASSERT_TRUE(manager().LoadStatusFromFile(1));
    manager().LoadStatus();
    EXPECT_EQ(-1, camera().m_RouteNodes[0].checkpointReached);
    EXPECT_EQ(0, db().GetWayPoints()->GetWayPointFromID(0)->m_nDisabled);
    EXPECT_EQ(7, camera().m_RouteNodes[1].checkpointReached);
}

// There are three outcomes: a refused header changes nothing, a good header with unfit buffers
// restarts from the entry snapshot, and a full match fills the buffers.
TEST_F(StatusSaveTest, DamagedFilesAreRefusedAndOtherLayoutsRestartFromTheEntry)
{
    struct Case {
        const char* name;
        Bytes file;
        bool taken;       // the header was taken at all
        bool buffersUsed; // the actor blocks were applied
    };
    StatusSave good = expectedSave();
    StatusSave moreTriggers = good;
    moreTriggers.triggers = {1, 1, 1};
    StatusSave otherBlockSize = good;
    otherBlockSize.actorBlocks.resize(12);
    StatusSave otherCount = good;
    otherCount.actorCount = 4;
    StatusSave lies = good;
    lies.fillBookkeeping = false;
    lies.bookkeeping = {0, 2, 0, 16, 0, 2, 3};
    Bytes cut = good.bytes();
    cut.resize(cut.size() - 1);
    StatusSave badStage = good;
    badStage.current[5] = 64;
    StatusSave negativeStage = good;
    negativeStage.entry[5] = -1;
    StatusSave farCheckpoint = good;
    // The stage has two nodes, so 99 names none: the buffers are still used, but the last
    // checkpoint becomes -1.
    farCheckpoint.checkpoint = 99;
    const Bytes goodBytes = good.bytes();
    Bytes header(goodBytes.begin(), goodBytes.begin() + 219);
    const Case cases[] = {
        {"the stage's own layout", good.bytes(), true, true},
        {"bookkeeping is not needed beyond the sizes", lies.bytes(), true, true},
        {"more triggers", moreTriggers.bytes(), true, false},
        {"another actor block size", otherBlockSize.bytes(), true, false},
        {"another actor count", otherCount.bytes(), true, false},
        {"buffers cut short", cut, true, false},
        {"a header cut short", header, false, false},
        {"an empty file", {}, false, false},
        {"a stage beyond the table", badStage.bytes(), false, false},
        {"a negative entry stage", negativeStage.bytes(), false, false},
        {"a checkpoint that names no node", farCheckpoint.bytes(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left in the buffers; the check of m_ActorBlocks[4] relies
        // on it.
        manager().InitiaSavedStatusBuffer();
        // 11 and 22 differ from the file's 80 and 0, so a refused file that still wrote to the
        // tables would show.
        db().m_CurrentStatus[0] = 11;
        db().m_EntryStatus[0] = 22;
        db().m_EntryStatus[5] = 0;
        camera().m_nLastCheckpoint = 0;
        manager().m_nLevelEntry = 0;
        writeSave(c.file);
        EXPECT_EQ(c.taken, manager().LoadStatusFromFile(1));
        // Byte 4 is the low byte of the hero's counter: 5 if the file's blob was taken, 0 if the
        // buffer is still empty.
        EXPECT_EQ(c.buffersUsed ? 5 : 0, manager().m_ActorBlocks[4]);
        if (!c.taken) {
            EXPECT_EQ(11, db().m_CurrentStatus[0]);
            EXPECT_EQ(22, db().m_EntryStatus[0]);
            EXPECT_EQ(0, camera().m_nLastCheckpoint);
        } else if (c.buffersUsed) {
            EXPECT_EQ(80, db().m_CurrentStatus[0]);
            EXPECT_EQ(c.file == farCheckpoint.bytes() ? -1 : 1, camera().m_nLastCheckpoint);
        } else {
            // Refused buffers: the level restarts from the stored entry snapshot.
            EXPECT_EQ(1, manager().m_nLevelEntry);
            EXPECT_EQ(3, db().m_CurrentStatus[5]);
            // The stored entry snapshot sets only its stage, so its life slot is 0; the file's
            // current life of 80 is not used.
            EXPECT_EQ(0, db().m_CurrentStatus[0]);
            EXPECT_EQ(0, camera().m_nLastCheckpoint);
        }
    }
}

TEST_F(StatusSaveTest, AnInterruptedWriteLeavesTheOldSave)
{
    stageAsExpected();
    manager().SaveStatus();
    const Bytes before = saved();
    ASSERT_EQ(expectedSave().bytes(), before);

    // A crash after the temporary file was written, before the rename,
    // leaves that file beside the save: the save itself is untouched.
    {
        std::ofstream partial(savePath() + ".tmp", std::ios::binary);
        partial << "half a save";
    }
    saver(0).counter = 1;
    EXPECT_TRUE(manager().LoadStatusFromFile(1));
    manager().LoadStatus();
    EXPECT_EQ(5, saver(0).counter);

    // A write that cannot finish (its temporary name is taken by a folder)
    // reports failure and keeps the old save whole.
    fsys::remove(savePath() + ".tmp");
    // The inner folder keeps the blocking one from being empty, so a plain remove of the temporary
    // name cannot clear the way.
    fsys::create_directories(savePath() + ".tmp/inside");
    saver(0).m_nLife = 99; // the hero's life goes into the snapshot
    EXPECT_FALSE(manager().SaveStatusToFile());
    EXPECT_EQ(before, saved());
    fsys::remove_all(savePath() + ".tmp");
    EXPECT_TRUE(manager().SaveStatusToFile());
    EXPECT_NE(before, saved());
}

// A save asked for during a cinematic is only remembered. Render writes it on the first call after
// the cinematic has ended and then clears the deferred flag.
TEST_F(StatusSaveTest, SavesWaitForTheCinematicToEnd)
{
    stageAsExpected();
    ai.m_pCinematicManager->m_bRunning = true;
    manager().SaveStatus();
    EXPECT_FALSE(fsys::exists(savePath()));
    manager().Render();
    EXPECT_FALSE(fsys::exists(savePath()));
    ai.m_pCinematicManager->m_bRunning = false;
    manager().Render();
    EXPECT_EQ(expectedSave().bytes(), saved());
    EXPECT_EQ(0, manager().m_bDeferredSave);
}

TEST_F(StatusSaveTest, TheMenuProbeTakesTheEntrySnapshotAfterGameOver)
{
    StatusSave s = expectedSave();
    s.levelEntry = 1;
    // The stages 9, 8 and 4 are all different, so each check below tells which snapshot its value
    // came from.
    s.current[5] = 9;
    s.entry[5] = 8;
    writeSave(s.bytes());
    db().m_EntryStatus[5] = 4;
    EXPECT_TRUE(manager().LoadStatusFromFile(0));
    EXPECT_EQ(8, manager().m_Current[5]); // the stage the menu loads
    // Without buffers the stage database falls back on its own entry value, 4, not on either stage
    // in the file.
    EXPECT_EQ(4, db().m_CurrentStatus[5]);
    EXPECT_EQ(Bytes(16, 0), manager().m_ActorBlocks); // no buffers were read
    // With buffers: the entry snapshot becomes current everywhere.
    EXPECT_TRUE(manager().LoadStatusFromFile(1));
    EXPECT_EQ(8, db().m_CurrentStatus[5]);
    EXPECT_EQ(8, db().m_EntryStatus[5]);
}

} // namespace
