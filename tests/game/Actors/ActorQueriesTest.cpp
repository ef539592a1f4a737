/*
 * Builds small worlds of actors by hand and checks what the actors manager answers about them: who
 * hears a roar, what presses a switch, what the hero can use, grab, catch or pick up, and which
 * mirror a laser meets. A test usually fills a List, sets the flags, distances or positions that
 * one query reads, and compares the returned pointer or the state left on the actors. Small
 * subclasses override the virtual questions the queries ask, so that a case can vary one condition
 * alone. The last test goes the other way and lets InitializeAll work out the distances and angles
 * that other tests write themselves.
 */
#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CGameObjectManager.h"

#include <gtest/gtest.h>

namespace {

using zoz::core::vector3df;

// An actors manager with a hand-made list; it owns and deletes the actors.
struct List {
    CActorsManager m;
    // The empty parentheses null every slot, so the entries past m_nActorCount are null pointers
    // and not garbage.
    List() { m.m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS](); }
    // The type number is set apart from the class, so a plain CActorBase can stand in for any type
    // a query tells by number. Actors start active and visible; a case that needs otherwise
    // changes the returned actor afterwards. Returning T* keeps subclass fields in reach without a
    // cast. No bound is checked, so a test must stay below MAX_ACTORS.
    template <class T> T* add(T* actor, int type, vector3df position = vector3df())
    {
        actor->m_nType = type;
        actor->m_bActive = 1;
        actor->m_bVisible = true;
        actor->m_vPosition = position;
        // The actor goes to the old count's slot: the first lands in slot 0 and the count becomes
        // 1. The list order is therefore the order of the calls, on which the tests of ties and of
        // the ended search depend.
        m.m_ppActors[m.m_nActorCount++] = actor;
        ++m.m_nLevelActorCount;
        return actor;
    }
    // The same object is both a list entry and m_pHero, so a later change through the returned
    // pointer is seen by either route.
    CActor_Hero* hero(vector3df position = vector3df(), int rotY = 0)
    {
        CActor_Hero* h = add(new CActor_Hero, 1, position);
        h->m_nRotY = rotY;
        m.m_pHero = h;
        return h;
    }
};

// Answers the roar's two questions from the constructor's values and records the requested state
// instead of entering it. A state still at -1 means the roar never reached this enemy.
class RoarEnemy : public CActor_Enemy {
public:
    RoarEnemy(bool scare, bool front) : scare(scare), front(front) {}
    bool IsCanbeScare() override { return scare; }
    bool IsInFrontOfHero() override { return front; }
    void SetEnemyState(int state, int) override { m_nStandInState = state; }
    bool scare, front;
    int m_nStandInState = -1;
};
// Records through EnterState, not SetEnemyState, because the roar reaches the defender by that
// call. It leaves IsInFrontOfHero as inherited.
class RoarDefender : public CEnemy_SkeletonDefender {
public:
    bool IsCanbeScare() override { return true; }
    void EnterState(int state, void*) override { m_nRoarState = state; }
    int m_nRoarState = -1;
};

