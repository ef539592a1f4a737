// Stage status save: the input is read as "thorskstatus.sav" from a private
// folder, with and without its buffers, for a small stage of saving actors,
// triggers and camera nodes; whatever it holds is applied, and the stage ids
// taken from it must lie in the stage table.

#include "FuzzFiles.h"
#include "FuzzTarget.h"

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorsManager.h"
#include "CFileSystem.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "LevelWriter.h"
#include "StatusSaveWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Builds a three-actor level in memory, writes the input to disk as the save file, and has the
// managers load and apply it, aborting if a stage id or checkpoint ends up out of range. This
// actor supplies the saved state: its three ints make a 12-byte block, and a null buffer passed to
// Save asks for the size alone. The order matters: the file and the global file system come first,
// then the level, then its actors and camera nodes, and only then the loads. The seed function
// describes saves that fit this level, then distorts them.
class SavingActor : public CActorBase {
public:
    void Save(void* buffer, int* size) override
    {
        *size = 12;
        if (buffer)
            std::memcpy(buffer, values, 12);
    }
    void Load(void* buffer, int* size) override
    {
        *size = 12;
        std::memcpy(values, buffer, 12);
    }
    int values[3] = {};
};

void require(bool condition, const char* what)
{
    // Aborting is what makes the fuzzer report the input as a failure; a plain return would hide
    // the bad value.
    if (!condition) {
        std::fprintf(stderr, "status save out of range after load: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both statics are made on the first call and kept for later ones; only the save file inside
    // the folder is rewritten for each input.
    static FuzzScratchFolder folder("status");
    static zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    // The 2 covers the added slash and the terminating zero, so the path below is never cut short.
    if (folder.path().empty() || folder.path().size() + 2 > sizeof(g_AppDocumentPath))
        return 0;
    std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", folder.path().c_str());
    if (!writeFuzzFile(folder.file("thorskstatus.sav"), data, size))
        return 0;
    g_zozFileSystem = fs;

    CAIManager ai;
    ai.InitializeAIManagerByStep();
    fixtures::LevelActor hero, rock;
    hero.type = 1;
    fixtures::LevelWayPoint wp;
    const fixtures::Bytes level = fixtures::LevelWriter()
                                      .actors({hero, rock, hero})
                                      .triggers({fixtures::LevelTrigger(), fixtures::LevelTrigger()})
                                      .wayPoints({wp})
                                      .application({})
                                      .bytes();
    CGameObjectManager* db = ai.m_pGameObjectManager;
    if (db->LoadFromMemory(level.data(), level.size(), "Design.lev")) {
        std::vector<std::unique_ptr<CActorBase>> actors;
        for (int i = 0; i < 3; ++i) {
            // Actors 0 and 2 carry 12-byte blocks, while the one between them is a plain base
            // actor, so the loader meets both kinds in one level.
            actors.emplace_back(i == 1 ? new CActorBase : new SavingActor);
            // The record only borrows the pointer; the vector keeps ownership.
            db->GetActors()->GetActorFromID(i)->m_pActor = actors.back().get();
        }
        CGameCamera::RouteNode node;
        node.wayPoint = db->GetWayPoints()->GetWayPointFromID(0);
        ai.m_pGameCamera->m_RouteNodes.assign(2, node);
        CActorsManager* manager = ai.m_pActorsManager;
        manager->InitiaSavedStatusBuffer();
        // Both passes use the same managers, so the second load runs over whatever the first left
        // behind.
        for (int withBuffers : {0, 1}) {
            if (manager->LoadStatusFromFile(withBuffers)) {
                require(manager->m_Current[5] >= 0 && manager->m_Current[5] < CGame::STAGE_COUNT, "stage");
                require(db->m_CurrentStatus[5] >= 0 && db->m_CurrentStatus[5] < CGame::STAGE_COUNT, "db stage");
            }
            // Runs even when the load was refused, so applying must also cope with the state a
            // failed load leaves.
            manager->LoadStatus();
            const int checkpoint = ai.m_pGameCamera->m_nLastCheckpoint;
            require(checkpoint == -1 || ai.m_pGameCamera->GetCameraWayPointByIndex(checkpoint), "checkpoint");
        }
        db->LoadStatus(0);
        // The actors are destroyed at the end of this block, before ai, so the records must let go
        // of them first.
        for (auto& record : db->GetActors()->m_Entries)
            record->m_pActor = nullptr;
    }
    // Reached also when the level did not load. The file system object itself stays alive for the
    // next call.
    g_zozFileSystem = nullptr;
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    auto text = [](const fixtures::Bytes& b) { return std::string(b.begin(), b.end()); };
    fixtures::StatusSave save;
    save.checkpoint = 1;
    save.current[5] = 4;
    save.entry[5] = 3;
    save.actorCount = 3;
    // Matches the two saving actors at 12 bytes each.
    save.actorBlocks.assign(24, 7);
    save.triggers = {0, 1};
    save.cameraNodes = {0x11, 0xF0};
    std::vector<std::string> seeds = {text(save.bytes())};
    save.levelEntry = 1;
    seeds.push_back(text(save.bytes()));
    // Three entries for a level with two triggers, with the same value repeated.
    save.triggers = {1, 1, 1};
    save.levelEntry = 0;
    seeds.push_back(text(save.bytes()));
    fixtures::Bytes cut = save.bytes();
    cut.resize(200);
    seeds.push_back(text(cut));
    // The counts and sizes of the bookkeeping at 0, 1, the largest and the
    // most negative, with few bytes behind them; snapshots and the
    // checkpoint at extreme values; a save of 0 and 1 bytes.
    for (int value : {0, 1, -1, 0x7FFFFFFF, int(0x80000000u), 0x10000}) {
        for (int field : {1, 3, 5, 6}) {
            fixtures::StatusSave counts = save;
            counts.bookkeeping = {0, 2, 0, 24, 0, 2, 3};
            counts.fillBookkeeping = false;
            // One entry is replaced per seed while the others keep their values, giving 24 seeds
            // over the six values.
            counts.bookkeeping[size_t(field)] = value;
            seeds.push_back(text(counts.bytes()));
        }
        fixtures::StatusSave values = save;
        values.checkpoint = value;
        // This fills index 5 too, the stage id checked after loading, so -1 or 0x7FFFFFFF there
        // must be refused or corrected.
        values.current.fill(value);
        values.entry.fill(value);
        values.achievements.fill(value);
        values.music = value;
        values.levelEntry = value;
        // For 0x10000 the actor count is written as 0, while the other fields keep the large
        // value.
        values.actorCount = value == 0x10000 ? 0 : value;
        seeds.push_back(text(values.bytes()));
    }
    seeds.push_back("");
    // Built by count, since a "\0" literal would give an empty string like the seed before it.
    seeds.push_back(std::string(1, '\0'));
    return seeds;
}
