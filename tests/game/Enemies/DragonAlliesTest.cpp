// The dragon fight's other figures: the allied princess, who throws the
// dragon's free hand stones onto the hero's ground every 2.7 s in both frame
// modes and not during a cinematic, and the scripted flying dragon that a
// script releases along its way points, killing the hero it touches and
// smashing what else lies in its way.

#include "BossTestWorld.h"

#include "CActor_Elvaria.h"
#include "CActor_FireDragon.h"
#include "CCinematicManager.h"

namespace dragontest {

namespace {

// An actor that always answers attackable and keeps a copy of every blow it takes, so that a test
// can count the blows and read their fields after the frame that dealt them.
class Smashable : public CActorBase {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        // The box is built anew from the present position on each call, with the position at the
        // middle of its base. Placed at (1000, 0, 0) it covers x 900 to 1100, y 0 to 400 and z
        // -100 to 100. It is a member because the caller gets a pointer that must outlive the
        // call.
        box = zoz::core::aabbox3df(m_vPosition - vector3df(100, 0, 100), m_vPosition + vector3df(100, 400, 100));
        return &box;
    }
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        hits.push_back(*hit);
        return true;
    }
    zoz::core::aabbox3df box;
    std::vector<ATTACK_PARAM> hits;
};

/// The dragon's arena with the allied princess beside it, shown.
struct Allies {
    Arena arena;
    CActor_Elvaria* princess;
    Allies(World& w) : arena(w, vector3df(0, 1500, 0)), princess(nullptr) {}
};

/// A frame of the princess and of the run-time actors (the stones), the clock on.
void AllyFrame(World& w, CActor_Elvaria& princess, float ms)
{
    // The princess updates before the stones, so a stone she readies or lets go is already in its
    // new state when its own update comes. The clock moves last, so both updates of a frame read
    // the same w.now.
    Frame(princess, ms);
    w.actors().UpdateTempActors(ms);
    w.now += (unsigned)ms;
}

} // namespace

