// The animator of a Collada file: tracks bound by name under the node it is
// added to, evaluated on its clip timeline, and triggered events delivered
// once each as the timeline passes them, also across the wrap of a loop.

#include "BdaeSample.h"
#include "CColladaDatabase.h"
#include "CColladaLightSceneNode.h"
#include "CColladaMaterial.h"
#include "CColladaMorphingMesh.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "CSceneNodeAnimator.h"
#include "ColladaTestSupport.h"
#include "SColladaRecords.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace zoz;
using namespace zoz::collada;

namespace {

using colladatest::floatBytes;

/// A position animation of "box": (0,0,0) at 0 ms, (10,0,0) at 100 ms,
/// (10,20,0) at 200 ms.
fixtures::BdaeAnimation threeKeyPosition()
{
    fixtures::BdaeAnimation a;
    a.target = "box";
    a.channelType = 1;
    a.times = {0, 100, 200};
    // Three floats per key, in the order of the times, so nine values serve three keys. A test
    // that replaces the times must keep three of them, or replace the values too.
    a.values = floatBytes({0, 0, 0, 10, 0, 0, 10, 20, 0});
    return a;
}

// Owns the scenes that build() makes: their roots gather in Roots and are dropped in TearDown, so
// a test that stops at a failed ASSERT still releases them.
class AnimatorTest : public colladatest::ColladaTest {
protected:
    // Writes the document to a file and constructs the scene from it. The fixture keeps the
    // reference, so callers must not drop the result. A failed load is recorded as null, which
    // TearDown skips and the caller has to check for.
    scene::ISceneNode* build(const fixtures::BdaeDocument& d, const char* name = "anim.bdae")
    {
        scene::ISceneNode* root = CColladaDatabase::constructScene(write(name, d.bytes()).c_str(), true);
        Roots.push_back(root);
        return root;
    }
    // Scenes are dropped before the base fixture tears down, so none held in Roots outlives what
    // the base releases.
    void TearDown() override
    {
        for (scene::ISceneNode* r : Roots)
            if (r)
                r->drop();
        ColladaTest::TearDown();
    }
    // Looks at the first animator in the root's list and nowhere else. A null root, an empty list
    // and an animator of another class all give null, so a single ASSERT in the test covers the
    // three cases.
    static CSceneNodeAnimator* animatorOf(scene::ISceneNode* root)
    {
        if (!root || root->getAnimators().getSize() == 0)
            return nullptr;
        return dynamic_cast<CSceneNodeAnimator*>(*root->getAnimators().begin());
    }
    std::vector<scene::ISceneNode*> Roots;
};

TEST_F(AnimatorTest, NodeFollowsThreeKeysOnItsClip)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.animations.push_back(threeKeyPosition());
    // The clip covers the keys exactly, so clip time and key time agree: clock 50 lies half way
    // between the keys at 0 and 100 ms, giving x = 10 * 50 / 100 = 5.
    d.clips = {{"all", 0, 200}};
    scene::ISceneNode* root = build(d);
    ASSERT_NE(nullptr, root);
    CSceneNodeAnimator* animator = animatorOf(root);
    ASSERT_NE(nullptr, animator);
    scene::ISceneNode* box = root->getSceneNodeFromUID("box");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(1u, box->getBindedAnimators().getSize());
    EXPECT_TRUE(box->isAnimated(scene::ESNAF_POSITION));

