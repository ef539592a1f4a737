// Effects that actors, decorations, the title and the mini-games own: their
// looks, their own counts, and how a stop leaves them.

#include "EffectsTestSupport.h"

#include "SFX_ActorParticles.h"
#include "SFX_AmbientParticles.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace fxtest;
using zoz::core::vector3df;
using zoz::video::SColor;

namespace {

// Puts each owned effect through its life by hand: build it, give it the game, set its options,
// load, play, update, stop and unload. No effects manager takes part, so each update below is one
// explicit call and frame counts can be checked exactly. What an effect did is read back from its
// scene nodes and emitters, mostly through ReadFacts and TextureOf. Options such as variant, mode
// and texture names go in before Load, and device class is set on the shared game device before
// the effect is made.
class OwnedEffectTest : public EffectsTest {
protected:
    // Hands over the effect with its game set but not yet loaded, so a test can still choose
    // variant, mode or textures before it calls Load.
    template <class T> std::unique_ptr<T> Make()
    {
        std::unique_ptr<T> fx(new T);
        fx->m_pGame = game;
        return fx;
    }
};

// Play has to replace the affectors of the play before it. If it only added them, an effect with 2
// would hold 4 after a second play, and catkins with 4 would hold 8.
TEST_F(OwnedEffectTest, PlayRebuildsOneSetOfAffectorsPerSystem)
{
    struct Case {
        const char* what;
        std::unique_ptr<ISfxParticle> fx;
        // The number expected on each particle system, not the total for the effect.
        int affectors;
    };
    std::vector<Case> cases;
    cases.push_back({ "fire tail", Make<CSFX_FireTailParticle>(), 2 });
    cases.push_back({ "spider bomb", Make<CSFX_SpiderBombParticle>(), 2 });
    cases.push_back({ "spider spit", Make<CSFX_SpiderSpitParticle>(), 2 });
    cases.push_back({ "skull die", Make<CSFX_SkullDieParticle>(), 2 });
    cases.push_back({ "butterfly", Make<CSFX_ButterflyParticle>(), 2 });
    cases.push_back({ "catkins", Make<CSFX_CatkinsParticle>(), 4 });
    cases.push_back({ "fountain", Make<CSFX_FountainParticle>(), 2 });
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ISfxParticle& fx = *c.fx;
        fx.Load();
        ASSERT_NE(nullptr, fx.GetNode(0));
        // These effects have no emitter after Load; the first Play supplies it.
        EXPECT_FALSE(ReadFacts(fx.GetNode(0)).hasEmitter);
        // Two plays with no Stop between them are the case where leftovers would pile up.
        for (int play = 0; play < 2; ++play)
            fx.Play(vector3df(0, 0, 0), vector3df(0, 1, 0), true);
        for (int i = 0; i < fx.m_nSystemCount; ++i) {
            EXPECT_EQ(c.affectors, ReadFacts(fx.GetNode(i)).affectors);
            EXPECT_TRUE(ReadFacts(fx.GetNode(i)).hasEmitter);
        }
        // Stopped, played again: whole again.
        fx.Stop();
        // A stop may strip a system, so the replay must bring back both the emitter and the full
        // affector count.
        fx.Play(vector3df(0, 0, 0), vector3df(0, 1, 0), true);
        EXPECT_EQ(c.affectors, ReadFacts(fx.GetNode(0)).affectors);
        EXPECT_TRUE(ReadFacts(fx.GetNode(0)).hasEmitter);
        fx.Unload();
    }
}