TEST(AlliedPrincess, SheThrowsAFreeStoneOntoTheHerosGroundEveryInterval)
{
    // The interval is 2700 ms in both modes: 45 updates of 60 ms or 90 of 30 ms, and the throw
    // falls on the update after that, the 46th or the 91st.
    struct Case {
        int mode;
        float ms;
        int firstThrow; // the update that throws
    } cases[] = {{0, 60.0f, 46}, {1, 30.0f, 91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        Figures figures;
        w.hero->m_fFrameTime = c.ms;
        w.floor();
        // The dragon's record stands first, so at(0) is the dragon and at(1) the princess. Both
        // are in one load because the princess must hold a pointer to this dragon, whose hand
        // stones she throws.
        fixtures::LevelActor dragon = Record(198, {0, 1500, 0}, {100, 100, 100, 100});
        w.load({dragon, Record(194, {1000, 0, -1000})});
        CBoss_Dragon& d = w.at<CBoss_Dragon>(0);
        CActor_Elvaria& princess = w.at<CActor_Elvaria>(1);
        EXPECT_EQ(&d, princess.m_pDragon);
        princess.m_pHero = w.hero;
        World::inView(princess);
        // The ground point is set along with the position, as the stone is expected to come down
        // on the hero's ground, within 1 unit of this spot.
        w.hero->m_vPosition = w.hero->groundPoint = vector3df(-2000, 0, 1500);
        ASSERT_NE(nullptr, d.m_pHandStones[0]);
        ASSERT_NE(nullptr, d.m_pHandStones[1]);
        CActor_Weapon& first = *d.m_pHandStones[0];
        CActor_Weapon& second = *d.m_pHandStones[1];
        EXPECT_EQ(CActor_Weapon::STATE_GONE, first.m_nState);
        EXPECT_FALSE(first.IsVisiable());
        int update = 0;
        // The limit keeps a throw that fails to come from hanging the test. 300 updates are 18 s
        // or 9 s, well past the 2.7 s interval, and the count check below then reports the
        // failure.
        while (first.m_nState == CActor_Weapon::STATE_GONE && update < 300) {
            AllyFrame(w, princess, c.ms);
            ++update;
        }
        EXPECT_EQ(c.firstThrow, update);
        EXPECT_EQ(CActor_Weapon::STATE_PRINCESS_READY, first.m_nState);
        EXPECT_EQ(CActor_Elvaria::STATE_THROW, princess.m_nState);
        EXPECT_EQ(11, princess.m_nCurAnimation);
        EXPECT_EQ(princess.m_pSceneNode->getSceneNodeFromName("Bip01_L_Hand"), first.m_pSceneNode->getParent())
            << "in her hand";
        EXPECT_TRUE(first.IsVisiable());
        // 300 ms into her throw the stone leaves her hand on its arc.
        for (int i = 0; i < 20 && first.m_nState == CActor_Weapon::STATE_PRINCESS_READY; ++i)
            AllyFrame(w, princess, c.ms);
        // The loop above allows 20 updates, though 300 ms takes about 5 of them at 60 ms or 10 at
        // 30 ms.
        EXPECT_EQ(CActor_Weapon::STATE_PRINCESS_ARC, first.m_nState);
        EXPECT_EQ(nullptr, first.m_pSceneNode->getParent());
        for (int i = 0; i < 300 && first.m_nState == CActor_Weapon::STATE_PRINCESS_ARC; ++i)
            AllyFrame(w, princess, c.ms);
        EXPECT_EQ(CActor_Weapon::STATE_REST, first.m_nState) << "it lies there to be picked up";
        EXPECT_NEAR(0.0f, first.m_vPosition.getDistanceFrom(vector3df(-2000, 0, 1500)), 1.0f);
        EXPECT_TRUE(first.IsWeaponActor());
        // The other stone follows one interval after the first throw.
        for (int i = 0; i < 300 && second.m_nState == CActor_Weapon::STATE_GONE; ++i)
            AllyFrame(w, princess, c.ms);
        // The first stone now lies at rest and is no longer STATE_GONE, so the second is the one
        // left for her to throw.
        EXPECT_EQ(CActor_Weapon::STATE_PRINCESS_READY, second.m_nState);
    }
}

TEST(AlliedPrincess, WithNoStoneFreeOrDuringACinematicSheDoesNotThrow)
{
    World w;
    Figures figures;
    w.floor();
    w.load({Record(198, {0, 1500, 0}, {100, 100, 100, 100}), Record(194, {1000, 0, -1000})});
    CBoss_Dragon& d = w.at<CBoss_Dragon>(0);
    CActor_Elvaria& princess = w.at<CActor_Elvaria>(1);
    princess.m_pHero = w.hero;
    World::inView(princess);
    w.hero->m_vPosition = vector3df(-2000, 0, 1500);
    // Both stones lie on the ground: the wait never starts.
    for (CActor_Weapon* stone : d.m_pHandStones)
        stone->EnterState(CActor_Weapon::STATE_REST);
    for (int i = 0; i < 100; ++i)
        AllyFrame(w, princess, 60.0f);
    // 100 frames of 60 ms are 6 s, more than two intervals. A counter still at 0 therefore shows
    // that the wait did not begin, not merely that it had yet to run out.
    EXPECT_EQ(0, princess.m_nThrowCounter);
    EXPECT_EQ(CActor_Elvaria::STATE_IDLE, princess.m_nState);
    // A stone free during a cinematic: she waits out the cinematic.
    d.m_pHandStones[1]->EnterState(CActor_Weapon::STATE_GONE);
    // The cinematic is marked both in the manager and on the princess herself, and both marks are
    // cleared together below.
    w.ai->m_pCinematicManager->m_bRunning = true;
    princess.m_bInCinematic = true;
    const int heading = princess.m_nRotY;
    for (int i = 0; i < 100; ++i)
        AllyFrame(w, princess, 60.0f);
    EXPECT_EQ(CActor_Weapon::STATE_GONE, d.m_pHandStones[1]->m_nState);
    EXPECT_EQ(heading, princess.m_nRotY) << "nor does she turn";
    w.ai->m_pCinematicManager->m_bRunning = false;
    princess.m_bInCinematic = false;
    AllyFrame(w, princess, 60.0f);
    // One frame after the cinematic is enough for the throw, so the wait is not begun anew when
    // the cinematic ends. The 6 s spent in it were already more than the 2.7 s interval.
    EXPECT_EQ(CActor_Weapon::STATE_PRINCESS_READY, d.m_pHandStones[1]->m_nState);
    EXPECT_EQ(princess.m_nAngleToHero, princess.m_nRotY) << "facing the hero again";
}

TEST(FireDragon, AReleasedDragonFliesItsPathAndStaysAtItsEndInBothFrameModes)
{
    // A leg of 2000 takes 17 updates at 120 a frame and 34 at 60 a frame, which makes 34 and 68
    // for the two. The distance flown past a way point is not carried into the next leg: if it
    // were, the 30 ms mode would need only 67.
    struct Case {
        int mode;
        float ms;
        int flightUpdates; // two legs of 2000 at 2 a ms, each ended on the update past it
    } cases[] = {{0, 60.0f, 34}, {1, 30.0f, 68}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        Figures figures;
        fixtures::LevelActor r = Record(260, {0, 2000, 0}, {0, 200});
        r.wayPoint = 0;
        fixtures::LevelWayPoint a{0, {0, 2000, 0}, 1}, b{1, {2000, 2000, 0}, 2}, e{2, {2000, 2000, -2000}, -1};
        CActor_FireDragon& dragon = w.one<CActor_FireDragon>(r, {a, b, e});
        EXPECT_EQ(std::vector<std::string>{"Actors/Dragon.bdae"}, figures.files);
        // The hero stands far off the path, so that the flight is not mixed with a kill, yet
        // within the 15000 at which the dragon is still shown.
        w.hero->m_vPosition = vector3df(0, 0, 10000);
        EXPECT_EQ(CActor_FireDragon::STATE_IDLE, dragon.m_nState);
        // A delay of zero or less does not release the dragon; it stays idle and can still be
        // released by a later call.
        for (int ms : {0, -5}) {
            dragon.METHOD_ACTIVATE(ms);
            EXPECT_EQ(CActor_FireDragon::STATE_IDLE, dragon.m_nState) << ms;
        }
        dragon.METHOD_ACTIVATE(600);
        int updates = 0;
        while (dragon.m_nState == CActor_FireDragon::STATE_RELEASE_DELAY && updates < 100) {
            Frame(dragon, c.ms);
            ++updates;
        }
        // The delay is used up in whole updates, rounded up: 600 ms take 10 updates of 60 ms or 20
        // of 30 ms.
        EXPECT_EQ((int)std::ceil(600.0f / c.ms), updates) << "after its delay";
        EXPECT_EQ(4, dragon.m_nCurAnimation);
        int flight = 0;
        while (dragon.m_nState == CActor_FireDragon::STATE_FLYING && flight < 200) {
            Frame(dragon, c.ms);
            ++flight;
        }
        EXPECT_EQ(c.flightUpdates, flight);
        EXPECT_EQ(CActor_FireDragon::STATE_FINISHED, dragon.m_nState);
        EXPECT_EQ(5, dragon.m_nCurAnimation);
        // The z of a record changes sign when it is loaded, so the last way point's -2000 is 2000
        // in the world.
        EXPECT_EQ(vector3df(2000, 2000, 2000), dragon.m_vPosition) << "where the path ends";
        EXPECT_TRUE(dragon.IsVisiable()) << "within 15000 of the hero";
        w.hero->m_vPosition = vector3df(0, 0, 30000);
        // Visibility is worked out in the update, so moving the hero shows its effect only after
        // this frame. He is now about 28000 away.
        Frame(dragon, c.ms);
        EXPECT_FALSE(dragon.IsVisiable());
        // A checkpoint takes it back to its start.
        int size = 0;
        dragon.Save(nullptr, &size);
        EXPECT_EQ(0, size);
        // The dragon's record holds no bytes, but an array needs at least one element. Load still
        // has work to do with an empty record: it puts the dragon back to idle at its first way
        // point.
        unsigned char none[1] = {};
        dragon.Load(none, &size);
        EXPECT_EQ(0, size);
        EXPECT_EQ(CActor_FireDragon::STATE_IDLE, dragon.m_nState);
        EXPECT_EQ(vector3df(0, 2000, 0), dragon.m_vPosition);
    }
}

TEST(FireDragon, ItKillsTheHeroInItsWayOrElseSmashesWhatItMeets)
{
    World w;
    Figures figures;
    fixtures::LevelActor r = Record(260, {0, 0, 0}, {0, 100});
    r.wayPoint = 0;
    fixtures::LevelWayPoint a{0, {0, 0, 0}, 1}, b{1, {5000, 0, 0}, -1};
    CActor_FireDragon& dragon = w.one<CActor_FireDragon>(r, {a, b});
    Smashable* crate = w.place(new Smashable, 0, vector3df(1000, 0, 0));
    crate->m_bActive = 1;
    w.hero->m_vPosition = vector3df(1200, 0, 0);
    w.hero->m_nLife = 100;
    // A 1 ms delay is over within the first 60 ms frame, so the second frame below is the first
    // one in flight.
    dragon.METHOD_ACTIVATE(1);
    Frame(dragon, 60.0f);
    Frame(dragon, 60.0f);
    EXPECT_EQ(0, w.hero->m_nLife) << "the hero in its box dies";
    EXPECT_TRUE(crate->hits.empty()) << "nothing else is hit that frame";
    // With the hero far out of the box, the same dragon in the next frame turns to the crate,
    // which stood in its way all along.
    w.hero->m_vPosition = vector3df(1200, 0, 20000);
    Frame(dragon, 60.0f);
    ASSERT_EQ(1u, crate->hits.size());
    EXPECT_EQ(1, crate->hits[0].kind);
    EXPECT_EQ(100000, crate->hits[0].damage);
    EXPECT_EQ(&dragon, crate->hits[0].attacker);

    // Released again in flight it stops and starts over from the path's start.
    dragon.METHOD_ACTIVATE(120);
    EXPECT_EQ(CActor_FireDragon::STATE_RELEASE_DELAY, dragon.m_nState);
    const vector3df stopped = dragon.m_vPosition;
    // The new 120 ms delay lasts two frames, during which the dragon hangs where it was stopped.
    // The third frame is the first in flight.
    Frame(dragon, 60.0f);
    EXPECT_EQ(stopped, dragon.m_vPosition);
    Frame(dragon, 60.0f);
    Frame(dragon, 60.0f);
    EXPECT_EQ(CActor_FireDragon::STATE_FLYING, dragon.m_nState);
    // The path runs towards greater x, so a smaller x than before shows that the flight began
    // again at the first way point and did not go on from where it stopped.
    EXPECT_LT(dragon.m_vPosition.X, stopped.X) << "back near the start";
}

} // namespace dragontest
