#pragma once

// What the gates of this folder share: the blob shadow laid on the ground
// under a gate, the collision body that follows a named node of the gate's
// animated model, and the crush of a hero caught by a closing gate.

#include "CActorBase.h"

namespace doors {

/// Loads "Actors/shadow.bdae" shown under the scene root; null when it cannot be loaded.
zoz::scene::ISceneNode* LoadShadow();

/// Lays the shadow 20 above the ground found under the actor from 65535 down
/// (its own bodies skipped), scaled by scale, its up axis turned onto the
/// ground's normal after a turn by the actor's yaw when withYaw. Left where
/// it is without ground.
void PlaceShadow(CActorBase* actor, zoz::scene::ISceneNode* shadow, const zoz::core::vector3df& scale, bool withYaw);

/// The world position of the gate's node (the model placed first), or the
/// actor's position when the model has no such node.
zoz::core::vector3df NodePosition(CActorBase* actor, zoz::scene::ISceneNode* node);

/// Puts body's centre at the world position of the gate's node, turns it by
/// the actor's yaw and refreshes its bounds; nothing without a body.
void FollowNode(CActorBase* actor, CTavrixPhysicsGeom* body, zoz::scene::ISceneNode* node);

/// The body's bounds with both corners sorted into box; false without a body.
bool BodyBounds(const CTavrixPhysicsGeom* body, zoz::core::aabbox3df& box);

/// A crush by the gate: when the hero answers IsAttackAble(1) and his body
/// box overlaps box (bounds inclusive), he takes {kind 7, damage} from the
/// gate. True when he was hit.
bool CrushHero(CActorBase* gate, const zoz::core::aabbox3df& box, int damage);

} // namespace doors
