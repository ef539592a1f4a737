// The particle effects' life: building, playing for a count of frames,
// cutting the emission, stopping, and each pooled kind's own placement.

#include "EffectsTestSupport.h"

#include "SFX_BaseParticle.h"
#include "BdaeSample.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace fxtest;
using zoz::core::vector3df;

namespace {

// Plays the particle effects and the hit chip's mesh frame by frame and checks when emission ends,
// when nodes hide and where each system is placed. Loaded builds an effect with its game and loads
// it; the test then sets its type or duration, plays it and counts updates with FirstUpdateWhere.
// That helper calls Update itself and tests a condition after each call, usually AllVisible or
// EmissionCut, so waiting also moves the effect on. AllVisible fails on a missing node whichever
// visibility is asked for, so a node that was never built cannot pass as hidden.
bool AllVisible(const ISfxParticle& fx, bool visible)
{
    for (int i = 0; i < fx.m_nSystemCount; ++i)
        if (!fx.GetNode(i) || fx.GetNode(i)->isVisible() != visible)
            return false;
    return true;
}

/// The update (counted from 1 after Play) at which a predicate first holds; 0 when it never does within limit.
int FirstUpdateWhere(ISfxParticle& fx, const std::function<bool()>& holds, int limit = 2000)
{
    // The count starts at 1 on each call, but the effect carries on from where it was. A second
    // wait therefore gives the updates since the first one ended, not since Play.
    for (int n = 1; n <= limit; ++n) {
        fx.Update();
        if (holds())
            return n;
    }
    return 0;
}

// A system counts as cut when its maximum rate is 0 or when it has no emitter at all, since
// effects end their emission in either way.
bool EmissionCut(const ISfxParticle& fx)
{
    for (int i = 0; i < fx.m_nSystemCount; ++i)
        if (fx.GetEmitter(i) && fx.GetEmitter(i)->getMaxParticlesPerSecond() != 0)
            return false;
    return true;
}

class ParticleEffectTest : public EffectsTest {
protected:
    // The game is set before Load because Load builds no nodes without it. Settings made by the
    // tests on the returned effect thus come after Load.
    template <class T> std::unique_ptr<T> Loaded()
    {
        std::unique_ptr<T> fx(new T);
        fx->m_pGame = game;
        fx->Load();
        return fx;
    }
};

// The frame count survives both Stop and Play and is cleared only when the play runs out, so a
// replay gets what is left of the duration.
TEST_F(ParticleEffectTest, BonusSparklePlaysForItsDurationAndCountsOnAcrossReplays)
{
    struct Case {
        const char* what;
        int stopAt;       // updates before a Stop (-1 none)
        bool playTwice;   // a second Play right after the first
        int hiddenAfter;  // updates after the last Play until the nodes hide
    };
    // A full play hides its nodes at update 31. Stopped after 10 updates and played again, 31 - 10
    // = 21 remain.
    const Case cases[] = {
        { "one play", -1, false, 31 },
        { "a second play keeps the count", -1, true, 31 },
        { "stopped at frame 10 and played again", 10, false, 21 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fx = Loaded<CSfxBonusParticle>();
        ASSERT_NE(nullptr, fx->GetNode(2));
        fx->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), true);
        if (c.playTwice)
            fx->Play(vector3df(5, 0, 0), vector3df(0, 0, 0), true);
        if (c.stopAt >= 0) {
            for (int i = 0; i < c.stopAt; ++i)
                fx->Update();
            fx->Stop();
            // Stop marks the effect stopped but keeps its count, which the replay below goes on
            // from.
            EXPECT_EQ(c.stopAt, fx->m_nFrame);
            EXPECT_TRUE(fx->m_bStopped);
            fx->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), true);
        }
        EXPECT_TRUE(AllVisible(*fx, true));
        EXPECT_EQ(c.hiddenAfter, FirstUpdateWhere(*fx, [&] { return AllVisible(*fx, false); }));
        // Running out resets the state, so the next play starts a full count.
        EXPECT_FALSE(fx->m_bPlaying);
        EXPECT_EQ(0, fx->m_nFrame);
        fx->Unload();
    }
}

