#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

// Stand-in: the real one gives the selector its triangle queries
// (triangle count, triangles in a box or along a line).
/// Source of a node's triangles for collision queries.
class ITriangleSelector : public virtual IReferenceCounted
{
public:
    virtual ~ITriangleSelector() {}
};

// Stand-in: the real one gives the meta selector its list operations.
/// A selector made of other selectors.
class IMetaTriangleSelector : public ITriangleSelector
{
};

} // namespace scene
} // namespace zoz
