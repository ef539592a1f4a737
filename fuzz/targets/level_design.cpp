// Stage design file: the input is read as a level database with its
// cinematics; a file that loads then has every script run, the level object
// started and updated, and every cinematic started and skipped.

#include "FuzzTarget.h"

#include "CCinematic.h"
#include "CCinematicManager.h"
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
    return seeds;
}
