#pragma once

// The archery game: a bow stands before the camera and a target slides from
// side to side down the range. Dragging in the lower part of the screen
// draws the bow, lifting the finger shoots; a stronger draw shoots faster and
// higher and gravity bends the arrow's path. A hit scores 20, 10 or 5 by its
// distance from the centre; 50 points open the next level (a farther or
// faster target, and from the menus more time); the game ends when the time
// runs out.

#include "CMiniGame_Base.h"
#include "SMaterial.h"

class ASprite;

/// 0 waiting, 1 ready, 2 drawing, 3 released, 4 arrow in flight, 5 hit, 6 level transition.
typedef int MINIGAME_ARCHERY_STATE;

class CMiniGame_Archery : public CMiniGame_Base {
public:
    enum {
        STATE_WAITING = 0,
        STATE_READY = 1,
        STATE_DRAWING = 2,
        STATE_RELEASED = 3,
        STATE_FLIGHT = 4,
        STATE_HIT = 5,
        STATE_TRANSITION = 6,
    };
    /// Where the bow stands.
    static const zoz::core::vector3df BOW_POSITION;

    CMiniGame_Archery();
    ~CMiniGame_Archery() override;

    MINIGAME_TYPE GetType() override { return MINIGAME_TYPE_ARCHERY; }
    void Initialize() override;
    void EnterLevel(int level) override;
    void Update(float dt) override;
    void UpdateLevel(float dt) override;
    bool IsGameOver() override;
    void Render() override;
    void Render2D() override;

    /// Enters a state; points are those of a hit (state 5).
    void SetState(MINIGAME_ARCHERY_STATE state, int points = 0);
    void UpdateTarget();
    void UpdateBow();
    void UpdateArrow();
    void DrawBowRope();
    void DrawRope(const zoz::core::vector3df& a, const zoz::core::vector3df& b);
    int PaintNumber(int value, int x, int y, int, bool asTime, bool rightAligned);

    /// Points of an arrow that meets the target's plane at distance d from its centre (0: a miss).
    static int HitPoints(float distance);
    /// The arrow's speed and elevation for a draw.
    static float LaunchSpeed(float draw) { return draw * 0.5f; }
    static float LaunchElevation(float draw) { return 0.174533f + draw * 0.174533f / 3.0f / 300.0f; }

    zoz::video::SMaterial m_RopeMaterial;
    zoz::video::ITexture* m_pRopeTexture;
    zoz::scene::ISceneNode* m_pBowAnchor1;
    zoz::scene::ISceneNode* m_pBowAnchor2;
    float m_fTransitionTime;
    int m_bGameOver;
    int m_nTargetZ;
    int m_nTargetSpeed;
    float m_fTimeLeft;
    int m_nPointsNeeded;
    int m_nLevelPoints;
    float m_fTimeSinceHit;
    int m_nShots;
    int m_nHits;
    int m_nScore;
    CMiniGame_Actor_Base* m_pFlash;
    zoz::core::vector3df m_vArrowPrev;
    zoz::core::vector3df m_vLaunchDir;
    float m_fVSpeed;
    float m_fHSpeed;
    void* m_pAimTouch;
    bool m_bAiming;
    float m_fDraw;
    float m_fReleaseDraw;
    zoz::core::vector3df m_vNock;
    /// The target slides toward -x.
    bool m_bTargetLeft;
    CMiniGame_Actor_Base* m_pStage;
    CMiniGame_Actor_Base* m_pBow;
    CMiniGame_Actor_Base* m_pTarget;
    CMiniGame_Actor_Base* m_pArrow;
    zoz::scene::ISceneNode* m_pShadow;
    MINIGAME_ARCHERY_STATE m_nState;
    ASprite* m_pHintSprite;
    ASprite* m_pHUDSprite;
    ASprite* m_pHUD2Sprite;
    int m_nGameOverDelay;

private:
    /// The unit vector from the nock to the bow ((0, 0, -1) when they meet).
    zoz::core::vector3df AimDirection() const;
    /// A touch point taken as the nock when it meets the plane y = 300 beyond the bow.
    void AimAt(int x, int y);
    void ShowArrowHead(bool show);
};
