#pragma once

#include "CColladaDatabase.h"
#include "CLightSceneNode.h"

namespace zoz {
namespace collada {

struct SLight;

/// A light of a Collada scene, described once from its record.
class CLightSceneNode : public scene::CLightSceneNode, public IObject {
public:
    CLightSceneNode(const CColladaDatabase& database, const SLight* light);

    const c8* getUID() const override;
    const SLight* getLightID() const { return Light; }

private:
    const SLight* Light;
};

} // namespace collada
} // namespace zoz
