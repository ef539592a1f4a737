// The villain fight's weapons: the boss's egg (its arc, its fuse, its
// explosion, and the hero picking it up, dropping it and throwing it back at
// a target), the shackle chain (lying, blinking out, picked up and dropped,
// thrown: shackling and reeling in the boss, or missing and reeling back
// empty) and the feather dart (its rise, its flight after the moving hero,
// its hits, its landing and its glow), in both frame modes; and actors
// deleted while another still points at them.

#include "CActorClasses.h"
#include "CActor_WeaponChain.h"
#include "CActor_WeaponEgg.h"
#include "CActor_WeaponPlume.h"
#include "CObjectChain.h"
#include "ObjectTestWorld.h"
#include "PropSupport.h"

#include <cmath>

namespace bossweapontest {

using namespace objecttest;
using zoz::core::aabbox3df;

// These are milliseconds per frame, not frames per second. Many expected times further down are
// whole multiples of the frame length, so another value here also needs the literal tables and the
// 12/6 and 4/2 frame counts worked out anew.
const float kFrameModes[] = {30.0f, 60.0f};

/// A stage whose hero has a model with his hand bone "weapon01" 400 above
/// his feet, and whose feathers have their "Dummy01" 50 above their origin
/// (260 in the world at their scale of 5.2). Every other model is a plain one.
struct Stage : World {
    // The comparison is exact, which works because 30 has an exact float form. Anything other than
    // 30 selects mode 0, which the tests use for 60 ms.
    explicit Stage(float ms) : World(ms == 30.0f ? 1 : 0)
    {
        // Set before a test can spawn an actor, so that each model asked for through the loader is
        // logged. The callback gets this stage as a raw pointer, so the stage has to stay at one
        // address for as long as actors can be created.
        SetActorSceneLoader(&Stage::load, this);
        hero->m_pSceneNode = withChild("weapon01", vector3df(0, 400, 0));
        // Far from where the weapons fly, so a test that doesn't place him can expect his hit list
        // to stay empty.
        hero->m_vPosition = vector3df(50000, 0, 50000);
        floor();
    }
    static zoz::scene::ISceneNode* load(const char* file, void* self)
    {
        // Requests are logged in order, and tests compare the whole list. An extra load or a
        // changed order in a weapon's setup therefore fails them.
        static_cast<Stage*>(self)->models.push_back(file);
        if (std::string(file) == "Actors/featherbig_anim.bdae")
            return withChild("Dummy01", vector3df(0, 50, 0));
        return new Model;
    }
    static Model* withChild(const char* name, const vector3df& at)
    {
        Model* model = new Model;
        Model* child = new Model;
        child->setName(name);
        child->setPosition(at);
        model->addChild(child);
        // The parent holds its own reference after addChild, so the one from new is given up here.
        // The child then lives exactly as long as its parent keeps it.
        child->drop();
        return model;
    }
    /// The hero stands at p, his model with him.
    void heroAt(const vector3df& p)
    {
        // Both have to move together. The hand is a child of the model, so with only the actor's
        // position changed, a held weapon would stay at the old place. With the hero at the origin
        // the hand is at (0, 400, 0), the point the throw tests count from.
        hero->m_vPosition = p;
        hero->m_pSceneNode->setPosition(p);
    }
    float ms() const { return hero->m_fFrameTime; }
    template <class T>
    T* spawn(int id)
    {
        // dynamic_cast gives null when the id creates an actor of another class, so a wrong id is
        // reported here, next to its cause.
        T* actor = dynamic_cast<T*>(actors().CreateTempActor(id));
        EXPECT_NE(nullptr, actor);
        return actor;
    }
    /// Whether the run-time actor is still in the list.
    bool listed(const CActorBase* actor)
    {
        // Compares addresses without reading through the pointer, so it may be asked about an
        // actor that has already been deleted. The tests rely on that after a weapon's last frame.
        for (int i = 0; i < actors().m_nActorCount; ++i)
            if (actors().m_ppActors[i] == actor)
                return true;
        return false;
    }
};

/// A plain actor standing in for the boss: a body box 400 wide and 600 high
/// around its position, hit by anything, recording the hits.
class Target : public CActorBase {
public:
    aabbox3df* GetBeAttackBox() override
    {
        // Rebuilt from the current position on each call, so moving the target moves its box. At
        // (0, 800, 3000) it spans x -200 to 200, y 500 to 1100 and z 2800 to 3200. The returned
        // pointer refers to this member, so the next call overwrites what it points at.
        box = aabbox3df(m_vPosition - vector3df(200, 300, 200), m_vPosition + vector3df(200, 300, 200));
        return &box;
    }
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        // A copy is kept, so the test can read the hit after the attacker's own parameter is gone.
        hits.push_back(*hit);
        return true;
    }
    aabbox3df box;
    std::vector<ATTACK_PARAM> hits;
};

// ---------------------------------------------------------------------------
// Egg bomb

/// An egg thrown by the boss from (0, 1000, 0) at `target` after 100 ms.
CActor_WeaponEgg* BossEgg(Stage& s, int kind, vector3df target = {1500, 0, 0})
{
    CActor_WeaponEgg* egg = s.spawn<CActor_WeaponEgg>(208);
    vector3df start(0, 1000, 0);
    egg->InitForCreate(start, target, 100.0f, kind);
    return egg;
}

/// Frames until the egg lands (rests with its fuse lit).
int FlyUntilLanded(Stage& s, CActor_WeaponEgg* egg)
{
    // The cap turns an egg that never lands into a return value of 200 instead of an endless loop.
    // No failure is raised here; a caller that ignores the count has to notice in some other way,
    // as PickedEgg does when its pick-up check fails.
    int frames = 0;
    while (egg->m_nState != CActor_WeaponEgg::STATE_REST && frames < 200) {
        s.stageFrame();
        ++frames;
    }
    return frames;
}

