// The ground states frame by frame: which state the keys lead to, and the
// speeds and headings they set.

#include "CAIManager.h"
#include "CActorsManager.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CTouchPad.h"
#include "Memory.h"
#include "SettingBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// A hero with scripted keys and stick (or, from the pad, the stage's own
// keys and on-screen pad), whose clip ends when the test says.
class KeyHero : public CActor_Hero {
public:
    // held answers for keys that are down, pressed for keys that went down in this frame. The two
    // are independent, so a key held since earlier is one that appears in held alone.
    std::set<int> held, pressed;
    // -1 stands for a stick at rest. Angles are in radians, with 0 straight ahead and 3 * pi / 2
    // to the right.
    float stick = -1.0f;
    int stickLength = 0;
    bool clipEnded = false;
    // Switches the key and stick readers together from the scripted values to the hero's real
    // ones, so a test can send touches through the pad and see what the hero makes of them.
    bool fromPad = false;

    bool IsKeyHold(int key) override { return fromPad ? CActor_Hero::IsKeyHold(key) : held.count(key) != 0; }
    bool IsKeyPressed(int key) override
    {
        return fromPad ? CActor_Hero::IsKeyPressed(key) : pressed.count(key) != 0;
    }
    float GetStickAngle() override { return fromPad ? CActor_Hero::GetStickAngle() : stick; }
    int GetStickLength() override { return fromPad ? CActor_Hero::GetStickLength() : stickLength; }
    using CActor_Hero::IsDirectionHeld;
    bool IsAnimationEnd() override { return clipEnded; }
    // Keeps the number and restarts both clip clocks without needing a model or a timeline.
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = m_nAnimTime2 = 0;
    }
};

struct GroundWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CGamePlay* play = nullptr; // owns the pad
    KeyHero hero;

    GroundWorld()
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        // The stage's on-screen pad, its button 1 enabled.
        play = GAME_NEW CGamePlay;
        play->m_pGamePad = GAME_NEW CGamePad;
        game->m_pGamePlay = play;
        ai->InitializeAIManagerByStep();
        // The mode is set before UpdateConstantWithAIFPSMode is called on the hero below, and the
        // speeds are assigned after that call, so the tests count on the numbers given here.
        ai->m_nAIFPSMode = 0;
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        hero.m_fFrameTime = 66.6667f;
        hero.UpdateConstantWithAIFPSMode();
        hero.runSpeed = 100;
        hero.dashSpeed = 140;
        hero.stopSpeed = 85;
        hero.slideSpeed = 200;
        hero.hurtPushSpeed = 40;
        // Puts the hero past the slow first frames of running, so that a run is at full speed from
        // its first frame. The ramp has its own test, which sets this back to 0.
        hero.runFrames = 10;
        hero.attackTime = 1000;
    }

    ~GroundWorld()
    {
        // The game outlives this body, so its pointer is cleared before the stage, and the pad
        // with it, is deleted.
        game->m_pGamePlay = nullptr;
        delete play;
    }

    /// One frame of input and state.
    void frame()
    {
        // The input is read first, so the state acts on the keys of the same frame. This helper
        // adds nothing to the clip clock; a test that depends on a clip time writes m_nAnimTime
        // itself.
        hero.UpdateControlInfo();
        hero.UpdateState();
    }
};

