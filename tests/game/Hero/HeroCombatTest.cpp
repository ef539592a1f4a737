// The hero's attack and hurt boxes, the combo against a test actor, the hits
// he takes by difficulty, his invulnerability, fainting, death and the
// respawn at the checkpoint.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CTavrixPhysics.h"
#include "CVectorHelper.h"
#include "FloorMesh.h"
#include "ITimelineController.h"
#include "LevelWriter.h"
#include "Memory.h"
#include "SettingBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// A clip controller whose time the test sets.
class TestTimeline : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32) override {}
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return -1; }
    void setScale(zoz::f32 s) override { scale = s; }
    zoz::f32 getScale() const override { return scale; }
    float scale = 1.0f;
};

class CombatHero : public CActor_Hero {
public:
    std::set<int> held, pressed;
    bool clipEnded = false;
    std::vector<int> animations;
    CTavrixPhysics* world = nullptr;

    CTavrixPhysics* GetCollisionWorld() override { return world ? world : CActor_Hero::GetCollisionWorld(); }
    bool IsKeyHold(int key) override { return held.count(key) != 0; }
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }
    float GetStickAngle() override { return -1.0f; }
    bool IsAnimationEnd() override { return clipEnded; }
    void SetCurrentAnimation(int id, bool) override
    {
        animations.push_back(id);
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
};

// An actor with a fixed body box that records the attacks it takes.
class Dummy : public CActorBase {
public:
    zoz::core::aabbox3df body;
    std::vector<ATTACK_PARAM> hits;
    bool enemy = true;
    Dummy() { m_bActive = 1; m_bVisible = true; }
    bool IsEnemy() override { return enemy; }
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    zoz::core::aabbox3df* GetBeAttackBox() override { return &body; }
    bool BeAttacked(ATTACK_PARAM* a) override
    {
        hits.push_back(*a);
        return true;
    }
};

struct CombatWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    TestTimeline* timeline = new TestTimeline;
    CombatHero hero;

    explicit CombatWorld(int fpsMode = 0)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        ai->m_nAIFPSMode = fpsMode;
        std::memset(game->m_Setting, 0, sizeof game->m_Setting);
        SetSettingInt(game->m_Setting, SETTING_DIFFICULTY, 1);
        SetSettingInt(game->m_Setting, SETTING_LIVES, 3);
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        // Life, the three punches, the air attacks, the dash and spin, the stomp.
        hero.m_pProperties = new int[7]{100, 15, 20, 30, 25, 35, 10};
        hero.m_nPropertyCount = 7;
        hero.m_fFrameTime = 66.6667f;
        hero.m_pTimeline = timeline;
        hero.UpdateConstantWithAIFPSMode();
        hero.runSpeed = 100;
        hero.hurtPushSpeed = 40;
        hero.state = HERO_STATE_WAIT;
    }
    ~CombatWorld()
    {
        hero.m_pTimeline = nullptr;
        timeline->drop();
    }

    // Puts actors into the actors manager's list, which owns them.
    void addActors(std::initializer_list<CActorBase*> actors)
    {
        CActorsManager& m = *ai->m_pActorsManager;
        if (!m.m_ppActors) {
            fixtures::Bytes level = fixtures::LevelWriter().application({}).bytes();
            ASSERT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
            m.StartLoadActorsFromGameObjectManager();
        }
        for (CActorBase* a : actors) {
            m.m_ppActors[m.m_nActorCount++] = a;
            ++m.m_nTempActorCount;
        }
    }

    void at(int ms) { timeline->jumpTo(ms); }

    void frame()
    {
        hero.m_nAnimTime += 66;
        hero.UpdateControlInfo();
        hero.UpdateState();
    }
};

void expectBox(const zoz::core::aabbox3df& want, const zoz::core::aabbox3df* got)
{
    ASSERT_NE(nullptr, got);
    EXPECT_NEAR(want.MinEdge.X, got->MinEdge.X, 0.01f);
    EXPECT_NEAR(want.MinEdge.Y, got->MinEdge.Y, 0.01f);
    EXPECT_NEAR(want.MinEdge.Z, got->MinEdge.Z, 0.01f);
    EXPECT_NEAR(want.MaxEdge.X, got->MaxEdge.X, 0.01f);
    EXPECT_NEAR(want.MaxEdge.Y, got->MaxEdge.Y, 0.01f);
    EXPECT_NEAR(want.MaxEdge.Z, got->MaxEdge.Z, 0.01f);
}

const float kHalf = 55.5646f;

// The box of one row before any turn: centre ± 55.5646 × scale.
zoz::core::aabbox3df rowBox(float cx, float cy, float cz, float sx, float sy, float sz)
{
    return zoz::core::aabbox3df(cx - kHalf * sx, cy - kHalf * sy, cz - kHalf * sz, cx + kHalf * sx,
                                cy + kHalf * sy, cz + kHalf * sz);
}

zoz::core::aabbox3df moved(zoz::core::aabbox3df b, float x, float y, float z)
{
    b.MinEdge += zoz::core::vector3df(x, y, z);
    b.MaxEdge += zoz::core::vector3df(x, y, z);
    return b;
}