TEST(EggBomb, WaitsFliesLandsCracksGlowsAndExplodesOnItsFuse)
{
    struct Case {
        int kind;
        float ms;
        int glowAfter, explodeAfter; // ms of fuse after the crack, when each begins
    };
    // The times fit a fuse of 1000 ms for kind 0 and 20000 ms for kind 1, with the glow starting
    // once less than 2000 ms are left. Kind 0 is below that from the start and glows on its first
    // frame. For kind 1 at 30 ms, frame 600 leaves exactly 2000, so the glow comes on frame 601,
    // at 18030. The explosion is the first multiple past the fuse: 667 * 30 = 20010, or 334 * 60 =
    // 20040.
    const Case cases[] = {
        {0, 30, 30, 1020}, {0, 60, 60, 1020}, {1, 30, 18030, 20010}, {1, 60, 18060, 20040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.ms << " ms");
        Stage s(c.ms);
        CActor_WeaponEgg* egg = BossEgg(s, c.kind);
        EXPECT_EQ(std::vector<std::string>{"Actors/egg_anim.bdae"}, s.models);
        EXPECT_EQ(vector3df(1.2f, 1.2f, 1.2f), egg->m_pSceneNode->getScale());
        EXPECT_EQ(3, egg->m_nCurAnimation) << "whole";
        EXPECT_TRUE(egg->m_pSceneNode->isVisible());
        // The launch delay of 100 ms.
        int waiting = 0;
        while (egg->m_nState == CActor_WeaponEgg::STATE_WAIT_LAUNCH) {
            s.stageFrame();
            ++waiting;
        }
        // The first whole number of frames past 100 ms: 4 * 30 and 2 * 60 are both 120.
        EXPECT_EQ(c.ms == 30 ? 4 : 2, waiting);
        EXPECT_EQ(CActor_WeaponEgg::STATE_THROWN_BY_BOSS, egg->m_nState);
        EXPECT_FALSE(egg->IsWeaponActor()) << "in flight";
        float lastY = 1000;
        bool rose = false;
        int frames = 0;
        while (egg->m_nState == CActor_WeaponEgg::STATE_THROWN_BY_BOSS && frames < 200) {
            s.stageFrame();
            ++frames;
            // Compared with the height one frame earlier and then latched. The egg starts at 1000,
            // so a throw that only fell would leave this false.
            rose = rose || egg->m_vPosition.Y > lastY;
            lastY = egg->m_vPosition.Y;
            // The box goes with it.
            EXPECT_NEAR(0.0f, (egg->m_vPosition - egg->GetAttackBox()->getCenter()).getLength(), 0.01f);
        }
        EXPECT_TRUE(rose) << "an arc";
        EXPECT_EQ(CActor_WeaponEgg::STATE_REST, egg->m_nState);
        // The landing is seen only at the end of a frame, so the tolerance grows with the frame
        // length: 150 at 30 ms and 300 at 60 ms.
        EXPECT_NEAR(1500.0f, egg->m_vPosition.X, 5.0f * c.ms) << "came down by its target";
        EXPECT_EQ(0.0f, egg->m_vPosition.Y) << "on the ground";
        EXPECT_EQ(CActor_WeaponEgg::LIFE_CRACKED, egg->m_nLifeState);
        EXPECT_EQ(2, egg->m_nCurAnimation) << "cracking";
        EXPECT_EQ(c.kind == 1, egg->IsWeaponActor());
        // The fuse burns once the crack has played.
        for (int i = 0; i < 5; ++i)
            s.stageFrame();
        // No clip ends by itself on these plain models, so the crack lasts until the test sets the
        // flag below. Five frames without a change show that the fuse waits for it: a burning kind
        // 0 egg would have started to glow on the first one.
        EXPECT_EQ(CActor_WeaponEgg::LIFE_CRACKED, egg->m_nLifeState);
        egg->m_bAnimEnded = 1;
        int burnt = 0, glowAt = -1, explodeAt = -1;
        // Relies on the life states being numbered in the order they are passed through, with
        // whole, cracked and glowing all below exploding. The cap of 30000 ms lies well above the
        // longest fuse, 20040.
        while (egg->m_nLifeState < CActor_WeaponEgg::LIFE_EXPLODING && burnt < 30000) {
            s.stageFrame();
            burnt += (int)c.ms;
            // The test for a negative value keeps the first glowing frame; without it glowAt would
            // move on with each later one.
            if (glowAt < 0 && egg->m_nLifeState == CActor_WeaponEgg::LIFE_GLOWING) {
                glowAt = burnt;
                EXPECT_EQ(1, egg->m_nCurAnimation);
            }
        }
        explodeAt = burnt;
        EXPECT_EQ(c.glowAfter, glowAt);
        EXPECT_EQ(c.explodeAfter, explodeAt);
        EXPECT_FALSE(egg->IsWeaponActor()) << "exploding";
        EXPECT_EQ(0, egg->m_nCurAnimation);
        EXPECT_EQ(1, s.busySprites(81, 88)) << "the lava-bomb burst";
        // The burst lasts 800 ms of its clip, then the egg is gone.
        int bursting = 0;
        while (egg->IsActivate() && bursting < 100) {
            s.stageFrame();
            ++bursting;
        }
        // The first frame past 800 ms: 27 frames (810 ms) at 30 ms, 14 frames (840 ms) at 60 ms.
        EXPECT_EQ(800 / (int)c.ms + 1, bursting);
        EXPECT_TRUE(s.hero->hits.empty()) << "far from the hero";
        // Going inactive and leaving the list are two steps. The egg can still be read after the
        // loop above, but after this frame only its address may be used.
        s.stageFrame();
        EXPECT_FALSE(s.listed(egg)) << "deleted";
    }
}

TEST(EggBomb, TheBossEggHurtsTheHeroItTouchesAndFliesOn)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        // This is BossEgg's default target, so the egg comes down on him.
        s.heroAt(vector3df(1500, 0, 0));
        CActor_WeaponEgg* egg = BossEgg(s, 0);
        std::vector<int> statesAtHits;
        size_t hits = 0;
        for (int u = 0; u < 200 && egg->m_nState != CActor_WeaponEgg::STATE_REST; ++u) {
            s.stageFrame();
            // A growing hit list marks a frame with a hit. The state is taken after that frame has
            // run, so an egg that ended its flight on contact would be recorded in its new state.
            if (s.hero->hits.size() != hits) {
                hits = s.hero->hits.size();
                statesAtHits.push_back(egg->m_nState);
            }
        }
        // Has to stop the test when it fails, since the next check reads the first element.
        ASSERT_FALSE(statesAtHits.empty());
        EXPECT_EQ(CActor_WeaponEgg::STATE_THROWN_BY_BOSS, statesAtHits[0]) << "flies on after the first hit";
        for (const ATTACK_PARAM& hit : s.hero->hits) {
            EXPECT_EQ(0, hit.kind);
            EXPECT_EQ(10, hit.damage);
            EXPECT_EQ(egg, hit.attacker);
        }
        EXPECT_EQ(CActor_WeaponEgg::LIFE_CRACKED, egg->m_nLifeState) << "landed whole";
    }
}

TEST(EggBomb, ABossEggThatComesDownOverNoGroundIsLost)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        // The floor ends at x 20000.
        CActor_WeaponEgg* egg = BossEgg(s, 1, vector3df(30000, 0, 0));
        // Only changes are recorded, so each list is the sequence of distinct states. The expected
        // ones show that the egg goes from flying straight to gone, without resting, cracking or
        // exploding.
        std::vector<int> states, lives;
        for (int u = 0; u < 500 && egg->IsActivate(); ++u) {
            s.stageFrame();
            if (states.empty() || states.back() != egg->m_nState)
                states.push_back(egg->m_nState);
            if (lives.empty() || lives.back() != egg->m_nLifeState)
                lives.push_back(egg->m_nLifeState);
        }
        EXPECT_EQ((std::vector<int>{CActor_WeaponEgg::STATE_WAIT_LAUNCH, CActor_WeaponEgg::STATE_THROWN_BY_BOSS}),
                  states);
        EXPECT_EQ((std::vector<int>{CActor_WeaponEgg::LIFE_WHOLE, CActor_WeaponEgg::LIFE_GONE}), lives);
        // The egg is inactive by now but not yet deleted; that takes the next frame. Its position
        // has to be read before then.
        EXPECT_GT(egg->m_vPosition.X, 20000.0f);
        EXPECT_EQ(0, s.busySprites(81, 88)) << "no burst";
        s.stageFrame();
        EXPECT_FALSE(s.listed(egg));
    }
}