// Logical keys: 10 up, 13 down, 1 attack, 2 jump, 3 roar, 8 dash.
TEST(HeroGround, KeysLeadFromStateToState)
{
    // Each row is one frame from a given state. A key in held but not in pressed was already down
    // before, which is what separates a jump that starts from one that does not, and a roar from
    // Wait from one in Run.
    struct Case {
        const char* name;
        int state;
        std::set<int> held, pressed;
        int groundKind;
        int animTime;
        bool clipEnded;
        int next;
    } cases[] = {
        {"wait idle", HERO_STATE_WAIT, {}, {}, 0, 0, false, HERO_STATE_WAIT},
        {"wait, direction", HERO_STATE_WAIT, {10}, {10}, 0, 0, false, HERO_STATE_RUN},
        {"wait, jump", HERO_STATE_WAIT, {2}, {2}, 0, 0, false, HERO_STATE_JUMP},
        {"wait, jump held from before", HERO_STATE_WAIT, {2}, {}, 0, 0, false, HERO_STATE_WAIT},
        {"wait, dash", HERO_STATE_WAIT, {8}, {}, 0, 0, false, HERO_STATE_DASH},
        {"wait, dash by key 4", HERO_STATE_WAIT, {4}, {}, 0, 0, false, HERO_STATE_DASH},
        {"wait, roar held", HERO_STATE_WAIT, {3}, {}, 0, 0, false, HERO_STATE_ROAR},
        {"wait, attack held", HERO_STATE_WAIT, {1}, {}, 0, 0, false, HERO_STATE_HIT},
        {"wait, attack before jump", HERO_STATE_WAIT, {1, 2}, {1, 2}, 0, 0, false, HERO_STATE_HIT},
        {"wait on a slope", HERO_STATE_WAIT, {10}, {10}, 1, 0, false, HERO_STATE_SLIDE},
        {"wait in a water slide", HERO_STATE_WAIT, {}, {}, 4, 0, false, HERO_STATE_SLIDE},
        {"wait, opposite keys", HERO_STATE_WAIT, {10, 13}, {}, 0, 0, false, HERO_STATE_RUN},
        {"run on", HERO_STATE_RUN, {10}, {}, 0, 0, false, HERO_STATE_RUN},
        {"run released after long", HERO_STATE_RUN, {}, {}, 0, 1400, false, HERO_STATE_STOP},
        {"run released soon", HERO_STATE_RUN, {}, {}, 0, 1000, false, HERO_STATE_WAIT},
        {"run, attack with a direction", HERO_STATE_RUN, {10, 1}, {1}, 0, 0, false, HERO_STATE_SPIN},
        {"run, attack alone", HERO_STATE_RUN, {1}, {1}, 0, 0, false, HERO_STATE_WAIT},
        {"run, jump", HERO_STATE_RUN, {10, 2}, {2}, 0, 0, false, HERO_STATE_JUMP},
        {"run, dash", HERO_STATE_RUN, {10, 8}, {}, 0, 0, false, HERO_STATE_DASH},
        {"run, roar", HERO_STATE_RUN, {10, 3}, {3}, 0, 0, false, HERO_STATE_ROAR},
        {"run, roar only held", HERO_STATE_RUN, {10, 3}, {}, 0, 0, false, HERO_STATE_RUN},
        {"run, turned back", HERO_STATE_RUN, {13}, {}, 0, 0, false, HERO_STATE_TURN},
        {"run onto a slope", HERO_STATE_RUN, {10}, {}, 1, 0, false, HERO_STATE_SLIDE},
        {"turn, jump", HERO_STATE_TURN, {13, 2}, {2}, 0, 0, false, HERO_STATE_JUMP},
        {"turn, still far", HERO_STATE_TURN, {13}, {}, 0, 0, false, HERO_STATE_TURN},
        {"stop braking", HERO_STATE_STOP, {}, {}, 0, 0, false, HERO_STATE_STOP},
        {"stop ends", HERO_STATE_STOP, {}, {}, 0, 0, true, HERO_STATE_WAIT},
        {"stop, direction", HERO_STATE_STOP, {10}, {}, 0, 0, false, HERO_STATE_RUN},
        {"stop, attack", HERO_STATE_STOP, {1}, {1}, 0, 0, false, HERO_STATE_HIT},
        {"stop, jump", HERO_STATE_STOP, {2}, {2}, 0, 0, false, HERO_STATE_JUMP},
        {"stop, roar", HERO_STATE_STOP, {3}, {}, 0, 0, false, HERO_STATE_ROAR},
        {"stop, dash", HERO_STATE_STOP, {8}, {}, 0, 0, false, HERO_STATE_DASH},
        {"dash on", HERO_STATE_DASH, {8}, {}, 0, 0, false, HERO_STATE_DASH},
        {"dash, jump", HERO_STATE_DASH, {8, 2}, {2}, 0, 0, false, HERO_STATE_JUMP},
        {"dash, attack", HERO_STATE_DASH, {8, 1}, {1}, 0, 0, false, HERO_STATE_SPIN},
        {"dash released", HERO_STATE_DASH, {}, {}, 0, 0, false, HERO_STATE_DASH},
        {"slide on", HERO_STATE_SLIDE, {}, {}, 1, 0, false, HERO_STATE_SLIDE},
        {"slide, jump", HERO_STATE_SLIDE, {2}, {2}, 4, 0, false, HERO_STATE_JUMP},
        {"slide ends", HERO_STATE_SLIDE, {}, {}, 0, 0, false, HERO_STATE_STOP},
        {"slide onto a hot floor", HERO_STATE_SLIDE, {}, {}, 2, 0, false, HERO_STATE_HURTFEET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundWorld w;
        // The state is written directly and not through SetState, so nothing done on entering it
        // has run. Whatever the frame relies on, such as the animation, the ground and the speed,
        // is filled in by hand below.
        w.hero.state = c.state;
        w.hero.m_nCurAnimation = 1;
        w.hero.held = c.held;
        w.hero.pressed = c.pressed;
        w.hero.groundKind = c.groundKind;
        w.hero.groundNormal = zoz::core::vector3df(0, 1, 0);
        w.hero.m_nAnimTime = c.animTime;
        w.hero.clipEnded = c.clipEnded;
        w.hero.speed = 50;
        w.frame();
        EXPECT_EQ(c.next, w.hero.state);
    }
}

TEST(HeroGround, ARoarFromTheGroundArmsTheBlast)
{
    struct Case {
        const char* name;
        int state;
        std::set<int> held, pressed;
        // Tells whether the roar already gets its first update in the frame that enters it, as
        // from Wait and Stop, or only in the next one, as from Run.
        bool roarRunsAtOnce;
    } cases[] = {
        {"wait", HERO_STATE_WAIT, {3}, {}, true},
        {"stop", HERO_STATE_STOP, {3}, {}, true},
        {"run", HERO_STATE_RUN, {3}, {3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundWorld w;
        w.hero.state = c.state;
        w.hero.m_nCurAnimation = 1;
        w.hero.held = c.held;
        w.hero.pressed = c.pressed;
        w.hero.groundNormal = zoz::core::vector3df(0, 1, 0);
        // The stick points a quarter turn off: the roar's own steering
        // shows whether its first frame ran.
        w.hero.stick = 3.14159265f / 2;
        w.hero.moveHeading = w.hero.targetHeading = 0xC000;
        w.frame();
        // The slot and the heading are only worth checking once the roar has begun, so a wrong
        // state ends the test here.
        ASSERT_EQ(HERO_STATE_ROAR, w.hero.state);
        // Slot 0 means armed and -1 means no blast pending. In between the slot counts the calls
        // of UpdateEffect: five calls bring it to 5, and the sixth sets it to -1.
        EXPECT_EQ(0, w.hero.roarSlot);
        // Headings are 16 bits to a full turn, so a quarter is 0x4000. The mask keeps the result
        // in range when the subtraction goes below zero: a yaw of 0x1000 gives 0xD000.
        const int stickHeading = (w.ai->m_pGameCamera->m_nCameraYaw - 0x4000) & 0xFFFF;
        EXPECT_NEAR(c.roarRunsAtOnce ? stickHeading : 0xC000, w.hero.targetHeading, 1);
        // The blast goes off on the sixth frame and disarms the slot.
        for (int i = 0; i < 5; ++i)
            w.hero.UpdateEffect();
        EXPECT_EQ(5, w.hero.roarSlot);
        w.hero.UpdateEffect();
        EXPECT_EQ(-1, w.hero.roarSlot);
    }
}

TEST(HeroGround, AttackWhileRunningSpinsOnlyWhileThePadsButtonOneIsEnabled)
{
    // The pad's update copies button 1's enable of the frame gone by into
    // the value the hero reads, and enables it again; an object may disable
    // it during a frame, which holds off the spin in the next one.
    struct Case {
        const char* name;
        // For {true, false} the first update copies the disabled value and enables the button
        // again, and the second copies the enabled one, so the spin is allowed. With {true} alone
        // the hero still reads the disabled value and keeps running.
        std::vector<bool> disabledBeforeUpdate; // one entry per pad update
        bool pad;
        int next;
    } cases[] = {
        {"a new pad", {}, true, HERO_STATE_SPIN},
        {"disabled in the last frame", {true}, true, HERO_STATE_RUN},
        {"disabled two frames ago", {true, false}, true, HERO_STATE_SPIN},
        {"enabled all along", {false, false}, true, HERO_STATE_SPIN},
        {"no pad", {}, false, HERO_STATE_RUN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundWorld w;
        CGamePad* pad = w.play->m_pGamePad;
        // The pad's updates as the stage runs them, over an empty touch
        // queue, with the hero on the stage.
        CActorsManager* own = w.ai->m_pActorsManager;
        // A local manager that knows the hero takes the place of the AI manager's own while the
        // pad updates.
        CActorsManager actors;
        actors.m_pHero = &w.hero;
        w.ai->m_pActorsManager = &actors;
        CMouseEventManager touches;
        // The queue is a local of this loop, so the game may only point to it for as long as the
        // updates run; the pointer is cleared right after them.
        w.game->m_pMouseEventManager = &touches;
        for (bool disabled : c.disabledBeforeUpdate) {
            if (disabled)
                pad->m_bButton1Enable = 0;
            pad->Update();
        }
        w.game->m_pMouseEventManager = nullptr;
        // The AI manager gets its own actors back before the local manager goes out of scope, and
        // the local one forgets the hero, which belongs to the world.
        w.ai->m_pActorsManager = own;
        actors.m_pHero = nullptr;
        if (!c.pad) {
            // Without a pad there is no enable value to read, and the expected result is the same
            // as for a disabled button: the hero runs on.
            delete pad;
            w.play->m_pGamePad = nullptr;
        }
        // Disabled again in this frame, after the update: too late for it.
        if (c.pad)
            pad->m_bButton1Enable = 0;
        w.hero.state = HERO_STATE_RUN;
        w.hero.m_nCurAnimation = 1;
        // The direction has to be held along with the attack. The attack alone leads from Run to
        // Wait, so without key 10 no row could show a spin.
        w.hero.held = {10, 1};
        w.hero.pressed = {1};
        w.hero.groundNormal = zoz::core::vector3df(0, 1, 0);
        w.hero.speed = 50;
        w.frame();
        EXPECT_EQ(c.next, w.hero.state);
        // Steering with the stick counts as a direction held.
        if (c.next == HERO_STATE_SPIN) {
            // A second world with a new pad, whose button is enabled, and no direction key at all:
            // the stick pushed straight ahead is the only direction there is.
            GroundWorld s;
            s.hero.state = HERO_STATE_RUN;
            s.hero.m_nCurAnimation = 1;
            s.hero.stick = 0.0f;
            s.hero.stickLength = 30;
            s.hero.held = {1};
            s.hero.pressed = {1};
            s.frame();
            EXPECT_EQ(HERO_STATE_SPIN, s.hero.state);
        }
    }
}

TEST(HeroGround, AFingerRestingWithinTheControlsDeadZoneLeavesTheHeroStanding)
{
    // The finger goes down on the control and slides once (which settles
    // the stick's origin), then rests off the point it is measured from by
    // dx; the platform reports it again in every frame. Then another finger
    // taps button 1, the hit.
    struct Case {
        // The dead zone includes its limit: 6 on the pad and 2 on the stick still count as rest,
        // while 7 and 3 are a push. A pushed pad keeps the angle at -1 because it steers through
        // the direction keys; only the stick layout yields an angle.
        const char* name;
        int layout;
        int dx;
        bool pushed;
        double angle; // what the hero reads of the stick
    } cases[] = {
        {"pad at its centre", CGamePad::LAYOUT_PAD8, 0, false, -1.0},
        {"pad at its dead zone", CGamePad::LAYOUT_PAD8, 6, false, -1.0},
        {"pad just past it", CGamePad::LAYOUT_PAD8, 7, true, -1.0},
        {"stick where it settled", CGamePad::LAYOUT_STICK, 0, false, -1.0},
        {"stick at its dead zone", CGamePad::LAYOUT_STICK, 2, false, -1.0},
        {"stick just past it", CGamePad::LAYOUT_STICK, 3, true, 4.71238898}, // right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundWorld w;
        CGame* game = w.game.get();
        // The pad is made first because the touch pad takes it in its constructor. All three
        // objects are handed to the game, and the test does not delete them.
        game->m_pPad = GAME_NEW CPad;
        game->m_pTouchPad = GAME_NEW CTouchPad(game->m_pPad);
        game->m_pMouseEventManager = GAME_NEW CMouseEventManager;
        SetSettingInt(game->m_Setting, SETTING_CONTROL_LAYOUT, c.layout);
        CGamePad* pad = w.play->m_pGamePad;
        pad->Init();
        CActorsManager* own = w.ai->m_pActorsManager;
        CActorsManager actors;
        actors.m_pHero = &w.hero;
        w.ai->m_pActorsManager = &actors;
        // From here on the hero reads the real pad and keys, so held, pressed and stick have no
        // effect in this test.
        w.hero.fromPad = true;
        w.hero.state = HERO_STATE_WAIT;
        w.hero.m_nCurAnimation = 0;
        w.hero.groundNormal = zoz::core::vector3df(0, 1, 0);
        CMouseEventManager* touches = game->m_pMouseEventManager;
        // A frame of the stage: the pad, the keys, then the hero.
        auto frame = [&] {
            // The order matters: the pad turns the queued touches into keys and stick, the key
            // status is brought up to date, and only then does the hero read them.
            pad->Update();
            game->m_pPad->UpdateKeyStatus();
            w.frame();
            // The queue is emptied after each frame, so an event counts once. That is why a finger
            // at rest has to be reported again before every frame.
            touches->Clear();
            game->m_pTouchPad->Clear();
        };
        // Two different addresses that serve only to tell the fingers apart; nothing is read
        // through them here.
        void* thumb = &w;
        void* hit = &actors;
        const bool stick = c.layout == CGamePad::LAYOUT_STICK;
        const int x = stick ? 60 : 58, y = stick ? 250 : 258; // the stick settles at (60, 250)
        touches->PadTouchEvent(x, y, thumb);
        frame();
        // The stick takes its origin from this first slide, so the finger moves to the plain point
        // and dx is applied later. The pad measures from its fixed centre and can take dx at once.
        touches->PadMoveEvent(stick ? x : x + c.dx, y, thumb);
        frame();
        // Several frames, because a hero that stands in the first one could still start to creep
        // in a later one.
        for (int i = 0; i < 4; ++i) {
            touches->PadMoveEvent(x + c.dx, y, thumb);
            frame();
            EXPECT_EQ(c.pushed, w.hero.IsDirectionHeld()) << i;
            EXPECT_NEAR(c.angle, w.hero.GetStickAngle(), 1e-5) << i;
            EXPECT_EQ(c.pushed ? HERO_STATE_RUN : HERO_STATE_WAIT, w.hero.state) << i;
            if (!c.pushed) {
                EXPECT_EQ(0.0f, w.hero.speed) << i;
            }
        }
        // The hit: a punch from a standing hero, a spin from a running one.
        touches->PadTouchEvent(370, 280, hit);
        // The thumb is reported in the same frame as the tap. Otherwise the direction would be
        // missing when the attack arrives, and the running hero would not spin.
        touches->PadMoveEvent(x + c.dx, y, thumb);
        frame();
        EXPECT_EQ(c.pushed ? HERO_STATE_SPIN : HERO_STATE_HIT, w.hero.state);
        w.ai->m_pActorsManager = own;
        actors.m_pHero = nullptr;
    }
}

TEST(HeroGround, TheFirstPadRunningFramesOfTheHeroRampUp)
{
    GroundWorld w;
    // The only test that starts the count at 0. The speed then begins at 40 and gains 15 a frame,
    // 40 + 4 * 15 = 100, where it stays at runSpeed.
    w.hero.runFrames = 0;
    w.hero.state = HERO_STATE_RUN;
    w.hero.held = {10};
    std::vector<float> speeds;
    for (int i = 0; i < 6; ++i) {
        w.frame();
        speeds.push_back(w.hero.speed);
    }
    EXPECT_EQ((std::vector<float>{40, 55, 70, 85, 100, 100}), speeds);
    // A later run starts at full speed: the count is never reset.
    w.hero.held = {};
    w.frame();
    w.hero.held = {10};
    // The first of these two frames leads back into Run, and the speed is read after the second. A
    // ramp that had started over would give 40 or 55 here and not 100.
    w.frame();
    w.frame();
    EXPECT_EQ(100.0f, w.hero.speed);
    EXPECT_EQ(HERO_STATE_RUN, w.hero.state);
}

TEST(HeroGround, StickRunsWalksAndTurns)
{
    // The length decides between walking and running: 14 walks at 40 with animation 46, 15 already
    // runs at the full 100. The angle decides about the turn: half a radian is steered while
    // running, nearly half a circle stops the hero and enters Turn.
    struct Case {
        float angle;
        int length;
        int next;
        float speed;
        int anim;
    } cases[] = {
        {0.0f, 40, HERO_STATE_RUN, 100, 1},
        {0.0f, 14, HERO_STATE_RUN, 40, 46},
        {0.5f, 15, HERO_STATE_RUN, 100, 1},
        {3.14159f, 40, HERO_STATE_TURN, 0, 1},
    };
    for (const Case& c : cases) {
        // Angle and length are folded into one number to name the row in a failure: 0.5 and 15
        // give 65, 0 and 14 give 14.
        SCOPED_TRACE(c.angle * 100 + c.length);
        GroundWorld w;
        w.hero.state = HERO_STATE_RUN;
        w.hero.m_nCurAnimation = 1;
        w.hero.stick = c.angle;
        w.hero.stickLength = c.length;
        // Starting from a standstill shows that the speed of the first frame comes from the stick
        // and is not left over.
        w.hero.speed = 0;
        w.frame();
        EXPECT_EQ(c.next, w.hero.state);
        EXPECT_EQ(c.speed, w.hero.speed);
        EXPECT_EQ(c.anim, w.hero.m_nCurAnimation);
    }
}

TEST(HeroGround, ReleasedDashRunsOutElevenFrames)
{
    for (bool direction : {false, true}) {
        SCOPED_TRACE(direction);
        GroundWorld w;
        w.hero.state = HERO_STATE_DASH;
        // Marks the dash as held until now, so that the first frame is the one in which the key is
        // found released.
        w.hero.dashHeld = 1;
        w.hero.held = direction ? std::set<int>{10} : std::set<int>{};
        int frames = 0;
        // The limit of 20 keeps the test from hanging should the dash never end.
        while (w.hero.state == HERO_STATE_DASH && frames < 20) {
            w.frame();
            ++frames;
            if (w.hero.state == HERO_STATE_DASH) {
                EXPECT_EQ(140.0f - 25, w.hero.speed);
            }
        }
        // Eleven frames still dash at 140 - 25 = 115, and the twelfth leaves the state. A
        // direction held at that point leads into Run, otherwise the hero goes through DashStop.
        EXPECT_EQ(12, frames);
        EXPECT_EQ(direction ? HERO_STATE_RUN : HERO_STATE_DASHSTOP, w.hero.state);
    }
}

TEST(HeroGround, TurnEndsWithinItsLimit)
{
    GroundWorld w;
    w.hero.state = HERO_STATE_TURN;
    w.hero.moveHeading = 0;
    w.hero.held = {13}; // the heading 0x8000
    std::vector<int> headings;
    // Collects the heading after each frame, including the one that leaves the turn; the size
    // limit ends the loop if the state never changes.
    while (w.hero.state == HERO_STATE_TURN && headings.size() < 10) {
        w.frame();
        headings.push_back(w.hero.moveHeading);
    }
    // The turn goes on by 8000 a frame. After the fourth step 0x8000 - 32000 = 768 are left, which
    // is close enough: the turn ends there and Run takes over the rest.
    EXPECT_EQ((std::vector<int>{8000, 16000, 24000, 32000}), headings);
    EXPECT_EQ(HERO_STATE_RUN, w.hero.state);
}

TEST(HeroGround, StopBrakesToAHalt)
{
    GroundWorld w;
    w.hero.state = HERO_STATE_STOP;
    w.hero.speed = 30;
    std::vector<float> speeds;
    for (int i = 0; i < 4; ++i) {
        w.frame();
        speeds.push_back(w.hero.speed);
    }
    // Braking takes 12 off in each frame and stops at zero: 6 - 12 would be negative and gives 0.
    // The clip never ends here, so the hero stays in Stop at a standstill.
    EXPECT_EQ((std::vector<float>{18, 6, 0, 0}), speeds);
}

TEST(HeroGround, SlideSteersAtMostAnEighthOffDownhill)
{
    const float pi = 3.14159265f;
    // The target may lie at most 8192, an eighth of a full turn, from downhill, so a direction a
    // quarter off is held at 0x4000 - 8192 = 0x2000. The stick then also raises the speed to 200 /
    // 0.7071, about 282.8; the pad key for the same target leaves it at 200.
    struct Case {
        const char* name;
        float stick;
        std::set<int> held;
        int target;
        float speedTarget;
    } cases[] = {
        // Downhill is +x (0x4000); the camera looks along 0.
        {"straight down", -1, {}, 0x4000, 200},
        {"stick a quarter off", pi / 2, {}, 0x4000 - 8192, 200 / 0.70710678f},
        {"pad a quarter off", -1, {10}, 0x4000 - 8192, 200},
        {"pad key 11 speeds up", -1, {11}, 0x4000, 200 * 1.414f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundWorld w;
        w.hero.state = HERO_STATE_SLIDE;
        w.hero.groundKind = 1;
        w.hero.m_nCurAnimation = 9;
        // A unit normal leaning 30 degrees towards +x, which makes +x the way down.
        w.hero.groundNormal = zoz::core::vector3df(0.5f, 0.8660254f, 0);
        w.hero.moveHeading = 0x4000;
        w.hero.stick = c.stick;
        w.hero.held = c.held;
        // Two below the target is near enough to be reached in this one frame, so the check is
        // about the target speed and not about how fast the hero gets there.
        w.hero.speed = c.speedTarget - 2;
        w.frame();
        EXPECT_EQ(c.target, w.hero.targetHeading);
        EXPECT_NEAR(c.speedTarget, w.hero.speed, 0.01);
    }
}

TEST(HeroGround, AnIdleHeroFidgetsAfterFourSeconds)
{
    GroundWorld w;
    w.hero.state = HERO_STATE_WAIT;
    w.hero.m_nCurAnimation = 0;
    // One below the limit. As the frame helper does not move the clip clock, 3999 and 4000 are
    // tested exactly: the first keeps animation 0, the second starts 11.
    w.hero.m_nAnimTime = 3999;
    w.frame();
    EXPECT_EQ(0, w.hero.m_nCurAnimation);
    w.hero.m_nAnimTime = 4000;
    w.hero.subState = 0;
    w.frame();
    EXPECT_EQ(11, w.hero.m_nCurAnimation);
    // The finished fidget returns to the idle loop.
    w.hero.clipEnded = true;
    w.frame();
    EXPECT_EQ(0, w.hero.m_nCurAnimation);
}

} // namespace