// Update must do nothing before a Play, and each call must be harmless on an effect that has no
// game.
TEST_F(ParticleEffectTest, IdleUpdateAndMissingGameChangeNothing)
{
    auto fx = Loaded<CSfxBonusParticle>();
    // Shown by hand, so that an idle Update that hid the nodes would be noticed.
    fx->GetNode(0)->setVisible(true);
    fx->Update();
    EXPECT_TRUE(fx->GetNode(0)->isVisible());
    EXPECT_EQ(0, fx->m_nFrame);
    EXPECT_EQ(nullptr, fx->GetBoundingBox());
    fx->Unload();

    const int before = RootChildCount();
    // With no game, Load creates no node and adds nothing to the scene. The other calls then run
    // with no systems to work on and must get through without a crash.
    CSfxBonusParticle orphan;
    orphan.Load();
    EXPECT_EQ(nullptr, orphan.GetNode(0));
    EXPECT_EQ(before, RootChildCount());
    orphan.Unload();
    orphan.Play(vector3df(0, 0, 0), vector3df(0, 0, 1), false);
    orphan.Update();
    orphan.Stop();
}

TEST_F(ParticleEffectTest, BonusSparkleScalesItsDirectionAndStaysSilentAfterAStop)
{
    auto fx = Loaded<CSfxBonusParticle>();
    EXPECT_EQ(2, ReadFacts(fx->GetNode(0)).affectors);
    EXPECT_EQ(200.0f, ReadFacts(fx->GetNode(0)).width);
    fx->Play(vector3df(0, 0, 0), vector3df(0, 0, 10), false);
    // The direction is scaled by 0.3: 10 becomes 3.
    for (int i = 0; i < 3; ++i)
        ExpectVec(vector3df(0, 0, 3), fx->GetEmitter(i)->getDirection());
    fx->Stop();
    fx->Play(vector3df(0, 0, 0), vector3df(0, 0, 10), false);
    // Stop removes the emitter and Play does not build a new one here. The effect counts as
    // playing but gives off nothing until it is loaded anew.
    EXPECT_FALSE(ReadFacts(fx->GetNode(0)).hasEmitter);
    EXPECT_TRUE(fx->m_bPlaying);
    fx->Unload();
}

// The sixteen nodes hang directly under the root, so its child count shows both that Load added
// them and that Unload removed them all.
TEST_F(ParticleEffectTest, UnloadTakesTheNodesOutOfTheScene)
{
    const int before = RootChildCount();
    auto fx = Loaded<CSfxShockSmokeParticle>();
    EXPECT_EQ(before + 16, RootChildCount());
    fx->Unload();
    EXPECT_EQ(before, RootChildCount());
}

// Type and strategy together choose the values, and they have to be set before Play, which hands
// them to the emitters.
TEST_F(ParticleEffectTest, FootSmokeTypeAndStrategySetSpeedRatesTextureAndSize)
{
    WriteTexture("sfx/particle_water.tga");
    auto fx = Loaded<CSfxFootSmokeParticle>();
    fx->SetType(2);
    fx->SetStrategy(1);
    fx->Play(vector3df(1, 2, 3), vector3df(0, 0, 0), false);
    // Raw directions, one per system; only their direction counts, as each is brought to length
    // 1.2. The first, (0, 0.16, 0.16), becomes about (0, 0.85, 0.85).
    const vector3df expected[3] = { vector3df(0, 0.16f, 0.16f), vector3df(0.1f, 0.16f, 0.5f),
                                    vector3df(-0.1f, 0.16f, 0.5f) };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        vector3df e = expected[i];
        ExpectVec(e.normalize() * 1.2f, fx->GetEmitter(i)->getDirection());
        EXPECT_EQ(16u, fx->GetEmitter(i)->getMinParticlesPerSecond());
        EXPECT_EQ(20u, fx->GetEmitter(i)->getMaxParticlesPerSecond());
        EXPECT_NE(std::string::npos, TextureOf(fx->GetNode(i)).find("particle_water.tga"));
        EXPECT_EQ(10.0f, ReadFacts(fx->GetNode(i)).width);
        ExpectVec(vector3df(1, 2, 3), fx->GetNode(i)->getPosition());
    }
    EXPECT_EQ(7, FirstUpdateWhere(*fx, [&] { return EmissionCut(*fx); }));
    // The wait above used 7 updates, so hiding at update 31 after Play comes 24 updates into this
    // one.
    EXPECT_EQ(31 - 7, FirstUpdateWhere(*fx, [&] { return AllVisible(*fx, false); }));
    fx->Unload();
}

