#pragma once

// What the level objects, pick-ups and enemies have in common beyond
// CActorBase: the shell of their state machines, reaching the stage's
// services, spawning and retiring run-time actors, interval emitters,
// contact tests, collision bodies that follow their actor, way-point chains
// read with bounds, straight-line movers, shortest-arc turns, pooled effect
// meshes and the fixed records of the status save.

#include "aabbox3d.h"
#include "line3d.h"
#include "quaternion.h"
#include "vector3d.h"

#include <vector>

namespace zoz {
namespace scene {
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene
} // namespace zoz

class CActorBase;
class CActorsManager;
class CActor_Hero;
class CGame;
class CGameCamera;
class CGameObjectManager;
class CGameObject_WayPoint;
class CSpecialFXManager;
class CTavrixPhysics;
class CTavrixPhysicsGeom;
struct SSfx3DSprite;

// ---------------------------------------------------------------------------
// State machine shell

/// The current state of an actor's own state machine, the state it came
/// from and how long it has been in it. A class's EnterState calls Enter and
/// then runs the state's entry; its UpdateState calls Tick once an update.
struct SActorStateShell {
    int state = 0;
    int prevState = 0;
    /// Updates since the state was entered.
    int frames = 0;
    /// Milliseconds since the state was entered, frame times truncated.
    int time = 0;

    void Enter(int s)
    {
        prevState = state;
        state = s;
        frames = 0;
        time = 0;
    }
    void Tick(float frameMs)
    {
        ++frames;
        time += (int)frameMs;
    }
};

// ---------------------------------------------------------------------------
// The stage's services as an actor reaches them (null when missing)

CActorsManager* ActorsManagerOf(const CActorBase* actor);
/// The running stage's actors manager through the game's AI manager.
CActorsManager* ActorsManagerOf(const CGame* game);
CActor_Hero* HeroOf(const CActorBase* actor);
CGameObjectManager* LevelOf(const CActorBase* actor);
CGameCamera* CameraOf(const CActorBase* actor);
CSpecialFXManager* EffectsOf(const CActorBase* actor);
CTavrixPhysics* CollisionWorldOf(const CActorBase* actor);
/// The actor's game, or the running one.
CGame* GameOf(const CActorBase* actor);
/// The stage's way point with that id; null for an id out of range or without a stage.
CGameObject_WayPoint* WayPointOf(const CActorBase* actor, int id);
/// From the level record's position to its direction point (the facing the
/// level gave the actor, wherever it has moved since); from the live
/// position to the direction point for an actor without a record.
zoz::core::vector3df RecordDirection(const CActorBase* actor);

// ---------------------------------------------------------------------------
// Models

/// Loads a ".bdae" scene by file name into a node owned by the caller (not
/// under any parent yet); null when it cannot be loaded or no scene manager
/// exists. Goes through the loader set by SetActorSceneLoader when there is one.
zoz::scene::ISceneNode* LoadActorScene(const char* file);
typedef zoz::scene::ISceneNode* (*ActorSceneLoader)(const char* file, void* context);
/// Replaces the scene manager's loader (null restores it); tests hand out their own nodes.
void SetActorSceneLoader(ActorSceneLoader loader, void* context);

/// Builds the animator of a ".bdae" file with the game's Collada factory
/// when the file opens; null when it does not open or holds no animation.
/// The caller owns the animator. Goes through the loader set by
/// SetActorAnimatorLoader when there is one.
zoz::scene::ISceneNodeAnimator* LoadActorAnimator(const char* file);
typedef zoz::scene::ISceneNodeAnimator* (*ActorAnimatorLoader)(const char* file, void* context);
/// Replaces the file loader (null restores it); tests hand out their own animators.
void SetActorAnimatorLoader(ActorAnimatorLoader loader, void* context);

/// The node's world position with its own and its parents' transformations
/// brought up to date first (from the topmost parent down); (0, 0, 0) for null.
zoz::core::vector3df NodeWorldPosition(zoz::scene::ISceneNode* node);

// ---------------------------------------------------------------------------
// Run-time spawn and retire

/// Creates a run-time actor of id in the game's running stage (constructed,
/// listed, wired and given its InitForTemp); null when none can be made.
CActorBase* SpawnTempActor(CGame* game, int id);
/// Ends an actor: node hidden, collision body unregistered and deleted, node
/// out of the scene, inactive. A run-time actor so retired is deleted by the
/// actors manager after its update; retiring twice changes nothing more.
void Retire(CActorBase* actor);
/// Hides the actor's node (when it has one) and makes the actor inactive;
/// its visible flag, collision body and node stay as they are.
void HideNodeAndStop(CActorBase* actor);

// ---------------------------------------------------------------------------
// Interval emitter

/// The clock of an emitter that spawns at a fixed interval while it is
/// switched on. The interval counts milliseconds of the frame time or, with
/// countFrames, updates; with onlyWhileVisible the clock stands still while
/// the emitter is not visible.
struct SIntervalEmitter {
    int interval = 0;
    bool countFrames = false;
    bool onlyWhileVisible = false;
    bool on = false;
    int timer = 0;

