// The rolling hazards and their emitter: the step along the path and the
// frames to each way point in both frame modes, the roll kinds, the end of
// the path (stop, or sink and start over or retire), the way points' speed
// bonus and bump, the three kinds' reach, a roller without a path, the
// emitter's weights, period and slots, and the carriage's status record.

#include "CActor_Emitter.h"
#include "CActor_RollObject.h"
#include "CActorClasses.h"
#include "ObjectSoundTest.h"
#include "TrapTestSupport.h"

#include <cmath>
#include <cstring>

namespace traptest {
namespace {

/// Something in a roller's way: a body box around its position (x and z
/// +-50, y 0..400), every hit recorded.
class Target : public CActorBase {
public:
    // The attacker's type is ignored. The flag lets a test tell a roller that asks before it
    // strikes from one that does not.
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        // The box is rebuilt from the current position at each call, so a target that has been
        // moved needs no other update. The pointer handed out is to a member and the next call
        // overwrites what it shows.
        box = zoz::core::aabbox3df(m_vPosition + vector3df(-50, 0, -50), m_vPosition + vector3df(50, 400, 50));
        return &box;
    }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        // The hit is copied, since the caller's parameter block need not outlive the call. Nothing
        // is taken from the target, so it can be struck any number of times and the size of hits
        // is the number of strikes.
        hits.push_back(*hit);
        return true;
    }
    bool attackable = true;
    zoz::core::aabbox3df box;
    std::vector<ATTACK_PARAM> hits;
};

// The points lie 1000 apart, so a test can tell from x alone which one a roller has reached. This
// chain ends at x 2000 and the one below at 3000.
const std::vector<std::array<int, 3>> kThreePoints = {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}};
const std::vector<std::array<int, 3>> kFourPoints = {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}};

/// A roller placed in the level at position on the chain from way point 0.
CActor_RollObject& Placed(World& w, int type, int kind, int speed, const std::vector<std::array<int, 3>>& points,
                          std::array<int, 3> position = {0, 0, 0}, std::vector<int> parameters = {}, int damage = 15)
{
    // The second value is the roll kind, the third the speed and the fourth the damage. The way
    // point is set apart from the position, so a roller that runs the chain backwards can be
    // placed at its far end and still name point 0.
    fixtures::LevelActor r = Record(type, position, {0, kind, speed, damage});
    r.wayPoint = 0;
    return w.one<CActor_RollObject>(r, Chain(points, {}, parameters));
}

/// A roller emitter whose first entry throws kind on the chain "WayPoint4",
/// rolling the chain in roll kind rollKind.
CActor_Emitter& EmitterOn(World& w, int kind, int speed, int period, int weight,
                          const std::vector<std::array<int, 3>>& points = kThreePoints, int rollKind = 0)
{
    // The entry below asks for way point 4, which is matched to the name "WayPoint4"; naming the
    // first point makes the chain start there. The list of points must not be empty. After the
    // period the record holds two entries of six values: kind, speed, damage, way point, weight
    // and roll kind. The second entry has kind -1 and so adds no roller.
    std::vector<std::string> names(points.size(), "");
    names[0] = "WayPoint4";
    w.load({Record(46, {0, 0, 0}, {0, period, kind, speed, 5, 4, weight, rollKind, -1, 0, 0, 0, 0, 0})},
           Chain(points, names));
    return w.at<CActor_Emitter>(0);
}

} // namespace

TEST(RollObject, ReachesEachWayPointOnTheFrameItsStepCarriesItWithinATenthOfAStep)
{
    // With 67.5 a frame the limit is 74.25. After 15 frames the roller is at 1012.5, which is 72.5
    // short of 1085, so frame 16 puts it on the point. With 135 a frame the limit is 148.5, and 7
    // frames reach 945, 140 short, so frame 8 does. The second segment has the same length and
    // starts exactly on the point, so it takes the same number of frames again.
    struct Case {
        FrameMode mode;
        float firstX[3];
        int framesToPoint1, framesToPoint2;
    } cases[] = {
        // 150 a 1/15 s frame: 67.5 a 30 ms frame, 135 a 60 ms one; the point
        // is taken once the roller is closer to it than 1.1 steps (72.5 and
        // 140 short of it here).
        {kFrameModes[0], {67.5f, 135.0f, 202.5f}, 16, 32},
        {kFrameModes[1], {135.0f, 270.0f, 405.0f}, 8, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.ms);
        World w(c.mode.fps);
        CActor_RollObject& roller =
            Placed(w, CActor_RollObject::TYPE_BOULDER, 2, 150, {{0, 0, 0}, {1085, 0, 0}, {2170, 0, 0}});
        EXPECT_FALSE(roller.IsActivate()) << "placed rollers wait for a script";
        World::frame(roller, c.mode.ms);
        EXPECT_EQ(0.0f, roller.m_vPosition.X) << "stopped, it does not move";
        roller.METHOD_ACTIVATE(1);
        ASSERT_TRUE(roller.IsActivate());
        // Holds the first frame on which each index was seen as the current one. Frames are
        // counted from 1, so 0 can stand for not yet reached.
        std::vector<int> reached(3, 0);
        // One frame more than the path needs, so the checks after the loop also show that the
        // roller stays where it stopped.
        for (int frame = 1; frame <= c.framesToPoint2 + 1; ++frame) {
            World::frame(roller, c.mode.ms);
            if (frame <= 3) {
                EXPECT_NEAR(c.firstX[frame - 1], roller.m_vPosition.X, 0.01f) << frame;
            }
            if (!reached[roller.m_nCurrentIndex])
                reached[roller.m_nCurrentIndex] = frame;
        }
        EXPECT_EQ(c.framesToPoint1, reached[1]);
        EXPECT_EQ(c.framesToPoint2, reached[2]);
        EXPECT_EQ(CActor_RollObject::ROLL_OBJECT_STATE_STOPPED, roller.m_nState) << "kind 2 stops at the end";
        EXPECT_TRUE(roller.m_bStoppedAtEnd);
        // The comparison is exact because the roller is set onto the point it reaches. Steps alone
        // would leave it beside the point: 32 times 67.5 is 2160, not 2170.
        EXPECT_EQ(vector3df(2170, 0, 0), roller.m_vPosition);
    }
}

