// The dragon's ranged attacks: the volleys of lava balls on the ground and
// in the air, the ring of arcs, the laser sweep along the route with the
// burning patches it leaves, the spots where balls come down at the hero's
// level, and the pillars that stop balls and beam.

#include "CBoss_Dragon.h"

#include "ActorPatterns.h"
#include "CActor_DragonPillar.h"
#include "CActor_Hero.h"
#include "CActor_WeaponDragonFireBall.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "S3DVertex.h"
#include "SaturatingMath.h"
#include "SFX_ActorParticles.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;
// Distance the beam's aim point travels along the route in one update at a frame factor of 1.
// ProcessState_FlyLaser multiplies it by the factor, so the sweep covers the same ground at other
// frame rates.
const float kLaserSweepSpeed = 200.0f;
const float kLaserHalfWidth = 120.0f;
const float kPillarReach = 400.0f;
const float kPillarHeight = 1000.0f;
const int kLaserDamage = 10;
const int kFeetDamage = 10;
/// The farthest the spray of lava balls reaches out, far beyond any arena:
/// a hero restored nowhere near would put its radius past an int.
const float kFarthestSpray = 1.0e6f;

enum { SOUND_FLY = 330, SOUND_LASER = 333 };

// A zero vector comes back unchanged instead of being divided by its length. Two route nodes at
// the same place therefore give a zero direction, not NaN, which would otherwise spread into the
// laser point and stay there.
vector3df unitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    return length == 0.0f ? v : v / length;
}

vector3df flat(vector3df v)
{
    v.Y = 0.0f;
    return v;
}

/// The vector turned about y by a 16-bit angle.
vector3df turned(const vector3df& v, int angle)
{
    // 65536 is a full turn, so 16384 gives t = π/2, and (0, 0, 1) becomes (1, 0, 0): positive
    // angles turn +Z towards +X. Y is kept, so a turned aim keeps its drop to the target.
    const float t = (float)angle * 2.0f * kPi / 65536.0f;
    const float c = std::cos(t), s = std::sin(t);
    return vector3df(v.X * c + v.Z * s, v.Y, v.Z * c - v.X * s);
}

float horizontalDistance(const vector3df& a, const vector3df& b) { return flat(a - b).getLength(); }

} // namespace

// ---------------------------------------------------------------------------
// Volleys

void CBoss_Dragon::FireBall(int index, const vector3df& target, const vector3df& start, int type)
{
    // An index outside the slots or a slot without a ball is ignored. ProcessState_GroundFire
    // still counts such a shot, so a volley ends even with balls missing.
    if (index < 0 || index >= BALL_COUNT || !m_pBalls[index])
        return;
    m_pBalls[index]->SetTarget(target, start, type);
    // The slot's ball is in use again, so the spot where it last came down must stop hurting.
    m_Spots[index].flag = 0;
}

namespace {
/// One ball per 120 ms: every second frame at 60 ms, every fourth at 30 ms.
bool isFiringFrame(int frames, int frameMode) { return frames % (frameMode == 1 ? 4 : 2) == 0; }
} // namespace

