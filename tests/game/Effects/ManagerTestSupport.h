#pragma once

// The effects manager over a stage with a stand-in hero and actors that
// record the attacks they receive.

#include "EffectsTestSupport.h"

#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CSpecialFXManager.h"

namespace fxtest {

/// Records every attack and has a body box of its own.
template <class Base> class Target : public Base {
public:
    zoz::core::aabbox3df* GetBeAttackBox() override { return hasBox ? &box : nullptr; }
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    bool BeAttacked(ATTACK_PARAM* attack) override
    {
        hits.push_back(*attack);
        return true;
    }

    zoz::core::aabbox3df box = zoz::core::aabbox3df(-10, 0, -10, 10, 100, 10);
    bool hasBox = true;
    bool attackable = true;
    std::vector<ATTACK_PARAM> hits;
};

using TestHero = Target<CActor_Hero>;
using TestActor = Target<CActorBase>;

class ManagerTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        actors = GAME_NEW CActorsManager;
        game->m_pAIManager->m_pActorsManager = actors;
        hero = GAME_NEW TestHero;
        hero->m_fFrameTime = 60.0f;
        actors->m_pHero = hero;
        actors->m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS]();
    }

    void TearDown() override
    {
        delete fx;
        fx = nullptr;
        actors->m_pHero = nullptr;
        // The actors manager deletes its list; the hero is the test's.
        for (int i = 0; actors->m_ppActors && i < actors->m_nActorCount; ++i)
            if (actors->m_ppActors[i] == hero)
                actors->m_ppActors[i] = nullptr;
        delete hero;
        hero = nullptr;
        EffectsTest::TearDown();
    }

    /// A manager built and loaded for the stage.
    CSpecialFXManager& LoadManager()
    {
        fx = GAME_NEW CSpecialFXManager(game);
        fx->Load();
        return *fx;
    }

    /// An actor in the stage's list; the actors manager owns it.
    TestActor* AddActor()
    {
        TestActor* actor = GAME_NEW TestActor;
        actors->m_ppActors[actors->m_nActorCount++] = actor;
        return actor;
    }

    CActorsManager* actors = nullptr;
    TestHero* hero = nullptr;
    CSpecialFXManager* fx = nullptr;
};

} // namespace fxtest
