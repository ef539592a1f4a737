#include "CActorStandIns.h"
#include "CActorsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// An actor with a body box that records the attacks it takes.
class Target : public CActorBase {
public:
    Target(int type, const aabbox3df& box, bool hurt = true) : m_Box(box), hurts(hurt)
    {
        m_nType = type;
        m_bActive = 1;
        m_bVisible = true;
    }
    aabbox3df* GetBeAttackBox() override { return hasBox ? &m_Box : nullptr; }
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    bool BeAttacked(ATTACK_PARAM* a) override
    {
        ++hits;
        lastDamage = a->damage;
        return hurts;
    }
    bool IsEnemy() override { return enemy; }

    aabbox3df m_Box;
    bool hurts;
    bool hasBox = true;
    bool attackable = true;
    bool enemy = true;
    int hits = 0;
    int lastDamage = 0;
};

// An actors manager whose list holds the actors added, owned by it.
struct Actors {
    CActorsManager m;
    Actors() { m.StartLoadActorsFromGameObjectManager(); }
    template <class T>
    T* add(T* actor)
    {
        m.m_ppActors[m.m_nActorCount++] = actor;
        m.m_nLevelActorCount = m.m_nActorCount;
        return actor;
    }
};

aabbox3df boxAt(float x, float size = 50.0f) { return aabbox3df(x - size, 0, -size, x + size, 2 * size, size); }

TEST(AttackQuery, EveryTouchedActorIsAttackedAndTheAnswerSaysHowItWent)
{
    ATTACK_PARAM attack;
    attack.damage = 7;
    const struct {
        const char* what;
        std::vector<std::pair<int, float>> bodies; // type, x
        aabbox3df attackBox;
        int answer;
        std::vector<int> hits;
    } cases[] = {
        {"two enemies hurt", {{26, 0}, {29, 60}}, boxAt(30, 40), 2, {1, 1}},
        {"only the farmer touched", {{52, 0}, {26, 500}}, boxAt(0), 0, {0, 0}},
        {"faces touching count", {{26, 100}}, aabbox3df(-50, 0, -50, 50, 10, 50), 2, {1}},
        {"a gap of a hair misses", {{26, 100.01f}}, aabbox3df(-50, 0, -50, 50, 10, 50), 0, {0}},
        {"NaN never overlaps", {{26, 0}}, aabbox3df(std::nanf(""), 0, -50, 50, 10, 50), 0, {0}},
    };
    for (const auto& c : cases) {
        Actors a;
        std::vector<Target*> targets;
        for (const auto& b : c.bodies)
            targets.push_back(a.add(new Target(b.first, boxAt(b.second))));
        aabbox3df box = c.attackBox;
        EXPECT_EQ(c.answer, a.m.CheckAttckByAttackBox(&box, nullptr, &attack, nullptr, -1, -1)) << c.what;
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(c.hits[i], targets[i]->hits) << c.what << " actor " << i;
    }
}

TEST(AttackQuery, SkippedActorsAndUnharmedOnes)
{
    ATTACK_PARAM attack;
    Actors a;
    Target* attacker = a.add(new Target(1, boxAt(0)));
    Target* other = a.add(new Target(26, boxAt(0)));
    Target* skipped = a.add(new Target(64, boxAt(0)));
    Target* inactive = a.add(new Target(26, boxAt(0)));
    inactive->m_bActive = 0;
    Target* immune = a.add(new Target(26, boxAt(0)));
    immune->attackable = false;
    Target* boxless = a.add(new Target(26, boxAt(0)));
    boxless->hasBox = false;
    Target* shrugs = a.add(new Target(30, boxAt(0), false));
    aabbox3df box = boxAt(0);
    EXPECT_EQ(1, a.m.CheckAttckByAttackBox(&box, attacker, &attack, other, 64, 999));
    EXPECT_EQ(0, attacker->hits + other->hits + skipped->hits + inactive->hits + immune->hits + boxless->hits);
    EXPECT_EQ(1, shrugs->hits);
}

TEST(AttackQuery, ADragonHitEndsTheTestAtOnceWithOne)
{
    ATTACK_PARAM attack;
    // The stand-in dragon is attackable only through its own test.
    struct AttackableDragon : CBoss_Dragon {
        bool IsAttackAble(ATTACKTER_TYPE) override { return true; }
    };
    Actors b;
    Target* before = b.add(new Target(26, boxAt(0)));
    AttackableDragon* boss = b.add(new AttackableDragon);
    boss->m_nType = 198;
    boss->m_bActive = 1;
    boss->m_bStandInHit = true;
    Target* after = b.add(new Target(26, boxAt(0)));
    aabbox3df box = boxAt(0);
    // The actor before it was hurt, yet the answer is 1 and the test ends.
    EXPECT_EQ(1, b.m.CheckAttckByAttackBox(&box, nullptr, &attack, nullptr, -1, -1));
    EXPECT_EQ(1, before->hits);
    EXPECT_EQ(0, after->hits);
    boss->m_bStandInHit = false;
    EXPECT_EQ(2, b.m.CheckAttckByAttackBox(&box, nullptr, &attack, nullptr, -1, -1));
    EXPECT_EQ(1, after->hits);
}