// One roar is sent through a mixed list, and each listener is then read back. State 11 marks an
// enemy that was scared and -1 one that was left alone. The reach of 500 is exclusive: 499 is
// scared, 500 is not.
TEST(ActorQueries, TheRoarScaresEnemiesInReachAndWakesTheObjectsThatHearIt)
{
    List l;
    CActor_Hero* hero = l.hero();
    CActor_Ogres* ogre = l.add(new CActor_Ogres, 186);
    CActor_Ogres* sleepingOgre = l.add(new CActor_Ogres, 186);
    sleepingOgre->m_bActive = 0;
    CActor_PrisonSwitch* sw = l.add(new CActor_PrisonSwitch, 114);
    // The switch measures the hero's facing: it finds him through its stage,
    // and lies straight ahead of him.
    CAIManager stage;
    // This step must come before m_pActorsManager is used on the next line. The stage's manager is
    // a second one beside l.m, and both point to the same hero.
    stage.InitializeAIManagerByStep();
    stage.m_pActorsManager->m_pHero = hero;
    sw->m_pAIManager = &stage;
    // Angles count 65536 to the turn, so this is half a turn. A hero faces an object when his
    // heading and its angle to him lie half a turn apart, which his heading of 0 gives here.
    sw->m_nAngleToHero = 0x8000;
    const struct {
        const char* name;
        bool scare, front;
        float distance;
        int state;
    } cases[] = {
        {"in reach, in front", true, true, 499.0f, 11},
        {"behind the hero", true, false, 100.0f, -1},
        {"not scared by roars", false, true, 100.0f, -1},
        {"at the scare distance", true, true, 500.0f, -1},
    };
    // Kept in the order of the cases, so that index i names the same row in both when the results
    // are read.
    std::vector<RoarEnemy*> enemies;
    for (const auto& c : cases) {
        RoarEnemy* e = l.add(new RoarEnemy(c.scare, c.front), 12);
        e->m_fDistanceToHero = c.distance;
        enemies.push_back(e);
    }
    // The skeleton defender enters the state even when behind the hero.
    RoarDefender* defender = l.add(new RoarDefender, 158);
    defender->m_fDistanceToHero = 10.0f;

    // The call returns 0 although it changes several actors, so the outcome has to be read from
    // the actors themselves.
    EXPECT_EQ(0, l.m.CheckRoarByHero());
    for (size_t i = 0; i < enemies.size(); ++i)
        EXPECT_EQ(cases[i].state, enemies[i]->m_nStandInState) << cases[i].name;
    EXPECT_EQ(11, defender->m_nRoarState);
    EXPECT_EQ(CActor_Ogres::STATE_ROUSED, ogre->m_nState);
    EXPECT_EQ(CActor_Ogres::STATE_HOME, sleepingOgre->m_nState) << "an inactive ogre hears nothing";
    EXPECT_EQ(CActor_PrisonSwitch::STATE_FLIPPING, sw->m_nState);
    // The hero belongs to l. The stage was declared later and is destroyed first, so its manager
    // gives up the borrowed pointer before its own teardown runs.
    stage.m_pActorsManager->m_pHero = nullptr;
}

// The tread stays at the origin, so positions can be compared with its box directly: x = 250
// equals the limit and presses, x = 250.5 lies past it and does not.
TEST(ActorQueries, ASwitchTreadIsPressedByAHeroOrStatueInsideItsBoxBoundariesIncluded)
{
    const struct {
        int type;
        vector3df position;
        bool active, pressed;
    } cases[] = {
        {1, {250, 0, 50}, true, true},       // on the x boundary
        {176, {-250, 100, 250}, true, true}, // statue in a corner
        {1, {250.5f, 0, 50}, true, false},   // just outside
        {1, {50, 50, 50}, false, false},     // inactive
        {12, {50, 50, 50}, true, false},     // neither hero nor statue
    };
    for (const auto& c : cases) {
        // A fresh list for each case keeps the actor of an earlier row from pressing the tread.
        List l;
        CActor_SwitchTread* tread = l.add(new CActor_SwitchTread, 175);
        // Its box reaches 250 either way in x and z and 100 in y.
        EXPECT_EQ(zoz::core::aabbox3df(-250, -100, -250, 250, 100, 250), tread->GetTriggerBox());
        // A plain CActorBase is enough, since the query tells heroes and statues by their type
        // number and not by their class.
        CActorBase* a = l.add(new CActorBase, c.type, c.position);
        a->m_bActive = c.active;
        EXPECT_EQ(c.pressed ? a : nullptr, l.m.CheckTriggerForSwitchTread(tread)) << c.type;
        // Asking on behalf of an actor that is no switch tread gives null.
        EXPECT_EQ(nullptr, l.m.CheckTriggerForSwitchTread(a));
    }
}

