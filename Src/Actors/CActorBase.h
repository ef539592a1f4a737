#pragma once

// The base of every actor of a stage: the link to its level record, the
// position and facing, the scene node and its clip controller, the integer
// properties that level scripts read and write, the three event scripts, the
// frame time and the cinematic hooks. Every default here is either empty, a
// fixed answer or a small generic behaviour that subclasses extend.

#include "aabbox3d.h"
#include "quaternion.h"
#include "vector3d.h"

class CAIManager;
class CBackGround;
class CGame;
class CGameObjectBase;
class CGameObject_Actor;
class CTavrixPhysicsGeom;
class IActor_AI;
struct _CameraRouteNode;

#include "EMaterialTypes.h"

namespace zoz {
namespace scene {
class ISceneNode;
class ISceneNodeAnimator;
class ITimelineController;
} // namespace scene
namespace video {
class ITexture;
} // namespace video
} // namespace zoz

class CActorBase;

/// One attack as handed to BeAttacked. Kind 0 with damage 10000 kills all.
struct ATTACK_PARAM {
    int kind = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int damage = 0;
    int extra = 0;
    CActorBase* attacker = nullptr;
};

/// An animation a subclass prepared for the animator form of
/// SetCurrentAnimation: the clip's controller, the animator that plays it
/// and the animation id.
struct _Actor_Animator {
    zoz::scene::ITimelineController* controller = nullptr;
    zoz::scene::ISceneNodeAnimator* animator = nullptr;
    int id = -1;
};

/// Who attacks, for IsAttackAble: the framework's own queries pass 0.
typedef int ATTACKTER_TYPE;

class CActorBase {
public:
    CActorBase();
    virtual ~CActorBase();
    CActorBase(const CActorBase&) = delete;
    CActorBase& operator=(const CActorBase&) = delete;