    // The last row runs past the clip's end at 200 ms. Looping is not switched on here, so the
    // node must rest on the last key, (10,20,0), instead of starting over.
    const struct {
        u32 clock;
        f32 x, y;
    } cases[] = {{0, 0, 0}, {50, 5, 0}, {100, 10, 0}, {250, 10, 20}};
    for (const auto& c : cases) {
        // The rows must stay in ascending order and begin at 0, because the first clock an
        // animator sees becomes the origin from which it measures elapsed time.
        root->OnAnimate(c.clock);
        EXPECT_FLOAT_EQ(c.x, box->getPosition().X) << c.clock << " ms";
        EXPECT_FLOAT_EQ(c.y, box->getPosition().Y) << c.clock << " ms";
        EXPECT_FLOAT_EQ(0.f, box->getPosition().Z) << c.clock << " ms";
    }
    // The drawn transform follows the written position.
    root->updateAbsolutePosition(true);
    // Elements 12 and 13 are the X and Y translation. The last row of the table left the box at
    // (10,20,0), and those are the values expected here.
    EXPECT_FLOAT_EQ(10.f, box->getAbsoluteTransformation()[12]);
    EXPECT_FLOAT_EQ(20.f, box->getAbsoluteTransformation()[13]);
}

TEST_F(AnimatorTest, RangeAndLengthSpanEveryTrack)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    fixtures::BdaeAnimation a = threeKeyPosition();
    a.times = {0, 500, 1000};
    fixtures::BdaeAnimation b = threeKeyPosition();
    b.channelType = 10; // scale
    // The second track starts later and ends later than the first, which lets the range and the
    // length come out as different numbers.
    b.times = {200, 700, 1500};
    b.values = floatBytes({1, 1, 1, 2, 2, 2, 3, 3, 3});
    d.animations = {a, b};
    ISceneNodeAnimator* built = CColladaDatabase::constructAnimator(write("two.bdae", d.bytes()).c_str());
    CSceneNodeAnimator* animator = dynamic_cast<CSceneNodeAnimator*>(built);
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(2, animator->getTargetCount());
    // The range is the union of the tracks: the smaller start of 0 and 200, and the larger end of
    // 1000 and 1500.
    EXPECT_EQ(0, animator->getRangeStart());
    EXPECT_EQ(1500, animator->getRangeEnd());
    // The length is that of the longest single track, not of the range: 1500 - 200 = 1300 against
    // 1000 - 0 = 1000, while the range spans 1500.
    EXPECT_EQ(1300u, animator->getLength());
    // Position and scale each take three 4-byte floats, hence 12 bytes per target.
    EXPECT_EQ(12 + 12, animator->getTargetsSize());
    EXPECT_STREQ("box", animator->getBindURI(1));
    // Without clips the timeline plays the whole range from its start.
    EXPECT_EQ(0, animator->getTimelineCtrl()->getCurrentTime());
    // The first update sets the origin without moving the timeline; the second is 1600 - 1000 =
    // 600 ms later, and that is the time reached.
    animator->updateTime(1000);
    animator->updateTime(1600);
    EXPECT_EQ(600, animator->getTimelineCtrl()->getCurrentTime());

    // Unbound, nothing is written; emptied, nothing runs.
    EXPECT_EQ(nullptr, animator->getTarget(0));
    // Removing the tracks leaves both the timeline position and the computed length as they were,
    // so 600 and 1300 are still reported below.
    animator->removeAnimationTracks();
    EXPECT_EQ(0, animator->getTargetCount());
    animator->updateTime(1900);
    EXPECT_EQ(600, animator->getTimelineCtrl()->getCurrentTime()) << "an empty animator does not run";
    EXPECT_EQ(1300u, animator->getLength());
    // constructAnimator hands its reference to the caller, and no fixture list tracks it, so the
    // test drops it itself.
    built->drop();
}