// A type outside the known ones leaves speed, rates and box as they were before the call.
TEST_F(ParticleEffectTest, UnknownTypesLeaveTheirValues)
{
    auto foot = Loaded<CSfxFootSmokeParticle>();
    foot->SetType(5);
    EXPECT_FLOAT_EQ(0.3f, foot->m_fSpeed);
    EXPECT_EQ(5u, foot->m_nMinRate);
    EXPECT_EQ(6u, foot->m_nMaxRate);
    foot->Unload();

    auto jump = Loaded<CSfxJumpSmokeParticle>();
    jump->SetType(1);
    // The type field does take the 5, but rate and box remain those in force after type 1.
    jump->SetType(5);
    EXPECT_EQ(5, jump->m_nType);
    EXPECT_EQ(20u, jump->m_nMinRate);
    ExpectVec(vector3df(160, 100, -100), jump->m_EmitBox.MaxEdge);
    jump->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);
    // The ring falls back to the offset of 100 that type 0 uses.
    ExpectVec(vector3df(100, 0, 0), jump->GetNode(0)->getPosition());
    jump->Unload();
}

// The type sets how wide the ring of puffs is; speed and the cut at update 4 are the same for both
// types.
TEST_F(ParticleEffectTest, JumpSmokeRingsByType)
{
    struct Case {
        int type;
        vector3df system0, system3;
    };
    // Diagonal offsets are rounded, not exact points on a circle: 70 where radius 100 would give
    // 70.7, and 200 where 280 would give 198.
    const Case cases[] = {
        { 0, vector3df(100, 0, 0), vector3df(-70, 0, -70) },
        { 2, vector3df(280, 0, 0), vector3df(-200, 0, -200) },
    };
    // A position away from the origin shows that the ring is laid around it.
    const vector3df p(10, 20, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto fx = Loaded<CSfxJumpSmokeParticle>();
        fx->SetType(c.type);
        fx->Play(p, vector3df(9, 9, 9), false);
        ExpectVec(p + c.system0, fx->GetNode(0)->getPosition());
        ExpectVec(p + c.system3, fx->GetNode(3)->getPosition());
        // Every puff blows outward, slightly upward, whatever direction it was given.
        ExpectVec(vector3df(1, 0.01f, 0).normalize() * 0.33f, fx->GetEmitter(0)->getDirection());
        // System 6 sits a quarter turn from system 0 and blows along z instead of x.
        ExpectVec(vector3df(0, 0.01f, 1).normalize() * 0.33f, fx->GetEmitter(6)->getDirection());
        EXPECT_EQ(4, FirstUpdateWhere(*fx, [&] { return EmissionCut(*fx); }));
        fx->Unload();
    }
}