// Runs the aimed volley and the sweeping one. Both fire at most BALL_COUNT balls, one per firing
// frame, and differ in how the direction to the hero is turned for each ball.
void CBoss_Dragon::ProcessState_GroundFire()
{
    const int bearing = m_nAngleToHero & 0xFFFF;
    m_nRotY = m_nTargetHeading = bearing;
    Turn(1000);
    // The aimed volley may fire from its first frame, while the other state holds its balls back
    // until the animation has passed time 199.
    const bool mayFire = m_nState == STATE_GROUND_FIRE || m_nAnimTime > 199;
    if (mayFire && m_nBallsFired < BALL_COUNT && isFiringFrame(m_nStateFrames, props::FrameMode(this))
        && m_pHero) {
        const vector3df head = BonePosition(BONE_HEAD);
        vector3df aim;
        // In the first two phases the aim is the hero's body with a random height error of up to
        // about 300. Later phases aim at the ground under him, so the balls come down at his feet.
        if (m_nPhase <= PHASE_GROUND) {
            aim = m_pHero->curPosition;
            aim.Y += (float)CRandom::Random(-300, 300);
        } else {
            aim = m_pHero->groundPoint;
        }
        const vector3df d = aim - head;
        const int n = m_nBallsFired;
        vector3df target;
        if (m_nState == STATE_GROUND_FIRE) {
            // The change of bearing since the stored one, multiplied by the lead, shifts the shot
            // according to the hero's sideways movement, and the spread blurs it. With b = 100,
            // lead 8 and spread 1500 the angle is 0 + 800, about 4.4 degrees. Later phases use a
            // smaller lead and a narrower spread.
            const int b = CVectorHelper::DegreeDiff(m_nPrevBearing, bearing);
            int angle;
            if (m_nPhase <= PHASE_GROUND) {
                const int spread = CRandom::Random(3000);
                const int lead = 8 + CRandom::Random(3);
                angle = spread - 1500 + b * lead;
            } else {
                const int spread = CRandom::Random(2000);
                const int lead = 3 + CRandom::Random(3);
                angle = spread - 1000 + b * lead;
            }
            target = head + turned(d, -angle);
        } else {
            // The fan steps 1000 per ball across the hero's direction: direction 0 runs from -6000
            // at ball 0 to 5000 at ball 11, the other from 6000 to -5000. That is roughly 33
            // degrees on one side to 27 on the other.
            const int angle = m_nSweepDirection == 0 ? n * 1000 - 6000 : (6 - n) * 1000;
            target = head + turned(d, angle);
        }
        FireBall(n, target, head, CActor_WeaponDragonFireBall::TYPE_STRAIGHT);
        ++m_nBallsFired;
    }
    // A hero closer than 2000 cuts the volley short, even with balls left. The walk flag goes up
    // before SetState, so it is already set when the wait state is entered.
    if (IsAnimationEnd() || m_fDistanceToHero < 2000.0f) {
        m_bWalkPending = 1;
        SetState(STATE_GROUND_WAIT);
    }
}

void CBoss_Dragon::ProcessState_GroundFireSpray()
{
    // The flag makes this a single burst: all the balls leave in the first update past animation
    // time 600, and later updates of the state skip the block.
    if (!m_bSprayDone && m_nAnimTime > 600) {
        m_bSprayDone = 1;
        const vector3df head = BonePosition(BONE_HEAD);
        const vector3df start = head + vector3df(0.0f, 800.0f, 0.0f);
        // The cap keeps the conversions to int below within range.
        const float r = m_pHero ? std::fmin(horizontalDistance(head, m_pHero->m_vPosition), kFarthestSpray) : 0.0f;
        // Radii fall in the last 1200 units up to the hero's distance: a hero 5000 away gives 3800
        // to 5000, one 900 away gives 0 to 900 because the lower bound is held at zero.
        int rMin = (int)(r - 1200.0f);
        if (rMin < 0)
            rMin = 0;
        const int rMax = (int)r;
        const float groundY = m_pHero ? m_pHero->groundPoint.Y : m_vPosition.Y;
        for (int i = 0; i < BALL_COUNT; ++i) {
            const float radius = (float)CRandom::Random(rMin, rMax);
            // 0.5236 is π/6, so the twelve balls stand 30 degrees apart and close a full circle
            // around the head. Only their radius is random.
            const float angle = (float)i * 0.5236f;
            const vector3df target(head.X + radius * std::sin(angle), groundY, head.Z + radius * std::cos(angle));
            FireBall(i, target, start, CActor_WeaponDragonFireBall::TYPE_ARC);
        }
    }
    // Waits for both the burst and the end of the animation, then drops the camera's focus
    // position before going back to waiting.
    if (m_bSprayDone && IsAnimationEnd()) {
        if (CGameCamera* camera = CameraOf(this))
            camera->SetFocusPosition(nullptr, 0.0f);
        m_bWalkPending = 1;
        SetState(STATE_GROUND_WAIT);
    }
}

// The airborne volley works like the aimed one on the ground, but aims at the hero's body in every
// phase and ends when the last ball is out, not with the animation.
void CBoss_Dragon::ProcessState_FlyFire()
{
    const int bearing = m_nAngleToHero & 0xFFFF;
    m_nRotY = m_nTargetHeading = bearing;
    Turn(1000);
    if (m_nBallsFired < BALL_COUNT && isFiringFrame(m_nStateFrames, props::FrameMode(this)) && m_pHero) {
        const vector3df head = BonePosition(BONE_HEAD);
        const vector3df d = m_pHero->curPosition - head;
        const int b = CVectorHelper::DegreeDiff(m_nPrevBearing, bearing);
        const int spread = CRandom::Random(2000);
        const int lead = 4 + CRandom::Random(2);
        const int angle = -(spread - 1000 + b * lead);
        const int n = m_nBallsFired;
        FireBall(n, head + turned(d, angle), head, CActor_WeaponDragonFireBall::TYPE_STRAIGHT);
        m_Spots[n].position = head;
        m_Spots[n].flag = 0;
        ++m_nBallsFired;
    }
    if (m_nBallsFired >= BALL_COUNT) {
        PlaySound(SOUND_FLY);
        // The countdown to the next airborne attack is set before the state changes to waiting.
        RearmAirAttack();
        SetState(STATE_FLY_WAIT);
    }
}

