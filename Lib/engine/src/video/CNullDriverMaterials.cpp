// The material renderer list, material attributes and the shader-material
// entry points of the null driver.

#include "CNullDriver.h"

#include "CAttributes.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "os.h"

#include <cstring>
#include <vector>

namespace zoz {
namespace video {

// Appends the renderer and returns its index, which is also the material type that selects it.
// Registration order therefore decides which type a renderer serves. The same renderer may be
// added several times and is then grabbed once per entry. A null renderer adds nothing and gives
// -1.
s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
    if (!renderer)
        return -1;
    SMaterialRendererEntry entry;
    entry.Renderer = renderer;
    // Without a name, an entry whose index falls in the built-in range takes the built-in name of
    // that index; the size is read before the push, so it equals the new entry's index. Later
    // entries keep the name they were constructed with.
    if (name)
        entry.Name = name;
    else if (MaterialRenderers.size() < BUILT_IN_MATERIAL_TYPE_COUNT)
        entry.Name = sBuiltInMaterialTypeNames[MaterialRenderers.size()];
    MaterialRenderers.push_back(entry);
    renderer->grab();
    return static_cast<s32>(MaterialRenderers.size()) - 1;
}

// For a renderer made just for the list: the list's grab and this drop cancel out, so the list
// ends up with the only reference the caller had. The pointer must not be used afterwards unless
// another reference is held.
s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
    const s32 idx = addMaterialRenderer(renderer);
    if (renderer)
        renderer->drop();
    return idx;
}

// The pointer is lent without a grab, and an index past the end gives null.
// drawStencilShadowVolume looks up the last material's renderer this way.
IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 idx)
{
    return idx < MaterialRenderers.size() ? MaterialRenderers[idx].Renderer : nullptr;
}

u32 CNullDriver::getMaterialRendererCount() const { return static_cast<u32>(MaterialRenderers.size()); }

// The text belongs to the entry, so the pointer holds only until that entry is renamed or the list
// changes.
const c8* CNullDriver::getMaterialRendererName(u32 idx) const
{
    return idx < MaterialRenderers.size() ? MaterialRenderers[idx].Name.c_str() : nullptr;
}

void CNullDriver::setMaterialRendererName(s32 idx, const c8* name)
{
    // Comparing as signed numbers also turns away negative indices such as the -1 of a failed add.
    // Built-in names stay fixed because createAttributesFromMaterial writes them and
    // fillMaterialStructureFromAttributes searches for them; a renamed built-in type would no
    // longer be found.
    if (idx < static_cast<s32>(BUILT_IN_MATERIAL_TYPE_COUNT) || idx >= static_cast<s32>(MaterialRenderers.size()))
        return;
    MaterialRenderers[idx].Name = name ? name : "";
}

// One drop per entry balances one grab per entry, so a renderer listed seven times is dropped
// seven times and goes with the last one, unless someone else still holds it.
void CNullDriver::deleteMaterialRenders()
{
    for (SMaterialRendererEntry& e : MaterialRenderers)
        if (e.Renderer)
            e.Renderer->drop();
    MaterialRenderers.clear();
}

namespace {

// Shared by the writer and the reader below, so that both use the same attribute name for each of
// the four texture layers.
const c8* const kTextureNames[] = {"Texture1", "Texture2", "Texture3", "Texture4"};

} // namespace

// Returns a new attribute set that the caller has to drop. Each name written here is read back
// under the same spelling in fillMaterialStructureFromAttributes, so a change to one has to be
// made in the other.
io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
    io::CAttributes* attr = new io::CAttributes(this);

    attr->addEnum("Type", material.MaterialType, sBuiltInMaterialTypeNames);
    attr->addColor("Ambient", material.AmbientColor);
    attr->addColor("Diffuse", material.DiffuseColor);
    attr->addColor("Emissive", material.EmissiveColor);
    attr->addColor("Specular", material.SpecularColor);
    attr->addFloat("Shininess", material.Shininess);
    attr->addFloat("Param1", material.MaterialTypeParam);
    attr->addFloat("Param2", material.MaterialTypeParam2);
    for (u32 i = 0; i < 4; ++i)
        attr->addTexture(kTextureNames[i], material.getTexture(i));
    attr->addBool("Wireframe", material.getFlag(EMF_WIREFRAME));
    attr->addBool("GouraudShading", material.getFlag(EMF_GOURAUD_SHADING));
    attr->addBool("Lighting", material.getFlag(EMF_LIGHTING));
    attr->addBool("ZWriteEnable", material.getFlag(EMF_ZWRITE_ENABLE));
    attr->addBool("ZBuffer", material.getFlag(EMF_ZBUFFER));
    // The compare function sits in the low three bits of ZBuffer and is stored as a number, apart
    // from the on/off flag.
    attr->addInt("ZBufferFunc", static_cast<s32>(material.ZBuffer & 7));
    attr->addBool("BackfaceCulling", material.getFlag(EMF_BACK_FACE_CULLING));
    attr->addBool("FrontfaceCulling", material.getFlag(EMF_FRONT_FACE_CULLING));
    attr->addBool("FogEnable", material.getFlag(EMF_FOG_ENABLE));
    attr->addBool("NormalizeNormals", material.getFlag(EMF_NORMALIZE_NORMALS));
    return attr;
}