// The box follows the playing state, not what is on screen: it is gone as soon as Stop returns,
// while the node stays visible for the particles already out.
TEST_F(OwnedEffectTest, FireTailReportsABoxOnlyWhilePlayingAndFadesOutAfterAStop)
{
    auto fx = Make<CSFX_FireTailParticle>();
    fx->Load();
    EXPECT_EQ(nullptr, fx->GetBoundingBox());
    fx->Play(vector3df(0, 100, 0), vector3df(0, 0, 0), true);
    zoz::core::aabbox3df* box = fx->GetBoundingBox();
    ASSERT_NE(nullptr, box);
    // The box reaches 200 from the played position on each axis: at height 100 that gives 100 -
    // 200 = -100 and 100 + 200 = 300.
    ExpectVec(vector3df(-200, -100, -200), box->MinEdge);
    ExpectVec(vector3df(200, 300, 200), box->MaxEdge);
    fx->Stop();
    EXPECT_EQ(nullptr, fx->GetBoundingBox());
    EXPECT_TRUE(fx->GetNode(0)->isVisible());
    // Only the emitter is taken away. The two affectors stay, because the remaining particles
    // still need them to fade.
    EXPECT_FALSE(ReadFacts(fx->GetNode(0)).hasEmitter);
    EXPECT_EQ(2, ReadFacts(fx->GetNode(0)).affectors);
    fx->Unload();
}

// Both effects end by counting their own updates, with the last argument of Play false, and nobody
// calls Stop. The exact update at which each stage falls is what is pinned down here.
TEST_F(OwnedEffectTest, SpiderBombAndSkullDieCountTheirOwnFrames)
{
    auto bomb = Make<CSFX_SpiderBombParticle>();
    bomb->Load();
    bomb->Play(vector3df(0, 0, 0), vector3df(5, 5, 5), false);
    // The direction (5, 5, 5) passed to Play is not used; the bomb has its own.
    ExpectVec(vector3df(0, 3.2f, 0), bomb->GetEmitter(0)->getDirection());
    int n = 0;
    // The bound of 100 keeps a bomb that fails to end from hanging the run; the count would then
    // be 100 instead of 11.
    while (bomb->m_bPlaying && n < 100) {
        bomb->Update();
        ++n;
    }
    EXPECT_EQ(11, n);
    // The end of play neither zeroes this system's rate nor hides its node.
    EXPECT_EQ(15u, bomb->GetEmitter(1)->getMaxParticlesPerSecond());
    EXPECT_TRUE(bomb->GetNode(1)->isVisible());
    bomb->Unload();

    auto skull = Make<CSFX_SkullDieParticle>();
    skull->Load();
    skull->Play(vector3df(0, 0, 0), vector3df(0, 0.6f, 0), false);
    // Fifteen updates still leave the first system emitting. The sixteenth, below, takes its
    // emitter and affectors but keeps its node visible and the effect playing.
    for (int i = 0; i < 15; ++i)
        skull->Update();
    EXPECT_TRUE(ReadFacts(skull->GetNode(0)).hasEmitter);
    skull->Update();
    EXPECT_FALSE(ReadFacts(skull->GetNode(0)).hasEmitter);
    EXPECT_EQ(0, ReadFacts(skull->GetNode(0)).affectors);
    EXPECT_TRUE(skull->GetNode(0)->isVisible());
    EXPECT_TRUE(skull->m_bPlaying);
    // Sixteen updates are done, so 16 to 99 adds 84 and makes 100. The second system is still
    // visible then, and update 101 hides it, ends the play and sets the frame count back to 0.
    for (int i = 16; i < 100; ++i)
        skull->Update();
    EXPECT_TRUE(skull->GetNode(1)->isVisible());
    skull->Update();
    EXPECT_FALSE(skull->GetNode(1)->isVisible());
    EXPECT_FALSE(skull->m_bPlaying);
    EXPECT_EQ(0, skull->m_nFrame);
    skull->Unload();
}

