// The group of rising and falling boxes: the box counts it takes, a single
// box, the staircase the row becomes, the fall and restart of a repeating
// row, and a row out of the camera's view.

#include "CActor_RiseAndFallPlat_Group.h"
#include "CGameCamera.h"
#include "LevelValues.h"
#include "PlatformTestWorld.h"

#include <climits>
#include <cmath>
#include <vector>

namespace platformtest {

namespace {

/// A group at height 2000 (or `height`) on the floor, boxes along +x, in the
/// camera's view while `seen` is set. Properties: count, speed (units a
/// second), pause (ms), repeat.
struct Row {
    // Declared before the group, because the group is created in this world while the members are
    // being initialised.
    World w;
    CActor_RiseAndFallPlat_Group& group;
    int seen = 1;
    CGameCamera::RouteNode node;
    Row(int count, int speed, int pause, int repeat, int height = 2000)
        : group(w.one<CActor_RiseAndFallPlat_Group>(Facing(count, speed, pause, repeat, height)))
    {
        // The camera node points at this row's own flag and the group at this row's own node, so a
        // copied Row would still refer to the first one's members.
        node.visible = &seen;
        group.m_pCameraRouteNode[0] = &node;
    }
    // Static because it runs in the constructor's initialiser list, before seen and node are set
    // up.
    static fixtures::LevelActor Facing(int count, int speed, int pause, int repeat, int height)
    {
        // The row's own four values start at the fourth property; the three before them stay zero.
        fixtures::LevelActor a = Record(118, {0, height, 0}, {0, 0, 0, count, speed, pause, repeat});
        // The direction has the record's own height, so the row runs level along +x.
        a.direction = {1000, height, 0};
        return a;
    }
    void frame() { World::frame(group); }
    std::vector<float> heights() const
    {
        std::vector<float> h;
        for (int i = 0; i < group.m_nCount; ++i)
            h.push_back(group.BoxHeight(i));
        return h;
    }
    std::vector<int> levels() const
    {
        // A level counts the whole steps a box has climbed: 0 at the bottom, and the number of
        // boxes in the row at the top.
        std::vector<int> l;
        for (int i = 0; i < group.m_nCount; ++i)
            l.push_back(group.m_pBoxes[i]->level);
        return l;
    }
};

} // namespace

TEST(RiseAndFallBoxes, ARowOfNoneOrMoreThanSixBoxesIsRefused)
{
    // The counts sit on both sides of each limit: 0 and 7 are refused, 1 and 6 taken.
    for (int count : {-1, 0, 1, 6, 7, 100}) {
        SCOPED_TRACE(count);
        Row r(count, 1000, 100, 0);
        const bool taken = count >= 1 && count <= 6;
        EXPECT_EQ(taken ? count : 0, r.group.m_nCount);
        EXPECT_EQ(taken, r.group.IsActivate());
        EXPECT_EQ(taken ? CActor_RiseAndFallPlat_Group::PHASE_RUNNING : CActor_RiseAndFallPlat_Group::PHASE_STOPPED,
                  r.group.m_nPhase);
        EXPECT_EQ(taken ? (size_t)count : 0u, r.w.models.size()) << "a box model for each box";
        // A refused row is updated as well: a group without boxes must get through a frame.
        r.frame();
        if (!taken)
            continue;
        EXPECT_EQ(1185 / count, r.group.m_nStepHeight);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const CActor_RiseAndFallPlat& box = *r.group.m_pBoxes[i];
            EXPECT_FLOAT_EQ(310.0f * (i + 1), box.node->getPosition().X);
            // The step is rounded down, so the full rise can be a little under 1185. Six boxes
            // have steps of 197 and start 1182 below the top, at 818; three have steps of 395 and
            // start at 815.
            EXPECT_FLOAT_EQ(2000.0f - count * (1185 / count), r.group.BoxHeight(i)) << "sunk a full rise";
            EXPECT_EQ(box.node->getPosition(), box.body->m_vPosition);
            // Only the first box starts out pausing; the others stay idle until the chain reaches
            // them.
            EXPECT_EQ(i == 0 ? CActor_RiseAndFallPlat::STATE_PAUSING : CActor_RiseAndFallPlat::STATE_IDLE, box.state);
        }
    }
}

TEST(RiseAndFallBoxes, ARowAtTheEndsOfTheIntRangeKeepsItsTopAtTheLevelBound)
{
    for (int height : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(height);
        // The largest speed, no pause and repeat set: the heights must stay finite even when a
        // single frame's move is huge.
        Row r(2, INT_MAX, 0, 1, height);
        EXPECT_EQ(height > 0 ? LEVEL_VALUE_BOUND : -LEVEL_VALUE_BOUND, r.group.m_nTop);
        for (int f = 0; f < 40; ++f) {
            r.frame();
            for (float h : r.heights())
                ASSERT_TRUE(std::isfinite(h)) << f;
        }
    }
}

TEST(RiseAndFallBoxes, ASingleBoxRisesStraightToTheTopAndStaysThere)
{
    // A lone box has one step of the full 1185. At 60 units a frame, 20 frames would carry it
    // 1200, so it must be stopped at the top and not 15 above it. Repeat is set, but a single box
    // still does not fall back.
    Row r(1, 1000, 120, 1);
    EXPECT_EQ(CActor_RiseAndFallPlat::ROLE_LAST, r.group.m_pBoxes[0]->role);
    for (int f = 0; f < 100; ++f)
        r.frame();
    EXPECT_FLOAT_EQ(2000.0f, r.group.BoxHeight(0)) << "exactly at the record's height";
    EXPECT_EQ(CActor_RiseAndFallPlat::STATE_IDLE, r.group.m_pBoxes[0]->state);
    EXPECT_EQ(1, r.group.m_pBoxes[0]->level);
    EXPECT_EQ(CActor_RiseAndFallPlat_Group::PHASE_RUNNING, r.group.m_nPhase);
}

