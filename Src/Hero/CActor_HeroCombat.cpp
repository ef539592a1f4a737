// The hero's attacks and the hits he takes: the attack box that follows his
// punches and kicks frame by frame, the hurt box around his body, the
// three-punch combo with its hit-stop, the roar, the reaction to a hit with
// its scaling by difficulty and the invulnerability after it, the hurt,
// faint and struck-out states, and death with the respawn at the checkpoint.

#include "CActor_Hero.h"
#include "HeroSound.h"

#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SaturatingMath.h"
#include "SFX_PooledParticles.h"
#include "SFX_RoarEffect2.h"
#include "SettingBlock.h"
#include "os.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Combat runs on the hero's state field, and nearly all the methods here read it or change it
// through SetState. On the attacking side ProcessHit asks GetAttackBox for a box looked up by
// animation frame, has FillHeroAttack describe the blow, and hands both to the actors manager. On
// the receiving side BeAttacked takes the same kind of ATTACK_PARAM, lowers the life and picks a
// reaction state, whose handler brings the hero back to waiting, running or falling. Once the life
// is gone, ProcessState_Die repeats EndDeath until the animation is over, and Die puts the hero
// back in play. The two sides meet in the timeline scale, which a landed punch slows and an
// incoming hit sets back to 1.
const int kAttackRows = 93;