TEST(RollObject, RollKindsRunTheChainEitherWayAndStopOrSinkAndStartOver)
{
    // Each list gives the position after frames 1 to 8. Kinds 0 and 3 run forwards and kinds 1 and
    // 4 backwards. At the last point they sink 300 a frame for three frames, are back at their
    // start on the next, and then begin another pass. Kind 2 stays on the last point.
    struct Case {
        int kind;
        int startX;
        std::vector<vector3df> frames;
    } cases[] = {
        {0, 0, {{1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}, {3000, -300, 0}, {3000, -600, 0}, {3000, -900, 0},
                {0, 0, 0}, {1000, 0, 0}}},
        {3, 0, {{1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}, {3000, -300, 0}, {3000, -600, 0}, {3000, -900, 0},
                {0, 0, 0}, {1000, 0, 0}}},
        {1, 3000, {{2000, 0, 0}, {1000, 0, 0}, {0, 0, 0}, {0, -300, 0}, {0, -600, 0}, {0, -900, 0},
                   {3000, 0, 0}, {2000, 0, 0}}},
        {4, 3000, {{2000, 0, 0}, {1000, 0, 0}, {0, 0, 0}, {0, -300, 0}, {0, -600, 0}, {0, -900, 0},
                   {3000, 0, 0}, {2000, 0, 0}}},
        {2, 0, {{1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}, {3000, 0, 0}, {3000, 0, 0}, {3000, 0, 0},
                {3000, 0, 0}, {3000, 0, 0}}},
        // Another kind takes no point of the chain: its path is four points
        // at the origin, which it passes at once before sinking.
        {7, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -300, 0}, {0, -600, 0}, {0, -900, 0}, {0, 0, 0},
                {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        World w;
        // At 4000 a frame every way point is reached in one step.
        CActor_RollObject& roller = Placed(w, CActor_RollObject::TYPE_BOULDER, c.kind, 4000, kFourPoints,
                                           {c.startX, 0, 0});
        // Checked before any script call: a roller that runs backwards waits at x 3000, the far
        // end of the chain, although its record names way point 0.
        EXPECT_EQ(vector3df((float)c.startX, 0, 0), roller.m_vPosition);
        roller.METHOD_ACTIVATE(1);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            World::frame(roller);
            EXPECT_EQ(c.frames[f], roller.m_vPosition) << "frame " << f + 1;
        }
        // Eight frames are enough for the sinking kinds to have started over, so they are rolling
        // again. Kind 2 is the one that has come to rest.
        EXPECT_EQ(c.kind != 2, roller.m_bRolling);
    }
}

TEST(RollObject, APlacedRollerStartsOverUntilAStopIsAskedThenWaitsAtItsStart)
{
    World w;
    CActor_RollObject& roller = Placed(w, CActor_RollObject::TYPE_BOULDER, 0, 4000, kThreePoints);
    roller.METHOD_ACTIVATE(1);
    // Six frames make one full pass on this chain: two to reach x 1000 and 2000, three to sink,
    // and one to return to the start.
    for (int f = 0; f < 6; ++f)
        World::frame(roller);
    EXPECT_EQ(vector3df(0, 0, 0), roller.m_vPosition) << "back at its start after sinking";
    EXPECT_TRUE(roller.IsActivate());
    // While a pass is under way, the value 0 notes a request to stop. The roller acts on it when
    // it is back at its start, so it is not left standing in the middle of the path.
    roller.METHOD_ACTIVATE(0);
    World::frame(roller);
    EXPECT_TRUE(roller.m_bRolling) << "the pass under way goes on";
    // Together with the frame above these make six, the rest of the pass. This time the return to
    // the start ends in waiting and not in another pass.
    for (int f = 0; f < 5; ++f)
        World::frame(roller);
    EXPECT_EQ(vector3df(0, 0, 0), roller.m_vPosition);
    EXPECT_FALSE(roller.IsActivate());
    EXPECT_FALSE(roller.m_bRolling);
    roller.METHOD_ACTIVATE(1);
    World::frame(roller);
    EXPECT_EQ(vector3df(1000, 0, 0), roller.m_vPosition) << "a script starts it again";

    // Started over at once: stopped and waiting at its start, the shake off.
    w.fx->m_Shake.bEnvelopeOn = true;
    // The roller is at x 1000, in the middle of a pass. Unlike 0, the value 4 does not wait for
    // the end: position, state and screen shake are reset within the call. The shake was switched
    // on by hand above so that there is something to switch off.
    roller.METHOD_ACTIVATE(4);
    EXPECT_EQ(vector3df(0, 0, 0), roller.m_vPosition);
    EXPECT_FALSE(roller.IsActivate());
    EXPECT_FALSE(w.fx->m_Shake.bEnvelopeOn);
    EXPECT_EQ(CActor_RollObject::ROLL_OBJECT_STATE_STOPPED, roller.m_nState);
}

