#pragma once

// What the coin, the heart-family pick-ups and the gift share: their blob
// shadow on the ground, the turn towards the record's direction point, the
// random start of their idle spin, the screen projection of their flight to
// the HUD and the per-stage counters they add to.

#include "position2d.h"
#include "vector3d.h"

namespace zoz {
namespace scene {
class ISceneNode;
} // namespace scene
} // namespace zoz

class CActorBase;
class CGame;

namespace pickup {

void ShowNode(zoz::scene::ISceneNode* node, bool visible);

/// Puts the shadow 20 above the ground under the actor found from top down
/// (the initial-placement query over all bodies when initial, else the
/// query that skips inactive owners), at half scale, turned from the
/// vertical to the ground's normal. Left where it is without ground.
void PlaceShadow(CActorBase* actor, zoz::scene::ISceneNode* shadow, float top, bool initial);

/// Turns the actor's node so that its -Z axis points from the record's
/// position to its direction point, places it at the position and returns
/// that unit direction.
zoz::core::vector3df FaceRecordDirection(CActorBase* actor);

/// CActorBase::Initialize again (active flag, position, facing from the
/// record) for a pick-up restored by the status save; the int properties the
/// first Initialize took from the record stay.
void ReinitializeFromRecord(CActorBase* actor);

/// Moves the actor's current clip to a random time from 0 to its end, both included.
void JumpToRandomTime(CActorBase* actor);

/// The screen point of a world point, (0, 0) without a scene.
zoz::core::position2di ScreenPointOf(const zoz::core::vector3df& point);
/// One 46th of the way along the pick ray through the screen point:
/// (45 × ray start + ray end) / 46; fallback without a scene.
zoz::core::vector3df PointNearScreen(const zoz::core::position2di& screen, const zoz::core::vector3df& fallback);

/// The current stage's totals record {coins, lives, -, gifts} and taken
/// record {coins, lives, -, gifts, -}; null without a game or a stage.
int* StageTotals(CActorBase* actor);
int* StageTaken(CActorBase* actor);
/// The current stage's index, -1 without a stage.
int CurrentStage(CActorBase* actor);

/// Ducks the music for a jingle.
void FadeOutMusic(float seconds);

} // namespace pickup
