// The snapping plant and the skull on a chain (their boxes by clip time,
// where they can be hit, their strikes in both frame modes, death from any
// hit, the skull's bone burst and their save record), and the walking
// plants (no touch attack, their death flights and their body).

#include "CritterStage.h"
#include "CEnemy_SkullChain.h"
#include "CEnemy_Wood.h"
#include "SFX_ActorParticles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace witchtest {
namespace {

using critterstest::Record;
using critterstest::Stage;
using critterstest::kFrameModes;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

// One class serves both the plant and the skull, and the record's type number decides which
// behaviour is checked, so most tests here run over both. Enemies are created through a substitute
// model loader that supplies the head node their body follows, and the hero is then put far away
// so that he triggers nothing early. The tests either write state, clip time and the clip-ended
// flag directly and read the result, or run whole updates through the Stage. The walking plants
// need no such head and are created on the Stage itself.
const int kPlant = 63;
const int kSkull = 102;

/// Models whose "beattack" child stands 300 above the model's origin.
class SkullModels {
public:
    // Installs the loader with this object as its context, so the object must stay alive for as
    // long as models may be loaded through it.
    explicit SkullModels(objecttest::World& w) : world(w) { SetActorSceneLoader(&SkullModels::load, this); }
    // Puts the world's usual loader back, so no later load can reach this object after it is gone.
    ~SkullModels() { SetActorSceneLoader(&objecttest::World::loadModel, &world); }
    // A copy's destructor would reset the loader while the first object still counted on it, so
    // copying is ruled out.
    SkullModels(const SkullModels&) = delete;
    SkullModels& operator=(const SkullModels&) = delete;

private:
    static zoz::scene::ISceneNode* load(const char* file, void* self)
    {
        // The path is recorded as the usual loader would do it, which lets a test check which
        // model was asked for.
        static_cast<SkullModels*>(self)->world.models.push_back(file);
        objecttest::Model* model = new objecttest::Model;
        objecttest::Model* head = new objecttest::Model;
        head->setName("beattack");
        head->setPosition(vector3df(0, 300, 0));
        model->addChild(head);
        // The parent took its own reference in addChild, so the one from new is given up here. The
        // model itself is returned with its reference still held.
        head->drop();
        return model;
    }
    objecttest::World& world;
};

template <class T>
T& placed(Stage& s, const fixtures::LevelActor& r)
{
    // The substitute loader is needed only while the enemy is being created. It goes out of scope
    // on return, and the enemy keeps the model it was given.
    SkullModels models(s);
    T& e = s.watched<T>(r);
    s.hero->m_vPosition.set(0, 0, 20000);
    return e;
}

TEST(SkullChain, TheSkullStrikesWithABoxOnlyInTheMiddleOfItsClip)
{
    Stage s;
    CEnemy_SkullChain& skull = placed<CEnemy_SkullChain>(s, Record(kSkull, {1000, 0, 0}, {0}));
    EXPECT_EQ(1, skull.Property(0)) << "a skull has at least one life";
    EXPECT_EQ(std::vector<std::string>{"Actors/skullchain_anim.bdae"}, s.models);
    ASSERT_NE(nullptr, skull.m_pPhysicsGeom);
    // The node's absolute position must be refreshed before the body is moved, because the body is
    // placed from it. The head then comes out at 300 × 1.5 = 450.
    skull.m_pSceneNode->updateAbsolutePosition(true);
    skull.UpdateRotateAndPosition();
    const vector3df head = skull.m_pPhysicsGeom->m_vPosition;
    EXPECT_NEAR(450.0f, head.Y, 0.01f) << "its body sits on its head (the model is scaled by 1.5)";
    struct Case {
        int state, animTime;
        bool box;
    };
    // Both ends of the window are exclusive: there is no box at 1000 or 3200, but there is one at
    // 1001 and 3199. The last row has a time well inside the window and fails on its state alone.
    const Case cases[] = {{6, 1000, false}, {6, 1001, true}, {6, 3199, true}, {6, 3200, false}, {1, 2000, false}};
    for (const Case& c : cases) {
        skull.m_nEnemyState = c.state;
        skull.m_nAnimTime = c.animTime;
        aabbox3df* box = skull.GetAttackBox();
        EXPECT_EQ(c.box, box != nullptr) << c.state << " at " << c.animTime;
        if (box) {
            // The strike box is built around the middle of the physics body, so it follows the
            // head, not the model's origin.
            const vector3df centre = (skull.m_pPhysicsGeom->m_vAABBMin + skull.m_pPhysicsGeom->m_vAABBMax) * 0.5f;
            EXPECT_EQ(centre + vector3df(200, 200, 400), box->MaxEdge);
        }
        // Being hit depends on the state and not on the clip time: at 1000 ms in state 6 the skull
        // has no attack box yet, but it can already be struck.
        EXPECT_EQ(c.state == 6, skull.GetBeAttackBox() != nullptr) << "it can be hit only while striking";
    }
}

TEST(SkullChain, ThePlantBitesAlongItsFacingAndHasNoBoxAfterItsClip)
{
    EXPECT_EQ(vector3df(-6.16f, 210.59f, -13.68f), Enemy_Plant_ATTACK_POSITION(0));
    EXPECT_EQ(vector3df(0.65f, 210.59f, 282.81f), Enemy_Plant_ATTACK_POSITION(116));
    EXPECT_EQ(vector3df(-6.08f, 210.59f, -7.89f), Enemy_Plant_ATTACK_POSITION(129));
    // Frame 130 gives the same point as frame 0, while frame 129 still has its own.
    EXPECT_EQ(vector3df(-6.16f, 210.59f, -13.68f), Enemy_Plant_ATTACK_POSITION(130));

    Stage s;
    CEnemy_SkullChain& plant = placed<CEnemy_SkullChain>(s, Record(kPlant, {0, 0, 0}, {1}));
    ASSERT_NE(nullptr, plant.m_pTimeline);
    struct Case {
        int timeMs, rotY;
        bool box;
        float ahead;
    };
    // Frame 116 is at 3867 ms; the head is 282.81 x 1.5 ahead along the
    // facing (a half turn from the model's own forward).
    const Case cases[] = {{3867, 0, true, -424.2f}, {3867, 0x8000, true, 424.2f}, {0, 0, true, 20.5f},
                          {10684, 0, false, 0}, {10650, 0, true, 20.5f}};
    for (const Case& c : cases) {
        plant.m_nRotY = c.rotY;
        // 10650 ms is around frame 320, far past 130, yet a box is still there. It stands where
        // frame 0 puts it: -13.68 × 1.5, turned half round, is 20.5. At 10684 ms there is none.
        plant.m_pTimeline->jumpTo(c.timeMs);
        aabbox3df* box = plant.GetAttackBox();
        ASSERT_EQ(c.box, box != nullptr) << c.timeMs;
        if (!box)
            continue;
        EXPECT_NEAR(c.ahead, box->getCenter().Z, 1.0f) << c.timeMs << " facing " << c.rotY;
        EXPECT_NEAR(40.567f * 3, box->MaxEdge.X - box->MinEdge.X, 0.01f);
        // The two calls must return the same pointer, so where the plant bites and where it can be
        // hurt cannot drift apart.
        EXPECT_EQ(box, plant.GetBeAttackBox()) << "the plant is hit where it bites";
    }
}

TEST(SkullChain, BothStrikeWhenTheHeroComesNearInBothFrameModes)
{
    for (int mode : kFrameModes)
        for (int type : {kPlant, kSkull}) {
            Stage s(mode);
            CEnemy_SkullChain& e = placed<CEnemy_SkullChain>(s, Record(type, {0, 0, 0}, {1}));
            struct Step {
                const char* situation;
                vector3df hero;
                bool clipEnds;
                int next;
            };
            // The steps run in order on one enemy, and each starts from the state the one before
            // it left. A new step has to fit that chain.
            const Step steps[] = {
                {"hero far away", {0, 0, 20000}, true, ENEMY_STATE_IDLE},
                {"hero comes near", {0, 0, -2000}, true, ENEMY_STATE_ATTACK},
                {"it turns to him, already facing", {0, 0, -2000}, false, ENEMY_STATE_CHARGE},
                {"striking", {0, 0, -2000}, false, ENEMY_STATE_CHARGE},
                {"strike ends", {0, 0, -2000}, true, ENEMY_STATE_ATTACK},
            };
            for (const Step& st : steps) {
                s.hero->m_vPosition = st.hero;
                // The end of the clip is set by hand, so one update is enough for each step and
                // the length of the clips plays no part.
                e.m_bAnimEnded = st.clipEnds ? 1 : 0;
                s.frames(e);
                EXPECT_EQ(st.next, e.m_nEnemyState) << st.situation << ", type " << type << ", mode " << mode;
            }
            // The hero stayed 2000 away throughout, so the strike ran its course without touching
            // him.
            EXPECT_FALSE(e.m_bStrikeHit);
        }
}

TEST(SkullChain, AnyHitKillsAndTheSkullBurstsIntoBones)
{
    struct Case {
        int type, kind, clip;
    };
    // The clip depends on both the type and the kind of blow: kind 3 plays the clip after the one
    // for kind 0, and the skull's numbers are one below the plant's.
    const Case cases[] = {{kPlant, 0, 2}, {kPlant, 3, 3}, {kSkull, 0, 1}, {kSkull, 3, 2}};
    for (const Case& c : cases) {
        Stage s;
        CEnemy_SkullChain& e = placed<CEnemy_SkullChain>(s, Record(c.type, {0, 0, 0}, {5, 0, 2}));
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = 1;
        // The enemy has a life of 5 and the damage is 1, yet the life drops to 0. The call returns
        // false because the blow was fatal.
        EXPECT_FALSE(e.BeAttacked(&hit));
        EXPECT_EQ(0, e.Property(0));
        EXPECT_EQ(ENEMY_STATE_DIE, e.m_nEnemyState);
        EXPECT_EQ(c.clip, e.m_nCurAnimation) << c.type << " kind " << c.kind;
        EXPECT_EQ(nullptr, e.m_pPhysicsGeom);
        EXPECT_FALSE(s.awards().empty());
        // Read after the blow and before the enemy disappears. The rewards are already given at
        // death, but the defeat is added only on entering the disappearing state.
        const int defeated = s.taken()[0];
        e.SetEnemyState(ENEMY_STATE_DISAPPEAR, 0);
        EXPECT_EQ(defeated + 1, s.taken()[0]);
        EXPECT_EQ(c.type == kSkull, e.m_pSkullDie->m_bPlaying) << "only the skull bursts into bones";
    }
}

TEST(SkullChain, TheRecordKeepsLifeAndPlace)
{
    Stage s;
    CEnemy_SkullChain& e = placed<CEnemy_SkullChain>(s, Record(kPlant, {100, 0, 0}, {2}));
    unsigned char record[20];
    int size = 0;
    e.Save(record, &size);
    ASSERT_EQ(20, size);
    // The life comes first as a little-endian int of 2. The position starts at byte 8, where 00 00
    // c8 42 is the float 100, and Y and Z follow as zeros.
    const unsigned char expected[20] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xc8, 0x42, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, record, 20));
    ATTACK_PARAM hit;
    e.BeAttacked(&hit);
    e.m_vPosition.set(5, 5, 5);
    e.Load(record, &size);
    EXPECT_EQ(2, e.Property(0));
    EXPECT_EQ(vector3df(100, 0, 0), e.m_vPosition);
    EXPECT_NE(nullptr, e.m_pPhysicsGeom) << "a body again";
    EXPECT_EQ(ENEMY_STATE_IDLE, e.m_nEnemyState);
    EXPECT_TRUE(e.IsActivate());
    // A stored point that is no number leaves it where it stands.
    const unsigned char nan[4] = {0, 0, 0xc0, 0x7f};
    // Byte 12 is where Y begins, so X and Z in the record are still proper numbers.
    std::memcpy(record + 12, nan, 4);
    e.m_vPosition.set(100, 0, 0);
    e.Load(record, &size);
    EXPECT_EQ(vector3df(100, 0, 0), e.m_vPosition);
    // With the stored life at 0, loading leaves the enemy inactive instead of bringing it back.
    record[0] = 0;
    e.Load(record, &size);
    EXPECT_FALSE(e.IsActivate());
}

