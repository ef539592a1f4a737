// The lightning witch: her shielded drift, the mark she puts where the hero
// stood, the two ground waves and the bolt that follows, the hits she takes
// and those she repels, and the witch an emitter sends down, in both frame
// modes.

#include "CActor_WeaponGuitarSound.h"
#include "ComponentTestWorld.h"
#include "ISceneNode.h"

namespace componenttest {

namespace {

const char* const kWitchModel = "Actors/attackwitch01_anim.bdae";

/// A placed witch at the origin with life 30 and a heart; her hand 300 up.
CEnemy_WitchAttack& Witch(World& w, int life = 30)
{
    // The hand node is listed under the model's name before the witch is made from her record, so
    // the model already has its hand when she is set up.
    w.nodes[kWitchModel] = {{"Dummy01", {0, 300, 0}}};
    CEnemy_WitchAttack& witch = w.one<CEnemy_WitchAttack>(Record(107, {0, 0, 0}, {life, 1, 1, -1, 0}));
    World::inView(witch);
    return witch;
}

} // namespace

TEST(LightningWitch, SheHoversAboveHerRecordAndDriftsShieldedUntilSheHasMarkedTheHero)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_WitchAttack& witch = Witch(w);
        EXPECT_EQ(500.0f, witch.m_vPosition.Y) << "raised 500 over her record";
        ASSERT_NE(nullptr, witch.m_pPhysicsGeom);
        // The record lies at height 0, so 0 + 500 gives her position and 500 + 500 her body.
        // Anything measured against her must allow for these two different heights.
        EXPECT_EQ(1000.0f, witch.m_pPhysicsGeom->m_vPosition.Y) << "her body a further 500 up";
        EXPECT_EQ(CEnemy_WitchAttack::Wait, witch.m_nState);
        w.hero->m_vPosition = vector3df(2000, 0, 0);
        w.step(witch);
        EXPECT_EQ(CEnemy_WitchAttack::Drift, witch.m_nState);
        EXPECT_EQ(1, witch.m_bAuraShown);
        EXPECT_TRUE(witch.m_Aura.pNode->isVisible());
        EXPECT_EQ(0, witch.m_bFirstDrift);
        EXPECT_GE(witch.m_nStateTimer, 3000) << "the first drift starts part way through";

        // She marks the hero where he stands 500 ms before the drift ends,
        // and does not follow him when he moves on.
        ASSERT_GE(w.stepUntil(witch, [&] { return witch.m_bTargetMarked != 0; }), 0);
        // Copied now because the hero is moved further down; the later checks need the place he
        // held when she marked him.
        const vector3df marked = w.hero->m_vPosition;
        EXPECT_EQ(marked, witch.m_vTargetPoint);
        // (A first drift that started late enough is over in that very update.)
        if (witch.m_nState == CEnemy_WitchAttack::Drift) {
            // The two bounds pin the mark to the end of the drift: in a drift of 5000 ms the timer
            // would have to read 4500 to 4999.
            EXPECT_GE(witch.m_nStateTimer, witch.m_nStateDuration - 500);
            EXPECT_LT(witch.m_nStateTimer, witch.m_nStateDuration);
            EXPECT_TRUE(witch.m_Marker.pNode->isVisible());
            // He moves 500 along x and z, so a target point that followed him would no longer
            // equal the copy.
            w.hero->m_vPosition = vector3df(2500, 0, 500);
            ASSERT_GT(w.stepUntil(witch, [&] { return witch.m_nState == CEnemy_WitchAttack::Wave; }), 0);
        }
        EXPECT_EQ(CEnemy_WitchAttack::Wave, witch.m_nState);
        EXPECT_EQ(marked, witch.m_vTargetPoint);
        EXPECT_FALSE(witch.m_Marker.pNode->isVisible());
        EXPECT_EQ(0, witch.m_bAuraShown);
        EXPECT_EQ(500.0f, witch.m_vPosition.Y) << "she drifts level";
    }
}

TEST(LightningWitch, WithTheHeroNeverNearSheDriftsOnAndMarksHimAtOnceWhenHeComes)
{
    World w;
    w.floor();
    CEnemy_WitchAttack& witch = Witch(w);
    w.hero->m_vPosition = vector3df(9000, 0, 0);
    // The run is longer than a drift. Running out of time does not end the drift by itself;
    // without a mark she stays in it.
    w.run(witch, 12000);
    EXPECT_EQ(CEnemy_WitchAttack::Drift, witch.m_nState);
    EXPECT_EQ(0, witch.m_bTargetMarked);
    // She hovers at 500, so the -500 puts him at floor height, 1000 to her side.
    w.hero->m_vPosition = witch.m_vPosition + vector3df(1000, -500, 0);
    w.step(witch);
    EXPECT_EQ(1, witch.m_bTargetMarked);
    // One update sets the mark and the next leaves the drift, whose time has long run out, so this
    // late mark comes without the usual 500 ms of warning.
    w.step(witch);
    EXPECT_EQ(CEnemy_WitchAttack::Wave, witch.m_nState);
}

