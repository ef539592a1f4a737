#pragma once

// The shared material of a Collada scene: an engine material built from a
// material record and its effect, cached per scene root.

#include "CColladaDatabase.h"
#include "SMaterial.h"

namespace zoz {
namespace collada {

struct SMaterial;

class CMaterial : public IReferenceCounted, public IObject {
public:
    CMaterial(const CColladaDatabase& database, const SMaterial* record);
    ~CMaterial() override;

    /// Fills the engine material from the record and its effect.
    void prepareMaterial(IRootSceneNode* root);

    /// Layer 0 takes the image object's current texture when it changed.
    void refreshImageList();

    const SMaterial* getRecord() const { return Record; }
    CImage* getImageObject() const { return ImageObject; }

    video::SMaterial Material;

private:
    CImage* ImageObject;
    const SMaterial* Record;
};

} // namespace collada
} // namespace zoz
