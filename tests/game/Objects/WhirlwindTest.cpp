// The whirlwind sent along a way-point path: it stands on the path's first
// point from its creation, ends at once when it cannot travel (no path, no
// forward speed), and is never drawn once it has ended.

#include "CActor_WeaponWindmil.h"
#include "ISceneNode.h"
#include "ObjectTestWorld.h"

#include <string>

namespace whirlwindtest {

using namespace objecttest;

/// A straight path of three way points along +x from x 1000, 1000 apart.
std::vector<fixtures::LevelWayPoint> Path()
{
    std::vector<fixtures::LevelWayPoint> points;
    for (int i = 0; i < 3; ++i) {
        fixtures::LevelWayPoint p;
        p.id = i;
        p.position = {1000 + 1000 * i, 0, 0};
        p.next = i + 1 < 3 ? i + 1 : -1;
        points.push_back(p);
    }
    return points;
}

TEST(Whirlwind, ItIsDrawnOnlyWhileItTravelsAndNeverAtTheOrigin)
{
    struct Case {
        const char* what;
        int wayPoint;
        float speed;
        bool travels;
    };
    const Case cases[] = {
        {"its path at speed 600", 0, 600.0f, true},
        {"no path", -1, 600.0f, false},
        {"a way point that names none", 7, 600.0f, false},
        {"speed 0", 0, 0.0f, false},
        {"a speed below 0", 0, -600.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.load({}, Path());
        w.hero->m_vPosition = vector3df(0, 0, 50000);
        auto* wind = dynamic_cast<CActor_WeaponWindmil*>(w.actors().CreateTempActor(9983));
        ASSERT_NE(nullptr, wind);
        ASSERT_NE(nullptr, wind->m_pSceneNode);
        wind->InitForCreate(c.wayPoint, c.speed);
        if (c.travels) {
            EXPECT_EQ(CActor_WeaponWindmil::STATE_TRAVELLING, wind->m_nState);
            EXPECT_EQ(vector3df(1000, 0, 0), wind->m_vPosition) << "on its path from the start";
        } else {
            EXPECT_EQ(CActor_WeaponWindmil::STATE_ENDED, wind->m_nState) << "over at once";
            EXPECT_FALSE(wind->IsActivate());
        }
        bool ended = !c.travels;
        for (int f = 0; f < 200 && !Spawned<CActor_WeaponWindmil>(w).empty(); ++f) {
            w.stageFrame();
            if (Spawned<CActor_WeaponWindmil>(w).empty())
                break;
            ended = ended || wind->m_nState == CActor_WeaponWindmil::STATE_ENDED;
            EXPECT_EQ(!ended, wind->m_pSceneNode->isVisible()) << "frame " << f;
            if (wind->m_pSceneNode->isVisible()) {
                EXPECT_GE(wind->m_vPosition.X, 1000.0f) << "frame " << f;
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_TRUE(Spawned<CActor_WeaponWindmil>(w).empty()) << "retired by the actors manager";
    }
}

} // namespace whirlwindtest
