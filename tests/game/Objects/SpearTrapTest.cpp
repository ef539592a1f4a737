// The sliding spear and the short stabbing spear: their travel between
// their stops and their holds in both frame modes, the triggered spear's
// scripted strike, their hit boxes and reach, the burst at the short spear's
// mouth, and the short spear's freeze out of view.

#include "CActor_Spear.h"
#include "CActor_Spear_Short.h"
#include "SFX_3DSprite.h"
#include "TrapTestSupport.h"

namespace traptest {
namespace {

/// A sliding spear of type at the origin: first wait, hold, speed and kind.
CActor_Spear& Spear(World& w, int type, int firstWait, int hold, int speed, int kind)
{
    return w.one<CActor_Spear>(Record(type, {0, 0, 0}, {0, firstWait, hold, speed, kind}));
}

/// The spear's offset from where it was placed, along its axis.
float Travel(const CActor_Spear& spear)
{
    const vector3df d = spear.m_vPosition - spear.m_vPlaced;
    return d.X + d.Y + d.Z;
}

/// Updates until the spear leaves state; the number of updates, or -1 after 200.
int UpdatesIn(CActor_Spear& spear, int state, float ms)
{
    for (int n = 1; n <= 200; ++n) {
        World::frame(spear, ms);
        if (spear.m_nState != state)
            return n;
    }
    return -1;
}

/// A short spear of mode at position, in view: first wait, hold in, hold out.
CActor_Spear_Short& ShortSpear(World& w, int mode, std::array<int, 3> at, int firstWait, int holdIn, int holdOut)
{
    CActor_Spear_Short& spear = w.one<CActor_Spear_Short>(Record(192, at, {0, mode, firstWait, holdIn, holdOut}));
    World::inView(spear);
    return spear;
}

} // namespace

TEST(Spear, SlidesBetweenItsStopsAtItsStepAndHoldsInUpdatesInBothFrameModes)
{
    struct Case {
        int type;
        FrameMode mode;
        float firstStep; // the offset after its first moving update
        int toA, toB;    // updates to reach stop A, then stop B
    } cases[] = {
        // 150 a 1/15 s frame: 67 a 30 ms update, 134 a 60 ms one. Heading for
        // +300 from 0 the spear is already past it: it is put there at once.
        {178, kFrameModes[0], 67, 26, 21}, {178, kFrameModes[1], 134, 13, 11},
        {181, kFrameModes[0], 67, 26, 21}, {181, kFrameModes[1], 134, 13, 11},
        {179, kFrameModes[0], 300, 1, 21}, {179, kFrameModes[1], 300, 1, 11},
        {180, kFrameModes[0], 300, 1, 21}, {180, kFrameModes[1], 300, 1, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ", " << c.mode.ms << " ms");
        World w(c.mode.fps);
        // A first wait of 600 and holds of 1200 timer units: 10 and 20 updates
        // whatever the frame time.
        CActor_Spear& spear = Spear(w, c.type, 600, 1200, 150, CActor_Spear::KIND_RHYTHMIC);
        EXPECT_EQ(10, UpdatesIn(spear, CActor_Spear::STATE_FIRST_WAIT, c.mode.ms));
        EXPECT_EQ(0.0f, Travel(spear));
        World::frame(spear, c.mode.ms);
        EXPECT_EQ(c.firstStep, Travel(spear));
        const int more = spear.m_nState == CActor_Spear::STATE_TO_STOP_A
                             ? UpdatesIn(spear, CActor_Spear::STATE_TO_STOP_A, c.mode.ms)
                             : 0;
        EXPECT_EQ(c.toA, 1 + more) << "reaching stop A";
        const CActor_Spear::Orientation* o = CActor_Spear::OrientationOf(c.type);
        EXPECT_EQ(o->stopA, Travel(spear));
        EXPECT_EQ(20, UpdatesIn(spear, CActor_Spear::STATE_AT_STOP_A, c.mode.ms)) << "held";
        EXPECT_EQ(c.toB, UpdatesIn(spear, CActor_Spear::STATE_TO_STOP_B, c.mode.ms));
        EXPECT_EQ(o->stopB, Travel(spear));
        EXPECT_EQ(20, UpdatesIn(spear, CActor_Spear::STATE_AT_STOP_B, c.mode.ms));
        EXPECT_EQ(CActor_Spear::STATE_TO_STOP_A, spear.m_nState) << "and round again";
    }
}

TEST(Spear, ATriggeredSpearStrikesOncePerScriptCallAboveOneHundred)
{
    World w;
    CActor_Spear& spear = Spear(w, 180, 0, 0, 4000, CActor_Spear::KIND_TRIGGERED);
    EXPECT_EQ(CActor_Spear::STATE_TO_STOP_A, spear.m_nState) << "it starts moving to stop A";
    World::frame(spear);
    EXPECT_EQ(CActor_Spear::STATE_AT_STOP_A, spear.m_nState);
    spear.METHOD_ACTIVATE(100);
    for (int i = 0; i < 30; ++i)
        World::frame(spear);
    EXPECT_EQ(CActor_Spear::STATE_AT_STOP_A, spear.m_nState) << "100 or less does nothing";
    spear.METHOD_ACTIVATE(181);
    World::frame(spear);
    EXPECT_EQ(CActor_Spear::STATE_TO_STOP_B, spear.m_nState);
    EXPECT_EQ(UpdatesIn(spear, CActor_Spear::STATE_TO_STOP_B, 60.0f), 1);
    // The value is its hold at stop B: 181 timer units, 4 updates.
    EXPECT_EQ(4, UpdatesIn(spear, CActor_Spear::STATE_AT_STOP_B, 60.0f));
    EXPECT_EQ(1, UpdatesIn(spear, CActor_Spear::STATE_TO_STOP_A, 60.0f));
    for (int i = 0; i < 30; ++i)
        World::frame(spear);
    EXPECT_EQ(CActor_Spear::STATE_AT_STOP_A, spear.m_nState) << "it waits for the next call";

    World v;
    CActor_Spear& rhythmic = Spear(v, 180, 0, 0, 4000, CActor_Spear::KIND_RHYTHMIC);
    rhythmic.METHOD_ACTIVATE(5000);
    EXPECT_NE(5000, rhythmic.m_nHoldTime) << "only a triggered spear takes a hold from a script";
}

TEST(Spear, HurtsTheHeroInItsHitBoxWhichItsYawDoesNotTurn)
{
    struct Case {
        int type;
        vector3df hero;
        bool hit;
    } cases[] = {
        {178, {1000, -400, 0}, true},  {178, {2049, 0, 0}, true},   {178, {2051, 0, 0}, false},
        {178, {-51, 0, 0}, false},     {178, {1000, 51, 0}, false}, {179, {-2049, 0, 0}, true},
        {179, {51, 0, 0}, false},      {180, {0, 1999, 0}, true},   {180, {0, -401, 0}, false},
        {181, {0, -2000, 0}, true},    {181, {0, -2401, 0}, false}, {181, {101, -1000, 0}, false},
    };
    for (const Case& c : cases)
        for (int yaw : {0, 16384}) {
            SCOPED_TRACE(testing::Message() << c.type << " yaw " << yaw << " hero " << c.hero.X << ", " << c.hero.Y);
            World w;
            CActor_Spear& spear = Spear(w, c.type, 100000, 0, 0, CActor_Spear::KIND_RHYTHMIC);
            spear.m_nRotY = yaw;
            w.hero->m_vPosition = c.hero;
            World::frame(spear);
            World::frame(spear);
            ASSERT_EQ(c.hit ? 2u : 0u, w.hero->hits.size()) << "every frame";
            if (c.hit) {
                EXPECT_EQ(0, w.hero->hits[0].kind);
                EXPECT_EQ(10, w.hero->hits[0].damage);
            }
            const CActor_Spear::Orientation* o = CActor_Spear::OrientationOf(c.type);
            ASSERT_NE(nullptr, spear.m_pPhysicsGeom);
            EXPECT_EQ(o->bodyOffset, spear.m_pPhysicsGeom->m_vPosition) << "its body sits at its centre";
            EXPECT_EQ(yaw * 360.0f / 65536.0f + 90.0f, spear.m_pPhysicsGeom->m_fRotationY) << "and is turned";
        }
    World w;
    CActor_Spear& spear = Spear(w, 178, 100000, 0, 0, CActor_Spear::KIND_RHYTHMIC);
    w.hero->m_vPosition = vector3df(1000, 0, 0);
    w.hero->attackable = false;
    World::frame(spear);
    EXPECT_TRUE(w.hero->hits.empty());
    EXPECT_EQ(0, w.hero->asked.back());
}

TEST(ShortSpear, StabsFurtherEachFrameLandsAt450AndWithdrawsTheSameWayInBothFrameModes)
{
    struct Case {
        FrameMode mode;
        std::vector<float> stab; // height after each stabbing frame, the last one at 450
    } cases[] = {
        {kFrameModes[0], {60, 180, 360, 600, 900, 1260, 1680, 450}},
        {kFrameModes[1], {120, 360, 720, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.ms);
        World w(c.mode.fps);
        CActor_Spear_Short& spear = ShortSpear(w, CActor_Spear_Short::MODE_UP, {0, 0, 0}, 0, 90, 600);
        World::frame(spear, c.mode.ms);
        ASSERT_EQ(CActor_Spear_Short::STATE_STAB, spear.m_nState) << "past a first wait of 0";
        for (size_t f = 0; f < c.stab.size(); ++f) {
            World::frame(spear, c.mode.ms);
            EXPECT_EQ(c.stab[f], spear.m_vPosition.Y) << f;
        }
        ASSERT_EQ(CActor_Spear_Short::STATE_OUT, spear.m_nState);
        // Out for 600 ms, the burst shown for its first 300.
        zoz::scene::ISceneNode* burst = spear.m_pEffect->pNode;
        ASSERT_NE(nullptr, burst);
        EXPECT_TRUE(burst->isVisible());
        EXPECT_EQ(vector3df(0, 550, 0), burst->getPosition()) << "100 above its mouth";
        int shown = 0, outFrames = 0;
        while (spear.m_nState == CActor_Spear_Short::STATE_OUT && outFrames < 100) {
            World::frame(spear, c.mode.ms);
            ++outFrames;
            shown += burst->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(600 / (int)c.mode.ms + 1, outFrames) << "until more than 600 ms";
        EXPECT_EQ(300 / (int)c.mode.ms, shown);
        // The withdrawal covers as much as the stab; the next stab ends at 450 again.
        for (size_t f = 0; f + 1 < c.stab.size(); ++f)
            World::frame(spear, c.mode.ms);
        const float withdrawn = spear.m_vPosition.Y;
        EXPECT_EQ(450.0f - c.stab[c.stab.size() - 2], withdrawn);
        World::frame(spear, c.mode.ms);
        EXPECT_EQ(CActor_Spear_Short::STATE_IN, spear.m_nState);
        EXPECT_EQ(withdrawn, spear.m_vPosition.Y) << "it stays where the withdrawal left it";
        while (spear.m_nState != CActor_Spear_Short::STATE_OUT)
            World::frame(spear, c.mode.ms);
        EXPECT_EQ(450.0f, spear.m_vPosition.Y);
    }
}

TEST(ShortSpear, HurtsAHeroWithin200WhoseChestItsTipHasPassed)
{
    struct Case {
        const char* what;
        int mode;
        std::array<int, 3> at;
        vector3df hero;
    } cases[] = {
        {"hanging, the hero right below", CActor_Spear_Short::MODE_DOWN, {0, 1000, 0}, {0, 0, 0}},
        {"standing, the hero beside", CActor_Spear_Short::MODE_UP, {0, 0, 0}, {150, 0, 0}},
        {"standing, the hero 250 aside", CActor_Spear_Short::MODE_UP, {0, 0, 0}, {250, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        CActor_Spear_Short& spear = ShortSpear(w, c.mode, c.at, 0, 200, 400);
        w.hero->m_vPosition = c.hero;
        int hitFrames = 0;
        for (int f = 0; f < 150; ++f) {
            const size_t before = w.hero->hits.size();
            World::frame(spear, 30.0f);
            const vector3df& p = spear.m_vPosition;
            const float across = std::sqrt((p.X - c.hero.X) * (p.X - c.hero.X) + (p.Z - c.hero.Z) * (p.Z - c.hero.Z));
            const float beyondChest = spear.m_vDirection.dotProduct(p - (c.hero + vector3df(0, 400, 0)));
            EXPECT_EQ(across < 200.0f && beyondChest > 0.0f, w.hero->hits.size() > before) << f;
            hitFrames += w.hero->hits.size() > before ? 1 : 0;
        }
        EXPECT_EQ(c.hero.X < 200.0f, hitFrames > 0);
    }
    World w;
    CActor_Spear_Short& spear = ShortSpear(w, CActor_Spear_Short::MODE_UP, {0, 0, 0}, 0, 200, 400);
    w.hero->attackable = false;
    w.hero->m_vPosition = vector3df(0, 0, 0);
    for (int f = 0; f < 20; ++f)
        World::frame(spear);
    EXPECT_TRUE(w.hero->hits.empty());
}

TEST(ShortSpear, OutOfViewItFreezesInItsPhase)
{
    World w;
    CActor_Spear_Short& spear = w.one<CActor_Spear_Short>(Record(192, {0, 0, 0}, {0, 1, 0, 100, 100}));
    EXPECT_EQ(CActor_Spear_Short::STATE_FIRST_WAIT, spear.m_nState);
    for (int f = 0; f < 20; ++f)
        World::frame(spear);
    EXPECT_EQ(CActor_Spear_Short::STATE_FIRST_WAIT, spear.m_nState);
    EXPECT_EQ(0.0f, spear.m_fTimer);
    World::inView(spear);
    World::frame(spear);
    EXPECT_EQ(CActor_Spear_Short::STATE_STAB, spear.m_nState);
}

} // namespace traptest
