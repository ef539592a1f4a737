/*
 * Saves and restores the module chosen for each category of a modular skinned mesh, as one
 * enumeration attribute per category, named after it. Both directions run the base class first,
 * then add nothing when Mesh is another kind of mesh or the attribute object is null. Restoring
 * goes from literal to module id, so it depends on the mesh's module names.
 */
#include "CModularSkinnedMeshSceneNode.h"

#include "CColladaModularSkinnedMesh.h"
#include "IAttributes.h"

#include <vector>

namespace zoz {
namespace collada {

namespace {
const c8* const NOT_USED = "not used (-1)";
} // namespace

void CModularSkinnedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    CSkinnedMeshSceneNode::serializeAttributes(out, options);
    const scene::CColladaModularSkinnedMesh* mesh = dynamic_cast<const scene::CColladaModularSkinnedMesh*>(Mesh);
    if (!mesh || !out)
        return;
    for (s32 c = 0; c < mesh->getCategoryCount(); ++c) {
        std::vector<const c8*> literals;
        for (s32 m = 0; m < mesh->getCategoryModuleCount(c); ++m)
            literals.push_back(mesh->getModuleName(c, m));
        // This literal follows the module names, so with three modules it sits at index 3; the
        // null after it ends the list.
        literals.push_back(NOT_USED);
        literals.push_back(nullptr);
        out->addEnum(mesh->getCategoryName(c), mesh->getCurrentModuleId(c), literals.data());
    }
}

void CModularSkinnedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    CSkinnedMeshSceneNode::deserializeAttributes(in, options);
    scene::CColladaModularSkinnedMesh* mesh = dynamic_cast<scene::CColladaModularSkinnedMesh*>(Mesh);
    if (!mesh || !in)
        return;
    for (s32 c = 0; c < mesh->getCategoryCount(); ++c) {
        mesh->setCategoryModule(c, mesh->getModuleId(in->getAttributeAsEnumeration(mesh->getCategoryName(c))));
        prepareMaterial();
    }
}

scene::ESCENE_NODE_TYPE CModularSkinnedMeshSceneNode::getType() const { return ESNT_COLLADA_MODULAR_SKINNED_MESH; }

} // namespace collada
} // namespace zoz