/// A landed egg of kind 1 by the hero at the origin, picked up: held in
/// his hand with his state 23.
CActor_WeaponEgg* PickedEgg(Stage& s)
{
    s.heroAt(vector3df(0, 0, 0));
    CActor_WeaponEgg* egg = BossEgg(s, 1, vector3df(100, 0, 0));
    FlyUntilLanded(s, egg);
    // Set first, because CheckPickUpWeapone takes no argument and acts on the weapon the hero
    // already points at. The egg reaching its held state shows that the call went through to it.
    s.hero->heldWeapon = egg;
    EXPECT_TRUE(s.hero->CheckPickUpWeapone());
    EXPECT_EQ(CActor_WeaponEgg::STATE_HELD, egg->m_nState);
    s.stageFrame();
    // Its flight may have touched him; what follows counts afresh.
    s.hero->hits.clear();
    return egg;
}

TEST(EggBomb, PickedUpItHangsInTheHandAndItsFuseRestartsOnlyAtTheFirstPick)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        CActor_WeaponEgg* egg = PickedEgg(s);
        zoz::scene::ISceneNode* hand = s.hero->m_pSceneNode->getSceneNodeFromName("weapon01");
        EXPECT_EQ(hand, egg->m_pSceneNode->getParent());
        EXPECT_EQ(vector3df(5, 5, 5), egg->m_pSceneNode->getScale());
        // Relative to the hand, since the hand is now the parent: 200 below it in the hand's own
        // space.
        EXPECT_EQ(vector3df(0, -200, 0), egg->m_pSceneNode->getPosition());
        EXPECT_FALSE(egg->IsWeaponActor()) << "held";
        // One frame has already passed in the hand, yet the fuse is still full, because the crack
        // clip has not ended. Once the flag below is set, the next frame takes off exactly one
        // frame length.
        EXPECT_EQ(20000.0f, egg->m_fFuseTimer) << "the pick-up fuse";
        egg->m_bAnimEnded = 1;
        s.stageFrame();
        EXPECT_EQ(20000.0f - ms, egg->m_fFuseTimer) << "burning in the hand";

        // The hero leaves his weapon states: it drops where he stands.
        s.heroAt(vector3df(300, 0, 0));
        // The egg watches the hero's state on its own update, so one frame after this change it
        // lets go. He was moved first, so x 300 shows that it drops where he is now and not where
        // he picked it up.
        s.hero->state = HERO_STATE_WAIT;
        s.stageFrame();
        EXPECT_EQ(CActor_WeaponEgg::STATE_DROP, egg->m_nState);
        EXPECT_EQ(vector3df(1.2f, 1.2f, 1.2f), egg->m_pSceneNode->getScale());
        EXPECT_EQ(300.0f, egg->m_vPosition.X);
        for (int u = 0; u < 10 && egg->m_nState == CActor_WeaponEgg::STATE_DROP; ++u)
            s.stageFrame();
        EXPECT_EQ(CActor_WeaponEgg::STATE_REST, egg->m_nState);
        EXPECT_EQ(vector3df(300, 0, 0), egg->m_vPosition);
        EXPECT_TRUE(egg->IsWeaponActor());

        // Picked again: the fuse runs on.
        const float left = egg->m_fFuseTimer;
        // No frame runs between here and the check, so the remaining fuse can be compared exactly.
        // If every pick reset it, it would read 20000 again.
        s.hero->state = HERO_STATE_PICKWEAPON;
        egg->EnterState(CActor_WeaponEgg::STATE_HELD);
        EXPECT_EQ(left, egg->m_fFuseTimer);
    }
}

/// The hero throws the egg he holds as his weapon-attack state does.
void Throw(Stage& s, CActor_WeaponEgg* egg, CActorBase* target)
{
    // The hero has to be in a weapon state before the next frame, or the egg would drop out of his
    // hand. Target and aim flag are in place before the egg enters its leaving state, and the clip
    // is rewound to 0 because the release is timed by it. No frame may run between these lines.
    s.hero->state = HERO_STATE_WEAPONATTACK;
    egg->m_pTarget = target;
    egg->SetThrowToTarget(target ? 1 : 0);
    egg->EnterState(CActor_WeaponEgg::STATE_LEAVE_HAND);
    egg->SetThrowSpeed(200);
    s.hero->m_nCurAnimation = 85;
    s.hero->m_nAnimTime = 0;
}

/// One frame of the stage with the hero's clip running on.
void ThrowFrame(Stage& s)
{
    // The clip time moves on after the stage's frame, so frame n sees (n - 1) frame lengths. That
    // puts one frame more into each release time that the tests compute.
    s.stageFrame();
    s.hero->m_nAnimTime += (int)s.ms();
}