TEST(HeroCombat, AttackBoxFollowsTheFrameOfTheTimeline)
{
    const zoz::core::aabbox3df first = rowBox(6.537f, 206.63f, 207.31f, 0.9869f, 0.9869f, 2.287f);
    const zoz::core::aabbox3df spin = rowBox(6.537f, 230.69f, -1.84f, 3.6181f, 3.6181f, 3.6181f);
    // Frame 244's box is 65 wide on x and z: moved by 40 on both, not widened.
    const zoz::core::aabbox3df thin = moved(rowBox(6.537f, 222.26f, 110.18f, 0.5892f, 0.93f, 0.5892f), 40, 0, 40);
    // Facing 0 turns by 180 degrees: x and z change sign.
    const zoz::core::aabbox3df firstTurned(-first.MaxEdge.X, first.MinEdge.Y, -first.MaxEdge.Z, -first.MinEdge.X,
                                           first.MaxEdge.Y, -first.MinEdge.Z);
    struct Case {
        const char* name;
        int ms;
        int state;
        int yaw;
        bool box;
        zoz::core::aabbox3df want;
    } cases[] = {
        {"6266 ms is frame 188, the first row", 6266, HERO_STATE_HIT, 0x8000, true, first},
        {"6249 ms is frame 187: no row", 6249, HERO_STATE_HIT, 0x8000, false, {}},
        {"frame 191 lies between rows", 6366, HERO_STATE_HIT, 0x8000, false, {}},
        {"turned with the facing", 6266, HERO_STATE_HIT, 0, true, firstTurned},
        {"a thin box moves by 40", 8117, HERO_STATE_HIT, 0x8000, true, thin},
        {"the spin's box ignores the facing", 50767, HERO_STATE_SPIN, 0x1234, true, spin},
        {"the dash's box ignores the facing", 6266, HERO_STATE_DASH, 0, true, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld w;
        w.hero.state = c.state;
        w.hero.m_nRotY = c.yaw;
        w.hero.curPosition.set(1000, 50, -300);
        w.at(c.ms);
        zoz::core::aabbox3df* box = w.hero.GetAttackBox();
        if (!c.box) {
            EXPECT_EQ(nullptr, box);
            continue;
        }
        expectBox(moved(c.want, 1000, 50, -300), box);
    }
    CombatWorld w;
    w.hero.m_pTimeline = nullptr;
    EXPECT_EQ(nullptr, w.hero.GetAttackBox()) << "no clip controller, no box";
}

TEST(HeroCombat, HurtBoxTurnsWithTheHeroInEveryState)
{
    struct Case {
        int yaw, state;
        zoz::core::aabbox3df want;
    } cases[] = {
        {0x8000, HERO_STATE_WAIT, {-200, 0, -70, 200, 300, 70}},
        {0x0000, HERO_STATE_WAIT, {-200, 0, -70, 200, 300, 70}},
        {0x4000, HERO_STATE_WAIT, {-70, 0, -200, 70, 300, 200}},
        {0x4000, HERO_STATE_SPIN, {-70, 0, -200, 70, 300, 200}},
        {0xC000, HERO_STATE_DASH, {-70, 0, -200, 70, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        CombatWorld w;
        w.hero.state = c.state;
        w.hero.m_nRotY = c.yaw;
        w.hero.curPosition.set(10, 20, 30);
        expectBox(moved(c.want, 10, 20, 30), w.hero.GetBeAttackBox());
    }
}

TEST(HeroCombat, DamageByDifficultyAndTheReaction)
{
    struct Case {
        const char* name;
        int difficulty, kind, damage;
        int lifeLost;
        int state, animation;
    } cases[] = {
        {"normal", 1, 1, 15, 15, HERO_STATE_HURT, 10},
        {"easy takes 10 off", 0, 1, 25, 15, HERO_STATE_HURT, 10},
        {"easy never below 10", 0, 1, 15, 10, HERO_STATE_HURT, 10},
        {"easy on a scratch", 0, 1, 5, 10, HERO_STATE_HURT, 10},
        {"hard doubles", 2, 1, 15, 30, HERO_STATE_HURT, 10},
        {"kind 11 is 10 whatever it says", 1, 11, 50, 10, HERO_STATE_HURT, 10},
        {"kind 11 doubled on hard", 2, 11, 50, 20, HERO_STATE_HURT, 10},
        {"kind 5 pushes", 1, 5, 15, 15, HERO_STATE_HURT, 37},
        {"kind 14 burns the seat without its own loss", 1, 14, 15, 15, HERO_STATE_HURTHIP, 176},
    };
    for (int mode : {0, 1})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CombatWorld w(mode);
            SetSettingInt(w.game->m_Setting, SETTING_DIFFICULTY, c.difficulty);
            Dummy villain;
            ATTACK_PARAM hit;
            hit.kind = c.kind;
            hit.damage = c.damage;
            hit.attacker = &villain;
            EXPECT_TRUE(w.hero.BeAttacked(&hit));
            EXPECT_EQ(100 - c.lifeLost, w.hero.m_nLife);
            EXPECT_EQ(100 - c.lifeLost, w.hero.PROPERTY_GET(0));
            EXPECT_EQ(c.state, w.hero.state);
            EXPECT_EQ(c.animation, w.hero.animations.back());
            EXPECT_EQ(&villain, w.hero.lastAttacker);
            EXPECT_EQ(mode == 1 ? 32 : 16, w.hero.invulnerableFrames);
            // A second hit while invulnerable changes nothing.
            EXPECT_TRUE(w.hero.BeAttacked(&hit));
            EXPECT_EQ(100 - c.lifeLost, w.hero.m_nLife);
        }
}

TEST(HeroCombat, LifeAndDamageAtTheEndsOfTheIntRangeStayThere)
{
    struct Case {
        const char* name;
        int difficulty, life, damage;
        bool survives;
        int lifeAfter;
    } cases[] = {
        {"hard doubles the largest blow", 2, 100, INT_MAX, false, 0},
        {"easy takes 10 off the most negative blow", 0, 100, INT_MIN, true, 90},
        {"the most negative blow on the largest life", 1, INT_MAX, INT_MIN, true, INT_MAX},
        {"a blow on the most negative life", 1, INT_MIN, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld w;
        SetSettingInt(w.game->m_Setting, SETTING_DIFFICULTY, c.difficulty);
        w.hero.m_nLife = c.life;
        w.hero.PROPERTY_SET(0, c.life);
        ATTACK_PARAM hit;
        hit.kind = 1;
        hit.damage = c.damage;
        EXPECT_EQ(c.survives, w.hero.BeAttacked(&hit));
        EXPECT_EQ(c.lifeAfter, w.hero.m_nLife);
        EXPECT_EQ(c.lifeAfter, w.hero.PROPERTY_GET(0));
        EXPECT_EQ(c.survives ? HERO_STATE_HURT : HERO_STATE_DIE, w.hero.state);
    }
}

TEST(HeroCombat, HitsThatAreDroppedAndTheFaint)
{
    struct Case {
        const char* name;
        int heroType, state, kind, attackerType;
        int invulnerable;
        bool answer;
        int lifeAfter, stateAfter;
    } cases[] = {
        {"dying", 1, HERO_STATE_DIE, 1, 0, 0, true, 100, HERO_STATE_DIE},
        {"invulnerable", 1, HERO_STATE_WAIT, 1, 0, 5, true, 100, HERO_STATE_WAIT},
        {"still counting below zero", 1, HERO_STATE_WAIT, 1, 0, -1, true, 100, HERO_STATE_WAIT},
        {"catching", 1, HERO_STATE_CATCH, 1, 0, 0, true, 100, HERO_STATE_CATCH},
        {"whirling", 1, HERO_STATE_WHIRL, 1, 0, 0, true, 100, HERO_STATE_WHIRL},
        {"bound", 1, HERO_STATE_BEBOUND, 1, 0, 0, true, 100, HERO_STATE_BEBOUND},
        {"bound, by the binder's blow", 1, HERO_STATE_BEBOUND, 15, 0, 0, true, 80, HERO_STATE_HURT},
        {"the cart rides through a barrel", 174, HERO_STATE_RUN, 1, 209, 0, true, 100, HERO_STATE_RUN},
        {"the hero does not", 1, HERO_STATE_RUN, 1, 209, 0, true, 80, HERO_STATE_HURT},
        {"kind 17 at full life faints", 1, HERO_STATE_RUN, 17, 0, 0, false, 100, HERO_STATE_FAINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld w;
        w.hero.m_nType = c.heroType;
        w.hero.state = c.state;
        w.hero.invulnerableFrames = c.invulnerable;
        Dummy attacker;
        attacker.m_nType = c.attackerType;
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = 20;
        hit.attacker = &attacker;
        EXPECT_EQ(c.answer, w.hero.BeAttacked(&hit));
        EXPECT_EQ(c.lifeAfter, w.hero.m_nLife);
        EXPECT_EQ(c.stateAfter, w.hero.state);
    }
}

TEST(HeroCombat, HitsOnTheRopeTheBalanceAndTheWall)
{
    struct Case {
        const char* name;
        int state, subState, balanceKind, hanging;
        int subAfter, animation; // animation -1: none played
    } cases[] = {
        {"rope", HERO_STATE_ROPE, 0, 0, 0, 7, 136},
        {"rope while already hurt", HERO_STATE_ROPE, 7, 0, 0, 7, -1},
        {"bridge", HERO_STATE_BALANCE, 0, 0, 0, 5, 10},
        {"bridge while falling off", HERO_STATE_BALANCE, 8, 0, 0, 8, -1},
        {"ledge, hanging", HERO_STATE_BALANCE, 0, 1, 1, 10, 156},
        {"ledge, standing", HERO_STATE_BALANCE, 0, 1, 0, 10, 155},
        {"ledge, pulling up", HERO_STATE_BALANCE, 12, 1, 1, 15, 155},
        {"climbing wall", HERO_STATE_CLIMBWALL, 0, 0, 0, 3, 10},
        {"climbing wall, falling", HERO_STATE_CLIMBWALL, 4, 0, 0, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld w;
        w.hero.state = c.state;
        w.hero.subState = c.subState;
        w.hero.balanceKind = c.balanceKind;
        w.hero.ledgeHanging = c.hanging;
        ATTACK_PARAM hit;
        hit.kind = 1;
        hit.damage = 10;
        EXPECT_TRUE(w.hero.BeAttacked(&hit));
        EXPECT_EQ(c.state, w.hero.state);
        EXPECT_EQ(c.subAfter, w.hero.subState);
        EXPECT_EQ(c.animation, w.hero.animations.empty() ? -1 : w.hero.animations.back());
        EXPECT_EQ(90, w.hero.m_nLife);
    }
}

TEST(HeroCombat, WhoCanAttackTheHero)
{
    struct Case {
        int state, invulnerable;
        bool byHeroSide, byOthers;
    } cases[] = {
        {HERO_STATE_WAIT, 0, true, true},
        {HERO_STATE_WAIT, 3, true, false},
        {HERO_STATE_DIE, 0, false, false},
        {HERO_STATE_ROAR, 0, true, false},
        {HERO_STATE_HURT, 0, true, false},
        {HERO_STATE_WEAPONATTACK, 0, true, false},
        {HERO_STATE_HURTHIP, 0, true, false},
        {HERO_STATE_JUMP, -2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CombatWorld w;
        w.hero.state = c.state;
        w.hero.invulnerableFrames = c.invulnerable;
        EXPECT_EQ(c.byHeroSide, w.hero.IsAttackAble(1));
        EXPECT_EQ(c.byOthers, w.hero.IsAttackAble(0));
    }
}

// The combo against an actor standing in front of the hero: the first punch
// hurts only in the frames the table gives it, the hit-stop slows the clip,
// and the third punch comes only while the second's hit-stop runs.
TEST(HeroCombat, TheComboHitsATestActorByFrame)
{
    CombatWorld w;
    Dummy* villain = new Dummy;
    // Facing 0x8000 the punches reach toward +z, 150 to 330 ahead.
    villain->body = zoz::core::aabbox3df(-50, 0, 300, 50, 300, 400);
    w.addActors({villain});
    w.hero.m_nRotY = w.hero.moveHeading = w.hero.targetHeading = 0x8000;
    w.hero.SetState(HERO_STATE_HIT);
    EXPECT_EQ(4, w.hero.animations.back());

    w.at(6249); // frame 187: nothing yet
    w.frame();
    EXPECT_TRUE(villain->hits.empty());
    w.at(6266); // frame 188: the fist
    w.frame();
    ASSERT_EQ(1u, villain->hits.size());
    EXPECT_EQ(1, villain->hits[0].kind);
    EXPECT_EQ(15, villain->hits[0].damage);
    EXPECT_EQ(&w.hero, villain->hits[0].attacker);
    EXPECT_EQ(1, w.hero.comboHit);
    EXPECT_EQ(8, w.hero.slowDownFrames);
    EXPECT_FLOAT_EQ(0.3f, w.timeline->scale);
    w.at(6300); // frame 189: already hit by this punch
    w.frame();
    EXPECT_EQ(1u, villain->hits.size());

    // The attack key queues the next punch; the early chain point starts it.
    w.hero.pressed = {1};
    w.hero.attackTime = 270;
    w.frame();
    EXPECT_EQ(1, w.hero.comboIndex);
    EXPECT_EQ(5, w.hero.animations.back());
    w.hero.pressed.clear();
    w.at(7466); // frame 224: the second punch's row
    w.frame();
    ASSERT_EQ(2u, villain->hits.size());
    EXPECT_EQ(20, villain->hits[1].damage);

    // While its hit-stop runs the second punch leads to the third.
    w.hero.pressed = {1};
    w.hero.attackTime = 340;
    w.frame();
    EXPECT_EQ(2, w.hero.comboIndex);
    EXPECT_EQ(6, w.hero.animations.back());
}

TEST(HeroCombat, AMissedSecondPunchRestartsTheCombo)
{
    CombatWorld w;
    w.hero.comboIndex = 1;
    w.hero.state = HERO_STATE_HIT;
    w.hero.slowDownFrames = 0;
    w.hero.pressed = {1};
    w.hero.attackTime = 340;
    w.at(0);
    w.frame();
    EXPECT_EQ(0, w.hero.comboIndex);
    EXPECT_EQ(4, w.hero.animations.back());
    // Without the key the punch ends into Wait.
    w.hero.pressed.clear();
    w.hero.attackTime = 100;
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
}

// The third punch needs the second to have hit: the hit-stop still counting
// when the chain comes may be the first punch's, which outlasts the start of
// the second. Both ways into the next punch, from the punch itself and from
// Wait, follow the same rule.
TEST(HeroCombat, TheThirdPunchFollowsOnlyASecondThatHit)
{
    struct Case {
        const char* name;
        bool fromWait;
        int secondHit;
        int hitStopLeft;
        int nextPunch; // comboIndex of the punch that starts
    };
    const Case cases[] = {
        {"chain, second hit, its hit-stop runs", false, 1, 5, 2},
        {"chain, second missed, the first's hit-stop runs", false, 0, 5, 0},
        {"chain, second hit, hit-stop over", false, 1, 0, 0},
        {"from Wait, second hit, its hit-stop runs", true, 1, 5, 2},
        {"from Wait, second missed, the first's hit-stop runs", true, 0, 5, 0},
        {"from Wait, second hit, hit-stop over", true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld w;
        w.hero.state = c.fromWait ? HERO_STATE_WAIT : HERO_STATE_HIT;
        w.hero.comboIndex = 1;
        w.hero.comboHit = c.secondHit;
        w.hero.slowDownFrames = c.hitStopLeft;
        w.hero.attackTime = c.fromWait ? 100 : 340;
        w.hero.pressed = {1};
        w.at(0);
        w.frame();
        EXPECT_EQ(HERO_STATE_HIT, w.hero.state);
        EXPECT_EQ(c.nextPunch, w.hero.comboIndex);
        ASSERT_FALSE(w.hero.animations.empty());
        EXPECT_EQ(c.nextPunch == 2 ? 6 : 4, w.hero.animations.back());
    }
}

// What a punch of the combo hits: anything, except in the second punch when
// the case has it miss. It stands for whatever is in reach; the hero never
// aims at it.
class PunchBag : public Dummy {
public:
    const CActor_Hero* hero = nullptr;
    bool secondHits = true;
    PunchBag()
    {
        m_bVisible = false;
        body = zoz::core::aabbox3df(-100000, -100000, -100000, 100000, 100000, 100000);
    }
    bool IsAttackAble(ATTACKTER_TYPE) override { return hero->comboIndex != 1 || secondHits; }
};

// The actor the punches aim at. Its body lies out of reach, so only the bag
// is hit. A dying one (the first punch killed it) can no longer be hit but
// is still active.
class AimedAt : public Dummy {
public:
    bool dying = false;
    AimedAt() { body = zoz::core::aabbox3df(0, 100000, 0, 1, 100001, 1); }
    bool IsAttackAble(ATTACKTER_TYPE) override { return !dying; }
};

enum class Aim { Ahead, Passed, Dying, None };

struct ComboCase {
    const char* name;
    Aim aim;
    bool secondHits;
    int fpsMode;
    float frameMs;
    int punches;       // punches thrown before the combo starts over
    float distance[3]; // distance each punch carries the hero along his heading
};

struct ComboRun {
    int punches = 0;
    float distance[3] = {};
    float fastest = 0;  // the largest speed of a frame, per 15 Hz frame (speed / ts)
    float furthest = 0; // the furthest the hero got along his heading
};

// Where each punch's clip starts on the timeline, so that its attack row
// (frames 188, 224 and 244) comes about 200 ms into the punch: the first
// punch's hit-stop then still runs when the second reaches its chain point.
int punchClipStart(int animation)
{
    switch (animation) {
    case 4: return 6066;
    case 5: return 7266;
    default: return 7933;
    }
}

const float kAimAhead = 600;
const float kAimBehind = -400;

// The hero holds the hit button on a flat floor, facing +z; he aims at the
// case's actor and throws punches until the combo starts over.
ComboRun holdTheHitButton(const ComboCase& c)
{
    ComboRun run;
    CombatWorld w(c.fpsMode);
    CTavrixPhysics world{nullptr};
    const fixtures::Bytes floor = fixtures::PhysicsFile({Floor(-10000, -10000, 10000, 10000)}, {}).bytes();
    EXPECT_EQ(0, world.LoadPhysicsFromMemory(floor.data(), floor.size(), 0, 0));
    CombatHero& hero = w.hero;
    hero.world = &world;
    hero.m_fFrameTime = c.frameMs;
    const float ts = hero.GetCurFrameUseTimeScaleFactor();
    const int step = (int)c.frameMs;

    PunchBag* bag = new PunchBag;
    bag->hero = &hero;
    bag->secondHits = c.secondHits;
    w.addActors({bag});
    const zoz::core::vector3df forward = CVectorHelper::Vec3FromDegreeAndLen(1.0f, 0x8000);
    AimedAt* aim = nullptr;
    if (c.aim != Aim::None) {
        aim = new AimedAt;
        aim->dying = c.aim == Aim::Dying;
        if (aim->dying)
            aim->m_nLife = 0;
        aim->m_vPosition = forward * (c.aim == Aim::Passed ? kAimBehind : kAimAhead);
        // The heading toward it that a punch's start turns the hero to.
        aim->m_nAngleToHero = 0;
        w.addActors({aim});
    }

    hero.m_vPosition = hero.curPosition = zoz::core::vector3df(0, 0, 0);
    hero.PutOnGround();
    hero.m_nRotY = hero.moveHeading = hero.targetHeading = 0x8000;
    hero.comboIndex = 0;
    hero.comboSoundPending = 1;
    hero.SetState(HERO_STATE_HIT);
    hero.attackTarget = aim;
    hero.held = {1};
    hero.pressed = {1};
    for (int frame = 0; frame < 200; ++frame) {
        hero.m_nAnimTime += step;
        w.at(punchClipStart(hero.m_nCurAnimation) + hero.m_nAnimTime);
        hero.clipEnded = hero.m_nAnimTime >= 1000;
        const float before = hero.curPosition.dotProduct(forward);
        hero.UpdateControlInfo();
        hero.UpdateState();
        hero.UpdateSlowDown();
        hero.MoveHero();
        hero.pressed.clear();
        EXPECT_EQ(HERO_STATE_HIT, hero.state);
        if (hero.state != HERO_STATE_HIT)
            break;
        // The combo starts over with a first punch: the case is done.
        if (hero.comboIndex == 0 && hero.animations.size() > 1)
            break;
        run.punches = (int)hero.animations.size();
        const float along = hero.curPosition.dotProduct(forward);
        run.distance[std::min(hero.comboIndex, 2)] += along - before;
        run.fastest = std::max(run.fastest, hero.speed / ts);
        run.furthest = std::max(run.furthest, along);
    }
    return run;
}

// Holding the hit button: the distance each punch carries the hero, whether
// he aims at an actor ahead, one he has passed, one the first punch killed
// or at nothing, with the second punch hitting or missing, in both frame
// modes. The approach to the aimed-at actor adds to a punch's own lunge at
// most the approach cap (40 per 15 Hz frame), never builds up from frame to
// frame, never takes the hero past an actor ahead and never carries him on
// away from one behind; a missed second punch ends the combo.
TEST(HeroCombat, TheDistanceEachPunchCarriesTheHero)
{
    const ComboCase cases[] = {
        {"ahead, second hits, 66 ms", Aim::Ahead, true, 0, 66.6667f, 3, {146, 232.37, 220.99}},
        {"ahead, second misses, 66 ms", Aim::Ahead, false, 0, 66.6667f, 2, {146, 330.16, 0}},
        {"passed, second hits, 66 ms", Aim::Passed, true, 0, 66.6667f, 3, {30, 78, 157}},
        {"passed, second misses, 66 ms", Aim::Passed, false, 0, 66.6667f, 2, {30, 120, 0}},
        {"dying, second hits, 66 ms", Aim::Dying, true, 0, 66.6667f, 3, {146, 232.37, 220.99}},
        {"dying, second misses, 66 ms", Aim::Dying, false, 0, 66.6667f, 2, {146, 330.16, 0}},
        {"none, second hits, 66 ms", Aim::None, true, 0, 66.6667f, 3, {30, 78, 157}},
        {"none, second misses, 66 ms", Aim::None, false, 0, 66.6667f, 2, {30, 120, 0}},
        {"ahead, second hits, 30 ms", Aim::Ahead, true, 1, 30.0f, 3, {198.45, 251.69, 162.18}},
        {"ahead, second misses, 30 ms", Aim::Ahead, false, 1, 30.0f, 2, {198.45, 291.46, 0}},
        {"passed, second hits, 30 ms", Aim::Passed, true, 1, 30.0f, 3, {74.25, 108, 128.7}},
        {"passed, second misses, 30 ms", Aim::Passed, false, 1, 30.0f, 2, {74.25, 108, 0}},
        {"dying, second hits, 30 ms", Aim::Dying, true, 1, 30.0f, 3, {198.45, 251.69, 162.18}},
        {"dying, second misses, 30 ms", Aim::Dying, false, 1, 30.0f, 2, {198.45, 291.46, 0}},
        {"none, second hits, 30 ms", Aim::None, true, 1, 30.0f, 3, {74.25, 108, 128.7}},
        {"none, second misses, 30 ms", Aim::None, false, 1, 30.0f, 2, {74.25, 108, 0}},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ComboRun run = holdTheHitButton(c);
        EXPECT_EQ(c.punches, run.punches);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.distance[i], run.distance[i], 0.5f) << "punch " << i + 1;
        // The fastest punch's own lunge (60) and the approach cap (40).
        EXPECT_LE(run.fastest, 100.01f);
        // He ends beside an actor ahead: only a punch's own lunge, never the
        // approach, may take him a step past it.
        if (c.aim == Aim::Ahead || c.aim == Aim::Dying) {
            EXPECT_LT(run.furthest, kAimAhead + 20);
        }
    }
}

TEST(HeroCombat, ThePunchTurnsTowardTheBestTarget)
{
    CombatWorld w;
    Dummy* behind = new Dummy;
    Dummy* ahead = new Dummy;
    Dummy* far = new Dummy;
    // m_nAngleToHero points from the actor to the hero.
    behind->m_fDistanceToHero = 300;
    behind->m_nAngleToHero = 0x0000; // the hero looks at it along 0x8000
    ahead->m_fDistanceToHero = 500;
    ahead->m_nAngleToHero = 0x7000; // looked at along 0xF000
    far->m_fDistanceToHero = 900;
    far->m_nAngleToHero = 0x8000;
    w.addActors({behind, ahead, far});
    w.hero.moveHeading = 0xE000;
    w.hero.SetState(HERO_STATE_HIT);
    EXPECT_EQ(ahead, w.hero.attackTarget);
    EXPECT_EQ(0xF000, w.hero.moveHeading);
    EXPECT_EQ(0xF000, w.hero.targetHeading);
    EXPECT_EQ(0, w.hero.faceTargetRequest);
}

TEST(HeroCombat, TheRoarFacesTheNearestScaredActor)
{
    CombatWorld w;
    CActor_Ogres* ogre = new CActor_Ogres;
    ogre->m_nType = 186;
    ogre->m_bActive = 1;
    ogre->m_bVisible = true;
    ogre->m_fDistanceToHero = 1500;
    ogre->m_vPosition.set(1500, 0, 0);
    Dummy* crate = new Dummy; // not scareable
    crate->m_fDistanceToHero = 100;
    crate->m_vPosition.set(0, 0, 100);
    w.addActors({ogre, crate});
    int heading = -1;
    ASSERT_TRUE(w.hero.CheckForceFaceForRoar(&heading));
    w.hero.SetState(HERO_STATE_ROAR);
    EXPECT_EQ(heading, w.hero.m_nRotY);
    EXPECT_EQ(heading, w.hero.moveHeading);
    EXPECT_EQ(20, w.hero.animations.back());
    w.frame();
    EXPECT_EQ(CActor_Ogres::STATE_ROUSED, ogre->m_nState) << "the ogre at home heard the roar";
    ogre->m_fDistanceToHero = 2500;
    EXPECT_FALSE(w.hero.CheckForceFaceForRoar(&heading)) << "beyond 2000";
}

TEST(HeroCombat, FaintLastsThreeSecondsOfClockTime)
{
    CombatWorld w;
    ATTACK_PARAM hit;
    hit.kind = 17;
    EXPECT_FALSE(w.hero.BeAttacked(&hit));
    EXPECT_EQ(HERO_STATE_FAINT, w.hero.state);
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(141, w.hero.animations.back()) << "the dizzy loop";
    w.hero.faintStartTime -= 3001;
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
}

TEST(HeroCombat, CheckNeedDieWaitsForTheEndOfAJumpUnlessForced)
{
    struct Case {
        int life, state, subState, force;
        bool dies;
    } cases[] = {
        {10, HERO_STATE_WAIT, 0, 1, false},
        {0, HERO_STATE_WAIT, 0, 0, true},
        {0, HERO_STATE_HIPATTACK, 0, 0, false},
        {0, HERO_STATE_JUMP, 1, 0, false},
        {0, HERO_STATE_JUMP, 0, 0, true},
        {0, HERO_STATE_JUMP, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CombatWorld w;
        w.hero.m_nLife = c.life;
        w.hero.state = c.state;
        w.hero.subState = c.subState;
        EXPECT_EQ(c.dies, w.hero.CheckNeedDie(c.force));
        EXPECT_EQ(c.dies, w.hero.state == HERO_STATE_DIE);
    }
}

TEST(HeroCombat, TheStrikeOutFlingsBackAndLands)
{
    CombatWorld w;
    w.hero.SetState(HERO_STATE_STRIKEOUT, 0x1000);
    w.hero.bodyHeight = 0;
    float highest = 0;
    int frames = 0;
    while (w.hero.subState == 0 && frames++ < 100) {
        w.frame();
        highest = std::max(highest, w.hero.bodyHeight);
        if (w.hero.subState == 0) {
            EXPECT_LT(w.hero.speed, 0.0f) << "flung backwards";
        }
    }
    EXPECT_GT(highest, 100.0f);
    EXPECT_EQ(1, w.hero.subState);
    EXPECT_EQ(33, w.hero.animations.back());
    EXPECT_FLOAT_EQ(2.0f, w.timeline->scale);
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
    EXPECT_FLOAT_EQ(1.0f, w.timeline->scale);
}

// Death: the lethal hit, the fade started when the death clip ends, and the
// respawn once the screen is dark: at the checkpoint, with the checkpoint's
// actor records restored from the status buffers.
class SavingActor : public CActorBase {
public:
    void Save(void* buffer, int* size) override
    {
        *size = 4;
        if (buffer)
            std::memcpy(buffer, &m_nLife, 4);
    }
    void Load(void* buffer, int* size) override
    {
        *size = 4;
        std::memcpy(&m_nLife, buffer, 4);
    }
};

struct RespawnWorld : CombatWorld {
    SavingActor* saver = new SavingActor;
    CBlackScreen* black = nullptr;

    RespawnWorld()
    {
        fixtures::LevelActor heroRecord, other;
        heroRecord.type = 1;
        other.type = 50;
        fixtures::LevelWayPoint start, cp;
        start.name = "CameraStartWayPoint";
        start.next = 1;
        start.position = {0, 0, 0};
        cp.id = 1;
        cp.name = "CP";
        cp.position = {1000, 0, 2000};
        fixtures::Bytes level = fixtures::LevelWriter()
                                    .actors({heroRecord, other})
                                    .wayPoints({start, cp})
                                    .application({})
                                    .bytes();
        EXPECT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        CActorsManager& m = *ai->m_pActorsManager;
        m.StartLoadActorsFromGameObjectManager();
        m.m_ppActors[0] = new CActorBase;
        m.m_ppActors[1] = saver;
        CGameCamera& camera = *ai->m_pGameCamera;
        camera.m_pHero = &hero;
        camera.LoadWP();
        m.InitiaSavedStatusBuffer();
        // The checkpoint's buffers: the other actor had 77 life.
        saver->m_nLife = 77;
        std::vector<unsigned char> block(4);
        std::memcpy(block.data(), &saver->m_nLife, 4);
        m.m_ActorBlocks = block;
        saver->m_nLife = 5;
        camera.m_nLastCheckpoint = 1;
        black = new CBlackScreen(game.get());
        game->m_pBlackScreen = black;
        hero.m_nLife = 30;
        hero.curPosition = hero.m_vPosition = zoz::core::vector3df(5000, 0, 5000);
    }
};

TEST(HeroCombat, DeathFadesOutAndRespawnsAtTheCheckpoint)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        RespawnWorld w;
        w.ai->m_nAIFPSMode = mode;
        ATTACK_PARAM hit;
        hit.kind = 1;
        hit.damage = 40;
        EXPECT_FALSE(w.hero.BeAttacked(&hit));
        EXPECT_EQ(0, w.hero.m_nLife);
        EXPECT_EQ(HERO_STATE_DIE, w.hero.state);
        EXPECT_EQ(8, w.hero.animations.back());
        w.frame();
        EXPECT_FALSE(w.hero.deathPending) << "the death clip still plays";
        w.hero.clipEnded = true;
        w.frame();
        EXPECT_TRUE(w.hero.deathPending);
        EXPECT_EQ(BLACK_STATE_CLOSE, w.black->m_nState);

        // Dark: Update respawns.
        w.black->m_nProgress = 2;
        w.hero.clipEnded = false;
        w.hero.Update();
        EXPECT_FALSE(w.hero.deathPending);
        EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
        EXPECT_EQ(100, w.hero.m_nLife);
        EXPECT_EQ(2, GetSettingInt(w.game->m_Setting, SETTING_LIVES));
        EXPECT_FLOAT_EQ(1000.0f, w.hero.curPosition.X);
        EXPECT_FLOAT_EQ(-2000.0f, w.hero.curPosition.Z);
        EXPECT_EQ(77, w.saver->m_nLife) << "the checkpoint's records come back";
        EXPECT_EQ(mode == 1 ? 32 : 16, w.hero.invulnerableFrames);
        EXPECT_EQ(nullptr, w.hero.lastAttacker);
    }
}

TEST(HeroCombat, RespawnKeepingLifeAndLives)
{
    RespawnWorld w;
    w.hero.Die(1, 1);
    EXPECT_EQ(30, w.hero.m_nLife);
    EXPECT_EQ(3, GetSettingInt(w.game->m_Setting, SETTING_LIVES));
    EXPECT_FLOAT_EQ(1000.0f, w.hero.curPosition.X);
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
}

TEST(HeroCombat, TheDragonChaseRespawnsAtItsRecordOnItsStage)
{
    struct Case {
        int stage;
        float x, z;
    } cases[] = {{20, 100, -200}, {5, 0, 3590}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        RespawnWorld w;
        CGameObject_Actor record;
        record.m_Position[0] = 100;
        record.m_Position[2] = -200;
        record.m_DirectionPoint[0] = 100;
        record.m_DirectionPoint[2] = 800;
        w.hero.m_pRecord = &record;
        w.hero.m_nType = 193;
        w.ai->m_pGameObjectManager->m_nCurrentStage = c.stage;
        CBoss_Dragon dragon;
        dragon.m_nState = CBoss_Dragon::STATE_FLY_LASER;
        dragon.m_Spots[3].flag = 1;
        w.hero.dragonBoss = &dragon;
        w.hero.Die(0, 0);
        EXPECT_FLOAT_EQ(c.x, w.hero.curPosition.X);
        EXPECT_FLOAT_EQ(c.z, w.hero.curPosition.Z);
        EXPECT_EQ(CBoss_Dragon::STATE_FLY_WAIT, dragon.m_nState) << "its laser is put out; it waits in the air";
        EXPECT_EQ(0, dragon.m_Spots[3].flag) << "its burning spots are put out";
        w.hero.m_pRecord = nullptr;
    }
}

TEST(HeroCombat, NoLivesLeftOpensTheGameOverMenu)
{
    CombatWorld w;
    SetSettingInt(w.game->m_Setting, SETTING_LIVES, 0);
    CGamePlay* play = new CGamePlay;
    w.game->m_pGamePlay = play;
    w.hero.m_nLife = 0;
    w.hero.SetState(HERO_STATE_DIE);
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_TRUE(w.hero.deathPending);
    EXPECT_TRUE(play->m_bLevelPause);
    EXPECT_EQ(12, play->m_nMenuType);
    w.game->m_pGamePlay = nullptr;
    delete play;
}

// The spin and the hip attack hit with the attack box of their frames.
TEST(HeroCombat, SpinAndHipAttackUseTheirFramesBoxes)
{
    struct Case {
        int state;
        int ms;
        int kind, damage;
    } cases[] = {
        {HERO_STATE_SPIN, 50767, 4, 35},
        {HERO_STATE_HIPATTACK, 29867, 1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CombatWorld w;
        Dummy* villain = new Dummy;
        villain->body = zoz::core::aabbox3df(-100, -500, -100, 100, 500, 100);
        w.addActors({villain});
        w.at(c.ms);
        w.hero.state = c.state;
        w.hero.subState = 1;
        w.frame();
        ASSERT_FALSE(villain->hits.empty());
        EXPECT_EQ(c.kind, villain->hits[0].kind);
        EXPECT_EQ(c.damage, villain->hits[0].damage);
        // A frame without a row hits nothing.
        villain->hits.clear();
        w.hero.state = c.state;
        w.hero.subState = 1;
        w.at(c.ms - 1000);
        w.frame();
        EXPECT_TRUE(villain->hits.empty());
    }
}

} // namespace
