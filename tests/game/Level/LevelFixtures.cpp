/*
 * Builds the one stage that holds each element kind the level tests read, and returns it as a
 * writer so that callers can take its bytes. Records are filled first and then written in a fixed
 * order, with the scripts last. The tests compare against these numbers directly.
 */
#include "LevelFixtures.h"

using namespace fixtures;

LevelWriter EveryKindLevel()
{
    LevelActor hero;
    hero.id = 40;
    hero.type = 1;
    hero.position = {100, 20, 300};
    hero.direction = {100, 20, 0};
    hero.events = {{3, 0, 2, 1}, {0, 0, 5, 4}};
    hero.properties = {7, 8, 9};
    LevelActor plain; // no events, no properties: exactly the fixed part
    plain.id = 41;
    plain.type = 26;
    plain.active = 0;
    plain.firstAnimation = 3;

    LevelWayPoint start;
    start.id = 9;
    start.position = {1, 2, 3};
    // Names the slot of the next way-point, not its id: slot 1 is the one with id 10.
    start.next = 1;
    start.name = "CameraStartWayPoint";
    start.parameter = 5;
    start.points = {{10, 11, 12, 13}};
    LevelWayPoint end;
    end.id = 10;
    end.name = "CP";
    end.disabled = 1;

    LevelTrigger door;
    door.shape = 2;
    door.centre = {0, 0, 300};
    door.size = {100, 100, 100};

    LevelCinematic intro;
    intro.id = 3;
    intro.length = 40;
    intro.threads = {
        {0, 0, {{10, {{0, {0, 0, 0}}}}, {40, {{0, {300, 0, -600}}}}}},
        {0, 2, {{0, {{6, {2, 1}}}}}},
        {0, 1, {{5, {{0, {1}}}}}},
    };

    LevelScript script0;
    script0.id = 0;
    script0.lines = {ScriptLine::set(7, 0, 1, 11)};
    LevelScript script1;
    script1.id = 1;
    script1.lines = {ScriptLine::set(7, 0, 2, 22), ScriptLine::call(0, 1, 0, {1})};

    // Groups, strings and scripts go in with id 1 before id 0, so a loader that used the file
    // order would mix them up.
    LevelWriter w;
    w.actors({hero, plain})
        .groups({{1, {0, 1}, {{1, 0}}}, {0, {}, {}}})
        .wayPoints({start, end})
        .triggers({door})
        .areas({{4, {1, 2, 3, 4, 5, 6}}})
        .sceneObjects({{1, 2, 3, 4, 5, 6, 7, 8, 9}})
        .cinematics({intro})
        .empty(8, 5)
        .application({{11, 5}, {27, 1}})
        .strings({{1, "second"}, {0, "first"}}, 77)
        .empty(12, 5)
        .scripts({script1, script0});
    return w;
}
