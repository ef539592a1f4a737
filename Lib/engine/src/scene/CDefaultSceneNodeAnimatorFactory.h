/*
 * Declares a factory that creates animators by enum value or name and lists the types it can make,
 * by index.
 */
#pragma once

#include "ISceneNodeAnimatorFactory.h"

namespace zoz {
namespace gui {
class ICursorControl;
}
namespace scene {

class ISceneManager;

/// Makes the stock and camera control animators by type.
class CDefaultSceneNodeAnimatorFactory : public ISceneNodeAnimatorFactory
{
public:
    CDefaultSceneNodeAnimatorFactory(ISceneManager* mgr, gui::ICursorControl* crs);
    virtual ~CDefaultSceneNodeAnimatorFactory();

    virtual ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target);
    virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target);
    virtual u32 getCreatableSceneNodeAnimatorTypeCount() const;
    virtual ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 idx) const;
    virtual const c8* getCreateableSceneNodeAnimatorTypeName(u32 idx) const;
    virtual const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const;

private:
    // Stored without a grab, so the manager has to outlive the factory's use of it.
    ISceneManager* Manager;
    // Grabbed in the constructor and dropped in the destructor; may be null.
    gui::ICursorControl* CursorControl;
};

} // namespace scene
} // namespace zoz
