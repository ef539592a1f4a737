// Values of a stage file at the ends of the int range: the loader holds
// points, properties and parameters within the level bounds and way-point
// ids to real way points, and logs one line for each value it moved.

#include "CCinematic.h"
#include "LevelFixtures.h"
#include "LevelValues.h"
#include "LogCapture.h"
#include "os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

// B is 16777216, as the log text for B + 1 shows. A float represents this value exactly, so a held
// coordinate survives the conversion to an actor's position.
const int B = LEVEL_WORLD_BOUND;

using testsupport::LogCapture;

// Builds one stage that mixes values far outside the bounds, values one step outside and values
// exactly on them. A new out-of-range value here also needs a row in the table of the next test,
// which compares the total number of log lines.
LevelWriter ExtremeLevel()
{
    LevelActor far;
    far.type = 1;
    far.position = {INT_MAX, INT_MIN, INT_MIN}; // z negated: INT_MIN stays INT_MIN
    // The z of -B is negated to B, which lies on the bound and is kept without a log line; only y
    // is moved.
    far.direction = {-1, B + 1, -B};
    far.wayPoint = INT_MAX;
    // B stays as it is, while B + 1 and -B - 1 are the nearest values that get moved, to B and -B.
    far.properties = {INT_MIN, INT_MAX, -1, 0, B, B + 1, -B - 1};
    LevelActor low;
    low.type = 26;
    // A way-point ID of -1 means none, so -2 is the first value below the accepted range and is
    // turned into -1.
    low.wayPoint = -2;
    LevelActor good;
    good.type = 26;
    good.wayPoint = 1;
    good.position = {B, -B, 5};

    LevelWayPoint w0;
    // The z is negated before it is checked: 2147483647 becomes -2147483647, which is the number
    // the log shows, and is then held at -B.
    w0.position = {INT_MIN, 7, INT_MAX};
    w0.next = INT_MIN;
    w0.name = "a";
    w0.parameter = INT_MIN; // flags of a camera route: kept as read
    // Words 1 and 3 are held. Word 0 is just as large but has no log line, and the total count in
    // the test would fail if it got one.
    w0.points = {{INT_MAX, INT_MAX, 3, INT_MIN}};
    LevelWayPoint w1;
    w1.next = 3; // one past the table
    w1.name = "b";
    LevelWayPoint w2;
    w2.next = 0;
    w2.name = "c";

    LevelTrigger trigger;
    trigger.shape = 3;
    trigger.centre = {INT_MAX, 0, 0};
    // A negative size is held at -B and keeps its sign.
    trigger.size = {INT_MAX, INT_MIN, 10};

    LevelCinematic cinematic;
    cinematic.length = 10;
    // The key frame of INT_MAX lies far past the length of 10, yet it is not moved: the log lines
    // for the arguments quote it unchanged.
    cinematic.threads = {{0, 0, {{INT_MAX, {{0, {INT_MIN, 1, INT_MAX}}}}}}};

    LevelScript script;
    script.lines = {
        ScriptLine::call(scriptkind::ACTOR, 0, 0, {INT_MAX, INT_MIN, -1}),
        ScriptLine::set(scriptkind::ACTOR, 0, 1, INT_MIN),
        ScriptLine::test(ScriptLine::IF, scriptkind::ACTOR, 0, 1, ScriptLine::LESS, INT_MAX),
        ScriptLine::control(ScriptLine::ENDIF),
    };
    // Word 5 of a call line is its parameter count. The list above holds three, so the 1000 is
    // written over it afterwards; the loader is expected to cut it to 16.
    script.lines[0].w[5] = 1000;

    // The area's value is stored as read and only its coordinates are held. The z of its second
    // point is 1 in the file and -1 once loaded, by the same negation as for actors.
    LevelWriter w;
    w.actors({far, low, good})
        .wayPoints({w0, w1, w2})
        .triggers({trigger})
        .areas({{INT_MIN, {INT_MAX, 0, INT_MIN, -B, B, 1}}})
        .cinematics({cinematic})
        .application({})
        .scripts({script});
    return w;
}

