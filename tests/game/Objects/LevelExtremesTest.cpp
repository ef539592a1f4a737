// Level objects made from records whose way points lie at the ends of the
// int range: the lengths and conversions taken from them stay defined (the
// sanitizer build stops on any that is not) and follow the points held at
// the level bounds.

#include "CActor_FireBottle.h"
#include "LevelValues.h"
#include "TrapTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace traptest {
namespace {

TEST(LevelExtremes, AFireLineBetweenWayPointsAtTheEndsOfTheRangeMeasuresItsSegmentWithinIt)
{
    World w;
    AddFirePool(w);
    fixtures::LevelActor r = Record(86, {-2000, 1000, 0}, {0, 45});
    r.wayPoint = 0;
    w.load({r}, Chain({{INT_MIN, 0, 0}, {INT_MAX, 0, 0}}));
    CActor_FireBottleEmitter& thrower = w.at<CActor_FireBottleEmitter>(0);
    thrower.METHOD_ACTIVATE(1);
    World::inView(thrower);
    World::frame(thrower, 60.0f);
    CActor_FireBottle* lamp = nullptr;
    for (int i = 0; i < w.actors().m_nActorCount && !lamp; ++i)
        if (CActorBase* a = w.actors().m_ppActors[i])
            if (a->m_bTempActor)
                lamp = dynamic_cast<CActor_FireBottle*>(a);
    ASSERT_NE(nullptr, lamp) << "a lamp is thrown";
    ASSERT_EQ(2, lamp->m_nFirePointCount);
    EXPECT_EQ(2 * LEVEL_WORLD_BOUND, lamp->m_nSegmentLength);
}

} // namespace
} // namespace traptest
