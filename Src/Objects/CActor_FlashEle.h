#pragma once

// The lightning of the witch fights. CActor_FlashEle is one strike between
// an upper point A and a ground point B: a warning marker on the ground,
// then a bolt that slides down through B, a burst on the ground and damage
// to the hero while the bolt is near. CActor_EleCircle owns 32 flashes in
// two rings of 16 around a centre and fires them ring by ring on ever wider
// circles. Both are made at run time and keep no record in the save.

#include "CActorBase.h"
#include "HeldActor.h"
#include "SFX_3DSprite.h"

class CSFX_ButterflyParticle;

enum ACTOR_FLASHELE {
    FLASHELE_CREATED = 0,
    /// Waiting for the delay.
    FLASHELE_DELAY = 1,
    /// The warning marker shown, waiting for the warning time.
    FLASHELE_WARNING = 2,
    /// The bolt sliding down.
    FLASHELE_STRIKE = 3,
    /// After a ring strike: all hidden, still active.
    FLASHELE_IDLE = 4,
    /// The bolt rising out of the ground.
    FLASHELE_RISE = 5,
    /// All hidden, still active.
    FLASHELE_FINISHED = 6,
    /// Nodes out of the scene, body gone, inactive.
    FLASHELE_RELEASED = 7,
};

enum ACTOR_FLASHELE_TYPE {
    /// A strike aimed at the hero.
    FLASHELE_TYPE_HERO = 0,
    /// A flash of a ring, driven by CActor_EleCircle.
    FLASHELE_TYPE_RING = 1,
    /// A bolt that rises out of the ground.
    FLASHELE_TYPE_RISE = 2,
};

class CActor_FlashEle : public CActorBase {
public:
    enum { SOUND_STRIKE = 448 };

    ~CActor_FlashEle() override;
    void Initialize() override;
    void InitForTemp() override;
    void Update() override;
    void UpdateRotateAndPosition() override {}
    void Render() override {}

    /// Loads the three effect records and the spark particles (once).
    void InitForAll();
    /// Starts a strike from A down to B after delay ms, with warning ms of
    /// the marker first.
    void Active_Init(zoz::core::vector3d<float> const& a, zoz::core::vector3d<float> const& b, float delay,
                     float warning, ACTOR_FLASHELE_TYPE type);
    /// Moves B to radius from centre along the direction from the centre to
    /// the old B (at the centre's height), and A 2000 above it.
    void ResetFootAnimPos(zoz::core::vector3d<float> centre, float radius);
    void DeActive_Actor() { EnterState(FLASHELE_RELEASED); }
    /// Records the state, restarts the timer and runs the state's entry.
    void EnterState(ACTOR_FLASHELE state);
    void UpdateState();
    /// Hurts the hero near the bolt (see the types).
    void CheckAttackToHero();
    /// The burst and the sparks at B.
    void StartEleEffectOnGround();

    SSfx3DSprite m_Marker;
    SSfx3DSprite m_Bolt;
    SSfx3DSprite m_Burst;
    CSFX_ButterflyParticle* m_pSparks = nullptr;
    zoz::core::vector3df m_vA;
    zoz::core::vector3df m_vB;
    /// |A - B| / 800: the bolt's length in units of 800.
    float m_fLength = 0.0f;
    float m_fWidth = 4.0f;
    int m_nTimer = 0;
    float m_fDelay = 0.0f;
    float m_fWarningTime = 0.0f;
    bool m_bGroundEffect = false;
    int m_nState = FLASHELE_CREATED;
    int m_nFlashType = FLASHELE_TYPE_HERO;

private:
    void Play(SSfx3DSprite& sprite, bool loop);
    void HideSprites();
    /// The bolt placed at point, turned along B - A.
    void PlaceBolt(const zoz::core::vector3df& point, const zoz::core::quaternion& rotation);
    bool m_bLoaded = false;
};

class CActor_EleCircle : public CActorBase {
public:
    enum { STATE_IDLE = 0, STATE_FIRING = 1, STATE_ENDED = 2 };
    enum { RING_FLASHES = 16, FLASH_ID = 10001 };

    ~CActor_EleCircle() override;
    void Initialize() override;
    void InitForTemp() override;
    void Update() override;
    void Render() override {}

    /// Starts both rings about centre, the first at radius + 900.
    void Active_Init(zoz::core::vector3d<float> const& centre, float radius);
    /// Shows the circle marker at point.
    void StartEffect(zoz::core::vector3d<float> point);
    /// Releases every flash and ends the circle.
    void DeActive_Actor();

    int m_nState = STATE_IDLE;
    zoz::core::vector3df m_vCentre;
    /// 1 after ring one fired, 0 after ring two.
    int m_nRingToggle = 0;
    THeldActor<CActor_FlashEle> m_Ring1[RING_FLASHES];
    THeldActor<CActor_FlashEle> m_Ring2[RING_FLASHES];
    zoz::scene::ISceneNode* m_pMarker = nullptr;
    float m_fRadius = 0.0f;
    /// Firings of ring one.
    int m_nRounds = 0;

private:
    /// Fires the ring again when its last flash rests; true when it did.
    bool FireRing(THeldActor<CActor_FlashEle>* ring);
};
