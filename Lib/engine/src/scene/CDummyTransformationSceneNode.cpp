/*
 * Keeps a transformation matrix and, when it is set, passes its position, rotation and scale on to
 * the node; clones receive both the matrix and the box.
 */
#include "CDummyTransformationSceneNode.h"

namespace zoz {
namespace scene {

CDummyTransformationSceneNode::CDummyTransformationSceneNode(s32 id)
    : IDummyTransformationSceneNode(id),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
{
    setAutomaticCulling(EAC_OFF);
}

void CDummyTransformationSceneNode::setRelativeTransformationMatrix(const core::CMatrix4<f32>& m)
{
    RelativeTransformationMatrix = m;
    // Elements 12 to 14 hold the translation of the matrix.
    setPosition(core::vector3d<f32>(m[12], m[13], m[14]));
    setRotation(quaternionFromMatrix(m));
    setScale(scaleFromMatrix(m));
}

ISceneNode* CDummyTransformationSceneNode::clone()
{
    CDummyTransformationSceneNode* nb = new CDummyTransformationSceneNode(ID);
    nb->cloneMembers(this);
    nb->RelativeTransformationMatrix = RelativeTransformationMatrix;
    nb->Box = Box;
    return nb;
}

} // namespace scene
} // namespace zoz