// A usable object of a chosen kind. The size matters only as a measure of reach: the query accepts
// distances below twice its value.
class Usable : public CActorBase {
public:
    Usable(int kind, float size) : size(size) { m_nChestKind = kind; }
    bool IsChestActor() override { return true; }
    float GetChestSize() override { return size; }
    float size;
};
class UsableMirror : public CActor_LaserAid {
public:
    explicit UsableMirror(int mode)
    {
        // The count must match the array on the next line. Its second entry is the mode: with 1
        // the mirror can be turned, with 0 it ends the search.
        m_nPropertyCount = 2;
        m_pProperties = new int[2]{0, mode};
        m_nChestKind = 3;
        m_vFacing = vector3df(1, 0, 0);
    }
    bool IsChestActor() override { return true; }
    float GetChestSize() override { return 100.0f; }
};

// With a size of 100 the reach is 200, exclusive. A chest wants the hero's heading less than
// 16384, a quarter turn, from 32768: an error of 16383 passes and 16384 fails. A switch also wants
// its own rotation within a quarter turn of its angle to the hero, so an own rotation of 16384
// fails even when he faces it exactly. A statue is usable with his back turned.
TEST(ActorQueries, ChestLikeObjectsAreUsableByKindFacingAndReach)
{
    // The object's angle to the hero is 0: the hero faces it at heading 32768.
    const struct {
        const char* name;
        int kind;
        float distance;
        int heroRot, ownRot;
        bool usable;
    } cases[] = {
        {"chest faced", 1, 199.0f, 32768, 0, true},
        {"chest a quarter turn less one away", 1, 199.0f, 32768 + 16383, 0, true},
        {"chest a quarter turn away", 1, 199.0f, 32768 + 16384, 0, false},
        {"chest at twice its size", 1, 200.0f, 32768, 0, false},
        {"switch faced from its front", 2, 10.0f, 32768 - 16383, 16383, true},
        {"switch faced from its side", 2, 10.0f, 32768, 16384, false},
        {"statue whatever the facing", 4, 10.0f, 0, 0, true},
        {"unknown kind", 5, 10.0f, 32768, 0, false},
    };
    for (const auto& c : cases) {
        List l;
        l.hero(vector3df(), c.heroRot);
        Usable* u = l.add(new Usable(c.kind, 100.0f), 50);
        // The query reads these cached values, so they are set directly; both actors may stay at
        // the origin.
        u->m_fDistanceToHero = c.distance;
        u->m_nAngleToHero = 0;
        u->m_nRotY = c.ownRot;
        EXPECT_EQ(c.usable ? u : nullptr, l.m.IsHeroNearChestActor()) << c.name;
    }
}

// In the headings of the last test, aim (1, 0, 0) is 16384 and a hero at (-300, 0, 0) is at 49152,
// half a turn apart and so behind. The cases fit a difference above 16384 and up to 49152
// inclusive. For aim (0, 0, 1), 32768, and a hero at 16384 the difference is -16384, which wraps
// to 49152 and still counts.
TEST(ActorQueries, AMirrorTurnsOnlyFromBehindAndAMirrorInAnotherModeEndsTheSearch)
{
    const struct {
        vector3df aim, hero;
        bool usable;
    } cases[] = {
        {{1, 0, 0}, {-300, 0, 0}, true},  // straight behind its aim
        {{1, 0, 0}, {0, 0, -300}, true},  // a quarter turn: the boundary counts
        {{1, 0, 0}, {0, 0, 300}, false},  // the other quarter turn
        {{1, 0, 0}, {300, 0, 0}, false},  // in front
        {{0, 0, 1}, {300, 0, 0}, true},   // the difference wraps round a full turn
        {{0, 0, 1}, {0, 0, 300}, false},
    };
    for (const auto& c : cases) {
        List l;
        l.hero(c.hero);
        UsableMirror* mirror = l.add(new UsableMirror(1), 136);
        mirror->m_vFacing = c.aim;
        // The distance is written by hand and need not agree with the positions: 10 settles the
        // question of reach, while the 300 units only give the direction.
        mirror->m_fDistanceToHero = 10.0f;
        EXPECT_EQ(c.usable ? mirror : nullptr, l.m.IsHeroNearChestActor()) << c.hero.X << " " << c.hero.Z;
    }
    // The mirror is added before the chest, so the search meets it first. In mode 0 it stops the
    // search with null, although a usable chest follows. Once inactive it is passed over and the
    // chest is found.
    List l;
    l.hero(vector3df(), 32768);
    UsableMirror* fixed = l.add(new UsableMirror(0), 136);
    fixed->m_fDistanceToHero = 10.0f;
    Usable* chest = l.add(new Usable(1, 100.0f), 50);
    chest->m_fDistanceToHero = 10.0f;
    EXPECT_EQ(nullptr, l.m.IsHeroNearChestActor());
    fixed->m_bActive = 0;
    EXPECT_EQ(chest, l.m.IsHeroNearChestActor());
}