TEST_F(AnimatorTest, AddingTracksRewindsToTheCurrentClip)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.animations.push_back(threeKeyPosition());
    // Two clips that do not start at the same time, so that a rewind to the clip's start (100) can
    // be told from a rewind to the start of the range (0).
    d.clips = {{"a", 0, 100}, {"b", 100, 200}};
    ISceneNodeAnimator* animator = CColladaDatabase::constructAnimator(write("clips.bdae", d.bytes()).c_str());
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(0, animator->getTimelineCtrl()->getCurrentClipIndex());
    animator->setAnimationClip("b");
    animator->updateTime(0);
    // Clip "b" starts at 100, so 50 ms of elapsed time puts the timeline at 150.
    animator->updateTime(50);
    EXPECT_EQ(150, animator->getTimelineCtrl()->getCurrentTime());
    CAnimationTrack* track = static_cast<CSceneNodeAnimator*>(animator)->getTrack(0);
    // Adding a track resets the time but not the choice of clip: index 1 stays and the time falls
    // back from 150 to 100. The animator's own track serves, since what is added does not matter
    // here.
    static_cast<CSceneNodeAnimator*>(animator)->addAnimationTrack(track);
    EXPECT_EQ(1, animator->getTimelineCtrl()->getCurrentClipIndex());
    EXPECT_EQ(100, animator->getTimelineCtrl()->getCurrentTime());
    animator->drop();
}

// One delivered event as the tests compare it. The text is copied into a string, so a record does
// not depend on how long the event's own text lives. The offset says how many milliseconds late
// the event arrived.
struct Delivery {
    std::string text;
    s32 offset;
    bool operator==(const Delivery& o) const { return text == o.text && offset == o.offset; }
};

// Lets a failed comparison print readable entries such as "start@250". It has to sit in the same
// namespace as Delivery for the test library to find it.
std::ostream& operator<<(std::ostream& os, const Delivery& d) { return os << d.text << "@" << d.offset; }

// The callback for setEventsCallback. The user pointer is cast without a check, so it must be the
// address of a std::vector<Delivery>. Entries are appended, which preserves the order of delivery.
void record(const STriggeredEvent& event, void* user)
{
    static_cast<std::vector<Delivery>*>(user)->push_back({event.Text, event.TimeOffset});
}

class EventsTest : public AnimatorTest {
protected:
    /// A looping one-second clip with events at its start, middle and end.
    ISceneNodeAnimator* loopingAnimator(bool withTracks)
    {
        fixtures::BdaeDocument d = colladatest::boxDocument();
        if (withTracks)
            d.animations.push_back(threeKeyPosition());
        d.clips = {{"loop", 0, 1000}};
        // Times must ascend, or the file is refused at load. The last record carries two texts for
        // one time; they arrive as two deliveries in the order written.
        d.events = {{0, {"start"}}, {500, {"mid"}}, {1000, {"end", "end2"}}};
        ISceneNodeAnimator* a = CColladaDatabase::constructAnimator(write("events.bdae", d.bytes()).c_str());
        if (a) {
            a->getTimelineCtrl()->setLoop(true);
            // The animator is given the address of Got, so Got has to exist for as long as the
            // animator is updated. The tests ensure this by dropping the animator before they end.
            a->setEventsCallback(&record, &Got);
        }
        return a;
    }
    // Collects deliveries until a test clears it; tests that do not clear it see everything since
    // the animator was made.
    std::vector<Delivery> Got;
};

TEST_F(EventsTest, EachEventIsDeliveredOnceInOrderAcrossTheLoop)
{
    ISceneNodeAnimator* animator = loopingAnimator(true);
    ASSERT_NE(nullptr, animator);
    // The offset is the clock minus the event's time. An event on the starting point is not sent
    // by the very first update but by the next one, so "start" arrives at 250 with offset 250.
    // From 1500 to 2250 the timeline goes 500 ms to the clip's end and 250 ms into the next pass,
    // which makes "end", "end2" and "start" each 250 ms late.
    const struct {
        u32 clock;
        std::vector<Delivery> expected;
    } steps[] = {
        {0, {}},
        {250, {{"start", 250}}},
        {500, {{"mid", 0}}},
        {750, {}},
        {1000, {{"end", 0}, {"end2", 0}}},
        // The wrap: nothing past the end that was reached, then from the start.
        {1250, {{"start", 250}}},
        {1500, {{"mid", 0}}},
        // A wrap from inside the clip: the rest of the clip, then its start.
        {2250, {{"end", 250}, {"end2", 250}, {"start", 250}}},
        {2250, {}},
        {2500, {{"mid", 0}}},
    };
    for (const auto& s : steps) {
        // Without this, a row would also contain the deliveries of the steps before it.
        Got.clear();
        animator->updateTime(s.clock);
        EXPECT_EQ(s.expected, Got) << "at " << s.clock << " ms";
    }
    animator->drop();
}

