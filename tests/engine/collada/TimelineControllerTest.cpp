// The timeline controller: clips of a loaded clip library and plain ranges
// played once or looping, at a scale, with the end callback.

#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "CTimelineController.h"
#include "ColladaTestSupport.h"
#include "SColladaRecords.h"

#include <vector>

using namespace zoz;
using namespace zoz::collada;

namespace {

class TimelineTest : public colladatest::ColladaTest {
protected:
    void SetUp() override
    {
        ColladaTest::SetUp();
        // The file stays cached while the controller borrows its clips.
        Device->getResFileManager()->setAutoUnload(false);
        fixtures::BdaeDocument d = colladatest::boxDocument();
        d.clips = {{"idle", 0, 400}, {"walk", 500, 1500}, {"still", 300, 300}};
        CResFile* file = Device->getResFileManager()->load(write("clips.bdae", d.bytes()).c_str());
        ASSERT_NE(nullptr, file);
        Timeline.setClipLibrary(&CColladaDatabase(file, nullptr).getDocument()->AnimationClips);
        Timeline.EndCallback = [](scene::ITimelineController* c, void* user) {
            static_cast<TimelineTest*>(user)->Ends.push_back(c->getCurrentClipIndex());
        };
        Timeline.EndCallbackUserData = this;
    }
    /// The current time after each update at these clock times (times are
    /// truncated from seconds, so the tests step by exact binary fractions
    /// where it matters).
    std::vector<s32> play(std::initializer_list<u32> clock)
    {
        std::vector<s32> times;
        for (u32 t : clock) {
            Timeline.update(t);
            times.push_back(Timeline.getCurrentTime());
        }
        return times;
    }
    CTimelineController Timeline;
    std::vector<s32> Ends;
};

TEST_F(TimelineTest, ClipsAreFoundByNameIgnoringCase)
{
    EXPECT_EQ(3, Timeline.getClipCount());
    EXPECT_EQ(1, Timeline.getClipIndex("Walk"));
    EXPECT_EQ(-1, Timeline.getClipIndex("run"));
    EXPECT_STREQ("still", Timeline.getClipName(2));
    EXPECT_EQ(1000, Timeline.getClipLength(1));
    Timeline.setClip("WALK");
    EXPECT_EQ(1, Timeline.getCurrentClipIndex());
    EXPECT_EQ(500, Timeline.getCurrentTime());
    Timeline.setClip("run");
    EXPECT_EQ(1, Timeline.getCurrentClipIndex()) << "an unknown name changes nothing";
    EXPECT_EQ(0, Timeline.getClipEnd(7)) << "an index past the library reads no clip";
}

TEST_F(TimelineTest, ClipPlayedOnceHoldsAtItsEndAndCallsOnce)
{
    Timeline.setClip(1);
    EXPECT_EQ((std::vector<s32>{500, 900, 1300, 1500, 1500}), play({0, 400, 800, 1200, 1600}));
    EXPECT_EQ((std::vector<s32>{1}), Ends);
    // Choosing the clip again lets the end be reached again; the clock is kept.
    Timeline.setClip(1);
    EXPECT_EQ((std::vector<s32>{500, 1500}), play({1600, 3000}));
    EXPECT_EQ(2u, Ends.size());
}

TEST_F(TimelineTest, LoopingClipWrapsPastItsEnd)
{
    Timeline.setClip(1);
    Timeline.setLoop(true);
    EXPECT_EQ((std::vector<s32>{500, 700}), play({0, 1200}));
    EXPECT_EQ(1u, Ends.size());
    play({1400, 2500});
    EXPECT_EQ(2u, Ends.size()) << "every wrap calls";
    // A looping range of length 0 returns to its start at every update past it.
    Timeline.setClip(2);
    EXPECT_EQ((std::vector<s32>{300, 300}), play({2600, 2700}));
    EXPECT_EQ(4u, Ends.size());
}

TEST_F(TimelineTest, ScaleStopsOrReversesTime)
{
    Timeline.setClip(1);
    Timeline.setScale(0.f);
    EXPECT_EQ((std::vector<s32>{500, 500}), play({0, 5000}));
    Timeline.setScale(-1.f);
    EXPECT_EQ((std::vector<s32>{300}), play({5200})) << "backwards below the start, no wrap";
    EXPECT_TRUE(Ends.empty());
    // So far backwards that the time leaves the int range: it stays at its end.
    Timeline.setScale(-1e30f);
    EXPECT_EQ((std::vector<s32>{INT32_MIN}), play({5300}));
}

TEST_F(TimelineTest, FirstUpdateAfterAJumpOnlyReadsTheClock)
{
    Timeline.setClip(1);
    play({0, 100});
    Timeline.jumpTo(1000);
    EXPECT_EQ((std::vector<s32>{1000, 1125}), play({90000, 90125}));
}

TEST(Timeline, PlainRangeWithoutClips)
{
    CTimelineController timeline;
    timeline.setRange(100, 300);
    EXPECT_EQ(100, timeline.getCurrentTime());
    timeline.update(0);
    timeline.update(150);
    EXPECT_EQ(250, timeline.getCurrentTime());
    timeline.update(1000);
    EXPECT_EQ(300, timeline.getCurrentTime());
    EXPECT_EQ(-1, timeline.getClipIndex("any"));
    EXPECT_EQ(0, timeline.getClipCount());
}

} // namespace
