// Where the entries of the object states place the hero: the pushed
// statue's faces, the mirror turned only from behind, the beam's start and
// direction, the raft's oar sides, the thrown weapons and the chest side.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "LevelWriter.h"
#include "Memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using zoz::core::vector3df;

namespace {

/// A bare scene node: the hand a broom hangs from, and the broom's model.
class EntryBroomNode : public zoz::scene::ISceneNode {
public:
    // No parent, an id of -1 and a scale of 1, so the position read back later is the one the
    // hero's state has set.
    EntryBroomNode() : ISceneNode(-1, zoz::core::vector3df(), zoz::core::quaternion(), zoz::core::vector3df(1, 1, 1)) {}
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

// Records which animation a state's entry asks for and whether it loops. Keys and clip ends are
// not replaced, because these tests run no frames: they call SetState and look at what the entry
// has left behind.
class EntryHero : public CActor_Hero {
public:
    std::vector<std::pair<int, bool>> animations;
    void SetCurrentAnimation(int id, bool loop) override
    {
        animations.emplace_back(id, loop);
        m_nCurAnimation = id;
    }
};

// A hero in Wait with a game and an AI manager around it. The actors manager's list is filled on
// demand by addActors, since most entries work from pointers set directly on the hero.
struct InteractWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    EntryHero hero;

    InteractWorld()
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
        hero.UpdateConstantWithAIFPSMode();
        hero.state = HERO_STATE_WAIT;
    }
    // Puts actors into the actors manager's list, which owns them.
    void addActors(std::initializer_list<CActorBase*> actors)
    {
        CActorsManager& m = *ai->m_pActorsManager;
        // The list exists once a level has been loaded, so the first call loads an empty one and
        // later calls just append.
        if (!m.m_ppActors) {
            fixtures::Bytes level = fixtures::LevelWriter().application({}).bytes();
            // A failing ASSERT leaves this function and not the test that called it, so the caller
            // would go on without its actors.
            ASSERT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
            m.StartLoadActorsFromGameObjectManager();
        }
        for (CActorBase* a : actors) {
            // The list takes ownership, so callers pass actors made with new and do not delete
            // them.
            a->m_bActive = 1;
            m.m_ppActors[m.m_nActorCount++] = a;
            ++m.m_nTempActorCount;
        }
    }
};

// Compares by component, so a failure names the axis. The tolerance of 0.01 absorbs the rounding
// of normalised directions and of thirds.
void expectNear(const vector3df& want, const vector3df& got)
{
    EXPECT_NEAR(want.X, got.X, 0.01f);
    EXPECT_NEAR(want.Y, got.Y, 0.01f);
    EXPECT_NEAR(want.Z, got.Z, 0.01f);
}