// Derives from the rope even for plain swing points, so that both kinds have the span ends and the
// grab point; the flag alone decides how the query treats them.
class Swing : public CActor_Rope {
public:
    explicit Swing(bool rope) : rope(rope) {}
    bool IsSwingActor() override { return true; }
    bool IsRopeSwingActor() override { return rope; }
    float GetSwingSize() override { return 100.0f; }
    bool rope;
};

// A rope is measured from the hero's grabbing point to the nearest point of its span, with a reach
// of 100, exclusive. Body (500, 500, 50) grabs at y 1050, 50 above and 50 beside the rope: the
// root of 5000, 70.7, passes. At x -80 the nearest point is the clamped start, 80 away. A swing
// point has limits across and in height: 399 across passes and 400 does not, and a body at y 350
// grabs at 900, too far below.
TEST(ActorQueries, RopesAreGrabbedNearTheirSpanAndSwingPointsWithinTheirReach)
{
    // The hero is in the air: his position stays on the ground below him and
    // he grabs 550 above his tracked body point. The rope spans x 0..1000 at
    // y 1000.
    const struct {
        bool rope;
        vector3df hero;
        bool grabbed;
        vector3df grabPoint;
    } cases[] = {
        {true, {500, 500, 50}, true, {500, 1000, 0}},  // 70.7 from the middle
        {true, {-80, 450, 0}, true, {0, 1000, 0}},     // before the start: the start
        {true, {1090, 450, 0}, true, {1000, 1000, 0}}, // past the end: the end
        {true, {1100, 450, 0}, false, {}},             // 100 from the end
        {true, {500, 450, 100}, false, {}},
        {false, {399, 500, 0}, true, {}}, // 50 below, 399 across
        {false, {400, 500, 0}, false, {}},
        {false, {0, 350, 0}, false, {}}, // 100 below
    };
    for (const auto& c : cases) {
        List l;
        // The list position keeps y 0 while curPosition has the real height, so a query that
        // measured from the ground would miss these ropes.
        l.hero(vector3df(c.hero.X, 0, c.hero.Z))->curPosition = c.hero;
        Swing* s = l.add(new Swing(c.rope), c.rope ? 155 : 105, vector3df(0, 1000, 0));
        s->m_vEnd[0] = vector3df(0, 1000, 0);
        s->m_vEnd[1] = vector3df(1000, 1000, 0);
        // This value differs from every expected grab point, so a match proves that the query
        // wrote it.
        s->m_vGrabPoint = vector3df(-1, -1, -1);
        EXPECT_EQ(c.grabbed ? s : nullptr, l.m.IsHeroNearSwingActor()) << c.rope << " " << c.hero.X;
        if (c.rope && c.grabbed) {
            EXPECT_NEAR(c.grabPoint.X, s->m_vGrabPoint.X, 0.01f);
            EXPECT_NEAR(c.grabPoint.Y, s->m_vGrabPoint.Y, 0.01f);
            EXPECT_NEAR(c.grabPoint.Z, s->m_vGrabPoint.Z, 0.01f);
        }
    }
}

