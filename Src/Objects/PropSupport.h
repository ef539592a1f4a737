#pragma once

// What the level props of this folder share beyond the actor patterns: the
// frame mode, extra scene nodes they own, bodies placed apart from the
// actor, the hits they hand to the hero and to themselves, and sounds.

#include "ActorPatterns.h"
#include "CActorBase.h"

class CActor_Hero;
class IActor_AI;
class CSfxTrailSceneNode;
class CSpecialFXManager;
class CTavrixPhysics;
struct SSfx3DSprite;

namespace props {

/// 1 with 30 ms game frames, 0 with 60 ms frames.
int FrameMode(const CActorBase* actor);

/// Hangs node under the scene root (the node keeps its visibility).
void AddToSceneRoot(zoz::scene::ISceneNode* node);
/// Takes node out of the scene and releases it; node becomes null.
void ReleaseNode(zoz::scene::ISceneNode*& node);
/// The timeline controller of the node's first animator when it has a length, or null.
zoz::scene::ITimelineController* FirstTimeline(zoz::scene::ISceneNode* node);
/// The world position of the node's child of that name, or (0, 0, 0).
zoz::core::vector3df ChildPosition(zoz::scene::ISceneNode* node, const char* name);

/// A box body of the given sizes at a point of its own (not the actor's
/// position), unturned, owned by the actor, with the low byte of its flags
/// set to flags; it becomes the actor's body. Null without a collision world.
CTavrixPhysicsGeom* AddBoxBody(CActorBase* actor, const zoz::core::vector3df& position, float x, float y, float z,
                               int flags);
/// Moves the actor's body to position, turns it by the actor's yaw and
/// refreshes its bounding box.
void FollowBodyAt(CActorBase* actor, const zoz::core::vector3df& position);
/// The body's bounding box with both corners sorted, grown by grow on every
/// side (shrunk for a negative grow).
zoz::core::aabbox3df BodyBox(const CTavrixPhysicsGeom* body, float grow);
/// The actor's body box (BodyBox, not grown) or, without a body, the box of
/// half extents `half` about centre.
zoz::core::aabbox3df BodyBoxOr(const CActorBase* actor, const zoz::core::vector3df& centre,
                               const zoz::core::vector3df& half);

/// Starts a parabola move at from, falling straight down from rest; nothing
/// without a move.
void StartDrop(IActor_AI* fall, const zoz::core::vector3df& from);

/// Whether the hero's body box overlaps box (bounds inclusive).
bool TouchesHero(CActor_Hero* hero, const zoz::core::aabbox3df& box);
/// Hands the hero an attack of kind and damage at point (0, 0, 0) from attacker.
void HitHero(CActor_Hero* hero, CActorBase* attacker, int kind, int damage);
/// An attack of kind and damage from attacker, placed at the centre of box.
ATTACK_PARAM AttackAtCentre(const zoz::core::aabbox3df& box, int kind, int damage, CActorBase* attacker);
/// Hands the actor an attack of its own: kind, damage, at its position.
bool HitSelf(CActorBase* actor, int kind, int damage);
/// Takes damage off hp; true once none are left, hp then held at 0.
bool LoseHitPoints(int& hp, int damage);

/// Plays the pool's hit-chip particle at point.
void PlayHitChips(const CActorBase* actor, const zoz::core::vector3df& point);

/// The ground height under (x, z) in the actor's stage, searched from the
/// top of the world down with the actor as the one asking; false without a
/// stage or without ground there.
bool GroundUnder(const CActorBase* actor, float x, float z, float* height);
/// Whether a carried object's node hangs directly under the scene root (or
/// under nothing), out of its holder's hand; false without a node.
bool HangsUnderRoot(zoz::scene::ISceneNode* node);
/// Hangs the node under the scene root, out of its holder's hand; without a
/// scene it only leaves its holder. Its relative transformation stays.
void MoveUnderRoot(zoz::scene::ISceneNode* node);

/// v divided by its length; v itself when it has none.
zoz::core::vector3df UnitOrZero(const zoz::core::vector3df& v);

/// Moves point by length along the actor's facing through its stage's
/// collision (as pusher, in the collision's mode), or straight on without a
/// stage.
void MoveAlongFacing(const CActorBase* actor, zoz::core::vector3df& point, float length, CActorBase* pusher, int mode);

/// The level direction at right angles to motion along which a trail's
/// ribbon spreads; (1, 0, 0) when motion is upright or zero.
zoz::core::vector3df RibbonSide(const zoz::core::vector3df& motion);
/// Adds trail to the actor's effects manager once; registered remembers it,
/// so that the one removal of ReleaseTrail leaves no slot behind.
void RegisterTrailOnce(const CActorBase* actor, CSfxTrailSceneNode* trail, bool& registered);
/// Ends a trail the actor owns: stopped, taken off the effects manager when
/// registered there, out of the scene and released; trail becomes null.
void ReleaseTrail(const CActorBase* actor, CSfxTrailSceneNode*& trail, bool registered);

/// Sound id from the start on its emitter, or as a new overlapping instance, or stopped.
void PlaySound(int id, bool loop = false);
void PlaySoundChannel(int id);
void StopSound(int id);

} // namespace props
