#pragma once

#include "IReferenceCounted.h"
#include "ESceneNodeAnimatorTypes.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class ISceneNode;
class ISceneNodeAnimator;

/// Creates animators by type or type name.
class ISceneNodeAnimatorFactory : public virtual IReferenceCounted
{
public:
    virtual ~ISceneNodeAnimatorFactory() {}

    /// A new animator (one reference for the caller), attached to the target
    /// when one is given; null for an unknown type.
    virtual ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) = 0;
    virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) = 0;

    virtual u32 getCreatableSceneNodeAnimatorTypeCount() const = 0;
    virtual ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 idx) const = 0;
    virtual const c8* getCreateableSceneNodeAnimatorTypeName(u32 idx) const = 0;
    virtual const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const = 0;
};

} // namespace scene
} // namespace zoz