// ---------------------------------------------------------------------------
// Laser

void CBoss_Dragon::UpdateLaserNodes()
{
    // Runs at the start of every laser update, so both ends of the sweep move along with the hero.
    // Null ends tell the aiming step that there is no route to sweep.
    if (!m_pHeroAhead || !m_pHeroBehind) {
        m_pLaserStart = m_pLaserEnd = nullptr;
        return;
    }
    // The sweep starts two nodes beyond the hero on one side and ends two nodes beyond him on the
    // other. With the hero between nodes 10 and 11, direction 0 runs from 13 back to 8. The start
    // must lie on the side that stepping in m_nSweepDirection leads away from.
    if (m_nSweepDirection == 0) {
        m_pLaserStart = Step(m_pHeroAhead, 1, 2);
        m_pLaserEnd = Step(m_pHeroBehind, 0, 2);
    } else {
        m_pLaserStart = Step(m_pHeroBehind, 0, 2);
        m_pLaserEnd = Step(m_pHeroAhead, 1, 2);
    }
}

// The patches form a ring: the thirteenth one laid takes over the slot of the first, whether or
// not that still burns. A slot without an effect still gets its position and active flag, so it
// hurts all the same.
void CBoss_Dragon::LayBurningPatch(const vector3df& at, const vector3df& segmentDirection)
{
    SBurningPatch& patch = m_Patches[m_nNextPatch];
    patch.timer = 0;
    if (patch.effect) {
        patch.effect->Play(at, segmentDirection * -0.6f, true);
        patch.effect->SetPosition(at);
    }
    patch.position = at;
    patch.active = 1;
    m_nNextPatch = (m_nNextPatch + 1) % PATCH_COUNT;
}

// Sub-state 2 falls into the default branch of ProcessState_FlyLaser, which waits for the end of
// animation 33. The sound was started as a loop, so it has to be stopped here.
void CBoss_Dragon::EndLaserSweep()
{
    m_nSubState = 2;
    SetCurrentAnimation(33, false);
    StopSound(SOUND_LASER);
}