// ---------------------------------------------------------------------------
// Walking plants

TEST(WalkingPlant, NeverHurtsByTouchAndAimsAtWhatCanBeHit)
{
    for (int type : {97, 98}) {
        Stage s;
        CEnemy_Wood& plant = s.watched<CEnemy_Wood>(Record(type, {0, 0, 0}, {3}));
        EXPECT_EQ(type == 98, dynamic_cast<CEnemy_Wood2*>(&plant) != nullptr);
        EXPECT_EQ(nullptr, plant.GetAttackBox());
        EXPECT_EQ(0, plant.CheckAttackTo(s.hero));
        CActorBase noBody;
        // An actor without a body gives -1, which sets it apart from the 0 for a hero who was
        // simply not touched.
        EXPECT_EQ(-1, plant.CheckAttackTo(&noBody));
        ASSERT_NE(nullptr, plant.m_pPhysicsGeom);
        EXPECT_EQ(plant.m_vPosition, plant.m_vHomePos);
    }
}

TEST(WalkingPlant, ALifeAtTheBottomOfTheIntRangeDiesOfAHit)
{
    Stage s;
    // This is the lowest int, -2147483648. Taking the damage of 2 from it directly would overflow,
    // which C++ leaves undefined, so the test asks for a life of exactly 0 and an ordinary death.
    CEnemy_Wood& plant = s.watched<CEnemy_Wood>(Record(97, {0, 0, 0}, {(int)0x80000000}));
    ATTACK_PARAM hit;
    hit.damage = 2;
    EXPECT_FALSE(plant.BeAttacked(&hit));
    EXPECT_EQ(0, plant.Property(0));
    EXPECT_EQ(ENEMY_STATE_DIE, plant.m_nEnemyState);
}