// In the nearest-stand case the body is at y 3500. The first stand's measured point is (0, 0,
// -1500), about 3808 away, and the second's is (0, 3500, -1000), 1000 away, so the second wins.
// Measured from the ground the first would be nearer, at 1500 against about 3640, which is how the
// case tells the two apart. In the tie both stands are exactly 1000 away.
TEST(ActorQueries, TheNearestWitchStandThatTheHerosBodyFacesWithin4000IsCaught)
{
    // Stands hang 500 below the point measured; the hero's position stays on
    // the ground (y 0) below his tracked body point. Facing 0 looks along -z.
    struct Stand {
        vector3df position;
        int type;
        bool active;
    };
    const struct {
        const char* name;
        vector3df body;
        int rotY;
        std::vector<Stand> stands;
        int caught; // index into stands, -1 for none
    } cases[] = {
        {"3999 ahead", {0, 500, 3999}, 0, {{{0, 0, 0}, 169, true}}, 0},
        {"4001 ahead", {0, 500, 4001}, 0, {{{0, 0, 0}, 169, true}}, -1},
        {"behind him", {0, 500, 1000}, 32768, {{{0, 0, 0}, 169, true}}, -1},
        {"a quarter turn aside counts", {-1000, 500, 0}, 0, {{{0, 0, 0}, 169, true}}, 0},
        {"just past a quarter turn", {-1000, 500, -10}, 0, {{{0, 0, 0}, 169, true}}, -1},
        {"inactive or another type", {0, 500, 100}, 0, {{{0, 0, 0}, 169, false}, {{0, 0, 0}, 170, true}}, -1},
        {"the nearest to his body wins", {0, 3500, 0}, 0,
         {{{0, -500, -1500}, 169, true}, {{0, 3000, -1000}, 169, true}}, 1},
        {"a tie keeps the earlier", {0, 500, 0}, 0, {{{-600, 0, -800}, 169, true}, {{600, 0, -800}, 169, true}}, 0},
    };
    for (const auto& c : cases) {
        List l;
        l.hero(vector3df(c.body.X, 0, c.body.Z), c.rotY)->curPosition = c.body;
        // Holds the stands in the order of the case, so that the expected index can be turned into
        // a pointer.
        std::vector<CActorBase*> stands;
        for (const Stand& s : c.stands) {
            CActorBase* stand = l.add(new CActorBase, s.type, s.position);
            stand->m_bActive = s.active ? 1 : 0;
            stands.push_back(stand);
        }
        EXPECT_EQ(c.caught < 0 ? nullptr : stands[(size_t)c.caught], l.m.IsHeroNearWitchStandActor()) << c.name;
    }
}

// A centre must lie less than 100 from the beam and also project onto it: (500, 99, 0) is met and
// (500, 100, 0) is not. (-10, 0, 0) is only 10 from the start but lies before it, so it is missed.
TEST(ActorQueries, ALaserMeetsTheFirstMirrorWhoseCentreLiesWithinOneHundredOfTheBeam)
{
    const struct {
        int type;
        vector3df centre;
        bool met;
    } cases[] = {
        {136, {500, 99, 0}, true},   {137, {500, 0, -99}, true}, {136, {1000, 0, 0}, true}, // the end counts
        {136, {500, 100, 0}, false}, {136, {-10, 0, 0}, false},  {136, {1010, 0, 0}, false},
        {50, {500, 0, 0}, false},
    };
    const zoz::core::line3df beam(0, 0, 0, 1000, 0, 0);
    bool out = true;
    for (const auto& c : cases) {
        List l;
        // The emitter is in the list too, ahead of the mirror and with its own point on the beam.
        // It would be the first hit if the query did not leave out the piece that sends the light.
        CActor_LaserAid* emitter = l.add(new CActor_LaserAid, 136);
        emitter->m_vEmitPoint = vector3df(500, 0, 0);
        CActor_LaserAid* mirror = l.add(new CActor_LaserAid, c.type);
        mirror->m_vEmitPoint = c.centre;
        EXPECT_EQ(c.met ? mirror : nullptr, l.m.CheckLaserAid(emitter, beam, out)) << c.centre.X << " " << c.centre.Y;
        // The flag tells whether a piece was met.
        EXPECT_EQ(c.met, out);
    }
    // A beam of no length meets only a mirror at its start.
    List l;
    CActor_LaserAid* mirror = l.add(new CActor_LaserAid, 136);
    mirror->m_vEmitPoint = vector3df(0, 50, 0);
    // Without an emitter no piece is left out. The last case above left the flag false, so finding
    // it true afterwards shows that this call set it.
    EXPECT_EQ(mirror, l.m.CheckLaserAid(nullptr, zoz::core::line3df(0, 0, 0, 0, 0, 0), out));
    EXPECT_TRUE(out);
}