// Where the hero's limbs hurt, by animation frame (30 frames a second): the
// frame, the box's scale and its centre in the hero's own axes (y up, z
// forward). One row per frame.
const float Hero_ATTACK_TIME[kAttackRows] = {
    188.0f, 189.0f, 190.0f, 224.0f, 225.0f, 226.0f, 227.0f, 244.0f, 245.0f, 246.0f,
    247.0f, 248.0f, 249.0f, 250.0f, 251.0f, 252.0f, 253.0f, 254.0f, 255.0f, 256.0f,
    257.0f, 258.0f, 259.0f, 269.0f, 270.0f, 271.0f, 308.0f, 309.0f, 310.0f, 311.0f,
    312.0f, 313.0f, 314.0f, 315.0f, 316.0f, 317.0f, 318.0f, 319.0f, 320.0f, 321.0f,
    322.0f, 323.0f, 324.0f, 325.0f, 326.0f, 327.0f, 328.0f, 896.0f, 897.0f, 898.0f,
    899.0f, 900.0f, 901.0f, 1523.0f, 1524.0f, 1525.0f, 1526.0f, 1527.0f, 1528.0f, 1529.0f,
    1530.0f, 1531.0f, 1532.0f, 1533.0f, 1534.0f, 1535.0f, 1536.0f, 1537.0f, 1538.0f, 1539.0f,
    1540.0f, 2053.0f, 2054.0f, 2055.0f, 3003.0f, 3004.0f, 3005.0f, 3006.0f, 3007.0f, 3008.0f,
    3009.0f, 3010.0f, 3011.0f, 3012.0f, 3013.0f, 3014.0f, 5129.0f, 5130.0f, 5131.0f, 5132.0f,
    5133.0f, 5134.0f, 5135.0f,
};
// Matched to the frame table by index, so a row added or removed in one of the three tables must
// be added or removed in the others and in kAttackRows. Row 0 gives a z half-size of 55.5646 *
// 2.287 = 127.08; round the centre z of 207.31 the box runs from 80.23 to 334.39 in front of the
// hero.
const float Hero_ATTACK_SCALE[kAttackRows][3] = {
    {0.9869f, 0.9869f, 2.287f},
    {2.7114f, 0.9869f, 1.8555f},
    {2.7114f, 0.9869f, 1.8555f},
    {1.6187f, 0.966f, 2.0269f},
    {2.5272f, 0.966f, 2.0198f},
    {2.5272f, 0.966f, 2.0198f},
    {2.5272f, 0.966f, 2.1944f},
    {0.5892f, 0.93f, 0.5892f},
    {0.6965f, 1.1729f, 0.6965f},
    {0.7984f, 1.4037f, 0.7984f},
    {0.8844f, 1.5985f, 0.8844f},
    {0.9438f, 1.733f, 0.9438f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.966f, 1.7832f, 0.966f},
    {0.6428f, 1.0514f, 0.6428f},
    {0.966f, 1.7832f, 2.3325f},
    {0.966f, 1.7832f, 2.3325f},
    {0.966f, 1.7832f, 2.3325f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.7564f, 3.2553f, 3.3428f},
    {3.399f, 2.95f, 3.0284f},
    {2.5466f, 2.2219f, 2.2786f},
    {1.5294f, 1.353f, 1.3838f},
    {0.6771f, 0.6249f, 0.634f},
    {2.4421f, 2.3204f, 2.4421f},
    {2.4421f, 2.3204f, 2.4421f},
    {2.4421f, 2.3204f, 2.4421f},
    {2.4421f, 2.3204f, 2.4421f},
    {2.4421f, 2.3204f, 2.4421f},
    {2.4421f, 2.3204f, 2.4421f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {3.6181f, 3.6181f, 3.6181f},
    {0.966f, 1.7832f, 2.3325f},
    {0.966f, 1.7832f, 2.3325f},
    {0.966f, 1.7832f, 2.3325f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {3.8668f, 3.8668f, 3.8668f},
    {1.9513f, 1.9513f, 3.7238f},
    {1.9513f, 1.9513f, 3.7238f},
    {1.9513f, 1.9513f, 3.7238f},
    {1.9513f, 1.9513f, 3.7238f},
    {1.9513f, 1.9513f, 3.7238f},
    {1.9513f, 1.9513f, 3.7238f},
    {1.9513f, 1.9513f, 3.7238f},
};
// The x values are mostly slightly off zero, so the boxes are not exactly centred on the hero.
// Frames 896 to 901 are the ones with a negative y, which places their box below the hero's
// position.
const float Hero_ATTACK_POSITION[kAttackRows][3] = {
    {6.537f, 206.63f, 207.31f},
    {6.537f, 206.63f, 187.98f},
    {6.537f, 206.63f, 187.98f},
    {29.44f, 210.47f, 250.58f},
    {-26.03f, 210.47f, 243.11f},
    {-26.03f, 210.47f, 243.11f},
    {-26.03f, 210.47f, 233.9f},
    {6.537f, 222.26f, 110.18f},
    {6.537f, 218.9f, 154.76f},
    {6.537f, 215.71f, 197.14f},
    {6.537f, 213.02f, 232.88f},
    {6.537f, 211.16f, 257.57f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 210.47f, 266.78f},
    {6.537f, 220.58f, 132.47f},
    {6.537f, 210.47f, 237.57f},
    {6.537f, 210.47f, 237.57f},
    {6.537f, 210.47f, 237.57f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.0f, 230.69f, 39.82f},
    {0.68f, 230.69f, 35.49f},
    {2.3f, 230.69f, 25.16f},
    {4.24f, 230.69f, 12.83f},
    {5.86f, 230.69f, 2.49f},
    {6.537f, -209.85f, 26.96f},
    {6.537f, -209.85f, 26.96f},
    {6.537f, -209.85f, 26.96f},
    {6.537f, -209.85f, 26.96f},
    {6.537f, -209.85f, 26.96f},
    {6.537f, -209.85f, 26.96f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 210.47f, 237.57f},
    {6.537f, 210.47f, 237.57f},
    {6.537f, 210.47f, 237.57f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 230.69f, -1.84f},
    {6.537f, 114.51f, 388.95f},
    {6.537f, 114.51f, 388.95f},
    {6.537f, 114.51f, 388.95f},
    {6.537f, 114.51f, 388.95f},
    {6.537f, 114.51f, 388.95f},
    {6.537f, 114.51f, 388.95f},
    {6.537f, 114.51f, 388.95f},
};

// Half the edge of the unit box that the scales stretch.
const float kAttackBoxHalf = 55.5646f;
// A turned box thinner than this on x or z is moved along that axis.
const float kThinBox = 80.0f;
// Both edges take this shift, so the size stays as it was: 10 to 60 on x becomes 50 to 100.
const float kThinShift = 40.0f;

// Played by BeAttacked for each hit that costs life, fatal ones included.
const int kHurtSound = 272;
// Shares its id with the first punch's hit sound, so BeAttacked's test for a playing cart sound
// also finds that one.
const int kCartHitSound = 277;
// First of a run of ids: comboIndex 0 to 2 is added, giving 283 to 285. A punch that lands stops
// its own whoosh by the same sum.
const int kPunchWhoosh = 283;
// Also a base for comboIndex, so the three punches land with 277, 278 and 279.
const int kPunchHit = 277;

CPellixManager* sounds() { return CPellixManager::GetPellix(); }

using HeroSound::play;

int realTime() { return (int)zoz::os::Timer::getRealTime(); }

// Puts the smaller value of each axis into MinEdge. Turning two opposite corners can swap their
// order, by half a turn on both x and z, and the width tests that follow need a maximum that is
// not below the minimum.
void sortBox(zoz::core::aabbox3df& box)
{
    zoz::core::vector3df& a = box.MinEdge;
    zoz::core::vector3df& b = box.MaxEdge;
    if (a.X > b.X)
        std::swap(a.X, b.X);
    if (a.Y > b.Y)
        std::swap(a.Y, b.Y);
    if (a.Z > b.Z)
        std::swap(a.Z, b.Z);
}

// Turns a point about the vertical axis by degrees.
void turn(zoz::core::vector3df& p, double degrees)
{
    // The trigonometric functions take radians. Both old coordinates are copied first, because the
    // new Z needs the X from before the turn.
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double x = p.X, z = p.Z;
    p.X = (float)(x * std::cos(a) - z * std::sin(a));
    p.Z = (float)(x * std::sin(a) + z * std::cos(a));
}

// Yaw counts 65536 units to a full turn, and half a turn is added on top. Yaw 0 therefore gives
// 180 degrees, so a box centred at z 207 in the hero's axes ends up at world z -207; yaw 0x4000
// gives 270.
double facingDegrees(int yaw) { return (double)(yaw + 0x8000) * 360.0 / 65536.0; }

// Attackers whose hits the cart rides through without harm.
bool cartIgnores(int type)
{
    switch (type) {
    case 209: case 30: case 211: case 210: case 29: case 134: return true;
    default: return false;
    }
}

} // namespace

// With no AI manager the answer is false, so callers fall back to the ordinary frame counts.
bool CActor_Hero::IsFastFrameMode() const { return m_pAIManager && m_pAIManager->m_nAIFPSMode == 1; }

// The count is doubled in fast mode, in step with the divisor in ApproachSpeed, which goes from 6
// to 12 there.
int CActor_Hero::InvulnerableFrameCount() const { return IsFastFrameMode() ? 32 : 16; }

// ---------------------------------------------------------------------------
// Boxes

zoz::core::aabbox3df* CActor_Hero::GetAttackBox()
{
    // A null result means that nothing can be hit now: there is no timeline, or the current frame
    // has no row, as with 191 to 223. Otherwise the pointer leads to the attackBox member, which
    // the next successful call overwrites, so a caller that needs the values for longer must copy
    // them.
    if (!m_pTimeline)
        return nullptr;
    // Milliseconds are rounded to the nearest frame: 6250 gives (187500 + 500) / 1000 = 188, while
    // 6249 gives 187. The product is taken in long long so that a long time does not overflow an
    // int.
    const long long frame = ((long long)m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
    int row = -1;
    for (int i = 0; i < kAttackRows; ++i)
        if (Hero_ATTACK_TIME[i] == (float)frame) {
            // Comparing floats for equality works here because the table and the converted frame
            // are both small whole numbers, which a float holds exactly.
            row = i;
            break;
        }
    if (row < 0)
        return nullptr;
    zoz::core::vector3df lo, hi;
    const float* c = Hero_ATTACK_POSITION[row];
    const float* s = Hero_ATTACK_SCALE[row];
    lo.set(c[0] - kAttackBoxHalf * s[0], c[1] - kAttackBoxHalf * s[1], c[2] - kAttackBoxHalf * s[2]);
    hi.set(c[0] + kAttackBoxHalf * s[0], c[1] + kAttackBoxHalf * s[1], c[2] + kAttackBoxHalf * s[2]);
    // The dash and the spin hurt all round, whatever the facing.
    if (state != HERO_STATE_DASH && state != HERO_STATE_SPIN) {
        // Only two opposite corners are turned, and the box is then spanned between them along the
        // world axes. Its width on x and z thus changes with the facing and can become small,
        // which the thin-box test below deals with.
        turn(lo, facingDegrees(m_nRotY));
        turn(hi, facingDegrees(m_nRotY));
    }
    zoz::core::aabbox3df box;
    box.MinEdge = lo;
    box.MaxEdge = hi;
    sortBox(box);
    // A thin box is moved, not widened.
    if (box.MaxEdge.X - box.MinEdge.X < kThinBox) {
        box.MinEdge.X += kThinShift;
        box.MaxEdge.X += kThinShift;
    }
    if (box.MaxEdge.Z - box.MinEdge.Z < kThinBox) {
        box.MinEdge.Z += kThinShift;
        box.MaxEdge.Z += kThinShift;
    }
    // The position is added last, since the turn has to happen about the hero's own origin and not
    // about the world's.
    box.MinEdge += curPosition;
    box.MaxEdge += curPosition;
    sortBox(box);
    attackBox = box;
    return &attackBox;
}

zoz::core::aabbox3df* CActor_Hero::GetBeAttackBox()
{
    // Measured from the hero's position: 400 across, 300 up and 140 deep. A quarter turn swaps the
    // two flat sizes, giving 140 on x and 400 on z.
    zoz::core::vector3df lo(-200, 0, -70), hi(200, 300, 70);
    turn(lo, facingDegrees(m_nRotY));
    turn(hi, facingDegrees(m_nRotY));
    zoz::core::aabbox3df box;
    box.MinEdge = lo;
    box.MaxEdge = hi;
    sortBox(box);
    // Unlike the attack box, a narrow hurt box is widened. The corners lie opposite each other
    // about the origin, so -70 to 70 keeps the box centred on the hero.
    if (box.MaxEdge.X - box.MinEdge.X < 70) {
        box.MinEdge.X = -70;
        box.MaxEdge.X = 70;
    }
    if (box.MaxEdge.Z - box.MinEdge.Z < 70) {
        box.MinEdge.Z = -70;
        box.MaxEdge.Z = 70;
    }
    box.MinEdge += curPosition;
    box.MaxEdge += curPosition;
    sortBox(box);
    // Kept in a member for the returned pointer, as in GetAttackBox, but here the result is never
    // null.
    beAttackBox = box;
    return &beAttackBox;
}

bool CActor_Hero::IsAttackAble(ATTACKTER_TYPE who)
{
    // This kind of attacker is held off only by death; neither the reaction states nor the
    // invulnerable frames count for it. BeAttacked makes its own tests afterwards, so a hit let
    // through here can still be dropped there.
    if (who == 1)
        return state != HERO_STATE_DIE;
    switch (state) {
    case HERO_STATE_ROAR: case HERO_STATE_DIE: case HERO_STATE_HURT: case HERO_STATE_WEAPONATTACK:
    case HERO_STATE_HURTHIP:
        return false;
    default:
        return invulnerableFrames <= 0;
    }
}

// ---------------------------------------------------------------------------
// Taking a hit

bool CActor_Hero::BeAttacked(ATTACK_PARAM* hit)
{
    // The result is false when the hit sends the hero into the faint or kills him. It is true both
    // for a hit that was ignored and for one he survived, so it does not tell whether damage was
    // done.
    if (!hit)
        return true;
    if (m_nType == 174 && hit->attacker && cartIgnores(hit->attacker->m_nType)) {
        // The sound is started only if it is not already playing, so that repeated contact does
        // not restart it.
        if (CPellixManager* p = sounds())
            if (!p->IsSoundPlaying(kCartHitSound))
                p->PlaySound(kCartHitSound, false, 0.0f);
        return true;
    }
    // Ignored hits leave before anything is changed: no damage, no sound and no new
    // invulnerability. While the hero is bound, kind 15 alone gets through, so even the fainting
    // kind below has no effect then.
    if (state == HERO_STATE_DIE || invulnerableFrames != 0 || state == HERO_STATE_CATCH
        || state == HERO_STATE_WHIRL || (state == HERO_STATE_BEBOUND && hit->kind != 15))
        return true;
    // A fainting hit costs no life and sets no invulnerable frames, as it returns before both. The
    // handler is run at once, so the faint starts in the same frame.
    if (hit->kind == 17) {
        EndTrail(true);
        EndTrail(false);
        SetState(HERO_STATE_FAINT);
        ProcessState_Faint();
        return false;
    }
    // A punch that has just landed may have left the timeline at 0.1 or 0.3, and a landing in
    // ProcessState_StrikeOut at 2.0.
    if (m_pTimeline)
        m_pTimeline->setScale(1.0f);
    // Kind 11 has a fixed damage of 10 and its own damage field is not read. The difficulty still
    // changes that 10 afterwards.
    int damage = hit->kind == 11 ? 10 : hit->damage;
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    // Without a game object the middle setting is assumed, which leaves the damage as it is.
    const int difficulty = game ? GetSettingInt(game->m_Setting, SETTING_DIFFICULTY) : 1;
    // Setting 2 doubles the damage, so 30 becomes 60. Setting 0 takes 10 off but never goes below
    // 10: 30 becomes 20, and a value of 20 or less becomes 10.
    if (difficulty == 2)
        damage = SaturatingMul(damage, 2);
    else if (difficulty == 0)
        damage = std::max(SaturatingSub(damage, 10), 10);
    // Kept for later frames: ProcessState_Hurt pushes the hero away from this actor.
    lastAttacker = hit->attacker;
    if (game && game->m_pSFXManager)
        if (CSfxHitChipParticle* chip = game->m_pSFXManager->GetHitChipParticle())
            chip->Play(curPosition + zoz::core::vector3df(0, 250, 100), zoz::core::vector3df(0, 0, 0), false);
    // The life is held twice, in m_nLife and in property 0, and both are lowered by the same
    // amount. The saturating subtraction stops at the end of the int range instead of wrapping
    // round to a large positive life.
    m_nLife = SaturatingSub(m_nLife, damage);
    PROPERTY_SET(0, SaturatingSub(PROPERTY_GET(0), damage));
    play(kHurtSound);
    // One line a blow taken, so that a run's log names who hurt the hero.
    char message[64];
    // The life may still be below zero here, as it is set to 0 only further down, hence the max in
    // the message. A hit without an attacker is logged as type -1.
    std::snprintf(message, sizeof(message), "hero hit by actor type %d, life %d",
                  hit->attacker ? hit->attacker->m_nType : -1, std::max(m_nLife, 0));
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    if (m_nLife <= 0) {
        m_nLife = 0;
        PROPERTY_SET(0, 0);
        SetState(HERO_STATE_DIE);
        return false;
    }
    // Reached only by a hit the hero survives. From here on the test at the top turns further hits
    // away until the count is back at 0.
    invulnerableFrames = InvulnerableFrameCount();
    // On a rope, a ledge or a climbing wall the hero stays in his state and only changes its
    // subState, so a blow does not take him out of that movement. The subState tests keep a
    // reaction already under way from being restarted; the damage has been taken either way.
    switch (state) {
    case HERO_STATE_ROPE:
        if (subState != 1 && subState != 7 && subState != 8) {
            subState = 7;
            SetCurrentAnimation(136, false);
        }
        break;
    case HERO_STATE_BALANCE:
        if (subState == 5 || subState == 7 || subState == 8 || subState == 10 || subState == 11 || subState == 15)
            break;
        // For this kind, subStates 12 and 13 have a reaction of their own, 15. The others go to
        // 10, where hanging from the ledge selects animation 156 instead of 155.
        if (balanceKind == 1) {
            if (subState == 12 || subState == 13) {
                subState = 15;
                SetCurrentAnimation(155, false);
            } else {
                subState = 10;
                SetCurrentAnimation(ledgeHanging ? 156 : 155, false);
            }
        } else {
            subState = 5;
            SetCurrentAnimation(10, false);
        }
        break;
    case HERO_STATE_CLIMBWALL:
        if (subState != 3 && subState != 4) {
            subState = 3;
            SetCurrentAnimation(10, false);
        }
        break;
    default:
        // Kinds 5 and 14 have their own reactions; the remaining kinds share the plain hurt state.
        if (hit->kind == 5)
            SetState(HERO_STATE_HURT, 1, 0);
        else if (hit->kind == 14)
            SetState(HERO_STATE_HURTHIP, 0, 1);
        else
            SetState(HERO_STATE_HURT, 0, 0);
        break;
    }
    return true;
}

bool CActor_Hero::CheckNeedDie(int force)
{
    // True is returned only when this call has put the hero into the death state. Without force,
    // death waits while he is in a hip attack or in subState 1 of a jump, so a caller has to ask
    // again later; a non-zero force skips that wait.
    if (m_nLife > 0)
        return false;
    if (!force
        && (state == HERO_STATE_HIPATTACK || state == HERO_STATE_DIE || (state == HERO_STATE_JUMP && subState == 1)))
        return false;
    SetState(HERO_STATE_DIE);
    return true;
}

// ---------------------------------------------------------------------------
// Death and the respawn

void CActor_Hero::ProcessState_Die()
{
    // The body sinks 50 a call and stops exactly at the ground: from 120 above it goes to 70, 20
    // and 0. A body already below the ground is left where it is.
    if (bodyHeight > groundPoint.Y)
        bodyHeight = std::max(bodyHeight - 50.0f, groundPoint.Y);
    EndTrail(true);
    EndTrail(false);
    // Trails are ended before their slots are cleared, here as in ProcessHit; -1 marks a slot as
    // empty.
    for (int& slot : trailSlot)
        slot = -1;
    EndDeath();
}

void CActor_Hero::EndDeath()
{
    // ProcessState_Die calls this on each run, also after the animation has ended. The
    // deathPending flag lets the rest happen once, so the black screen or the menu is not entered
    // again every frame.
    if (!IsAnimationEnd() || deathPending)
        return;
    deathPending = true;
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (!game)
        return;
    // The count is read before Die lowers it. With 1 left the screen still closes for a respawn;
    // Die then brings the count to 0, and the next death pauses the game and opens the menu.
    if (GetSettingInt(game->m_Setting, SETTING_LIVES) > 0) {
        if (game->m_pBlackScreen)
            game->m_pBlackScreen->EnterState(BLACK_STATE_CLOSE, true);
    } else if (game->m_pGamePlay) {
        game->m_pGamePlay->Pause();
        game->m_pGamePlay->EnterGameMenu(12, 0);
    }
}

void CActor_Hero::Die(int keepLife, int showLifeHint)
{
    // With keepLife set, neither the life nor the number of lives is touched; otherwise the life
    // goes back to 100 and one of the lives is used up. Each pointer taken from the managers may
    // be null, and the step that needs it is then left out.
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    CGameObjectManager* db = m_pAIManager ? m_pAIManager->m_pGameObjectManager : nullptr;
    // The checkpoint node; a checkpoint that names no node is the route start.
    _CameraRouteNode* checkpoint = nullptr;
    if (camera) {
        checkpoint = camera->GetCameraWayPointByIndex(camera->m_nLastCheckpoint);
        if (!checkpoint)
            checkpoint = camera->m_Routes[0].first;
    }
    // This type does not start from the checkpoint node. In stage 20 it returns to the position in
    // its record and looks towards the record's direction point; elsewhere it takes a fixed spot
    // with heading 0.
    if (m_nType == 193) {
        if (db && db->m_nCurrentStage == 20 && m_pRecord) {
            const int* p = m_pRecord->m_Position;
            const int* d = m_pRecord->m_DirectionPoint;
            m_vPosition.set((float)p[0], (float)p[1], (float)p[2]);
            m_vDirectionPoint.set((float)d[0], (float)d[1], (float)d[2]);
            const int heading = CVectorHelper::DegreeFromCoordinate(m_vDirectionPoint.X - m_vPosition.X,
                                                                    m_vDirectionPoint.Z - m_vPosition.Z);
            inputHeading = m_nRotY = moveHeading = heading;
        } else {
            m_vPosition.set(0, 0, 3590);
            m_nRotY = inputHeading = moveHeading = 0;
        }
        curPosition = m_vPosition;
    } else if (camera) {
        if (checkpoint)
            m_vPosition = curPosition = checkpoint->position;
        inputHeading = moveHeading = camera->m_nRouteYaw;
    }
    // The route yaw is read again after RespawnAtCP, so that the heading matches the camera as
    // that call leaves it. Type 193 keeps the heading worked out above.
    if (camera) {
        camera->RespawnAtCP();
        if (m_nType != 193)
            inputHeading = moveHeading = camera->m_nRouteYaw;
    }
    if (!keepLife)
        m_nLife = 100;
    // Has to follow the choice of position, since it is the new place whose ground counts.
    PutOnGround();
    groundKind = 0;
    // Links to other actors from before the death are dropped. Otherwise ApproachSpeed and
    // CheckForceFaceForHit could go on using the old attackTarget, and ProcessState_Hurt the old
    // lastAttacker.
    aheadBreakable = lastAttacker = groundActor = attackTarget = catchWitch = nullptr;
    if (inFlyStage) {
        SetState(HERO_STATE_FLY, 0, 1);
        boostTimer = 0;
        if (windNode)
            windNode->setVisible(false);
    } else {
        SetState(HERO_STATE_WAIT, 0, 1);
    }
    if (checkpoint && checkpoint->wayPoint && db && db->m_pApplication) {
        // A result of -1 means that the way point has no script for this event, so nothing is run.
        const int script = GetEventScriptID(2, 1, checkpoint->wayPoint);
        if (script != -1)
            db->m_pApplication->METHOD_EXECUTESCRIPT(script);
    }
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (game) {
        // The lives are lowered before SaveSetting, so the saved settings hold the new count. The
        // save itself also takes place when keepLife is set.
        if (!keepLife) {
            SetSettingInt(game->m_Setting, SETTING_LIVES, GetSettingInt(game->m_Setting, SETTING_LIVES) - 1);
            if (CAchievementManager* achievements = CAchievementManager::GetInstance())
                achievements->Complete(0);
        }
        game->SaveSetting();
    }
    // The cast yields null when there is no dragon or the actor is of another class, and the call
    // is then skipped.
    if (CBoss_Dragon* dragon = dynamic_cast<CBoss_Dragon*>(dragonBoss))
        dragon->DisableAllFireAndLaser();
    // The hero comes back with the same protection as after a hit, so he is not struck in his
    // first frames.
    invulnerableFrames = InvulnerableFrameCount();
    if (showLifeHint && game && game->m_pGamePlay)
        game->m_pGamePlay->EnableLifeHint();
}

// ---------------------------------------------------------------------------
// Reactions

void CActor_Hero::ProcessState_Hurt()
{
    // In a fly stage there is no ground to fall to, so the handler only waits for the animation
    // and returns to flying.
    if (inFlyStage) {
        if (IsAnimationEnd())
            SetState(HERO_STATE_FLY);
        return;
    }
    // On these ground kinds, with no actor underfoot, the hero goes on moving at slideSpeed while
    // hurt and then returns to sliding instead of standing still.
    if ((groundKind == 1 || groundKind == 4) && !groundActor) {
        speed = slideSpeed;
        if (IsAnimationEnd())
            SetState(HERO_STATE_SLIDE);
        return;
    }
    if (m_nCurAnimation == 37 && lastAttacker) {
        // Despite its name, the vector points from the hero to the attacker; the minus sign in
        // pushBack turns it round. The push weakens as speed drops by 5 a call, so a speed of 20
        // fades out after four calls.
        zoz::core::vector3df away = lastAttacker->m_vPosition - curPosition;
        away.normalize();
        pushBack = away * -speed;
        pushBackFlag = 1;
        speed = std::max(speed - 5.0f, 0.0f);
    }
    bodyHeight = std::max(bodyHeight - 50.0f, groundPoint.Y);
    if (!IsAnimationEnd())
        return;
    // The animation can end before the body has reached the ground. The hero then goes on in the
    // jump state with no vertical speed, so he falls from where he is. The height is saved before
    // SetState and put back after it, and the other fields are set after it too, so that entering
    // the state cannot overwrite them.
    if (bodyHeight > groundPoint.Y) {
        const float height = bodyHeight;
        SetState(HERO_STATE_JUMP);
        subState = 1;
        verticalSpeed = 0;
        bodyHeight = height;
        airAttack = 0;
        fellOffEdge = 1;
        SetCurrentAnimation(12, false);
    } else {
        SetState(HERO_STATE_WAIT);
    }
}

void CActor_Hero::ProcessState_Faint()
{
    // The first animation plays out once and then gives way to 141, which loops. Testing for 141
    // keeps the loop from being started over at its end.
    if (IsAnimationEnd() && m_nCurAnimation != 141) {
        SetCurrentAnimation(141, true);
        if (dizzyNode)
            dizzyNode->setVisible(true);
    }
    // The faint lasts just over 3000 ms of real time, whatever the animation is doing or how its
    // timeline is scaled.
    if (realTime() - faintStartTime > 3000) {
        HideDizzy();
        SetState(HERO_STATE_WAIT);
    }
}

void CActor_Hero::ProcessState_StrikeOut()
{
    const float ts = GetCurFrameUseTimeScaleFactor();
    // SubState 0 is the flight backwards and the other one the slide after landing.
    if (subState == 0) {
        float k;
        // In fast mode a ts of 0.5 gives k = 1 and a height factor of (1 - 1) * 0.8 + 1 = 1, the
        // same step as the other mode takes at ts 1. With ts 1 they become 2 and 1.8.
        if (IsFastFrameMode()) {
            k = 2 * ts;
            bodyHeight += verticalSpeed * ((2 * ts - 1) * 0.8f + 1);
        } else {
            k = ts;
            bodyHeight += verticalSpeed;
        }
        // The pull is halved once the hero is no longer rising, so he comes down more gently than
        // he went up. The limit below caps the falling speed at frameConstants[8].
        if (verticalSpeed > 0)
            verticalSpeed -= k * frameConstants[10];
        else
            verticalSpeed -= k * frameConstants[10] * 0.5f;
        if (verticalSpeed < -frameConstants[8])
            verticalSpeed = -frameConstants[8];
        speed = -frameConstants[0] * ts;
        // On touching the ground the height is set exactly to it and the landing animation runs at
        // double speed. The scale has to go back to 1 when the slide ends, or later animations
        // would run at that rate too.
        if (bodyHeight <= m_vPosition.Y) {
            bodyHeight = m_vPosition.Y;
            SetCurrentAnimation(33, false);
            if (m_pTimeline)
                m_pTimeline->setScale(2.0f);
            subState = 1;
        }
    } else {
        bodyHeight = m_vPosition.Y;
        speed = -40 * ts;
        if (IsAnimationEnd()) {
            if (m_pTimeline)
                m_pTimeline->setScale(1.0f);
            speed = 0;
            SetState(HERO_STATE_WAIT);
        }
    }
}

// ---------------------------------------------------------------------------
// The combo and the roar

void CActor_Hero::FillHeroAttack(ATTACK_PARAM& attack, const zoz::core::aabbox3df& box)
{
    // The point given to the victim is the centre of the attack box, not the hero's position.
    const zoz::core::vector3df centre = box.getCenter();
    attack.x = centre.X;
    attack.y = centre.Y;
    attack.z = centre.Z;
    attack.extra = 0;
    attack.attacker = this;
    if (state == HERO_STATE_JUMP || state == HERO_STATE_HIPATTACK) {
        attack.kind = 1;
        attack.damage = PROPERTY_GET(4);
    } else if (state == HERO_STATE_DASH || state == HERO_STATE_SPIN) {
        attack.kind = 4;
        attack.damage = PROPERTY_GET(5);
    } else {
        // Properties 1 to 3 hold the damage of the three punches, so comboIndex must be between 0
        // and 2 here; at 3 it would read property 4, the jump damage. Only the third punch is sent
        // as kind 2.
        attack.kind = comboIndex == 2 ? 2 : 1;
        attack.damage = PROPERTY_GET(1 + comboIndex);
    }
}

void CActor_Hero::ProcessState_Hit() { ProcessHit(false); }

// The third punch needs a second one that landed and whose hit-stop is still running. Otherwise
// ProcessHit starts the combo again from the first punch.
bool CActor_Hero::CanChainThirdPunch() const { return comboHit != 0 && slowDownFrames != 0; }

float CActor_Hero::ApproachSpeed(float ownSpeed, float ts) const
{
    // Without an active target the punch moves at its own pace only.
    if (!attackTarget || !attackTarget->IsActivate())
        return 0.0f;
    const zoz::core::vector3df toTarget = attackTarget->m_vPosition - curPosition;
    // A target the hero has passed (or stands beside) is not chased: the
    // move goes along the heading, away from it.
    const zoz::core::vector3df heading = CVectorHelper::Vec3FromDegreeAndLen(1.0f, moveHeading & 0xFFFF);
    if (toTarget.X * heading.X + toTarget.Z * heading.Z <= 0.0f)
        return 0.0f;
    const float distance = toTarget.getLength();
    // Nothing is added when the punch's own pace already covers the distance. Otherwise, with a
    // pace of 50 and a distance of 170, the share is 120 / 6 = 20, or 10 in fast mode, and
    // hurtPushSpeed * ts is the upper limit.
    if (!(ownSpeed < distance))
        return 0.0f;
    // A share of the distance left, so the approach alone never overshoots.
    return std::min((distance - ownSpeed) / (IsFastFrameMode() ? 12.0f : 6.0f), hurtPushSpeed * ts);
}

void CActor_Hero::ProcessHit(bool again)
{
    // The order matters: input comes first because it may leave the state, then the hit test,
    // whose slowed timeline scales the movement, and last the step to the next punch.
    const float ts = GetCurFrameUseTimeScaleFactor();
    CheckInputDirection();
    const int keys = pressMask | holdMask;
    // A held key counts like a fresh press, but only after 400 ms of the animation, so the press
    // that started the punch does not queue another at once. Because this branch comes first, roar
    // and jump are not looked at while attack is down.
    if (keys & HERO_INPUT_ATTACK) {
        if (m_nAnimTime > 400)
            comboQueued = 1;
    } else if (pressMask & HERO_INPUT_ROAR) {
        SetState(HERO_STATE_ROAR);
        EndTrail(true);
        EndTrail(false);
        // SetState may leave the state unchanged, so the new handler is run only if the change
        // took place. The same test guards the jump and the run below.
        if (state == HERO_STATE_ROAR) {
            roarSlot = 0;
            ProcessState_Roar();
        }
        return;
    } else if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP);
        EndTrail(true);
        EndTrail(false);
        if (state == HERO_STATE_JUMP)
            ProcessState_Jump();
        return;
    }
    if (IsDirectionHeld()) {
        // Holding a direction for more than 500 ms in total breaks off the punch and starts the
        // run.
        dirHoldTime += m_fFrameTime;
        if (dirHoldTime > 500) {
            SetState(HERO_STATE_RUN);
            if (state == HERO_STATE_RUN)
                ProcessState_Run();
            return;
        }
    }
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    zoz::core::aabbox3df* box = GetAttackBox();
    // The comboHit flag limits a punch to one successful hit test, although its box is present for
    // several frames.
    if (box && comboHit == 0 && actors) {
        ATTACK_PARAM attack;
        FillHeroAttack(attack, *box);
        if (actors->CheckAttckByAttackBox(box, this, &attack, nullptr, -1, -1) != 0) {
            comboHit = 1;
            // The whoosh gives way to the sound of the hit: for the second punch, 284 is stopped
            // and 278 is played.
            if (comboSoundPending) {
                comboSoundPending = 0;
                if (CPellixManager* p = sounds())
                    p->StopSound(kPunchWhoosh + comboIndex, false, 0.0f);
                play(kPunchHit + comboIndex);
            }
            // At ts 1 the first two punches slow things for 8 frames and the third for 2, but far
            // more strongly; at ts 0.5 these are 16 and 4. The cast drops the fraction, so the
            // third punch at ts 3 gives 0, and the scale then stays at 1.
            slowDownFrames = (int)((comboIndex == 2 ? 2.0f : 8.0f) / ts);
            if (m_pTimeline)
                m_pTimeline->setScale(slowDownFrames == 0 ? 1.0f : comboIndex == 2 ? 0.1f : 0.3f);
        }
    }
    // Forward motion of the punch: its own pace, then the approach to the
    // target on top. The third punch eases off from its own pace, not from
    // last frame's speed, which held last frame's approach as well.
    switch (comboIndex) {
    // The step forward is confined to the stretch from 80 to 200 ms; outside it the first two
    // punches have no pace of their own.
    case 0: punchSpeed = attackTime >= 80 && attackTime <= 200 ? 50 * ts : 0; break;
    case 1: punchSpeed = attackTime >= 80 && attackTime <= 200 ? 60 * ts : 0; break;
    default:
        // At ts 1 the pace is 40 up to 200 ms and then falls to 30, 20, 10 and 0 in the frames
        // after.
        if (attackTime < 200)
            punchSpeed = 40 * ts;
        else
            punchSpeed = std::max(punchSpeed - 10 * ts, 0.0f);
        break;
    }
    speed = punchSpeed + ApproachSpeed(punchSpeed, ts);
    // Movement slows along with the animation: a speed of 50 at scale 0.3 becomes 15.
    if (m_pTimeline)
        speed *= m_pTimeline->getScale();
    // The point after which the next punch may start early.
    const bool early = (comboIndex == 0 && attackTime >= 266.667f) || (comboIndex == 1 && attackTime >= 333.333f);
    const bool ended = IsAnimationEnd();
    if (!ended && !early)
        return;
    // The second punch ends the other trail than the first and third do.
    EndTrail(comboIndex != 1);
    if (comboIndex >= 0 && comboIndex <= 2)
        trailSlot[comboIndex] = -1;
    if (comboIndex == 2) {
        punchSmokeState = punchSmokeStart = -1;
        punchFlags[1] = 0;
    }
    // Attack held or pressed at the changeover counts even if the 400 ms above were not reached.
    if (keys & HERO_INPUT_ATTACK)
        comboQueued = 1;
    // The next punch runs once in this frame; it does not chain again here.
    if (comboQueued && !again) {
        // In time, the combo goes from 0 to 1 and on to 2 if CanChainThirdPunch allows it, and
        // back to 0 after that. A punch that ended at 400 ms or later starts again with the first.
        if (attackTime < 400 || early) {
            if (comboIndex == 0)
                comboIndex = 1;
            else if (comboIndex == 1)
                comboIndex = CanChainThirdPunch() ? 2 : 0;
            else
                comboIndex = 0;
        } else {
            comboIndex = 0;
        }
        comboSoundPending = 1;
        SetState(HERO_STATE_HIT);
        // The call with true stops the recursion after one level: in it the chaining branch is
        // closed, and a queued press waits for the next frame.
        ProcessHit(true);
    } else if (!comboQueued && ended) {
        attackTime = 0;
        SetState(HERO_STATE_WAIT);
    }
}