TEST(WalkingPlant, EachDeathStyleFliesItsOwnWay)
{
    struct Case {
        const char* what;
        int state, arg;
        int speed;
        float flySpeed, flyMax, flyHeightAbove;
        bool clipWhenDead, dieCollide;
    };
    const Case cases[] = {
        {"knocked back", ENEMY_STATE_DIE, 0, -10, 0, 0, 0, true, true},
        {"through the pre-death", ENEMY_STATE_PRE_DIE, 0, -60, 25, 50, 0, false, false},
        {"flung", ENEMY_STATE_DIE, 3, -48, 50, 50, 300, false, false},
        {"dropped", ENEMY_STATE_DIE, 4, 0, 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        Stage s;
        CEnemy_Wood& plant = s.watched<CEnemy_Wood>(Record(97, {0, 100, 0}, {3}));
        // Speed and clip flag start at values that give away a style that leaves them alone: no
        // row expects a speed of 7, and the rows that expect false need the flag to be cleared.
        plant.m_nSpeed = 7;
        plant.m_bClipWhenDead = true;
        plant.SetEnemyState(c.state, c.arg);
        // The pre-death leads on to the death state within the same call, so both kinds of row can
        // be checked at once.
        EXPECT_EQ(ENEMY_STATE_DIE, plant.m_nEnemyState) << c.what;
        EXPECT_EQ(c.speed, plant.m_nSpeed) << c.what;
        EXPECT_EQ(c.flySpeed, plant.m_fFlySpeed) << c.what;
        EXPECT_EQ(c.flyMax, plant.m_fFlyMaxSpeed) << c.what;
        // The flight height has a meaning only for styles that fly. A flung plant at height 100
        // aims for 100 + 300 = 400.
        if (c.flySpeed != 0) {
            EXPECT_EQ(100 + c.flyHeightAbove, plant.m_fFlyHeight) << c.what;
        }
        EXPECT_EQ(c.clipWhenDead, plant.m_bClipWhenDead) << c.what;
        EXPECT_EQ(c.dieCollide, plant.m_bDieCollide) << c.what;
        EXPECT_EQ(nullptr, plant.m_pPhysicsGeom) << c.what;
        plant.SetEnemyState(ENEMY_STATE_DISAPPEAR, 0);
        EXPECT_FALSE(plant.m_bDieTrailOn);
        EXPECT_EQ(nullptr, plant.m_pDieTrail);
        EXPECT_FALSE(plant.m_bDieCollide);
    }
}

TEST(WalkingPlant, ALethalHitRunsTheDeathToTheEndInBothFrameModes)
{
    for (int mode : kFrameModes) {
        Stage s(mode);
        CEnemy_Wood& plant = s.watched<CEnemy_Wood>(Record(97, {0, 0, 0}, {1}));
        s.floor();
        s.hero->m_vPosition.set(0, 0, -3000);
        ATTACK_PARAM hit;
        hit.kind = 0;
        hit.damage = 5;
        hit.attacker = s.hero;
        EXPECT_FALSE(plant.BeAttacked(&hit));
        EXPECT_EQ(ENEMY_STATE_DIE, plant.m_nEnemyState);
        // Collects each change of state once, beginning with the death that the blow caused, so
        // the last entry shows where the sequence stopped.
        std::vector<int> states{plant.m_nEnemyState};
        for (int f = 0; f < 400 && plant.IsActivate(); ++f) {
            // Each clip is declared over at once, so what remains is the time the death itself
            // needs. The limit of 400 updates ends the loop if the plant stays active.
            plant.m_bAnimEnded = 1;
            s.frames(plant);
            if (plant.m_nEnemyState != states.back())
                states.push_back(plant.m_nEnemyState);
        }
        EXPECT_EQ(ENEMY_STATE_DISAPPEAR, states.back()) << "mode " << mode;
        EXPECT_FALSE(plant.IsActivate()) << "mode " << mode;
        EXPECT_EQ(nullptr, plant.m_pPhysicsGeom) << "mode " << mode;
    }
}

} // namespace
} // namespace witchtest
