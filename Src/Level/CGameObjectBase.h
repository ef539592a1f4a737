#pragma once

// Every object of the level database that scripts can address: actor
// records, actor groups, way points, triggers and the level object.

enum GAME_OBJECT_KIND {
    GAME_OBJECT_ACTOR = 0,
    GAME_OBJECT_ACTORSGROUP = 1,
    GAME_OBJECT_WAYPOINT = 2,
    GAME_OBJECT_TRIGGER = 3,
    GAME_OBJECT_APPLICATION = 7,
};

class CGameObjectBase {
public:
    virtual ~CGameObjectBase() {}

    /// A numbered operation called by a level script; nothing by default.
    virtual void ExecuteMethod(int method, int count, int* params)
    {
        (void)method;
        (void)count;
        (void)params;
    }
    /// Script properties: none by default (set ignored, get 0).
    virtual void SetMyProperty(int index, int value)
    {
        (void)index;
        (void)value;
    }
    virtual int GetMyProperty(int index)
    {
        (void)index;
        return 0;
    }

    int m_nObjectKind = 0;
    /// The record's own id as stored in the file.
    int m_nID = 0;
    /// Actor records: the actor type id.
    int m_nTypeID = 0;
};
