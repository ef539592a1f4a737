#pragma once

// What every mini-game is made of: the game object that the mini-game
// session hosts (its level, its clock, a camera of its own), the animated
// figures of the games (a scene node, a yaw, a clip on the node's timeline
// and a snapshot of the keys) and a small list holder.

#include "quaternion.h"
#include "vector3d.h"

#include <vector>

class CAIManager;
class CGame;
class CGameMiniGame;
class CSFX_PetalBombParticle;
class StringManager;
struct ReportMiniGame;

namespace zoz {
class VudoredeDevice;
namespace video { class IVideoDriver; }
namespace scene {
class ICameraSceneNode;
class ISceneManager;
class ISceneNode;
class ITimelineController;
} // namespace scene
} // namespace zoz

/// The kind of mini-game: 0 balance, 1 archery, 2 basketball, 3 dancing.
typedef int MINIGAME_TYPE;
enum {
    MINIGAME_TYPE_COWBOY = 0,
    MINIGAME_TYPE_ARCHERY = 1,
    MINIGAME_TYPE_BASKETBALL = 2,
    MINIGAME_TYPE_DANCING = 3,
};

class CMiniGame_Base {
public:
    CMiniGame_Base();

    CMiniGame_Base(const CMiniGame_Base&) = delete;
    CMiniGame_Base& operator=(const CMiniGame_Base&) = delete;

    /// The game of a kind, constructed and initialised; null for an unknown kind.
    static CMiniGame_Base* CreateMiniGame(MINIGAME_TYPE type);

    virtual void UpdateLevel(float dt);
    virtual void EnterLevel(int level);
    /// Removes the game's camera and gives the scene back the camera that was active before.
    virtual ~CMiniGame_Base();
    /// Asked by the host every frame of the countdown and of play.
    virtual bool IsGameOver();
    virtual MINIGAME_TYPE GetType() = 0;
    /// Each game calls it once its scene is built: prepares the scene's
    /// nodes for drawing and loads the petal bomb.
    virtual void Initialize();
    /// Advances the game clock by dt milliseconds.
    virtual void Update(float dt);
    /// The 3D pass, after the scene manager has drawn the scene.
    virtual void Render() = 0;
    virtual void Render2D();
    virtual void RenderSFX();
    virtual void Render3D();

    void SetupCamera(const zoz::core::vector3df& position, const zoz::core::vector3df& target,
                     const zoz::core::vector3df& up);

    /// The hosting session (the game's current mini-game session), or null.
    CGameMiniGame* Host() const;
    /// The session was entered from a stage (false without a session).
    bool EnteredFromStage() const;
    /// Hands the session the result.
    void Report(int level, int levels, int points) const;

    // The HUD the archery, basketball and dancing games share.
    /// Entered from the menus: the level box with "Level" and the level number.
    void RenderLevelBox();
    /// The clock icon and the seconds left as minutes and seconds.
    void RenderClock(int seconds);
    /// Entered from a stage the score alone (printed from 14 pixels a digit
    /// left of the edge, 7 more when right-aligned); from the menus the
    /// points, a slash and the points needed (on the last level a mark in
    /// their place), ending near the right edge.
    void RenderScoreGroup(int points, int needed, bool lastLevel, bool rightAlignedScore);
    /// The session's digits at full opacity; returns the x after the last.
    int PaintHostNumber(int value, int x, int y, bool asTime, bool rightAligned);

    int m_nLevel;
    /// Milliseconds of play, advanced by Update.
    float m_fGameTime;
    zoz::scene::ICameraSceneNode* m_pCamera;
    /// Held until it is active again.
    zoz::scene::ICameraSceneNode* m_pPrevCamera;
    CAIManager* m_pAIManager;
    zoz::video::IVideoDriver* m_pVideoDriver;
    zoz::scene::ISceneManager* m_pSceneManager;
    zoz::VudoredeDevice* m_pDevice;
    CGame* m_pGame;
    StringManager* m_pStringManager;
    /// Loaded and stopped here; no game starts it.
    CSFX_PetalBombParticle* m_pPetalBomb;
};

