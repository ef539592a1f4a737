// The throwing villager: its throw frames, state entries, the fire-brand
// villager's blast, its save record; and the thrown stone's flight on a
// small stage, its landing, blinking and the hit it gives the hero.

#include "EnemyTestWorld.h"

#include "CBackGround.h"
#include "CTavrixPhysics.h"
#include "LevelWriter.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace enemytest;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

class ThrowingVillager : public Scripted<CEnemy_VillagerRange> {
public:
    // The id is recorded before the branch, so casts also lists throws that make no actor. Only
    // with real set does the villager's own method run, and that needs a stage with an actors
    // list, as StoneWorld has.
    CActorBase* CreateCaster(int id, void* param) override
    {
        casts.push_back(id);
        return real ? CEnemy_VillagerRange::CreateCaster(id, param) : nullptr;
    }
    bool real = false;
    std::vector<int> casts;
};

struct ThrowWorld {
    World w;
    Timeline timeline;
    ThrowingVillager v;
    Target target;

    // Type and timeline are in place before Initialize runs; the target is given afterwards. The
    // default 29 is the stone thrower and 209 the fire-brand villager.
    explicit ThrowWorld(int type = 29)
    {
        w.wire(v, {10, 0, 1, -1, 0, 0, 3000, 100});
        v.m_nType = type;
        v.m_pTimeline = &timeline;
        v.Initialize();
        v.m_pTarget = &target;
    }
    // The timeline is a member of this struct, so the villager lets go of it before its own
    // destructor runs.
    ~ThrowWorld() { v.m_pTimeline = nullptr; }
};

TEST(RangedVillager, TheThrowBoxExistsOnFrames147To149)
{
    // Frames are turned into milliseconds at 30 per second with whole-number division: 147 gives
    // 4900 and 149 gives 4966, cut from 4966.67. The box must still be there at that slightly
    // early time, and frames 146 and 150 show that both ends are closed.
    for (int frame : {146, 147, 148, 149, 150}) {
        ThrowWorld t;
        t.v.m_nRotY = 32768;
        t.timeline.jumpTo(frame * 1000 / 30);
        aabbox3df* box = t.v.GetAttackBox();
        const bool expected = frame >= 147 && frame <= 149;
        ASSERT_EQ(expected, box != nullptr) << frame;
        if (box) {
            // With a facing of 32768 the villager looks along +z, so the box lies in front of it
            // at a positive Z. Its width is twice the half width times the scale, about 126.26.
            EXPECT_NEAR(285.631f, box->getCenter().Z, 0.01f);
            EXPECT_NEAR(209.462f, box->getCenter().Y, 0.01f);
            EXPECT_NEAR(2 * 24.9649f * 2.52865f, box->MaxEdge.X - box->MinEdge.X, 0.01f);
        }
    }
}

TEST(RangedVillager, SetUpSleepsWithTheThrowingBrainAndStatesPlayTheirClips)
{
    {
        // The braces end this world before the cases below build theirs.
        ThrowWorld t;
        EXPECT_EQ(0, t.v.m_nEnemyState);
        EXPECT_EQ(3000.0f, t.v.m_fChaseRadius);
    }
    struct Case {
        // For state 13 the arg picks both the clip and the speed. A speed of -999 stands for a
        // state entry that leaves the speed alone.
        int state, arg, clip, speed;
    } cases[] = {
        {1, 0, 0, -999}, {5, 0, 2, 0}, {10, 0, 9, -999}, {11, 0, 1, -999}, {12, 0, 3, -999},
        {13, 0, 4, -10}, {13, 1, 5, -60},  {13, 4, 6, 0},     {13, 5, 9, -999},
    };
    for (const Case& c : cases) {
        ThrowWorld u;
        // 17 is a speed that no row expects, so an entry that wrongly set the speed to 0 would
        // show.
        u.v.m_nSpeed = 17;
        u.v.SetEnemyState(c.state, c.arg);
        EXPECT_EQ(c.clip, u.v.clips.back()) << c.state << "/" << c.arg;
        EXPECT_EQ(c.speed == -999 ? 17 : c.speed, u.v.m_nSpeed) << c.state << "/" << c.arg;
    }
    // A style-3 flight turns it away from the hero's facing.
    ThrowWorld u; // one game at a time: the loop's worlds are gone
    u.target.m_nRotY = 1000;
    u.v.SetEnemyState(13, 3);
    // The hero's facing plus half a turn: 1000 + 32768 = 33768. The speed of -48 then carries the
    // villager backwards.
    EXPECT_EQ(33768, u.v.m_nRotY);
    EXPECT_EQ(-48, u.v.m_nSpeed);
}

