#pragma once

#include "IGUIMeshViewer.h"

namespace zoz {
namespace gui {

class CGUIMeshViewer : public IGUIMeshViewer {
public:
    CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIMeshViewer() override;

    void setMesh(scene::IAnimatedMesh* mesh) override;
    scene::IAnimatedMesh* getMesh() const override { return Mesh; }
    void setMaterial(const video::SMaterial& material) override { Material = material; }
    const video::SMaterial& getMaterial() const override { return Material; }

    bool OnEvent(const SEvent& event) override;
    void draw() override;

private:
    video::SMaterial Material;
    scene::IAnimatedMesh* Mesh;
};

} // namespace gui
} // namespace zoz
