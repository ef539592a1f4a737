#pragma once

// The stage the platform tests ride on: the level objects' test stage with
// its floor at height 0, where the hero keeps to the ground under him with
// his own ground following (his move of the frame, without speed) before
// the platforms update, as the hero's record comes first in a stage.

#include "CActorBase.h"
#include "ObjectTestWorld.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace platformtest {

using objecttest::Record;
using objecttest::TestHero;
using objecttest::World;
using zoz::core::vector3df;

/// A way point of the level file at at, linked to next (-1 for none), with
/// its parameter (a platform's wait, in 33.333 ms units).
inline fixtures::LevelWayPoint Point(int id, std::array<int, 3> at, int next, int parameter = 0)
{
    fixtures::LevelWayPoint p;
    p.id = id;
    p.position = at;
    p.next = next;
    p.parameter = parameter;
    return p;
}

/// A record of type at position with properties, starting its path at wayPoint.
inline fixtures::LevelActor OnPath(int type, std::array<int, 3> position, std::vector<int> properties, int wayPoint)
{
    fixtures::LevelActor r = Record(type, position, std::move(properties));
    r.wayPoint = wayPoint;
    return r;
}

struct RideWorld {
    World w;
    TestHero& hero;

    /// fpsMode 1: 30 ms frames, else 60.
    explicit RideWorld(int fpsMode = 0) : w(fpsMode), hero(*w.hero)
    {
        w.floor();
        hero.m_pBackGround = w.ai->m_pBackGround;
    }
    float ms() const { return hero.m_fFrameTime; }

    /// The hero at p in state, on the ground under him (an actor's body or the floor).
    void place(vector3df p, int state = HERO_STATE_WAIT, int subState = 0)
    {
        hero.state = state;
        hero.subState = subState;
        hero.speed = 0;
        hero.m_vPosition = p;
        hero.PutOnGround();
        hero.MoveHero();
    }
    /// One game frame: the hero keeps to the ground, then each actor updates.
    void frame(std::initializer_list<CActorBase*> actors)
    {
        hero.speed = 0;
        hero.MoveHero();
        for (CActorBase* a : actors)
            World::frame(*a, ms());
        w.now += (unsigned)ms();
    }
};

} // namespace platformtest