    /// Non-zero switches on with the timer at the interval, so the first
    /// spawn is due at the next tick; zero switches off.
    void Activate(int onFlag)
    {
        on = onFlag != 0;
        if (on)
            timer = interval;
    }
    /// One update: below the interval the timer grows; at or past it the
    /// timer restarts at 0 and a spawn is due (true).
    bool Tick(float frameMs, bool visible);
};

// ---------------------------------------------------------------------------
// Contact tests

/// Overlap on all three axes with the bounds included; a NaN coordinate never overlaps.
bool BoxesOverlap(const zoz::core::aabbox3df& a, const zoz::core::aabbox3df& b);

/// What HitHeroIfTouching did.
enum HERO_CONTACT { HERO_CONTACT_NONE = 0, HERO_CONTACT_HIT = 1, HERO_CONTACT_HURT = 2 };

/// When box overlaps the hero's body box and the hero answers
/// IsAttackAble(attackerKind) (not asked when attackerKind is negative), the
/// hero's BeAttacked gets {kind, point 0, damage, 0, attacker}: HURT when it
/// answered true, HIT when false; NONE when no hit was made.
int HitHeroIfTouching(CActorBase* hero, const zoz::core::aabbox3df& box, CActorBase* attacker, int attackerKind,
                      int kind, int damage);
/// A burning puff: when box (may be null) overlaps the hero's body box and
/// the hero answers IsAttackAble(0), the hero's BeAttacked gets {kind, the
/// box's centre, damage, 0, no attacker}.
void BurnHeroInBox(CActorBase* hero, const zoz::core::aabbox3df* box, int kind, int damage);

/// Whether the segment meets the box (separating axes: the box's three and
/// the segment's direction crossed with each); touching counts.
bool SegmentIntersectsBox(const zoz::core::line3df& segment, const zoz::core::aabbox3df& box);

// ---------------------------------------------------------------------------
// Collision bodies

enum { BODY_FLAGS_SOLID = 0x43, BODY_FLAGS_LIGHT = 3 };

/// Registers a body of kind (3 box, 4 cylinder) and size at the actor's
/// position and yaw, with the low byte of its flags and the actor as owner,
/// as the actor's body. Null (and nothing kept) without a collision world;
/// an actor that already has a body keeps it.
CTavrixPhysicsGeom* AddBody(CActorBase* actor, int kind, float sizeX, float sizeY, float sizeZ,
                            int flagsLowByte = BODY_FLAGS_SOLID);
/// Moves the actor's body to its position, turned by yaw × 360 / 65536
/// degrees, and refreshes its box. Nothing without a body.
void FollowBody(CActorBase* actor);
/// Unregisters and deletes the actor's body and forgets it; nothing without one.
void RemoveBody(CActorBase* actor);

// ---------------------------------------------------------------------------
// Way-point chains and straight movers

/// A chain of linked way points read from its first one.
struct SWayPointChain {
    std::vector<CGameObject_WayPoint*> points;
    /// The last point links back to the first.
    bool closed = false;
    /// The chain came back to a point read before (the first one included).
    bool revisited = false;
    /// The limit stopped the reading while links went on.
    bool truncated = false;
};

/// How a reading treats a link back to a way point already read.
enum EWayPointLoop {
    /// The reading ends there: each way point is read once.
    WAYPOINT_LOOP_STOPS,
    /// The reading goes on round the loop again until the limit.
    WAYPOINT_LOOP_GOES_ROUND,
};

/// Reads at most limit way points along their links from first, stopping at
/// a null link, at the limit, or (unless told to go round) at a way point
/// already read. The loop flags tell of the first link back either way.
SWayPointChain ReadWayPointChain(CGameObject_WayPoint* first, int limit, EWayPointLoop loop = WAYPOINT_LOOP_STOPS);

/// A way point's position as floats.
zoz::core::vector3df WayPointPosition(const CGameObject_WayPoint* wayPoint);

/// Straight movement from a start to an end at a fixed step an update (or
/// the step scaled by a frame factor): the current point, the distance
/// travelled and the end reached.
struct SStraightMover {
    zoz::core::vector3df start, end, current, step;
    float speed = 0.0f;
    float length = 0.0f;
    float travelled = 0.0f;
    /// The current point becomes the end once it is reached.
    bool snapAtEnd = true;