// Overwrites the material with what the attributes hold; a null attr leaves it untouched.
void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attr)
{
    if (!attr)
        return;

    // Type 0 stands when no renderer has the stored name. With duplicate names the lowest index
    // wins, as the search stops at the first match.
    outMaterial.setMaterialType(static_cast<E_MATERIAL_TYPE>(0));
    // The type is matched by name against the renderers registered in this driver, not by a stored
    // number.
    const core::stringc name = attr->getAttributeAsString("Type");
    for (u32 i = 0; i < MaterialRenderers.size(); ++i) {
        if (name == MaterialRenderers[i].Name.c_str()) {
            outMaterial.setMaterialType(static_cast<E_MATERIAL_TYPE>(i));
            break;
        }
    }

    outMaterial.setAmbientColor(attr->getAttributeAsColor("Ambient"));
    outMaterial.setDiffuseColor(attr->getAttributeAsColor("Diffuse"));
    outMaterial.setEmissiveColor(attr->getAttributeAsColor("Emissive"));
    outMaterial.setSpecularColor(attr->getAttributeAsColor("Specular"));
    outMaterial.setShininess(attr->getAttributeAsFloat("Shininess"));
    outMaterial.setMaterialTypeParam(attr->getAttributeAsFloat("Param1"));
    outMaterial.setMaterialTypeParam2(attr->getAttributeAsFloat("Param2"));
    for (u32 i = 0; i < 4; ++i)
        outMaterial.setTexture(i, attr->getAttributeAsTexture(kTextureNames[i]));

    outMaterial.setFlag(EMF_WIREFRAME, attr->getAttributeAsBool("Wireframe"));
    outMaterial.setFlag(EMF_GOURAUD_SHADING, attr->getAttributeAsBool("GouraudShading"));
    outMaterial.setFlag(EMF_LIGHTING, attr->getAttributeAsBool("Lighting"));
    outMaterial.setFlag(EMF_ZWRITE_ENABLE, attr->getAttributeAsBool("ZWriteEnable"));
    outMaterial.setFlag(EMF_ZBUFFER, attr->getAttributeAsBool("ZBuffer"));
    // Replaces the low three bits and keeps the rest as it is after the flag was set above. With
    // ZBuffer at 0x0A and a stored function of 4, the value passed is 0x08 | 4 = 0x0C.
    outMaterial.setZBufferFunc((outMaterial.ZBuffer & ~7u) | static_cast<u32>(attr->getAttributeAsInt("ZBufferFunc")));
    outMaterial.setFlag(EMF_BACK_FACE_CULLING, attr->getAttributeAsBool("BackfaceCulling"));
    outMaterial.setFlag(EMF_FRONT_FACE_CULLING, attr->getAttributeAsBool("FrontfaceCulling"));
    outMaterial.setFlag(EMF_FOG_ENABLE, attr->getAttributeAsBool("FogEnable"));
    outMaterial.setFlag(EMF_NORMALIZE_NORMALS, attr->getAttributeAsBool("NormalizeNormals"));
}


// Shader materials ----------------------------------------------------------------

namespace {

// The whole file as a zero-terminated text; empty when the file is empty.
std::vector<c8> readWhole(io::IReadFile* file)
{
    std::vector<c8> text;
    if (!file)
        return text;
    const s32 size = file->getSize();
    if (size <= 0)
        return text;
    // One extra byte for the terminator, and the whole buffer starts as zeros.
    text.resize(static_cast<size_t>(size) + 1, 0);
    const s32 got = file->read(text.data(), size);
    // Ends the text after the bytes actually read. If a 10-byte file yields 6, text[6] is 0 while
    // the vector stays 11 long, so users must go by the terminator and not by the size. A failed
    // read gives an empty string in a non-empty vector, which callers pass on as "" and not as
    // null.
    text[got > 0 ? static_cast<size_t>(got) : 0] = 0;
    return text;
}

// The two program files of a shader material, opened by name and dropped
// when the pair goes. A name that does not open is logged and fails the pair.
struct ShaderFiles {
    io::IReadFile* vertex = nullptr;
    io::IReadFile* pixel = nullptr;
    bool ok = false;

