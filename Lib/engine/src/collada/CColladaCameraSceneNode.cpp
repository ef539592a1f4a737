/*
 * Sets up a camera from its record and the document's up axis, and aims it again when it is
 * registered for drawing. The target may be a node of the camera's own tree, so a flag tells
 * whether the camera holds a reference to it, and the setter and the destructor both go by that
 * flag.
 */
#include "CColladaCameraSceneNode.h"

#include "CColladaSceneNode.h"
#include "SColladaRecords.h"

#include <cmath>

namespace zoz {
namespace collada {

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& database, const SCamera* camera)
    : scene::CCameraSceneNode(-1, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100)), IObject(database),
      TargetNode(nullptr), TargetHeldByTree(false), Camera(camera)
{
    setId(camera->Id.c_str());
    const SCollada* doc = database.getDocument();
    // Without a document the -1 falls to the default case and the base class's up vector stays.
    switch (doc ? doc->UpAxis : -1) {
    case 0:
        setUpVector(core::vector3d<f32>(1, 0, 0));
        break;
    case 1:
        setUpVector(core::vector3d<f32>(0, 1, 0));
        break;
    case 2:
        setUpVector(core::vector3d<f32>(0, 0, 1));
        break;
    default:
        break;
    }
    if (camera->Projection == 0) {
        // The record gives the horizontal angle in degrees and setFOV gets the vertical one in
        // radians: 90 degrees with an aspect of 2 has tan(half) = 1, so the result is 2 *
        // atan(0.5) = 0.927, about 53 degrees.
        const f32 half = camera->XFovOrMag * 0.017453292f * 0.5f;
        setFOV((f32)(2.0 * std::atan(std::tan((double)half) / (double)camera->Aspect)));
    } else {
        IsOrthogonal = true;
        setAspectRatio(camera->Aspect);
        setMAG(camera->XFovOrMag / camera->Aspect);
    }
}

CCameraSceneNode::~CCameraSceneNode()
{
    if (TargetNode && !TargetHeldByTree)
        TargetNode->drop();
}

bool CCameraSceneNode::isAncestor(const scene::ISceneNode* node) const
{
    for (const scene::ISceneNode* p = getParent(); p; p = p->getParent())
        if (p == node)
            return true;
    return false;
}

// Call this once the camera is in its tree, since the parent chain decides about the reference.
void CCameraSceneNode::setTargetNode(scene::ISceneNode* node)
{
    // The camera itself or an ancestor outlives the camera's hold on its
    // target; holding either would keep the tree alive.
    const bool heldByTree = node && (node == this || isAncestor(node));
    // Grabbed before the old target is dropped, so setting the same node again cannot destroy it.
    if (node && !heldByTree)
        node->grab();
    if (TargetNode && !TargetHeldByTree)
        TargetNode->drop();
    TargetNode = node;
    TargetHeldByTree = heldByTree;
}

const c8* CCameraSceneNode::getUID() const
{
    const c8* id = Camera->Id.c_str();
    return id ? id : "";
}

scene::ESCENE_NODE_TYPE CCameraSceneNode::getType() const { return ESNT_COLLADA_CAMERA; }

void CCameraSceneNode::OnRegisterSceneNode()
{
    if (isVisible()) {
        if (TargetNode) {
            setTarget(TargetNode->getAbsolutePosition());
            updateAbsolutePosition(false);
        } else {
            // A point 100 units down the camera's own -Z, carried into world space.
            core::vector3d<f32> ahead(0, 0, -100);
            getAbsoluteTransformation().transformVect(ahead);
            setTarget(ahead);
        }
    }
    scene::CCameraSceneNode::OnRegisterSceneNode();
}

} // namespace collada
} // namespace zoz
