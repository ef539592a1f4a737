// The pick-up weapon: its kinds, carried in the hero's hand while he keeps
// to his weapon states and swings, dropped when he leaves them, thrown
// straight into a slide (a table over frames in both frame modes), thrown
// at the dragon on an arc that shatters on it, the shackles put into the
// dragon's hand by a script, and its record in the status save.

#include "BossTestWorld.h"
#include "CVectorHelper.h"

#include <limits>

namespace dragontest {

namespace {

/// An actor with a body box around its position that takes every hit.
class Struck : public CActorBase {
public:
    // The box is rebuilt from m_vPosition on each call, so a test moves this target just by
    // assigning its position. The pointer leads to the member box, which the next call overwrites.
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        box = zoz::core::aabbox3df(m_vPosition + vector3df(-100, 0, -100), m_vPosition + vector3df(100, 400, 100));
        return &box;
    }
    bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        // The hit is stored by value, so the test can read it after the attacker's own
        // ATTACK_PARAM is gone.
        hits.push_back(*hit);
        return true;
    }
    zoz::core::aabbox3df box;
    std::vector<ATTACK_PARAM> hits;
};

/// The hero's figure: his hand bone and the shackles' bone.
void GiveHeroHands(World& w)
{
    FigureNode* hero = new FigureNode;
    hero->addBone("weapon01", vector3df(50, 300, 0));
    hero->addBone("chain", vector3df(-50, 300, 0));
    w.hero->m_pSceneNode = hero;
}

/// A weapon of type lying on the floor at at, and the hero holding it in
/// his wait state with its clip past the pick-up.
CActor_Weapon& HeldWeapon(World& w, int type, vector3df at = vector3df(0, 0, 0))
{
    // The floor has to exist before the weapon is made: a weapon that finds no ground under it
    // goes to STATE_GONE, as AWeaponWithoutGroundUnderItVanishes checks.
    w.floor();
    GiveHeroHands(w);
    // Z changes its sign on the way into the record, so at = (300, 0, 400) is written as {300, 0,
    // -400}. The casts to int drop any fraction.
    CActor_Weapon& weapon = w.one<CActor_Weapon>(Record(type, {(int)at.X, (int)at.Y, -(int)at.Z}));
    w.hero->m_vPosition = at;
    w.hero->heldWeapon = &weapon;
    w.hero->state = HERO_STATE_WAITWITHWEAPON;
    w.hero->m_nCurAnimation = 83;
    w.hero->m_nAnimTime = 500;
    // This step comes last because entering the held state looks up the hand bone, which needs the
    // hero's figure. Callers may read m_pHolderBone at once, but the weapon's node hangs under the
    // bone only after a frame.
    weapon.EnterState(CActor_Weapon::STATE_HELD);
    return weapon;
}

} // namespace

