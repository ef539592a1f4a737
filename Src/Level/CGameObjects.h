#pragma once

// The records of the level database: actor records, actor groups, way
// points and triggers, each read from its element of the level file, and the
// plain records (areas, scene objects, strings, scripts).

#include "CGameObjectBase.h"
#include "vector3d.h"

#include <vector>

class CActorBase;
class CGameObjectManager;
class CLevelFileReader;

/// An event of an actor record: when the object (kind, id) reports key, the
/// level script runs.
struct _ActorEvent {
    /// 0 the actor itself, 2 a way point, 3 a trigger.
    int objectKind = 0;
    int objectId = 0;
    int scriptId = -1;
    /// Actor: 4 activated, 5 deactivated, 6 destroyed; trigger: 1 entered, 2 left.
    int key = 0;
};

class CGameObject_Actor : public CGameObjectBase {
public:
    CGameObject_Actor() { m_nObjectKind = GAME_OBJECT_ACTOR; }

    enum { FIXED_SIZE = 56 };
    /// Reads the record at position in its element. Coordinates and
    /// properties are held within the level bounds (LevelValues.h).
    bool LoadFromFile(CLevelFileReader& reader, int position = 0);

    /// Forwarded to the actor when one was created from the record.
    void ExecuteMethod(int method, int count, int* params) override;
    void SetMyProperty(int index, int value) override;
    int GetMyProperty(int index) override;
    void METHOD_ACTIVATE(int on);
    /// Sets the actor's frame time and updates it while it is active; returns 0.
    int Update(float frameTime);
    void Render();

    /// Position and direction point with z already negated.
    int m_Position[3] = {0, 0, 0};
    int m_DirectionPoint[3] = {0, 0, 0};
    int m_nActive = 0;
    int m_nWayPointID = -1;
    int m_nWayPointParam = 0;
    int m_nFirstAnimation = 0;
    std::vector<_ActorEvent> m_Events;
    /// The actor's properties; the actor takes them over when it initialises.
    std::vector<int> m_Properties;

    CGameObjectManager* m_pManager = nullptr;
    CActorBase* m_pActor = nullptr;
};

class CGameObject_ActorsGroup : public CGameObjectBase {
public:
    CGameObject_ActorsGroup() { m_nObjectKind = GAME_OBJECT_ACTORSGROUP; }

    enum { RECORD_SIZE = 396, MAX_MEMBERS = 32, MAX_EVENTS = 32 };
    struct Event {
        int key = 0;
        int scriptId = -1;
    };

    bool LoadFromFile(CLevelFileReader& reader);
    /// Fires the key-1 script once no member is active any more.
    void Update();
    /// 0: activates or deactivates every member; 1: runs the key-1 script now.
    void ExecuteMethod(int method, int count, int* params) override;

    std::vector<int> m_Members;
    std::vector<Event> m_GroupEvents;
    int m_bFired = 0;
    CGameObjectManager* m_pManager = nullptr;

private:
    void runEmptiedScript();
};

class CGameObject_WayPoint : public CGameObjectBase {
public:
    CGameObject_WayPoint() { m_nObjectKind = GAME_OBJECT_WAYPOINT; }

    enum { FIXED_SIZE = 64, NAME_SIZE = 32 };
    struct Point {
        int v[4] = {0, 0, 0, 0};
    };

    /// Reads the way point at position in its element; its coordinates and
    /// those of its points are held within the world bound.
    bool LoadFromFile(CLevelFileReader& reader, int position = 0);
    /// 0: enables (p0 non-zero) or disables the way point.
    void ExecuteMethod(int method, int count, int* params) override;
    CGameObject_WayPoint* GetLinkWayPoint() const;
    CGameObject_WayPoint* GetPreWayPoint() const;
    bool IsActorEventTriggered(CGameObject_Actor*, int) const { return false; }

    int m_Position[3] = {0, 0, 0};
    int m_nNextID = -1;
    int m_nPreID = -1;
    char m_szName[NAME_SIZE] = {};
    int m_nDisabled = 0;
    int m_nParameter = 0;
    std::vector<Point> m_Points;
    CGameObjectManager* m_pManager = nullptr;
};

class CGameObject_Trigger : public CGameObjectBase {
public:
    CGameObject_Trigger() { m_nObjectKind = GAME_OBJECT_TRIGGER; }

    enum { RECORD_SIZE = 36 };
    /// Reads the trigger at position in its element; its centre and sizes
    /// are held within the world bound.
    bool LoadFromFile(CLevelFileReader& reader, int position = 0);
    /// 0: enables (p0 non-zero) or disables the trigger.
    void ExecuteMethod(int method, int count, int* params) override;
    bool IsPointInTrigger(const zoz::core::vector3df* p) const;
    /// Key 1: the actor entered since the last frame; key 2: it left.
    bool IsActorEventTriggered(CGameObject_Actor* record, int key) const;
    bool IsActorEventTriggered(const zoz::core::vector3df* now, const zoz::core::vector3df* before, int key) const;

    /// 0 column box, 1 vertical cylinder, 2 box, 3 sphere, 4 sphere cut in height.
    int m_nShape = 0;
    int m_Center[3] = {0, 0, 0};
    int m_Size[3] = {0, 0, 0};
    int m_nDisabled = 0;
};

/// An area: an int and two points (z negated).
struct _GameArea {
    enum { RECORD_SIZE = 28 };
    int value = 0;
    int points[2][3] = {};
};

/// A scene object: nine ints as stored.
struct _GameSceneObject {
    enum { RECORD_SIZE = 36 };
    int values[9] = {};
};

/// A text of the level, NUL-terminated.
struct _GameString {
    int id = -1;
    std::vector<char> text;
};

/// One line of a level script: 22 ints.
struct _ExportDefine_Script_Line {
    enum { SIZE = 88, WORDS = 22 };
    int w[WORDS] = {};
};

struct _GameScript {
    int id = -1;
    std::vector<_ExportDefine_Script_Line> lines;
};