void CActor_Hero::ProcessState_Roar()
{
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    // Runs on each frame of the roar and not just at its start, so actors that come near later are
    // checked too.
    if (actors)
        actors->CheckRoarByHero();
    CheckInputDirection();
    // After 600 ms a held direction or jump key may cut the roar short; before that it plays on.
    // The direction is tested first and wins if both are held.
    if (m_nAnimTime > 600) {
        if (IsDirectionHeld()) {
            SetState(HERO_STATE_RUN);
            if (roarEffect)
                roarEffect->Stop();
        } else if (holdMask & HERO_INPUT_JUMP) {
            SetState(HERO_STATE_JUMP);
            if (roarEffect)
                roarEffect->Stop();
        }
    }
    if (IsAnimationEnd()) {
        if (roarEffect)
            roarEffect->Stop();
        // The branches above may already have started a run or a jump in this frame, and the wait
        // state must not replace it.
        if (state == HERO_STATE_ROAR)
            SetState(HERO_STATE_WAIT);
    }
}

// ---------------------------------------------------------------------------
// Facing a target

bool CActor_Hero::CheckForceFaceForRoar(int* angle)
{
    // Picks the closest active, visible actor that is of type 186 or 114 or an enemy that can be
    // scared. On false the angle is left as the caller had it, and a null angle is allowed for
    // callers that only want the answer.
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    if (!actors || !actors->m_ppActors)
        return false;
    CActorBase* nearest = nullptr;
    for (int i = 0; i < actors->m_nActorCount; ++i) {
        CActorBase* a = actors->m_ppActors[i];
        if (!a || a == this || !a->IsActivate() || !a->IsVisiable())
            continue;
        if (a->m_nType != 186 && a->m_nType != 114 && !(a->IsEnemy() && a->IsCanbeScare()))
            continue;
        if (!nearest || a->m_fDistanceToHero < nearest->m_fDistanceToHero)
            nearest = a;
    }
    // The limit is tested on the nearest actor alone: if that one is 2000 or more away, so are the
    // others.
    if (!nearest || !(nearest->m_fDistanceToHero < 2000.0f))
        return false;
    zoz::core::vector3df d = nearest->m_vPosition - curPosition;
    // The height difference is removed so that the heading depends on the ground direction only.
    // The mask keeps the result between 0 and 0xFFFF.
    d.Y = 0;
    d.normalize();
    if (angle)
        *angle = CVectorHelper::DegreeFromCoordinate(d.X, d.Z) & 0xFFFF;
    return true;
}