    /// Starts at start towards end at speed units an update.
    void SetParam(const zoz::core::vector3df& from, const zoz::core::vector3df& to, float unitsPerUpdate);
    /// Advances by step × scale; true once the distance travelled reaches the
    /// length (a path of length 0 is reached at once).
    bool UpdatePos(float scale = 1.0f);
};

// ---------------------------------------------------------------------------
// Turns

/// The shortest-arc rotation that turns the direction from onto to: the
/// identity when they agree or either is zero, half a turn when they are opposite.
zoz::core::quaternion RotationFromTo(const zoz::core::vector3df& from, const zoz::core::vector3df& to);

// ---------------------------------------------------------------------------
// Pooled effect meshes

/// Turns a pool record to face the camera at point and, when the record is
/// free, marks it busy, shows it there and plays its clip once from where
/// its timeline stands (a free record's stands at 0). False when the record
/// is missing or busy.
bool PlayPoolSprite(SSfx3DSprite* sprite, const CGameCamera* camera, const zoz::core::vector3df& point);
/// Loads an effect scene into a record its actor drives itself, once: the
/// node hidden under the scene root, its first animator's timeline (when it
/// has a length) kept, rewound and not looping.
void LoadEffectRecord(SSfx3DSprite& record, const char* file);
/// Takes the record's node out of the scene and releases it.
void ReleaseEffectRecord(SSfx3DSprite& record);

// ---------------------------------------------------------------------------
// Status-save records

/// The start of a Load of a record of recordSize bytes, given what the
/// caller said is left of the blob in *size. True when the record is there
/// to read (*size = recordSize). With a null buffer *size = recordSize and
/// false; when fewer bytes are left *size = -1 and false.
bool TakeStatusRecord(const void* buffer, int* size, int recordSize);

/// Little-endian words of a status record, by word index.
int StatusRecordInt(const void* record, int index);
float StatusRecordFloat(const void* record, int index);
void SetStatusRecordInt(void* record, int index, int value);
void SetStatusRecordFloat(void* record, int index, float value);
/// Word 0: 1 while the actor is active, else 0; words 1 to 3: its position.
void SetStatusRecordActiveAndPosition(void* record, CActorBase* actor);
/// The three float words from index first as a position; false (position
/// untouched) when one of them is not a finite number.
bool StatusRecordPosition(const void* record, int first, zoz::core::vector3df& position);
