// The Ogre material scripts beside a mesh file: materials, techniques,
// passes and texture units, and how a pass becomes a buffer's material.

#include "COgreMeshFileLoader.h"

#include <cstdlib>

#include "IFileSystem.h"
#include "IMeshBuffer.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "MeshFormatPaths.h"
#include "MeshTextNumber.h"
#include "os.h"

namespace zoz {
namespace scene {

/// Tokens of a script held in memory; every reading loop ends at its end.
struct COgreMeshFileLoader::ScriptReader {
    std::string Text;
    // Index of the next unread character; it equals the text's size once everything is read.
    size_t Pos = 0;

    bool atEnd() const { return Pos >= Text.size(); }

    static bool isSpace(c8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    // The length test keeps a slash in the last position from being compared with a character past
    // the end. A single slash is ordinary text, so "wood/oak.png" stays one token.
    bool commentAt(size_t at) const { return at + 1 < Text.size() && Text[at] == '/' && Text[at + 1] == '/'; }

    /// The next token; in no-newline mode the end of the line gives an empty
    /// token and the line feed is left for the next read.
    std::string token(bool noNewLine = false)
    {
        while (Pos < Text.size()) {
            if (commentAt(Pos)) {
                // Stops on the line feed, not after it, so a comment still ends its line in
                // no-newline mode.
                while (Pos < Text.size() && Text[Pos] != '\n')
                    ++Pos;
                continue;
            }
            const c8 c = Text[Pos];
            if (!isSpace(c))
                break;
            // Nothing is consumed here, so further calls in this mode keep returning an empty
            // token until a normal read steps over the line feed.
            if (c == '\n' && noNewLine)
                return "";
            ++Pos;
        }
        std::string out;
        // Only white space and "//" end a token. A brace is therefore recognised by the callers
        // only when it stands apart from other text.
        while (Pos < Text.size()) {
            const c8 c = Text[Pos];
            if (commentAt(Pos))
                break;
            if (isSpace(c)) {
                // Consuming the line feed here would make restOfLine run on into the next line.
                if (!(c == '\n' && noNewLine))
                    ++Pos;
                break;
            }
            out += c;
            ++Pos;
        }
        return out;
    }

    /// The rest of the line's tokens.
    std::vector<std::string> restOfLine()
    {
        std::vector<std::string> out;
        // The end of the text gives an empty token too, so the loop stops on a last line without a
        // line feed. For the values "0.5 0.5 0.5 // grey" it collects three tokens.
        for (std::string t = token(true); !t.empty(); t = token(true))
            out.push_back(t);
        return out;
    }
};

namespace {

f32 number(const std::string& s)
{
    // Gives a defined result even if readNumber stores nothing, as its return value is not looked
    // at.
    f32 v = 0.f;
    meshformats::readNumber(s.data(), s.data() + s.size(), v);
    return v;
}

/// A colour value times 255, truncated (negative gives 0), modulo 256.
u32 channel(f32 v)
{
    const f64 scaled = f64(v) * 255.0;
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(scaled > 0.0))
        return 0;
    // The bound comes before the conversion because a double too large for u32 has no defined
    // result; such values give 0. For example 0.5 becomes 127.5 and then 127, and 2.0 becomes 510
    // and then 254.
    return scaled < 4294967296.0 ? u32(scaled) & 0xFF : 0;
}

/// Colours from their numbers: red, green, blue and an optional alpha
/// (1 when absent); black reads as opaque white.
video::SColor colorOf(const std::vector<std::string>& n)
{
    const f32 r = n.size() > 0 ? number(n[0]) : 0.f, g = n.size() > 1 ? number(n[1]) : 0.f;
    const f32 b = n.size() > 2 ? number(n[2]) : 0.f, a = n.size() > 3 ? number(n[3]) : 1.f;
    // Alpha takes no part in the test, and an empty list counts as black, so both "0 0 0 0.5" and
    // no numbers at all give opaque white.
    if (r == 0.f && g == 0.f && b == 0.f)
        return video::SColor(255, 255, 255, 255);
    // SColor takes alpha first: "1 0.5 0" becomes SColor(255, 255, 127, 0).
    return video::SColor(channel(a), channel(r), channel(g), channel(b));
}

/// Sets the type of a named blend; false for a blend by factors, whose
/// second factor the caller reads.
bool setBlend(video::SMaterial& m, const std::string& kind)
{
    if (kind == "add")
        m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
    else if (kind == "modulate")
        m.setMaterialType(video::EMT_SOLID);
    else if (kind == "alpha_blend")
        m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    else if (kind == "colour_blend")
        m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
    else
        return false;
    return true;
}

} // namespace

void COgreMeshFileLoader::loadMaterials(io::IReadFile* meshFile)
{
    std::string name = meshFile->getFileName() ? meshFile->getFileName() : "";
    // Replaces the last four characters and keeps the dot: "ship.mesh" becomes "ship.material".
    if (name.size() >= 4)
        name = name.substr(0, name.size() - 4) + "material";
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(name.c_str()) : 0;
    // A missing script does not stop the load: Materials stays as it was, and the buffers keep the
    // material they have.
    if (!file) {
        os::Printer::log("Could not load OGRE material", name.c_str(), ELL_INFORMATION);
        return;
    }
    ScriptReader in;
    const long size = file->getSize();
    in.Text.resize(size > 0 ? size_t(size) : 0);
    // A short read discards the whole text, so a script cut off in the middle is never parsed.
    if (!in.Text.empty() && file->read(&in.Text[0], u32(in.Text.size())) != s32(in.Text.size()))
        in.Text.clear();
    file->drop();

    while (true) {
        const std::string t = in.token();
        // Both tests are needed: the last token of a text without trailing white space is returned
        // with the position already at the end.
        if (in.atEnd() && t.empty())
            break;
        // Any other top-level word ends the reading; the materials before it are kept.
        if (t != "material")
            break;
        Materials.emplace_back();
        // The reference stays valid because nothing is added to Materials until this block has
        // been read.
        OgreMaterial& material = Materials.back();
        material.Name = in.token();
        in.token(); // the opening brace
        // Unknown words are passed over one token at a time. readTechnique consumes its own
        // closing brace, so a "}" seen here belongs to the material.
        for (std::string k = in.token(); k != "}" && !(k.empty() && in.atEnd()); k = in.token()) {
            if (k == "lod_distances")
                in.token();
            else if (k == "receive_shadows")
                material.ReceiveShadows = in.token() == "on";
            else if (k == "transparency_casts_shadows")
                material.TransparencyCastsShadows = in.token() == "on";
            else if (k == "set_texture_alias") {
                // Both values are consumed so that neither is mistaken for a keyword.
                in.token();
                in.token();
            } else if (k == "technique")
                readTechnique(in, material);
        }
        if (in.atEnd())
            break;
    }
}

void COgreMeshFileLoader::readTechnique(ScriptReader& in, OgreMaterial& material)
{
    material.Techniques.emplace_back();
    OgreTechnique& technique = material.Techniques.back();
    technique.Name = in.token();
    // The name is optional. Without one the token just read was the brace, and the count, which
    // already includes this technique, serves as the name: "1" for the first. With one, the brace
    // is still to be read.
    if (technique.Name == "{")
        technique.Name = std::to_string(material.Techniques.size());
    else
        in.token();
    for (std::string k = in.token(); k != "}" && !(k.empty() && in.atEnd()); k = in.token()) {
        if (k == "pass")
            readPass(in, technique);
        else if (k == "scheme" || k == "lod_index")
            in.token();
    }
}

void COgreMeshFileLoader::readPass(ScriptReader& in, OgreTechnique& technique)
{
    technique.Passes.emplace_back();
    OgrePass& pass = technique.Passes.back();
    video::SMaterial& m = pass.Material;
    // Accepts both "pass {" and "pass name {"; the name is not kept.
    if (in.token() != "{")
        in.token();
    // A colour line: "vertexcolour", or red, green, blue and an optional alpha.
    auto readColor = [&](video::SColor current, bool& fromVertex) {
        // With "vertexcolour" the material keeps its current colour and only the flag records the
        // choice. A later line of the same kind sets the flag anew.
        std::vector<std::string> n = in.restOfLine();
        fromVertex = !n.empty() && n[0] == "vertexcolour";
        return fromVertex ? current : colorOf(n);
    };
    // Starts at 1 for the brace already consumed. Counting nested braces keeps the end of an
    // unknown block from ending the pass.
    int depth = 1;
    while (depth > 0) {
        const std::string k = in.token();
        if (k.empty() && in.atEnd())
            break;
        if (k == "{") {
            ++depth;
        } else if (k == "}") {
            --depth;
        } else if (k == "ambient") {
            m.setAmbientColor(readColor(m.getAmbientColor(), pass.AmbientFromVertex));
        } else if (k == "diffuse") {
            m.setDiffuseColor(readColor(m.getDiffuseColor(), pass.DiffuseFromVertex));
        } else if (k == "emissive") {
            m.setEmissiveColor(readColor(m.getEmissiveColor(), pass.EmissiveFromVertex));
        } else if (k == "specular") {
            // "specular r g b shininess" or "specular r g b a shininess", or
            // "specular vertexcolour shininess": the last number of a line of
            // four or more is the shininess.
            std::vector<std::string> n = in.restOfLine();
            pass.SpecularFromVertex = !n.empty() && n[0] == "vertexcolour";
            if (pass.SpecularFromVertex) {
                if (n.size() > 1)
                    m.setShininess(number(n[1]));
            } else {
                // "1 1 1 20" gives shininess 20 and alpha 1; "1 1 1 0.5 20" gives shininess 20 and
                // alpha 0.5. The last number is removed first, or colorOf would take it for the
                // alpha in the shorter form. Three numbers leave the shininess unchanged.
                if (n.size() >= 4) {
                    m.setShininess(number(n.back()));
                    n.pop_back();
                }
                m.setSpecularColor(colorOf(n));
            }
        } else if (k == "scene_blend") {
            // A named blend is one token; a blend by factors is two, and leaves the material type
            // as it was.
            if (!setBlend(m, in.token()))
                in.token();
        } else if (k == "depth_check") {
            const bool on = in.token() == "on";
            m.setFlag(video::EMF_ZBUFFER, on);
            if (on)
                m.setZBufferFunc((m.ZBuffer & ~7u) | video::ECFN_LESSEQUAL);
        } else if (k == "depth_write") {
            m.setFlag(video::EMF_ZWRITE_ENABLE, in.token() == "on");
        } else if (k == "depth_func" || k == "depth_bias" || k == "cull_hardware" || k == "cull_software") {
            // These settings have no effect on the material, but their value must be consumed.
            in.token();
        } else if (k == "alpha_rejection") {
            in.token();
            in.token();
        } else if (k == "lighting") {
            m.setFlag(video::EMF_LIGHTING, in.token() == "on");
        } else if (k == "shading") {
            m.setFlag(video::EMF_GOURAUD_SHADING, in.token() != "flat");
        } else if (k == "polygon_mode") {
            // Every mode but "solid" is drawn as wireframe.
            m.setFlag(video::EMF_WIREFRAME, in.token() != "solid");
        } else if (k == "colour_write") {
            pass.ColourWrite = in.token() == "on";
        } else if (k == "max_lights") {
            pass.MaxLights = u32(std::strtol(in.token().c_str(), 0, 10));
        } else if (k == "point_size") {
            pass.PointSize = number(in.token());
        } else if (k == "point_sprites") {
            pass.PointSprites = in.token() == "on";
        } else if (k == "point_size_min") {
            pass.PointSizeMin = u32(std::strtol(in.token().c_str(), 0, 10));
        } else if (k == "point_size_max") {
            pass.PointSizeMax = u32(std::strtol(in.token().c_str(), 0, 10));
        } else if (k == "texture_unit") {
            in.token(); // the unit's name or its opening brace
            // This loop consumes the unit's closing brace itself, so units do not change depth.
            // After a named unit, the opening brace arrives here and is ignored as an unknown
            // word.
            for (std::string t = in.token(); t != "}" && !(t.empty() && in.atEnd()); t = in.token()) {
                if (t == "texture") {
                    // The file name and its options share the keyword's line.
                    pass.Texture.Filename = in.token(true);
                    // Options left out come back empty, since the line feed is not passed:
                    // "texture oak.png" sets the file name and clears the other three.
                    pass.Texture.TextureType = in.token(true);
                    pass.Texture.MipMaps = in.token(true);
                    pass.Texture.Alpha = in.token(true);
                } else if (t == "texture_alias") {
                    pass.Texture.Alias = in.token();
                } else if (t == "colour_op") {
                    // Writes the same material type as "scene_blend", so whichever comes later in
                    // the pass decides.
                    if (!setBlend(m, in.token()))
                        in.token();
                }
            }
        }
    }
}

void COgreMeshFileLoader::composeMeshBufferMaterial(IMeshBuffer* buffer, const std::string& materialName)
{
    for (const OgreMaterial& material : Materials) {
        // A material of the right name but without a pass in its first technique is skipped, and a
        // later one of the same name can still match. With no match the buffer's material is left
        // alone.
        if (material.Name != materialName || material.Techniques.empty() || material.Techniques[0].Passes.empty())
            continue;
        const OgrePass& pass = material.Techniques[0].Passes[0];
        // Copies the whole material, so anything set on the buffer's material earlier is lost; the
        // texture has to be set afterwards.
        buffer->getMaterial() = pass.Material;
        if (pass.Texture.Filename.empty() || !Driver)
            return;
        // Texture names are looked up in the mesh's folder: as written below
        // it (confined), then by their bare file name.
        const std::string confined = meshformats::confinedName(pass.Texture.Filename);
        // "wood/oak.png" gives "oak.png"; a name without a slash stays whole and equals confined.
        std::string bare = confined.substr(confined.find_last_of('/') == std::string::npos ? 0
                                                                                           : confined.find_last_of('/') + 1);
        video::ITexture* texture = 0;
        if (!confined.empty())
            texture = Driver->getTexture((CurrentlyLoadingPath + "/" + confined).c_str());
        // Runs only when the first lookup found nothing and the bare name differs, so the same
        // path is not asked for twice.
        if (!texture && bare != confined && !bare.empty())
            texture = Driver->getTexture((CurrentlyLoadingPath + "/" + bare).c_str());
        // When neither lookup succeeds this stores null, which leaves the first layer without a
        // texture.
        buffer->getMaterial().setTexture(0, texture);
        return;
    }
}

} // namespace scene
} // namespace zoz