// Sub-state 0 turns towards the start of the sweep, 1 moves the beam along the route, and the rest
// recovers facing the hero.
void CBoss_Dragon::ProcessState_FlyLaser()
{
    UpdateLaserNodes();
    // Cleared on every update and set again only at the end of a complete sweep step, so an update
    // that breaks out early draws no beam.
    m_bLaserVisible = 0;
    const float factor = GetCurFrameUseTimeScaleFactor();
    switch (m_nSubState) {
    case 0:
        // Without route nodes around the hero there is nothing to sweep: the
        // dragon recovers at once instead of aiming for ever.
        if (!m_pLaserStart) {
            EndLaserSweep();
            break;
        }
        m_nTargetHeading = HeadingTo(m_pLaserStart->position());
        Turn(3000);
        // The sweep needs both the exact heading and the finished animation; whichever comes first
        // waits for the other.
        if (m_nHeading == m_nTargetHeading && IsAnimationEnd()) {
            m_nSubState = 1;
            m_vLaserPoint = m_pLaserStart->position();
            m_pLaserCurrent = m_pLaserStart;
            SetCurrentAnimation(31, true);
            // The first sweep step takes its beam direction from this stored head position before
            // refreshing it, so it must be filled in here.
            m_vHeadPosition = BonePosition(BONE_HEAD);
            m_fLaserOffsetSpeed = 200.0f;
            m_fLaserOffset = (float)CRandom::Random(-800, 800);
            PlaySound(SOUND_LASER, true);
            PlaySound(SOUND_FLY);
        }
        break;
    case 1: {
        if ((m_nAnimTime >= 1301 && m_nAnimTime <= 1399) || (m_nAnimTime >= 2701 && m_nAnimTime <= 2799))
            PlaySound(SOUND_FLY);
        if (!m_pLaserCurrent) {
            EndLaserSweep();
            break;
        }
        SRouteNode* following = Step(m_pLaserCurrent, m_nSweepDirection, 1);
        vector3df segment = unitOrZero(following->position() - m_pLaserCurrent->position());
        m_vLaserPoint += segment * (kLaserSweepSpeed * factor);
        const vector3df p = m_vLaserPoint;
        // Between the two nodes the vectors to them point in opposite directions and the product
        // is negative; at or past the following node it is not. With nodes at 0 and 500, p = 300
        // gives -200 · 300 and p = 600 gives 100 · 600. Coincident nodes give zero, so the sweep
        // steps on instead of stalling.
        if ((p - following->position()).dotProduct(p - m_pLaserCurrent->position()) >= 0.0f) {
            m_pLaserCurrent = following;
            if (m_pLaserCurrent == m_pLaserEnd) {
                EndLaserSweep();
                break;
            }
            // The distance travelled past the node is carried into the next segment, so the beam
            // keeps its speed around corners.
            const float overshoot = (p - following->position()).getLength();
            SRouteNode* after = Step(m_pLaserCurrent, m_nSweepDirection, 1);
            segment = unitOrZero(after->position() - m_pLaserCurrent->position());
            m_vLaserPoint = m_pLaserCurrent->position() + segment * overshoot;
        }
        // The limits are checked before the step, so the offset may pass them for one update: 800
        // becomes 1000 at a factor of 1, then is set back to 800 and moves to 600.
        if (m_fLaserOffset < -800.0f) {
            m_fLaserOffset = -800.0f;
            m_fLaserOffsetSpeed = 200.0f;
        } else if (m_fLaserOffset > 800.0f) {
            m_fLaserOffset = 800.0f;
            m_fLaserOffsetSpeed = -200.0f;
        }
        m_fLaserOffset += m_fLaserOffsetSpeed * factor;
        const vector3df u = unitOrZero(flat(m_vLaserPoint - m_vHeadPosition));
        // The end of the beam swings in and out along the line from the head while the aim point
        // follows the route. The added 400 shifts the swing outwards, to about -400 to 1200 around
        // the route.
        m_vLaserEnd = m_vLaserPoint + u * (m_fLaserOffset + 400.0f);
        m_vHeadPosition = BonePosition(BONE_HEAD);
        // The heading is set directly, without Turn, so the body stays lined up with the beam.
        m_nHeading = CVectorHelper::DegreeFromCoordinate(m_vLaserEnd.X - m_vHeadPosition.X,
                                                         m_vLaserEnd.Z - m_vHeadPosition.Z)
                     & 0xFFFF;
        const vector3df h = m_vHeadPosition;
        const vector3df d = unitOrZero(m_vLaserEnd - h);
        // Horizontal and at right angles to the beam, so its product with a pillar's offset from
        // the head measures how far the pillar stands to the side.
        const vector3df n(d.Z, 0.0f, -d.X);
        m_bLaserBlocked = 0;
        for (CActor_DragonPillar* pillar : m_Pillars) {
            if (!pillar || pillar->m_nState == CActor_DragonPillar::PILLAR_COLLAPSED)
                continue;
            const vector3df c = pillar->m_vPosition;
            if (std::fabs(n.dotProduct(c - h)) >= kPillarReach)
                continue;
            // Where the beam crosses the upright plane through the pillar
            // across the beam's horizontal direction.
            const vector3df across(-d.X, 0.0f, -d.Z);
            const float along = across.dotProduct(m_vLaserEnd - h);
            // Zero means the beam has no horizontal extent, and the division below would fail.
            if (along == 0.0f)
                continue;
            // The fraction of the way from head to end: a pillar 1000 ahead on a level beam of
            // 4000 gives 0.25. Pillars behind the head give a negative value.
            const float t = across.dotProduct(c - h) / along;
            const vector3df x = h + (m_vLaserEnd - h) * t;
            // Holds the squared length, as do the distances compared with it. The crossing lies on
            // the beam's line, so being no farther than the beam's length from both ends puts it
            // between them.
            const float length = (m_vLaserEnd - h).getLengthSQ();
            if ((x - h).getLengthSQ() <= length && (x - m_vLaserEnd).getLengthSQ() <= length) {
                m_bLaserBlocked = 1;
                // The beam is cut here at once, so the pillars that follow in the list are tested
                // against the shortened beam and those beyond the cut are left alone.
                m_vLaserEnd = x;
                pillar->Hurt(10);
            }
        }
        CActorsManager* actors = ActorsManagerOf(this);
        CActor_Hero* hero = actors ? actors->GetHero() : nullptr;
        // A beam stopped by a pillar does no damage to the hero, which makes standing pillars his
        // cover.
        if (hero && !m_bLaserBlocked && hero->IsAttackAble(0))
            if (aabbox3df* body = hero->GetBeAttackBox())
                if (SegmentIntersectsBox(zoz::core::line3df(h, m_vLaserEnd), *body)) {
                    ATTACK_PARAM hit;
                    hit.kind = 0;
                    hit.damage = kLaserDamage;
                    hit.attacker = this;
                    hero->BeAttacked(&hit);
                }
        m_bLaserVisible = 1;
        following = Step(m_pLaserCurrent, m_nSweepDirection, 1);
        // One patch per update is laid where the beam ends, at the pillar if it was stopped there.
        // The direction is taken afresh, since the current node may have moved on above.
        LayBurningPatch(m_vLaserEnd, unitOrZero(following->position() - m_pLaserCurrent->position()));
        break;
    }
    default:
        m_nTargetHeading = m_nAngleToHero & 0xFFFF;
        Turn(2000);
        // The animation is checked as well, so that the end of a different one does not close the
        // recovery.
        if (m_nCurAnimation == 33 && IsAnimationEnd())
            SetState(STATE_FLY_WAIT);
        break;
    }
}

