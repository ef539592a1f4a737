// The hero's feedback that is not a state of its own: the trails behind his
// fists, the roar blast, dust under his feet and after landings, the water
// wave while he wades, the carried-key and gift-ring effects, the dizzy
// stars, the burning tail, the butterflies of the flight, the shadows,
// footstep and landing sounds by surface, and the dragon chase's ropes.

#include "CActor_Hero.h"
#include "HeroSound.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CGame.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "S3DVertex.h"
#include "CFakeShadowSceneNode.h"
#include "SFX_3DSprite.h"
#include "SFX_ActorParticles.h"
#include "SFX_AmbientParticles.h"
#include "SFX_PooledParticles.h"
#include "SFX_RoarEffect2.h"
#include "SFX_TrailSceneNode.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

// Headings run 0 to 65535 for a full turn, so UpdateEffect multiplies by 2 * kPi / 65536 to get
// radians.
const float kPi = 3.14159265358979f;

// Surfaces of the sound tables.
enum { SURFACE_GRASS, SURFACE_DIRT, SURFACE_STONE, SURFACE_SWAMP, SURFACE_WATER, SURFACE_WOOD };

// Per surface: walk first step, walk second step, run first step, run second step, landing.
const int kSurfaceSounds[6][5] = {
    {241, 242, 253, 254, 264}, // grass
    {239, 240, 251, 252, 263}, // dirt
    {243, 244, 255, 256, 265}, // stone
    {245, 246, 257, 258, 266}, // swamp
    {247, 248, 259, 260, 267}, // water
    {249, 250, 261, 262, 268}, // wood
};

// The punch and spin trail slots: start and end in animation ms.
struct TrailTiming {
    // True feeds and ends trailNodeR, false trailNodeL. EndTrail takes the same flag.
    bool right;
    int start, end;
};
// Indexed by trailSlot. Slots 0 to 2 are the three blows of the combo, which is why EnterHit
// clears trailSlot[comboIndex] and treats index 1 as the left fist; slot 3 is the spin. Reordering
// rows here means changing EnterHit too.
const TrailTiming kTrailTimings[4] = {{true, 0, 400}, {false, 0, 400}, {true, 244, 480}, {true, 61, 1000}};

// The air spin's trail lasts these updates.
const int kAirSpinTrailEnd = 15;

using HeroSound::play;

// Tested before isStoneActor in GetSoundSurface. The numbers are m_nType values of the actor the
// hero stands on; a type in neither list sounds like grass.
bool isWoodActor(int type)
{
    switch (type) {
    case 7: case 8: case 9: case 35: case 37: case 58: case 59: case 90: case 139: case 140: case 184: return true;
    default: return false;
    }
}

bool isStoneActor(int type)
{
    switch (type) {
    case 83: case 109: case 110: case 111: case 115: case 123: case 171: return true;
    default: return false;
    }
}

// States in which no trail survives.
bool endsTrails(int state)
{
    switch (state) {
    case 1: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 12: case 13: case 15: case 16: case 18:
    case 19:
        return true;
    default:
        return false;
    }
}

// Takes the pointer by reference because it must clear the hero's own member: the node fades out
// by itself, gets no more track points, and the empty member lets the next blow start a new trail.
// A null trail is accepted.
void finish(CSfxTrailSceneNode*& trail)
{
    if (trail)
        trail->m_bFadeOut = true;
    trail = nullptr;
}

} // namespace

// Both arms of the conditional are members, so the expression is an lvalue and finish clears the
// member itself, not a copy. The slot in trailSlot is left alone; callers that want the blow
// disarmed set it to -1 themselves.
void CActor_Hero::EndTrail(bool right) { finish(right ? trailNodeR : trailNodeL); }

// Fades both trails and disarms all slots. Clearing the slots matters as much as the fade: a slot
// still armed could start a new trail when the clip reaches its start time.
void CActor_Hero::RemoveTrailEffectSoever()
{
    finish(trailNodeR);
    finish(trailNodeL);
    for (int& slot : trailSlot)
        slot = -1;
}

// ---------------------------------------------------------------------------
// Trails

