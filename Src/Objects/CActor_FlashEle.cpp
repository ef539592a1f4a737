/*
 * Runs lightning flashes as state machines, and a circle that fires them in two rings. Active_Init
 * stores the points A and B and the timings and picks the first state; EnterState does the work of
 * each change, and UpdateState moves the bolt by shifting A. A strike therefore uses A up, and it
 * has to be set again before the next one. A ring flash comes to rest in the idle state, which
 * FireRing polls before it widens the circle and sends the ring off again.
 */
#include "CActor_FlashEle.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CCinematicManager.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "PropSupport.h"
#include "SFX_AmbientParticles.h"

#include <cmath>

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;
const vector3df kAxisZ(0.0f, 0.0f, 1.0f);

// A zero vector comes back as it is, which avoids a division by zero when the two points coincide.
vector3df unitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    return length == 0.0f ? v : v / length;
}

bool cinematicRunning(const CActorBase* actor)
{
    const CAIManager* ai = actor->m_pAIManager;
    return ai && ai->m_pCinematicManager && ai->m_pCinematicManager->IsCinematicRun();
}

/// The stage height under (x, z) asked from 65535; false where there is no ground.
bool groundBelow(CActorBase* actor, float x, float z, float& height)
{
    return actor->m_pBackGround && actor->m_pBackGround->GetHeight(x, z, 65535.0f, &height, actor, nullptr, nullptr, 0);
}

/// Loads an effect into a record of the flash's own: its timeline at frame
/// 0 and not looping, the node hidden under the scene root.
void loadSprite(SSfx3DSprite& sprite, const char* file)
{
    sprite.pNode = LoadActorScene(file);
    sprite.pTimeline = props::FirstTimeline(sprite.pNode);
    sprite.bFree = true;
    if (sprite.pTimeline) {
        sprite.pTimeline->jumpTo(0);
        sprite.pTimeline->setLoop(false);
    }
    props::AddToSceneRoot(sprite.pNode);
    if (sprite.pNode)
        sprite.pNode->setVisible(false);
}

void hide(zoz::scene::ISceneNode* node)
{
    if (node)
        node->setVisible(false);
}

} // namespace

// ---------------------------------------------------------------------------
// Flash

CActor_FlashEle::~CActor_FlashEle()
{
    props::ReleaseNode(m_Marker.pNode);
    props::ReleaseNode(m_Bolt.pNode);
    props::ReleaseNode(m_Burst.pNode);
    if (m_pSparks) {
        m_pSparks->Unload();
        delete m_pSparks;
    }
}

void CActor_FlashEle::InitForAll()
{
    // Initialize and InitForTemp both come here; a second load would overwrite the node pointers
    // and the sparks and lose the first set.
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    loadSprite(m_Marker, "Actors/chest_hint2.bdae");
    if (m_Marker.pNode)
        m_Marker.pNode->setScale(vector3df(0.5f, 0.5f, 0.5f));
    loadSprite(m_Bolt, "Actors/eff_light2.bdae");
    if (m_Bolt.pNode)
        ModifyMaterialType(m_Bolt.pNode, "all_add", kAdditive);
    loadSprite(m_Burst, "Actors/eff_light_d.bdae");
    m_pSparks = GAME_NEW CSFX_ButterflyParticle;
    m_pSparks->m_nMode = 3;
    m_pSparks->m_pGame = GameOf(this);
    m_pSparks->Load();
}

void CActor_FlashEle::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
    EnterState(FLASHELE_CREATED);
}

void CActor_FlashEle::InitForTemp()
{
    InitForAll();
    SetActive(true);
    EnterState(FLASHELE_CREATED);
}

