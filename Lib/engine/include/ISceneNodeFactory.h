#pragma once

#include "IReferenceCounted.h"
#include "ESceneNodeTypes.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class ISceneNode;

/// Creates scene nodes by type code or type name.
class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
    virtual ~ISceneNodeFactory() {}

    /// A node of the type under the parent (the root when null), owned by
    /// the parent; null for a type the factory cannot make.
    virtual ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = 0) = 0;
    virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = 0) = 0;

    virtual u32 getCreatableSceneNodeTypeCount() const = 0;
    /// The type at an index; ESNT_UNKNOWN past the count.
    virtual ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 idx) const = 0;
    /// The name at an index; null past the count.
    virtual const c8* getCreateableSceneNodeTypeName(u32 idx) const = 0;
    /// The name of a type; null when the factory does not know it.
    virtual const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const = 0;
};

} // namespace scene
} // namespace zoz