TEST(RangedVillager, TheFireBrandVillagerThrowsBrandsAndBlowsUpOnceNextToTheHero)
{
    ThrowWorld t(209);
    t.v.SetVisiable(true);
    t.v.m_nEnemyState = 5;
    // Frame 148 lies in the middle of the throw frames, so the attack box exists and the brain
    // throws in its first update.
    t.timeline.jumpTo(148 * 1000 / 30);
    t.target.m_vPosition.set(0, 0, -3000);
    // Only the brain runs here, which keeps the throw apart from the blast that the whole Update
    // brings further down.
    t.v.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(std::vector<int>{9984}, t.v.casts);
    // At a distance of 499 the villager goes off. The hero gets a hit of kind 5 with damage 0, and
    // the villager itself enters state 13.
    t.target.m_vPosition.set(0, 0, -499);
    t.v.Update();
    ASSERT_EQ(1u, t.target.hits.size());
    EXPECT_EQ(5, t.target.hits[0].kind);
    EXPECT_EQ(0, t.target.hits[0].damage);
    EXPECT_EQ(13, t.v.m_nEnemyState);
    EXPECT_EQ(300.0f, t.v.m_fFlySpeed);
    // Dying, it hits no more and its flight goes on.
    t.v.Update();
    EXPECT_EQ(1u, t.target.hits.size());
    EXPECT_EQ(13, t.v.m_nEnemyState);
    EXPECT_GT(t.v.m_fFlyHeight, 0.0f); // a new blast would put the body back on the ground
}

TEST(RangedVillager, TheSaveRecordRefreshesOnlyTheLifeAndRevivesLivingVillagers)
{
    unsigned char bytes[20];
    int size = 0;
    {
        ThrowWorld t;
        // Each pair of fields gets different values, so the bytes show which one was written: the
        // saved place (1, 2, 3) and not the current (5, 6, 7), and 0 from m_nSaveActive and not 1
        // from m_bActive.
        t.v.m_vPosition.set(5, 6, 7);
        t.v.m_vSavePos.set(1, 2, 3);
        t.v.m_nSaveActive = 0;
        t.v.m_bActive = 1;
        t.v.PROPERTY_SET(0, 8);
        t.v.Save(bytes, &size);
    }
    EXPECT_EQ(20, size);
    // In little-endian order: the life 8 as an int, a zero int, then 1.0, 2.0 and 3.0 as floats,
    // five values of four bytes each.
    unsigned char expected[20] = {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40};
    EXPECT_EQ(0, std::memcmp(expected, bytes, 20));
    struct Case {
        int life;
        bool revived;
    } cases[] = {{8, true}, {1, true}, {0, false}, {-100, false}};
    // Life alone decides the revival, since the record's second int is 0 in each row. A life of 0
    // or less leaves the villager inactive, and -100 reads back as 0.
    for (const Case& c : cases) {
        ThrowWorld u;
        unsigned char record[20];
        std::memcpy(record, bytes, 20);
        for (int i = 0; i < 4; ++i)
            record[i] = (unsigned char)((unsigned)c.life >> (8 * i));
        // Only the life bytes are replaced, lowest byte first. The cast to unsigned keeps the
        // shift of a negative life well defined: -100 becomes 9C FF FF FF.
        u.v.Load(record, &size);
        EXPECT_EQ(c.revived, u.v.IsActivate()) << c.life;
        EXPECT_EQ(c.revived ? c.life : 0, u.v.PROPERTY_GET(0)) << c.life;
        if (c.revived) {
            EXPECT_EQ(vector3df(1, 2, 3), u.v.m_vPosition);
        }
    }
}

// A stage with a flat floor, an actors list and a hero that takes hits.
struct StoneWorld {
    World w;
    Timeline timeline;
    CActor_Hero hero;
    ThrowingVillager* v = new ThrowingVillager; // owned by the actors manager

    StoneWorld()
    {
        // The order matters: the floor's physics and the level are loaded and the actors list is
        // started before the villager is put into that list by hand at the end.
        CAIManager* ai = w.ai;
        fixtures::PhysicsFile stage;
        fixtures::PhysMesh floor;
        floor.floor(-8000, -8000, 8000, 8000, 0);
        stage.meshes.push_back(floor);
        const fixtures::Bytes phy = stage.bytes();
        ai->m_pBackGround->m_pPhysics = new CTavrixPhysics(ai->m_pBackGround);
        EXPECT_EQ(0, ai->m_pBackGround->m_pPhysics->LoadPhysicsFromMemory(phy.data(), phy.size(), 0, 0));
        fixtures::Bytes level = fixtures::LevelWriter().application({}).bytes();
        EXPECT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        CActorsManager& actors = *ai->m_pActorsManager;
        actors.StartLoadActorsFromGameObjectManager();
        SetSettingInt(w.game->m_Setting, SETTING_DIFFICULTY, 1);
        hero.m_pAIManager = ai;
        hero.m_pGame = w.game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        hero.m_pProperties = new int[1]{100};
        hero.m_nPropertyCount = 1;
        hero.m_fFrameTime = 66.6667f;
        hero.state = HERO_STATE_WAIT;
        actors.m_pHero = &hero;
        w.wire(*v, {10, 0, 1, -1, 0, 0, 3000, 100});
        v->m_nType = 29;
        v->m_pTimeline = &timeline;
        v->Initialize();
        v->real = true;
        v->m_nRotY = 32768; // faces +z
        // The villager goes into the next free slot, and both counts rise with it so that they
        // agree with the list.
        actors.m_ppActors[actors.m_nActorCount++] = v;
        ++actors.m_nTempActorCount;
    }
    // w is declared first and so destroyed last, and the villager goes with its actors manager. By
    // then the timeline member is gone, so the pointer is cleared here.
    ~StoneWorld() { v->m_pTimeline = nullptr; }