TEST(EggBomb, ThrownBackItHomesOnTheTargetAndHitsItFor100)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        CActor_WeaponEgg* egg = PickedEgg(s);
        // Straight ahead along +z and 400 above the hand, so the egg has to climb to it.
        Target* boss = s.place(new Target, 9, vector3df(0, 800, 3000));
        boss->m_bActive = 1;
        Throw(s, egg, boss);
        EXPECT_EQ(1, egg->m_nThrowToTarget);
        int releasedAfter = 0;
        while (egg->m_nState == CActor_WeaponEgg::STATE_LEAVE_HAND && releasedAfter < 2000) {
            ThrowFrame(s);
            releasedAfter += (int)ms;
        }
        // At 30 ms, frame 8 is the first to see a clip time past 200, namely 210, so 8 * 30 = 240
        // ms have passed. At 60 ms it is frame 5, which sees 240, giving 300. Integer division
        // plus 2 yields the same: 6 + 2 and 3 + 2.
        EXPECT_EQ((200 / (int)ms + 2) * (int)ms, releasedAfter) << "lets go past 200 ms of the clip";
        EXPECT_EQ(CActor_WeaponEgg::STATE_THROWN_AT_BOSS, egg->m_nState);
        EXPECT_EQ(nullptr, s.hero->heldWeapon);
        EXPECT_EQ(vector3df(1.2f, 1.2f, 1.2f), egg->m_pSceneNode->getScale());
        EXPECT_NE(s.hero->m_pSceneNode->getSceneNodeFromName("weapon01"), egg->m_pSceneNode->getParent());
        // The egg had an earlier flight with its own start point. The throw has to replace it with
        // the hand's place, or the new arc would begin at the boss's launch point.
        EXPECT_NEAR(0.0f, egg->m_vStart.Z, 1.0f) << "from the hand, not from the boss's throw";
        // The target sidesteps while the egg flies; the egg follows it.
        for (int u = 0; u < 100 && egg->m_nLifeState < CActor_WeaponEgg::LIFE_EXPLODING; ++u) {
            ThrowFrame(s);
            // Scaled by the frame length, so the target moves at one speed in both modes: 20 a
            // frame at 30 ms, 40 at 60 ms.
            boss->m_vPosition.X += 40.0f * ms / 60.0f;
        }
        // Exactly one: the egg explodes on contact, and its burst adds no second hit. The
        // assertion also guards the element reads that follow.
        ASSERT_EQ(1u, boss->hits.size());
        EXPECT_EQ(13, boss->hits[0].kind);
        EXPECT_EQ(100, boss->hits[0].damage);
        EXPECT_EQ(egg, boss->hits[0].attacker);
        // The box reaches 200 to either side, so at the throw it ended at x 200. Past 400 its near
        // edge lies beyond that, the two places no longer overlap, and an egg flying to the old
        // spot would have missed.
        EXPECT_GT(boss->m_vPosition.X, 400.0f) << "moved out of where its body stood at the throw";
        EXPECT_EQ(CActor_WeaponEgg::LIFE_EXPLODING, egg->m_nLifeState);
        EXPECT_FALSE(egg->m_pSceneNode->isVisible());
        EXPECT_TRUE(s.hero->hits.empty()) << "never the hero";
    }
}

TEST(EggBomb, ThrownWithNothingToAimAtItFliesStraightSlidesAndRestsBurning)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        CActor_WeaponEgg* egg = PickedEgg(s);
        // Ends the crack clip before the throw, so that the fuse burns all through the flight and
        // the slide.
        egg->m_bAnimEnded = 1;
        s.hero->m_nRotY = 0; // facing -z
        Throw(s, egg, nullptr);
        EXPECT_EQ(0, egg->m_nThrowToTarget);
        std::vector<int> states;
        // Rest ends the loop only once another state has been recorded before it, so the whole
        // sequence from the hand to the ground is collected.
        for (int u = 0; u < 200 && !(states.size() > 1 && egg->m_nState == CActor_WeaponEgg::STATE_REST); ++u) {
            ThrowFrame(s);
            if (states.empty() || states.back() != egg->m_nState)
                states.push_back(egg->m_nState);
        }
        // Without a target the egg goes from the hand straight into the slide state and does not
        // pass through the thrown-at-boss state.
        EXPECT_EQ((std::vector<int>{CActor_WeaponEgg::STATE_LEAVE_HAND, CActor_WeaponEgg::STATE_SLIDE,
                                    CActor_WeaponEgg::STATE_REST}),
                  states);
        EXPECT_LT(egg->m_vPosition.Z, -500.0f) << "ahead of the hero";
        EXPECT_EQ(0.0f, egg->m_vPosition.Y);
        // More than ten frames have burnt off since the pick-up: the fuse is below 19700 at 30 ms
        // and below 19400 at 60 ms. A throw that paused or reset it would fail here.
        EXPECT_LT(egg->m_fFuseTimer, 20000.0f - 10.0f * ms) << "still burning";
        EXPECT_EQ(CActor_WeaponEgg::LIFE_CRACKED, egg->m_nLifeState);
        EXPECT_TRUE(egg->IsWeaponActor()) << "can be picked again";
    }
}

TEST(EggBomb, AnExplosionInTheHandOrWithin200HurtsTheHeroEveryFrameUntilItIsGone)
{
    struct Case {
        const char* name;
        bool held;
        float heroX; // the resting egg lies at x 0
        bool hurts;
    };
    const Case cases[] = {
        {"in the hand", true, 0, true}, {"150 away", false, 150, true}, {"250 away", false, 250, false}};
    for (float ms : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << ms << " ms");
            Stage s(ms);
            CActor_WeaponEgg* egg = PickedEgg(s);
            // To lie free, the egg first has to be dropped by a hero out of his weapon states and
            // come to rest at x 0. Only then is he moved to his distance; moved earlier, he would
            // take the drop point with him.
            if (!c.held) {
                s.hero->state = HERO_STATE_WAIT;
                s.heroAt(vector3df(0, 0, 0));
                for (int u = 0; u < 10 && egg->m_nState != CActor_WeaponEgg::STATE_REST; ++u)
                    s.stageFrame();
                ASSERT_EQ(CActor_WeaponEgg::STATE_REST, egg->m_nState);
                s.hero->heldWeapon = nullptr;
                s.heroAt(vector3df(c.heroX, 0, 0));
            }
            // Skips the crack and the long fuse. With 1 ms left, a frame of either length uses it
            // up, so the explosion starts on the very next frame.
            egg->EnterLifeState(CActor_WeaponEgg::LIFE_GLOWING);
            egg->m_fFuseTimer = 1.0f;
            s.stageFrame(); // the fuse runs out
            ASSERT_EQ(CActor_WeaponEgg::LIFE_EXPLODING, egg->m_nLifeState);
            int frames = 0;
            while (egg->IsActivate() && frames < 100) {
                s.stageFrame();
                ++frames;
            }
            const int burst = 800 / (int)ms + 1;
            EXPECT_EQ(burst, frames);
            // One hit for each frame counted after the explosion began, 27 or 14, with no pause
            // between hits. At 250 away there is none, which puts the edge of the reach between
            // 150 and 250.
            EXPECT_EQ(c.hurts ? (size_t)burst : 0u, s.hero->hits.size());
            for (const ATTACK_PARAM& hit : s.hero->hits) {
                EXPECT_EQ(0, hit.kind);
                EXPECT_EQ(10, hit.damage);
            }
            EXPECT_EQ(nullptr, s.hero->heldWeapon) << "the hero lets go of it";
        }
}

TEST(EggBomb, OnlyAWholeCrackedOrGlowingRestingEggOfKindOneCanBePicked)
{
    struct Case {
        int kind, state, life;
        bool pickable;
    };
    const Case cases[] = {
        {1, CActor_WeaponEgg::STATE_REST, CActor_WeaponEgg::LIFE_WHOLE, true},
        {1, CActor_WeaponEgg::STATE_REST, CActor_WeaponEgg::LIFE_CRACKED, true},
        {1, CActor_WeaponEgg::STATE_REST, CActor_WeaponEgg::LIFE_GLOWING, true},
        {1, CActor_WeaponEgg::STATE_REST, CActor_WeaponEgg::LIFE_EXPLODING, false},
        {1, CActor_WeaponEgg::STATE_SLIDE, CActor_WeaponEgg::LIFE_CRACKED, false},
        {1, CActor_WeaponEgg::STATE_HELD, CActor_WeaponEgg::LIFE_CRACKED, false},
        {0, CActor_WeaponEgg::STATE_REST, CActor_WeaponEgg::LIFE_CRACKED, false},
    };
    for (const Case& c : cases) {
        // Needs no stage: the answer depends on the kind, state and life set here, so each row
        // changes one of them from a pickable egg.
        CActor_WeaponEgg egg;
        egg.m_nKind = c.kind;
        egg.m_nState = c.state;
        egg.m_nLifeState = c.life;
        EXPECT_EQ(c.pickable, egg.IsWeaponActor()) << c.kind << " " << c.state << " " << c.life;
        EXPECT_EQ(400.0f, egg.GetWeaponSize());
    }
}