void CActor_Hero::UpdateTrailEffect()
{
    // A slot of -1 is idle and one of 0 or more is armed. Slots 0 to 3 follow the clip's time
    // through kTrailTimings, slot 5 counts updates instead, and slot 4 is cleared together with
    // slot 3. After that the live trails get their next point.
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CSpecialFXManager* fx = game ? game->m_pSFXManager : nullptr;
    // A trail from the effects' pool in the yellow of the hero's blows.
    auto startTrail = [&]() -> CSfxTrailSceneNode* {
        // The result is null when there is no effects manager or its pool gives no node, so the
        // code below tests the trail before using it.
        CSfxTrailSceneNode* trail = fx ? fx->GetTrailNode() : nullptr;
        if (!trail)
            return nullptr;
        zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
        if (zoz::video::ITexture* texture = driver ? driver->getTexture("sfx/yellow_trace.tga") : nullptr)
            trail->m_Material.setTexture(0, texture);
        trail->Start(STrailStartParam::GetHeroHitTrailParam());
        return trail;
    };
    for (int slot = 0; slot < 4; ++slot) {
        if (trailSlot[slot] < 0)
            continue;
        const TrailTiming& t = kTrailTimings[slot];
        // A reference, so that starting and finishing change the member. Slots 0, 2 and 3 share
        // trailNodeR, which means a right trail still alive blocks a new one until it is finished.
        CSfxTrailSceneNode*& trail = t.right ? trailNodeR : trailNodeL;
        // The start time can match two frames in a row (the frame time is
        // not a whole number of ms); a live trail is not started again.
        if (IsCurrentAnimPlayToTime(t.start) && !trail)
            trail = startTrail();
        // The spin kicks up a puff at 900 ms, before its trail ends at 1000 ms. It is thrown
        // against the movement and does not depend on a trail having started.
        if (slot == 3 && IsCurrentAnimPlayToTime(900) && fx)
            if (CSfxJumpSmokeParticle* smoke = fx->GetJumpSmokeParticle())
                smoke->Play(m_vPosition, -moveVector, false);
        if (IsCurrentAnimPlayToTime(t.end) && trail) {
            finish(trail);
            trailSlot[slot] = -1;
            if (slot == 3)
                trailSlot[4] = -1;
        }
    }
    bool feed = true;
    // In slot 5, 0 means armed and 1 means running. The arming update sets the count to 1 and the
    // following ones raise it, so the trail is fed on updates 1 to 14 and let go on the 15th.
    if (trailSlot[5] >= 0) {
        ++airSpinTrailUpdates;
        if (trailSlot[5] == 0) {
            // Armed: the first update starts the trail.
            trailSlot[5] = 1;
            airSpinTrailUpdates = 1;
            trailNodeR = startTrail();
        } else if (airSpinTrailUpdates >= kAirSpinTrailEnd) {
            if (trailNodeR) {
                finish(trailNodeR);
                trailSlot[5] = -1;
            } else {
                feed = false;
            }
        }
    }
    if (feed) {
        const vector3df centre = m_vPosition + vector3df(0, 50, 0);
        struct Live {
            CSfxTrailSceneNode* trail;
            zoz::scene::ISceneNode* fist;
        } live[2] = {{trailNodeR, traceNodeR}, {trailNodeL, traceNodeL}};
        for (const Live& l : live) {
            if (!l.trail || !l.fist)
                continue;
            // The track point lies 10 units outside the fist, on the line from the hero's centre
            // (50 above his position) through the fist. That line is also the point's normal, so
            // the ribbon faces outwards. A fist exactly at the centre leaves a zero normal instead
            // of dividing by zero.
            const vector3df p = l.fist->getAbsolutePosition();
            vector3df n = p - centre;
            if (n.getLength() != 0.0f)
                n.normalize();
            l.trail->AddTrackPointWithNormal(p + n * 10.0f, n);
        }
    }
    // Runs last, so a trail started or fed in this same update is also faded when the state does
    // not allow trails.
    if (endsTrails(state))
        RemoveTrailEffectSoever();
}

// ---------------------------------------------------------------------------
// Roar, water wave, key effect