TEST_F(ParticleEffectTest, RollSmokeRunsUntilStoppedWithItsFlag)
{
    struct Case {
        bool flag;
        int cutAt, hiddenAt;
    };
    // With the flag set the zeros mean that the event never comes, as FirstUpdateWhere returns 0
    // when its limit runs out.
    const Case cases[] = { { false, 6, 26 }, { true, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        auto fx = Loaded<CSfxRollSmokeParticle>();
        fx->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), c.flag);
        ExpectVec(vector3df(500, 0, 0), fx->GetNode(0)->getPosition());
        ExpectVec(vector3df(0, 0, 500), fx->GetNode(6)->getPosition());
        EXPECT_EQ(300.0f, ReadFacts(fx->GetNode(0)).width);
        // For the flagged effect this goes through all 1000 updates with emission still on.
        EXPECT_EQ(c.cutAt, FirstUpdateWhere(*fx, [&] { return EmissionCut(*fx); }, 1000));
        if (c.flag) {
            EXPECT_TRUE(AllVisible(*fx, true));
            EXPECT_TRUE(fx->m_bPlaying);
        } else {
            fx->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);
            // The first wait has already moved the count on. Setting it to 0 by hand makes the 26
            // updates run from the start of a play.
            fx->m_nFrame = 0;
            EXPECT_EQ(c.hiddenAt, FirstUpdateWhere(*fx, [&] { return AllVisible(*fx, false); }));
        }
        fx->Unload();
    }
}

// The fire ends in two steps, first its emission and then its nodes, unless its owner drives it.
TEST_F(ParticleEffectTest, BaleFireHurtBoxAndEndOfEmission)
{
    auto fx = Loaded<CSfxBaleFireParticle>();
    fx->Play(vector3df(0, 0, 0), vector3df(1, 0, 0), false);
    zoz::core::aabbox3df* box = fx->GetBoundingBox();
    ASSERT_NE(nullptr, box);
    // Played at the origin, the box spans 250 to each side but is uneven in height, from 60 below
    // to 210 above.
    ExpectVec(vector3df(-250, -60, -250), box->MinEdge);
    ExpectVec(vector3df(250, 210, 250), box->MaxEdge);
    // The sideways direction given to Play is not used; the flames go up.
    ExpectVec(vector3df(0, 0.6f, 0), fx->GetEmitter(3)->getDirection());
    EXPECT_EQ(3u, fx->GetEmitter(0)->getMinParticlesPerSecond());
    EXPECT_EQ(24u, fx->GetEmitter(1)->getMaxParticlesPerSecond());
    EXPECT_EQ(999, fx->GetNode(0)->getRenderingLayer());
    // At update 31 the fire stops and its rates are cut, while the nodes stay for the particles
    // already out. They hide 10 updates later, at 41 in all.
    EXPECT_EQ(31, FirstUpdateWhere(*fx, [&] { return fx->m_bStopped; }));
    EXPECT_TRUE(EmissionCut(*fx));
    EXPECT_TRUE(AllVisible(*fx, true));
    EXPECT_EQ(10, FirstUpdateWhere(*fx, [&] { return AllVisible(*fx, false); }));
    fx->Unload();

    auto owned = Loaded<CSfxBaleFireParticle>();
    // Set before Play. The effect's own count then no longer ends it, so neither the end nor the
    // stop comes within 500 updates and the wait returns 0.
    owned->m_bOwnerDriven = 1;
    owned->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);
    EXPECT_EQ(0, FirstUpdateWhere(*owned, [&] { return !owned->m_bPlaying || owned->m_bStopped; }, 500));
    owned->Unload();
}