TEST(Weapon, EachKindHasItsModelReachAndSide)
{
    struct Case {
        int type;
        const char* model;
        float scale;
        float size;
        bool anySide;
    } cases[] = {
        {96, "Actors/w_tree.bdae", 0.2f, 400, false},         {133, "Actors/weapons_stone.bdae", 0.2f, 400, true},
        {200, "Actors/weapons_stone.bdae", 0.2f, 400, true},  {241, "Actors/saoba_2.bdae", 0.2f, 400, false},
        {250, "Actors/dragon_kao_shou.bdae", 1.0f, 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        World w;
        Figures figures;
        w.floor();
        // The record lies 500 above the floor, so the check for Y = 0 below proves that the weapon
        // was set down and did not just start there.
        fixtures::LevelActor r = Record(c.type, {300, 500, 0});
        r.direction = {1300, 500, 0};
        CActor_Weapon& weapon = w.one<CActor_Weapon>(r);
        // Figures is made anew for each case and before the weapon, so entry 0 is the first model
        // file this weapon asked for.
        EXPECT_EQ(c.model, figures.files.at(0));
        EXPECT_EQ(CActor_Weapon::STATE_REST, weapon.m_nState);
        EXPECT_FLOAT_EQ(0.0f, weapon.m_vPosition.Y) << "on the floor under its record";
        EXPECT_FLOAT_EQ(c.scale, weapon.m_pSceneNode->getScale().X);
        EXPECT_TRUE(weapon.IsWeaponActor());
        EXPECT_FLOAT_EQ(c.size, weapon.GetWeaponSize());
        // A direction of -1 means the weapon may be taken from any side; the tree and the broom
        // answer their own rotation instead.
        EXPECT_EQ(c.anySide ? -1 : weapon.m_nRotY, weapon.GetWeaponDirection());
        EXPECT_FLOAT_EQ(160.0f, weapon.m_fThrowSpeed);
        weapon.EnterState(CActor_Weapon::STATE_HELD);
        EXPECT_FALSE(weapon.IsWeaponActor()) << "only a resting weapon is offered";
    }
    // Made at run time, the stones are stones and the rest trees.
    for (int id : {96, 133, 200}) {
        World w;
        Figures figures;
        w.floor();
        // An empty level is loaded first, so that the weapon below is made from its id alone,
        // without a record.
        w.load({});
        ASSERT_NE(nullptr, w.actors().CreateTempActor(id));
        EXPECT_EQ(id == 96 ? "Actors/w_tree.bdae" : "Actors/weapons_stone.bdae", figures.files.at(0));
    }
}

TEST(Weapon, AWeaponWithoutGroundUnderItVanishes)
{
    World w;
    Figures figures;
    // There is no call to w.floor() in this test, and that is its whole point: the weapon starts
    // at height 500 with nothing below it.
    CActor_Weapon& weapon = w.one<CActor_Weapon>(Record(133, {0, 500, 0}));
    EXPECT_EQ(CActor_Weapon::STATE_GONE, weapon.m_nState);
    EXPECT_FALSE(weapon.IsVisiable());
}

TEST(Weapon, ThrowSpeedsAreKeptBetweenEightyAndTwoHundred)
{
    struct Case {
        float given, kept;
    } cases[] = {{50, 80}, {500, 200}, {120, 120}, {80, 80}, {200, 200}};
    for (const Case& c : cases) {
        CActor_Weapon weapon;
        // Values outside the range move to the nearer bound, 50 to 80 and 500 to 200, while the
        // bounds themselves pass unchanged. The setter needs no world, so a bare weapon will do.
        weapon.SetThrowSpeed(c.given);
        EXPECT_FLOAT_EQ(c.kept, weapon.m_fThrowSpeed) << c.given;
    }
}

TEST(Weapon, ItHangsInTheHandWhileTheHeroSwingsAndFallsWhenHeLetsGo)
{
    World w;
    Figures figures;
    CActor_Weapon& weapon = HeldWeapon(w, 96);
    zoz::scene::ISceneNode* hand = w.hero->m_pSceneNode->getSceneNodeFromName("weapon01");
    EXPECT_EQ(hand, weapon.m_pHolderBone);
    // During the first 100 ms of the pick-up the weapon stays on the ground.
    w.hero->state = HERO_STATE_PICKWEAPON;
    w.hero->m_nCurAnimation = 67;
    // The hero's clip time is set by hand, as running a frame of the weapon does not advance it.
    // 60 ms is still inside the first 100 ms, and the 120 ms set below is past them.
    w.hero->m_nAnimTime = 60;
    Frame(weapon, 60.0f);
    EXPECT_NE(hand, weapon.m_pSceneNode->getParent());
    w.hero->m_nAnimTime = 120;
    Frame(weapon, 60.0f);
    EXPECT_EQ(hand, weapon.m_pSceneNode->getParent()) << "in the hand";
    // The scale belongs to the place and not to the weapon: 1.0 in the hand, and back to 0.2 once
    // it is dropped.
    EXPECT_FLOAT_EQ(1.0f, weapon.m_pSceneNode->getScale().X);
    // A second pick keeps the bone it found.
    weapon.m_pHolderBone = w.hero->m_pSceneNode->getSceneNodeFromName("chain");
    // The bone was pointed at the chain beforehand to make a second lookup visible: a new search
    // for the hand would bring weapon01 back and fail the next check.
    weapon.EnterState(CActor_Weapon::STATE_HELD);
    EXPECT_EQ(w.hero->m_pSceneNode->getSceneNodeFromName("chain"), weapon.m_pHolderBone);
    // The real hand has to be restored, because the loop below expects the weapon's node under it.
    weapon.m_pHolderBone = hand;
    // Swinging it about, he keeps it.
    for (int s : {HERO_STATE_RUNWITHWEAPON, HERO_STATE_WEAPONATTACK, HERO_STATE_WAITWITHWEAPON}) {
        w.hero->state = s;
        Frame(weapon, 60.0f);
        EXPECT_EQ(CActor_Weapon::STATE_HELD, weapon.m_nState) << s;
        EXPECT_EQ(hand, weapon.m_pSceneNode->getParent());
    }
    // Hurt, he drops it: it falls where he stands and rests on the floor.
    w.hero->state = HERO_STATE_HURT;
    // The hero moves in the same frame in which he lets go, so X = 700 shows that the weapon falls
    // from where he is now and not from where he picked it up.
    w.hero->m_vPosition = vector3df(700, 0, 0);
    Frame(weapon, 60.0f);
    EXPECT_EQ(CActor_Weapon::STATE_DROP, weapon.m_nState);
    EXPECT_EQ(nullptr, weapon.m_pSceneNode->getParent());
    EXPECT_FLOAT_EQ(700.0f, weapon.m_vPosition.X);
    EXPECT_FLOAT_EQ(0.2f, weapon.m_pSceneNode->getScale().X);
    // The bound of 20 frames, 1200 ms, keeps a weapon that does not land from hanging the test;
    // the check for STATE_REST then fails instead.
    for (int i = 0; i < 20 && weapon.m_nState == CActor_Weapon::STATE_DROP; ++i)
        Frame(weapon, 60.0f);
    EXPECT_EQ(CActor_Weapon::STATE_REST, weapon.m_nState);
    EXPECT_FLOAT_EQ(0.0f, weapon.m_vPosition.Y);
    EXPECT_TRUE(weapon.IsWeaponActor()) << "it can be picked up again";
}

TEST(Weapon, ACinematicTakesItFromTheHeroUnlessItIsTheBroomOrTheShackles)
{
    for (int type : {96, 133, 241, 250}) {
        SCOPED_TRACE(type);
        World w;
        Figures figures;
        CActor_Weapon& weapon = HeldWeapon(w, type);
        // The hero stays in his wait state with the weapon, which would normally keep it in his
        // hand, so a drop here can come only from the cinematic flag.
        w.hero->m_bInCinematic = true;
        Frame(weapon, 60.0f);
        EXPECT_EQ(type == 241 || type == 250 ? CActor_Weapon::STATE_HELD : CActor_Weapon::STATE_DROP, weapon.m_nState);
    }
}

TEST(Weapon, ThrownStraightItFallsIntoASlideAndRestsInBothFrameModes)
{
    // The slide is counted in updates, and the two counts stand for nearly the same time: 23
    // updates of 60 ms are 1380 ms, and 45 of 30 ms are 1350 ms.
    struct Case {
        int mode;
        float ms;
        int slideUpdates;
    } cases[] = {{0, 60.0f, 23}, {1, 30.0f, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        Figures figures;
        CActor_Weapon& weapon = HeldWeapon(w, 133);
        // One frame in the wait state hangs the weapon under the hand bone, so that it has a hand
        // to leave when the throw begins.
        Frame(weapon, c.ms);
        // Thrown from high up, well above the floor.
        w.hero->m_pSceneNode->setPosition(vector3df(0, 2000, 0));
        w.hero->m_nRotY = 0;
        w.hero->state = HERO_STATE_WEAPONATTACK;
        w.hero->m_nCurAnimation = 85;
        w.hero->m_nAnimTime = 0;
        // With no target and the aim flag at 0 the throw goes straight. An aimed throw could end
        // in STATE_ARC_AT_TARGET, which the loops below do not follow.
        weapon.m_pTarget = nullptr;
        weapon.SetThrowToTarget(0);
        weapon.EnterState(CActor_Weapon::STATE_THROWN);
        weapon.SetThrowSpeed(200);
        // The throw's clip: let go 200 ms into it.
        int updates = 0;
        while (w.hero->heldWeapon && updates < 20) {
            // The release shows as heldWeapon turning null. At 60 ms a frame the clip reads 60,
            // 120, 180, 240, so the fourth update is the first past 200 ms; at 30 ms it is the
            // seventh, at 210 ms.
            w.hero->m_nAnimTime += (int)c.ms;
            Frame(weapon, c.ms);
            ++updates;
        }
        EXPECT_EQ(c.mode == 1 ? 7 : 4, updates) << "past 200 ms";
        EXPECT_EQ(nullptr, weapon.m_pSceneNode->getParent()) << "out of the hand";
        // Flying: the drop of each update grows with the time since the
        // throw began: 60 a 15 Hz frame at 500 ms.
        float lastDrop = -1.0f;
        // Counts the updates that began between 480 and 540 ms of flight. At least one must exist,
        // or the flight ended too early to have tested the drop at 500 ms.
        int near500 = 0;
        for (int u = 0; u < 200 && weapon.m_nState == CActor_Weapon::STATE_THROWN; ++u) {
            const float y = weapon.m_vPosition.Y;
            // The time is read before the frame runs, because the drop of an update depends on the
            // flight time at its start.
            const float t = weapon.m_fFlightTime;
            Frame(weapon, c.ms);
            // The frame that reaches the floor has already changed the state, and its drop may be
            // cut short by the ground, so it is left out of the measurement.
            if (weapon.m_nState != CActor_Weapon::STATE_THROWN)
                break;
            const float drop = y - weapon.m_vPosition.Y;
            EXPECT_GT(drop, lastDrop);
            lastDrop = drop;
            // Dividing by the frame's share of 66.6667 ms makes both modes comparable. At t = 500
            // a 60 ms update drops 54 and a 30 ms update 27, and both scale to 60.
            EXPECT_NEAR(60.0f * t / 500.0f, drop / (c.ms / 66.6667f), 0.05f) << t;
            near500 += t >= 480.0f && t <= 540.0f ? 1 : 0;
        }
        EXPECT_GE(near500, 1);
        ASSERT_EQ(CActor_Weapon::STATE_SLIDE, weapon.m_nState);
        const vector3df slideFrom = weapon.m_vPosition;
        int slide = 0;
        while (weapon.m_nState == CActor_Weapon::STATE_SLIDE && slide < 200) {
            Frame(weapon, c.ms);
            ++slide;
        }
        EXPECT_EQ(c.slideUpdates, slide);
        EXPECT_EQ(CActor_Weapon::STATE_REST, weapon.m_nState);
        vector3df slid = weapon.m_vPosition - slideFrom;
        // Height is cleared so that only the way along the floor counts towards the 1000 units.
        slid.Y = 0;
        EXPECT_NEAR(1000.0f, slid.getLength(), 60.0f) << "about the same slide";
        EXPECT_TRUE(weapon.IsWeaponActor());
    }
}

TEST(Weapon, AThrownOrSlidingWeaponHitsWhatItTouchesButNeverTheHero)
{
    World w;
    Figures figures;
    CActor_Weapon& weapon = HeldWeapon(w, 133);
    Struck* struck = w.place(new Struck, 0, vector3df(0, 0, 0));
    struck->m_bActive = 1;
    Frame(weapon, 60.0f);
    w.hero->m_nRotY = 0;
    // Heading 0 is also the hero's rotation, so the target stands 1000 units straight along the
    // line of the throw.
    const vector3df ahead = CVectorHelper::Vec3FromDegreeAndLen(1000.0f, 0);
    struck->m_vPosition = ahead;
    w.hero->state = HERO_STATE_WEAPONATTACK;
    // 300 ms is already past the release at 200 ms, so the weapon leaves the hand in the first
    // frame after it is thrown.
    w.hero->m_nAnimTime = 300;
    weapon.EnterState(CActor_Weapon::STATE_THROWN);
    // The loop runs through flight and slide alike and stops at rest, so a hit from either one
    // counts.
    for (int i = 0; i < 60 && weapon.m_nState != CActor_Weapon::STATE_REST; ++i)
        Frame(weapon, 60.0f);
    // This has to be an ASSERT, since the lines below read hits[0] and would run off an empty
    // vector.
    ASSERT_FALSE(struck->hits.empty());
    EXPECT_EQ(100, struck->hits[0].damage);
    EXPECT_EQ(0, struck->hits[0].kind);
    EXPECT_EQ(&weapon, struck->hits[0].attacker);
    EXPECT_TRUE(w.hero->hits.empty());
}

TEST(Weapon, AStoneThrownAtTheDragonArcsIntoItAndShatters)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 0, 3000));
    CBoss_Dragon& d = *a.dragon;
    d.m_nPhase = CBoss_Dragon::PHASE_GROUND;
    d.SetState(CBoss_Dragon::STATE_GROUND_WAIT);
    d.UpdateRotateAndPosition();
    GiveHeroHands(w);
    // The stone is one of the dragon's own hand stones and not a stone from a level record: this
    // kind accepts an aim, while type 133 refuses it at the end of the test.
    CActor_Weapon& stone = *d.m_pHandStones[0];
    stone.m_vPosition = vector3df(0, 0, 0);
    stone.EnterState(CActor_Weapon::STATE_REST);
    w.hero->m_vPosition = vector3df(0, 0, 0);
    w.hero->heldWeapon = &stone;
    w.hero->state = HERO_STATE_WAITWITHWEAPON;
    stone.EnterState(CActor_Weapon::STATE_HELD);
    Frame(stone, 60.0f);
    // The hero's throw at the dragon.
    w.hero->state = HERO_STATE_WEAPONATTACK;
    w.hero->m_nAnimTime = 300;
    w.hero->m_nRotY = CVectorHelper::DegreeFromCoordinate(0, 3000);
    stone.m_pTarget = &d;
    // m_pTarget must be set before this call, which works out m_vTargetPoint from it at once: 100
    // above the dragon's spine bone.
    stone.SetThrowToTarget(1);
    EXPECT_EQ(1, stone.m_nThrowToTarget);
    EXPECT_NEAR(0.0f, stone.m_vTargetPoint.getDistanceFrom(d.BonePosition(CBoss_Dragon::BONE_SPINE) + vector3df(0, 100, 0)),
                0.01f)
        << "at the spine";
    stone.EnterState(CActor_Weapon::STATE_THROWN);
    stone.SetThrowSpeed(200);
    // The life is read just before the flight, so the check for 100 less measures this stone
    // alone.
    const int life = d.m_nLife;
    Frame(stone, 60.0f);
    EXPECT_EQ(CActor_Weapon::STATE_ARC_AT_TARGET, stone.m_nState);
    int i = 0;
    for (; i < 100 && stone.m_nState == CActor_Weapon::STATE_ARC_AT_TARGET; ++i)
        Frame(stone, 60.0f);
    EXPECT_EQ(CActor_Weapon::STATE_SHATTERED, stone.m_nState);
    EXPECT_EQ(life - 100, d.m_nLife);
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_HURT, d.m_nState);
    // The shattered state lasts a single update, after which the stone is gone and hidden.
    Frame(stone, 60.0f);
    EXPECT_EQ(CActor_Weapon::STATE_GONE, stone.m_nState);
    EXPECT_FALSE(stone.IsVisiable());

    // Other kinds fly straight even when aimed.
    CActor_Weapon plain;
    plain.m_nType = 133;
    plain.m_pTarget = &d;
    plain.SetThrowToTarget(1);
    EXPECT_EQ(0, plain.m_nThrowToTarget);
    // A kind that cannot be aimed drops the target as well as the flag, so no stale pointer to the
    // dragon stays behind in it.
    EXPECT_EQ(nullptr, plain.m_pTarget);
}

