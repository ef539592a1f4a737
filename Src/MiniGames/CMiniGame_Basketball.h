#pragma once

// The basketball game: the camera looks down the court from behind the
// thrower; the ball waits near the bottom of the screen and a hoop on a
// stand sways from side to side farther away. A finger on the ball may slide
// it sideways, then flicks up and lets go: the faster the flick, the farther
// the aim; where the finger is lifted sets the aim sideways. The ball flies
// on a parabola, bounces off the stand's slope, the backboard and the rim,
// and scores 10 when it drops through the hoop. Enough points open the next
// level; the game ends when the time runs out.
//
// The game owns the stage and draws the 2D layer; the basket is the hoop and
// its stand; the ball holds the rules (time, level, score, touches, flight,
// bounces and scoring).

#include "CMiniGame_Base.h"
#include "CMouseEventManager.h"
#include "SFX_3DSprite.h"

class ASprite;
class CActor_AIParabolaMove;
class CActor_AISpinMove;
class CSfxTrailSceneNode;

/// 0 time up at the last level, 1 time up, 2 ready, 3 flight, 5 shot over.
typedef int BASKETBALL_STATE;

/// Per level: the points that open the next level and the time given on entering it (ms).
struct SBasketballLevelInfo {
    int pointsNeeded;
    int bonus;
};
extern const SBasketballLevelInfo g_LevelInfo[7];

class CMiniGame_Actor_Basket : public CMiniGame_Actor_Base {
public:
    CMiniGame_Actor_Basket();
    ~CMiniGame_Actor_Basket() override;

    void Initialize() override;
    void Update(float dt) override;
    /// Takes a level's layout: a faster sway on odd levels, a step back on even ones.
    void SetLevel(int level);

    /// Units per second along z.
    float m_fSpeed;
    int m_nLevel;
    zoz::scene::ISceneNode* m_pStand;
    zoz::scene::ISceneNode* m_pDummy1;
    zoz::scene::ISceneNode* m_pDummy2;
    float m_fBaseSpeed;
    float m_fSpeedFactor;
    float m_fStep;
    /// The stand's slope rises at 45 degrees along +x under the hoop.
    zoz::core::vector3df m_vSlopeNormal;
    /// Taken again at every throw; zero before the first.
    zoz::core::vector3df m_vSlopePoint;
    zoz::core::vector3df m_vFrontPoint;
};

class CMiniGame_Actor_Ball : public CMiniGame_Actor_Base {
public:
    enum {
        STATE_TIME_UP_LAST = 0,
        STATE_TIME_UP = 1,
        STATE_READY = 2,
        STATE_FLIGHT = 3,
        STATE_SHOT_OVER = 5,
    };
    /// Every collision takes the ball as a sphere of this radius.
    static constexpr float RADIUS = 60.0f;
    static constexpr float GRAVITY = 0.00882f;

    CMiniGame_Actor_Ball();
    ~CMiniGame_Actor_Ball() override;

    void Initialize() override;
    void Update(float dt) override;
    void UpdateRotateAndPosition() override;

    void EnterBallState(BASKETBALL_STATE state);
    void UpdateBallState(float dt);
    void UpdateGameLevel();
    void CheckWinScore();
    bool ProcessCollide_DeclineFlat();
    bool ProcessCollide_Flat();
    bool ProcessCollide_Ring();
    void UpdateBallShadow();
    void UpdateSfxEffect();
    void UpdateFlyingEffect();
    void InitSfxEffect();
    void AddFlyingEffect();
    /// Where the ray through a screen point meets the plane through point
    /// with the normal; (0, 0, 0) when the ray runs along the plane.
    zoz::core::vector3df GetIntersectByScreenPnt(int x, int y, const zoz::core::vector3df& point,
                                                 const zoz::core::vector3df& normal);

    int m_nTimeLeft;
    int m_nLevel;
    int m_nScore;
    int m_nShownScore;
    bool m_bMayScore;
    CActor_AIParabolaMove* m_pFlight;
    CActor_AISpinMove* m_pSpin;
    CMiniGame_Actor_Basket* m_pBasket;
    BASKETBALL_STATE m_nBallState;
    zoz::scene::ISceneNode* m_pShadow;
    SSfx3DSprite m_Flash;
    int m_nTouchDownX, m_nTouchDownY;
    bool m_bGrab;
    void* m_pTouch;
    CMouseEventManager::TouchEvent m_SwipeStart;
    CMouseEventManager::TouchEvent m_PrevEvent;
    /// (pixels per ms) squared.
    float m_fTopSpeedSq;
    bool m_bSwiping;
    bool m_bShadowTilted;
    CSfxTrailSceneNode* m_pTrail;

private:
    /// Restarts the flight from the ball's position with a new velocity.
    void Bounce(const zoz::core::vector3df& direction, float speed);
    zoz::core::vector3df FlightVelocity() const;
    void PlayFlash();
};

class CMiniGame_Basketball : public CMiniGame_Base {
public:
    enum { PHASE_WAITING = 0, PHASE_PLAYING = 1, PHASE_ENDING = 2 };

    CMiniGame_Basketball();
    ~CMiniGame_Basketball() override;

    MINIGAME_TYPE GetType() override { return MINIGAME_TYPE_BASKETBALL; }
    void Initialize() override;
    void Update(float dt) override;
    bool IsGameOver() override;
    void Render() override {}
    /// Draws the ball's flight trail.
    void RenderSFX() override;
    void Render2D() override;
    int PaintNumber(int value, int x, int y, int, bool asTime, bool rightAligned);

    CMiniGame_Actor_Basket m_Basket;
    CMiniGame_Actor_Ball m_Ball;
    CMiniGame_Actor_Base* m_pStage;
    int m_nPhase;
    ASprite* m_pHintSprite;
    ASprite* m_pHUDSprite;
    ASprite* m_pHUD2Sprite;
    ASprite* m_pQTESprite;
    float m_fEndClock;
};
