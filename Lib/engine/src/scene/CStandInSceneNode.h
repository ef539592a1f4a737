#pragma once

// Stand-in: the base of the scene node kinds that are not built yet. Each
// keeps its name, constructor and type so the scene manager and the
// factories create it in its place, but draws nothing and has a unit box.

#include "ETerrainElements.h"
#include "ISceneNode.h"
#include "SColor.h"
#include "dimension2d.h"

#include <utility>

namespace zoz {
namespace gui {
class IGUIFont;
}
namespace io {
class IFileSystem;
class IReadFile;
}
namespace video {
class ITexture;
}
namespace scene {

class ISceneCollisionManager;

template <class Base, ESCENE_NODE_TYPE Type>
class CStandInSceneNode : public Base
{
public:
    template <class... Args>
    explicit CStandInSceneNode(Args&&... args)
        : Base(std::forward<Args>(args)...), Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return Type; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