TEST(Weapon, AScriptPutsTheShacklesIntoTheDragonsHand)
{
    struct Case {
        const char* what;
        int type;
        bool dragon;
        std::vector<int> params;
        const char* hand; // null: nothing happens
    } cases[] = {
        {"the left hand", 250, true, {1}, "Bip01_L_Hand"},
        {"the right hand", 250, true, {0}, "Bip01_R_Hand"},
        {"no dragon", 250, false, {1}, nullptr},
        {"no parameter", 250, true, {}, nullptr},
        {"a stone", 133, true, {1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        w.floor();
        std::vector<fixtures::LevelActor> records = {Record(c.type, {0, 0, 0})};
        if (c.dragon)
            records.push_back(Record(198, {0, 0, 3000}, {100, 100, 100, 100}));
        w.load(records);
        CActor_Weapon& weapon = w.at<CActor_Weapon>(0);
        std::vector<int> params = c.params;
        // The parameter picks the hand, 1 for left and 0 for right. The case without parameters
        // passes a count of 0, and the pointer from an empty vector must then not be read.
        weapon.ExecuteMethod(9, (int)params.size(), params.data());
        if (!c.hand) {
            EXPECT_EQ(CActor_Weapon::STATE_REST, weapon.m_nState);
            EXPECT_FALSE(weapon.m_bAttachedToBoss);
            continue;
        }
        // Index 1 may be read only past the continue above, because the case without a dragon has
        // no second actor.
        CBoss_Dragon& d = w.at<CBoss_Dragon>(1);
        EXPECT_EQ(CActor_Weapon::STATE_IN_DRAGON_HAND, weapon.m_nState);
        EXPECT_TRUE(weapon.m_bAttachedToBoss);
        EXPECT_EQ(d.m_pSceneNode->getSceneNodeFromName(c.hand), weapon.m_pSceneNode->getParent());
        // Gone from the hand's sight or not, the shackles show and stay
        // at their size in the hand.
        weapon.EnterState(CActor_Weapon::STATE_GONE);
        Frame(weapon, 60.0f);
        EXPECT_TRUE(weapon.IsVisiable()) << "the shackles always show";
        EXPECT_FLOAT_EQ(1.0f, weapon.m_pSceneNode->getScale().X);
    }
    // The other kinds answer no script at all.
    World w;
    Figures figures;
    w.floor();
    CActor_Weapon& stone = w.one<CActor_Weapon>(Record(133, {0, 0, 0}));
    int off = 0;
    stone.ExecuteMethod(0, 1, &off);
    EXPECT_TRUE(stone.IsActivate());
}

TEST(Weapon, ItsRecordBringsItBackRestingWhereItWasWhateverItWasDoing)
{
    World w;
    Figures figures;
    CActor_Weapon& weapon = HeldWeapon(w, 133, vector3df(300, 0, 400));
    // This spot is far from the hero at (300, 0, 400), so the saved numbers can only be the
    // weapon's own position.
    weapon.m_vPosition = vector3df(1200, 900, -700); // thrown, in the air
    weapon.EnterState(CActor_Weapon::STATE_THROWN);
    unsigned char record[16] = {};
    int size = 0;
    // Without a buffer Save just reports the size it needs; the second call writes the record of
    // one int and three floats, 16 bytes.
    weapon.Save(nullptr, &size);
    EXPECT_EQ(16, size);
    weapon.Save(record, &size);
    EXPECT_EQ(1, StatusRecordInt(record, 0));
    EXPECT_FLOAT_EQ(1200.0f, StatusRecordFloat(record, 1));
    EXPECT_FLOAT_EQ(900.0f, StatusRecordFloat(record, 2));
    EXPECT_FLOAT_EQ(-700.0f, StatusRecordFloat(record, 3));
    SetStatusRecordInt(record, 0, 12345); // not read
    weapon.m_vPosition = vector3df(0, 0, 0);
    size = 16;
    weapon.Load(record, &size);
    EXPECT_EQ(16, size);
    EXPECT_EQ(CActor_Weapon::STATE_REST, weapon.m_nState);
    // X and Z come back as saved, but the height of 900 does not: the weapon is set down on the
    // floor, as a resting weapon cannot hang in the air.
    EXPECT_EQ(vector3df(1200, 0, -700), weapon.m_vPosition) << "on the floor under where it was";
    EXPECT_EQ(nullptr, weapon.m_pSceneNode->getParent());
    EXPECT_TRUE(weapon.IsActivate());
    EXPECT_TRUE(weapon.IsVisiable());
    // One byte short of a full record is enough to be refused, and Load answers that by setting
    // the size to -1.
    size = 15;
    weapon.Load(record, &size);
    EXPECT_EQ(-1, size);
    // A weapon saved at no number is refused and left as it is.
    SetStatusRecordFloat(record, 1, std::numeric_limits<float>::infinity());
    // The weapon is put back into flight first. After the earlier load it was resting, and a
    // refused load that still reset the state would go unnoticed.
    weapon.EnterState(CActor_Weapon::STATE_THROWN);
    size = 16;
    weapon.Load(record, &size);
    EXPECT_EQ(-1, size);
    EXPECT_EQ(CActor_Weapon::STATE_THROWN, weapon.m_nState);
}

TEST(Weapon, TheShacklesKeepTheirClipWhenTheDragonChangesItsAnimation)
{
    World w;
    Figures figures;
    w.floor();
    w.load({Record(250, {0, 0, 0}), Record(198, {0, 0, 3000}, {100, 100, 100, 100})});
    CActor_Weapon& shackles = w.at<CActor_Weapon>(0);
    CBoss_Dragon& d = w.at<CBoss_Dragon>(1);
    int left = 1;
    shackles.ExecuteMethod(9, 1, &left);
    ASSERT_EQ(d.m_pSceneNode->getSceneNodeFromName("Bip01_L_Hand"), shackles.m_pSceneNode->getParent());
    ASSERT_NE(nullptr, shackles.m_pTimeline);
    // The dragon's new animation takes every animator under its bones away.
    d.SetCurrentAnimation(3, true);
    // The shackles' node is a child of the dragon's hand bone, so it loses its animators along
    // with the dragon's own nodes.
    EXPECT_TRUE(shackles.m_pSceneNode->getAnimators().empty());
    shackles.EnterState(CActor_Weapon::STATE_REST);
    EXPECT_EQ(0, shackles.m_nCurAnimation);
    // Reading the time needs the timeline object itself, so m_pTimeline must outlive the animator
    // that was just taken off the node.
    EXPECT_EQ(0, shackles.m_pTimeline->getCurrentTime()) << "its controller lives on";
}

} // namespace dragontest