TEST(LightningWitch, TwoGroundWavesThenABoltThatHurtsTheHeroOnItsLineEveryUpdate)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_WitchAttack& witch = Witch(w);
        w.hero->m_vPosition = vector3df(1500, 0, 0);
        // The blows she strikes herself; the waves' spiral bolts strike their own.
        const auto strikes = [&] {
            size_t n = 0;
            // The spiral bolts report their hits to the same list under another attacker, so the
            // count goes by attacker. It is taken afresh from the whole list each time, and
            // clearing the list sets it back to 0.
            for (const auto& hit : w.hero->hits)
                n += hit.attacker == &witch ? 1 : 0;
            return n;
        };
        ASSERT_GT(w.stepUntil(witch, [&] { return witch.m_nState == CEnemy_WitchAttack::Wave; }), 0);
        EXPECT_EQ(1, witch.m_nWaveCount);
        // The wave runs as a spiral bolt of the ground-wave kind.
        ASSERT_GE(w.stepUntil(witch, [&] { return !objecttest::Spawned<CActor_WeaponGuitarSound>(w).empty(); }), 0);
        EXPECT_EQ(CActor_WeaponGuitarSound::KIND_GROUND_WAVE,
                  objecttest::Spawned<CActor_WeaponGuitarSound>(w).front()->m_nKind);
        // The second wave begins without leaving the Wave state, so the wait is on the counter; a
        // wait on the state would be met at once.
        ASSERT_GT(w.stepUntil(witch, [&] { return witch.m_nWaveCount == 2; }), 0);
        EXPECT_EQ(CEnemy_WitchAttack::Wave, witch.m_nState);
        ASSERT_GT(w.stepUntil(witch, [&] { return witch.m_nState == CEnemy_WitchAttack::Bolt; }), 0);
        EXPECT_EQ(2, witch.m_nWaveCount) << "two waves, then the bolt";
        EXPECT_EQ(0u, strikes()) << "the waves are the spiral bolts' to deal";
        // With the list emptied, hits[0] below is the bolt's first strike and the totals of 1 and
        // 3 belong to the bolt alone.
        w.hero->hits.clear();

        // 500 ms into the cast the bolt strikes from her hand to the mark.
        const int untilStrike = w.stepUntil(witch, [&] { return witch.m_bBoltActive != 0; });
        ASSERT_GT(untilStrike, 0);
        EXPECT_TRUE(witch.m_Bolt.pNode->isVisible());
        EXPECT_TRUE(witch.m_Patch.pNode->isVisible());
        EXPECT_EQ(witch.m_vTargetPoint + vector3df(0, 30, 0), witch.m_Patch.pNode->getPosition());
        EXPECT_EQ(1u, strikes()) << "he stands on the mark";
        w.step(witch);
        w.step(witch);
        // One strike came in the update that lit the bolt and one in each of the two updates
        // since: 1 + 2 = 3.
        EXPECT_EQ(3u, strikes());
        EXPECT_EQ(0, w.hero->hits[0].kind);
        EXPECT_EQ(10, w.hero->hits[0].damage);
        EXPECT_EQ(&witch, w.hero->hits[0].attacker);
        // Off the line: nothing.
        w.hero->m_vPosition = vector3df(1500, 0, 2000);
        w.step(witch);
        EXPECT_EQ(3u, strikes());
        // The bolt state lasts 3000 ms (from its start, the strike's update
        // not counted): the updates after the one that entered it.
        const int ms = (int)w.ms();
        const int frames = w.stepUntil(witch, [&] { return witch.m_nState == CEnemy_WitchAttack::Rest; });
        // The 3 stands for the updates stepped by hand since the strike, two with the hero on the
        // line and one with him off it. At 50 ms an update the sum would be 3000 / 50 + 1 = 61. A
        // further step added above must be added here too.
        EXPECT_EQ(3000 / ms + 1, untilStrike + 3 + frames);
        EXPECT_FALSE(witch.m_Bolt.pNode->isVisible());
        EXPECT_FALSE(witch.m_Patch.pNode->isVisible());
        EXPECT_EQ(0, witch.m_bBoltActive);
        // More than 3000 / ms - 1 means that the rest takes 3000 ms of updates or longer: 60 or
        // more at 50 ms each.
        ASSERT_GT(w.stepUntil(witch, [&] { return witch.m_nState == CEnemy_WitchAttack::Drift; }), 3000 / ms - 1);
    }
}