void CActor_FlashEle::Active_Init(vector3df const& a, vector3df const& b, float delay, float warning,
                                  ACTOR_FLASHELE_TYPE type)
{
    m_vA = a;
    m_vB = b;
    m_fDelay = delay;
    m_fWarningTime = warning;
    m_nFlashType = type;
    m_fWidth = 4.0f;
    // A hero flash goes through delay, warning and strike. A ring flash rests in idle until
    // FireRing sends it straight to the warning, so its delay plays no part.
    if (type == FLASHELE_TYPE_HERO) {
        EnterState(FLASHELE_DELAY);
    } else if (type == FLASHELE_TYPE_RING) {
        EnterState(FLASHELE_IDLE);
    } else if (type == FLASHELE_TYPE_RISE) {
        // The rise starts 200 below the given A and climbs to B. With A at height 0 and B at 500,
        // steps of 100 reach 500 after seven updates, and the eighth passes B and ends it.
        m_vA.Y -= 200.0f;
        EnterState(FLASHELE_RISE);
    }
}

void CActor_FlashEle::ResetFootAnimPos(vector3df centre, float radius)
{
    // The height is left out so that the direction is level. With the centre at the origin, B at
    // (300, 0, 400) and radius 1000, B moves to (600, 0, 800). A B straight above the centre has
    // no direction and lands on the centre.
    const vector3df away = unitOrZero(vector3df(m_vB.X - centre.X, 0.0f, m_vB.Z - centre.Z));
    m_vB = centre + away * radius;
    m_vA = m_vB + vector3df(0.0f, 2000.0f, 0.0f);
}

void CActor_FlashEle::Play(SSfx3DSprite& sprite, bool loop)
{
    if (sprite.pNode)
        sprite.pNode->setVisible(true);
    if (sprite.pTimeline) {
        sprite.pTimeline->setClip(0);
        sprite.pTimeline->jumpTo(0);
        sprite.pTimeline->setLoop(loop);
        // The callback is handed the record's address, so the record must stay in place as long as
        // its timeline can still call back.
        sprite.pTimeline->EndCallback = &SSfx3DSprite::AnimFinishedNew;
        sprite.pTimeline->EndCallbackUserData = &sprite;
    }
    sprite.bFree = false;
}

void CActor_FlashEle::HideSprites()
{
    hide(m_Marker.pNode);
    hide(m_Bolt.pNode);
    hide(m_Burst.pNode);
}

void CActor_FlashEle::PlaceBolt(const vector3df& point, const quaternion& rotation)
{
    if (!m_Bolt.pNode)
        return;
    m_Bolt.pNode->setPosition(point);
    m_Bolt.pNode->setRotation(rotation);
}

