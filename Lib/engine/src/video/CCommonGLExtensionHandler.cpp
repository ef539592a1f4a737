/*
 * Reads the version, extension list and limits of the GL driver into members and answers feature
 * questions from them. initExtensions does the reading and needs a current GL context; it has
 * parseVersion and parseExtensions take the driver's strings apart, then queries the limits, some
 * of which depend on the extensions found. queryFeature only looks at the stored bits, so its
 * answers about optional features mean something only after initExtensions has run.
 */
#include "CCommonGLExtensionHandler.h"

#include "os.h"

#include <GLES/glext.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zoz {
namespace video {

namespace {

// The extension names the renderer reads, by their table index. Nothing reads
// the other entries of the table, so they are left unnamed.
struct SExtensionName {
    u32 Index;
    const char* Name;
};

// Searched from front to back, so the order is free. An extension without a row here is never
// detected, even if the driver reports it.
const SExtensionName kExtensionNames[] = {
    {CCommonGLExtensionHandler::ZOZ_ARB_multisample, "GL_ARB_multisample"},
    {CCommonGLExtensionHandler::ZOZ_ARB_point_sprite, "GL_ARB_point_sprite"},
    {CCommonGLExtensionHandler::ZOZ_ARB_texture_non_power_of_two, "GL_ARB_texture_non_power_of_two"},
    {CCommonGLExtensionHandler::ZOZ_EXT_framebuffer_object, "GL_EXT_framebuffer_object"},
    {CCommonGLExtensionHandler::ZOZ_EXT_packed_depth_stencil, "GL_EXT_packed_depth_stencil"},
    {CCommonGLExtensionHandler::ZOZ_EXT_texture_filter_anisotropic, "GL_EXT_texture_filter_anisotropic"},
    {CCommonGLExtensionHandler::ZOZ_OES_framebuffer_object, "GL_OES_framebuffer_object"},
    {CCommonGLExtensionHandler::ZOZ_OES_matrix_palette, "GL_OES_matrix_palette"},
    {CCommonGLExtensionHandler::ZOZ_OES_point_sprite, "GL_OES_point_sprite"},
    {CCommonGLExtensionHandler::ZOZ_OES_texture_npot, "GL_OES_texture_npot"},
    {CCommonGLExtensionHandler::ZOZ_OES_packed_depth_stencil, "GL_OES_packed_depth_stencil"},
};

// Extensions whose absence changes what the renderer can do on this device.
const u32 kWantedExtensions[] = {
    CCommonGLExtensionHandler::ZOZ_OES_framebuffer_object,
    CCommonGLExtensionHandler::ZOZ_OES_point_sprite,
    CCommonGLExtensionHandler::ZOZ_OES_texture_npot,
    CCommonGLExtensionHandler::ZOZ_OES_packed_depth_stencil,
    CCommonGLExtensionHandler::ZOZ_OES_matrix_palette,
};

// A query that GL rejects leaves v untouched, so the result is then 0.
GLint getInteger(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

} // namespace

CCommonGLExtensionHandler::CCommonGLExtensionHandler() {}

// Returns null for an index without a row. initExtensions appends the result to a string, so each
// entry of kWantedExtensions needs a row in the table.
const char* CCommonGLExtensionHandler::extensionName(u32 index)
{
    for (const SExtensionName& e : kExtensionNames)
        if (e.Index == index)
            return e.Name;
    return nullptr;
}

// Turns a version text into 100 * major plus the first decimal, with 0 for a null, empty or
// dotless text. "OpenGL ES-CM 1.0" gives 100.
u32 CCommonGLExtensionHandler::parseVersion(const char* text)
{
    if (!text || !text[0])
        return 0;
    // Searching from the second character guarantees that there is one before the dot, where the
    // number is taken to start.
    const char* dot = std::strchr(text + 1, '.');
    if (!dot)
        return 0;
    const char* start = dot - 1;
    // The number ends at the first blank after the dot, so vendor text behind it is ignored.
    const char* blank = std::strchr(dot, ' ');
    std::string piece = blank ? std::string(start, blank) : std::string(start);

    // An optional '-', digits, a '.' and further digits, an optional exponent.
    const char* p = piece.c_str();
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    f32 v = 0.f;
    while (*p >= '0' && *p <= '9')
        v = v * 10.f + static_cast<f32>(*p++ - '0');
    if (*p == '.') {
        ++p;
        f32 scale = 0.1f;
        while (*p >= '0' && *p <= '9') {
            v += scale * static_cast<f32>(*p++ - '0');
            scale *= 0.1f;
        }
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool expNeg = false;
        if (*p == '-') {
            expNeg = true;
            ++p;
        }
        int e = 0;
        while (*p >= '0' && *p <= '9')
            e = e * 10 + (*p++ - '0');
        v *= std::pow(10.f, static_cast<f32>(expNeg ? -e : e));
    }
    if (negative)
        v = -v;
    const f32 whole = std::floor(v);
    // Rounding up puts any fraction above zero over the whole hundred, which is what the check in
    // initExtensions depends on.
    return static_cast<u32>(100.f * whole + std::ceil((v - whole) * 10.f));
}

// Sets a bit for each known word and never clears one. Consecutive blanks give a word of length 0,
// which matches no name.
void CCommonGLExtensionHandler::parseExtensions(const char* text)
{
    if (!text)
        return;
    const char* p = text;
    while (*p) {
        const char* blank = std::strchr(p, ' ');
        if (!blank)
            break; // a last word without a blank after it is not examined
        const size_t len = static_cast<size_t>(blank - p);
        for (const SExtensionName& e : kExtensionNames) {
            // The length must match too, otherwise a longer name that begins with a known one
            // would be accepted.
            if (std::strlen(e.Name) == len && std::strncmp(e.Name, p, len) == 0) {
                FeatureAvailable.set(e.Index);
                break;
            }
        }
        p = blank + 1;
    }
}

void CCommonGLExtensionHandler::initExtensions(bool stencilBuffer)
{
    Version = parseVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Catches version 1.0, which is 100, and also the 0 of an unreadable version text. It only
    // logs; the set-up continues.
    if (Version <= 100)
        os::Printer::log("OpenGL|ES driver version is not 1.1 or better.", ELL_WARNING);
    else
        os::Printer::log("OpenGL|ES driver version is 1.1 or better.", ELL_INFORMATION);

    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ext) {
        // The list is examined word by word up to the last blank; a list that
        // does not end in a blank gets one, so its last extension is read too.
        std::string list(ext);
        if (!list.empty() && list.back() != ' ')
            list += ' ';
        parseExtensions(list.c_str());
    }
    // These messages are for information only. The bits must already be filled in by
    // parseExtensions at this point.
    for (u32 idx : kWantedExtensions) {
        if (!FeatureAvailable[idx]) {
            std::string msg = std::string("Missing GL extension: ") + extensionName(idx);
            os::Printer::log(msg.c_str(), ELL_INFORMATION);
        }
    }

