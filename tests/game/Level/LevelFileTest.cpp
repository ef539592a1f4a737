/*
 * Builds stage files in memory, loads them and checks what the game objects then hold. The first
 * tests take the stage with every element kind apart field by field, then cut it short at each
 * length or damage single fields, where the load must fail and leave the stage empty. Later tests
 * create actors from the loaded records and try triggers at their edges. The expected numbers come
 * from EveryKindLevel(), so a change there has to be followed here.
 */
#include "CCinematic.h"
#include "CGameObject_Application.h"
#include "LevelFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace fixtures;

namespace {

TEST(LevelFile, ReadsEveryElementKind)
{
    LoadedLevel level;
    ASSERT_TRUE(level.load(EveryKindLevel().bytes()));
    CGameObjectManager& db = level.db;

    ASSERT_EQ(2, db.GetActors()->GetCount());
    // The argument is the position in the list, not the record's own id: slot 0 holds the actor
    // with id 40.
    CGameObject_Actor* hero = db.GetActors()->GetActorFromID(0);
    EXPECT_EQ(40, hero->m_nID);
    EXPECT_EQ(1, hero->m_nTypeID);
    EXPECT_EQ(-300, hero->m_Position[2]); // z negated
    EXPECT_EQ(0, hero->m_DirectionPoint[2]);
    ASSERT_EQ(2u, hero->m_Events.size());
    // The event was written as {3, 0, 2, 1}: its first value is the object kind and its last the
    // key.
    EXPECT_EQ(3, hero->m_Events[0].objectKind);
    EXPECT_EQ(1, hero->m_Events[0].key);
    EXPECT_EQ((std::vector<int>{7, 8, 9}), hero->m_Properties);
    CGameObject_Actor* plain = db.GetActors()->GetActorFromID(1);
    EXPECT_EQ(26, plain->m_nTypeID);
    EXPECT_EQ(3, plain->m_nFirstAnimation);
    EXPECT_TRUE(plain->m_Events.empty() && plain->m_Properties.empty());
    // Two actors fill slots 0 and 1, so 2 is the first index past the end. It gives null, as does
    // a negative index.
    EXPECT_EQ(nullptr, db.GetActors()->GetActorFromID(2));
    EXPECT_EQ(nullptr, db.GetActors()->GetActorFromID(-1));

    // Groups sit in the slot of their own id.
    ASSERT_EQ(2, db.GetActorsGroups()->GetCount());
    EXPECT_EQ((std::vector<int>{0, 1}), db.GetActorsGroups()->GetActorsGroupFromID(1)->m_Members);
    EXPECT_TRUE(db.GetActorsGroups()->GetActorsGroupFromID(0)->m_Members.empty());

    CGameObjectManager_WayPoint* wps = db.GetWayPoints();
    ASSERT_EQ(2, wps->GetCount());
    CGameObject_WayPoint* start = wps->GetWayPointFromName("CameraStartWayPoint");
    ASSERT_EQ(wps->GetWayPointFromID(0), start);
    EXPECT_EQ(-3, start->m_Position[2]);
    // A way-point's extra points are turned differently from its position: of {10, 11, 12, 13} the
    // fourth value changes sign and the third stays as written.
    EXPECT_EQ(-13, start->m_Points[0].v[3]);
    EXPECT_EQ(12, start->m_Points[0].v[2]);
    EXPECT_EQ(5, start->m_nParameter);
    // The link is a slot number, not an id: start was written with next = 1 and reaches the
    // way-point in slot 1, whose id is 10. Loading also sets the way back from there.
    EXPECT_EQ(wps->GetWayPointFromID(1), start->GetLinkWayPoint());
    EXPECT_EQ(start, wps->GetWayPointFromID(1)->GetPreWayPoint());
    EXPECT_EQ(nullptr, start->GetPreWayPoint());
    // Names must match in case and in full length; a prefix finds nothing.
    EXPECT_EQ(nullptr, wps->GetWayPointFromName("camerastartwaypoint"));
    EXPECT_EQ(nullptr, wps->GetWayPointFromName("CameraStart"));

    CGameObject_Trigger* door = db.GetTriggers()->GetTriggerFromID(0);
    EXPECT_EQ(-300, door->m_Center[2]);
    _GameArea* area = db.GetAreas()->Get(0);
    // The area was written as 1 to 6, two points of three values, and the third value of each
    // changes sign: (1, 2, -3) and (4, 5, -6).
    EXPECT_EQ(-3, area->points[0][2]);
    EXPECT_EQ(-6, area->points[1][2]);
    EXPECT_EQ(9, db.GetSceneObjects()->Get(0)->values[8]); // stored as read

    ASSERT_EQ(1, level.cinematics.GetCount());
    CCinematic* intro = level.cinematics.GetCinematic(0);
    EXPECT_EQ(40, intro->m_nLength);
    ASSERT_EQ(3u, intro->m_Threads.size());
    EXPECT_EQ(-600, intro->m_Threads[0].keys[1].commands[0].args[2]); // negated only at use
    // Thread 0 has two keys and 8 speed values; thread 1 has one key and 4.
    EXPECT_EQ(8u, intro->m_Threads[0].speed.size());
    EXPECT_EQ(4u, intro->m_Threads[1].speed.size());

    ASSERT_NE(nullptr, db.m_pApplication);
    // The level object was written with the pairs {11, 5} and {27, 1}. Property 11 lands in slot 0
    // and property 27 in slot 9; slots without a pair keep -1.
    EXPECT_EQ(5, db.m_pApplication->m_EventScripts[0]);
    EXPECT_EQ(1, db.m_pApplication->m_EventScripts[9]);
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        EXPECT_EQ(-1, db.m_pApplication->m_EventScripts[i]) << i;

    // The fixture writes string 1 before string 0 and script 1 before script 0, so these checks
    // show that the id and not the file order decides the slot.
    EXPECT_STREQ("first", db.GetStrings()->GetStringFromID(0));
    EXPECT_STREQ("second", db.GetStrings()->GetStringFromID(1));
    EXPECT_EQ(77, db.GetStrings()->m_nExtra);
    ASSERT_EQ(2, db.GetScripts()->GetCount());
    EXPECT_EQ(2u, db.GetScripts()->GetScriptFromID(1)->lines.size());
    EXPECT_EQ(22, db.GetScripts()->GetScriptFromID(1)->lines[0].w[6]);
}

TEST(LevelFile, ElementsWithoutBodyAndLaterElementsOfAKind)
{
    LevelActor a;
    a.type = 5;
    LevelActor b;
    b.type = 6;
    LoadedLevel level;
    // Kinds 8, 12 and 200 have a header but no body, whatever their count says, even -3. If the
    // loader tried to read five records there, it would run into the actors element that follows.
    ASSERT_TRUE(level.load(LevelWriter().actors({a, a}).empty(8, 5).empty(12, 5).empty(200, -3).actors({b}).bytes()));
    // One actor, not three: the second actors element does not add to the first.
    ASSERT_EQ(1, level.db.GetActors()->GetCount()); // the later element replaces the earlier
    EXPECT_EQ(6, level.db.GetActors()->GetActorFromID(0)->m_nTypeID);
}

TEST(LevelFile, EveryTruncationIsRefused)
{
    const Bytes full = EveryKindLevel().bytes();
    // Starts with an empty file and stops one byte before the full size, so the loader has to
    // notice a cut inside a header, inside a record and between two elements.
    for (size_t size = 0; size < full.size(); ++size) {
        LoadedLevel level;
        Bytes cut(full.begin(), full.begin() + (long)size);
        ASSERT_FALSE(level.load(cut)) << size;
        // Actors come first in the file, so at most lengths they were read in full before the end
        // was met. A refusal has to take them away again.
        EXPECT_EQ(nullptr, level.db.GetActors());
        EXPECT_EQ(nullptr, level.db.m_pApplication);
        EXPECT_EQ(0, level.cinematics.GetCount());
    }
}

Bytes ints(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        putLE32(out, (uint32_t)v);
    return out;
}

// A well-formed element body with one int replaced.
Bytes patched(Bytes body, size_t wordIndex, int value)
{
    // wordIndex counts 32-bit ints from the start of the body: 11 means bytes 44 to 47. The bytes
    // are overwritten in place, so the index has to lie inside the body. The body is a copy, which
    // leaves the caller's good one as it was.
    setLE32(body, wordIndex * 4, (uint32_t)value);
    return body;
}

Bytes elementBody(const LevelWriter& w)
{
    Bytes all = w.bytes();
    // Drops the 8 bytes of the file head and the 12 bytes of the element header. The writer must
    // hold a single element, or later headers would stay in the result.
    return Bytes(all.begin() + 8 + 12, all.end());
}

TEST(LevelFile, DamagedFilesAreRefused)
{
    LevelActor actor;
    actor.events = {{0, 0, 1, 4}};
    actor.properties = {1, 2};
    const Bytes actorBody = elementBody(LevelWriter().actors({actor}));
    const Bytes groupBody = elementBody(LevelWriter().groups({{0, {0}, {{1, 0}}}}));
    LevelWayPoint wp;
    wp.name = "A";
    wp.points = {{1, 2, 3, 4}};
    const Bytes wayPointBody = elementBody(LevelWriter().wayPoints({wp}));
    const Bytes appBody = elementBody(LevelWriter().application({{11, 1}}));
    // One thread, one key, one command and three arguments. Counted in ints, the thread count is
    // at 2, the key count at 5, the command count at 7 and the argument count at 9, which are the
    // places patched below.
    const Bytes cinematicBody = elementBody(LevelWriter().cinematics({{0, 10, {{0, 0, {{1, {{0, {1, 2, 3}}}}}}}}}));
    // Room for 1025 records of 56 bytes, so the load is refused for the limit of 1024 and not for
    // lack of bytes.
    const Bytes filler(1025 * 56, 0);

    struct Case {
        const char* name;
        std::function<Bytes()> file;
    };
    // Each case breaks one thing in a well-formed element. Counts are mostly just too large: 3
    // properties where 2 are present, 4 arguments where 3 are. A group record has room for 32
    // members, which puts its event count at int 34 (id, member count, 32 members). 0x10000000
    // events of four ints make 2^32 bytes, which is 0 in 32 bits, so a size check that wraps would
    // let it through.
    const Case cases[] = {
        { "element count beyond the bytes", [] { Bytes b = LevelWriter().empty(8, 0).bytes(); setLE32(b, 4, 2); return b; } },
        { "negative element count", [] { Bytes b = LevelWriter().bytes(); setLE32(b, 4, (uint32_t)-1); return b; } },
        { "actor count beyond the bytes", [&] { return LevelWriter().raw(0, 2, 0, actorBody).bytes(); } },
        { "negative actor count", [&] { return LevelWriter().raw(0, -1, 0, actorBody).bytes(); } },
        { "more than 1024 actors", [&] { return LevelWriter().raw(0, 1025, 0, filler).bytes(); } },
        { "negative event count", [&] { return LevelWriter().raw(0, 1, 0, patched(actorBody, 11, -1)).bytes(); } },
        { "event count beyond the bytes", [&] { return LevelWriter().raw(0, 1, 0, patched(actorBody, 11, 0x10000000)).bytes(); } },
        { "property count beyond the bytes", [&] { return LevelWriter().raw(0, 1, 0, patched(actorBody, 12, 3)).bytes(); } },
        { "negative property count", [&] { return LevelWriter().raw(0, 1, 0, patched(actorBody, 12, INT32_MIN)).bytes(); } },
        { "group id at its count", [&] { return LevelWriter().raw(1, 1, 0, patched(groupBody, 0, 1)).bytes(); } },
        { "negative group id", [&] { return LevelWriter().raw(1, 1, 0, patched(groupBody, 0, -1)).bytes(); } },
        { "33 group members", [&] { return LevelWriter().raw(1, 1, 0, patched(groupBody, 1, 33)).bytes(); } },
        { "33 group events", [&] { return LevelWriter().raw(1, 1, 0, patched(groupBody, 34, 33)).bytes(); } },
        { "way-point name without terminator", [&] { Bytes b = wayPointBody; std::memset(&b[20], 'x', 32); return LevelWriter().raw(2, 1, 0, b).bytes(); } },
        { "way-point point count beyond the bytes", [&] { return LevelWriter().raw(2, 1, 0, patched(wayPointBody, 15, 2)).bytes(); } },
        { "trigger count beyond the bytes", [] { return LevelWriter().raw(3, 1, 0, Bytes(35, 0)).bytes(); } },
        { "area count beyond the bytes", [] { return LevelWriter().raw(4, 2, 0, Bytes(28, 0)).bytes(); } },
        { "scene-object count beyond the bytes", [] { return LevelWriter().raw(5, 1, 0, Bytes(32, 0)).bytes(); } },
        { "33 level-object pairs", [&] { return LevelWriter().raw(7, 1, 0, patched(appBody, 0, 33)).bytes(); } },
        { "negative level-object pairs", [&] { return LevelWriter().raw(7, 1, 0, patched(appBody, 0, -1)).bytes(); } },
        { "string id at its count", [] { return LevelWriter().strings({{1, "x"}}).bytes(); } },
        { "string longer than the file", [] { Bytes b = ints({0}); putLE16(b, 9); putText(b, "abc"); return LevelWriter().raw(9, 1, 0, b).bytes(); } },
        { "script id at its count", [] { return LevelWriter().scripts({{1, {}}}).bytes(); } },
        { "script lines beyond the bytes", [] { return LevelWriter().raw(10, 1, 0, ints({0, 2, 0, 0})).bytes(); } },
        { "negative script lines", [] { return LevelWriter().raw(10, 1, 0, ints({0, -5})).bytes(); } },
        { "cinematic count beyond the bytes", [&] { return LevelWriter().raw(6, 2, 0, cinematicBody).bytes(); } },
        { "cinematic thread count beyond the bytes", [&] { return LevelWriter().raw(6, 1, 0, patched(cinematicBody, 2, 0x7FFFFFFF)).bytes(); } },
        { "cinematic key count beyond the bytes", [&] { return LevelWriter().raw(6, 1, 0, patched(cinematicBody, 5, 1000)).bytes(); } },
        { "cinematic command count beyond the bytes", [&] { return LevelWriter().raw(6, 1, 0, patched(cinematicBody, 7, 99)).bytes(); } },
        { "negative cinematic argument count", [&] { return LevelWriter().raw(6, 1, 0, patched(cinematicBody, 9, -2)).bytes(); } },
        { "cinematic arguments beyond the bytes", [&] { return LevelWriter().raw(6, 1, 0, patched(cinematicBody, 9, 4)).bytes(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each damaged element follows a good stage, which the refusal empties.
        Bytes good = EveryKindLevel().bytes();
        Bytes damaged = c.file();
        const uint32_t goodCount = (uint32_t)good[4] | (uint32_t)good[5] << 8;
        // All four bytes are needed here, because one case has a count of -1; the good stage's
        // small count fits in two.
        const uint32_t damagedCount = (uint32_t)damaged[4] | (uint32_t)damaged[5] << 8 | (uint32_t)damaged[6] << 16
                                      | (uint32_t)damaged[7] << 24;
        Bytes file = good;
        // A count of -1 can't be joined to the good file: added to goodCount it would wrap to
        // goodCount - 1, a count the bytes do satisfy. That file is tried on its own instead.
        if (damagedCount < 0x10000) {
            setLE32(file, 4, goodCount + damagedCount);
            // The damaged file's 8-byte head is left out, so its elements follow directly on those
            // of the good stage.
            file.insert(file.end(), damaged.begin() + 8, damaged.end());
        } else {
            file = damaged;
        }
        LoadedLevel level;
        EXPECT_FALSE(level.load(damaged));
        // The same level object is used again, so a refused load must also leave it fit for
        // another one.
        EXPECT_FALSE(level.load(file));
        EXPECT_EQ(nullptr, level.db.GetActors());
        EXPECT_EQ(nullptr, level.db.GetScripts());
        EXPECT_EQ(nullptr, level.db.m_pApplication);
        EXPECT_EQ(0, level.cinematics.GetCount());
    }
}

TEST(LevelFile, MissingFileFailsTheLoad)
{
    CGameObjectManager db;
    // Nothing here writes a stage 99, so the load has to report failure through its result and
    // leave the lists unset.
    EXPECT_EQ(CGameObjectManager::LOAD_FAILED, db.LoadLevelFile(99));
    EXPECT_EQ(nullptr, db.GetActors());
}

TEST(LevelFile, FacingAndPropertiesComeFromTheRecord)
{
    LoadedLevel level;
    ASSERT_TRUE(level.load(EveryKindLevel().bytes()));
    level.createActors();
    RecordingActor& hero = *level.actors[0];
    EXPECT_EQ(1, hero.m_nType);
    EXPECT_FLOAT_EQ(-300.0f, hero.m_vPosition.Z);
    // The hero stands at (100, 20, -300) and his direction point is (100, 20, 0), so he looks
    // straight along z.
    EXPECT_EQ(32768, hero.m_nRotY); // facing +z
    // Comes from the hero's second event, {0, 0, 5, 4}: script 5. No event names a script for
    // deactivation, which leaves -1.
    EXPECT_EQ(5, hero.m_nScriptOnActivate);
    EXPECT_EQ(-1, hero.m_nScriptOnDeactivate);
    EXPECT_EQ(3, hero.m_nPropertyCount);
    EXPECT_TRUE(level.db.GetActors()->GetActorFromID(0)->m_Properties.empty()); // handed over
    // The one bounds-checked accessor: outside the array reads 0 and writes nothing.
    struct Case {
        int index;
        int expected;
    };
    // Index 3 is the first past the three properties. 1 << 30 times four bytes is 2^32, so an
    // offset computed in 32 bits would wrap to 0 and read the 7.
    const Case cases[] = {{0, 7}, {2, 9}, {3, 0}, {-1, 0}, {1 << 30, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, hero.PROPERTY_GET(c.index)) << c.index;
    hero.PROPERTY_SET(3, 99);
    hero.PROPERTY_SET(-1, 99);
    hero.PROPERTY_SET(1, 42);
    // The record's own list is empty by now, yet it returns the value just written through the
    // actor: both use the same array after the handover.
    EXPECT_EQ(42, level.db.GetActors()->GetActorFromID(0)->GetMyProperty(1));
    EXPECT_EQ(0, level.actors[1]->PROPERTY_GET(0)); // no properties at all
    EXPECT_EQ(&hero, level.db.FindHero());
}

TEST(Trigger, ShapesAtTheirBoundaries)
{
    using zoz::core::vector3df;
    struct Case {
        int shape;
        int a, b, c;
        vector3df offset;
        bool inside;
    };
    // Shapes 0, 1, 3 and 4 measure from the centre and include the edge; shape 2 takes full sizes,
    // so 100 reaches 50 each way, edge excluded. Distances are cut to whole numbers first: (72,
    // 71) is 101.1 away, becomes 101 and is outside a radius of 100, while 100.4 is still inside.
    // Shape 4 limits the height as well, to 10 here. Shape 5 contains no point.
    const Case cases[] = {
        { 0, 100, 0, 50, { 100, 9999, 50 }, true },   // column: no height limit
        { 0, 100, 0, 50, { 101, 0, 0 }, false },
        { 0, 100, 0, 50, { 0, 0, -51 }, false },
        { 1, 100, 0, 0, { 70, 5000, 70 }, true },     // int(98.99) = 98
        { 1, 100, 0, 0, { 71, 0, 71 }, true },        // int(100.4) = 100
        { 1, 100, 0, 0, { 72, 0, 71 }, false },
        { 2, 100, 100, 100, { 49, 0, 0 }, true },
        { 2, 100, 100, 100, { 50, 0, 0 }, false },
        { 2, 100, 100, 100, { 0, -49.9f, 0 }, true },  // truncated toward zero
        { 2, 101, 100, 100, { 50, 0, 0 }, false },     // half by shift: 50
        { 3, 100, 0, 0, { 0, 100, 0 }, true },
        { 3, 100, 0, 0, { 60, 60, 60 }, false },
        { 4, 100, 10, 0, { 0, 10, 99 }, true },
        { 4, 100, 10, 0, { 0, 11, 0 }, false },
        { 5, 100, 100, 100, { 0, 0, 0 }, false },
        { 2, 100, 100, 100, { 3.0e9f, 0, 0 }, false }, // far away, no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " at " << c.offset.X << ", " << c.offset.Y << ", "
                                        << c.offset.Z);
        CGameObject_Trigger t;
        t.m_nShape = c.shape;
        // A centre away from the origin, with a different value on each axis, shows up a test that
        // forgets to subtract it or mixes up the axes.
        t.m_Center[0] = 1000;
        t.m_Center[1] = -20;
        t.m_Center[2] = 300;
        t.m_Size[0] = c.a;
        t.m_Size[1] = c.b;
        t.m_Size[2] = c.c;
        vector3df p = vector3df(1000, -20, 300) + c.offset;
        EXPECT_EQ(c.inside, t.IsPointInTrigger(&p));
    }
}

TEST(Trigger, EnterAndLeaveEvents)
{
    using zoz::core::vector3df;
    LoadedLevel level;
    ASSERT_TRUE(level.load(EveryKindLevel().bytes()));
    CGameObject_Trigger* door = level.db.GetTriggers()->GetTriggerFromID(0);
    // Stored at z = 300, tested at z = -300.
    const vector3df in(0, 0, -300), out(0, 0, -400), mirrored(0, 0, 300);
    EXPECT_TRUE(door->IsPointInTrigger(&in));
    EXPECT_FALSE(door->IsPointInTrigger(&mirrored));
    // The first point is where the actor is now, the second where he was before. Event 1 needs
    // outside then inside, event 2 the reverse, and 3 matches neither.
    EXPECT_TRUE(door->IsActorEventTriggered(&in, &out, 1));
    EXPECT_FALSE(door->IsActorEventTriggered(&in, &in, 1)); // standing inside is no entry
    EXPECT_TRUE(door->IsActorEventTriggered(&out, &in, 2));
    EXPECT_FALSE(door->IsActorEventTriggered(&in, &out, 2));
    EXPECT_FALSE(door->IsActorEventTriggered(&in, &out, 3));
    int off = 0;
    // Method 0 with the argument 0 switches the trigger off: the same entry that fired above no
    // longer does.
    door->ExecuteMethod(0, 1, &off);
    EXPECT_FALSE(door->IsActorEventTriggered(&in, &out, 1));
}

} // namespace
