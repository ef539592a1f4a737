#pragma once

// What the coin, the heart-family pick-ups and the gift share: their blob
// shadow on the ground, the turn towards the record's direction point, the
// random start of their idle spin, the screen projection of their flight to
// the HUD and the per-stage counters they add to; the pop after a throw and
// the flight steps, over the fields of the same names each of them has.

#include "CActorBase.h"
#include "ISceneNode.h"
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
/// Adds `amount` to field `field` of the current stage's totals record,
/// saturating at the ends of the int range: the amounts come from level
/// properties, and a stage may hold many actors that each add one.
void AddToStageTotal(CActorBase* actor, int field, int amount);
/// The current stage's index, -1 without a stage.
int CurrentStage(CActorBase* actor);

/// Ducks the music for a jingle.
void FadeOutMusic(float seconds);

/// The idle clip (0) looping, else the pop clip (1) once.
void AnimateByPhase(CActorBase* actor, bool idle);

/// One update of the flight to the HUD. Up to heroFrames only the node moves,
/// from the position towards the hero; after that the pick-up goes 3 of 20
/// steps from the screen start to the target. True on lastFrame, when it is taken.
bool StepFlight(CActorBase* actor, int& frame, int& step, const int start[2], const int target[2], int heroFrames,
                int lastFrame);

/// Unloads and deletes a sparkle particle; sparkle and its anchor become null.
template <class Particle>
void DeleteSparkle(Particle*& sparkle, zoz::scene::ISceneNode*& anchor)
{
    if (!sparkle)
        return;
    sparkle->Unload();
    delete sparkle;
    sparkle = nullptr;
    anchor = nullptr;
}

/// Starts a thrown pick-up at (x, y, z), shown with its shadow, popping and
/// drifting by velocity's x and z each update, collected from far away.
template <class PickUp>
void StartPop(PickUp* p, float x, float y, float z, const zoz::core::vector3df& velocity)
{
    p->m_vPosition.set(x, y, z);
    if (p->m_pSceneNode)
        p->m_pSceneNode->setPosition(p->m_vPosition);
    p->SetVisiable(true);
    p->InitShadow();
    ShowNode(p->m_pShadowNode, true);
    p->m_nCollectMode = 1;
    p->m_nPhase = PickUp::PHASE_POP;
    p->SetCurAnimaByState();
    p->m_nVelocityX = (int)velocity.X;
    p->m_nVelocityZ = (int)velocity.Z;
}

/// One update of the pop: the pick-up, its node and its shadow drift; once
/// the pop clip ends it idles from a random time.
template <class PickUp>
void StepPop(PickUp* p)
{
    p->m_vPosition.X += (float)p->m_nVelocityX;
    p->m_vPosition.Z += (float)p->m_nVelocityZ;
    if (p->m_pSceneNode)
        p->m_pSceneNode->setPosition(p->m_vPosition);
    p->InitShadow();
    if (p->IsAnimationEnd()) {
        p->m_nPhase = PickUp::PHASE_IDLE;
        p->SetCurAnimaByState();
        JumpToRandomTime(p);
    }
}

} // namespace pickup