    StencilBuffer = stencilBuffer;
    MultisampleExtension = FeatureAvailable[ZOZ_ARB_multisample];
    AnisotropyExtension = FeatureAvailable[ZOZ_EXT_texture_filter_anisotropic];

    const GLint units = getInteger(GL_MAX_TEXTURE_UNITS);
    // Held between 1 and 4, as the driver has four texture matrices: 8 units become 4, and a
    // failed query, which gives 0, becomes 1.
    MaxTextureUnits = units < 1 ? 1u : (units > 4 ? 4u : static_cast<u32>(units));
    MaxLights = static_cast<u32>(getInteger(GL_MAX_LIGHTS));
    MaxUserClipPlanes = static_cast<u32>(getInteger(GL_MAX_CLIP_PLANES));
    if (AnisotropyExtension) {
        // Starts at 1, meaning no anisotropy, in case the query leaves it unchanged.
        GLfloat a = 1.f;
        glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT */, &a);
        MaxAnisotropy = a;
    }
    // The palette limits are valid queries only with the extension; without it both are 0.
    if (FeatureAvailable[ZOZ_OES_matrix_palette]) {
        MaxPaletteMatrices = static_cast<u32>(getInteger(GL_MAX_PALETTE_MATRICES_OES));
        MaxVertexUnits = static_cast<u32>(getInteger(GL_MAX_VERTEX_UNITS_OES));
    } else {
        MaxPaletteMatrices = 0;
        MaxVertexUnits = 0;
    }
}

// The first group is reported as present without a check. The others accept either the desktop or
// the OES name of the extension, and a feature not listed counts as unavailable.
bool CCommonGLExtensionHandler::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    switch (feature) {
    case EVDF_RENDER_TO_TARGET:
    case EVDF_MULTITEXTURE:
    case EVDF_BILINEAR_FILTER:
    case EVDF_MIP_MAP:
    case EVDF_VERTEX_BUFFER_OBJECT:
        return true;
    case EVDF_TEXTURE_NPOT:
        return FeatureAvailable[ZOZ_ARB_texture_non_power_of_two] || FeatureAvailable[ZOZ_OES_texture_npot];
    case EVDF_FRAMEBUFFER_OBJECT:
        return FeatureAvailable[ZOZ_EXT_framebuffer_object] || FeatureAvailable[ZOZ_OES_framebuffer_object];
    default:
        return false;
    }
}

} // namespace video
} // namespace zoz
