// The blade rotor: its bursts of accelerating turns and the rests between
// them in both frame modes, the rest along a route, the one or three blades
// (and none for another count), the reach of a blade's segment, and its
// status record.

#include "CActor_RotateShield.h"
#include "TrapTestSupport.h"

namespace traptest {
namespace {

/// The rotor's models with their blade tips: Dummy01 400 out along +x and
/// 100 up, the other two a third of a turn either side.
class BladeModels {
public:
    // The loader is global, so this object must live while a rotor is being built and must not
    // outlive the world it points to.
    explicit BladeModels(World& w) : world(w) { SetActorSceneLoader(&BladeModels::load, this); }
    ~BladeModels() { SetActorSceneLoader(&World::loadModel, &world); }
    // A copy's destructor would put the world's own loader back while the first object still
    // counted on its tips.
    BladeModels(const BladeModels&) = delete;
    BladeModels& operator=(const BladeModels&) = delete;

private:
    static zoz::scene::ISceneNode* load(const char* file, void* self)
    {
        // The names are kept so that a test can compare which models a rotor asked for.
        static_cast<BladeModels*>(self)->world.models.push_back(file);
        objecttest::Model* model = new objecttest::Model;
        const char* names[] = {"Dummy01", "Dummy02", "Dummy03"};
        // All three tips lie about 400 from the axis: for (-200, 346) the root of 40000 + 119716
        // is 399.6.
        const vector3df tips[] = {{400, 100, 0}, {-200, 100, 346}, {-200, 100, -346}};
        for (int i = 0; i < 3; ++i) {
            objecttest::Model* tip = new objecttest::Model;
            tip->setName(names[i]);
            tip->setPosition(tips[i]);
            model->addChild(tip);
            // The model holds the tip as its child from here on, so the reference that came with
            // new is given up.
            tip->drop();
        }
        return model;
    }
    World& world;
};

/// A rotor at the origin, its blades shown, started and unfolded: resting
/// before its first burst. Properties: direction, acceleration, route speed, blades.
CActor_RotateShield& Unfolded(World& w, std::vector<int> properties, int wayPoint = -1,
                              std::vector<fixtures::LevelWayPoint> route = {}, float ms = 60.0f)
{
    // The tips are only needed while w.one builds the rotor; the world's usual loader is back when
    // this helper returns.
    BladeModels models(w);
    // Callers leave out record property 0: {0, 20, 0, 3} becomes {0, 0, 20, 0, 3}, the form the
    // tests that build their record directly write out.
    properties.insert(properties.begin(), 0);
    fixtures::LevelActor r = Record(117, {0, 0, 0}, properties);
    r.wayPoint = wayPoint;
    CActor_RotateShield& rotor = w.one<CActor_RotateShield>(r, route);
    World::inView(rotor);
    rotor.METHOD_ACTIVATE(0);
    World::frame(rotor, ms);
    EXPECT_EQ(CActor_RotateShield::STATE_UNFOLDING, rotor.m_nState) << "until its unfolding ends";
    // The end of the unfolding clip is set by hand, and it takes one more frame for the rotor to
    // act on it and start its rest.
    rotor.m_bAnimEnded = 1;
    World::frame(rotor, ms);
    EXPECT_EQ(CActor_RotateShield::STATE_PAUSING, rotor.m_nState);
    return rotor;
}

/// The yaw's turn from before to after, 16-bit units, the way it turns.
int Turned(int before, int after, bool increasing)
{
    const int d = increasing ? after - before : before - after;
    // In C++ the remainder keeps the sign of d, so a turn through zero needs the second step. From
    // 65000 up to 500, d is -64500, and adding 65536 gives the true turn of 1036.
    return ((d % 65536) + 65536) % 65536;
}

} // namespace

TEST(RotateShield, TurnsInAcceleratingBurstsThroughItsAngleAndRestsBetween)
{
    struct Case {
        const char* what;
        FrameMode mode;
        std::vector<int> properties; // direction, acceleration, route speed, blades
        // At 30 ms a frame, 40 frames make exactly 1200 ms, which is not yet past the rest, so the
        // 41st ends it. At 60 ms it is the 21st.
        int restFrames;              // 1200 ms, counted until the rest is exceeded
        std::vector<int> degrees;    // turned on each frame of the first burst
    } cases[] = {
        {"3 blades, 20, 30 ms", kFrameModes[0], {0, 20, 0, 3}, 41,
         {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 6, 7, 7, 3}},
        {"3 blades, 20, 60 ms", kFrameModes[1], {1, 20, 0, 3}, 21,
         {0, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7, 8, 9, 9, 10, 5}},
        {"3 blades, 2000, 30 ms", kFrameModes[0], {0, 2000, 0, 3}, 41, {30, 0}},
        {"1 blade, 20, 60 ms", kFrameModes[1], {0, 20, 0, 1}, 21,
         {0, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7, 8, 9, 9, 10, 10, 11, 12, 12, 13, 13, 14, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world's frame mode and the milliseconds handed to each frame come from the same
        // entry and have to stay paired.
        World w(c.mode.fps);
        CActor_RotateShield& rotor = Unfolded(w, c.properties, -1, {}, c.mode.ms);
        const bool increasing = c.properties[0] != 0;
        // The second round expects the same list of degrees, so each burst has to start again from
        // its slow first frames and not from the speed the last one reached.
        for (int round = 0; round < 2; ++round) {
            for (int f = 0; f < c.restFrames; ++f) {
                ASSERT_EQ(CActor_RotateShield::STATE_PAUSING, rotor.m_nState) << f;
                const int yaw = rotor.m_nRotY;
                World::frame(rotor, c.mode.ms);
                // The last of these frames already changes the state to turning, yet the yaw must
                // stay put on it too; the first turn belongs to the frame after.
                EXPECT_EQ(yaw, rotor.m_nRotY) << "still while it rests";
            }
            ASSERT_EQ(CActor_RotateShield::STATE_TURNING, rotor.m_nState);
            for (size_t f = 0; f < c.degrees.size(); ++f) {
                ASSERT_EQ(CActor_RotateShield::STATE_TURNING, rotor.m_nState) << f;
                const int yaw = rotor.m_nRotY;
                World::frame(rotor, c.mode.ms);
                // Degrees become yaw units by whole-number division, so the match is exact only if
                // the rotor rounds down the same way: 1 degree is 182 units, 10 are 1820, 30 are
                // 5461.
                EXPECT_EQ(c.degrees[f] * 65536 / 360, Turned(yaw, rotor.m_nRotY, increasing)) << f;
            }
            EXPECT_EQ(CActor_RotateShield::STATE_PAUSING, rotor.m_nState) << "the burst is over";
        }
    }
}

TEST(RotateShield, OnARouteItRestsTenMillisecondsAndGlidesAlongIt)
{
    World w;
    CActor_RotateShield& rotor =
        Unfolded(w, {0, 20, 500, 3}, 0, Chain({{0, 0, 0}, {3000, 0, 0}, {6000, 0, 0}}));
    // On a route the rest is 10 ms in place of 1200, so a single frame outlasts it.
    EXPECT_EQ(10.0f, rotor.m_fPauseLength);
    World::frame(rotor);
    EXPECT_EQ(CActor_RotateShield::STATE_TURNING, rotor.m_nState) << "60 ms is past the rest";
    int rests = 0;
    for (int f = 0; f < 40; ++f) {
        const float x = rotor.m_vPosition.X;
        World::frame(rotor);
        // Equal positions are allowed from frame to frame; only a step backwards along the route
        // fails.
        EXPECT_GE(rotor.m_vPosition.X, x);
        rests += rotor.m_nState == CActor_RotateShield::STATE_PAUSING ? 1 : 0;
    }
    EXPECT_GT(rotor.m_vPosition.X, 1000.0f) << "it glides along while it turns and rests";
    EXPECT_GT(rests, 0);
    ASSERT_NE(nullptr, rotor.m_pPhysicsGeom);
    // The solid hub has to be moved together with the rotor, or the hero would collide with the
    // place it has left.
    EXPECT_EQ(rotor.m_vPosition, rotor.m_pPhysicsGeom->m_vPosition) << "its hub goes with it";
}

TEST(RotateShield, HasOneOrThreeBladesAndNoneForAnotherCount)
{
    struct Case {
        int count;
        int blades;
        const char* model;
        int burst;
    } cases[] = {{1, 1, "Actors/shield1.bdae", 180}, {3, 3, "Actors/shield3.bdae", 90}, {2, 0, nullptr, 90},
                 {0, 0, nullptr, 90}, {4, 0, nullptr, 90}, {-1, 0, nullptr, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        World w;
        BladeModels models(w);
        // The rotor is built directly, since Unfolded has no way to pass a count whose model is
        // missing and still look at the list of loaded models.
        CActor_RotateShield& rotor = w.one<CActor_RotateShield>(Record(117, {0, 0, 0}, {0, 0, 20, 0, c.count}));
        EXPECT_EQ(c.blades, rotor.m_nBladeCount);
        EXPECT_EQ(c.burst, rotor.m_nBurstAngle);
        EXPECT_EQ(c.model ? std::vector<std::string>{c.model} : std::vector<std::string>{}, w.models);
        EXPECT_NE(nullptr, rotor.m_pPhysicsGeom) << "the hub is solid either way";
        // The test loader puts three tip nodes on each model, even the one with a single blade, so
        // it is the blade count and not the nodes found that decides how many pointers are filled.
        // The rest stay null.
        for (int i = 0; i < CActor_RotateShield::MAX_BLADES; ++i)
            EXPECT_EQ(i < c.blades, rotor.m_pTipNodes[i] != nullptr) << i;
        // A rotor without blades turns and hurts nobody.
        World::inView(rotor);
        rotor.METHOD_ACTIVATE(0);
        rotor.m_bAnimEnded = 1;
        // At x 300 the hero stands within a blade's 600 reach, so having no hits after 60 frames
        // can only come from having no blades.
        w.hero->m_vPosition = vector3df(300, 0, 0);
        for (int f = 0; f < 60; ++f)
            World::frame(rotor);
        EXPECT_EQ(c.blades != 0, !w.hero->hits.empty());
    }
}

TEST(RotateShield, ABladeHurtsTheHeroWhoseBodyItsSegmentCrosses)
{
    // The near misses are off by one unit. Feet at 151 are just above a blade at height 150. Feet
    // at -251 leave the head just under it for a body 400 high. At x 651 a body reaching 50 to
    // each side begins at 601, past the tip at 600.
    struct Case {
        const char* what;
        vector3df hero;
        bool attackable;
        bool hit;
    } cases[] = {
        // The blade runs from the hub (0, 150, 0) to its tip (600, 150, 0).
        {"under the blade", {300, 0, 0}, true, true},
        {"the blade passes below his feet", {300, 151, 0}, true, false},
        {"the blade passes above his head", {300, -251, 0}, true, false},
        {"beyond the tip", {651, 0, 0}, true, false},
        {"not to be hit now", {300, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        CActor_RotateShield& rotor = Unfolded(w, {0, 20, 0, 1});
        // The cases rest on these numbers, so they are checked first: Dummy01 at (400, 100) comes
        // out 1.5 times as large, at (600, 150).
        ASSERT_NEAR(600.0f, rotor.m_vTip[0].X, 0.01f);
        ASSERT_NEAR(150.0f, rotor.m_vHub[0].Y, 0.01f);
        w.hero->m_vPosition = c.hero;
        w.hero->attackable = c.attackable;
        // The rotor is still in its rest here, so a blade hurts while it stands still as well.
        World::frame(rotor);
        ASSERT_EQ(c.hit ? 1u : 0u, w.hero->hits.size());
        // The hero is asked whether he can be hit with the argument 1 in each case, the misses
        // included.
        EXPECT_EQ(1, w.hero->asked.back());
        if (c.hit) {
            EXPECT_EQ(7, w.hero->hits[0].kind);
            EXPECT_EQ(10, w.hero->hits[0].damage);
        }
    }
    // The blade's reach turns with the rotor.
    World w;
    // The high acceleration swings the blade far off the x axis within the two turning frames
    // below.
    CActor_RotateShield& rotor = Unfolded(w, {0, 2000, 0, 1});
    while (rotor.m_nState != CActor_RotateShield::STATE_TURNING)
        World::frame(rotor);
    World::frame(rotor);
    World::frame(rotor);
    const vector3df tip = rotor.m_vTip[0];
    EXPECT_GT(std::abs(tip.Z), 100.0f) << "turned off the x axis";
    // The place that was hit at the start of a rotor's life is now empty, so the segment must be
    // worked out from the current yaw.
    w.hero->m_vPosition = vector3df(300, 0, 0);
    World::frame(rotor);
    EXPECT_TRUE(w.hero->hits.empty());
    // Half the tip's x and z is the ground under the middle of the turned blade.
    w.hero->m_vPosition = vector3df(tip.X / 2, 0, tip.Z / 2);
    World::frame(rotor);
    EXPECT_FALSE(w.hero->hits.empty());
}

TEST(RotateShield, ARotorSavedStartedUnfoldsAgainWhereItStands)
{
    // Only these bytes leave the block below; both worlds and their rotors are gone before
    // anything is loaded.
    unsigned char started[CActor_RotateShield::SAVE_SIZE], idle[CActor_RotateShield::SAVE_SIZE];
    {
        World w;
        CActor_RotateShield& rotor = Unfolded(w, {0, 20, 0, 3});
        int size = 0;
        // Without a buffer, Save only reports the size it needs.
        rotor.Save(nullptr, &size);
        EXPECT_EQ(CActor_RotateShield::SAVE_SIZE, size);
        rotor.Save(started, &size);
        EXPECT_EQ(0, StatusRecordInt(started, 0));
        EXPECT_EQ(CActor_RotateShield::STATE_PAUSING, StatusRecordInt(started, 1));
        World v;
        BladeModels models(v);
        v.one<CActor_RotateShield>(Record(117, {0, 0, 0}, {0, 0, 20, 0, 3})).Save(idle, &size);
        EXPECT_EQ(0, StatusRecordInt(idle, 1));
    }
    // The saved position is not read back.
    SetStatusRecordFloat(started, 2, 5000.0f);
    World w;
    BladeModels models(w);
    CActor_RotateShield& rotor = w.one<CActor_RotateShield>(Record(117, {0, 0, 0}, {0, 0, 20, 0, 3}));
    // One byte short: Load refuses the record, reports -1 through the size and leaves the rotor
    // idle.
    int size = CActor_RotateShield::SAVE_SIZE - 1;
    rotor.Load(started, &size);
    EXPECT_EQ(-1, size);
    EXPECT_EQ(CActor_RotateShield::STATE_IDLE, rotor.m_nState);
    // The refused load overwrote the size with -1, so it has to be set again before the next one.
    size = CActor_RotateShield::SAVE_SIZE;
    rotor.Load(idle, &size);
    EXPECT_EQ(CActor_RotateShield::SAVE_SIZE, size);
    EXPECT_EQ(CActor_RotateShield::STATE_IDLE, rotor.m_nState) << "an idle rotor stays idle";
    rotor.Load(started, &size);
    // The record was saved during a rest, but loading does not resume that rest: the rotor goes
    // back to unfolding and plays clip 1 from there.
    EXPECT_EQ(CActor_RotateShield::STATE_UNFOLDING, rotor.m_nState);
    EXPECT_EQ(1, rotor.GetCurrentAnimation());
    EXPECT_TRUE(rotor.IsActivate());
    EXPECT_FALSE(rotor.IsVisiable()) << "shown again when the camera sees it";
    EXPECT_EQ(vector3df(0, 0, 0), rotor.m_vPosition);
}

} // namespace traptest
