/*
 * Declares a factory that maps node types and names to each other through one table and adds nodes
 * through the scene manager.
 */
#pragma once

#include "ISceneNodeFactory.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace scene {

class ISceneManager;

/// Makes the built-in node kinds through the scene manager's add operations.
class CDefaultSceneNodeFactory : public ISceneNodeFactory
{
public:
    explicit CDefaultSceneNodeFactory(ISceneManager* mgr);

    virtual ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = 0);
    virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = 0);
    virtual u32 getCreatableSceneNodeTypeCount() const;
    virtual ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 idx) const;
    virtual const c8* getCreateableSceneNodeTypeName(u32 idx) const;
    virtual const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const;

private:
    struct SSceneNodeTypePair
    {
        ESCENE_NODE_TYPE Type;
        core::stringc TypeName;
    };

    ESCENE_NODE_TYPE getTypeFromName(const c8* name) const;

    // Filled in the constructor and left alone afterwards, so indices and name pointers stay
    // stable.
    core::array<SSceneNodeTypePair> SupportedSceneNodeTypes;
    // Not grabbed here, so it must stay alive while nodes are being added.
    ISceneManager* Manager;
};

} // namespace scene
} // namespace zoz