void CBoss_Dragon::Render()
{
    if (m_nState == STATE_FLY_LASER && m_nSubState == 1 && m_bLaserVisible)
        DrawLaser(m_vLaserEnd, m_vHeadPosition);
}

void CBoss_Dragon::DrawLaser(vector3df end, vector3df head)
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (!driver)
        return;
    // The quads are built in world coordinates, so the world transform is set to identity while
    // drawing and put back afterwards.
    const zoz::core::matrix4 saved = driver->getTransform(zoz::video::ETS_WORLD);
    driver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    driver->setMaterial(m_LaserMaterial);
    const vector3df d = unitOrZero(head - end);
    const vector3df p = unitOrZero(vector3df(d.Z, 0.0f, -d.X));
    const vector3df q = unitOrZero(p.crossProduct(d));
    // Two quads crossing at right angles along the beam, each 240 wide, keep it visible from the
    // side as well as from above.
    const vector3df widths[2] = {q * kLaserHalfWidth, p * kLaserHalfWidth};
    const zoz::video::SColor white(0xFFFFFFFF);
    const vector3df normal(0.0f, 1.0f, 0.0f);
    const zoz::u16 indices[4] = {0, 1, 2, 3};
    for (const vector3df& w : widths) {
        // The texture repeats every 200 along the beam.
        const float v = ((head + w) - (end + w)).getLength() / 200.0f;
        const zoz::video::S3DVertex quad[4] = {
            zoz::video::S3DVertex(head + w, normal, white, zoz::core::vector2df(0, 0)),
            zoz::video::S3DVertex(head - w, normal, white, zoz::core::vector2df(1, 0)),
            zoz::video::S3DVertex(end + w, normal, white, zoz::core::vector2df(0, v)),
            zoz::video::S3DVertex(end - w, normal, white, zoz::core::vector2df(1, v)),
        };
        driver->drawVertexPrimitiveList(quad, indices, 0, 4, 2, zoz::video::EVT_STANDARD,
                                        zoz::scene::EPT_TRIANGLE_STRIP, zoz::video::EIT_16BIT, nullptr);
    }
    driver->setTransform(zoz::video::ETS_WORLD, saved);
}

// ---------------------------------------------------------------------------
// Pillars, landing spots and burning patches

bool CBoss_Dragon::CheckFireBallHitPillar(CActor_WeaponDragonFireBall* ball)
{
    if (!ball)
        return false;
    for (CActor_DragonPillar* pillar : m_Pillars) {
        if (!pillar || pillar->m_nState == CActor_DragonPillar::PILLAR_COLLAPSED)
            continue;
        const vector3df c = pillar->m_vPosition;
        // The closest point of the pillar's axis, from its foot up 1000.
        float t = ball->m_vPosition.Y - c.Y;
        // A ball above the top is measured from the top. One 1300 above the foot is 300 over it,
        // so it hits only within about 264 sideways of the axis.
        if (t < 0.0f)
            t = 0.0f;
        if (t > kPillarHeight)
            t = kPillarHeight;
        const vector3df closest(c.X, c.Y + t, c.Z);
        if (ball->m_vPosition.getDistanceFrom(closest) < kPillarReach) {
            pillar->Hurt(10);
            // Stops at the first pillar in reach, so one ball never hurts two.
            return true;
        }
    }
    return false;
}