void CActor_FlashEle::EnterState(ACTOR_FLASHELE state)
{
    m_nState = state;
    // Delay and warning share this timer, so it has to start from 0 at every change of state.
    m_nTimer = 0;
    switch (state) {
    case FLASHELE_DELAY:
        m_bGroundEffect = false;
        break;
    case FLASHELE_WARNING: {
        if (m_nFlashType == FLASHELE_TYPE_HERO) {
            // The aim is taken now, after the delay, and replaces the points given to Active_Init.
            // It is then fixed, so the hero can walk away during the warning. With no hero the
            // given points stay.
            if (CActor_Hero* hero = HeroOf(this)) {
                m_vA = hero->m_vPosition + vector3df(0.0f, 4000.0f, 0.0f);
                m_vB = hero->m_vPosition;
            }
        }
        // A hero strike is 4000 high and gets length 5; a ring flash placed by ResetFootAnimPos is
        // 2000 high and gets 2.5. This must be measured before the strike starts to lower A.
        m_fLength = (m_vA - m_vB).getLength() / 800.0f;
        Play(m_Marker, true);
        float ground = 0.0f;
        // The marker lies on the stage ground under A, or at B where the stage gives no height.
        const vector3df at = groundBelow(this, m_vA.X, m_vA.Z, ground) ? vector3df(m_vA.X, ground, m_vA.Z) : m_vB;
        if (m_Marker.pNode)
            m_Marker.pNode->setPosition(at);
        // Cleared here as well as in the delay, because a ring flash enters the warning without
        // passing through the delay.
        m_bGroundEffect = false;
        break;
    }
    case FLASHELE_STRIKE:
        if (m_Bolt.pNode) {
            m_Bolt.pNode->setPosition(m_vA);
            if (m_nFlashType == FLASHELE_TYPE_HERO || m_nFlashType == FLASHELE_TYPE_RING)
                m_Bolt.pNode->setScale(vector3df(m_fWidth, m_fWidth, m_fLength));
        }
        // This comes after the bolt was scaled, so the first strike of a ring flash is 4 wide and
        // the later ones 5.
        if (m_nFlashType == FLASHELE_TYPE_RING)
            m_fWidth = 5.0f;
        if (m_Bolt.pTimeline)
            m_Bolt.pTimeline->setScale(2.0f);
        Play(m_Bolt, true);
        break;
    case FLASHELE_IDLE:
        HideSprites();
        // The spark nodes are hidden one by one here, and StartEleEffectOnGround has to show them
        // again before the next burst.
        if (m_pSparks)
            for (int i = 0; i < m_pSparks->m_nSystemCount; ++i)
                hide(m_pSparks->GetNode(i));
        break;
    case FLASHELE_RISE:
        if (m_Bolt.pNode) {
            m_Bolt.pNode->setPosition(m_vA);
            m_Bolt.pNode->setScale(vector3df(3.0f, 1.0f, 3.0f));
        }
        if (m_Bolt.pTimeline)
            m_Bolt.pTimeline->setScale(2.0f);
        Play(m_Bolt, true);
        break;
    case FLASHELE_FINISHED:
        HideSprites();
        if (m_pSparks)
            m_pSparks->Stop();
        break;
    case FLASHELE_RELEASED:
        for (zoz::scene::ISceneNode* node : {m_Marker.pNode, m_Bolt.pNode, m_Burst.pNode})
            if (node)
                node->remove();
        hide(m_Marker.pNode);
        if (m_pSparks)
            m_pSparks->Stop();
        RemoveBody(this);
        SetActive(false);
        break;
    default:
        break;
    }
}

void CActor_FlashEle::StartEleEffectOnGround()
{
    if (m_Burst.pNode) {
        m_Burst.pNode->setPosition(m_vB);
        m_Burst.pNode->setScale(vector3df(3.0f, 3.0f, 3.0f));
    }
    Play(m_Burst, true);
    if (m_pSparks) {
        for (int i = 0; i < m_pSparks->m_nSystemCount; ++i)
            if (zoz::scene::ISceneNode* node = m_pSparks->GetNode(i))
                node->setVisible(true);
        m_pSparks->Play(m_vB, vector3df(0.0f, 0.0f, 0.0f), false);
    }
}

void CActor_FlashEle::CheckAttackToHero()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero)
        return;
    if (m_nFlashType == FLASHELE_TYPE_HERO) {
        zoz::core::aabbox3df* box = hero->GetBeAttackBox();
        if (!box || !hero->IsAttackAble((ATTACKTER_TYPE)0))
            return;
        // The bolt reaches 800 times its length down from A. For length 5 half is 2000, so the
        // tested line is centred 2000 below A and covers the 4000 beneath it.
        const float half = 400.0f * m_fLength;
        const vector3df middle = m_vA - vector3df(0.0f, half, 0.0f);
        if (box->intersectsWithLine(middle, vector3df(0.0f, -1.0f, 0.0f), half))
            props::HitHero(hero, this, 0, 10);
        return;
    }
    // Here only the level distance to A counts, not the height. A hero 180 and 240 away on the two
    // axes is exactly 300 off and is not hit.
    const float dx = hero->m_vPosition.X - m_vA.X, dz = hero->m_vPosition.Z - m_vA.Z;
    if (std::sqrt(dx * dx + dz * dz) < 300.0f && hero->IsAttackAble((ATTACKTER_TYPE)0))
        props::HitHero(hero, this, 0, 30);
}

