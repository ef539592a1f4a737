#pragma once

#include "EDriverFeatures.h"
#include "zozTypes.h"

#include <GLES/gl.h>

#include <bitset>

namespace zoz {
namespace video {

/// Reads the graphics library's version and extension list once, keeps the
/// device limits and the selected texture units, and answers queryFeature.
class CCommonGLExtensionHandler {
public:
    /// Indices of the extension table that the renderer reads.
    enum EExtension {
        ZOZ_ARB_multisample = 29,
        ZOZ_ARB_point_sprite = 34,
        ZOZ_ARB_texture_non_power_of_two = 50,
        ZOZ_EXT_framebuffer_object = 100,
        ZOZ_EXT_packed_depth_stencil = 114,
        ZOZ_EXT_texture_filter_anisotropic = 143,
        ZOZ_OES_framebuffer_object = 312,
        ZOZ_OES_matrix_palette = 314,
        ZOZ_OES_point_sprite = 316,
        ZOZ_OES_texture_npot = 339,
        ZOZ_OES_packed_depth_stencil = 345,
        ZOZ_EXTENSION_COUNT = 357
    };

    CCommonGLExtensionHandler();

    /// Reads GL_VERSION, GL_EXTENSIONS and the device limits.
    void initExtensions(bool stencilBuffer);
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const;

    /// Whether the extension list named the extension of this table index.
    bool hasExtension(u32 index) const { return index < ZOZ_EXTENSION_COUNT && FeatureAvailable[index]; }

    /// Version as 100 x major + ceil(10 x fraction) from a GL_VERSION text.
    static u32 parseVersion(const char* text);
    /// Sets the bits of the names in an extension list (a name counts only
    /// when a blank follows it).
    void parseExtensions(const char* text);
    /// The table name of an index (null outside the table).
    static const char* extensionName(u32 index);

    static const bool MultiTextureExtension = true;

    bool StencilBuffer = false;
    bool MultisampleExtension = false;
    bool AnisotropyExtension = false;
    u32 MaxTextureUnits = 1;
    u32 MaxLights = 1;
    u32 MaxIndices = 0xFFFF;
    f32 MaxAnisotropy = 1.0f;
    u32 MaxUserClipPlanes = 0;
    u32 MaxPaletteMatrices = 0;
    u32 MaxVertexUnits = 0;
    u32 Version = 0;
    u32 Reserved = 0;
    /// GL_TEXTURE0 + the unit last given to glActiveTexture / glClientActiveTexture.
    u32 ActiveTexture = GL_TEXTURE0;
    u32 ClientActiveTexture = GL_TEXTURE0;
    std::bitset<ZOZ_EXTENSION_COUNT> FeatureAvailable;
};

} // namespace video
} // namespace zoz