TEST(LightningWitch, SheRepelsHitsWhileDriftingIgnoresStompsAndVanishesUnderAKind18Hit)
{
    struct Case {
        const char* name;
        int state;
        int kind, damage;
        // What BeAttacked returns. It is true just for a hit that takes life and leaves her alive;
        // a repelled or ignored hit and a killing one both give false, so the state and life
        // columns tell those apart.
        bool hurt;
        int stateAfter;
        int lifeAfter;
        // Whether the repelled blow sends the hero into state 19. The stomp is ignored without
        // this, though it does no harm either.
        bool heroThrown;
        size_t rewards;
        int defeats;
    };
    // Kind 18 differs twice: it gets through the shield of the drift, and as the last hit it leads
    // to Vanish, with no reward and no defeat, where a plain blow leads to Fly with one of each.
    const Case cases[] = {
        {"a blow while drifting", CEnemy_WitchAttack::Drift, 0, 10, false, CEnemy_WitchAttack::Drift, 30, true, 0, 0},
        {"a stomp while resting", CEnemy_WitchAttack::Rest, 3, 10, false, CEnemy_WitchAttack::Rest, 30, false, 0, 0},
        {"a blow while resting", CEnemy_WitchAttack::Rest, 0, 10, true, CEnemy_WitchAttack::Hurt, 20, false, 0, 0},
        {"kind 18 while drifting", CEnemy_WitchAttack::Drift, 18, 10, true, CEnemy_WitchAttack::Hurt, 20, false, 0,
         0},
        {"the last blow", CEnemy_WitchAttack::Rest, 0, 30, false, CEnemy_WitchAttack::Fly, 0, false, 1, 1},
        {"a last kind 18", CEnemy_WitchAttack::Rest, 18, 30, false, CEnemy_WitchAttack::Vanish, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.floor();
        CEnemy_WitchAttack& witch = Witch(w);
        w.hero->m_vPosition = vector3df(-4000, 0, 0);
        // Entered directly so that each row starts in its own state, without playing through the
        // drift, waves and bolt first.
        witch.EnterState(c.state);
        ATTACK_PARAM hit = Blow(c.damage, w.hero, c.kind);
        EXPECT_EQ(c.hurt, witch.BeAttacked(&hit));
        EXPECT_EQ(c.stateAfter, witch.m_nState);
        EXPECT_EQ(c.lifeAfter, witch.Property(0));
        EXPECT_EQ(c.heroThrown ? 1u : 0u, w.hero->states.size());
        if (c.heroThrown) {
            EXPECT_EQ(19, w.hero->states[0].state);
        }
        EXPECT_EQ(c.rewards, w.awards().size());
        // The result is not checked because the first four rows leave her alive. For the last two
        // the wait lets her death run to its end, so the defeats are counted after it.
        w.stepUntil(witch, [&] { return !witch.IsActivate(); }, 20000);
        EXPECT_EQ(c.defeats, w.defeats());
        if (c.stateAfter == CEnemy_WitchAttack::Vanish) {
            EXPECT_FALSE(witch.IsActivate());
            EXPECT_EQ(nullptr, witch.m_pPhysicsGeom);
        }
    }
}

TEST(LightningWitch, AWitchSentDownAtRunTimeDescendsToHerHoverHeightAndKeepsNoRecord)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        w.load({});
        auto* witch = dynamic_cast<CEnemy_WitchAttack*>(w.actors().CreateTempActor(107));
        ASSERT_NE(nullptr, witch);
        witch->InitForCreate(vector3df(0, 0, 0));
        witch->InitEx();
        int height = 3000;
        // The start height is handed over by pointer as the state's argument and becomes her hover
        // height, which the descent then lowers.
        witch->EnterState(CEnemy_WitchAttack::Descend, &height);
        EXPECT_EQ(3000, witch->m_nHoverHeight);
        w.hero->m_vPosition = vector3df(2000, 0, 0);
        int frames = 0;
        // The limit of 100 frames ends the loop if she never leaves the descent, and the count
        // below then fails instead of the test hanging.
        while (witch->m_nState == CEnemy_WitchAttack::Descend && frames < 100) {
            w.stageFrame();
            ++frames;
        }
        // After 25 updates the height is 3000 - 2500 = 500, which is not yet below 500. The 26th
        // makes it 400, which ends the descent, and the height is set back to exactly 500.
        EXPECT_EQ(26, frames) << "100 an update, until below 500";
        EXPECT_EQ(500, witch->m_nHoverHeight);
        EXPECT_EQ(CEnemy_WitchAttack::Drift, witch->m_nState);
        EXPECT_EQ(500.0f, witch->m_vBodyPoint.Y);
        // Starts at -1 so that a Save which left the size alone could not pass for one that wrote
        // 0.
        int size = -1;
        witch->Save(nullptr, &size);
        EXPECT_EQ(0, size);
        unsigned char record[20] = {};
        // Load is offered 20 bytes and must report 0 of them used, matching the empty record that
        // Save gives.
        size = 20;
        witch->Load(record, &size);
        EXPECT_EQ(0, size);
        EXPECT_EQ(CEnemy_WitchAttack::Drift, witch->m_nState) << "not restored";
    }
}

} // namespace componenttest
