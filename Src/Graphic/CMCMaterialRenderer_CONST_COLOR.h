#pragma once

#include "CCommonGLMaterialRenderer.h"

namespace zoz {
namespace video {

/// Draws geometry in one constant colour taken from the material's ambient
/// colour, alpha blended. Registered as "MC_EMT_CONST_COLOR".
class CMCMaterialRenderer_CONST_COLOR : public CCommonGLMaterialRenderer {
public:
    explicit CMCMaterialRenderer_CONST_COLOR(CCommonGLDriver* driver) : CCommonGLMaterialRenderer(driver) {}
    ~CMCMaterialRenderer_CONST_COLOR() override;

    void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    bool isTransparent() const override { return false; }
    u32 getVertexAttributeMask() const override { return 1; }

private:
    /// A 1 x 1 white texture kept bound while the material is set: GL runs the
    /// texture combiner only on a unit with a complete texture.
    GLuint WhiteTexture = 0;
};

} // namespace video
} // namespace zoz