void CBoss_Dragon::UpdatePillar()
{
    for (int i = 0; i < BALL_COUNT; ++i) {
        CActor_WeaponDragonFireBall* ball = m_pBalls[i];
        if (!ball || !ball->IsVisiable())
            continue;
        // Pillars are tested before the ground, so a ball that reaches both in one update breaks
        // on the pillar and leaves no landing spot. Once hidden, it is skipped by the next pass.
        if (CheckFireBallHitPillar(ball)) {
            ball->SetVisiable(false);
            ball->SetActive(false);
            if (CSpecialFXManager* fx = EffectsOf(this))
                PlayPoolSprite(fx->GetHitChipSprite(), CameraOf(this), ball->m_vPosition);
            continue;
        }
        if (!m_pHero)
            continue;
        // Fallen through the hero's ground level in the last update.
        const float level = m_pHero->groundPoint.Y;
        // Comparing both positions catches a fast ball that jumps across the level. At level 100,
        // a fall from 130 to 60 counts, while a ball now exactly at 100 is caught on the next
        // update that takes it lower.
        if (!(level > ball->m_vPosition.Y && level <= ball->m_vPrevPosition.Y))
            continue;
        float ground = 0.0f;
        // The ground is searched from 4000 above the hero's level. Where there is none, the ball
        // flies on and no spot is set.
        if (m_pBackGround
            && m_pBackGround->GetHeight(ball->m_vPosition.X, ball->m_vPosition.Z, level + 4000.0f, &ground, this,
                                        nullptr, nullptr, 0, nullptr)) {
            ball->EnterState(CActor_WeaponDragonFireBall::STATE_HIT);
            // The spot takes the height of the ground found, not of the ball, which is already
            // below the hero's level. CheckHeroHurtFeet compares that height with his feet.
            m_Spots[i].position.set(ball->m_vPosition.X, ground, ball->m_vPosition.Z);
            m_Spots[i].flag = 1;
        }
    }
}

// A hero already hurt or dying is left alone, so standing in fire does not drain his life on every
// update.
bool CBoss_Dragon::IsHeroHurtableOnFeet() const
{
    return m_pHero && m_pHero->state != HERO_STATE_HURTHIP && m_pHero->state != HERO_STATE_DIE
           && m_pHero->state != HERO_STATE_HURT;
}

void CBoss_Dragon::CheckHeroHurtFeet()
{
    if (!m_pHero)
        return;
    for (const SBurningPatch& patch : m_Patches) {
        // The hero's state is asked again for each patch, because a hit earlier in the loop
        // changes it and overlapping patches should cost him life only once.
        if (!patch.active || !IsHeroHurtableOnFeet())
            continue;
        if (std::fabs(patch.position.Y - m_pHero->m_vPosition.Y) < 20.0f
            && horizontalDistance(patch.position, m_pHero->m_vPosition) < 200.0f) {
            // Life is taken directly and the hurt state set by hand; this damage does not pass
            // through BeAttacked as the beam's does.
            m_pHero->m_nLife = SaturatingSub(m_pHero->m_nLife, kFeetDamage);
            m_pHero->SetState(HERO_STATE_HURTHIP, 0, 1);
        }
    }
    for (int i = 0; i < BALL_COUNT; ++i) {
        SLandingSpot& spot = m_Spots[i];
        if (!spot.flag)
            continue;
        const vector3df feet = m_pHero->curPosition;
        if (IsHeroHurtableOnFeet() && std::fabs(spot.position.Y - feet.Y) < 10.0f
            && horizontalDistance(spot.position, feet) < 200.0f) {
            m_pHero->m_nLife = SaturatingSub(m_pHero->m_nLife, kFeetDamage);
            m_pHero->SetState(HERO_STATE_HURTHIP, 0, 1);
        }
        // The spot lasts as long as its ball stays in the hit state. Clearing it after the test
        // gives a fresh spot at least one check against the hero.
        if (!m_pBalls[i] || m_pBalls[i]->m_nState != CActor_WeaponDragonFireBall::STATE_HIT)
            spot.flag = 0;
    }
}