TEST(EggBomb, TheThrowSpeedIsKeptWithin80And200)
{
    CActor_WeaponEgg egg;
    EXPECT_EQ(160.0f, egg.m_fThrowSpeed);
    // One value below the range, both limits, one inside and one above. The limits themselves have
    // to come through unchanged.
    for (float speed : {10.0f, 80.0f, 150.0f, 200.0f, 500.0f}) {
        egg.SetThrowSpeed(speed);
        EXPECT_EQ(std::min(200.0f, std::max(80.0f, speed)), egg.m_fThrowSpeed);
    }
}

// ---------------------------------------------------------------------------
// Shackle chain

/// The villain placed at `at` with a body box of `size` centred at `body`.
CActor_Boss_QuibbetZuzzi* Boss(Stage& s, vector3df at, vector3df body, vector3df size)
{
    auto* boss = s.place(new CActor_Boss_QuibbetZuzzi, 205, at);
    boss->m_bActive = 1;
    // Both positions are in world space: callers add the offset to the boss's place before the
    // call. The same centre goes to the body and to the follow helper, so the box starts where the
    // boss carries it.
    props::AddBoxBody(boss, body, size.X, size.Y, size.Z, BODY_FLAGS_SOLID);
    props::FollowBodyAt(boss, body);
    return boss;
}

/// A chain lying at the hero's feet (the origin), bound to boss.
CActor_WeaponChain* LyingChain(Stage& s, CActor_Boss_QuibbetZuzzi* boss)
{
    s.heroAt(vector3df(0, 0, 0));
    // The boss may be null, which gives a chain bound to nobody. The chain does not own him; it
    // has to survive his deletion.
    CActor_WeaponChain* chain = s.spawn<CActor_WeaponChain>(213);
    vector3df at(0, 0, 0);
    chain->InitWeapon(at, boss);
    return chain;
}

/// The hero picks the chain up: his state 23 and the chain's 1, hung in his hand.
void PickUp(Stage& s, CActor_WeaponChain* chain)
{
    s.hero->heldWeapon = chain;
    EXPECT_TRUE(s.hero->CheckPickUpWeapone());
    EXPECT_EQ(CActor_WeaponChain::STATE_HELD, chain->m_nState);
    // This frame counts as time carried, so a test that measures from the pick-up starts its clock
    // at one frame length instead of 0.
    s.stageFrame();
}

/// The hero throws the chain he holds (his clip 168 starting), aimed at the
/// boss or straight ahead.
void Throw(Stage& s, CActor_WeaponChain* chain, bool atBoss)
{
    // As with the egg, the hero's state and the aim come before the chain's own state, and his
    // clip restarts at 0 because the release is read from it. The chain finds its boss by the
    // pointer it was given when it was laid down.
    s.hero->state = HERO_STATE_WEAPONATTACK;
    chain->SetThrowToTarget(atBoss ? 1 : 0);
    chain->EnterState(CActor_WeaponChain::STATE_THROWN);
    s.hero->m_nCurAnimation = 168;
    s.hero->m_nAnimTime = 0;
}

TEST(ShackleChain, LyingUnusedFor20SecondsItBlinksSixTimesAndIsGone)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        CActor_WeaponChain* chain = LyingChain(s, nullptr);
        EXPECT_EQ((std::vector<std::string>{"Actors/shackles_Thorsk.bdae", "Actors/chest_hint.bdae"}), s.models);
        EXPECT_TRUE(chain->IsWeaponActor());
        EXPECT_EQ(-1, chain->GetWeaponDirection());
        EXPECT_EQ(vector3df(0.7f, 0.7f, 0.7f), chain->m_pHintNode->getScale());
        EXPECT_TRUE(chain->m_pHintNode->isVisible());
        EXPECT_EQ(vector3df(0, 20, 0), chain->m_pHintNode->getPosition());
        EXPECT_EQ(34, s.game->m_pGamePlay->m_pHUD->m_nHintType);
        // The hero stood by it: it is his weapon to pick up.
        s.hero->heldWeapon = chain;
        int lying = 0;
        while (chain->m_nState == CActor_WeaponChain::STATE_LYING && lying < 100000) {
            s.stageFrame();
            lying += (int)ms;
        }
        // Strictly past 20000, written as the last multiple not above it plus one frame: 19980 +
        // 30 = 20010, or 19980 + 60 = 20040.
        EXPECT_EQ(20000 / (int)ms * (int)ms + (int)ms, lying) << "past 20000 ms";
        std::vector<int> toggles;
        int blinking = 0;
        bool shown = chain->m_pSceneNode->isVisible();
        while (chain->IsActivate() && blinking < 10000) {
            s.stageFrame();
            blinking += (int)ms;
            // The check for an active chain leaves out the sixth change, when the chain goes for
            // good. So five toggles are expected, but six periods.
            if (chain->m_pSceneNode->isVisible() != shown && chain->IsActivate()) {
                shown = !shown;
                toggles.push_back(blinking);
            }
        }
        // 500 rounded up to whole frames: 17 * 30 = 510, or 9 * 60 = 540. Later blinks are exact
        // multiples of this, so each interval starts from zero and the overshoot is not carried
        // on. The chain is gone after 3060 or 3240 ms.
        const int period = (500 + (int)ms - 1) / (int)ms * (int)ms;
        EXPECT_EQ((std::vector<int>{period, 2 * period, 3 * period, 4 * period, 5 * period}), toggles);
        EXPECT_EQ(6 * period, blinking) << "gone at the sixth blink";
        EXPECT_FALSE(chain->m_pHintNode->isVisible());
        // The physics body goes with the deactivation, one frame before the chain itself is
        // deleted, so nothing can touch an invisible chain in between.
        EXPECT_EQ(nullptr, chain->m_pPhysicsGeom);
        s.stageFrame();
        EXPECT_FALSE(s.listed(chain));
        EXPECT_EQ(nullptr, s.hero->heldWeapon) << "the hero lets go of a deleted weapon";
    }
}