void CActor_FlashEle::UpdateState()
{
    const float scale = GetCurFrameUseTimeScaleFactor();
    switch (m_nState) {
    case FLASHELE_DELAY:
        m_nTimer += (int)m_fFrameTime;
        // The limit must be exceeded: a delay of 500 at 40 ms a frame ends in the 13th update, at
        // 520.
        if ((float)m_nTimer > m_fDelay)
            EnterState(FLASHELE_WARNING);
        break;
    case FLASHELE_WARNING:
        m_nTimer += (int)m_fFrameTime;
        if ((float)m_nTimer > m_fWarningTime)
            EnterState(FLASHELE_STRIKE);
        break;
    case FLASHELE_STRIKE: {
        // Taken before A moves, so the end is noticed one update after A has passed B. From 4000
        // above B at a scale of 1, the seventh step puts A 200 below it and the eighth update ends
        // the strike.
        const vector3df d = m_vB - m_vA;
        m_vA.Y -= 600.0f * scale;
        const quaternion rotation = RotationFromTo(unitOrZero(d), kAxisZ);
        if (d.Y > 0.0f) {
            PlaceBolt(m_vB, rotation);
            // A ring flash must go to idle, since FireRing refuses to fire a ring whose last flash
            // is in another state.
            EnterState(m_nFlashType == FLASHELE_TYPE_RING ? FLASHELE_IDLE : FLASHELE_FINISHED);
            break;
        }
        PlaceBolt(m_vA, rotation);
        float ground = 0.0f;
        // The burst starts once per strike, when the lower end of the bolt comes within 50 of the
        // ground. The flag also spares the height query for the rest of the strike.
        if (!m_bGroundEffect && groundBelow(this, m_vA.X, m_vA.Z, ground)
            && m_vA.Y - 800.0f * m_fLength <= ground + 50.0f) {
            StartEleEffectOnGround();
            m_bGroundEffect = true;
            // Ring flashes stay silent because FireRing plays the sound for the whole ring.
            if (m_nFlashType != FLASHELE_TYPE_RING && m_nFlashType != FLASHELE_TYPE_RISE)
                props::PlaySoundChannel(SOUND_STRIKE);
        }
        CheckAttackToHero();
        break;
    }
    case FLASHELE_RISE: {
        const quaternion rotation = RotationFromTo(unitOrZero(m_vB - m_vA), kAxisZ);
        m_vA.Y += 100.0f * scale;
        if (m_vA.Y > m_vB.Y)
            EnterState(FLASHELE_FINISHED);
        else
            PlaceBolt(m_vA, rotation);
        break;
    }
    default:
        break;
    }
}

