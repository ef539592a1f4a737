#pragma once

#include "IMeshManipulator.h"

namespace zoz {
namespace scene {

/// The engine's mesh manipulator; it keeps no state. The video driver makes
/// one and hands it out.
class CMeshManipulator : public IMeshManipulator
{
public:
    void flipSurfaces(IMesh* mesh) const override;
    void setVertexColorAlpha(IMesh* mesh, s32 alpha) const override;
    void setVertexColors(IMesh* mesh, video::SColor color) const override;
    void recalculateNormals(IMesh* mesh, bool smooth = false, bool angleWeighted = false) const override;
    void recalculateNormals(IMeshBuffer* buffer, bool smooth = false, bool angleWeighted = false) const override;
    void scale(IMesh* mesh, const core::vector3df& factor) const override;
    void scale(IMeshBuffer* buffer, const core::vector3df& factor) const override;
    void scaleTCoords(IMesh* mesh, const core::vector2df& factor, u32 layer = 1) const override;
    void scaleTCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 layer = 1) const override;
    void transform(IMesh* mesh, const core::matrix4& m) const override;
    void transform(IMeshBuffer* buffer, const core::matrix4& m) const override;
    SMesh* createMeshCopy(IMesh* mesh) const override;
    void makePlanarTextureMapping(IMesh* mesh, f32 resolution) const override;
    SMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals = false, bool smooth = false,
                                  bool angleWeighted = false) const override;
    SMesh* createMeshWith2TCoords(IMesh* mesh) const override;
    SMesh* createMeshUniquePrimitives(IMesh* mesh) const override;
    SMesh* createMeshWelded(IMesh* mesh, f32 tolerance) const override;
    s32 getPolyCount(IMesh* mesh) const override;
    s32 getPolyCount(IAnimatedMesh* mesh) const override;
    SAnimatedMesh* createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN) const override;

    /// The tangent space of corner P of the triangle P, Q, R: the face normal
    /// (first), the tangent (second) and the binormal (third), made right-handed.
    static void calculateTangents(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
                                  const core::vector3df& vt1, const core::vector3df& vt2,
                                  const core::vector3df& vt3, const core::vector2df& tc1,
                                  const core::vector2df& tc2, const core::vector2df& tc3);
};

} // namespace scene
} // namespace zoz