TEST(KillAll, EveryVisibleActiveEnemyTakesTheKillAllAttack)
{
    Actors a;
    CActor_Hero* hero = a.add(new CActor_Hero);
    a.m.m_pHero = hero;
    Target* dies = a.add(new Target(26, boxAt(0)));
    Target* resists = a.add(new Target(30, boxAt(0), false));
    resists->m_nLife = 50;
    Target* hidden = a.add(new Target(26, boxAt(0)));
    hidden->m_bVisible = false;
    hidden->m_nLife = 40;
    Target* scenery = a.add(new Target(2, boxAt(0)));
    scenery->enemy = false;
    CActor_Boss_QuibbetZuzzi* boss = a.add(new CActor_Boss_QuibbetZuzzi);
    boss->m_nType = 205;
    boss->m_nLife = 300;
    a.m.MakeAllDie();
    EXPECT_EQ(1, dies->hits);
    EXPECT_EQ(10000, dies->lastDamage);
    EXPECT_EQ(1, resists->hits);
    EXPECT_EQ(0, resists->m_nLife); // not hurt by it: its life goes anyway
    EXPECT_EQ(0, hidden->hits);
    EXPECT_EQ(40, hidden->m_nLife);
    EXPECT_EQ(0, scenery->hits);
    EXPECT_EQ(0, boss->m_nLife);
}

class Weapon : public CActorBase {
public:
    bool IsWeaponActor() override { return true; }
    float GetWeaponSize() override { return 300.0f; }
    int GetWeaponDirection() override { return direction; }
    int direction = 0;
};

TEST(WeaponQuery, TakenFromAnySideOrWithinAQuarterTurnOfFacingIt)
{
    // The weapon lies south of the hero (angle to the hero 0): the hero faces
    // it with heading 32768.
    const struct {
        int direction;
        int heroFacing;
        float distance;
        bool taken;
    } cases[] = {
        {-1, 0, 100, true},         {0, 32768, 100, true},  {0, 32768 + 16383, 100, true},
        {0, 32768 + 16384, 100, false}, {0, 0, 100, false}, {0, 32768, 300, false},
    };
    for (const auto& c : cases) {
        Actors a;
        CActor_Hero* hero = a.add(new CActor_Hero);
        a.m.m_pHero = hero;
        hero->m_nRotY = c.heroFacing;
        Weapon* w = a.add(new Weapon);
        w->m_bActive = 1;
        w->direction = c.direction;
        w->m_fDistanceToHero = c.distance;
        w->m_nAngleToHero = 0;
        EXPECT_EQ(c.taken ? w : nullptr, a.m.IsHeroNearWeaponActor())
            << c.direction << " " << c.heroFacing << " " << c.distance;
    }
}

TEST(WitchStandQuery, TheNearestStandTheHeroFaces)
{
    Actors a;
    CActor_Hero* hero = a.add(new CActor_Hero);
    a.m.m_pHero = hero;
    hero->m_vPosition = vector3df(0, 500, 0);
    hero->m_nRotY = 0; // facing -z
    auto stand = [&](float x, float z) {
        CActorBase* s = a.add(new CActorBase);
        s->m_nType = 169;
        s->m_bActive = 1;
        s->m_vPosition = vector3df(x, 0, z);
        return s;
    };
    CActorBase* far = stand(0, -3000);
    CActorBase* near = stand(100, -1000);
    stand(0, 1000);      // behind the hero
    stand(0, -5000);     // too far
    CActorBase* same = stand(-100, -1000); // as near as the first: the earlier one stays
    EXPECT_EQ(near, a.m.IsHeroNearWitchStandActor());
    near->m_bActive = 0;
    EXPECT_EQ(same, a.m.IsHeroNearWitchStandActor());
    same->m_bActive = 0;
    EXPECT_EQ(far, a.m.IsHeroNearWitchStandActor());
}

TEST(EleNetQuery, OnlyThe32NetsInTheListAreFound)
{
    Actors a;
    for (int i = 0; i < 33; ++i) {
        CActorBase* net = a.add(new CActorBase);
        net->m_vPosition = vector3df((float)i * 1000, 0, 0);
        if (a.m.m_nEleNetCount < CActorsManager::MAX_ELE_NETS)
            a.m.m_pEleNets[a.m.m_nEleNetCount++] = net;
    }
    EXPECT_EQ(a.m.FindActor(31), a.m.IsActorNearWeaponEleNet(vector3df(31000, 0, 50), 100));
    EXPECT_EQ(nullptr, a.m.IsActorNearWeaponEleNet(vector3df(32000, 0, 0), 100));
    EXPECT_EQ(nullptr, a.m.IsActorNearWeaponEleNet(vector3df(31000, 0, 100), 100)); // strictly closer
}

} // namespace