TEST(RiseAndFallBoxes, TheRowBecomesAStaircaseOfWholeStepsAndStopsWithoutRepeat)
{
    // Three boxes of steps of 395, 60 units a frame, 120 ms pauses.
    Row r(3, 1000, 120, 0);
    int frames = 0;
    // The limit on frames turns a row that never starts its chain into a failed check instead of
    // an endless loop.
    while (r.group.m_nPhase != CActor_RiseAndFallPlat_Group::PHASE_CHAINING && frames < 100) {
        r.frame();
        ++frames;
    }
    ASSERT_EQ(std::vector<int>({1, 0, 0}), r.levels()) << "the first step of the first box starts the chain";
    EXPECT_EQ(CActor_RiseAndFallPlat::STATE_PAUSING, r.group.m_pBoxes[1]->state);
    // The count of frames runs on from the first loop, so 1000 covers both.
    while (r.group.m_nPhase != CActor_RiseAndFallPlat_Group::PHASE_STOPPED && frames < 1000) {
        r.frame();
        ++frames;
    }
    ASSERT_EQ(CActor_RiseAndFallPlat_Group::PHASE_STOPPED, r.group.m_nPhase);
    const std::vector<int> levels = r.levels();
    EXPECT_EQ(1, levels[2]) << "stopped when the last box ended its pause after one step";
    // No box may stand higher than the one before it.
    EXPECT_GE(levels[0], levels[1]);
    EXPECT_GE(levels[1], levels[2]);
    const std::vector<float> heights = r.heights();
    // The row can stop while a box is between two steps, so a rising box is left out. For the
    // others, level 1 is 815 + 395 = 1210, level 2 is 1605 and level 3 is 2000.
    for (int i = 0; i < 3; ++i)
        if (r.group.m_pBoxes[i]->state != CActor_RiseAndFallPlat::STATE_RISING) {
            EXPECT_FLOAT_EQ(2000.0f - 1185 + 395 * levels[i], heights[i]) << "box " << i << " stands on a whole step";
        }
    for (int f = 0; f < 100; ++f)
        r.frame();
    // The heights are compared exactly, so a box caught between two steps must freeze there too.
    EXPECT_EQ(heights, r.heights()) << "the row stands still for the rest of the level";
}

TEST(RiseAndFallBoxes, ARepeatingRowFallsBackAndStartsOver)
{
    Row r(2, 1500, 60, 1);
    bool fell = false;
    int frames = 0;
    while (!fell && frames < 2000) {
        r.frame();
        ++frames;
        // The last box is watched, and the first must be falling by the same frame.
        fell = r.group.m_pBoxes[1]->state == CActor_RiseAndFallPlat::STATE_FALLING;
    }
    ASSERT_TRUE(fell);
    EXPECT_EQ(CActor_RiseAndFallPlat_Group::PHASE_RUNNING, r.group.m_nPhase);
    EXPECT_EQ(CActor_RiseAndFallPlat::STATE_FALLING, r.group.m_pBoxes[0]->state);
    // Down to the bottom, where the first box starts over.
    while (r.levels() != std::vector<int>({0, 0}) && frames < 4000) {
        // This loop shares its frame count with the one above, so rise and fall together have 4000
        // frames.
        r.frame();
        ++frames;
    }
    ASSERT_EQ(std::vector<int>({0, 0}), r.levels());
    // Stops as soon as the first box has climbed a step, before a later one could change its
    // level.
    for (int f = 0; f < 200 && r.group.m_pBoxes[0]->level == 0; ++f)
        r.frame();
    EXPECT_EQ(1, r.group.m_pBoxes[0]->level) << "rising again";
}

TEST(RiseAndFallBoxes, NothingMovesOutOfTheCameraViewAndTheRowResumesWhereItStood)
{
    // Without a pause the first box is soon under way, so the few frames below are enough to catch
    // it in mid-step.
    Row r(3, 1000, 0, 0);
    for (int f = 0; f < 5; ++f)
        r.frame();
    // The update that finds the row out of view has moved it once more.
    r.seen = 0;
    r.frame();
    const std::vector<float> before = r.heights();
    // If the box were still at the bottom, unchanged heights would not show that the row had been
    // halted.
    ASSERT_NE(2000.0f - 1185, before[0]) << "the first box is on its way";
    for (int f = 0; f < 50; ++f)
        r.frame();
    EXPECT_EQ(before, r.heights());
    EXPECT_FALSE(r.group.m_pBoxes[0]->node->isVisible());
    r.seen = 1;
    // The first frame back in view shows the boxes but does not move them; the second moves the
    // first box by 60. The box must be no more than 335 up its step of 395 here, or the step's end
    // would cut that move short, so running more frames at the start would break the last check.
    r.frame();
    EXPECT_TRUE(r.group.m_pBoxes[0]->node->isVisible());
    r.frame();
    EXPECT_FLOAT_EQ(before[0] + 60, r.group.BoxHeight(0));
}

} // namespace platformtest