void CActor_Hero::UpdateEffect()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CSpecialFXManager* fx = game ? game->m_pSFXManager : nullptr;
    // A negative roarSlot is idle. Once set to 0 it counts up per update and the blast goes off on
    // the sixth, after which it returns to -1 even if no effect could be played.
    if (roarSlot >= 0 && ++roarSlot >= 6) {
        // The heading is turned by half a turn before it becomes a direction. With m_nRotY 0 the
        // angle is pi and d is (0, 0, -1); with 0x4000 the angle is 3/2 pi and d is (1, 0, 0).
        const float a = (float)((m_nRotY + 0x8000) & 0xFFFF) * 2 * kPi / 65536.0f;
        const vector3df d(-std::sin(a), 0, std::cos(a));
        if (roarEffect) {
            zoz::scene::ISceneNode* mouth = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("roar") : nullptr;
            // The blast points slightly downwards and is normalized again because of the added Y.
            // The screen shake below uses the flat direction d.
            vector3df blast(d.X, -0.1f, d.Z);
            blast.normalize();
            roarEffect->Play(mouth ? mouth->getAbsolutePosition() : m_vPosition, blast, false);
        }
        if (fx) {
            SShakeScreenNewStartPrarm shake;
            shake.x = d.X;
            shake.y = d.Y;
            shake.z = d.Z;
            shake.peak = 10;
            shake.start = 0;
            shake.attack = 4;
            shake.hold = 12;
            shake.release = 4;
            fx->OpenSfxShakeScreenNew(shake);
        }
        roarSlot = -1;
    }
    if (fx) {
        // Ground kind 3 is the one GetSoundSurface reports as water. The wave is opened or closed
        // on each update from the present state, so no state has to switch it off when it ends.
        const bool wading = groundKind == 3
                            && (state == HERO_STATE_RUN || state == HERO_STATE_TURN || state == HERO_STATE_STOP
                                || state == HERO_STATE_DASHSTOP || state == HERO_STATE_DASH
                                || state == HERO_STATE_SLIDE);
        if (wading)
            fx->OpenFootWaterWave();
        else
            fx->CloseFootWaterWave();
    }
    if (keyEffectOn > 0) {
        // Zero means off; otherwise this is the time shown so far in ms, starting at 1. The cast
        // drops the fraction on each update: with frames of 16.7 ms, 1 becomes 17 and then 33, so
        // the effect stays a little longer than 1000 ms.
        keyEffectOn = (int)((float)keyEffectOn + m_fFrameTime);
        if (keyEffectOn > 1000) {
            keyEffectOn = 0;
            if (keyEffect && keyEffect->pNode)
                keyEffect->pNode->setVisible(false);
        }
    }
}

void CActor_Hero::StartKeyEffect()
{
    // A call while the effect is still showing is ignored, so it is not restarted halfway.
    // UpdateEffect brings the counter back to 0.
    if (keyEffectOn != 0)
        return;
    keyEffectOn = 1;
    if (!keyEffect)
        return;
    if (keyEffect->pNode) {
        keyEffect->pNode->setVisible(true);
        // Placed once at the hero's position; UpdateEffect does not move it along with him.
        keyEffect->pNode->setPosition(m_vPosition);
    }
    if (zoz::scene::ITimelineController* t = keyEffect->pTimeline) {
        t->setClip(0);
        t->setLoop(false);
        t->jumpTo(0);
        // The callback is handed the sprite as its user data, so both must be set together and the
        // sprite has to outlive the clip.
        t->EndCallback = &SSfx3DSprite::AnimFinishedNew;
        t->EndCallbackUserData = keyEffect;
    }
    keyEffect->bFree = false;
}

// Creates what is still missing, so a repeated call keeps the existing objects. The roar effect is
// made here as well: before this call UpdateEffect shakes the screen on a roar but plays no blast.
void CActor_Hero::InitGiftEffect()
{
    if (!giftCircle)
        giftCircle = new CActor_GiftCircle;
    if (!roarEffect) {
        roarEffect = new CSfxRoarEffect2;
        roarEffect->Load();
    }
}

void CActor_Hero::StartGiftCircleEffect(int kind)
{
    if (giftCircle)
        giftCircle->StartEffect(kind);
}

