#pragma once

// Helpers of the sprite tests: a video driver that records the 2D calls the
// sprites make (textures are plain sized objects), and sprites built from a
// fixture description.

#include "ASprite.h"
#include "CNullDriver.h"
#include "ITexture.h"
#include "SpriteWriter.h"

#include <string>
#include <vector>

namespace spritetest {

/// A texture of a given size and nothing else.
class FakeTexture : public zoz::video::ITexture {
public:
    FakeTexture(const char* name, const zoz::core::dimension2d<zoz::s32>& size) : ITexture(name), m_size(size) {}
    void* lock(bool = false) override { return nullptr; }
    void unlock() override {}
    const zoz::core::dimension2d<zoz::s32>& getOriginalSize() const override { return m_size; }
    const zoz::core::dimension2d<zoz::s32>& getSize() const override { return m_size; }
    zoz::video::E_DRIVER_TYPE getDriverType() const override { return zoz::video::E_DRIVER_TYPE(0); }
    zoz::video::ECOLOR_FORMAT getColorFormat() const override { return zoz::video::ECOLOR_FORMAT(0); }
    zoz::u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}

private:
    zoz::core::dimension2d<zoz::s32> m_size;
};

/// One recorded draw: a textured quad (four vertices) or a filled rectangle.
struct Draw {
    bool rect = false;
    zoz::video::ITexture* texture = nullptr;
    zoz::video::S3DVertex v[4];
    zoz::core::rect<zoz::s32> area;
    zoz::video::SColor color;
    zoz::video::E_MATERIAL_TYPE material2D = zoz::video::EMT_SOLID;
    /// draw2DImage: the source rectangle.
    zoz::core::rect<zoz::s32> source;
};

class RecordingDriver : public zoz::video::CNullDriver {
public:
    RecordingDriver() : CNullDriver(nullptr, zoz::core::dimension2d<zoz::s32>(480, 320)) {}

    zoz::video::ITexture* createDeviceDependentTexture(zoz::video::IImage* image, const zoz::c8* name) override;
    void drawVertexPrimitiveList(const void* vertices, const void* indexList, zoz::u32 vertexStart,
                                 zoz::u32 vertexEnd, zoz::u32 primitiveCount, zoz::video::E_VERTEX_TYPE vType,
                                 zoz::scene::E_PRIMITIVE_TYPE pType, zoz::video::E_INDEX_TYPE iType,
                                 zoz::video::IDriverBinding** binding) override;
    void draw2DRectangle(zoz::video::SColor color, const zoz::core::rect<zoz::s32>& pos,
                         const zoz::core::rect<zoz::s32>* clip) override;
    void set2DTexture(zoz::video::ITexture* texture, bool useAlpha) override;
    void set2DMaterial(zoz::video::SMaterial& material) override;
    void draw2DImage(zoz::video::ITexture* texture, const zoz::core::rect<zoz::s32>& destRect,
                     const zoz::core::rect<zoz::s32>& sourceRect, const zoz::core::rect<zoz::s32>* clipRect,
                     const zoz::video::SColor* colors, bool useAlpha) override;

    /// A texture of that size, named, in the driver's cache.
    zoz::video::ITexture* makeTexture(const char* name, int w, int h);

    std::vector<Draw> draws;
    zoz::video::ITexture* current2DTexture = nullptr;
    zoz::video::E_MATERIAL_TYPE current2DMaterial = zoz::video::EMT_SOLID;
};

/// Installs a recording driver for the sprites of one test, and an engine
/// file system over a temporary folder that the sprite files are written to.
class DriverScope {
public:
    DriverScope();
    ~DriverScope();

    /// Makes the temporary folder the working directory until the scope ends.
    void enterDir();
    /// Writes a file into the temporary folder; returns its full path.
    std::string writeFile(const std::string& name, const fixtures::Bytes& bytes);
    /// A sprite loaded from the description's file, with the ';'-separated
    /// textures of the driver's cache (see RecordingDriver::makeTexture).
    ASprite* makeSprite(const fixtures::SpriteDesc& desc, const char* textures = "t0");

    RecordingDriver* driver;
    std::string dir;
    int files = 0;

private:
    zoz::io::IFileSystem* m_previousFileSystem = nullptr;
    zoz::io::IFileSystem* m_fileSystem = nullptr;
    std::string m_previousDir;
};

/// Left, top, right and bottom of a recorded quad.
struct Box {
    float l, t, r, b;
};
Box boxOf(const Draw& d);

} // namespace spritetest
