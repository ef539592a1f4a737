#pragma once

// What the level props of this folder share: the hero, the effects pool, the
// collision world and the sound manager of the actor's stage, their models,
// their box bodies and the hits they hand to the hero.

#include "CActorBase.h"

class CActor_Hero;
class CSpecialFXManager;
class CTavrixPhysics;
struct SSfx3DSprite;

namespace props {

/// The stage's hero, or null.
CActor_Hero* Hero(const CActorBase* actor);
/// The effects manager of the actor's stage (or of the game), or null.
CSpecialFXManager* Effects(const CActorBase* actor);
/// The stage's collision world, or null.
CTavrixPhysics* CollisionWorld(const CActorBase* actor);
/// 1 with 30 ms game frames, 0 with 60 ms frames.
int FrameMode(const CActorBase* actor);

/// A model loaded through the scene manager, not yet in the scene; null
/// when there is no scene manager or no such file.
zoz::scene::ISceneNode* LoadModel(const char* file);
/// Hangs node under the scene root (the node keeps its visibility).
void AddToSceneRoot(zoz::scene::ISceneNode* node);
/// Takes node out of the scene and releases it; node becomes null.
void ReleaseNode(zoz::scene::ISceneNode*& node);
/// The timeline controller of the node's first animator when it has a length, or null.
zoz::scene::ITimelineController* FirstTimeline(zoz::scene::ISceneNode* node);
/// The world position of the node's child of that name, or (0, 0, 0).
zoz::core::vector3df ChildPosition(zoz::scene::ISceneNode* node, const char* name);

/// A box body of the given sizes at position, owned by the actor, with the
/// low byte of its flags set to flags; it becomes the actor's body.
CTavrixPhysicsGeom* AddBoxBody(CActorBase* actor, const zoz::core::vector3df& position, float x, float y, float z,
                               int flags);
/// Unregisters and deletes the actor's body; the actor is left without one.
void RemoveBody(CActorBase* actor);
/// Moves the actor's body to position, turns it by the actor's yaw and
/// refreshes its bounding box.
void FollowBody(CActorBase* actor, const zoz::core::vector3df& position);
/// The body's bounding box with both corners sorted, grown by grow on every
/// side (shrunk for a negative grow).
zoz::core::aabbox3df BodyBox(const CTavrixPhysicsGeom* body, float grow);

/// Whether the hero's body box overlaps box (bounds inclusive).
bool TouchesHero(CActor_Hero* hero, const zoz::core::aabbox3df& box);
/// Hands the hero an attack of kind and damage at point (0, 0, 0) from attacker.
void HitHero(CActor_Hero* hero, CActorBase* attacker, int kind, int damage);
/// Hands the actor an attack of its own: kind, damage, at its position.
bool HitSelf(CActorBase* actor, int kind, int damage);

/// Turns a pooled effect record to the camera and, when it is free, plays it once at point.
void PlaySprite(const CActorBase* actor, SSfx3DSprite* sprite, const zoz::core::vector3df& point);
/// Plays the pool's hit-chip particle at point.
void PlayHitChips(const CActorBase* actor, const zoz::core::vector3df& point);

/// The status-save reading step: *size holds the bytes left at buffer. A
/// record of need bytes that does not fit sets *size to -1 and answers
/// false; otherwise *size becomes need and the answer is whether there is a
/// record to read.
bool TakeRecord(const void* buffer, int* size, int need);

/// Sound id from the start on its emitter, or as a new overlapping instance.
void PlaySound(int id, bool loop = false);
void PlaySoundChannel(int id);
void StopSound(int id);

} // namespace props
