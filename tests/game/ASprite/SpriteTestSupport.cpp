/*
 * Records what sprites draw instead of rendering it. Each drawing call appends a Draw to the
 * driver's list, and textured quads also take the texture and material type set last. DriverScope
 * installs this driver and a file system as globals and takes them out again when it ends, so
 * sprites have to be dropped before that. Textures are made by name first, then makeSprite writes
 * a description to a file and loads it.
 */
#include "SpriteTestSupport.h"

#include "CFileSystem.h"
#include "CZozDevice.h"
#include "IImage.h"

#include <filesystem>
#include <unistd.h>

#include <algorithm>
#include <sstream>

using namespace zoz;

namespace spritetest {

// Only the image's size is kept; the pixels are ignored.
video::ITexture* RecordingDriver::createDeviceDependentTexture(video::IImage* image, const c8* name)
{
    return new FakeTexture(name, image->getDimension());
}

// Expects at least four vertices of type S3DVertex, whatever counts and type are passed. They are
// copied, but the texture pointer is stored without taking a reference.
void RecordingDriver::drawVertexPrimitiveList(const void* vertices, const void*, u32, u32, u32, video::E_VERTEX_TYPE,
                                              scene::E_PRIMITIVE_TYPE, video::E_INDEX_TYPE, video::IDriverBinding**)
{
    Draw d;
    d.texture = current2DTexture;
    d.material2D = current2DMaterial;
    std::copy_n(static_cast<const video::S3DVertex*>(vertices), 4, d.v);
    draws.push_back(d);
}

// Leaves the vertices at their defaults, so tests check area here and not boxOf().
void RecordingDriver::draw2DRectangle(video::SColor color, const core::rect<s32>& pos, const core::rect<s32>*)
{
    Draw d;
    d.rect = true;
    d.area = pos;
    d.color = color;
    draws.push_back(d);
}

void RecordingDriver::draw2DImage(video::ITexture* texture, const core::rect<s32>& destRect,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>*, const video::SColor*,
                                  bool)
{
    Draw d;
    d.texture = texture;
    d.area = destRect;
    d.source = sourceRect;
    draws.push_back(d);
}

void RecordingDriver::set2DTexture(video::ITexture* texture, bool) { current2DTexture = texture; }

void RecordingDriver::set2DMaterial(video::SMaterial& material) { current2DMaterial = material.getMaterialType(); }

video::ITexture* RecordingDriver::makeTexture(const char* name, int w, int h)
{
    return addTexture(core::dimension2d<s32>(w, h), name, video::ECF_A8R8G8B8);
}

DriverScope::DriverScope() : driver(new RecordingDriver)
{
    ASprite::SetVideoDriver(driver);
    std::string pattern = (std::filesystem::temp_directory_path() / "thorsk_sprite_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        dir = buffer.data();
    m_previousFileSystem = g_zozFileSystem;
    m_fileSystem = io::createFileSystem();
    g_zozFileSystem = m_fileSystem;
}

// Leaves the temporary folder before deleting it, and deletes nothing if none was created.
DriverScope::~DriverScope()
{
    if (!m_previousDir.empty() && chdir(m_previousDir.c_str()) != 0) {
    }
    g_zozFileSystem = m_previousFileSystem;
    m_fileSystem->drop();
    ASprite::SetVideoDriver(nullptr);
    driver->drop();
    std::error_code ec;
    if (!dir.empty())
        std::filesystem::remove_all(dir, ec);
}

void DriverScope::enterDir()
{
    // Saved once only, so a second call does not record the temporary folder as the place to
    // return to.
    if (m_previousDir.empty())
        m_previousDir = std::filesystem::current_path().string();
    if (chdir(dir.c_str()) != 0) {
    }
}

std::string DriverScope::writeFile(const std::string& name, const fixtures::Bytes& bytes)
{
    const std::string path = dir + "/" + name;
    // Lets names carry a subfolder, such as strings/EN.bar.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    fixtures::saveBytes(path, bytes);
    return path;
}

ASprite* DriverScope::makeSprite(const fixtures::SpriteDesc& desc, const char* textures)
{
    // The counter gives each sprite its own file, so a second one does not overwrite the first.
    // The caller drops the returned sprite.
    const std::string path = writeFile("sprite" + std::to_string(files++) + ".bsprite", fixtures::makeSprite(desc));
    ASprite* sprite = new ASprite;
    sprite->LoadSprite(path.c_str(), textures);
    return sprite;
}

Box boxOf(const Draw& d)
{
    // Starting from a vertex and not from zero keeps the origin out of the box; taking minima and
    // maxima makes mirrored and rotated corner orders work alike.
    Box b{d.v[0].Pos.X, d.v[0].Pos.Y, d.v[0].Pos.X, d.v[0].Pos.Y};
    for (const video::S3DVertex& v : d.v) {
        b.l = std::min(b.l, v.Pos.X);
        b.t = std::min(b.t, v.Pos.Y);
        b.r = std::max(b.r, v.Pos.X);
        b.b = std::max(b.b, v.Pos.Y);
    }
    return b;
}

} // namespace spritetest