// Gives the hero a body box with known numbers, or none at all, which the query sees as a null
// pointer.
class BoxedHero : public CActor_Hero {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override { return hasBox ? &box : nullptr; }
    zoz::core::aabbox3df box{-50, 0, -50, 50, 200, 50}; // centre (0, 100, 0)
    bool hasBox = true;
};

// In mode 0 a coin is taken below 450 and a heart or gift below 300. Mode 1 takes coins and hearts
// from any distance, and mode 2 never takes a coin. The key of type 196 is taken in mode 2 at
// 299.9, so that mode does not hold it back. A hidden coin counts only when it was made at run
// time.
TEST(ActorQueries, PickUpsAreCollectedByTypeModeAndDistanceFromTheHerosBodyCentre)
{
    const struct {
        const char* name;
        int type, mode;
        float distance;
        bool taken, visible, temp, collected;
    } cases[] = {
        {"coin near", 10, 0, 449.9f, false, true, false, true},
        {"coin at 450", 10, 0, 450.0f, false, true, false, false},
        {"coin drawn from afar", 10, 1, 999999.0f, false, true, false, true},
        {"coin never drawn", 10, 2, 0.0f, false, true, false, false},
        {"coin taken", 10, 0, 0.0f, true, true, false, false},
        {"hidden coin", 10, 0, 0.0f, false, false, false, false},
        {"hidden run-time coin", 10, 0, 0.0f, false, false, true, true},
        {"heart at 299.9", 31, 0, 299.9f, false, true, false, true},
        {"heart at 300", 31, 0, 300.0f, false, true, false, false},
        {"heart from afar", 31, 1, 99999.0f, false, true, false, true},
        {"life at 449", 44, 0, 449.0f, false, true, false, true},
        {"key at 299.9", 196, 2, 299.9f, false, true, false, true},
        {"key at 300", 196, 0, 300.0f, false, true, false, false},
        {"gift near", 32, 0, 299.0f, false, true, false, true},
        {"gift at 300", 32, 0, 300.0f, false, true, false, false},
        {"heart-like type not collected", 45, 0, 0.0f, false, true, false, false},
    };
    for (const auto& c : cases) {
        List l;
        BoxedHero* hero = l.add(new BoxedHero, 1);
        l.m.m_pHero = hero;
        // At the height of the body's centre, so that the whole distance lies along z and equals
        // the number in the case.
        const vector3df at(0, 100, c.distance);
        bool collected = false;
        if (c.type == 10 || c.type == 45) {
            CActor_Bonus* coin = l.add(new CActor_Bonus, c.type, at);
            coin->m_nCollectMode = c.mode;
            coin->m_bActive = c.taken ? 0 : 1; // a collected coin is out of play
            coin->m_bVisible = c.visible;
            coin->m_bTempActor = c.temp;
            l.m.CheckEatAble(hero);
            // A collected coin or heart shows it by starting to fly, while a gift or key shows it
            // by no longer being active. Each branch reads the sign that fits its type.
            collected = coin->m_bFlying;
        } else if (c.type == 32) {
            CActor_Gift* gift = l.add(new CActor_Gift, c.type, at);
            gift->m_nCollectMode = c.mode;
            l.m.CheckEatAble(hero);
            collected = !gift->IsActivate();
        } else {
            CActor_Heart* heart = l.add(new CActor_Heart, c.type, at);
            heart->m_nCollectMode = c.mode;
            l.m.CheckEatAble(hero);
            collected = c.type == 196 ? !heart->IsActivate() : heart->m_bFlying;
        }
        EXPECT_EQ(c.collected, collected) << c.name;
    }
}

