#pragma once

#include "IReferenceCounted.h"
#include "aabbox3d.h"
#include "line3d.h"
#include "matrix4.h"
#include "triangle3d.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

/// Source of a node's triangles for collision queries: all of them, those near
/// a box or those near a segment, each time transformed into the caller's space.
/// A query never writes more than arraySize triangles and always sets
/// outTriangleCount; a null transform stands for the identity.
class ITriangleSelector : public virtual IReferenceCounted
{
public:
    virtual ~ITriangleSelector() {}

    /// How many triangles the query for all can return.
    virtual s32 getTriangleCount() const = 0;

    /// Every triangle.
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::matrix4* transform = 0) const = 0;

    /// The triangles near the box (given in the caller's space).
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const = 0;

    /// The triangles near the segment (given in the caller's space).
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::line3d<f32>& line, const core::matrix4* transform = 0) const = 0;
};

/// A selector made of other selectors that answers as one.
class IMetaTriangleSelector : public ITriangleSelector
{
public:
    /// Appends and grabs the selector; null is ignored, a selector may be listed twice.
    virtual void addTriangleSelector(ITriangleSelector* toAdd) = 0;
    /// Drops the first entry equal to the selector; false when it is not listed.
    virtual bool removeTriangleSelector(ITriangleSelector* toRemove) = 0;
    /// Drops every member.
    virtual void removeAllTriangleSelectors() = 0;
};

} // namespace scene
} // namespace zoz