class CMiniGame_Actor_Base {
public:
    /// Key snapshot bits.
    enum {
        KEY_LEFT = 0x01,
        KEY_RIGHT = 0x02,
        KEY_UP = 0x04,
        KEY_DOWN = 0x08,
        KEY_1 = 0x10,
        KEY_2 = 0x20,
        KEY_3 = 0x40,
        KEY_FIRE = 0x80,
    };

    CMiniGame_Actor_Base();

    CMiniGame_Actor_Base(const CMiniGame_Actor_Base&) = delete;
    CMiniGame_Actor_Base& operator=(const CMiniGame_Actor_Base&) = delete;

    /// Turns the node about y by the yaw and moves it to the position.
    virtual void UpdateRotateAndPosition();
    virtual void UpdateAnim();
    /// Plays a clip of the node's timeline, looping or once.
    virtual void SetCurrentAnimation(int clip, bool loop);
    /// The clip has ended; never without a timeline.
    virtual bool IsAnimationEnd();
    virtual int GetCurrentAnimation();
    virtual void Initialize();
    virtual void Update(float dt);
    virtual void Render();
    /// Takes the node out of the scene and lets it go.
    virtual ~CMiniGame_Actor_Base();

    /// Moves this update's key flags to the previous ones and samples the keys.
    void UpdateControlInfo();
    static void AnimFinished(zoz::scene::ITimelineController* controller, void* actor);

    /// Builds a scene into the actor's node; with its animator, the first
    /// animator's timeline becomes the actor's. False when the file gives no scene.
    bool BuildScene(const char* file, bool withAnimator);
    /// Loads a scene through the scene manager into the actor's node; with
    /// its animator (the scene's own, or one built from the same file), the
    /// first animator's timeline becomes the actor's.
    bool LoadScene(const char* file, bool withAnimator = false);
    /// Hangs the node under the scene root (or under parent).
    void AttachNode(zoz::scene::ISceneNode* parent = nullptr);

    CAIManager* m_pAIManager;
    zoz::video::IVideoDriver* m_pVideoDriver;
    zoz::scene::ISceneManager* m_pSceneManager;
    zoz::VudoredeDevice* m_pDevice;
    CGame* m_pGame;
    zoz::core::vector3df m_vPosition;
    /// Free for the actor kinds (the ball keeps its previous position here).
    zoz::core::vector3df m_vPosition2;
    /// 65536 units to a turn.
    int m_nYaw;
    int m_nCurrentAnim;
    bool m_bAnimEnd;
    int m_nAnimTime;
    bool m_bLoop;
    /// One reference held.
    zoz::scene::ISceneNode* m_pNode;
    zoz::scene::ITimelineController* m_pTimeline;
    float m_fDelta;
    int m_nKeyPressed;
    int m_nPrevKeyPressed;
    int m_nKeyHold;
    int m_nPrevKeyHold;
    /// The actor kind's own states.
    int m_nState;
};

/// A list of bonus objects; nothing adds to it.
class CMiniGame_BonusEmitter {
public:
    CMiniGame_BonusEmitter() = default;
    ~CMiniGame_BonusEmitter();

    CMiniGame_BonusEmitter(const CMiniGame_BonusEmitter&) = delete;
    CMiniGame_BonusEmitter& operator=(const CMiniGame_BonusEmitter&) = delete;

    void Initialize();

    std::vector<CMiniGame_Actor_Base*> m_Bonuses;
};

/// A turn about y by angle radians.
zoz::core::quaternion MiniGameYawQuaternion(float angle);
/// One line of the log (printf format), so that a run shows how its game went.
void MiniGameLog(const char* format, ...);
/// The characters of a value printed with "%d".
int MiniGameDigitCount(int value);
/// Plays a sound effect once (nothing without the sound manager).
void MiniGamePlaySound(int id);
/// Draws every module of a sprite frame.
class ASprite;
void MiniGamePaintFrame(ASprite* sprite, int frame, int x, int y, int alpha = 255, int scaleX = 100,
                        int scaleY = 100);
