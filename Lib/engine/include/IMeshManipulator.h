#pragma once

#include "IReferenceCounted.h"
#include "IAnimatedMesh.h"
#include "SColor.h"
#include "matrix4.h"
#include "zozMath.h"
#include "vector2d.h"
#include "vector3d.h"

namespace zoz {
namespace scene {

class IMesh;
class IMeshBuffer;
struct SMesh;
struct SAnimatedMesh;

/// Edits meshes in place and makes converted copies of them. Buffers are read
/// as 16-bit triangle lists; indices after the last complete triangle are
/// ignored, and a triangle with an index past its buffer's vertices is left
/// alone. Null meshes and buffers are ignored (the creators return null).
class IMeshManipulator : public virtual IReferenceCounted
{
public:
    /// Reverses the winding of every triangle (swaps its second and third index).
    virtual void flipSurfaces(IMesh* mesh) const = 0;
    /// Sets the alpha of every vertex colour to the low 8 bits of alpha.
    virtual void setVertexColorAlpha(IMesh* mesh, s32 alpha) const = 0;
    virtual void setVertexColors(IMesh* mesh, video::SColor color) const = 0;
    /// Face normals (the last triangle of a vertex wins), or smooth normals
    /// summed over shared indices, optionally weighted by the corner angles.
    virtual void recalculateNormals(IMesh* mesh, bool smooth = false, bool angleWeighted = false) const = 0;
    virtual void recalculateNormals(IMeshBuffer* buffer, bool smooth = false, bool angleWeighted = false) const = 0;
    /// Scales the positions and rebuilds the boxes.
    virtual void scale(IMesh* mesh, const core::vector3df& factor) const = 0;
    virtual void scale(IMeshBuffer* buffer, const core::vector3df& factor) const = 0;
    void scaleMesh(IMesh* mesh, const core::vector3df& factor) const { scale(mesh, factor); }
    /// Layer 1 scales the first texture coordinates, any other layer the second
    /// ones of two-coordinate buffers.
    virtual void scaleTCoords(IMesh* mesh, const core::vector2df& factor, u32 layer = 1) const = 0;
    virtual void scaleTCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 layer = 1) const = 0;
    /// Transforms positions and (normalised) normals and rebuilds the boxes.
    virtual void transform(IMesh* mesh, const core::matrix4& m) const = 0;
    virtual void transform(IMeshBuffer* buffer, const core::matrix4& m) const = 0;
    void transformMesh(IMesh* mesh, const core::matrix4& m) const { transform(mesh, m); }
    /// A copy of every buffer of the three fixed vertex layouts.
    virtual SMesh* createMeshCopy(IMesh* mesh) const = 0;
    /// First texture coordinates projected on the plane each triangle faces most.
    virtual void makePlanarTextureMapping(IMesh* mesh, f32 resolution) const = 0;
    /// A copy over tangent vertices, one vertex per index, with tangents and binormals.
    virtual SMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals = false, bool smooth = false,
                                          bool angleWeighted = false) const = 0;
    /// A copy over two-coordinate vertices, one vertex per index.
    virtual SMesh* createMeshWith2TCoords(IMesh* mesh) const = 0;
    /// A copy in which every triangle has its own three vertices.
    virtual SMesh* createMeshUniquePrimitives(IMesh* mesh) const = 0;
    /// A copy in which vertices equal within the tolerance are merged.
    virtual SMesh* createMeshWelded(IMesh* mesh, f32 tolerance) const = 0;
    virtual s32 getPolyCount(IMesh* mesh) const = 0;
    virtual s32 getPolyCount(IAnimatedMesh* mesh) const = 0;
    /// A one-frame animated mesh holding the mesh (no frame for null).
    virtual SAnimatedMesh* createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN) const = 0;
    virtual ~IMeshManipulator() {}
};

} // namespace scene
} // namespace zoz
