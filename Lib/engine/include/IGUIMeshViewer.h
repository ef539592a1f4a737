#pragma once

// A framed rectangle in which an animated mesh plays at 50 frames per
// second, drawn with one material through the driver's current view and
// projection.

#include "IGUIElement.h"
#include "SMaterial.h"

namespace zoz {
namespace scene {
class IAnimatedMesh;
}
namespace gui {

class IGUIMeshViewer : public IGUIElement {
public:
    IGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_MESH_VIEWER, environment, parent, id, rectangle)
    {
    }

    /// The mesh to show (held); null shows only the frame.
    virtual void setMesh(scene::IAnimatedMesh* mesh) = 0;
    virtual scene::IAnimatedMesh* getMesh() const = 0;
    /// The material every buffer of the mesh is drawn with.
    virtual void setMaterial(const video::SMaterial& material) = 0;
    virtual const video::SMaterial& getMaterial() const = 0;
};

} // namespace gui
} // namespace zoz
