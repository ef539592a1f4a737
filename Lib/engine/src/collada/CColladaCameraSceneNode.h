#pragma once

#include "CCameraSceneNode.h"
#include "CColladaDatabase.h"

namespace zoz {
namespace collada {

struct SCamera;

/// The camera of a Collada scene: projection from its record, up vector from
/// the document's up axis, looking at its target node or down its own -Z.
class CCameraSceneNode : public scene::CCameraSceneNode, public IObject {
public:
    CCameraSceneNode(const CColladaDatabase& database, const SCamera* camera);
    ~CCameraSceneNode() override;

    void OnRegisterSceneNode() override;
    const c8* getUID() const override;
    scene::ESCENE_NODE_TYPE getType() const override;
    const scene::ISceneNode* getTargetNode() const override { return TargetNode; }
    scene::ISceneNode* getTargetNode() override { return TargetNode; }
    /// Replaces the target node (grabbing the new, dropping the old).
    void setTargetNode(scene::ISceneNode* node);
    const SCamera* getCameraRecord() const { return Camera; }

private:
    bool isAncestor(const scene::ISceneNode* node) const;

    scene::ISceneNode* TargetNode;
    /// The target is an ancestor of the camera and is not referenced.
    bool TargetHeldByTree;
    const SCamera* Camera;
};

} // namespace collada
} // namespace zoz