TEST(ShackleChain, AHeroWhoLeavesHisWeaponStatesDropsItAndItFallsToTheGround)
{
    struct Case {
        const char* name;
        bool ground;
    };
    for (float ms : kFrameModes)
        for (Case c : {Case{"over the ground", true}, Case{"over a hole", false}}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << ms << " ms");
            Stage s(ms);
            CActor_WeaponChain* chain = LyingChain(s, nullptr);
            PickUp(s, chain);
            zoz::scene::ISceneNode* hand = s.hero->m_pSceneNode->getSceneNodeFromName("weapon01");
            EXPECT_EQ(hand, chain->m_pSceneNode->getParent());
            EXPECT_FALSE(chain->m_pHintNode->isVisible());
            EXPECT_FALSE(chain->IsWeaponActor());
            // It dangles in the hand.
            const float swing = chain->m_fSwingAngle;
            s.stageFrame();
            // Measured as a difference, because the pick-up frame has already swung it once. The
            // step is the same per frame in both modes and isn't scaled by time.
            EXPECT_NEAR(0.02618f, chain->m_fSwingAngle - swing, 1e-5f);

            const float y = c.ground ? 0.0f : -500.0f;
            // The floor ends at x 20000, so 30000 has no ground under it. The hero stands at -500
            // there, which tells a drop to his height from a drop to height 0.
            s.heroAt(c.ground ? vector3df(2000, 0, 0) : vector3df(30000, y, 0));
            s.hero->state = HERO_STATE_WAIT;
            s.stageFrame();
            EXPECT_EQ(nullptr, s.hero->heldWeapon);
            int frames = 0;
            while (chain->m_nState != CActor_WeaponChain::STATE_LYING && frames < 100) {
                s.stageFrame();
                ++frames;
            }
            // At 80 per 15 Hz frame the chain falls 1.2 a ms: 36 a frame at 30 ms, so 400 takes 12
            // frames, and 72 a frame at 60 ms, so 6. With no ground below, it is put at the hero's
            // height within one frame.
            EXPECT_EQ(c.ground ? (ms == 30 ? 12 : 6) : 1, frames) << "400 above the ground at 80 a 15 Hz frame";
            EXPECT_EQ(c.ground ? vector3df(2000, 0, 0) : vector3df(30000, y, 0), chain->m_vPosition);
            EXPECT_TRUE(chain->m_pHintNode->isVisible());
            EXPECT_EQ(chain->m_vPosition + vector3df(0, 20, 0), chain->m_pHintNode->getPosition());
            EXPECT_EQ(nullptr, chain->m_pSceneNode->getParent()) << "out of the hand";
            EXPECT_TRUE(chain->IsWeaponActor()) << "can be picked up again";
        }
}