    ShaderFiles(io::IFileSystem* fs, const c8* vertexName, const c8* pixelName)
    {
        // The pixel file is not opened if the vertex file has failed. Whatever did open is still
        // dropped by the destructor, because the constructor itself completes.
        ok = open(fs, vertexName, "Could not open vertex shader program file", vertex) &&
             open(fs, pixelName, "Could not open pixel shader program file", pixel);
    }
    ~ShaderFiles()
    {
        if (pixel)
            pixel->drop();
        if (vertex)
            vertex->drop();
    }
    // A copy would drop the same two files a second time.
    ShaderFiles(const ShaderFiles&) = delete;
    ShaderFiles& operator=(const ShaderFiles&) = delete;

    static bool open(io::IFileSystem* fs, const c8* name, const c8* message, io::IReadFile*& file)
    {
        // A null name means that this program is not wanted: it counts as success and leaves the
        // file null, so a material may have just one of the two programs.
        if (!name)
            return true;
        // Without a file system a named file counts as not opened.
        file = fs ? fs->createAndOpenFile(name) : nullptr;
        if (!file)
            os::Printer::log(message, name, ELL_WARNING);
        return file != nullptr;
    }
};

} // namespace

// This version ignores its arguments, and its -1 is the same answer addMaterialRenderer gives on
// failure. The FromFiles variants pass that result straight on.
s32 CNullDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
    os::Printer::log("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION);
    return -1;
}

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    std::vector<c8> vs = readWhole(vertexShaderProgram);
    std::vector<c8> ps = readWhole(pixelShaderProgram);
    // A missing or empty file reaches addShaderMaterial as a null program. The vectors own the
    // text, so the pointers hold only for the duration of this call.
    return addShaderMaterial(vs.empty() ? nullptr : vs.data(), ps.empty() ? nullptr : ps.data(), callback,
                             baseMaterial, userData);
}

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* pixelShaderProgramFileName,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    // Keeps both files open until this method returns, which covers the nested call that reads
    // them, and drops them on each way out.
    ShaderFiles files(FileSystem, vertexShaderProgramFileName, pixelShaderProgramFileName);
    if (!files.ok)
        return -1;
    const s32 result = addShaderMaterialFromFiles(files.vertex, files.pixel, callback, baseMaterial, userData);
    return result;
}

s32 CNullDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*,
                                            E_PIXEL_SHADER_TYPE, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
    os::Printer::log("High level shader materials not available (yet) in this driver, sorry", ELL_INFORMATION);
    return -1;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                                     const c8* vertexShaderEntryPointName,
                                                     E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                     const c8* pixelShaderProgramFileName,
                                                     const c8* pixelShaderEntryPointName,
                                                     E_PIXEL_SHADER_TYPE psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    // Null names are allowed here as well; a name that does not open ends the call with -1 before
    // any program is read.
    ShaderFiles files(FileSystem, vertexShaderProgramFileName, pixelShaderProgramFileName);
    if (!files.ok)
        return -1;
    const s32 result = addHighLevelShaderMaterialFromFiles(files.vertex, vertexShaderEntryPointName, vsCompileTarget,
                                                           files.pixel, pixelShaderEntryPointName, psCompileTarget,
                                                           callback, baseMaterial, userData);
    return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                     const c8* vertexShaderEntryPointName,
                                                     E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                     io::IReadFile* pixelShaderProgram,
                                                     const c8* pixelShaderEntryPointName,
                                                     E_PIXEL_SHADER_TYPE psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    std::vector<c8> vs = readWhole(vertexShaderProgram);
    // Both programs may sit in one file and differ only by entry point. Reading the vertex program
    // has moved the position to the end, so the shared file is rewound for the pixel program.
    if (pixelShaderProgram && pixelShaderProgram == vertexShaderProgram)
        pixelShaderProgram->seek(0);
    std::vector<c8> ps = readWhole(pixelShaderProgram);
    // As in the low-level variant, an empty text becomes a null program, while entry points and
    // targets are handed on unchecked.
    return addHighLevelShaderMaterial(vs.empty() ? nullptr : vs.data(), vertexShaderEntryPointName, vsCompileTarget,
                                      ps.empty() ? nullptr : ps.data(), pixelShaderEntryPointName, psCompileTarget,
                                      callback, baseMaterial, userData);
}

} // namespace video
} // namespace zoz