TEST_F(ParticleEffectTest, EffectsWithLoadTimeEmittersEmitAgainAfterAStop)
{
    // A pooled effect stopped by the manager's hand-out is played again at once:
    // it must emit (and a fire that burns is a fire that shows).
    std::vector<std::unique_ptr<ISfxParticle>> effects;
    effects.emplace_back(Loaded<CSfxFootSmokeParticle>());
    effects.emplace_back(Loaded<CSfxCastleDoorParticle>());
    effects.emplace_back(Loaded<CSfxBaleFireParticle>());
    // In the order of the effects above; the two lists must be kept in step.
    const int affectors[] = { 2, 2, 1 };
    for (size_t k = 0; k < effects.size(); ++k) {
        SCOPED_TRACE(k);
        ISfxParticle& fx = *effects[k];
        fx.Play(vector3df(0, 0, 0), vector3df(1, 0, 0), false);
        fx.Update();
        fx.Stop();
        // Stop really takes the emitter away, so the replay has to make a new one and not just
        // raise a rate.
        EXPECT_FALSE(ReadFacts(fx.GetNode(0)).hasEmitter);
        fx.Play(vector3df(0, 0, 0), vector3df(1, 0, 0), false);
        for (int i = 0; i < fx.m_nSystemCount; ++i) {
            // Asserted and not just expected, because the next line reads through the pointer.
            ASSERT_NE(nullptr, fx.GetEmitter(i));
            EXPECT_GT(fx.GetEmitter(i)->getMaxParticlesPerSecond(), 0u);
            EXPECT_EQ(affectors[k], ReadFacts(fx.GetNode(i)).affectors);
        }
        // A replay without a stop keeps its affectors as they are.
        fx.Play(vector3df(0, 0, 0), vector3df(1, 0, 0), false);
        EXPECT_EQ(affectors[k], ReadFacts(fx.GetNode(0)).affectors);
        fx.Unload();
    }
}

// One jet goes along the given direction and one against it, both with the same slight lift.
TEST_F(ParticleEffectTest, CastleDoorBlowsTwoOppositeJets)
{
    auto fx = Loaded<CSfxCastleDoorParticle>();
    fx->Play(vector3df(0, 100, 0), vector3df(2, 0, 0), false);
    // A play height of 100 puts the node at 50.
    ExpectVec(vector3df(0, 50, 0), fx->GetNode(1)->getPosition());
    // The length of the given direction does not count: (2, 0, 0) still gives a jet of length 0.3,
    // about (0.294, 0.059, 0).
    ExpectVec(vector3df(1, 0.2f, 0).normalize() * 0.3f, fx->GetEmitter(0)->getDirection());
    ExpectVec(vector3df(-1, 0.2f, 0).normalize() * 0.3f, fx->GetEmitter(1)->getDirection());
    EXPECT_EQ(350u, fx->GetEmitter(1)->getMaxParticlesPerSecond());
    fx->Unload();
}

TEST_F(ParticleEffectTest, ShockSmokeRingBlowsOutwardForAFixedCount)
{
    auto fx = Loaded<CSfxShockSmokeParticle>();
    // Set after Load and before Play, so that the whole life stays short enough to count: 56
    // updates until the nodes hide.
    fx->m_nDuration = 3;
    fx->Play(vector3df(0, 0, 0), vector3df(0, 1, 0), false);
    EXPECT_FLOAT_EQ(0.9f, fx->m_fSpeed);
    // Quarter points of a ring of sixteen, each step being pi / 8. For system 4 the angle is pi /
    // 2, which gives position (-600, 100, 0) and a direction along -x.
    for (int i : { 0, 4, 8, 12 }) {
        SCOPED_TRACE(i);
        const float a = i * 3.14159265f / 8;
        // The tolerance is wider here because rounding errors in sine and cosine are multiplied by
        // the radius of 600.
        ExpectVec(vector3df(-600 * std::sin(a), 100, 600 * std::cos(a)), fx->GetNode(i)->getPosition(), 1e-2f);
        ExpectVec(vector3df(-std::sin(a), 0, std::cos(a)) * 0.9f, fx->GetEmitter(i)->getDirection());
        EXPECT_EQ(2, ReadFacts(fx->GetNode(i)).affectors);
    }
    // A replay rebuilds the affectors rather than piling them up.
    fx->Play(vector3df(0, 0, 0), vector3df(0, 1, 0), false);
    EXPECT_EQ(2, ReadFacts(fx->GetNode(5)).affectors);
    EXPECT_EQ(56, FirstUpdateWhere(*fx, [&] { return AllVisible(*fx, false); }));
    fx->Unload();
}