TEST(RollObject, AThrownRollerSinksThreeFramesInFourFourTimesThenRetiresAndFreesItsSlot)
{
    for (const FrameMode& mode : kFrameModes) {
        SCOPED_TRACE(mode.ms);
        World w(mode.fps);
        // Speed 4000 gives a step of 1800 even in a 30 ms frame, more than the 1000 between
        // points, so both frame modes reach one point a frame and share the expected figures.
        CActor_Emitter& emitter = EmitterOn(w, 1, 4000, 1, 10);
        // Called directly, which passes over both the period and the weighted draw, so the kind
        // thrown is certain.
        emitter.AddNewActorByType(1);
        std::vector<CActor_RollObject*> thrown = TempActors<CActor_RollObject>(w, CActor_RollObject::TYPE_BOULDER);
        ASSERT_EQ(1u, thrown.size());
        CActor_RollObject& roller = *thrown[0];
        // The link runs both ways: the emitter's slot points at the roller, and the roller knows
        // the emitter whose slot it must clear when it ends.
        EXPECT_EQ(&roller, emitter.m_pSlots[0]);
        EXPECT_EQ(&emitter, roller.m_pEmitter);
        EXPECT_TRUE(roller.m_bRolling) << "thrown rollers roll at once";
        World::frame(roller, mode.ms);
        World::frame(roller, mode.ms);
        ASSERT_EQ(vector3df(2000, 0, 0), roller.m_vPosition);
        // Four rounds of three 300 steps and one frame at rest make 16 frames and a depth of 3600.
        // The step is not scaled by the frame's length, since the same figures hold in both modes.
        const float sinking[] = {-300, -600, -900, -900, -1200, -1500, -1800, -1800,
                                 -2100, -2400, -2700, -2700, -3000, -3300, -3600, -3600};
        for (size_t f = 0; f < 16; ++f) {
            World::frame(roller, mode.ms);
            EXPECT_EQ(sinking[f], roller.m_vPosition.Y) << f;
            // The roller stays active through frame index 14 and retires in the last frame of the
            // fourth round, index 15.
            EXPECT_EQ(f < 15, roller.IsActivate()) << f;
        }
        EXPECT_EQ(vector3df(2000, -3600, 0), roller.m_vPosition) << "it never goes back";
        // The slot is cleared in the frame the roller retires, before the manager deletes it. Were
        // it cleared later, the emitter could be left holding a pointer to a deleted actor.
        EXPECT_EQ(nullptr, emitter.m_pSlots[0]) << "its slot is free again";
        // The manager deletes it; nothing points at it then.
        for (int f = 0; f < 3; ++f)
            w.stageFrame();
        EXPECT_TRUE(TempActors(w, CActor_RollObject::TYPE_BOULDER).empty());
    }
}