    /// Throws at target from the throw box and returns the stone.
    CActor_Stone* throwAt(CActorBase* target)
    {
        // The timeline must stand on a throw frame and GetAttackBox must run before the cast,
        // because the stone starts from that box. The stone's frame time is set by hand, as the
        // tests call its Update directly.
        v->m_pTarget = target;
        timeline.jumpTo(148 * 1000 / 30);
        v->GetAttackBox();
        CActor_Stone* stone = dynamic_cast<CActor_Stone*>(v->CreateCaster(9999, nullptr));
        EXPECT_NE(nullptr, stone);
        if (stone)
            stone->m_fFrameTime = 66.6667f;
        return stone;
    }
    /// Throws at a mark 1500 ahead of the villager, with the hero far away.
    CActor_Stone* throwAtMark()
    {
        // The hero is 50000 away, so nothing but the floor can end the flight. The mark serves as
        // an aim only and is in no actors list.
        hero.m_vPosition = hero.curPosition = vector3df(0, 0, 50000);
        mark.m_vPosition.set(0, 0, 1500);
        return throwAt(&mark);
    }

    Target mark;
};

TEST(Stone, FliesThroughTheAimPointLandsBlinksAndIsGone)
{
    StoneWorld s;
    CActor_Stone* stone = s.throwAtMark();
    ASSERT_NE(nullptr, stone);
    // The aim is 200 above the target's position, not at its feet.
    EXPECT_EQ(vector3df(0, 200, 1500), stone->m_vAimPoint);
    EXPECT_NEAR(285.631f, stone->m_vPosition.Z, 0.01f); // from the throw box
    float nearest = 1e9f;
    int frames = 0;
    for (; frames < 200 && !stone->m_bLanded; ++frames) {
        stone->Update();
        nearest = std::min(nearest, (stone->m_vPosition - stone->m_vAimPoint).getLength());
    }
    ASSERT_TRUE(stone->m_bLanded);
    // The position is sampled once per update, so the stone steps past the aim point rather than
    // onto it; a nearest sample below 120 counts as through.
    EXPECT_LT(nearest, 120.0f);
    // It comes to rest 10 above the floor at 0, and beyond Z 1500, since it was still in the air
    // at the aim point.
    EXPECT_FLOAT_EQ(10.0f, stone->m_vPosition.Y);
    EXPECT_GT(stone->m_vPosition.Z, 1500.0f);
    const vector3df rest = stone->m_vPosition;
    // Thirty updates of 66.6667 ms make about two seconds. The stone is active through them
    // without moving, and the next update retires it.
    for (int i = 0; i < 30; ++i)
        stone->Update();
    EXPECT_TRUE(stone->IsActivate());
    EXPECT_EQ(rest, stone->m_vPosition);
    stone->Update();
    EXPECT_FALSE(stone->IsActivate());
    EXPECT_EQ(100, s.hero.m_nLife);
}

TEST(Stone, AThrownStoneStaysInTheActorListWhileItFlies)
{
    StoneWorld s;
    CActor_Stone* stone = s.throwAtMark();
    ASSERT_NE(nullptr, stone);
    CActorsManager& actors = *s.w.ai->m_pActorsManager;
    // A new actor is appended, so the stone sits in the last slot. The updates go through the
    // manager here, which would drop it from the list if it were retired.
    const int slot = actors.m_nActorCount - 1;
    ASSERT_EQ(stone, actors.FindActor(slot));
    const float z = stone->m_vPosition.Z;
    for (int frame = 0; frame < 5; ++frame)
        actors.UpdateTempActors(66.6667f);
    ASSERT_EQ(stone, actors.FindActor(slot));
    EXPECT_TRUE(stone->IsActivate());
    EXPECT_FALSE(stone->m_bLanded);
    EXPECT_GT(stone->m_vPosition.Z, z);
}

TEST(Stone, AStoneThatMeetsTheHeroHurtsHimAndIsGone)
{
    StoneWorld s;
    s.hero.m_vPosition = s.hero.curPosition = vector3df(0, 0, 1500);
    CActor_Stone* stone = s.throwAt(&s.hero);
    ASSERT_NE(nullptr, stone);
    // The loop also stops at a landing. A stone that missed would then still be active and fail
    // the check below.
    for (int i = 0; i < 200 && stone->IsActivate() && !stone->m_bLanded; ++i)
        stone->Update();
    EXPECT_FALSE(stone->IsActivate());
    EXPECT_EQ(90, s.hero.m_nLife);
    // The hit of 10 is credited to the stone itself and not to the villager that threw it.
    EXPECT_EQ(stone, s.hero.lastAttacker);
}

} // namespace
