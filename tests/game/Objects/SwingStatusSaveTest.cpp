// The status blob of a stage of this folder's objects, saved at a
// checkpoint and loaded back through the actors manager: the light-beam
// puzzle comes back dark at its initial facing (its source switched on as
// saved), the blocking stone and the robin active, the barrier closed, the
// light ball glowing; the objects that keep no record take no bytes.

#include "CActor_Bubble.h"
#include "CActor_Deck.h"
#include "CActor_LaserAid.h"
#include "ObjectTestWorld.h"

namespace swingtest {
namespace statussave {

using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

class SwingStatusSave : public objecttest::StatusFolderTest {
protected:
    SwingStatusSave() : StatusFolderTest("swing") {}

    World w;
};

enum { SOURCE, MIRROR, HOURGLASS, STONE, ROBIN, BARRIER, BALL, SWING, ROPE, WALL, CHAIN, OGRE, BIRD };

TEST_F(SwingStatusSave, EveryObjectComesBackAsItsRecordSays)
{
    fixtures::LevelWayPoint a, b;
    a.id = 0;
    a.next = 1;
    b.id = 1;
    b.position = {2000, 0, 0};
    fixtures::LevelActor rope = Record(162, {0, 0, 0}, {0, 0, 0});
    rope.wayPoint = 0;
    fixtures::LevelActor source = Record(135, {0, 0, 0});
    source.direction = {1000, 0, 0};
    fixtures::LevelActor mirror = Record(136, {2000, 0, 0}, {0, 1});
    mirror.direction = {1000, 0, -1000}; // facing -x and +z
    fixtures::LevelActor hourglass = Record(137, {2000, 0, -2000});
    w.load({source, mirror, hourglass, Record(40), Record(261, {500, 0, 0}), Record(257, {0, 0, 0}, {0, 10, 10, 10}),
            Record(191, {0, 0, 5000}, {3, 100}), Record(105), rope, Record(106, {0, 0, 0}, {0, 500, 2000}),
            Record(100, {0, 0, 0}, {0, 0, 600, 30, 0}), Record(246), Record(49)},
           {a, b});
    w.db().m_nCurrentStage = 0;
    w.actors().InitiaSavedStatusBuffer();
    // Three pieces of 36 bytes, the stone's and the robin's 4, the barrier's
    // 1 and the light ball's 20; the rest keep none.
    EXPECT_EQ(3u * 36 + 4 + 4 + 1 + 20, w.actors().m_ActorBlocks.size());
    w.at<CActor_LaserAid>(SOURCE).METHOD_ACTIVATE(1);
    w.at<CActor_Deck>(BARRIER).METHOD_ACTIVATE(1);
    w.actors().SaveStatus();

    // The stage plays on: the puzzle lit and its mirror turned, the stone
    // shattered, the robin gone, the barrier open, the ball burst.
    for (int i : {SOURCE, MIRROR, HOURGLASS})
        World::inView(w.at<CActor_LaserAid>(i));
    World::frame(w.at<CActor_LaserAid>(SOURCE));
    CActor_LaserAid& turned = w.at<CActor_LaserAid>(MIRROR);
    ASSERT_TRUE(turned.m_bLit);
    ASSERT_TRUE(turned.RotateMirror(vector3df(0, 1, 0), 0.3f));
    w.at<CActor_Deck>(STONE).SetCinematicState(2);
    w.at<CActor_Deck>(ROBIN).SetActive(false);
    w.at<CActor_Deck>(BARRIER).METHOD_ACTIVATE(0);
    CActor_Bubble& ball = w.at<CActor_Bubble>(BALL);
    World::inView(ball);
    ball.METHOD_ACTIVATE(0);
    ball.m_bAnimEnded = 1;
    World::frame(ball);
    ASSERT_FALSE(ball.IsActivate());

    ASSERT_TRUE(w.actors().LoadStatusFromFile(1));
    ASSERT_TRUE(w.actors().LoadStatus());

    for (int i : {SOURCE, MIRROR, HOURGLASS}) {
        SCOPED_TRACE(i);
        CActor_LaserAid& piece = w.at<CActor_LaserAid>(i);
        EXPECT_EQ(CActor_LaserAid::STATE_DARK, piece.m_nState);
        EXPECT_FALSE(piece.m_bLit);
        EXPECT_EQ(piece.m_vInitialFacing, piece.m_vFacing);
    }
    EXPECT_EQ(1, w.at<CActor_LaserAid>(SOURCE).m_bSwitchedOn);
    EXPECT_NEAR(-0.7071f, turned.m_vFacing.X, 1e-3f) << "the turn is not kept";
    EXPECT_TRUE(w.at<CActor_Deck>(STONE).IsActivate());
    EXPECT_TRUE(w.at<CActor_Deck>(ROBIN).IsActivate());
    EXPECT_EQ(vector3df(500, 0, 0), w.at<CActor_Deck>(ROBIN).m_vPosition);
    EXPECT_EQ(1, w.at<CActor_Deck>(BARRIER).m_bBarrier);
    EXPECT_EQ(1, w.at<CActor_Deck>(BARRIER).m_pPhysicsGeom->m_bEnabled);
    EXPECT_TRUE(ball.IsActivate());
    EXPECT_EQ(CActor_Bubble::STATE_GLOWING, ball.m_nState);
    EXPECT_NE(nullptr, ball.m_pPhysicsGeom);
    EXPECT_EQ(3, ball.PROPERTY_GET(0));
    // Switched on as saved, the source lights the mirror again.
    World::frame(w.at<CActor_LaserAid>(SOURCE));
    EXPECT_TRUE(turned.m_bLit);
}

} // namespace statussave
} // namespace swingtest