TEST_F(EventsTest, EvaluationDoesNotDeliverTwiceForOneClockTime)
{
    ISceneNodeAnimator* animator = loopingAnimator(true);
    ASSERT_NE(nullptr, animator);
    animator->updateTime(0);
    animator->updateTime(500);
    // Evaluates at a clock the timeline has already reached. No time passes between the two calls,
    // so "mid" must not arrive again.
    animator->applyAnimationValues(500);
    EXPECT_EQ((std::vector<Delivery>{{"start", 500}, {"mid", 0}}), Got);
    animator->drop();
}

TEST_F(EventsTest, AnimatorWithEventsOnlyStillDeliversThem)
{
    ISceneNodeAnimator* animator = loopingAnimator(false);
    ASSERT_NE(nullptr, animator);
    // Having no tracks does not stop this timeline, whereas the animator emptied by
    // removeAnimationTracks in the range test stands still. At 600 ms "start" is 600 late and
    // "mid" 600 - 500 = 100 late.
    EXPECT_EQ(0, animator->getTargetCount());
    animator->updateTime(0);
    animator->updateTime(600);
    EXPECT_EQ((std::vector<Delivery>{{"start", 600}, {"mid", 100}}), Got);
    animator->drop();
}

TEST_F(EventsTest, DefaultHandlerLogsTheEvent)
{
    ISceneNodeAnimator* animator = loopingAnimator(true);
    ASSERT_NE(nullptr, animator);
    animator->setEventsCallback(&FxEchoNotHandledEvents, nullptr);
    animator->updateTime(0);
    // At 100 ms only "start" has been passed, so one warning and one event text are expected in
    // the log.
    animator->updateTime(100);
    EXPECT_EQ(1, Logger->count("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback"));
    EXPECT_EQ(1, Logger->count("start"));
    animator->drop();
}

TEST_F(AnimatorTest, BadEventRecordsAreRefusedAtLoad)
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    // The records run backwards, 500 before 100. The whole file is rejected, and load returns null
    // instead of sorting them.
    d.events = {{500, {"late"}}, {100, {"early"}}};
    EXPECT_EQ(nullptr, Device->getResFileManager()->load(write("order.bdae", d.bytes()).c_str()));
}

/// A document with a light, a morph and a material colour, each animated.
fixtures::BdaeDocument targetsDocument()
{
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.lights.push_back({"lamp", 1, {255, 255, 255, 255}, 1, {1, 0, 0}});
    fixtures::BdaeNode lampNode;
    lampNode.id = "lampNode";
    lampNode.instances.push_back(fixtures::instance(4, "#lamp"));
    d.nodes.push_back(lampNode);
    d.geometries.push_back({"sq2", colladatest::square()});
    fixtures::BdaeController morph;
    morph.id = "face";
    morph.kind = 1;
    morph.morph.source = "#sq";
    morph.morph.targets = {1};
    morph.morph.weights = {0.5f};
    d.controllers.push_back(morph);
    fixtures::BdaeNode faceNode;
    faceNode.id = "faceNode";
    fixtures::BdaeInstance in = fixtures::instance(2, "#face");
    in.bindings.push_back({"", "", 0});
    faceNode.instances.push_back(in);
    d.nodes.push_back(faceNode);

    fixtures::BdaeAnimation weight;
    weight.target = "face";
    weight.channelType = 14;
    weight.subIndex = 0;
    weight.times = {0, 100};
    // Rises from 0 to 1 over 100 ms, so the weight at 50 ms is 0.5.
    weight.values = floatBytes({0.f, 1.f});
    fixtures::BdaeAnimation light;
    light.target = "lamp";
    light.channelType = 16;
    light.times = {0};
    // Light colour is keyed in bytes, one per channel, and reaches the light as floats: 255
    // becomes 1.0 for green and 0 stays 0.0 for red. With a single key the colour is constant.
    light.values = {0, 255, 0};
    fixtures::BdaeAnimation unknown = threeKeyPosition();
    unknown.target = "nowhere";
    fixtures::BdaeAnimation transparency;
    transparency.target = "fx";
    transparency.channelType = 26;
    transparency.times = {0};
    transparency.values = floatBytes({0.5f});
    // The tests address tracks by position in this list: 0 weight, 1 light, 2 the name that
    // matches nothing, 3 transparency, 4 the box position. Changing the order means changing those
    // indices.
    d.animations = {weight, light, unknown, transparency, threeKeyPosition()};
    return d;
}