// The variant decides material and colour, the device class decides the rate.
TEST_F(OwnedEffectTest, SpiderSpitLooksByVariantAndDevice)
{
    struct Case {
        int light, deviceClass;
        int material;
        unsigned alpha, red, green, maxRate;
    };
    // Each later row changes one input of the first. The light variant moves the material from 13
    // to 14 and red from 0 to 255; device class 1 lowers the maximum rate from 25 to 10.
    const Case cases[] = {
        { 0, 2, 13, 255, 0, 255, 25 },
        { 1, 2, 14, 255, 255, 255, 25 },
        { 0, 1, 13, 255, 0, 255, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light * 10 + c.deviceClass);
        game->m_pDevice->m_nDeviceClass = c.deviceClass;
        auto fx = Make<CSFX_SpiderSpitParticle>();
        fx->m_bLightVariant = c.light;
        fx->SetTexture("sfx/particle_light.tga", 0);
        // There are two texture slots, 0 and 1. An index outside them, above or below, must be
        // ignored without touching the stored names.
        fx->SetTexture("ignored", 2);
        fx->SetTexture("ignored", -1);
        EXPECT_STREQ("sfx/particle_light.tga", fx->m_szTextureName[0]);
        EXPECT_STREQ("", fx->m_szTextureName[1]);
        fx->Load();
        fx->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), true);
        EXPECT_EQ(c.material, (int)fx->GetNode(0)->getMaterial(0).getMaterialType());
        const SColor colour = fx->GetEmitter(1)->getMinStartColor();
        EXPECT_EQ(c.alpha, colour.getAlpha());
        EXPECT_EQ(c.red, colour.getRed());
        EXPECT_EQ(c.green, colour.getGreen());
        EXPECT_EQ(c.maxRate, fx->GetEmitter(0)->getMaxParticlesPerSecond());
        fx->Unload();
    }
}

