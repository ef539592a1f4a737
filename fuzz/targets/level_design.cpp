// Stage design file: the input is read as a level database with its
// cinematics; a file that loads then has the camera's routes built from its
// way points, every script run, the level object started and updated, and
// every cinematic started and skipped.

#include "FuzzTarget.h"

#include "CCinematic.h"
#include "CCinematicManager.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "LevelWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCinematicManager cinematics;
    CGameObjectManager db;
    db.InitializeGameObjectManager(nullptr, &cinematics);
    if (!db.LoadFromMemory(data, size, "Design.lev"))
        return 0;
    {
        CGameCamera camera;
        camera.m_pGameObjectManager = &db;
        camera.Initialize();
        camera.LoadWP();
    }
    if (CGameObject_Application* app = db.m_pApplication) {
        app->Start(0);
        for (int i = 0; db.GetScripts() && i < db.GetScripts()->GetCount(); ++i)
            app->METHOD_EXECUTESCRIPT(i);
        for (int frame = 0; frame < 4; ++frame)
            db.Update(30.0f);
    }
    for (int i = 0; i < cinematics.GetCount(); ++i) {
        cinematics.StartCinematic(i, false, true, false, false);
        cinematics.Update(30.0f);
        cinematics.SkipCinematic();
    }
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    std::vector<std::string> seeds;

    LevelActor hero;
    hero.type = 1;
    hero.position = {0, 0, 100};
    hero.events = {{3, 0, 0, 1}, {0, 0, 1, 4}};
    hero.properties = {3, 4};
    LevelWayPoint start;
    start.name = "CameraStartWayPoint";
    start.next = 0;
    start.points = {{1, 2, 3, 4}};
    LevelTrigger door;
    door.shape = 3;
    door.size = {100, 100, 100};
    LevelCinematic intro;
    intro.length = 20;
    intro.threads = {{0, 0, {{0, {{0, {1, 2, 3}}, {11, {500, 1, 2, 3}}}}, {10, {{0, {4, 5, 6}}, {1, {0, 0, 0}}}}}},
                     {0, 1, {{3, {{0, {1}}, {3, {1, 2}}}}}},
                     {0, 2, {{0, {{0, {1, 2, 3}}, {1, {4, 5, 6}}, {15, {1}}}}, {5, {{0, {7, 8, 9}}}}}}};
    LevelScript script0;
    script0.lines = {ScriptLine::test(ScriptLine::IF, 0, 0, 0, ScriptLine::EQUAL, 3), ScriptLine::call(0, 0, 0, {1}),
                     ScriptLine::control(ScriptLine::ELSE), ScriptLine::call(7, 0, 6, {1, 2}),
                     ScriptLine::control(ScriptLine::ENDIF), ScriptLine::call(7, 0, 4, {1})};
    LevelScript script1;
    script1.id = 1;
    script1.lines = {ScriptLine::set(7, 0, 3, 9), ScriptLine::call(1, 0, 1), ScriptLine::call(7, 0, 25, {1, 2, 3})};
    seeds.push_back(text(LevelWriter()
                             .actors({hero})
                             .groups({{0, {0}, {{1, 1}}}})
                             .wayPoints({start})
                             .triggers({door})
                             .areas({{1, {1, 2, 3, 4, 5, 6}}})
                             .sceneObjects({{1, 2, 3, 4, 5, 6, 7, 8, 9}})
                             .cinematics({intro})
                             .empty(8, 3)
                             .application({{11, 0}, {12, 1}, {27, 1}})
                             .strings({{0, "hello"}})
                             .scripts({script0, script1})
                             .bytes()));
    seeds.push_back(text(LevelWriter().application({}).scripts({{0, {ScriptLine::call(7, 0, 4, {0})}}}).bytes()));
    Bytes damaged = LevelWriter().actors({hero}).bytes();
    damaged.resize(damaged.size() - 3);
    seeds.push_back(text(damaged));

    // Counts, ids, lengths and frames at 0, 1, the largest and beyond.
    const int kMax = 0x7FFFFFFF, kMin = int(0x80000000u);
    auto ints = [](std::initializer_list<int> values) {
        Bytes b;
        for (int v : values)
            putLE32(b, uint32_t(v));
        return b;
    };
    for (int n : {0, 1, kMax, -1}) {
        Bytes b = LevelWriter().application({}).actors({hero}).bytes();
        setLE32(b, 4, uint32_t(n));
        seeds.push_back(text(b));
    }
    for (int count : {0, 1, kMax, -1, kMin}) {
        for (int kind = -1; kind <= 12; ++kind)
            seeds.push_back(text(LevelWriter().raw(kind, count, count, ints({0, 1, 2, 3, 4, 5, 6, 7})).bytes()));
        seeds.push_back(text(LevelWriter().raw(kMax, count, 0, {}).empty(8, count).application({}).bytes()));
    }
    // Actor records whose event and property counts run past the file.
    for (int count : {0, 1, kMax, -1, 0x10000000})
        seeds.push_back(text(LevelWriter()
                                 .raw(0, 1, 0, ints({0, 1, 0, 0, 100, 0, 0, 0, 1, kMax, kMin, count, count, kMax, 3, 0, 0, 4}))
                                 .application({})
                                 .bytes()));
    // Groups: members and events at 32 and beyond, ids outside the table.
    for (int id : {0, 1, -1, kMax})
        for (int members : {0, 32, 33, kMax, -1}) {
            Bytes group = ints({id, members});
            for (int i = 0; i < 32; ++i)
                putLE32(group, uint32_t(i % 3 == 0 ? kMax : i % 3 == 1 ? -1 : 0));
            putLE32(group, uint32_t(members));
            for (int i = 0; i < 64; ++i)
                putLE32(group, uint32_t(i % 2 ? kMax : 1));
            seeds.push_back(text(LevelWriter().actors({hero}).raw(1, 1, 0, group).application({}).bytes()));
        }
    // Way points: a name without its terminator, next pointing at itself or
    // out of the table, point counts past the file.
    for (int next : {0, 1, -1, kMax})
        for (int points : {0, 1, kMax, -1}) {
            Bytes w = ints({0, kMax, kMin, kMin, next});
            w.insert(w.end(), 32, uint8_t('W'));
            putBytes(w, ints({1, kMax, points, 1, 2, 3, kMin}));
            seeds.push_back(text(LevelWriter().actors({hero}).raw(2, 1, 0, w).application({}).bytes()));
        }
    // Triggers, areas and scene objects with extreme shapes and sizes.
    seeds.push_back(text(LevelWriter()
                             .actors({hero})
                             .raw(3, 2, 0, ints({0, kMax, kMax, kMin, kMax, kMax, kMin, -1, 1, 1, 4, 0, 0, 0, 0, 0, 0, 0}))
                             .raw(4, 1, 0, ints({kMax, kMin, kMax, kMin, kMax, kMin, kMax}))
                             .raw(5, kMax, 0, ints({1, 2, 3}))
                             .application({})
                             .bytes()));
    // Strings: lengths 0, 1 and 65535 with little behind them; ids outside.
    for (int id : {0, 1, -1, kMax})
        for (unsigned length : {0u, 1u, 65535u}) {
            Bytes s = ints({id});
            putLE16(s, length);
            putText(s, "abcdef");
            seeds.push_back(text(LevelWriter().raw(9, 1, kMax, s).application({}).bytes()));
        }
    // Scripts: line counts past the file, ids outside the table, scripts
    // that run themselves and each other, tests that never close.
    for (int lines : {0, 1, kMax, -1}) {
        Bytes s = ints({0, lines});
        for (int i = 0; i < 22; ++i)
            putLE32(s, uint32_t(i % 2 ? kMax : -1));
        seeds.push_back(text(LevelWriter().raw(10, 1, 0, s).application({{11, 0}}).bytes()));
    }
    seeds.push_back(text(LevelWriter()
                             .actors({hero})
                             .application({{11, 0}, {12, 1}, {13, kMax}, {14, -1}, {27, 1}, {28, kMin}})
                             .scripts({{0, {ScriptLine::call(7, 0, 4, {0}), ScriptLine::call(7, 0, 4, {1})}},
                                       {1, {ScriptLine::test(ScriptLine::IF, 0, 0, kMax, ScriptLine::EQUAL, kMax),
                                            ScriptLine::test(ScriptLine::IF, 7, 0, 0, 99, kMin),
                                            ScriptLine::call(7, 0, 4, {0}), ScriptLine::control(ScriptLine::ELSE),
                                            ScriptLine::control(ScriptLine::ELSE), ScriptLine::set(0, kMax, kMax, 1),
                                            ScriptLine::setFrom(0, 0, 3, 0, -1, kMax)}}})
                             .bytes()));
    // The level object: pair counts at 32 and beyond.
    for (int pairs : {0, 32, 33, kMax, -1}) {
        Bytes o = ints({pairs});
        for (int i = 0; i < 32; ++i)
            putBytes(o, ints({11 + i % 18, i % 2 ? kMax : 0}));
        seeds.push_back(text(LevelWriter().actors({hero}).raw(7, 1, 0, o).scripts({{0, {}}}).bytes()));
    }
    // Cinematics: lengths at 0, 1, the largest and negative; keys out of
    // order, on the largest and negative frames; counts past the file;
    // commands with extreme arguments, timed moves of no time, unknown types.
    LevelCinematic extreme;
    extreme.threads = {
        {0, 0, {{kMax, {{11, {0, kMax, kMin, kMax}}, {12, {1, 1, 1, 1}}}}, {0, {{0, {kMax, kMin, kMax}}, {9, {kMax}}}},
                {5, {{5, {kMin}}, {1, {kMin, kMax, kMin}}, {7, {0}}, {10, {kMax}}}},
                {6, {{0, {0, 0, 0}}, {1, {0, 0, 0}}, {5, {kMax}}}}}},
        {0, 2, {{-1, {{0, {1, 2, 3}}}}, {0, {{11, {1}}, {0, {kMax, kMax, kMax}}, {19, {kMax}}, {18, {1, kMax, kMin, kMax, kMax, kMin}}}},
                {1, {{1, {kMin, 0, kMax}}, {0, {0, 0, 0}}, {15, {0, 0, 1, 1, kMax, -1, 0, 0, 0}}, {6, {kMax, 1}}}},
                {1, {{21, {1, kMax}}, {10, {kMax, kMin}}}}, {kMax, {{0, {1, 1, 1}}}}}},
        {kMax, 2, {{0, {{0, {1, 2, 3}}}}}},
        {0, 1, {{0, {{3, {kMax, kMin}}, {0, {kMax}}, {0, {-1}}, {0, {1}}}}, {kMax, {{0, {0}}}}}},
        {0, 7, {{0, {{0, {0}}}}}},
        {0, -1, {}},
    };
    for (int length : {0, 1, 2, 7, kMax, -1, kMin})
        for (bool loop : {false, true}) {
            extreme.length = length;
            extreme.id = loop ? kMax : -1;
            Bytes b = LevelWriter()
                          .actors({hero})
                          .cinematics({extreme, intro})
                          .application({{11, 0}})
                          .scripts({{0, {ScriptLine::call(7, 0, 7, {0, loop ? 1 : 0, 1, 0, 0}), ScriptLine::call(7, 0, 7, {1, 0, 1, 1, 1})}}, {1, {ScriptLine::call(7, 0, 4, {1})}}})
                          .bytes();
            seeds.push_back(text(b));
        }
    for (int count : {0, 1, kMax, -1}) {
        Bytes c = ints({0, 10, 1, 0, 1, count, 0, 1, 0, count});
        seeds.push_back(text(LevelWriter().raw(6, count, 0, c).application({}).bytes()));
    }
    // Camera routes: one long chain, and chains whose ends link back to their
    // start, their middle or themselves, with branches that do the same.
    const int kChain = 2000;
    for (int back : {-1, 0, kChain / 2, kChain - 1}) {
        std::vector<LevelWayPoint> chain;
        for (int i = 0; i < kChain; ++i) {
            LevelWayPoint w;
            w.id = i;
            w.position = {i * 100, 0, i % 7};
            w.next = i + 1 < kChain ? i + 1 : back;
            w.name = i == 0 ? "CameraStartWayPoint" : i == 10 ? "CameraStartWayPoint1" : i == 20 ? "CameraStartWayPoint2" : "CP";
            chain.push_back(w);
        }
        seeds.push_back(text(LevelWriter().actors({hero}).wayPoints(chain).application({}).bytes()));
    }
    // A chain a few way points longer than a route holds.
    std::vector<LevelWayPoint> cut;
    for (int i = 0; i < CGameCamera::MAX_ROUTE_NODES + 4; ++i) {
        LevelWayPoint w;
        w.id = i;
        w.position = {i * 100, 0, 0};
        w.next = i + 1 < CGameCamera::MAX_ROUTE_NODES + 4 ? i + 1 : -1;
        w.name = i == 0 ? "CameraStartWayPoint" : "wp";
        cut.push_back(w);
    }
    seeds.push_back(text(LevelWriter().actors({hero}).wayPoints(cut).application({}).bytes()));
    return seeds;
}