TEST_F(AnimatorTest, TracksBindToTheirTargetsByName)
{
    scene::ISceneNode* n = build(targetsDocument(), "targets.bdae");
    ASSERT_NE(nullptr, n);
    CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(n);
    CSceneNodeAnimator* animator = animatorOf(n);
    ASSERT_NE(nullptr, animator);
    // The track without a matching node still counts; it keeps its slot with a null target, so the
    // indices of the later tracks do not shift.
    ASSERT_EQ(5, animator->getTargetCount());
    ASSERT_EQ(1u, root->MorphingMeshes.size());
    ASSERT_EQ(1u, root->Lights.size());
    CLightSceneNode* lamp = dynamic_cast<CLightSceneNode*>(root->Lights[0]);
    CMaterial* fx = root->findMaterial("red");
    ASSERT_NE(nullptr, lamp);
    ASSERT_NE(nullptr, fx);
    EXPECT_EQ(root->MorphingMeshes[0]->getWeightTarget(1), animator->getTarget(0)) << "morph target 0 is entry 1";
    // Comparing addresses shows that the animator points straight at the light's own colour, with
    // no copy in between.
    EXPECT_EQ(&lamp->getLightData().DiffuseColor, animator->getTarget(1));
    EXPECT_EQ(nullptr, animator->getTarget(2)) << "no node of that id";
    EXPECT_EQ(&fx->Material, animator->getTarget(3));
    EXPECT_EQ(&n->getSceneNodeFromUID("box")->getPosition(), animator->getTarget(4));

    n->OnAnimate(0);
    n->OnAnimate(50);
    EXPECT_FLOAT_EQ(0.5f, *root->MorphingMeshes[0]->getWeightTarget(1));
    EXPECT_FLOAT_EQ(1.f, lamp->getLightData().DiffuseColor.g);
    EXPECT_FLOAT_EQ(0.f, lamp->getLightData().DiffuseColor.r);

    // By name and by channel, only the first binding of a name is reached.
    int marker = 0;
    // marker merely stands for an address. It is an int, too small for the three floats of a
    // position, so nothing may be evaluated once it is set as a target.
    animator->setTarget("box", &marker);
    EXPECT_EQ(&marker, animator->getTarget(4));
    const SChannel* channel = animator->getAnimationTrack(0);
    EXPECT_TRUE(animator->hasCompatibleTarget(*channel));
    EXPECT_TRUE(animator->setCompatibleTarget(*channel, &marker));
    EXPECT_EQ(&marker, animator->getTarget(0));
}

