#pragma once

#include "zozTypes.h"

namespace zoz {
namespace video {

class IVideoDriver;
class SMaterial;

/// What a material renderer may ask of the driver that runs it.
class IMaterialRendererServices {
public:
    virtual ~IMaterialRendererServices() {}

    /// Sends the states every material shares (colours, shading, depth,
    /// culling, fog) for `material`, against the last applied one.
    virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                                      bool resetAllRenderstates) = 0;
    virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
    virtual bool setVertexShaderConstant(const c8* name, const f32* floats, int count) = 0;
    virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
    virtual bool setPixelShaderConstant(const c8* name, const f32* floats, int count) = 0;
    virtual IVideoDriver* getVideoDriver() = 0;
};

} // namespace video
} // namespace zoz
