#pragma once

// Shared by the level tests: a small stage of every element kind, an actor
// that records the methods scripts call on it, and a database loaded from
// the writer's bytes.

#include "CActorBase.h"
#include "CCinematicManager.h"
#include "CGameObjectManager.h"
#include "LevelWriter.h"

#include <memory>
#include <string>
#include <vector>

/// The kinds of the objects that script lines name.
namespace scriptkind {
enum { ACTOR = 0, GROUP = 1, WAYPOINT = 2, TRIGGER = 3, LEVEL = 7 };
} // namespace scriptkind

class RecordingActor : public CActorBase {
public:
    void ExecuteMethod(int method, int count, int* params) override
    {
        calls.push_back(method);
        CActorBase::ExecuteMethod(method, count, params);
    }
    std::vector<int> calls;
};

/// A database with its cinematic manager, loaded from bytes.
struct LoadedLevel {
    CCinematicManager cinematics;
    CGameObjectManager db;
    std::vector<std::unique_ptr<RecordingActor>> actors;

    LoadedLevel() { db.InitializeGameObjectManager(nullptr, &cinematics); }
    ~LoadedLevel()
    {
        // Actors go first: they point into the records.
        actors.clear();
    }

    bool load(const fixtures::Bytes& bytes) { return db.LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"); }

    /// Gives every actor record a recording actor initialised from it.
    void createActors()
    {
        CGameObjectManager_Actor* records = db.GetActors();
        for (int i = 0; records && i < records->GetCount(); ++i) {
            std::unique_ptr<RecordingActor> actor(new RecordingActor);
            CGameObject_Actor* record = records->GetActorFromID(i);
            actor->m_pRecord = record;
            record->m_pActor = actor.get();
            actor->Initialize();
            actors.push_back(std::move(actor));
        }
    }
};

/// A stage with one element of every kind the reader knows, and two without a body.
fixtures::LevelWriter EveryKindLevel();