TEST(HeroInteractEntry, APushStartsFromTheFaceTheHeroStandsAt)
{
    // The stand point lies 180 from the statue's centre on the chosen face, and the direction
    // points back at the statue: from z 1300 the hero stands at 1000 + 180 = 1180 and pushes along
    // -Z. The faces meet on the diagonals. The offset (-213.99, 210.27) is just on the left side
    // and (-210.27, 213.99) just on the front. With no offset at all the right face is taken.
    struct Case {
        const char* name;
        vector3df hero;
        vector3df stand, direction;
    } cases[] = {
        {"in front of the normal", {1000, 0, 1300}, {1000, 0, 1180}, {0, 0, -1}},
        {"on the right", {1300, 0, 1000}, {1180, 0, 1000}, {-1, 0, 0}},
        {"behind", {1000, 0, 700}, {1000, 0, 820}, {0, 0, 1}},
        {"on the left", {700, 0, 1000}, {820, 0, 1000}, {1, 0, 0}},
        {"just short of the last face's end", {1000 - 300 * 0.7133f, 0, 1000 + 300 * 0.7009f}, {820, 0, 1000}, {1, 0, 0}},
        {"just past it", {1000 - 300 * 0.7009f, 0, 1000 + 300 * 0.7133f}, {1000, 0, 1180}, {0, 0, -1}},
        {"on the statue itself", {1000, 0, 1000}, {1180, 0, 1000}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractWorld w;
        CActor_StautePush statue;
        statue.m_vPosition.set(1000, 0, 1000);
        statue.m_vPushNormal.set(0, 0, 1);
        w.hero.interactActor = &statue;
        w.hero.m_vPosition = c.hero;
        // A speed left over from running, which the entry has to clear so that the hero does not
        // drift off the stand point.
        w.hero.speed = 30;
        w.hero.SetState(HERO_STATE_PUSH, 0, 0);
        EXPECT_EQ(HERO_STATE_PUSH, w.hero.state);
        expectNear(c.stand, w.hero.standPoint);
        expectNear(c.direction, w.hero.actionDir);
        EXPECT_EQ(0.0f, w.hero.speed);
        EXPECT_EQ(161, w.hero.animations.back().first);
    }
    // The pushing strokes by direction.
    const int strokes[4] = {162, 163, 165, 164};
    for (int d = 0; d < 4; ++d) {
        InteractWorld w;
        // Sub-state 2 is entered directly with the direction as the third argument; no statue is
        // needed to choose the stroke.
        w.hero.SetState(HERO_STATE_PUSH, 2, d);
        EXPECT_EQ(strokes[d], w.hero.animations.back().first);
        EXPECT_EQ(2, w.hero.subState);
    }
}

TEST(HeroInteractEntry, TheMirrorTurnsOnlyFromBehindItsFace)
{
    // The side is decided by the hero's offset along the mirror's facing. With the facing on +Z, z
    // -100 is behind even at x 200, while z 10 already counts as in front although the hero stands
    // almost beside it.
    struct Case {
        const char* name;
        vector3df hero;
        int state;
    } cases[] = {
        {"behind", {0, 0, -300}, HERO_STATE_HOLDMIRROR},
        {"behind at an angle", {200, 0, -100}, HERO_STATE_HOLDMIRROR},
        {"in front", {0, 0, 300}, HERO_STATE_WAIT},
        {"beside, in front", {300, 0, 10}, HERO_STATE_WAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractWorld w;
        CActor_LaserAid mirror;
        mirror.m_vFacing.set(0, 0, 1);
        w.hero.interactActor = &mirror;
        w.hero.m_vPosition = c.hero;
        // Starting from Run makes a refusal visible: the hero must end in Wait and not simply stay
        // in the state he came from.
        w.hero.state = HERO_STATE_RUN;
        w.hero.SetState(HERO_STATE_HOLDMIRROR, 0, 0);
        EXPECT_EQ(c.state, w.hero.state);
        if (c.state == HERO_STATE_HOLDMIRROR) {
            expectNear({0, 0, 1}, w.hero.actionDir);
            // Both accepted cases share one stand point, 150 behind the mirror on its axis,
            // wherever the hero came from.
            expectNear({0, 0, -150}, w.hero.standPoint);
            EXPECT_EQ(std::make_pair(143, false), w.hero.animations.back());
        } else {
            // A refused grab goes through the entry of Wait, which starts its own looping
            // animation.
            EXPECT_EQ(std::make_pair(0, true), w.hero.animations.back());
        }
    }
}

TEST(HeroInteractEntry, TheBeamStartsAtTheNearEndFacingAlongIt)
{
    // Headings are kept in 16 bits, a full turn being 0x10000, hence the mask.
    const int along = CVectorHelper::DegreeFromCoordinate(1000, 0) & 0xFFFF;
    struct Case {
        const char* name;
        // 0 is a bridge and 1 a ledge.
        int kind;
        vector3df hero;
        int yaw;
        vector3df start;
        // 1 leads from the first node to the second, 0 the other way. Outside the beam the nearer
        // end decides it; between the ends the hero's yaw does.
        int forward;
        // A ledge walked backwards turns the hero by half a turn and plays 149 instead of 148. A
        // bridge keeps both his yaw and animation 57 in either direction.
        bool turned;
        int animation;
    } cases[] = {
        {"before the first end", 0, {-100, 0, 20}, along, {0, 0, 0}, 1, false, 57},
        {"beyond the second end of a bridge", 0, {1100, 0, 20}, along, {1000, 0, 0}, 0, false, 57},
        {"beyond the second end of a ledge", 1, {1100, 0, 20}, along, {1000, 0, 0}, 0, true, 149},
        {"between, facing along", 0, {500, 0, 30}, along, {500, 0, 0}, 1, false, 57},
        {"between, facing back", 1, {500, 0, 30}, (along + 0x8000) & 0xFFFF, {500, 0, 0}, 0, true, 149},
        {"between on a ledge, facing along", 1, {500, 0, 30}, along, {500, 0, 0}, 1, false, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractWorld w;
        _CameraRouteNode a, b;
        a.position.set(0, 0, 0);
        b.position.set(1000, 0, 0);
        w.hero.balanceNodeA = &a;
        w.hero.balanceNodeB = &b;
        w.hero.balanceKind = c.kind;
        w.hero.m_vPosition = c.hero;
        w.hero.m_nRotY = c.yaw;
        w.hero.speed = 40;
        w.hero.SetState(HERO_STATE_BALANCE);
        // Between the ends the start is the hero's place dropped onto the beam: (500, 0, 30)
        // becomes (500, 0, 0).
        expectNear(c.start, w.hero.balanceStartPoint);
        EXPECT_EQ(c.forward, w.hero.balanceForward);
        // Half a turn is 0x8000, and the mask wraps the sum: 0xC000 + 0x8000 gives 0x4000.
        EXPECT_EQ(c.turned ? (c.yaw + 0x8000) & 0xFFFF : c.yaw, w.hero.m_nRotY);
        EXPECT_EQ(std::make_pair(c.animation, true), w.hero.animations.back());
        EXPECT_EQ(1, w.hero.subState);
        EXPECT_EQ(0.0f, w.hero.speed);
        // The sign gives the side the hero tips to and may be either; just the size has bounds.
        const int target = std::abs(w.hero.balanceTarget);
        EXPECT_TRUE(target >= 4096 && target <= 8192) << w.hero.balanceTarget;
    }
}

TEST(HeroInteractEntry, ThrowsAimAtTheBossOfTheirKind)
{
    struct Case {
        const char* name;
        int weaponType;
        int bossType; // 0: none on the stage
        // 1 flies at the boss, 0 flies straight, -1 is not thrown at all.
        int toTarget;
        /// The hero turns towards the boss.
        bool aims;
        int animation;
    } cases[] = {
        // A plain stone flies straight even with the dragon in sight.
        {"a barrel at the dragon", 133, 198, 0, true, 85},
        {"a barrel with no dragon", 133, 0, 0, false, 85},
        {"a bomb at the dragon", 200, 198, 1, true, 85},
        {"a barrel past the goose rider", 200, 205, 0, false, 85},
        {"an egg at the goose rider", 208, 205, 1, true, 85},
        {"shackles at the goose rider", 213, 205, 1, true, 168},
        {"a club", 120, 198, -1, false, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractWorld w;
        // Each type needs its own class, because the throw state, speed and target are read back
        // from that class's fields below.
        CActorBase* weapon = c.weaponType == 208   ? (CActorBase*)new CActor_WeaponEgg
                             : c.weaponType == 213 ? (CActorBase*)new CActor_WeaponChain
                                                   : (CActorBase*)new CActor_Weapon;
        weapon->m_nType = c.weaponType;
        CActorBase* boss = new CActorBase;
        // With type 0 an actor is still on the list, so the search has to pass over one that does
        // not match rather than find nothing.
        boss->m_nType = c.bossType;
        boss->m_vPosition.set(0, 0, 5000);
        w.addActors({weapon, boss});
        w.hero.heldWeapon = weapon;
        // A marker value: if the throw does not aim, it has to come through untouched.
        w.hero.targetHeading = 1234;
        // The second argument is the speed of the throw and turns up in the weapon's
        // m_fThrowSpeed.
        w.hero.SetState(HERO_STATE_WEAPONATTACK, 200);
        EXPECT_EQ(c.animation, w.hero.animations.back().first);
        int toTarget = -1, state = 0;
        float throwSpeed = 0;
        CActorBase* target = nullptr;
        if (auto* egg = dynamic_cast<CActor_WeaponEgg*>(weapon)) {
            toTarget = egg->m_nThrowToTarget;
            state = egg->m_nState;
            throwSpeed = egg->m_fThrowSpeed;
            target = egg->m_pTarget;
        } else if (auto* chain = dynamic_cast<CActor_WeaponChain*>(weapon)) {
            toTarget = chain->m_nThrowToTarget;
            state = chain->m_nState;
            // The chain's speed is not read back; the number is filled in so that the shared check
            // below can stay the same for the three classes.
            throwSpeed = 200;
        } else if (auto* carried = dynamic_cast<CActor_Weapon*>(weapon)) {
            // A weapon that was not thrown has no way of flying.
            toTarget = carried->m_nState == CActor_Weapon::STATE_THROWN ? carried->m_nThrowToTarget : -1;
            state = carried->m_nState;
            throwSpeed = carried->m_fThrowSpeed;
            target = carried->m_pTarget;
        }
        EXPECT_EQ(c.toTarget, toTarget);
        if (c.toTarget >= 0) {
            EXPECT_EQ(2, state) << "thrown";
            EXPECT_EQ(200.0f, throwSpeed);
        }
        // The chain is left out because its target is not read above.
        if (c.toTarget == 1 && c.weaponType != 213) {
            EXPECT_EQ(boss, target);
        }
        if (c.aims) {
            // The boss stands at z 5000, so the heading towards it is that of (0, 5000).
            EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(0, 5000) & 0xFFFF, w.hero.targetHeading);
        } else {
            EXPECT_EQ(1234, w.hero.targetHeading);
        }
    }
}

TEST(HeroInteractEntry, RowingStartsAtTheOarSideOfTheRaft)
{
    struct Case {
        // Handed to SetState as its third argument. Both 0 and -1 lead to the side at +400, and 1
        // to the side at -400.
        int side;
        vector3df stand, direction;
    } cases[] = {
        // The raft's size is (400, 80, 800): a side 400 off its axis, a third of 800 ahead.
        {1, {-400, 0, 800.0f / 3}, {-0.7071f, 0, 0.7071f}},
        {0, {400, 0, 800.0f / 3}, {0.7071f, 0, 0.7071f}},
        {-1, {400, 0, 800.0f / 3}, {0.7071f, 0, 0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        InteractWorld w;
        CActor_PlatformRaft raft;
        // Axis 0 points ahead and axis 1 to the side. The hero faces diagonally between ahead and
        // outward, so both parts of the direction are 1 / sqrt(2), about 0.7071.
        raft.m_vAxis[0].set(0, 0, 1);
        raft.m_vAxis[1].set(1, 0, 0);
        w.hero.groundActor = &raft;
        w.hero.thrashFlag = 1;
        w.hero.SetState(HERO_STATE_THRASH, 0, c.side);
        expectNear(c.stand, w.hero.standPoint);
        expectNear(c.direction, w.hero.actionDir);
        // The entry marks the raft as being rowed; the mark has to be taken off again when the
        // hero lets go.
        EXPECT_EQ(1, raft.m_bBeThrash);
        // With thrashBlock set the stroke plays 114. It is cleared again before the letting-go
        // animation 121 is checked.
        w.hero.thrashBlock = 1;
        w.hero.SetState(HERO_STATE_THRASH, 2, 0);
        EXPECT_EQ(114, w.hero.animations.back().first);
        w.hero.thrashBlock = 0;
        w.hero.SetState(HERO_STATE_THRASH, 4, 0);
        EXPECT_EQ(121, w.hero.animations.back().first);
        EXPECT_EQ(4, w.hero.subState);
    }
    // Without a raft the entry gives up: it clears thrashFlag and starts no animation.
    InteractWorld w;
    w.hero.thrashFlag = 1;
    w.hero.SetState(HERO_STATE_THRASH, 1, 0);
    EXPECT_EQ(0, w.hero.thrashFlag) << "no raft underfoot";
    EXPECT_TRUE(w.hero.animations.empty());
}

TEST(HeroInteractEntry, ChestSideClimbAndCarriedWeaponAnimations)
{
    // The side comes from the angle to the hero less the chest's yaw. Up to 16383 it is side 0;
    // from 16384, a quarter of the full 65536, it is side 1, and so it is for the opposite
    // direction, 0x9000 - 0x1000 = 0x8000.
    struct ChestCase {
        int angleToHero, yaw, side;
    } chests[] = {{0x1000, 0x1000, 0}, {0x1000 + 16383, 0x1000, 0}, {0x1000 + 16384, 0x1000, 1}, {0x9000, 0x1000, 1}};
    for (const ChestCase& c : chests) {
        InteractWorld w;
        CActorBase chest;
        chest.m_nAngleToHero = c.angleToHero;
        chest.m_nRotY = c.yaw;
        w.hero.interactActor = &chest;
        // Left over from an earlier chest; the entry must reset it or the new pumping would start
        // part way through.
        w.hero.chestPumpFrames = 5;
        w.hero.SetState(HERO_STATE_HOLDCHEST);
        EXPECT_EQ(c.side, w.hero.chestSide) << c.angleToHero;
        EXPECT_EQ(0, w.hero.chestPumpFrames);
        EXPECT_EQ(std::make_pair(26, false), w.hero.animations.back());
    }

    InteractWorld w;
    CActorBase wall;
    wall.m_nRotY = 0x2345;
    w.hero.wallActor = &wall;
    // The previous state matters: the entry keeps the height when the hero comes out of a jump.
    w.hero.state = HERO_STATE_JUMP;
    w.hero.bodyHeight = 300;
    w.hero.SetState(HERO_STATE_CLIMBWALL);
    // The hero takes over the wall's yaw for both his body and his movement.
    EXPECT_EQ(0x2345, w.hero.m_nRotY);
    EXPECT_EQ(0x2345, w.hero.moveHeading);
    EXPECT_EQ(300.0f, w.hero.bodyHeight) << "a climb caught from a jump keeps its height";
    EXPECT_EQ(2, w.hero.subState);

    // Types 133, 200 and 208 share one set of animations, and 120 has its own. Waiting and running
    // loop, while the pick-up plays once because its end leads on to the next state.
    struct WeaponCase {
        int type;
        int wait, pick, run;
    } weapons[] = {{133, 83, 82, 84}, {200, 83, 82, 84}, {208, 83, 82, 84}, {120, 68, 67, 74}};
    for (const WeaponCase& c : weapons) {
        InteractWorld v;
        CActorBase weapon;
        weapon.m_nType = c.type;
        v.hero.heldWeapon = &weapon;
        v.hero.SetState(HERO_STATE_WAITWITHWEAPON);
        EXPECT_EQ(std::make_pair(c.wait, true), v.hero.animations.back());
        v.hero.SetState(HERO_STATE_PICKWEAPON);
        EXPECT_EQ(std::make_pair(c.pick, false), v.hero.animations.back());
        v.hero.SetState(HERO_STATE_RUNWITHWEAPON);
        EXPECT_EQ(std::make_pair(c.run, true), v.hero.animations.back());
    }
}

TEST(HeroInteractEntry, BoundBroomAndCatch)
{
    InteractWorld w;
    // The third argument is the heading the hero is bound to; it also becomes his movement
    // heading.
    w.hero.SetState(HERO_STATE_BEBOUND, 0, 0x4321);
    EXPECT_EQ(0x4321, w.hero.boundHeading);
    EXPECT_EQ(0x4321, w.hero.moveHeading);
    EXPECT_EQ(std::make_pair(88, true), w.hero.animations.back());
    w.hero.SetState(HERO_STATE_BEBOUND, 2, 0);
    EXPECT_EQ(std::make_pair(90, false), w.hero.animations.back());
    EXPECT_EQ(2, w.hero.subState);

    // A broom hanging from the hero's hand.
    std::unique_ptr<EntryBroomNode, void (*)(EntryBroomNode*)> hand(new EntryBroomNode,
                                                                    [](EntryBroomNode* n) { n->drop(); });
    CActor_Weapon broom;
    broom.m_nType = 241;
    broom.m_pSceneNode = new EntryBroomNode;
    // The broom's node is a child of the hand, so the position set on it is relative to the hand.
    hand->addChild(broom.m_pSceneNode);
    broom.m_pHolderBone = hand.get();
    w.hero.heldWeapon = &broom;
    w.hero.SetState(HERO_STATE_HOLDBESOM, 3);
    EXPECT_EQ(197, w.hero.animations.back().first);
    // Sub-state 3 shifts the model by 1000 along the hand's -Z; going back to sub-state 1 below
    // has to undo that, or the broom would stay displaced.
    EXPECT_EQ(zoz::core::vector3df(0, 0, -1000), broom.m_pSceneNode->getPosition()) << "riding";
    w.hero.SetState(HERO_STATE_HOLDBESOM, 1);
    EXPECT_EQ(zoz::core::vector3df(0, 0, 0), broom.m_pSceneNode->getPosition());
    const size_t played = w.hero.animations.size();
    w.hero.SetState(HERO_STATE_HOLDBESOM, 5);
    // The count is compared because the last recorded id alone could not tell a repeated animation
    // from none.
    EXPECT_EQ(played, w.hero.animations.size()) << "no animation";

    // No flying witch near: the catch still plays and catches nothing.
    w.hero.SetState(HERO_STATE_CATCH);
    // The search for a witch may come back empty, so what follows the catch has to cope with a
    // null catchWitch.
    EXPECT_EQ(nullptr, w.hero.catchWitch);
    EXPECT_EQ(180, w.hero.animations.back().first);
}

} // namespace