// The coins lie 0, 100 and 200 from the body's centre, all below 450, so a search that stopped at
// its first find would leave two behind.
TEST(ActorQueries, EveryPickUpInReachIsCollectedInOneCallAndAHeroWithoutABodyTakesNone)
{
    List l;
    BoxedHero* hero = l.add(new BoxedHero, 1);
    CActor_Bonus* coins[3];
    for (int i = 0; i < 3; ++i)
        coins[i] = l.add(new CActor_Bonus, 10, vector3df(100.0f * i, 100, 0));
    hero->hasBox = false;
    l.m.CheckEatAble(hero);
    for (CActor_Bonus* c : coins)
        EXPECT_FALSE(c->m_bFlying);
    // A null hero must simply be tolerated. The same coins are then offered again to a hero with a
    // body.
    l.m.CheckEatAble(nullptr);
    hero->hasBox = true;
    l.m.CheckEatAble(hero);
    for (CActor_Bonus* c : coins)
        EXPECT_TRUE(c->m_bFlying);
}

TEST(ActorQueries, InitializingMeasuresEveryActorsDistanceAndAngleToTheHero)
{
    CAIManager ai;
    ai.InitializeAIManagerByStep();
    CActorsManager& m = *ai.m_pActorsManager;
    m.m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS]();
    CActor_Hero* hero = new CActor_Hero;
    hero->m_vPosition = vector3df(1000, 0, 1000);
    // The hero is made known to the game object manager as well as to the actors manager and its
    // list, before InitializeAll measures against him.
    ai.m_pGameObjectManager->m_pHero = hero;
    m.m_pHero = hero;
    m.m_ppActors[m.m_nActorCount++] = hero;
    // Where the hero lies from the actor, and the heading that points there.
    const struct {
        vector3df offset;
        float distance;
        int angle;
    } cases[] = {
        {{0, 0, -500}, 500.0f, 0},      {{300, 0, 0}, 300.0f, 16384}, {{0, 0, 300}, 300.0f, 32768},
        {{-300, 0, 0}, 300.0f, 49152},  {{0, 400, -300}, 500.0f, 0},  {{0, 0, 0}, 0.0f, 0},
    };
    std::vector<CActorBase*> actors;
    for (const auto& c : cases) {
        CActorBase* a = new CActorBase;
        a->m_pAIManager = &ai;
        // Subtracting the offset puts the actor where the hero lies at exactly that offset from
        // it. For (0, 400, -300) the distance includes the height and gives 500, while the angle
        // ignores it and stays 0.
        a->m_vPosition = hero->m_vPosition - c.offset;
        // A value no case expects, so that an expected angle of 0 must have been computed and
        // cannot be a leftover default.
        a->m_nAngleToHero = 12345;
        m.m_ppActors[m.m_nActorCount++] = a;
        actors.push_back(a);
    }
    // The last actor, at the hero's own spot, also carries this flag, and it must still come out
    // as not in view below.
    actors.back()->m_bNoCameraClip = true;
    m.InitializeAll();
    for (size_t i = 0; i < actors.size(); ++i) {
        EXPECT_FLOAT_EQ(cases[i].distance, actors[i]->m_fDistanceToHero) << i;
        EXPECT_EQ(cases[i].angle, actors[i]->m_nAngleToHero) << i;
    }
    // The stage has no camera route: no actor has a route node to be seen by.
    for (CActorBase* a : actors)
        EXPECT_EQ(0, a->m_bInView);
}

} // namespace