// The scene file is not written in this test, so Load leaves the mesh node null. The sprite record
// itself exists, and scaling, playing and updating must cope with the null node.
TEST_F(ParticleEffectTest, HitChipWithoutItsSceneDoesNothing)
{
    auto fx = Loaded<CSfxHitChipParticle>();
    EXPECT_EQ(nullptr, fx->m_pHitBlast->pNode);
    fx->SetScale(vector3df(3, 3, 3));
    fx->Play(vector3df(1, 2, 3), vector3df(0, 0, 0), false);
    fx->Update();
    EXPECT_FALSE(fx->m_bPlaying);
    fx->Unload();
}

// Follows one chip through load, strike, second strike and clip end, with another beside it to
// show that each has a mesh of its own.
TEST_F(ParticleEffectTest, HitChipsShowTheirMeshWhereTheyAreStruck)
{
    const std::map<std::string, std::string> actors = fixtures::sampleActors();
    // A sample actor scene is saved under the name the chip loads, which gives it a real mesh and
    // timeline.
    WriteFile("Actors/hit.bdae", actors.at("Actors/obj_forest_butterfly.bdae"));
    auto first = Loaded<CSfxHitChipParticle>();
    auto second = Loaded<CSfxHitChipParticle>();
    zoz::scene::ISceneNode* mesh = first->m_pHitBlast->pNode;
    ASSERT_NE(nullptr, mesh);
    ASSERT_NE(nullptr, first->m_pHitBlast->pTimeline);
    // Hidden after Load; the mesh appears only when a strike plays it.
    EXPECT_FALSE(mesh->isVisible());
    ExpectVec(vector3df(2.5f, 2.5f, 2.5f), mesh->getScale());

    first->SetScale(vector3df(3, 3, 3));
    first->Play(vector3df(100, 0, 0), vector3df(0, 0, 0), true);
    second->Play(vector3df(-100, 0, 0), vector3df(0, 0, 0), true);
    // The scale given before the play only lengthens the offset; the mesh is drawn at 1.
    ExpectVec(vector3df(130, 0, 0), mesh->getPosition());
    ExpectVec(vector3df(1, 1, 1), mesh->getScale());
    EXPECT_TRUE(mesh->isVisible());
    EXPECT_TRUE(second->m_pHitBlast->pNode->isVisible());
    // Its first play still has the load's scale of 2.5 when it is placed.
    ExpectVec(vector3df(-75, 0, 0), second->m_pHitBlast->pNode->getPosition());
    // The free flag, not the playing flag, tells that the mesh is in use. It is false while the
    // clip runs, although the effect does not count as playing.
    EXPECT_FALSE(first->m_pHitBlast->bFree);
    EXPECT_FALSE(first->m_bPlaying);
    // The clip must not loop even though Play was given true, or its end would never free the
    // mesh.
    EXPECT_FALSE(first->m_pHitBlast->pTimeline->getLoop());

    // Struck again while its clip runs: moved, not restarted.
    first->m_pHitBlast->pTimeline->jumpTo(200);
    first->Play(vector3df(0, 50, 0), vector3df(0, 0, 0), true);
    // The earlier play left the mesh at scale 1, so the offset is now 10 * 1.
    ExpectVec(vector3df(10, 50, 0), mesh->getPosition());
    EXPECT_EQ(200, first->m_pHitBlast->pTimeline->getCurrentTime());

    // The clip's end frees and hides it.
    SSfx3DSprite::AnimFinished(first->m_pHitBlast->pTimeline, first->m_pHitBlast);
    EXPECT_TRUE(first->m_pHitBlast->bFree);
    EXPECT_FALSE(mesh->isVisible());
    EXPECT_EQ(0, first->m_pHitBlast->pTimeline->getCurrentTime());
    first->Unload();
    second->Unload();
    // Unload clears the node pointer but keeps the sprite record, which is read here.
    EXPECT_EQ(nullptr, first->m_pHitBlast->pNode);
}

} // namespace