    virtual float GetCurFrameUseTimeScaleFactor() const { return m_fFrameTime / 66.6667f; }
    /// Snaps to the ground under the actor; without ground the height stays.
    virtual void PutOnGround();
    /// Puts the node under the scene root, hidden, and takes the clip
    /// controller of its first animator when that has a length.
    virtual void AddNodeToScene();
    /// Writes the actor's save record at buffer (null: only the length) and
    /// reports its length; the base saves nothing.
    virtual void Save(void* buffer, int* size);
    /// Restores the record at buffer. On entry *size holds the bytes left in
    /// the status blob from buffer; on return the bytes taken, or -1 when the
    /// record does not fit (then nothing was read or changed).
    virtual void Load(void* buffer, int* size);
    virtual void METHOD_ACTIVATE(int on);
    virtual void METHOD_SETWAYPOINT(int id, int param);
    /// Level coordinates: z is negated; y and the node stay.
    virtual void METHOD_SETPOSITION(int x, int z);
    virtual void METHOD_SETROTATION(int angle);
    virtual void EVENT_ONACTIVATE();
    virtual void EVENT_ONDEACTIVATE();
    virtual void EVENT_ONDESTROYED();
    /// The one entry for scripts and cinematics: methods 0-6 here, 7 and up
    /// belong to subclasses. A method given fewer parameters than it reads
    /// does nothing.
    virtual void ExecuteMethod(int method, int count, int* params);
    /// Properties by index; outside the array a get answers 0 and a set is ignored.
    virtual void PROPERTY_SET(int index, int value);
    virtual int PROPERTY_GET(int index);
    virtual void SetPosition(int x, int y, int z, bool apply);
    virtual void SetLookAt(int x, int y, int z, bool apply);
    virtual void UpdateConstantWithAIFPSMode() {}
    /// Trigger and way-point events of the record.
    virtual void UpdateEvent();
    virtual zoz::core::aabbox3df* GetAttackBox() { return nullptr; }
    virtual zoz::core::aabbox3df* GetBeAttackBox() { return nullptr; }
    virtual bool IsAttackAble(ATTACKTER_TYPE) { return false; }
    virtual bool IsCanbeScare() { return false; }
    virtual int GetScareDistance() { return 500; }
    virtual void SetScale(float x, float y, float z);
    virtual void SetUpActor() {}
    virtual void SetUpActorByStageIndex(int) {}
    virtual void RemoveSceneNode();
    virtual void Render() {}
    /// UpdateEvent, the previous position, UpdateAnim.
    virtual void Update();
    /// Pushes the facing and the position to the node.
    virtual void UpdateRotateAndPosition();
    virtual void UpdateAnim();
    virtual void SetCurrentAnimation(int id, bool loop);
    /// Puts a prepared animator on the node in place of every other one
    /// (keep's subtree keeps its own) and restarts its first clip.
    virtual void SetCurrentAnimation(_Actor_Animator* animator, bool loop, zoz::scene::ISceneNode* keep);
    virtual void EndCurAnimation() {}
    virtual bool IsAnimationEnd();
    virtual int GetCurrentAnimation() { return m_nCurAnimation; }
    virtual bool IsEnemy() { return false; }
    virtual bool IsActivate() { return m_bActive != 0; }
    virtual bool IsVisiable() { return m_bVisible; }
    virtual bool IsDestoryActor() { return false; }
    virtual bool IsRopeSwingActor() { return false; }
    virtual bool IsSwingActor() { return false; }
    virtual float GetSwingSize() { return 0.0f; }
    virtual bool IsWeaponActor() { return false; }
    virtual float GetWeaponSize() { return 0.0f; }
    virtual int GetWeaponDirection() { return m_nRotY; }
    virtual bool IsChestActor() { return false; }
    virtual float GetChestSize() { return 0.0f; }
    /// True when the attack hurt the actor; the base is never hurt.
    virtual bool BeAttacked(ATTACK_PARAM*) { return false; }
    virtual void SetActive(bool on) { m_bActive = on ? 1 : 0; }
    /// Shows the node and lets it animate, or hides and freezes it.
    virtual void SetVisiable(bool visible);
    /// Fills the actor from its level record.
    virtual void Initialize();
    virtual void InitForTemp() {}
    virtual void SetCinematicSpeed(float* speed) { m_pCinematicSpeed = speed; }
    /// Moves by the cinematic's per-frame speed.
    virtual void UpdateCinematic();
    virtual void SetCinmaticDie() {}
    virtual void SetCinmaticDeActive() {}
    virtual void SetCinematicState(int) {}
    virtual void SetCinematicActorState(int) {}
    virtual void SetEffect(int, bool) {}
    /// During a cinematic: carries the actor about centre at speed (degrees
    /// per second) until it has turned by angle (degrees), spinning with it.
    virtual void SetRotateMove(bool on, const zoz::core::vector3df& centre, int speed, int angle);
    virtual void StartCinematic() {}
    virtual void EndCinematic() {}
    virtual bool IsCinematicCanRun() { return true; }
    /// True only in the frame in which the clip's time reached t.
    virtual bool IsCurrentAnimPlayToTime(int t);
    virtual bool IsHero() { return false; }
    /// On the faster device class, switches the rim light of the node's
    /// opaque textured materials (and its children's) on with rim texture
    /// rim, or off.
    virtual void SetEnvMap(zoz::scene::ISceneNode* node, bool on, int rim);
    /// Sets texture layer 0 of the Collada meshes under node whose parent
    /// node is named parent ("all_add": every one).
    virtual void ModifyMaterialTexture(zoz::scene::ISceneNode* node, const char* parent, zoz::video::ITexture* texture);

    /// The actor of a level record, of the class its type id names (a plain
    /// actor for ids without a class of their own), linked both ways with the
    /// record, wired to the stage's AI manager and background, and initialised.
    static CActorBase* CreateActor(CGameObject_Actor* record);
    /// Only constructs an actor spawned during play; null for an id outside
    /// the run-time table. CActorsManager::CreateTempActor wires it.
    static CActorBase* CreateTempActor(int id);
    /// The size of a run-time actor's property array (0: none).
    static int GetActorPropertyCount(int id);