void CActor_Hero::InitShadow()
{
    // Both pointers are cleared before the early returns, so PlaceShadows finds null and draws
    // nothing for the excluded types or without a scene manager. A fakeShadow has to be assigned
    // after this call to be kept.
    fakeShadow = nullptr;
    shadowNode = nullptr;
    if (m_nType == 157 || m_nType == 116 || m_nType == 174)
        return;
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    if (!smgr)
        return;
    shadowNode = smgr->loadColladaScene("Actors/shadow.bdae");
    // Hung under the scene root and not under the hero, which is why PlaceShadows sets its
    // position, scale and rotation in world space.
    if (shadowNode && smgr->getRootSceneNode())
        smgr->getRootSceneNode()->addChild(shadowNode);
}

// ---------------------------------------------------------------------------
// Effects carried by the hero: the dizzy stars, the burning tail, the
// flying stage's butterflies and the shadows

void CActor_Hero::UpdateDizzyStars()
{
    // Visibility is the switch: HideDizzy hides the node, and from then on nothing is updated
    // here.
    if (!dizzyNode || !dizzyNode->isVisible())
        return;
    dizzyNode->setPosition(m_vPosition + vector3df(0, 360, 0));
    // The clip does not loop by itself: the stars spin again from the start.
    if (dizzyTimeline && dizzyTimeline->getCurrentTime() >= dizzyTimeline->getCurrentClipEnd())
        dizzyTimeline->jumpTo(dizzyTimeline->getCurrentClipStart());
}

void CActor_Hero::LoadFireTail()
{
    if (!fireTail)
        return;
    // The emitter's game pointer is set before Load, falling back to the global game when the hero
    // has none yet. LoadButterfly does the same.
    fireTail->m_pGame = m_pGame ? m_pGame : CGame::GetGame();
    fireTail->Load();
}

void CActor_Hero::StopFireTail()
{
    if (fireTail)
        fireTail->Stop();
}

void CActor_Hero::LoadButterfly()
{
    if (!butterfly)
        return;
    butterfly->m_pGame = m_pGame ? m_pGame : CGame::GetGame();
    butterfly->m_nMode = 2;
    butterfly->Load();
    // They play from the start, out of sight until the first frame brings them to the hero.
    butterfly->Play(m_vPosition - vector3df(1000000, 100000, 100000), vector3df(0, 0, 0), false);
}

void CActor_Hero::FollowButterfly()
{
    if (butterfly)
        butterfly->SetPosition(curPosition + vector3df(0, 50, 0));
}

void CActor_Hero::PlaceShadows()
{
    // In the debug state the shadows stay where they were last placed.
    if (state == HERO_STATE_DEBUGMODE)
        return;
    // Lifted 20 above the ground so the shadow does not sink into it. In a jump m_vPosition stays
    // on the ground while bodyHeight holds the height of the body.
    vector3df point = m_vPosition + vector3df(0, 20, 0);
    const bool shown = state != HERO_STATE_BALANCE;
    if (fakeShadow) {
        vector3df normal = groundNormal;
        fakeShadow->SetupGroundPlane(&point, &normal);
        fakeShadow->setVisible(shown);
    }
    if (!shadowNode)
        return;
    float scale = 1.0f;
    // The shadow shrinks as the body rises and reaches zero 2000 above the ground. At 500 up the
    // factor is 0.75, which the next step turns into 0.9.
    if (IsCurrentJumpLikeState())
        scale = (2000 - (bodyHeight - m_vPosition.Y)) / 2000;
    scale *= 1.2f;
    shadowNode->setScale(vector3df(scale, scale, scale));
    shadowNode->setPosition(point);
    // The shortest turn from upright onto the ground's normal.
    vector3df n = groundNormal;
    // A zero normal is not divided; it leaves the tilt at identity and the shadow flat.
    const float length = n.getLength();
    if (length != 0)
        n /= length;
    zoz::core::quaternion tilt(0.0f, 0.0f, 0.0f, 1.0f);
    // A normal pointing straight down would make s zero in the formula below, so it gets a fixed
    // half turn about Z.
    if (length != 0 && n.Y <= -1) {
        tilt = zoz::core::quaternion(0.0f, 0.0f, -1.0f, 0.0f);
    } else if (length != 0 && n.Y < 1) {
        // Half-angle form: s / 2 is the cosine of half the angle between up and n. For n = (0.6,
        // 0.8, 0), s is about 1.897, giving z 0.316 and w 0.949, a tilt of about 37 degrees.
        const float s = std::sqrt(2 * (1 + n.Y));
        tilt = zoz::core::quaternion(-n.Z / s, 0.0f, n.X / s, s / 2);
    }
    shadowNode->setRotation(tilt);
    shadowNode->setVisible(shown);
}