TEST(LevelValues, ExtremeValuesAreHeldWhereTheyEnterAndLoggedOnce)
{
    // Capturing has to begin before the load, because the lines to be counted are written during
    // it.
    LogCapture log;
    LoadedLevel level;
    // A fatal check, since the pointers taken below lead into the loaded records.
    ASSERT_TRUE(level.load(ExtremeLevel().bytes()));
    CGameObjectManager& db = level.db;
    CGameObject_Actor* far = db.GetActors()->GetActorFromID(0);
    CGameObject_WayPoint* w0 = db.GetWayPoints()->GetWayPointFromID(0);
    CGameObject_Trigger* trigger = db.GetTriggers()->GetTriggerFromID(0);
    const _GameArea* area = db.GetAreas()->Get(0);
    const _ExportDefine_Script_Line* lines = db.GetScripts()->GetScriptFromID(0)->lines.data();
    const std::vector<int>& cinematicArgs = level.cinematics.GetCinematic(0)->m_Threads[0].keys[0].commands[0].args;

    struct Case {
        const char* what;
        int actual;
        int expected;
        const char* logged; // the field's log line, or null when kept
    };
    // Each expected line quotes the value as it was before being held, already negated for a z.
    // Rows with nullptr cover neighbours that must pass through unchanged.
    const Case cases[] = {
        {"actor position x", far->m_Position[0], B, "actor record 0 position x 2147483647"},
        {"actor position y", far->m_Position[1], -B, "actor record 0 position y -2147483648"},
        {"actor position z", far->m_Position[2], -B, "actor record 0 position z -2147483648"},
        {"actor direction x", far->m_DirectionPoint[0], -1, nullptr},
        {"actor direction y", far->m_DirectionPoint[1], B, "actor record 0 direction point y 16777217"},
        {"actor direction z", far->m_DirectionPoint[2], B, nullptr},
        {"property 0", far->m_Properties[0], -B, "actor record 0 property 0 -2147483648"},
        {"property 1", far->m_Properties[1], B, "actor record 0 property 1 2147483647"},
        {"property 2", far->m_Properties[2], -1, nullptr},
        {"property 4", far->m_Properties[4], B, nullptr},
        {"property 5", far->m_Properties[5], B, "actor record 0 property 5 16777217"},
        {"property 6", far->m_Properties[6], -B, "actor record 0 property 6 -16777217"},
        {"actor way point past the table", far->m_nWayPointID, -1, "actor record 0 way-point id 2147483647"},
        {"actor way point below -1", db.GetActors()->GetActorFromID(1)->m_nWayPointID, -1,
         "actor record 1 way-point id -2"},
        {"actor way point in the table", db.GetActors()->GetActorFromID(2)->m_nWayPointID, 1, nullptr},
        {"actor at the bound", db.GetActors()->GetActorFromID(2)->m_Position[0], B, nullptr},
        {"way point x", w0->m_Position[0], -B, "way point 0 x -2147483648"},
        {"way point y", w0->m_Position[1], 7, nullptr},
        {"way point z", w0->m_Position[2], -B, "way point 0 z -2147483647"},
        {"way point parameter", w0->m_nParameter, INT_MIN, nullptr},
        {"way point next", w0->m_nNextID, -1, "way point 0 next id -2147483648"},
        {"way point next one past", db.GetWayPoints()->GetWayPointFromID(1)->m_nNextID, -1, "way point 1 next id 3"},
        {"way point next kept", db.GetWayPoints()->GetWayPointFromID(2)->m_nNextID, 0, nullptr},
        {"way point point word 1", w0->m_Points[0].v[1], B, "way point 0 point 0 word 1 2147483647"},
        {"way point point word 3", w0->m_Points[0].v[3], -B, "way point 0 point 0 word 3 -2147483648"},
        {"trigger centre x", trigger->m_Center[0], B, "trigger 0 centre x 2147483647"},
        {"trigger size a", trigger->m_Size[0], B, "trigger 0 size a 2147483647"},
        {"trigger size b", trigger->m_Size[1], -B, "trigger 0 size b -2147483648"},
        {"area value", area->value, INT_MIN, nullptr},
        {"area point 0 x", area->points[0][0], B, "area 0 point 0 x 2147483647"},
        {"area point 0 z", area->points[0][2], -B, "area 0 point 0 z -2147483648"},
        {"area point 1 z", area->points[1][2], -1, nullptr},
        {"script call parameter 0", lines[0].w[6], B, "script 0 line 0 parameter 0 2147483647"},
        {"script call parameter 1", lines[0].w[7], -B, "script 0 line 0 parameter 1 -2147483648"},
        {"script call parameter 2", lines[0].w[8], -1, nullptr},
        {"script call parameter count", lines[0].w[5], 16, "script 0 line 0 parameter count 1000"},
        {"script set value", lines[1].w[6], -B, "script 0 line 1 property value -2147483648"},
        {"script comparison", lines[2].w[6], INT_MAX, nullptr},
        {"cinematic argument 0", cinematicArgs[0], -B, "cinematic 0 thread 0 key frame 2147483647 opcode 0 argument 0"},
        {"cinematic argument 2", cinematicArgs[2], B, "cinematic 0 thread 0 key frame 2147483647 opcode 0 argument 2"},
        {"cinematic argument 1", cinematicArgs[1], 1, nullptr},
    };
    int logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, c.actual);
        if (c.logged) {
            ++logged;
            EXPECT_EQ(1, log.count(c.logged));
        }
    }
    // Each moved value once, nothing else; every line names the file.
    EXPECT_EQ(logged, log.count("Level value out of range"));
    EXPECT_EQ(logged, log.count("| Design.lev"));
}

// Follows the held values one step further: Initialize has to take position, way point and
// properties from the record as the loader left them.
TEST(LevelValues, ActorsStartAtTheHeldPointAndProperties)
{
    LoadedLevel level;
    ASSERT_TRUE(level.load(ExtremeLevel().bytes()));
    level.createActors();
    const RecordingActor& far = *level.actors[0];
    EXPECT_FLOAT_EQ((float)B, far.m_vPosition.X);
    EXPECT_FLOAT_EQ((float)-B, far.m_vPosition.Y);
    EXPECT_EQ(-1, far.m_nWayPoint);
    // Property 1 was INT_MAX in the file. The cast lets the getter be called through the const
    // reference.
    EXPECT_EQ(B, const_cast<RecordingActor&>(far).PROPERTY_GET(1));
}

} // namespace