TEST(ShackleChain, AThrowThatCrossesTheBossShacklesAndReelsHimInThenStartsTheQuickTimeSequence)
{
    struct Case {
        const char* name;
        float ms;
        vector3df body;  // the body box's middle, from the boss's position
        vector3df size;  // of the body box; z lies along the throw
    };
    const Case cases[] = {
        {"a deep body at 30 ms", 30, {0, 0, 200}, {400, 800, 400}},
        {"a deep body at 60 ms", 60, {0, 0, 200}, {400, 800, 400}},
        // Thinner than a frame's step: only the step's segment can meet it.
        {"a thin body at 60 ms", 60, {0, 0, 200}, {400, 800, 20}},
        // As the goose rider carries it: 300 over his position, its lower
        // edge above the hand the chain leaves from.
        {"a body high over the goose at 30 ms", 30, {0, 300, 0}, {100, 200, 100}},
        {"a body high over the goose at 60 ms", 60, {0, 300, 0}, {100, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s(c.ms);
        // The boss flies 3000 ahead.
        const vector3df at(0, c.body.Y > 0 ? 300 : 600, -3000);
        // For the deep body the middle is at (0, 600, -2800), reaching from z -3000 to -2600. For
        // the high body it is at (0, 600, -3000), from y 500 to 700, while the hand is at 400, so
        // a level throw would pass 100 beneath it.
        CActor_Boss_QuibbetZuzzi* boss = Boss(s, at, at + c.body, c.size);
        // Copied before the throw, because the boss and his box are dragged along later. The
        // checks on the hit and on the reel's start need the box as it was when the chain reached
        // it.
        const aabbox3df body = *boss->GetBeAttackBox();
        CActor_WeaponChain* chain = LyingChain(s, boss);
        PickUp(s, chain);
        // Carried past 10 s, it reminds the player what it is for.
        const HUD* hud = s.game->m_pGamePlay->m_pHUD;
        int carried = (int)c.ms;
        while (hud->m_nHintType != 33 && carried < 20000) {
            s.stageFrame();
            carried += (int)c.ms;
        }
        // The first frame past 10000 ms, 10020 in both modes: 334 * 30 and 167 * 60.
        EXPECT_EQ((10000 / (int)c.ms + 1) * (int)c.ms, carried);
        EXPECT_TRUE(hud->m_bHintActive);
        Throw(s, chain, true);
        EXPECT_EQ(1, chain->m_nThrowToTarget);
        int held = 0;
        while (chain->m_nState == CActor_WeaponChain::STATE_THROWN && held < 1000) {
            ThrowFrame(s);
            held += (int)c.ms;
        }
        // Frame 13 at 30 ms and frame 7 at 60 ms are the first to see a clip time past 350, namely
        // 360 in both, so 390 or 420 ms have passed.
        EXPECT_EQ((350 / (int)c.ms + 2) * (int)c.ms, held) << "leaves the hand past 350 ms of the clip";
        EXPECT_EQ(CActor_WeaponChain::STATE_FLYING, chain->m_nState);
        EXPECT_EQ(vector3df(0, 400, 0), chain->m_vThrowStart) << "from the hand";
        EXPECT_EQ(chain, s.hero->heldWeapon) << "the hero keeps it while it flies";
        vector3df before, after;
        int flying = 0;
        while (chain->m_nState == CActor_WeaponChain::STATE_FLYING && flying < 100) {
            // When the loop ends, before and after hold the two ends of the step that met the
            // boss.
            before = chain->m_vPosition;
            ThrowFrame(s);
            after = chain->m_vPosition;
            ++flying;
            if (chain->m_nState == CActor_WeaponChain::STATE_FLYING) {
                EXPECT_GT(chain->m_pChain->RingCount(), 1);
            }
        }
        ASSERT_EQ(CActor_WeaponChain::STATE_REELING, chain->m_nState);
        EXPECT_EQ(7, boss->m_nState) << "shackled";
        EXPECT_EQ(boss, chain->m_pHoldBoss.Get());
        // Of the cases only the body 20 deep passes this test. Both ends of the last step lie
        // outside it, so checking the head's position alone would have missed.
        if (c.size.Z < 100) {
            EXPECT_FALSE(body.isPointInside(before));
            EXPECT_FALSE(body.isPointInside(after));
        }
        // Aimed at the middle of his body, reeled from 400 above it.
        EXPECT_EQ(body.getCenter() + vector3df(0, 400, 0), chain->m_vReelTarget);
        // Reeled in to the hand at 4 a ms, the boss dragged by each step.
        const vector3df bossStart = boss->m_vPosition;
        int reeling = 0;
        while (chain->m_nState == CActor_WeaponChain::STATE_REELING && reeling < 200) {
            ThrowFrame(s);
            ++reeling;
            // On the frame that ends the reel the chain is already spent and the boss's flag is
            // set, so these checks hold only for the frames before it.
            if (chain->m_nState == CActor_WeaponChain::STATE_REELING) {
                EXPECT_EQ(2, chain->m_pChain->RingCount()) << "hand to head";
                EXPECT_EQ(0, boss->m_nQTEFlag);
            }
        }
        const float length = (chain->m_vReelTarget - vector3df(0, 400, 0)).getLength();
        // For the deep body the reel runs from (0, 1000, -2800) to (0, 400, 0), about 2864 long.
        // At 4 a ms that is 716 ms, or 24 frames at 30 ms and 12 at 60 ms.
        EXPECT_EQ((int)(length / 4.0f / c.ms) + 1, reeling);
        EXPECT_EQ(CActor_WeaponChain::STATE_SPENT, chain->m_nState);
        EXPECT_EQ(1, boss->m_nQTEFlag);
        EXPECT_EQ(nullptr, chain->m_pHoldBoss.Get());
        const vector3df dragged = boss->m_vPosition - bossStart;
        const vector3df reeled = chain->m_vPosition - chain->m_vReelTarget;
        // Along the ground: the stage's collisions settle the height he is moved to.
        EXPECT_NEAR(0.0f, vector3df(dragged.X - reeled.X, 0, dragged.Z - reeled.Z).getLength(), 0.5f)
            << "dragged as far as the head came";
        EXPECT_FALSE(chain->m_pSceneNode->isVisible());
        EXPECT_FALSE(hud->m_bHintActive) << "the reminder ends with the throw";
        // The hero lets go when his swing ends; the chain is removed.
        chain->EnterState(CActor_WeaponChain::STATE_REMOVED);
        s.hero->heldWeapon = nullptr;
        s.stageFrame();
        s.stageFrame();
        EXPECT_FALSE(s.listed(chain));
    }
}

TEST(ShackleChain, AReelWithoutABossEndsAtTheHandAndIsSpent)
{
    struct Case {
        const char* name;
        bool aimed;
        bool bossDeleted;
    };
    const Case cases[] = {
        {"thrown straight past the boss", false, false},
        {"aimed at a boss deleted while bound", true, true},
    };
    for (float ms : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << ms << " ms");
            Stage s(ms);
            // Far to the side: a straight throw (ahead along -z) misses him.
            CActor_Boss_QuibbetZuzzi* boss = Boss(s, vector3df(5000, 600, 0), vector3df(5000, 600, 0),
                                                  vector3df(400, 800, 400));
            CActor_WeaponChain* chain = LyingChain(s, boss);
            PickUp(s, chain);
            if (c.bossDeleted) {
                CActorsManager& a = s.actors();
                for (int i = 0; i < a.m_nActorCount; ++i)
                    if (a.m_ppActors[i] == boss) {
                        // Takes the boss out of the manager by hand: the later actors move down
                        // one place, both counts drop and the freed slot is cleared. Without this
                        // the next frame would run a deleted actor. The break is needed because
                        // the list has changed under the outer loop.
                        for (int j = i; j + 1 < a.m_nActorCount; ++j)
                            a.m_ppActors[j] = a.m_ppActors[j + 1];
                        --a.m_nActorCount;
                        --a.m_nLevelActorCount;
                        a.m_ppActors[a.m_nActorCount] = nullptr;
                        break;
                    }
                // Only after he has left the list. The chain's reference then has to read null by
                // itself, since nothing here tells the chain.
                delete boss;
                // Lets the checks on the boss below be skipped in this case.
                boss = nullptr;
                EXPECT_EQ(nullptr, chain->m_pBoss.Get()) << "forgotten with the boss";
            }
            s.hero->m_nRotY = 0;
            Throw(s, chain, c.aimed);
            std::vector<int> states;
            for (int u = 0; u < 300 && chain->m_nState != CActor_WeaponChain::STATE_SPENT; ++u) {
                ThrowFrame(s);
                if (states.empty() || states.back() != chain->m_nState)
                    states.push_back(chain->m_nState);
            }
            EXPECT_EQ((std::vector<int>{CActor_WeaponChain::STATE_THROWN, CActor_WeaponChain::STATE_FLYING,
                                        CActor_WeaponChain::STATE_REELING, CActor_WeaponChain::STATE_SPENT}),
                      states);
            // The hand's height of 400, and 1000 along -z, the way the hero faces at rotation 0.
            // The aimed throw ends at the same point, so without a living boss it falls back to a
            // straight one.
            EXPECT_EQ(vector3df(0, 400, -1000), chain->m_vReelTarget) << "1000 ahead of the hero";
            if (boss) {
                EXPECT_EQ(0, boss->m_nState) << "not shackled";
                EXPECT_EQ(0, boss->m_nQTEFlag);
                EXPECT_EQ(vector3df(5000, 600, 0), boss->m_vPosition) << "not dragged";
            }
            // Spent, it goes by itself after 5000 ms.
            int spent = 0;
            while (chain->IsActivate() && spent < 10000) {
                s.stageFrame();
                spent += (int)ms;
            }
            // The first frame strictly past 5000 ms: 4980 + 30 = 5010, or 4980 + 60 = 5040.
            EXPECT_EQ(5000 / (int)ms * (int)ms + (int)ms, spent);
        }
}

// ---------------------------------------------------------------------------
// Feather dart

/// A feather of kind (the boss's phase) rising at start, aimed at target
/// while the hero stood at heroAt.
CActor_WeaponPlume* Feather(Stage& s, vector3df start, vector3df target, vector3df heroAt, int kind)
{
    // The hero is put where the feather is told he stands, so the two agree at the start. Only a
    // later move by the test shifts the aim.
    s.heroAt(heroAt);
    CActor_WeaponPlume* feather = s.spawn<CActor_WeaponPlume>(10000);
    feather->InitForCreate(start, target, heroAt, 200.0f, kind);
    return feather;
}

TEST(FeatherDart, RisesFliesToTheMovedAimSticksForASecondAndIsGone)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        CActor_WeaponPlume* feather =
            Feather(s, vector3df(0, 1000, 0), vector3df(0, 0, 2000), vector3df(0, 0, 2000), 0);
        EXPECT_EQ((std::vector<std::string>{"Actors/featherbig_anim.bdae", "Actors/feather_effect.bdae"}),
                  s.models);
        EXPECT_EQ(vector3df(5.2f, 5.2f, 5.2f), feather->m_pSceneNode->getScale());
        EXPECT_EQ(1, feather->m_nCurAnimation) << "rising";
        // Facing the hero the wrong way round: its yaw less the angle to him.
        EXPECT_EQ((-CVectorHelper::DegreeFromCoordinate(0, 2000)) & 0xFFFF, feather->m_nRotY);
        for (int u = 0; u < 3; ++u)
            s.stageFrame();
        // The rise lasts until its clip ends, which happens only when the test sets the flag, so
        // three frames change nothing.
        EXPECT_EQ(CActor_WeaponPlume::LIFE_RISING, feather->m_nState);
        // The hero runs 600 along x while it rises.
        s.heroAt(vector3df(600, 0, 2000));
        feather->m_bAnimEnded = 1;
        s.stageFrame();
        ASSERT_EQ(CActor_WeaponPlume::LIFE_FLYING, feather->m_nState);
        EXPECT_EQ(0, feather->m_nCurAnimation);
        EXPECT_EQ(vector3df(600, 0, 2000), feather->m_vTarget) << "moved with the hero";
        // The aim was fixed when the flight began. Landing near (600, 0, 2000) with the hero this
        // far off shows that the feather doesn't keep following him.
        s.heroAt(vector3df(50000, 0, 50000)); // out of its way
        int frames = 0;
        // Above the start height of 1000, so the first comparison passes; from then on each height
        // has to be no greater than the last.
        float lastY = 2000;
        while (feather->m_nState == CActor_WeaponPlume::LIFE_FLYING && frames < 200) {
            s.stageFrame();
            ++frames;
            EXPECT_LE(feather->m_vPosition.Y, lastY) << "a flat throw only falls";
            lastY = feather->m_vPosition.Y;
            // Left out on the landing frame. In flight the middle of the attack box stays 100
            // above the feather's position.
            if (feather->m_nState == CActor_WeaponPlume::LIFE_FLYING) {
                EXPECT_NEAR(0.0f,
                            (feather->m_vPosition + vector3df(0, 100, 0) - feather->GetAttackBox()->getCenter())
                                .getLength(),
                            0.01f);
            }
        }
        ASSERT_EQ(CActor_WeaponPlume::LIFE_STUCK, feather->m_nState);
        EXPECT_EQ(0.0f, feather->m_vPosition.Y) << "in the ground";
        // The average ground covered in one frame: about 2088 from start to aim, divided by the
        // frames flown. A landing seen only at frame ends may be off by about that much.
        const float step = (vector3df(600, 0, 2000) - vector3df(0, 0, 0)).getLength() / (float)frames;
        EXPECT_NEAR(600.0f, feather->m_vPosition.X, step);
        EXPECT_NEAR(2000.0f, feather->m_vPosition.Z, step);
        EXPECT_TRUE(s.hero->hits.empty());
        int stuck = 0;
        while (feather->IsActivate() && stuck < 5000) {
            s.stageFrame();
            stuck += (int)ms;
        }
        // The first frame past 1000 ms, 1020 in both modes: 990 + 30 and 960 + 60.
        EXPECT_EQ(1000 / (int)ms * (int)ms + (int)ms, stuck) << "past 1000 ms";
        EXPECT_FALSE(feather->m_pGlow->isVisible());
        EXPECT_EQ(nullptr, feather->m_pPhysicsGeom);
        s.stageFrame();
        EXPECT_FALSE(s.listed(feather));
    }
}