TEST_F(AnimatorTest, UnbindingLeavesEveryNodeAndForgetsTheRoot)
{
    scene::ISceneNode* root = build(targetsDocument(), "unbind.bdae");
    ASSERT_NE(nullptr, root);
    CSceneNodeAnimator* animator = animatorOf(root);
    ASSERT_NE(nullptr, animator);
    scene::ISceneNode* box = root->getSceneNodeFromUID("box");
    EXPECT_EQ(root, animator->getBoundRoot());
    // A second registration would show up as two animators on the box.
    animator->onBind(root);
    EXPECT_EQ(1u, box->getBindedAnimators().getSize()) << "binding the same root again does nothing";

    animator->forceUnbindAll();
    EXPECT_EQ(nullptr, animator->getBoundRoot());
    EXPECT_EQ(0u, box->getBindedAnimators().getSize());
    for (s32 i = 0; i < animator->getTargetCount(); ++i)
        EXPECT_EQ(nullptr, animator->getTarget(i)) << i;
    // Without a root nothing changes, not even a target set by hand.
    int marker = 0;
    // With no bound root forceUnbindAll returns early, so this hand-set pointer survives it.
    // Binding again afterwards starts with the names and replaces whatever was set.
    animator->setTarget(0, &marker);
    animator->forceUnbindAll();
    EXPECT_EQ(&marker, animator->getTarget(0));
    // Bound afresh.
    animator->onBind(root);
    EXPECT_EQ(&box->getPosition(), animator->getTarget(4));
    // A node that goes away clears the bindings that name it.
    animator->onUnbind(box);
    EXPECT_EQ(nullptr, animator->getTarget(4));
    EXPECT_NE(nullptr, animator->getTarget(1));
}

TEST_F(AnimatorTest, TitleButterflyBobsOnALoopingTimeline)
{
    const std::map<std::string, std::string> actors = fixtures::sampleActors();
    // The sample is already a finished file, not a BdaeDocument, so build() cannot be used and the
    // root is added to Roots by hand for TearDown to drop.
    scene::ISceneNode* root = CColladaDatabase::constructScene(
        write("obj_forest_butterfly.bdae", actors.at("Actors/obj_forest_butterfly.bdae")).c_str(), true);
    ASSERT_NE(nullptr, root);
    Roots.push_back(root);
    scene::ISceneNode* dummy = root->getSceneNodeFromUID("Dummy01");
    ASSERT_NE(nullptr, dummy);
    CSceneNodeAnimator* animator = animatorOf(root);
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(0, animator->getAnimationClipIndex("fly"));
    animator->getTimelineCtrl()->setLoop(true);
    // The motion repeats after 1000 ms. Clock 2250 is therefore 250 ms into the third pass, half
    // way up from 0 to 0.3, which gives 0.15.
    const struct {
        u32 clock;
        f32 y;
    } cases[] = {{0, 0}, {500, 0.3f}, {1000, 0}, {1500, 0.3f}, {2250, 0.15f}};
    for (const auto& c : cases) {
        root->OnAnimate(c.clock);
        EXPECT_NEAR(c.y, dummy->getPosition().Y, 1e-5f) << c.clock << " ms";
    }
    EXPECT_NE(0.f, root->getSceneNodeFromUID("WingL")->getRotation().Y) << "the wings flap";
}

TEST_F(AnimatorTest, AnimatorOutlivingItsSceneIsLeftUnbound)
{
    // This root is kept out of Roots because the test drops it itself; TearDown would otherwise
    // drop it a second time.
    scene::ISceneNode* root = CColladaDatabase::constructScene(write("outlive.bdae", targetsDocument().bytes()).c_str(), true);
    ASSERT_NE(nullptr, root);
    CSceneNodeAnimator* animator = animatorOf(root);
    ASSERT_NE(nullptr, animator);
    // Takes a reference of the test's own, so the animator survives the scene's release below. The
    // drop at the end gives it back.
    animator->grab();
    root->drop();
    // The scene's nodes, materials and lights are gone: nothing is written.
    EXPECT_EQ(nullptr, animator->getBoundRoot());
    for (s32 i = 0; i < animator->getTargetCount(); ++i)
        EXPECT_EQ(nullptr, animator->getTarget(i)) << i;
    // All targets are null and no root is bound, so both calls must get through without writing to
    // the objects that were freed with the scene.
    animator->applyAnimationValues(50);
    animator->forceUnbindAll();
    animator->drop();
}

} // namespace
