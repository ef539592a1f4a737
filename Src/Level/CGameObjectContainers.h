#pragma once

// The containers of the level database, one per element kind. Actor
// records, way points and triggers are addressed by their position in their
// element; groups, strings and scripts by their own id, which the reader has
// checked to lie inside the table. A lookup outside the table yields null.

#include "CGameObjects.h"

#include <memory>
#include <vector>

class CActorBase;

template <class T>
class CGameObjectTable {
public:
    int GetCount() const { return (int)m_Entries.size(); }
    T* Get(int index) const
    {
        return index >= 0 && index < GetCount() ? m_Entries[(size_t)index].get() : nullptr;
    }

    std::vector<std::unique_ptr<T>> m_Entries;
};

class CGameObjectManager_Actor : public CGameObjectTable<CGameObject_Actor> {
public:
    CGameObject_Actor* GetActorFromID(int id) const { return Get(id); }
    /// While on, only the kept actor runs with the frame's time.
    void EnableFreeze(int on, CActorBase* keep)
    {
        m_bFreeze = on;
        m_pFreezeKeep = keep;
    }

    int m_bFreeze = 0;
    CActorBase* m_pFreezeKeep = nullptr;
};

class CGameObjectManager_ActorsGroup : public CGameObjectTable<CGameObject_ActorsGroup> {
public:
    CGameObject_ActorsGroup* GetActorsGroupFromID(int id) const { return Get(id); }
};

class CGameObjectManager_WayPoint : public CGameObjectTable<CGameObject_WayPoint> {
public:
    CGameObject_WayPoint* GetWayPointFromID(int id) const { return Get(id); }
    /// The first way point of exactly this name, or null.
    CGameObject_WayPoint* GetWayPointFromName(const char* name) const;
};

class CGameObjectManager_Trigger : public CGameObjectTable<CGameObject_Trigger> {
public:
    CGameObject_Trigger* GetTriggerFromID(int id) const { return Get(id); }
};

class CGameObjectManager_Script : public CGameObjectTable<_GameScript> {
public:
    _GameScript* GetScriptFromID(int id) const { return Get(id); }
    /// Lines of all scripts of the table, set when it is loaded.
    size_t m_nLineCount = 0;
};

class CGameObjectManager_String : public CGameObjectTable<_GameString> {
public:
    /// The text of string id, or null.
    const char* GetStringFromID(int id) const
    {
        _GameString* s = Get(id);
        return s ? s->text.data() : nullptr;
    }
    /// The extra word of the strings' element header.
    int m_nExtra = 0;
};

class CGameObjectManager_Area : public CGameObjectTable<_GameArea> {};
class CGameObjectManager_SceneObject : public CGameObjectTable<_GameSceneObject> {};
