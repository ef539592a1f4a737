#pragma once

#include "ITriangleSelector.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

class IMesh;
class ISceneNode;

/// Every triangle of a mesh, kept in the mesh's own space and handed out
/// through the node's absolute transformation. Box and segment queries are not
/// restricted: they return what the query for all returns.
class CTriangleSelector : public ITriangleSelector
{
public:
    /// Copies the mesh's triangles; the node (not grabbed) must outlive the selector.
    CTriangleSelector(const IMesh* mesh, const ISceneNode* node);
    /// An empty selector bound to a node.
    explicit CTriangleSelector(const ISceneNode* node);

    s32 getTriangleCount() const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = 0) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::line3d<f32>& line, const core::matrix4* transform = 0) const override;

    /// Appends the triangles of every buffer of the mesh, each buffer read as a
    /// triangle list, corners in reversed index order (third, second, first).
    /// A triangle with an index past its buffer's vertices is left out.
    static void collectTriangles(const IMesh* mesh, core::array<core::triangle3df>& out);

    /// The transform (identity when null) times the node's absolute transformation.
    static core::matrix4 queryMatrix(const core::matrix4* transform, const ISceneNode* node);

protected:
    const ISceneNode* SceneNode;
    mutable core::array<core::triangle3df> Triangles;
};

} // namespace scene
} // namespace zoz