// ---------------------------------------------------------------------------
// Dust

void CActor_Hero::AddSmokeEffect()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CSpecialFXManager* fx = game ? game->m_pSFXManager : nullptr;
    if (fx)
        fx->m_bSlideSmoke = state == HERO_STATE_SLIDE;
    // Armed by the third blow in EnterHit. When the sum passes 12799 it disarms itself and raises
    // the landing request, which the next block serves in the same update.
    if (punchSmokeState >= 0) {
        punchSmokeStart += m_nAnimTime;
        if (punchSmokeStart > 12799) {
            punchSmokeStart = 8666;
            punchSmokeState = -1;
            landingSmoke[0] = 1;
        }
    }
    // A request flag that is cleared even when no smoke is available, so a puff is dropped and not
    // played late at another place.
    if (landingSmoke[0]) {
        if (CSfxJumpSmokeParticle* smoke = fx ? fx->GetJumpSmokeParticle() : nullptr) {
            smoke->SetStrategy(groundKind == 3 ? 1 : 0);
            smoke->Play(m_vPosition, -moveVector, false);
        }
        landingSmoke[0] = 0;
    }
    // Dust begins once the speed reaches 85 (40 in fast frame mode) and then goes on down to a
    // full stop. A hero who reaches 90 and slows to 30 still raises dust; one who never gets past
    // 80 raises none in the normal mode.
    if (speed == 0.0f)
        footDustRunning = 0;
    const bool fast = IsFastFrameMode();
    if (speed < (fast ? 40.0f : 85.0f) && !footDustRunning) {
        dustFrames = 0;
        return;
    }
    footDustRunning = 1;
    const bool dusty = state == HERO_STATE_RUN || state == HERO_STATE_TURN || state == HERO_STATE_STOP
                       || state == HERO_STATE_DASH;
    // The counter is reset on a puff and then raised to 1 below, so puffs follow every 7 updates,
    // or every 13 in fast frame mode. It keeps counting in the other states, so dust can appear at
    // once on returning to a dusty one.
    if (dusty && dustFrames > (fast ? 12 : 6)) {
        if (CSfxFootSmokeParticle* smoke = fx ? fx->GetFootSmokeParticle() : nullptr) {
            smoke->SetStrategy(groundKind == 3 ? 1 : 0);
            smoke->SetType(state == HERO_STATE_DASH ? 2 : 1);
            // The puffs alternate 40 to either side along the world's X axis, whatever way the
            // hero faces. While stopping they stay in the middle.
            vector3df at = m_vPosition + moveVector;
            if (state != HERO_STATE_STOP)
                at.X += footDustSide ? -40.0f : 40.0f;
            smoke->Play(at, -moveVector, false);
        }
        footDustSide = footDustSide ? 0 : 1;
        dustFrames = 0;
    }
    ++dustFrames;
}

// ---------------------------------------------------------------------------
// Sounds

int CActor_Hero::GetSoundSurface()
{
    // An actor underfoot decides before the ground does. The result indexes kSurfaceSounds, so a
    // new surface needs its enum value and its table row at the same place.
    if (groundActor) {
        if (isWoodActor(groundActor->m_nType))
            return SURFACE_WOOD;
        if (isStoneActor(groundActor->m_nType))
            return SURFACE_STONE;
        return SURFACE_GRASS;
    }
    switch (groundKind) {
    case 11: return SURFACE_WOOD;
    case 9: return SURFACE_STONE;
    case 8: return SURFACE_DIRT;
    case 10: return SURFACE_SWAMP;
    case 3: return SURFACE_WATER;
    default: return SURFACE_GRASS;
    }
}

