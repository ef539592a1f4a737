/*
 * Builds a node that carries only a box and its children, and clones it under a chosen parent.
 */
#include "CEmptySceneNode.h"

namespace zoz {
namespace scene {

CEmptySceneNode::CEmptySceneNode(s32 id)
    : ISceneNode(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
{
}

CEmptySceneNode::CEmptySceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
    : ISceneNode(parent, mgr, id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1),
                 core::vector3d<f32>(1, 1, 1)),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
{
}

ISceneNode* CEmptySceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    // Null arguments fall back to this node's own parent and manager; the parent is still null
    // afterwards when this node has none.
    if (!newParent)
        newParent = Parent;
    if (!newManager)
        newManager = SceneManager;
    CEmptySceneNode* nb = new CEmptySceneNode(newParent, newManager, ID);
    nb->cloneMembers(this);
    nb->Box = Box;
    // Copying the members clears the manager; the copy and its copied
    // children take the resolved one.
    nb->SceneManager = newParent ? newParent->getSceneManager() : newManager;
    for (ChildList::Iterator it = nb->Children.begin(); it != nb->Children.end(); ++it)
        (*it)->setSceneManager(nb->SceneManager);
    // The constructor attached the copy to the parent, which keeps it alive, so the creator's
    // reference can go. Without a parent the caller keeps that reference.
    if (newParent)
        nb->drop();
    return nb;
}

} // namespace scene
} // namespace zoz
