/*
 * Waits until the caller's clock is past a fixed time, then hands the node to the scene manager's
 * deletion queue.
 */
#include "CSceneNodeAnimatorDelete.h"

#include "IAttributes.h"
#include "ISceneManager.h"

namespace zoz {
namespace scene {

CSceneNodeAnimatorDelete::CSceneNodeAnimatorDelete(ISceneManager* manager, u32 deleteTime)
    : DeleteTime(deleteTime), SceneManager(manager)
{
}

void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, u32 timeMs)
{
    // The limit is exclusive: with DeleteTime 500, a call at 500 still waits and 501 goes on.
    if (!node || timeMs <= DeleteTime || !SceneManager)
        return;
    // Nodes stay while this parameter is true.
    if (SceneManager->getParameters()->getAttributeAsBool("ZOZ_Editor"))
        return;
    SceneManager->addToDeletionQueue(node);
}

ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone()
{
    return new CSceneNodeAnimatorDelete(SceneManager, DeleteTime);
}

} // namespace scene
} // namespace zoz