void CActor_Hero::UpdateFootSound()
{
    const int anim = m_nCurAnimation;
    if (anim != 1 && anim != 2 && anim != 46 && anim != 74 && anim != 84)
        return;
    const int length = m_pTimeline ? m_pTimeline->getCurrentClipLength() : 0;
    // Guards the division and the remainder below against a clip of no length.
    if (length <= 0)
        return;
    // The animation time runs on over the loops of the clip. With a length of 800 and a time of
    // 1700, the loop is 2 and the phase 100: a new loop rearms both steps, the first sounds at
    // phase 100 and the second from phase 500.
    const int phase = m_nAnimTime % length;
    const int loop = m_nAnimTime / length;
    if (loop > footLoop) {
        footLoop = loop;
        footStep1 = footStep2 = 0;
    }
    const int* sounds = kSurfaceSounds[GetSoundSurface()];
    const int first = anim == 46 ? 0 : 2;
    if (phase > 99 && !footStep1) {
        footStep1 = 1;
        play(sounds[first]);
    } else if (phase >= length / 2 + 100 && !footStep2) {
        footStep2 = 1;
        play(sounds[first + 1]);
    }
}

// Column 4 of the sound table is the landing; the four before it are the steps.
void CActor_Hero::PlayLandSound() { play(kSurfaceSounds[GetSoundSurface()][4]); }

// ---------------------------------------------------------------------------
// The dragon chase's ropes

void CActor_Hero::Render()
{
    // Ropes belong to hero type 193 alone, and are drawn once the dragon's phase is above 1. The
    // cast gives null when there is no boss or it is of another class.
    if (m_nType != 193)
        return;
    CBoss_Dragon* dragon = dynamic_cast<CBoss_Dragon*>(dragonBoss);
    if (!dragon || dragon->m_nPhase <= 1)
        return;
    const vector3df raise(0, 40, 0);
    // Each rope needs both its flag and its node; the far end is read from the node on each call
    // and so follows the dragon.
    if (dragon->m_nRopeFlag[1] && dragon->m_pRopeNode[1])
        DrawRope(ropeAnchor[1], dragon->m_pRopeNode[1]->getAbsolutePosition() + raise);
    if (dragon->m_nRopeFlag[0] && dragon->m_pRopeNode[0])
        DrawRope(ropeAnchor[0], dragon->m_pRopeNode[0]->getAbsolutePosition() + raise);
}

void CActor_Hero::DrawRope(vector3df from, vector3df to)
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    if (!driver)
        return;
    // The vertices are already in world space, so the world transform is set to identity for the
    // drawing and put back at the end.
    const zoz::core::matrix4 saved = driver->getTransform(zoz::video::ETS_WORLD);
    driver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    driver->setMaterial(ropeMaterial);
    vector3df d = to - from;
    const float length = d.getLength();
    if (length != 0.0f)
        d.normalize();
    // Horizontal and at right angles to the rope. A rope running straight up or down has no such
    // direction; side then stays zero and its quad has no area.
    vector3df side(d.Z, 0, -d.X);
    if (side.getLength() != 0.0f)
        side.normalize();
    side *= 10.0f;
    const vector3df up(0, 10, 0);
    const zoz::video::SColor white(0xFFFFFFFF);
    const vector3df normal(0, 1, 0);
    // The texture repeats once per 200 units, so a rope of 500 shows it 2.5 times and is not
    // stretched as it grows.
    const float v = length / 200.0f;
    const zoz::u16 indices[4] = {0, 1, 2, 3};
    // Two strips 20 wide cross along the rope, one upright and one flat, so it does not vanish
    // when seen edge on.
    const vector3df offsets[2] = {up, side};
    for (const vector3df& o : offsets) {
        const zoz::video::S3DVertex quad[4] = {
            zoz::video::S3DVertex(to + o, normal, white, zoz::core::vector2df(0, 0)),
            zoz::video::S3DVertex(to - o, normal, white, zoz::core::vector2df(1, 0)),
            zoz::video::S3DVertex(from + o, normal, white, zoz::core::vector2df(0, v)),
            zoz::video::S3DVertex(from - o, normal, white, zoz::core::vector2df(1, v)),
        };
        driver->drawVertexPrimitiveList(quad, indices, 0, 4, 2, zoz::video::EVT_STANDARD,
                                        zoz::scene::EPT_TRIANGLE_STRIP, zoz::video::EIT_16BIT, nullptr);
    }
    driver->setTransform(zoz::video::ETS_WORLD, saved);
}
