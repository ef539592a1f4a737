#pragma once

// The stage the small creatures' tests play on: the level objects' test
// world (records made into actors by the factory, a hero that records his
// hits, a clock stepped with the frames) with a camera whose one route node
// the test shows or hides, so that the creatures' own camera clipping runs
// and measures the hero's distance as in play.

#include "../Objects/ObjectTestWorld.h"
#include "CGameCamera.h"
#include "ITimelineController.h"

#include <string>
#include <vector>

namespace critterstest {

using objecttest::Record;
using zoz::core::vector3df;

/// The two frame modes: 60 ms frames (mode 0) and 30 ms frames (mode 1).
const int kFrameModes[] = {0, 1};

struct Stage : objecttest::World {
    /// Whether the camera sees the route node of every watched actor.
    int seen = 1;

    explicit Stage(int fpsMode = 0) : World(fpsMode)
    {
        CGameCamera::RouteNode node;
        node.visible = &seen;
        ai->m_pGameCamera->m_RouteNodes.assign(1, node);
    }

    /// Milliseconds of one frame in this stage's mode.
    float ms() const { return hero->m_fFrameTime; }
    /// The actor is in view exactly while `seen` is set.
    void watch(CActorBase& actor) { actor.m_pCameraRouteNode[0] = &ai->m_pGameCamera->m_RouteNodes[0]; }
    /// Loads one record (with way points), watched, as T.
    template <class T>
    T& watched(const fixtures::LevelActor& record, const std::vector<fixtures::LevelWayPoint>& wayPoints = {})
    {
        T& actor = one<T>(record, wayPoints);
        watch(actor);
        // As the stage's start measures every actor's distance to the hero.
        actor.CalculateToHeroDistance();
        return actor;
    }
    /// Game frames of the actor (while it is active) and the run-time actors.
    void frames(CActorBase& actor, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            stageFrame({&actor});
    }
    /// Runs frames until done() holds, at most limit; the frames run.
    template <class Done>
    int until(CActorBase& actor, Done done, int limit = 2000)
    {
        int n = 0;
        while (n < limit && !done()) {
            frames(actor);
            ++n;
        }
        return n;
    }
    /// The run-time actors of that id in the list now.
    int temps(int id)
    {
        int n = 0;
        for (int i = 0; i < actors().m_nActorCount; ++i)
            if (CActorBase* a = actors().m_ppActors[i])
                n += a->m_bTempActor && a->m_nType == id ? 1 : 0;
        return n;
    }
    template <class T>
    T* firstTemp(int id)
    {
        for (int i = 0; i < actors().m_nActorCount; ++i)
            if (CActorBase* a = actors().m_ppActors[i])
                if (a->m_bTempActor && a->m_nType == id)
                    return dynamic_cast<T*>(a);
        return nullptr;
    }
};

/// A chain of way points at the points, linked in order (the last to
/// `lastLink`: -1 open, 0 closed), with the given integer parameters.
inline std::vector<fixtures::LevelWayPoint> Chain(const std::vector<std::array<int, 3>>& points, int lastLink = -1,
                                                  const std::vector<int>& parameters = {})
{
    std::vector<fixtures::LevelWayPoint> chain;
    for (size_t i = 0; i < points.size(); ++i) {
        fixtures::LevelWayPoint w;
        w.id = (int)i;
        w.position = points[i];
        w.next = i + 1 < points.size() ? (int)i + 1 : lastLink;
        w.name = "P" + std::to_string(i);
        w.parameter = i < parameters.size() ? parameters[i] : 0;
        chain.push_back(w);
    }
    return chain;
}

/// A record of type at position with properties, starting at way point 0.
inline fixtures::LevelActor OnChain(int type, std::array<int, 3> position, std::vector<int> properties)
{
    fixtures::LevelActor r = Record(type, position, properties);
    r.wayPoint = 0;
    return r;
}

/// A time of an enemy's clip and its attack box then: whether it has one
/// and where the box's centre stands from the enemy.
struct AttackBoxCase {
    int timeMs;
    bool box;
    vector3df centre;
};

/// Jumps the enemy's clip to the case's time and checks its attack box
/// against the case; box is the one the enemy answered (null for none).
inline void CheckAttackBox(CActorBase& enemy, const AttackBoxCase& c, zoz::core::aabbox3df*& box)
{
    enemy.m_pTimeline->jumpTo(c.timeMs);
    box = enemy.GetAttackBox();
    ASSERT_EQ(c.box, box != nullptr) << c.timeMs;
    if (!box)
        return;
    const vector3df centre = box->getCenter() - enemy.m_vPosition;
    EXPECT_NEAR(c.centre.X, centre.X, 1e-3f) << c.timeMs;
    EXPECT_NEAR(c.centre.Y, centre.Y, 1e-3f) << c.timeMs;
    EXPECT_NEAR(c.centre.Z, centre.Z, 1e-3f) << c.timeMs;
}

} // namespace critterstest