TEST(RollObject, AWayPointsParameterLengthensTheStepOrShakesTheScreenOrIsIgnored)
{
    // There is one parameter for each way point, and -1 stands for none. A frame here moves nine
    // tenths of the speed: 150 gives 135, and with the bonus of 250 the step is 400 times 0.9, or
    // 360.
    struct Case {
        const char* what;
        std::vector<int> parameters;
        float firstX;
        bool shakeAtPoint1;
    } cases[] = {
        {"none", {-1, -1, -1}, 135.0f, false},
        {"250: a speed bonus on the segment from it", {250, -1, -1}, 360.0f, false},
        {"2500: ignored", {2500, -1, -1}, 135.0f, false},
        {"1000 at point 1: a bump", {-1, 1000, -1}, 135.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        CActor_RollObject& roller =
            Placed(w, CActor_RollObject::TYPE_BOULDER, 2, 150, kThreePoints, {0, 0, 0}, c.parameters);
        roller.METHOD_ACTIVATE(1);
        World::frame(roller);
        EXPECT_NEAR(c.firstX, roller.m_vPosition.X, 0.01f);
        bool shook = false;
        // Without a bonus, 7 frames reach 945, 55 short of the point, and the eighth takes it. One
        // frame has already run, so 10 more are enough. The shake must be off before each frame,
        // which ties its start to the frame that takes the point.
        for (int f = 0; f < 10 && roller.m_nCurrentIndex < 1; ++f) {
            EXPECT_FALSE(w.fx->m_Shake.bEnvelopeOn);
            World::frame(roller);
            shook = w.fx->m_Shake.bEnvelopeOn;
        }
        EXPECT_EQ(c.shakeAtPoint1, shook);
        if (shook) {
            EXPECT_EQ(200, w.fx->m_Shake.nEnvelopePeak);
            EXPECT_EQ(20, w.fx->m_Shake.nEnvelopeHold);
        }
    }
}

TEST(RollObject, BoulderAndLogReachAcrossAndAlongTheirPathWithinTheirBands)
{
    // The boulder's rows bracket two limits: 290 aside is hit and 350 is not, while distances of
    // about 559 and 578 are hit and 613 is not. For the log the height limit lies between 70 and
    // 100, and the one along the path between 290 and 310. The two shapes are at right angles: 400
    // ahead is met by the boulder and missed by the log, and 400 aside the other way round.
    struct Case {
        const char* what;
        int type;
        int index;           // the point the roller stands on
        vector3df offset;    // of the target from the roller; the path runs along +x
        bool hit;
    } cases[] = {
        {"boulder: 250 aside, 500 along", CActor_RollObject::TYPE_BOULDER, 1, {500, 0, 250}, true},
        {"boulder: 350 aside", CActor_RollObject::TYPE_BOULDER, 1, {0, 0, 350}, false},
        {"boulder: 250 aside, 560 along (613 away)", CActor_RollObject::TYPE_BOULDER, 1, {560, 0, 250}, false},
        {"boulder: 290 aside, 500 above", CActor_RollObject::TYPE_BOULDER, 1, {0, 500, 290}, true},
        {"log: 70 above", CActor_RollObject::TYPE_LOG, 1, {0, 70, 0}, true},
        {"log: 100 above", CActor_RollObject::TYPE_LOG, 1, {0, 100, 0}, false},
        {"log: 290 along, 400 aside", CActor_RollObject::TYPE_LOG, 1, {290, 0, 400}, true},
        {"log: 310 along", CActor_RollObject::TYPE_LOG, 1, {310, 0, 0}, false},
        // On its first segment there is no segment behind: its own stands in.
        {"first segment, boulder: 400 aside", CActor_RollObject::TYPE_BOULDER, 0, {0, 0, 400}, false},
        {"first segment, boulder: 250 aside", CActor_RollObject::TYPE_BOULDER, 0, {0, 0, 250}, true},
        {"first segment, boulder: 400 ahead", CActor_RollObject::TYPE_BOULDER, 0, {400, 0, 0}, true},
        {"first segment, log: 400 ahead", CActor_RollObject::TYPE_LOG, 0, {400, 0, 0}, false},
        {"first segment, log: 400 aside", CActor_RollObject::TYPE_LOG, 0, {0, 0, 400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // The damage of 25 differs from the helper's default of 15, so finding it in the hit shows
        // that it came from the record.
        CActor_RollObject& roller = Placed(w, c.type, 0, 4000, kFourPoints, {0, 0, 0}, {}, 25);
        roller.METHOD_ACTIVATE(1);
        // One frame takes the roller to point 1. Without it the roller is active but still on
        // point 0, which is what the rows for the first segment need.
        if (c.index == 1)
            World::frame(roller);
        ASSERT_EQ(c.index, roller.m_nCurrentIndex);
        Target* barrel = w.place(new Target, 28, roller.m_vPosition + c.offset);
        barrel->m_bActive = 1;
        // UpdateAttack is called without a frame in between, so the roller does not move and both
        // calls see the same offset. Two hits show that striking a target does not protect it from
        // the next call.
        roller.UpdateAttack();
        roller.UpdateAttack();
        ASSERT_EQ(c.hit ? 2u : 0u, barrel->hits.size()) << "every frame";
        if (c.hit) {
            EXPECT_EQ(6, barrel->hits[0].kind);
            EXPECT_EQ(25, barrel->hits[0].damage);
            EXPECT_EQ(&roller, barrel->hits[0].attacker);
        }
        barrel->m_bActive = 0;
        roller.UpdateAttack();
        EXPECT_EQ(c.hit ? 2u : 0u, barrel->hits.size()) << "an inactive target drops out";
    }
}

TEST(RollObject, TheLogMeetsAJumpingHeroAtTheHeightHeTookOffFrom)
{
    // A take-off height of 100 is outside the log's height limit and 0 is inside it. Both rows put
    // the hero himself 500 above the log, so a test of his present height would miss him in both.
    struct Case {
        float takeOff;
        bool hit;
    } cases[] = {{0.0f, true}, {100.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takeOff);
        World w;
        CActor_RollObject& roller = Placed(w, CActor_RollObject::TYPE_LOG, 0, 4000, kFourPoints);
        roller.METHOD_ACTIVATE(1);
        World::frame(roller);
        w.hero->m_vPosition = roller.m_vPosition + vector3df(0, 500, 0);
        w.hero->curPosition = vector3df(roller.m_vPosition.X, c.takeOff, 0);
        // The hero is hit although he reports that he cannot be attacked, so the log does not put
        // that question to him.
        w.hero->attackable = false; // not asked
        roller.UpdateAttack();
        EXPECT_EQ(c.hit ? 1u : 0u, w.hero->hits.size());
    }
}

TEST(RollObject, TheCarriagesZoneKillsTheHeroAndSmashesBlockTrunksAlongItsWay)
{
    // The lower edge of the zone is exact: 800 below is still inside and 801 is not. The upper
    // edge is held between 1000 and 1301.
    struct Case {
        const char* what;
        float heroY;
        bool killed;
    } cases[] = {{"1000 above", 1000, true}, {"1301 above", 1301, false}, {"800 below", -800, true},
                 {"801 below", -801, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        CActor_RollObject& carriage = Placed(w, CActor_RollObject::TYPE_CARRIAGE, 0, 4000, kFourPoints);
        carriage.METHOD_ACTIVATE(1);
        World::frame(carriage);
        w.hero->m_vPosition = carriage.m_vPosition + vector3df(0, c.heroY, 0);
        w.hero->attackable = false; // the carriage does not ask
        carriage.UpdateAttack();
        // The kill shows in the hero's life, which drops from 100 to 0, and not in his list of
        // hits. Code that reacts to a hit on the hero is therefore not reached this way.
        EXPECT_EQ(c.killed ? 0 : 100, w.hero->m_nLife);
        EXPECT_TRUE(w.hero->hits.empty()) << "killed outright, not hit";
    }

    struct Trunk {
        // Distance from the carriage along its path. The zone reaches as far behind as ahead: 950
        // is smashed on both sides, while 1001 ahead is out of reach.
        float ahead;
        int smashed;
    } trunks[] = {{950.0f, 1}, {1001.0f, 0}, {-950.0f, 1}};
    for (const Trunk& t : trunks) {
        SCOPED_TRACE(t.ahead);
        World w;
        CActor_RollObject& carriage = Placed(w, CActor_RollObject::TYPE_CARRIAGE, 0, 4000, kFourPoints);
        carriage.METHOD_ACTIVATE(1);
        World::frame(carriage);
        CActor_Deck* trunk = w.place(new CActor_Deck, 9, carriage.m_vPosition + vector3df(t.ahead, 0, 0));
        // The kind is set by hand because the trunk is placed directly and no level record fills
        // it in. It is switched on as well, since the check below reads a cleared active flag as
        // smashed.
        trunk->m_nDeckKind = 9;
        trunk->m_bActive = 1;
        Target* barrel = w.place(new Target, 28, carriage.m_vPosition + vector3df(0, 0, 500));
        barrel->m_bActive = 1;
        // The barrel lies inside the zone in all three rounds, so its flag decides the outcome.
        // Unlike the hero, other targets are asked whether they can be attacked.
        barrel->attackable = false;
        carriage.UpdateAttack();
        EXPECT_EQ(t.smashed != 0, !trunk->m_bActive) << "a smashed block trunk is gone";
        EXPECT_TRUE(barrel->hits.empty()) << "a target that cannot be hit by it now is spared";
        barrel->attackable = true;
        carriage.UpdateAttack();
        EXPECT_EQ(1u, barrel->hits.size());
    }
}

TEST(RollObject, WithoutAPathAPlacedRollerStaysAndAThrownOneEndsAtOnce)
{
    World w;
    fixtures::LevelActor r = Record(CActor_RollObject::TYPE_BOULDER, {500, 0, 0}, {0, 0, 150, 10});
    r.wayPoint = 7; // no such way point
    CActor_RollObject& placed = w.one<CActor_RollObject>(r, Chain(kThreePoints));
    // The chain has points 0 to 2, so way point 7 leaves the roller without a path. The script's
    // start is then ignored, and the roller keeps both its idle state and its place.
    EXPECT_FALSE(placed.HasPath());
    placed.METHOD_ACTIVATE(1);
    for (int f = 0; f < 5; ++f)
        World::frame(placed);
    EXPECT_FALSE(placed.IsActivate());
    EXPECT_FALSE(placed.m_bRolling);
    EXPECT_EQ(vector3df(500, 0, 0), placed.m_vPosition) << "where the level put it";

    World v;
    // The emitter's chain is named "WayPoint4"; this entry asks for 9.
    v.load({Record(46, {0, 0, 0}, {0, 1, 2, 150, 5, 9, 10, 0, -1, 0, 0, 0, 0, 0})}, Chain(kThreePoints));
    CActor_Emitter& emitter = v.at<CActor_Emitter>(0);
    // The actor is still created, so one log is found below. With no path it does not become
    // active and takes no slot, so it does not use up one of the emitter's places.
    emitter.AddNewActorByType(2);
    std::vector<CActor_RollObject*> thrown = TempActors<CActor_RollObject>(v, CActor_RollObject::TYPE_LOG);
    ASSERT_EQ(1u, thrown.size());
    EXPECT_FALSE(thrown[0]->IsActivate());
    EXPECT_EQ(nullptr, emitter.m_pSlots[0]) << "not kept";
}

TEST(RollObject, MethodEightStartsItOnlyWithTheParameterItReads)
{
    World w;
    CActor_RollObject& roller = Placed(w, CActor_RollObject::TYPE_BOULDER, 0, 150, kThreePoints);
    // With a count of 0 and a null pointer there is no value to read, so the call must return
    // without touching the list and without starting the roller.
    roller.ExecuteMethod(8, 0, nullptr);
    EXPECT_FALSE(roller.IsActivate());
    int start = 1;
    roller.ExecuteMethod(8, 1, &start);
    EXPECT_TRUE(roller.m_bRolling);
    int stop = 0;
    // The roller is under way by now, so the 0 it passes on shows up as a request to stop and not
    // as an immediate stop.
    roller.ExecuteMethod(0, 1, &stop);
    EXPECT_TRUE(roller.m_bStopRequested) << "method 0 reaches METHOD_ACTIVATE";
}

TEST(RollObject, AStoppedCarriageIsOneSolidBoxAndComesBackStoppedFromItsRecord)
{
    // Counts the bodies in the physics list that belong to one actor, passing over empty places.
    // Counting, and not just looking at the actor's own pointer, also finds a body the actor has
    // let go of but left in the world.
    auto bodiesOf = [](World& w, CActorBase* owner) {
        int n = 0;
        for (CTavrixPhysicsGeom* g : w.physics->m_GeomList)
            n += g && g->m_pOwner == owner ? 1 : 0;
        return n;
    };
    // The four extra bytes and the 0xEE filling make a write past the end of the record visible.
    unsigned char record[CActor_RollObject::SAVE_SIZE + 4];
    std::memset(record, 0xEE, sizeof record);
    {
        // This world ends with the block, so nothing but the saved bytes carries over into the
        // world that loads them.
        World w;
        CActor_RollObject& carriage = Placed(w, CActor_RollObject::TYPE_CARRIAGE, 2, 4000, kThreePoints);
        EXPECT_EQ(1, bodiesOf(w, &carriage)) << "placed carriages stand as obstacles";
        carriage.METHOD_ACTIVATE(1);
        EXPECT_EQ(0, bodiesOf(w, &carriage)) << "no body while it rolls";
        // Two frames reach the end of the path; the other two run with the carriage already
        // stopped and must neither move it nor give it a second body.
        for (int f = 0; f < 4; ++f)
            World::frame(carriage);
        ASSERT_EQ(CActor_RollObject::ROLL_OBJECT_STATE_STOPPED, carriage.m_nState);
        ASSERT_EQ(1, bodiesOf(w, &carriage));
        CTavrixPhysicsGeom* body = carriage.m_pPhysicsGeom;
        EXPECT_EQ(1000.0f, body->GetSizeX());
        EXPECT_EQ(2800.0f, body->GetSizeY());
        EXPECT_EQ(1000.0f, body->GetSizeZ());
        EXPECT_EQ(vector3df(2000, 0, 0), body->m_vPosition) << "kept at the carriage";
        EXPECT_EQ(0x43, body->m_nFlags & 0xFF);
        int size = -1;
        // Without a buffer, Save reports the size it needs and writes nothing else, so a caller
        // can reserve room first and then call again.
        carriage.Save(nullptr, &size);
        EXPECT_EQ(CActor_RollObject::SAVE_SIZE, size);
        carriage.Save(record, &size);
        EXPECT_EQ(0, StatusRecordInt(record, 0));
        EXPECT_EQ(1, StatusRecordInt(record, 1));
        EXPECT_EQ(2000.0f, StatusRecordFloat(record, 2));
        EXPECT_EQ(0xEE, record[CActor_RollObject::SAVE_SIZE]) << "nothing past its 20 bytes";
    }
    World w;
    CActor_RollObject& carriage = Placed(w, CActor_RollObject::TYPE_CARRIAGE, 2, 4000, kThreePoints);
    // One byte less than the record needs. The answer is -1 and the carriage stays as it was, so
    // part of a record is not applied.
    int size = CActor_RollObject::SAVE_SIZE - 1;
    carriage.Load(record, &size);
    EXPECT_EQ(-1, size) << "a record cut short is refused";
    EXPECT_FALSE(carriage.IsActivate());
    // More bytes than needed are accepted, and size comes back as the 20 that were used, so a
    // caller can go on from there to whatever follows.
    size = 100;
    carriage.Load(record, &size);
    EXPECT_EQ(CActor_RollObject::SAVE_SIZE, size);
    EXPECT_TRUE(carriage.IsActivate());
    EXPECT_TRUE(carriage.m_bStoppedAtEnd);
    EXPECT_EQ(vector3df(2000, 0, 0), carriage.m_vPosition);
    // A frame is run before the body is looked at, so the restored carriage has also been through
    // an update and must still have just one body, at the restored place.
    World::frame(carriage);
    EXPECT_EQ(1, bodiesOf(w, &carriage)) << "the one body moved, none left at its start";
    EXPECT_EQ(vector3df(2000, 0, 0), carriage.m_pPhysicsGeom->m_vPosition);

    // A stopped carriage restored nowhere is refused.
    SetStatusRecordFloat(record, 3, std::nanf(""));
    World v;
    CActor_RollObject& other = Placed(v, CActor_RollObject::TYPE_CARRIAGE, 2, 4000, kThreePoints);
    size = 100;
    // The rest of the record is still the one accepted above, so the NaN among its values is what
    // gets it refused. NaN is unequal to every number, itself included, so it needs a check of its
    // own.
    other.Load(record, &size);
    EXPECT_EQ(-1, size);
    EXPECT_FALSE(other.IsActivate());

    // The boulder and the log keep no record.
    CActor_RollObject& boulder = Placed(v, CActor_RollObject::TYPE_BOULDER, 2, 4000, kThreePoints);
    size = -1;
    boulder.Save(nullptr, &size);
    EXPECT_EQ(0, size);
    size = 100;
    // The answer is 0 and not -1: having no record is different from having one refused, and none
    // of the 100 bytes offered is used.
    boulder.Load(record, &size);
    EXPECT_EQ(0, size);
}

// ---------------------------------------------------------------------------
// Emitter

namespace {

// The real sound manager, with the carriage's rolling loop written where it reads it.
class CarriageSound : public objecttest::ObjectSoundTest {
protected:
    void SetUp() override { StartSounds({363}); }
};

} // namespace

TEST_F(CarriageSound, ACarriageThatRetiresAfterSinkingTakesItsRollingLoopAndSmokeWithIt)
{
    for (bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "thrown" : "placed");
        World w;
        // The pool has to be there before a carriage starts rolling, since that is when the
        // carriage takes its smoke. Without it the smoke checked below would be null.
        AddFirePool(w);
        CActor_RollObject* carriage = nullptr;
        if (thrown) {
            CActor_Emitter& emitter = EmitterOn(w, 0, 4000, 1, 10);
            emitter.AddNewActorByType(0);
            std::vector<CActor_RollObject*> rollers = TempActors<CActor_RollObject>(w, CActor_RollObject::TYPE_CARRIAGE);
            ASSERT_EQ(1u, rollers.size());
            carriage = rollers[0];
        } else {
            carriage = &Placed(w, CActor_RollObject::TYPE_CARRIAGE, 0, 4000, kThreePoints);
            carriage->METHOD_ACTIVATE(1);
            // The request comes right after the start, so this carriage sinks once and retires
            // instead of beginning again. That brings it to the same end as the thrown one.
            carriage->METHOD_ACTIVATE(0); // this pass is its last
        }
        // The pointer is kept here because the carriage drops its own when it retires. The
        // particle is still looked at afterwards to see that it has stopped.
        ISfxParticle* smoke = carriage->m_pRollSmoke;
        ASSERT_NE(nullptr, smoke);
        EXPECT_TRUE(smoke->m_bPlaying);
        EXPECT_TRUE(sound->IsSoundPlaying(363));
        // The thrown carriage needs 2 frames to the last point and 16 to sink, the placed one 6 in
        // all, so 40 leaves room for both and still ends if one does not retire.
        for (int f = 0; f < 40 && carriage->IsActivate(); ++f)
            World::frame(*carriage);
        ASSERT_FALSE(carriage->IsActivate());
        sound->Update(0.0f);
        EXPECT_FALSE(sound->IsSoundPlaying(363));
        EXPECT_FALSE(smoke->m_bPlaying);
        EXPECT_EQ(nullptr, carriage->m_pRollSmoke);
    }
}

namespace {

/// Deletes a run-time actor and closes its place in the stage's list, as the
/// actors manager does with one that has ended.
void DeleteTempActor(World& w, CActorBase* actor)
{
    CActorsManager& a = w.actors();
    // Run-time actors come after the level's own in the list, so the search starts behind those
    // and cannot delete a placed actor.
    for (int i = a.m_nLevelActorCount; i < a.m_nActorCount; ++i) {
        if (a.m_ppActors[i] != actor)
            continue;
        // The counts are lowered before the places are closed, so the loop's last step reads the
        // old last place. With L, A, B and A deleted, the count goes from 3 to 2, B moves to place
        // 1, and place 2 is set to null. The order of the rest is kept.
        delete actor;
        --a.m_nTempActorCount;
        --a.m_nActorCount;
        for (int j = i; j < a.m_nActorCount; ++j)
            a.m_ppActors[j] = a.m_ppActors[j + 1];
        a.m_ppActors[a.m_nActorCount] = nullptr;
        return;
    }
    ADD_FAILURE() << "not a run-time actor of the stage";
}

} // namespace

TEST_F(CarriageSound, ACarriageThatEndsLeavesTheLoopAndSmokeOfOneStillRolling)
{
    enum End { RETIRES, CRASHES, DELETED };
    struct Case {
        const char* name;
        // Decides how the first carriage can end: kind 0 sinks and retires, kind 2 stops on the
        // last point. Both carriages of a round come from the same entry and share the kind.
        int rollKind;
        End end;
    };
    const Case cases[] = {
        {"retires after sinking", 0, RETIRES},
        {"crashes at the end of its path", 2, CRASHES},
        {"is deleted while rolling", 0, DELETED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        AddFirePool(w);
        CActor_Emitter& emitter = EmitterOn(w, 0, 4000, 1, 10, kThreePoints, c.rollKind);
        emitter.AddNewActorByType(0);
        emitter.AddNewActorByType(0);
        std::vector<CActor_RollObject*> rollers = TempActors<CActor_RollObject>(w, CActor_RollObject::TYPE_CARRIAGE);
        ASSERT_EQ(2u, rollers.size());
        CActor_RollObject* first = rollers[0];
        CActor_RollObject* second = rollers[1];
        // The pool has one roll smoke: the second carriage took it over.
        ISfxParticle* smoke = second->m_pRollSmoke;
        ASSERT_NE(nullptr, smoke);
        EXPECT_TRUE(sound->IsSoundPlaying(363));
        switch (c.end) {
        case RETIRES:
            // Only the first carriage is given frames, so the second is still rolling at its start
            // when the shared loop and smoke are checked.
            for (int f = 0; f < 40 && first->IsActivate(); ++f)
                World::frame(*first);
            ASSERT_FALSE(first->IsActivate());
            break;
        case CRASHES:
            for (int f = 0; f < 40 && first->m_nState != CActor_RollObject::ROLL_OBJECT_STATE_STOPPED; ++f)
                World::frame(*first);
            ASSERT_EQ(CActor_RollObject::ROLL_OBJECT_STATE_STOPPED, first->m_nState);
            break;
        // No frame and no stop comes before this, so giving up the loop and smoke is left to the
        // deletion itself, which must not take them from the other carriage.
        case DELETED: DeleteTempActor(w, first); break;
        }
        sound->Update(0.0f);
        EXPECT_TRUE(sound->IsSoundPlaying(363));
        EXPECT_TRUE(smoke->m_bPlaying);
        // The first carriage must not stop a smoke that has passed to the second, nor clear the
        // second's pointer to it.
        EXPECT_EQ(smoke, second->m_pRollSmoke);
        // The last one rolling takes them with it, even deleted while it rolls.
        DeleteTempActor(w, second);
        sound->Update(0.0f);
        EXPECT_FALSE(sound->IsSoundPlaying(363));
        EXPECT_FALSE(smoke->m_bPlaying);
    }
}

namespace {

// The real sound manager, with the logs' rolling loop written where it reads it.
class LogSound : public objecttest::ObjectSoundTest {
protected:
    void SetUp() override { StartSounds({366}); }
};

} // namespace

TEST_F(LogSound, ALogThatEndsLeavesTheLoopOfOneStillRolling)
{
    enum End { STARTS_OVER, SWITCHED_OFF, DELETED };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {{"starts over", STARTS_OVER}, {"is switched off", SWITCHED_OFF}, {"is deleted", DELETED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        CActor_Emitter& emitter = EmitterOn(w, 2, 4000, 1, 10);
        emitter.AddNewActorByType(2);
        emitter.AddNewActorByType(2);
        std::vector<CActor_RollObject*> logs = TempActors<CActor_RollObject>(w, CActor_RollObject::TYPE_LOG);
        ASSERT_EQ(2u, logs.size());
        // Both roll within reach of the hero: each holds a share of the loop.
        w.hero->m_vPosition = logs[0]->m_vPosition;
        for (CActor_RollObject* log : logs) {
            // Distance and sound update are set off by hand, without a frame, so both logs stay at
            // their start while each takes its share.
            log->m_fDistanceToHero = 100.0f;
            log->UpdateForSound();
        }
        sound->Update(0.0f);
        ASSERT_TRUE(sound->IsSoundPlaying(366));
        switch (c.end) {
        // Three ways to end without rolling to the end of the path. In each the log must give back
        // its own share and no more, or the other log would go silent.
        case STARTS_OVER: logs[0]->Reinit(); break;
        case SWITCHED_OFF: logs[0]->SetActive(false); break;
        case DELETED: DeleteTempActor(w, logs[0]); break;
        }
        sound->Update(0.0f);
        EXPECT_TRUE(sound->IsSoundPlaying(366)) << "the other log still rolls";
        // The last one takes the loop with it, even deleted while it rolls.
        DeleteTempActor(w, logs[1]);
        // With the second share given back the loop has to stop. A share that the first log failed
        // to return would keep it playing here.
        sound->Update(0.0f);
        EXPECT_FALSE(sound->IsSoundPlaying(366));
    }
}

TEST(RollerEmitter, ADrawPicksAKindByWeightWithOneOutcomeMoreForTheFirstAndOneForNone)
{
    // The emitter stands alone, without a world or a record, because the draw depends on nothing
    // but the weights.
    CActor_Emitter emitter;
    const int weights[] = {2, 3, 5};
    std::memcpy(emitter.m_nWeight, weights, sizeof weights);
    // With weights 2, 3 and 5 there are 12 outcomes: 0 to 2 give kind 0, 3 to 5 kind 1, 6 to 10
    // kind 2, and 11 gives none. Kind 0 has three outcomes for a weight of 2, while the others
    // have exactly their weight.
    struct Case {
        int r, kind;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {10, 2}, {11, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, emitter.KindForDraw(c.r)) << c.r;
    // Draw 0 still falls to kind 0, so a weight of 0 makes that kind rare but does not rule it
    // out.
    emitter.m_nWeight[0] = 0;
    EXPECT_EQ(0, emitter.KindForDraw(0)) << "even with weight 0";
}

TEST(RollerEmitter, EntriesAddWeightsPerKindAndOnlyTheThreeKindsHaveAPlace)
{
    World w;
    // Both entries of kind 1: their weights add up and the second's values win.
    w.load({Record(46, {0, 0, 0}, {0, 5, 1, 100, 5, 4, 2, 0, 1, 300, 7, 6, 3, 2})});
    CActor_Emitter& same = w.at<CActor_Emitter>(0);
    EXPECT_EQ(5, same.m_nPeriod);
    // Weights 2 and 3 add up to 5, both for the kind and in the total. Speed, damage, way point
    // and roll kind are single values for a kind, so the later entry replaces them.
    EXPECT_EQ(5, same.m_nWeight[1]);
    EXPECT_EQ(5, same.m_nTotalWeight);
    EXPECT_EQ(300, same.m_nSpeed[1]);
    EXPECT_EQ(7, same.m_nDamage[1]);
    EXPECT_EQ(6, same.m_nWayPoint[1]);
    EXPECT_EQ(2, same.m_nRollKind[1]);
    // An entry of kind 5 is no roller: ignored.
    w.load({Record(46, {0, 0, 0}, {0, 5, 5, 100, 5, 4, 2, 0, 2, 300, 7, 6, 3, 2})});
    CActor_Emitter& odd = w.at<CActor_Emitter>(0);
    // The weight of 2 from the ignored entry is left out of the total as well. Counted there, it
    // would add draws that belong to no kind.
    EXPECT_EQ(3, odd.m_nTotalWeight);
    EXPECT_EQ(3, odd.m_nWeight[2]);
    EXPECT_EQ(0, odd.m_nWeight[0] + odd.m_nWeight[1]);
}

TEST(RollerEmitter, ThrowsEveryPeriodOfUpdatesWhileBusyInBothFrameModes)
{
    // Period 3 throws on updates 3 and 6. Periods 1 and 0 both throw on each update, so 0 neither
    // stops the emitter nor divides by zero. The lists serve both frame modes because updates are
    // counted, not milliseconds.
    struct Case {
        int period;
        std::vector<int> thrownAfter; // rollers out after updates 1, 2, ...
    } cases[] = {{3, {0, 0, 1, 1, 1, 2, 2}}, {1, {1, 2, 3}}, {0, {1, 2, 3}}};
    for (const FrameMode& mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << mode.ms << " ms, period " << c.period);
            World w(mode.fps);
            // Nearly every draw picks the log; a log at speed 0 stays out.
            CActor_Emitter& emitter = EmitterOn(w, 2, 0, c.period, 1000000);
            // With a weight of 1000000 for the log there are 1000002 possible draws, and just two
            // of them pick something else: draw 0, which falls to kind 0, and the last one, which
            // throws nothing.
            World::frame(emitter, mode.ms);
            EXPECT_TRUE(TempActors(w, CActor_RollObject::TYPE_LOG).empty()) << "idle until a script";
            emitter.METHOD_ACTIVATE(1);
            for (size_t u = 0; u < c.thrownAfter.size(); ++u) {
                World::frame(emitter, mode.ms);
                EXPECT_EQ((size_t)c.thrownAfter[u], TempActors(w, CActor_RollObject::TYPE_LOG).size()) << u + 1;
            }
            emitter.METHOD_ACTIVATE(0);
            // Ten updates span three whole periods of the longest case, so an emitter that was
            // still busy would have added rollers.
            for (int u = 0; u < 10; ++u)
                World::frame(emitter, mode.ms);
            EXPECT_EQ((size_t)c.thrownAfter.back(), TempActors(w, CActor_RollObject::TYPE_LOG).size());
        }
}

TEST(RollerEmitter, KeepsThirtyTwoRollersAndSwitchesThemOffWhenTheStatusIsLoaded)
{
    World w;
    CActor_Emitter& emitter = EmitterOn(w, 2, 0, 1, 10);
    // One more than the 32 slots. At speed 0 none of the logs comes to the end of its path, so no
    // slot becomes free by itself.
    for (int i = 0; i < 33; ++i)
        emitter.AddNewActorByType(2);
    std::vector<CActor_RollObject*> logs = TempActors<CActor_RollObject>(w, CActor_RollObject::TYPE_LOG);
    ASSERT_EQ(33u, logs.size());
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(logs[i], emitter.m_pSlots[i]);
    EXPECT_EQ(nullptr, logs[32]->m_pEmitter) << "the thirty-third rolls untracked";
    // This frees the slot but leaves the log in the world, active and no longer tracked. It counts
    // again at the end of the test.
    emitter.RemoveTmpActor(logs[5]);
    EXPECT_EQ(nullptr, emitter.m_pSlots[5]);
    emitter.AddNewActorByType(2);
    EXPECT_NE(nullptr, emitter.m_pSlots[5]) << "a free slot takes the next one";

    // The emitter is made busy so that the return to idle after Load is a real change. The size of
    // 99 does the same for the zeros that Save and Load must write.
    emitter.METHOD_ACTIVATE(1);
    int size = 99;
    emitter.Save(nullptr, &size);
    EXPECT_EQ(0, size);
    size = 99;
    emitter.Load(nullptr, &size);
    EXPECT_EQ(0, size);
    EXPECT_EQ(CActor_Emitter::STATE_IDLE, emitter.m_nState);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(nullptr, emitter.m_pSlots[i]);
    EXPECT_FALSE(logs[0]->IsActivate());
    EXPECT_TRUE(logs[32]->IsActivate()) << "an untracked roller is not reached";
    // Switched off, the tracked ones are deleted; the emitter points at none.
    w.stageFrame();
    // 34 logs were thrown. The 32 in slots were switched off and are gone; the two left are number
    // 32, which had no slot, and number 5, which was taken out of its slot.
    w.stageFrame();
    EXPECT_EQ(2u, TempActors(w, CActor_RollObject::TYPE_LOG).size());
}

} // namespace traptest
