#pragma once

#include "IMesh.h"

namespace zoz {
namespace scene {

/// Kinds of animated meshes; the containers only store and return it.
enum E_ANIMATED_MESH_TYPE {
    EAMT_UNKNOWN = 0,
    EAMT_MD2,
    EAMT_MD3,
    EAMT_OBJ,
    EAMT_BSP,
    EAMT_3DS,
    EAMT_MY3D,
    EAMT_LMTS,
    EAMT_CSM,
    EAMT_OCT,
    EAMT_SKINNED
};

/// A mesh with one static mesh per frame.
class IAnimatedMesh : public IMesh
{
public:
    virtual u32 getFrameCount() const = 0;
    /// The mesh of a frame; detail, start and end are hints some kinds use.
    virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1,
                           s32 endFrameLoop = -1) = 0;
    virtual E_ANIMATED_MESH_TYPE getMeshType() const { return EAMT_UNKNOWN; }
    virtual core::stringc getUserProperty() const { return UserProperty; }

protected:
    core::stringc UserProperty;
};

} // namespace scene
} // namespace zoz