void CActor_FlashEle::Update()
{
    // A cinematic halts the timers and the bolt where they are; the distance and the base update
    // go on.
    if (!cinematicRunning(this))
        UpdateState();
    CalculateToHeroDistance();
    CActorBase::Update();
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// Ring of flashes

CActor_EleCircle::~CActor_EleCircle() { props::ReleaseNode(m_pMarker); }

void CActor_EleCircle::Initialize()
{
    CActorBase::Initialize();
    m_nState = STATE_IDLE;
}

void CActor_EleCircle::InitForTemp()
{
    CActorsManager* actors = ActorsManagerOf(this);
    // Without a manager the slots stay empty, and a creation that fails or gives another type
    // passes null to its slot, so later code checks Get() before using a flash.
    for (int i = 0; actors && i < RING_FLASHES; ++i) {
        m_Ring1[i].Hold(actors, dynamic_cast<CActor_FlashEle*>(actors->CreateTempActor(FLASH_ID)));
        m_Ring2[i].Hold(actors, dynamic_cast<CActor_FlashEle*>(actors->CreateTempActor(FLASH_ID)));
    }
    if (!m_pMarker) {
        m_pMarker = LoadActorScene("Actors/chest_hint.bdae");
        if (m_pMarker) {
            m_pMarker->setScale(vector3df(1.5f, 1.0f, 1.5f));
            if (zoz::scene::ITimelineController* clip = props::FirstTimeline(m_pMarker)) {
                clip->setClip(0);
                clip->setLoop(true);
            }
            m_pMarker->setVisible(false);
            props::AddToSceneRoot(m_pMarker);
        }
    }
    SetActive(true);
    m_nState = STATE_IDLE;
}

void CActor_EleCircle::Active_Init(vector3df const& centre, float radius)
{
    m_fRadius = radius + 500.0f;
    m_vCentre = centre;
    vector3df p = centre + vector3df(radius, 0.0f, 0.0f);
    vector3df q = centre + vector3df(radius + 500.0f, 0.0f, 0.0f);
    // Ring two starts turned by 60 degrees so that its flashes do not stand in line with those of
    // ring one.
    q.rotateXZBy(60.0, centre);
    for (int i = 0; i < RING_FLASHES; ++i) {
        if (CActor_FlashEle* flash = m_Ring1[i].Get())
            flash->Active_Init(p + vector3df(0.0f, 2000.0f, 0.0f), p, 500.0f, 500.0f, FLASHELE_TYPE_RING);
        if (CActor_FlashEle* flash = m_Ring2[i].Get())
            flash->Active_Init(q + vector3df(0.0f, 3000.0f, 0.0f), q, 600.0f, 600.0f, FLASHELE_TYPE_RING);
        // Sixteen flashes 22 degrees apart span 330 degrees from first to last, which leaves a gap
        // of 30 before the first.
        p.rotateXZBy(22.0, centre);
        q.rotateXZBy(22.0, centre);
    }
    m_nRingToggle = 0;
    m_nRounds = 0;
    if (m_pMarker)
        m_pMarker->setVisible(false);
    m_nState = STATE_FIRING;
    for (int i = 0; i < 3; ++i)
        props::PlaySoundChannel(CActor_FlashEle::SOUND_STRIKE);
}

// Active_Init hides this marker again, so it is visible from this call until the rings start.
void CActor_EleCircle::StartEffect(vector3df point)
{
    if (!m_pMarker)
        return;
    m_pMarker->setPosition(point);
    m_pMarker->setVisible(true);
}

void CActor_EleCircle::DeActive_Actor()
{
    for (THeldActor<CActor_FlashEle>* ring : {m_Ring1, m_Ring2})
        for (int i = 0; i < RING_FLASHES; ++i)
            if (CActor_FlashEle* flash = ring[i].Get()) {
                flash->DeActive_Actor();
                flash->EnterState(FLASHELE_RELEASED);
            }
    m_nState = STATE_ENDED;
    SetActive(false);
}

bool CActor_EleCircle::FireRing(THeldActor<CActor_FlashEle>* ring)
{
    // The last flash stands for the whole ring, as all of them are sent off together with equal
    // timings. If it is gone, the ring does not fire again.
    CActor_FlashEle* last = ring[RING_FLASHES - 1].Get();
    if (!last || last->m_nState != FLASHELE_IDLE)
        return false;
    // Both rings widen the same radius. Started with 300, it stands at 800, so ring one first
    // fires at 1200, ring two at 1600 and ring one next at 2000.
    m_fRadius += 400.0f;
    for (int i = 0; i < RING_FLASHES; ++i)
        if (CActor_FlashEle* flash = ring[i].Get()) {
            // The points must be moved before the warning is entered, because that entry measures
            // the length and places the marker from them.
            flash->ResetFootAnimPos(m_vCentre, m_fRadius);
            flash->EnterState(FLASHELE_WARNING);
        }
    props::PlaySoundChannel(CActor_FlashEle::SOUND_STRIKE);
    props::PlaySoundChannel(CActor_FlashEle::SOUND_STRIKE);
    return true;
}

void CActor_EleCircle::Update()
{
    CalculateToHeroDistance();
    CActorBase::Update();
    UpdateRotateAndPosition();
    if (m_nState != STATE_FIRING)
        return;
    if (FireRing(m_Ring1)) {
        m_nRingToggle = 1;
        ++m_nRounds;
    }
    if (FireRing(m_Ring2))
        m_nRingToggle = 0;
    // The fifth firing of ring one ends the series. Flashes already under way keep their own
    // states and do not depend on this one.
    if (m_nRounds > 4)
        m_nState = STATE_IDLE;
}