void CActor_Hero::CheckForceFaceForHit()
{
    if (!faceTargetRequest)
        return;
    // A target that is still active is kept, so the hero stays on the same opponent through the
    // combo. Only without one is a new search made.
    if (!attackTarget || !attackTarget->IsActivate()) {
        attackTarget = nullptr;
        CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
        int bestDiff = 0x10000;
        for (int i = 0; actors && actors->m_ppActors && i < actors->m_nActorCount; ++i) {
            CActorBase* a = actors->m_ppActors[i];
            if (!a || a == this || !a->IsActivate() || !a->IsAttackAble(0) || !a->IsVisiable()
                || !(a->m_fDistanceToHero < 800.0f))
                continue;
            // The search prefers the smallest turn from the current heading, not the shortest
            // distance; on a tie the earlier actor stays. Adding half a turn reverses the angle
            // towards the hero into the one from him to the actor: 0xC000 + 0x8000 = 0x14000,
            // masked to 0x4000.
            const int diff = std::abs(CVectorHelper::DegreeDiff((a->m_nAngleToHero + 0x8000) & 0xFFFF, moveHeading));
            if (diff < bestDiff) {
                bestDiff = diff;
                attackTarget = a;
            }
        }
    }
    // The request stays set when no target was found, so the next call searches again.
    if (!attackTarget)
        return;
    faceTargetRequest = 0;
    moveHeading = targetHeading = (attackTarget->m_nAngleToHero + 0x8000) & 0xFFFF;
}
