// The prison switch and its door: which roars flip the switch, its script
// running once per flip cycle and opening the door, the roar button it asks
// for, the door's slam crushing the hero on every frame of it, the body on
// the gate's "Dummy01", and which saved records each puts back.

#include "CActor_PrisonDoor.h"
#include "CActor_PrisonSwitch.h"
#include "DoorTestWorld.h"

#include <cstring>

namespace doortest {
namespace {

enum { SWITCH = 0, DOOR = 1 };

/// A switch at the origin whose on-activate script (0) opens a door 3000
/// along z; the door starts open with start mode 101, else shut.
struct Prison {
    Stage s;
    CActor_PrisonSwitch* sw = nullptr;
    CActor_PrisonDoor* door = nullptr;

    explicit Prison(int doorStart = 0, int fpsMode = 0) : s(fpsMode)
    {
        fixtures::LevelActor lever = Record(114, {0, 0, 0});
        lever.events = {OwnEvent(4, 0)};
        fixtures::LevelActor gate = Record(113, {0, 0, 3000}, {0, 0, doorStart});
        gate.events = {OwnEvent(5, 1)};
        // Script 1, the door's on-deactivate script, frees the switch again.
        s.w.load({lever, gate}, {}, {Script(0, {CallActor(DOOR, 0, {1})}), Script(1, {CallActor(SWITCH, 0, {0})})});
        sw = &s.w.at<CActor_PrisonSwitch>(SWITCH);
        door = &s.w.at<CActor_PrisonDoor>(DOOR);
        s.watch(*sw);
    }
    /// Puts the hero distance in front of the switch, turned from facing it by turn.
    void heroAt(float distance, int turn)
    {
        s.w.hero->m_vPosition = sw->m_vPosition + vector3df(0, 0, -distance);
        sw->CalculateToHeroDistance();
        s.w.hero->m_nRotY = (sw->m_nAngleToHero + 0x8000 + turn) & 0xFFFF;
    }
    void frame() { s.frame({sw, door}); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

TEST(PrisonSwitch, ARoarFlipsItFromAQuarterTurnOffAndFromCloserThanTwoThousand)
{
    struct Case {
        float distance;
        int turn;
        bool flips;
    } cases[] = {
        {1000, 0, true},        {1000, 0x3FFF, true},  {1000, -0x3FFF, true}, {1000, 0x4000, false},
        {1000, -0x4000, false}, {1999, 0, true},       {2000, 0, false},      {1000, 0x8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " turned " << c.turn);
        Prison p;
        p.heroAt(c.distance, c.turn);
        p.s.w.actors().CheckRoarByHero();
        EXPECT_EQ(c.flips ? CActor_PrisonSwitch::STATE_FLIPPING : CActor_PrisonSwitch::STATE_IDLE, p.sw->m_nState);
    }
}

TEST(PrisonSwitch, ItsScriptOpensTheDoorOncePerFlipCycleHoweverOftenTheHeroRoars)
{
    Prison p;
    EXPECT_EQ(CActor_PrisonDoor::STATE_SHUT, p.door->m_nState);
    p.heroAt(500, 0);
    p.s.w.actors().CheckRoarByHero();
    // The flip plays its second (17 frames of 60 ms); the next frame the
    // lever is flipped, and the one after that its script runs.
    p.frames(17);
    EXPECT_EQ(CActor_PrisonSwitch::STATE_FLIPPING, p.sw->m_nState);
    p.frame();
    EXPECT_EQ(CActor_PrisonSwitch::STATE_FLIPPED, p.sw->m_nState);
    EXPECT_EQ(CActor_PrisonDoor::STATE_SHUT, p.door->m_nState);
    p.frame();
    EXPECT_EQ(CActor_PrisonDoor::STATE_OPENING, p.door->m_nState);
    EXPECT_FALSE(p.sw->IsChestActor()) << "a flipped switch cannot be grabbed";
    p.frames(20);
    EXPECT_EQ(CActor_PrisonDoor::STATE_OPEN, p.door->m_nState);

    // Another roar flips the lever again but runs no script: the door stays open.
    p.s.w.actors().CheckRoarByHero();
    EXPECT_EQ(CActor_PrisonSwitch::STATE_FLIPPING, p.sw->m_nState);
    p.frames(40);
    EXPECT_EQ(CActor_PrisonSwitch::STATE_FLIPPED, p.sw->m_nState);
    EXPECT_EQ(CActor_PrisonDoor::STATE_OPEN, p.door->m_nState);

    // Freed by a script, the switch's next flip runs it once more.
    p.sw->ExecuteMethod(0, 1, std::vector<int>{5}.data());
    EXPECT_EQ(CActor_PrisonSwitch::STATE_IDLE, p.sw->m_nState);
    EXPECT_TRUE(p.sw->IsChestActor());
    p.s.w.actors().CheckRoarByHero();
    p.frames(19);
    EXPECT_EQ(CActor_PrisonDoor::STATE_OPENING, p.door->m_nState);
}

TEST(PrisonSwitch, TheHerosWrenchFlipsItAsTheRoarDoes)
{
    Prison p;
    p.heroAt(400, 0);
    // The hero grabs the lever (0) and turns it (1).
    p.sw->EnterState(CActor_PrisonSwitch::STATE_IDLE);
    p.sw->EnterState(CActor_PrisonSwitch::STATE_FLIPPING);
    p.frames(19);
    EXPECT_EQ(CActor_PrisonDoor::STATE_OPENING, p.door->m_nState);
    EXPECT_EQ(500.0f, p.sw->GetChestSize());
    EXPECT_EQ(2, p.sw->m_nChestKind) << "grabbed from in front";
}

TEST(PrisonSwitch, AsksForTheRoarButtonWhileTheHeroFacesItAtRest)
{
    struct Case {
        float distance;
        int turn;
        int state;
        bool asks;
    } cases[] = {
        {1000, 0, CActor_PrisonSwitch::STATE_IDLE, true},
        {1000, 0, CActor_PrisonSwitch::STATE_FLIPPING, true},
        {1000, 0, CActor_PrisonSwitch::STATE_FLIPPED, false},
        {2500, 0, CActor_PrisonSwitch::STATE_IDLE, false},
        {1000, 0x6000, CActor_PrisonSwitch::STATE_IDLE, false},
    };
    for (const Case& c : cases) {
        Prison p;
        p.heroAt(c.distance, c.turn);
        p.sw->m_nState = c.state;
        p.sw->m_bEventFired = true;
        p.s.pad().m_bButton3Request = 0;
        p.frame();
        EXPECT_EQ(c.asks ? 1 : 0, p.s.pad().m_bButton3Request) << c.distance << " " << c.state;
    }
    // Out of the camera's view the switch does nothing.
    Prison p;
    p.heroAt(1000, 0);
    p.s.seen = 0;
    p.s.pad().m_bButton3Request = 0;
    p.frame();
    EXPECT_EQ(0, p.s.pad().m_bButton3Request);
}

TEST(PrisonDoor, TheSlamCrushesTheHeroInTheGateOnEveryFrameOfItAndThenRunsItsScript)
{
    Prison p(CActor_PrisonDoor::START_OPEN);
    CActor_PrisonDoor& door = *p.door;
    EXPECT_EQ(CActor_PrisonDoor::STATE_OPEN, door.m_nState);
    // The lever was flipped long ago.
    p.sw->m_nState = CActor_PrisonSwitch::STATE_FLIPPED;
    p.sw->m_bEventFired = true;
    // The hero stands in the gate.
    p.s.w.hero->m_vPosition = door.m_vPosition;
    door.METHOD_ACTIVATE(2);
    EXPECT_EQ(CActor_PrisonDoor::STATE_SLAMMING, door.m_nState);
    // The slam's clip of 1000 ms ends after 17 frames of 60 ms; the 18th
    // frame shuts the door, and crushes too.
    p.frames(17);
    EXPECT_EQ(CActor_PrisonDoor::STATE_SLAMMING, door.m_nState);
    p.frame();
    EXPECT_EQ(CActor_PrisonDoor::STATE_SHUT, door.m_nState);
    ASSERT_EQ(18u, p.s.w.hero->hits.size());
    for (const ATTACK_PARAM& hit : p.s.w.hero->hits) {
        EXPECT_EQ(7, hit.kind);
        EXPECT_EQ(1000, hit.damage);
        EXPECT_EQ(&door, hit.attacker);
    }
    EXPECT_EQ(1, p.s.w.hero->asked.back());
    // Its on-deactivate script freed the switch.
    EXPECT_EQ(CActor_PrisonSwitch::STATE_IDLE, p.sw->m_nState);
    // Shut, it crushes no more.
    p.frames(3);
    EXPECT_EQ(18u, p.s.w.hero->hits.size());
}

TEST(PrisonDoor, AHeroWhoCannotBeHitOrStandsAsideIsNotCrushed)
{
    for (bool attackable : {false, true}) {
        Prison p(CActor_PrisonDoor::START_OPEN);
        p.s.w.hero->attackable = attackable;
        // Beside the gate when attackable: clear of its 1400 half width either way.
        p.s.w.hero->m_vPosition = p.door->m_vPosition + (attackable ? vector3df(1500, 0, 1500) : vector3df());
        p.sw->m_bEventFired = true;
        p.door->METHOD_ACTIVATE(2);
        p.frames(18);
        EXPECT_TRUE(p.s.w.hero->hits.empty()) << attackable;
    }
}

TEST(PrisonDoor, ItsBodyFollowsTheGatesDummy)
{
    Prison p;
    CActor_PrisonDoor& door = *p.door;
    ASSERT_NE(nullptr, door.m_pPhysicsGeom);
    EXPECT_EQ(door.m_vPosition + vector3df(0, 1000, 0), door.m_pPhysicsGeom->m_vPosition);
    // The opening lifts the gate's dummy; the body goes with it.
    Stage::node(door, "Dummy01")->setPosition(vector3df(0, 2600, 0));
    door.METHOD_ACTIVATE(1);
    p.frame();
    EXPECT_EQ(door.m_vPosition + vector3df(0, 2600, 0), door.m_pPhysicsGeom->m_vPosition);
    const zoz::core::aabbox3df* box = door.GetAttackBox();
    ASSERT_NE(nullptr, box);
    EXPECT_FLOAT_EQ(2600.0f - 1500.0f, box->MinEdge.Y);
    EXPECT_FLOAT_EQ(2600.0f + 1500.0f, box->MaxEdge.Y);
}

TEST(PrisonDoor, OnlyAShutDoorOrAnOpenDoorThatStartsOpenIsRestored)
{
    struct Case {
        int start, saved;
        bool restored;
    } cases[] = {
        {0, CActor_PrisonDoor::STATE_SHUT, true},
        {CActor_PrisonDoor::START_OPEN, CActor_PrisonDoor::STATE_SHUT, true},
        {CActor_PrisonDoor::START_OPEN, CActor_PrisonDoor::STATE_OPEN, true},
        {0, CActor_PrisonDoor::STATE_OPEN, false},
        {0, CActor_PrisonDoor::STATE_OPENING, false},
        {CActor_PrisonDoor::START_OPEN, CActor_PrisonDoor::STATE_SLAMMING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " saved " << c.saved);
        Prison p(c.start);
        CActor_PrisonDoor& door = *p.door;
        door.EnterState(c.saved);
        unsigned char record[20];
        int size = 0;
        door.Save(record, &size);
        ASSERT_EQ(20, size);
        const unsigned char expected[20] = {0, 0, 0, 0, (unsigned char)c.saved};
        EXPECT_EQ(0, std::memcmp(expected, record, 20)) << "the state and four zero words";
        // Something else happens to the door, then the record comes back.
        const int other = c.saved == CActor_PrisonDoor::STATE_OPENING ? CActor_PrisonDoor::STATE_SLAMMING
                                                                      : CActor_PrisonDoor::STATE_OPENING;
        door.EnterState(other);
        door.SetActive(false);
        size = 20;
        door.Load(record, &size);
        EXPECT_EQ(20, size);
        EXPECT_EQ(c.restored ? c.saved : other, door.m_nState);
        EXPECT_EQ(c.restored, door.IsActivate());
    }
}

TEST(PrisonSwitch, OnlyASwitchSavedAtRestIsPutBackWhereItStood)
{
    Prison p;
    CActor_PrisonSwitch& sw = *p.sw;
    sw.m_vPosition = vector3df(10, 20, 30);
    unsigned char atRest[20], flipped[20];
    int size = 0;
    sw.Save(atRest, &size);
    ASSERT_EQ(20, size);
    EXPECT_EQ(0, StatusRecordInt(atRest, 0));
    EXPECT_EQ(0, StatusRecordInt(atRest, 1));
    EXPECT_EQ(vector3df(10, 20, 30),
              vector3df(StatusRecordFloat(atRest, 2), StatusRecordFloat(atRest, 3), StatusRecordFloat(atRest, 4)));
    sw.EnterState(CActor_PrisonSwitch::STATE_FLIPPED);
    sw.m_bEventFired = true;
    sw.Save(flipped, &size);

    sw.m_vPosition = vector3df(500, 0, 0);
    size = 20;
    sw.Load(flipped, &size);
    EXPECT_EQ(CActor_PrisonSwitch::STATE_FLIPPED, sw.m_nState) << "a flipped record changes nothing";
    EXPECT_TRUE(sw.m_bEventFired);
    size = 20;
    sw.Load(atRest, &size);
    EXPECT_EQ(20, size);
    EXPECT_EQ(CActor_PrisonSwitch::STATE_IDLE, sw.m_nState);
    EXPECT_FALSE(sw.m_bEventFired);
    EXPECT_EQ(vector3df(10, 20, 30), sw.m_vPosition);
    EXPECT_TRUE(sw.IsActivate());
    EXPECT_FALSE(sw.IsVisiable()) << "hidden until the camera sees it again";
    // A record cut short, or placing the switch at no finite point, is refused.
    size = 19;
    sw.Load(atRest, &size);
    EXPECT_EQ(-1, size);
    for (float bad : {INFINITY, -INFINITY, NAN}) {
        unsigned char nowhere[20];
        std::memcpy(nowhere, atRest, 20);
        SetStatusRecordFloat(nowhere, 3, bad);
        sw.m_vPosition = vector3df(7, 8, 9);
        sw.EnterState(CActor_PrisonSwitch::STATE_FLIPPED);
        size = 20;
        sw.Load(nowhere, &size);
        EXPECT_EQ(-1, size) << bad;
        EXPECT_EQ(vector3df(7, 8, 9), sw.m_vPosition);
        EXPECT_EQ(CActor_PrisonSwitch::STATE_FLIPPED, sw.m_nState);
    }
}

} // namespace
} // namespace doortest
