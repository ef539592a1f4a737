/*
 * Free functions that pick-up actors share: placing the model and its shadow, converting between
 * world and screen points, reaching the current stage's counters and stepping the collecting
 * flight. They keep no state of their own; StepFlight's counters belong to the caller. The stage
 * functions all go through CurrentStage, whose -1 guards the arrays, and StepFlight relies on
 * PointNearScreen for its second half.
 */
#include "PickUpHelpers.h"

#include "ActorPatterns.h"
#include "CActorBase.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "ICameraSceneNode.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SaturatingMath.h"

using zoz::core::vector3df;

namespace pickup {

void ShowNode(zoz::scene::ISceneNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

void PlaceShadow(CActorBase* actor, zoz::scene::ISceneNode* shadow, float top, bool initial)
{
    if (!actor || !shadow)
        return;
    CBackGround* bg = actor->m_pBackGround;
    if (!bg)
        return;
    float ground = 0.0f;
    _TavrixIntersect_Info info;
    const bool found =
        initial ? bg->GetInitiaHeightWithActor(actor->m_vPosition.X, actor->m_vPosition.Z, top, &ground, actor, 2, &info)
                : bg->GetHeightWithActor(actor->m_vPosition.X, actor->m_vPosition.Z, top, &ground, actor, 1, &info);
    if (!found)
        return;
    shadow->setPosition(vector3df(actor->m_vPosition.X, ground + 20.0f, actor->m_vPosition.Z));
    shadow->setScale(vector3df(0.5f, 0.5f, 0.5f));
    // A normal of no length gives no direction to tilt towards, so the shadow keeps its earlier
    // rotation.
    if (info.normal.getLength() != 0.0f)
        shadow->setRotation(RotationFromTo(vector3df(0, 1, 0), info.normal));
}

vector3df FaceRecordDirection(CActorBase* actor)
{
    vector3df direction = RecordDirection(actor);
    // A record without a direction leaves the zero vector, which is also what the caller gets
    // back. The model's front is taken to be -z.
    if (direction.getLength() != 0.0f)
        direction.normalize();
    if (actor->m_pSceneNode) {
        actor->m_pSceneNode->setRotation(RotationFromTo(vector3df(0, 0, -1), direction));
        actor->m_pSceneNode->setPosition(actor->m_vPosition);
    }
    return direction;
}

void ReinitializeFromRecord(CActorBase* actor)
{
    if (!actor)
        return;
    // The record hands its properties over once; a second Initialize would
    // find none there.
    int* properties = actor->m_pProperties;
    const int count = actor->m_nPropertyCount;
    actor->m_pProperties = nullptr;
    actor->m_nPropertyCount = 0;
    // The qualified call runs the base version even when the actor's class overrides Initialize.
    actor->CActorBase::Initialize();
    // One array survives and the other is freed: the old one returns when the record gave nothing,
    // otherwise the new one stays. The actor thus owns a single array afterwards.
    if (actor->m_nPropertyCount == 0) {
        delete[] actor->m_pProperties;
        actor->m_pProperties = properties;
        actor->m_nPropertyCount = count;
    } else {
        delete[] properties;
    }
}

void JumpToRandomTime(CActorBase* actor)
{
    if (!actor || !actor->m_pTimeline)
        return;
    actor->m_pTimeline->jumpTo(CRandom::Random(actor->m_pTimeline->getCurrentClipEnd()));
}

zoz::core::position2di ScreenPointOf(const vector3df& point)
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    zoz::scene::ISceneCollisionManager* collision = smgr ? smgr->getSceneCollisionManager() : nullptr;
    // (0, 0) is also a real screen point, so a caller cannot tell this case from a result.
    if (!collision)
        return zoz::core::position2di(0, 0);
    return collision->getScreenCoordinatesFrom3DPosition(point, smgr->getActiveCamera());
}

vector3df PointNearScreen(const zoz::core::position2di& screen, const vector3df& fallback)
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    zoz::scene::ISceneCollisionManager* collision = smgr ? smgr->getSceneCollisionManager() : nullptr;
    if (!collision || !smgr->getActiveCamera())
        return fallback;
    const zoz::core::line3df ray = collision->getRayFromScreenCoordinates(screen, smgr->getActiveCamera());
    // This lies 1/46 of the way along the ray: with the start at depth 0 and the end at 4600, the
    // point is at 100, close to the camera.
    return (ray.start * 45.0f + ray.end) / 46.0f;
}

int CurrentStage(CActorBase* actor)
{
    CGameObjectManager* level = LevelOf(actor);
    // The upper bound matters as much as the lower, since the result indexes the game's per-stage
    // arrays.
    if (!level || level->m_nCurrentStage < 0 || level->m_nCurrentStage >= CGame::STAGE_COUNT)
        return -1;
    return level->m_nCurrentStage;
}

int* StageTotals(CActorBase* actor)
{
    CGame* game = GameOf(actor);
    const int stage = CurrentStage(actor);
    return game && stage >= 0 ? game->m_pStageTotals[stage] : nullptr;
}

void AddToStageTotal(CActorBase* actor, int field, int amount)
{
    // The sum stops at the limit of an int instead of wrapping. The field is not checked, so the
    // caller must pass a valid index.
    if (int* totals = StageTotals(actor))
        totals[field] = SaturatingAdd(totals[field], amount);
}

int* StageTaken(CActorBase* actor)
{
    CGame* game = GameOf(actor);
    const int stage = CurrentStage(actor);
    return game && stage >= 0 ? game->m_pStageResults[stage] : nullptr;
}

void FadeOutMusic(float seconds)
{
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->FadeOutMusic(seconds);
}

void AnimateByPhase(CActorBase* actor, bool idle)
{
    actor->SetCurrentAnimation(idle ? 0 : 1, idle);
}

bool StepFlight(CActorBase* actor, int& frame, int& step, const int start[2], const int target[2], int heroFrames,
                int lastFrame)
{
    ++frame;
    // In this half only the model moves; the actor's position stays as the fixed starting point of
    // the blend. With heroFrames 10, frame 5 is halfway and frame 10 exactly on the hero.
    if (frame <= heroFrames) {
        CActorBase* hero = HeroOf(actor);
        if (hero && actor->m_pSceneNode) {
            const float f = (float)frame;
            const float n = (float)heroFrames;
            actor->m_pSceneNode->setPosition((hero->m_vPosition * f + actor->m_vPosition * (n - f)) / n);
        }
    } else {
        // Weights are twentieths: from step 0, start 100 and target 300, the first pass gives (17
        // * 100 + 3 * 300) / 20 = 130. Step is not clamped, reaching 18 on the sixth pass and 21
        // on the seventh, so lastFrame decides where the flight stops.
        step += 3;
        const zoz::core::position2di screen(((20 - step) * start[0] + step * target[0]) / 20,
                                            ((20 - step) * start[1] + step * target[1]) / 20);
        // The current position is the fallback, so without a camera the actor stays where it is.
        actor->m_vPosition = PointNearScreen(screen, actor->m_vPosition);
        if (actor->m_pSceneNode)
            actor->m_pSceneNode->setPosition(actor->m_vPosition);
    }
    // True on that one frame only, so the caller has to act on it at once.
    return frame == lastFrame;
}

} // namespace pickup
