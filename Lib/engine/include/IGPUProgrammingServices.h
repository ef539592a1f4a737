/*
 * Declares how a caller hands shader programs to a video driver, as source text, as file names or
 * as open read files. The entry points come in two groups: one takes just the two programs, the
 * other adds an entry point name and a compile target for each. All of them end with the same
 * callback, base material and user data, and return an s32. Every entry point is pure virtual, so
 * a concrete driver has to implement even the ones it turns down.
 */
#pragma once

#include "EMaterialTypes.h"
#include "zozTypes.h"

namespace zoz {
namespace io { class IReadFile; }
namespace video {

// A forward declaration is enough while only pointers are passed; code that calls into the
// callback needs the full definition.
class IShaderConstantSetCallBack;

enum E_VERTEX_SHADER_TYPE {
    EVST_VS_1_1 = 0,
    EVST_VS_2_0,
    EVST_VS_2_a,
    EVST_VS_3_0
};

// Numbered separately from the vertex targets: 2_0 is 4 here but 1 there, so a number from one
// enum must not be reused for the other. Inserting a value in the middle shifts all later ones.
enum E_PIXEL_SHADER_TYPE {
    EPST_PS_1_1 = 0,
    EPST_PS_1_2,
    EPST_PS_1_3,
    EPST_PS_1_4,
    EPST_PS_2_0,
    EPST_PS_2_a,
    EPST_PS_2_b,
    EPST_PS_3_0
};

/// Shader-material entry points. The fixed-function drivers of this engine
/// refuse every one of them.
class IGPUProgrammingServices {
public:
    virtual ~IGPUProgrammingServices() {}

    virtual s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                  IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                  s32 userData) = 0;
    // Overloaded with the file name form on the program arguments alone. Passing a bare null for
    // both programs is ambiguous and does not compile; cast one of them to the intended pointer
    // type.
    virtual s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;
    virtual s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                           const c8* pixelShaderProgramFileName,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;
    // Program text and entry point name are both const c8*, so the compiler accepts them swapped;
    // keep the order program, entry point, target for each stage.
    virtual s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                           E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
                                           const c8* pixelShaderEntryPointName,
                                           E_PIXEL_SHADER_TYPE psCompileTarget,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;
    virtual s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                                    const c8* vertexShaderEntryPointName,
                                                    E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                    const c8* pixelShaderProgramFileName,
                                                    const c8* pixelShaderEntryPointName,
                                                    E_PIXEL_SHADER_TYPE psCompileTarget,
                                                    IShaderConstantSetCallBack* callback,
                                                    E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;
    // Only the two program arguments differ from the file name overload; the entry point names
    // remain strings, so they do not help to select an overload.
    virtual s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                    const c8* vertexShaderEntryPointName,
                                                    E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                    io::IReadFile* pixelShaderProgram,
                                                    const c8* pixelShaderEntryPointName,
                                                    E_PIXEL_SHADER_TYPE psCompileTarget,
                                                    IShaderConstantSetCallBack* callback,
                                                    E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;
};

} // namespace video
} // namespace zoz