    /// Advances a running rotate-move by the frame time.
    void UpdateRotateMove();
    /// Distance and 16-bit angle from the actor to the level database's hero.
    void CalculateToHeroDistance();
    /// Shows the node when the camera sees the actor and hides it when not
    /// (unless m_bNoCameraClip), then refreshes the distance to the hero.
    void UpdateForCameraClip();
    /// Finds the camera route nodes nearest to the actor.
    void InitiaForCameraClip();
    /// The script of the first event entry of (kind, key); for way points
    /// and triggers the object must exist and, when given, be object. -1 for none.
    int GetEventScriptID(int objectKind, int key, CGameObjectBase* object);
    /// The clip controller's end callback: marks the actor's clip as ended.
    static void AnimFinished(zoz::scene::ITimelineController* controller, void* actor);
    /// Gives the Collada meshes under node whose parent node is named parent
    /// ("all_add": every one) the material type.
    static void ModifyMaterialType(zoz::scene::ISceneNode* node, const char* parent, zoz::video::E_MATERIAL_TYPE type);
    /// Removes the animators of node and its descendants, leaving the
    /// subtree of keep alone; animator is not used by the walk.
    static void RemoveAllAnimator(zoz::scene::ISceneNode* node, zoz::scene::ISceneNodeAnimator* animator,
                                  zoz::scene::ISceneNode* keep);

    CTavrixPhysicsGeom* m_pPhysicsGeom = nullptr;
    bool m_bTempActor = false;
    int m_nRemoveDelay = 0;
    int m_bActive = 0;
    int m_nType = 0;
    int m_nWayPoint = 0;
    int m_nWayPointParam = 0;
    int m_nScriptOnActivate = -1;
    int m_nScriptOnDeactivate = -1;
    int m_nScriptOnDestroyed = -1;
    zoz::core::vector3df m_vPosition;
    zoz::core::vector3df m_vPrevPosition;
    /// Facing in 16-bit angle units; the only angle applied to the node.
    int m_nRotY = 0;
    int m_nRotX = 0;
    int m_nRotZ = 0;
    int m_nCurAnimation = 0;
    int m_bAnimEnded = 0;
    /// Milliseconds since the current clip started, and a second counter for subclasses.
    int m_nAnimTime = 0;
    int m_nAnimTime2 = 0;
    int m_nPropertyCount = 0;
    int* m_pProperties = nullptr;
    bool m_bAnimLoop = false;
    bool m_bVisible = false;
    zoz::scene::ISceneNode* m_pSceneNode = nullptr;
    zoz::scene::ITimelineController* m_pTimeline = nullptr;
    zoz::core::vector3df m_vUp;
    int m_nLife = 0;
    /// For each of the camera's three routes, its node nearest to the actor;
    /// the actor is in view while one of them is.
    _CameraRouteNode* m_pCameraRouteNode[3] = {nullptr, nullptr, nullptr};
    int m_bInView = 0;
    float m_fDistanceToHero = 0.0f;
    int m_nAngleToHero = 0;
    /// Milliseconds of the current frame, set before each Update.
    float m_fFrameTime = 0.0f;
    bool m_bCinematicPaused = false;
    bool m_bInCinematic = false;
    bool m_bCinematicOnGround = false;
    bool m_bNoCameraClip = false;
    /// dx, dy, dz and yaw change per frame, owned by the cinematic player.
    float* m_pCinematicSpeed = nullptr;
    zoz::core::vector3df m_vDirectionPoint;
    CGameObject_Actor* m_pRecord = nullptr;
    CBackGround* m_pBackGround = nullptr;
    CAIManager* m_pAIManager = nullptr;
    CGame* m_pGame = nullptr;
    /// Hero-interaction object: 0 none, 1 chest, 2 prison switch, 3 laser mirror, 4 statue.
    int m_nChestKind = 0;
    zoz::core::vector3df m_vRotateCenter;
    /// Radians per millisecond, and the angle in radians after which the move stops.
    float m_fRotateSpeed = 0.0f;
    float m_fRotateAngle = 0.0f;
    bool m_bRotateMove = false;
    zoz::core::quaternion m_qRotateStart;
    /// The rotate-move and spin-move components; owned.
    IActor_AI* m_pRotateMoveAI = nullptr;
    IActor_AI* m_pSpinMoveAI = nullptr;

protected:
    /// Runs a level script through the record's level object.
    void runScript(int script);
};