TEST(FeatherDart, OverAHoleItDropsToTheHerosHeightAndSticks)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        // Past the stage's floor: no ground.
        CActor_WeaponPlume* feather =
            Feather(s, vector3df(30000, 1000, 0), vector3df(30000, 0, 2000), vector3df(30000, -300, 2000), 1);
        // With the rise ended, the next frame only starts the flight. The frame after it finds no
        // ground and puts the feather straight at the hero's height of -300, not at its aim's
        // height of 0.
        feather->m_bAnimEnded = 1;
        s.stageFrame();
        ASSERT_EQ(CActor_WeaponPlume::LIFE_FLYING, feather->m_nState);
        s.stageFrame();
        EXPECT_EQ(CActor_WeaponPlume::LIFE_STUCK, feather->m_nState);
        EXPECT_EQ(-300.0f, feather->m_vPosition.Y);
    }
}

TEST(FeatherDart, OnlyFeathersOfTheLastPhaseGlow)
{
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        // One frame mode is enough here, since the glow depends on the kind and not on timing.
        Stage s(60);
        CActor_WeaponPlume* feather =
            Feather(s, vector3df(0, 1000, 0), vector3df(0, 0, 2000), vector3df(0, 0, 2000), kind);
        EXPECT_FALSE(feather->m_pGlow->isVisible()) << "not while it rises";
        EXPECT_EQ(vector3df(2, 2, 2), feather->m_pGlow->getScale());
        // The glow is decided when the flight starts, so the same feather is checked before and
        // after that frame.
        feather->m_bAnimEnded = 1;
        s.stageFrame();
        EXPECT_EQ(kind == 2, feather->m_pGlow->isVisible());
    }
}

TEST(FeatherDart, HurtsTheHeroOnEveryFrameItTouchesHimAndFliesOn)
{
    for (float ms : kFrameModes) {
        SCOPED_TRACE(ms);
        Stage s(ms);
        // The hero stands on its path where it comes down, short of its aim.
        CActor_WeaponPlume* feather =
            Feather(s, vector3df(0, 1500, 0), vector3df(0, 0, 1500), vector3df(0, 0, 1400), 0);
        feather->m_bAnimEnded = 1;
        std::vector<int> statesAtHits;
        for (int u = 0; u < 200 && feather->m_nState < CActor_WeaponPlume::LIFE_STUCK; ++u) {
            // Taken before each frame, so a frame adds at most one entry however many hits it
            // brought. The two sizes can then be equal only if no frame hit him twice.
            const size_t before = s.hero->hits.size();
            s.stageFrame();
            if (s.hero->hits.size() != before)
                statesAtHits.push_back(feather->m_nState);
        }
        // Guards the read of the first entry below. That entry has to show the feather still
        // flying after the hit.
        ASSERT_FALSE(statesAtHits.empty());
        EXPECT_EQ(CActor_WeaponPlume::LIFE_FLYING, statesAtHits[0]) << "flies on";
        EXPECT_EQ(statesAtHits.size(), s.hero->hits.size()) << "once a frame";
        for (const ATTACK_PARAM& hit : s.hero->hits) {
            EXPECT_EQ(0, hit.kind);
            EXPECT_EQ(10, hit.damage);
            EXPECT_EQ(feather, hit.attacker);
        }
        EXPECT_EQ(CActor_WeaponPlume::LIFE_STUCK, feather->m_nState) << "landed past him";
        // He stands at z 1400, so the hits neither stopped the feather nor shortened its flight.
        EXPECT_GT(feather->m_vPosition.Z, 1400.0f);
    }
}

} // namespace bossweapontest