// The halo has a fixed shape whatever direction it is given, while the gift scales its direction
// and picks its texture by flag.
TEST_F(OwnedEffectTest, ChestHaloRingAndGiftSparkle)
{
    auto halo = Make<CSfxChestHaloParticle>();
    halo->Load();
    halo->Play(vector3df(0, 0, 0), vector3df(7, 7, 7), false);
    // Nodes 0, 4 and 8 lie a quarter turn apart at radius 250, which fits sixteen systems at steps
    // of 22.5 degrees.
    ExpectVec(vector3df(250, 0, 0), halo->GetNode(0)->getPosition());
    ExpectVec(vector3df(0, 0, 250), halo->GetNode(4)->getPosition());
    ExpectVec(vector3df(-250, 0, 0), halo->GetNode(8)->getPosition());
    for (int i = 0; i < 16; ++i)
        ExpectVec(vector3df(0, 0.05f, 0), halo->GetEmitter(i)->getDirection());
    halo->Unload();

    // The files are written with capitals but looked for below in lower case, the form in which
    // the loaded texture's name is read back.
    WriteTexture("sfx/HP_effect_1.tga");
    WriteTexture("sfx/HP_effect_2.tga");
    WriteTexture("sfx/particle_bonus_blue.tga");
    struct Case {
        int flag;
        std::vector<std::string> allowed;
    };
    // Flag 0 may give either of two textures, so the check accepts both; flags 1 and 4 share a
    // single one.
    const Case cases[] = {
        { 0, { "hp_effect_1.tga", "hp_effect_2.tga" } },
        { 1, { "particle_bonus_blue.tga" } },
        { 4, { "particle_bonus_blue.tga" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // Several fresh gifts are loaded per flag, since one load would show only one of the
        // permitted choices.
        for (int round = 0; round < 4; ++round) {
            auto gift = Make<CSfxBonusGiftParticle>();
            gift->SetTextrueFlag(c.flag);
            gift->Load();
            gift->Play(vector3df(0, 0, 0), vector3df(10, 0, 0), true);
            // The given direction is scaled by 0.3, so 10 becomes 3.
            ExpectVec(vector3df(3, 0, 0), gift->GetEmitter(2)->getDirection());
            for (int i = 0; i < 3; ++i) {
                const std::string texture = TextureOf(gift->GetNode(i));
                bool known = false;
                for (const std::string& name : c.allowed)
                    known = known || texture.find(name) != std::string::npos;
                EXPECT_TRUE(known) << texture;
            }
            gift->Unload();
        }
    }
}

// The mode sets direction, size, texture and rate together, and it is set before Load. The
// direction (0, 0, 5) given to Play shows up in none of the modes.
TEST_F(OwnedEffectTest, ButterflyLooksByMode)
{
    WriteTexture("sfx/particle_zuzzi.tga");
    struct Case {
        int mode;
        vector3df direction;
        float size0, size1;
        bool zuzzi;
        unsigned maxRate;
    };
    // Modes 0 and 1 differ only in texture. Modes 2 and 3 also change the direction and the rate,
    // and mode 3 the sizes.
    const Case cases[] = {
        { 0, vector3df(0, 0.4f, 0), 30, 20, false, 8 },
        { 2, vector3df(0.6f, 0.6f, 0.6f), 30, 20, false, 180 },
        { 3, vector3df(1.6f, 1.6f, 1.6f), 100, 50, true, 30 },
        { 1, vector3df(0, 0.4f, 0), 30, 20, true, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto fx = Make<CSFX_ButterflyParticle>();
        fx->m_nMode = c.mode;
        fx->Load();
        fx->Play(vector3df(0, 0, 0), vector3df(0, 0, 5), true);
        for (int i = 0; i < 4; ++i) {
            ExpectVec(c.direction, fx->GetEmitter(i)->getDirection());
            // Sizes alternate: systems 0 and 2 take the first, 1 and 3 the second.
            EXPECT_EQ(i % 2 == 0 ? c.size0 : c.size1, ReadFacts(fx->GetNode(i)).width);
            // Compares presence with expectation, so a mode that should not use this texture fails
            // when it does.
            EXPECT_EQ(c.zuzzi, TextureOf(fx->GetNode(i)).find("particle_zuzzi.tga") != std::string::npos);
            EXPECT_EQ(c.maxRate, fx->GetEmitter(i)->getMaxParticlesPerSecond());
        }
        for (int i = 0; i < 10; ++i)
            fx->Update();
        EXPECT_TRUE(fx->m_bPlaying);
        fx->Unload();
    }
}

TEST_F(OwnedEffectTest, CatkinsTintAndDeviceRates)
{
    struct Case {
        bool tinted;
        int mode, deviceClass;
        SColor colour;
        unsigned minRate, maxRate;
    };
    // A mode colours the particles only when tinting is on: mode 2 stays white in the first row
    // and turns (0, 62, 155) in the second. Modes 0 and 9 stay white even when tinted. Device
    // class 1 lowers the rates from 2 and 3 to 0 and 1.
    const Case cases[] = {
        { false, 2, 2, SColor(255, 255, 255, 255), 2, 3 },
        { true, 2, 2, SColor(255, 0, 62, 155), 2, 3 },
        { true, 1, 2, SColor(255, 0, 0, 228), 2, 3 },
        { true, 0, 1, SColor(255, 255, 255, 255), 0, 1 },
        { true, 9, 2, SColor(255, 255, 255, 255), 2, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.deviceClass);
        game->m_pDevice->m_nDeviceClass = c.deviceClass;
        auto fx = Make<CSFX_CatkinsParticle>();
        fx->SetTextureName("sfx/particle_catkins.tga", 0);
        fx->SetTextureName("sfx/particle_catkins.tga", 1);
        fx->SetFixedMode(c.tinted, c.mode);
        fx->Load();
        fx->Play(vector3df(0, 0, 0), vector3df(0, -0.2f, 0), true);
        EXPECT_EQ(c.colour.toARGB(), fx->GetEmitter(0)->getMaxStartColor().toARGB());
        EXPECT_EQ(c.minRate, fx->GetEmitter(1)->getMinParticlesPerSecond());
        EXPECT_EQ(c.maxRate, fx->GetEmitter(1)->getMaxParticlesPerSecond());
        // The direction reaches the emitter unscaled.
        ExpectVec(vector3df(0, -0.2f, 0), fx->GetEmitter(1)->getDirection());
        EXPECT_EQ(50.0f, ReadFacts(fx->GetNode(0)).width);
        fx->Unload();
    }
}

// Needs neither game nor Load, because setting names only fills the effect's own buffers.
TEST_F(OwnedEffectTest, TextureNamesAreKeptWithinTheirBuffers)
{
    CSFX_FountainParticle fountain;
    const std::string longName(300, 'x');
    // Of 300 characters 127 are kept, and the result must end in a terminator for the length check
    // to work. Names for slots 2 and -1 are dropped.
    fountain.SetTextureName(longName.c_str(), 1);
    fountain.SetTextureName("sfx/funtain_gold.tga", 0);
    fountain.SetTextureName("other", 2);
    fountain.SetTextureName("other", -1);
    EXPECT_STREQ("sfx/funtain_gold.tga", fountain.m_szTextureName[0]);
    EXPECT_EQ(127u, std::strlen(fountain.m_szTextureName[1]));
}

TEST_F(OwnedEffectTest, FountainJetAndSmokeVent)
{
    auto fountain = Make<CSFX_FountainParticle>();
    fountain->SetTextureName("sfx/funtain_gold.tga", 0);
    fountain->SetTextureName("sfx/funtain_gold.tga", 1);
    fountain->Load();
    // A count left over from earlier must not shorten the new play: Play sets it back to 0.
    fountain->m_nFrame = 7;
    fountain->Play(vector3df(0, 0, 0), vector3df(0, 3, 0), true);
    ExpectVec(vector3df(0, 3, 0), fountain->GetEmitter(0)->getDirection());
    EXPECT_EQ(0, fountain->m_nFrame);
    EXPECT_EQ(170.0f, ReadFacts(fountain->GetNode(1)).width);
    fountain->Unload();

    auto smoke = Make<CSFX_Smoke2Particle>();
    smoke->Load();
    // Unlike the effects that get everything at Play, the smoke already has its two affectors
    // after Load.
    EXPECT_EQ(2, ReadFacts(smoke->GetNode(0)).affectors);
    smoke->Play(vector3df(0, 0, 0), vector3df(0, 0.3f, 0), true);
    // Five hundred updates show that it has no end of its own while played with the last argument
    // true.
    for (int i = 0; i < 500; ++i)
        smoke->Update();
    EXPECT_TRUE(smoke->GetNode(0)->isVisible());
    EXPECT_EQ(3u, smoke->GetEmitter(0)->getMaxParticlesPerSecond());
    smoke->Stop();
    smoke->Play(vector3df(0, 0, 0), vector3df(0, 0.3f, 0), true);
    EXPECT_TRUE(ReadFacts(smoke->GetNode(0)).hasEmitter);
    // After a stop the replay restores the emitter but not the affectors, so the count is 0 here
    // and not 2.
    EXPECT_EQ(0, ReadFacts(smoke->GetNode(0)).affectors);
    smoke->Unload();
}

// The owner drives this effect through states: 3 leaves it playing and 4 stops it. The root's
// child count shows that Unload leaves nothing behind.
TEST_F(OwnedEffectTest, PetalBombStopsOnStateFourAndTakesItsSphereAway)
{
    const int before = RootChildCount();
    auto petals = Make<CSFX_PetalBombParticle>();
    petals->Load();
    ASSERT_NE(nullptr, petals->m_pSphere);
    EXPECT_FALSE(petals->m_pSphere->isVisible());
    // Load adds three children to the root, the hidden sphere among them.
    EXPECT_EQ(before + 3, RootChildCount());
    petals->Play(vector3df(0, 0, 0), vector3df(0, 0, 0), false);
    petals->EnterState(3);
    EXPECT_TRUE(petals->m_bPlaying);
    petals->EnterState(4);
    EXPECT_TRUE(petals->m_bStopped);
    EXPECT_FALSE(petals->m_bPlaying);
    // Stopped but not hidden, so petals already out can still be seen.
    EXPECT_TRUE(petals->GetNode(0)->isVisible());
    petals->Unload();
    EXPECT_EQ(before, RootChildCount());
}

} // namespace
