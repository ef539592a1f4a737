#pragma once

// The table of every texture of a driver, sorted by lower-cased name and
// searched by binary search.

#include "ITexture.h"
#include "SColor.h"
#include "dimension2d.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IFileSystem;
class IReadFile;
} // namespace io
namespace video {

class CNullDriver;
class IImage;

/// A texture that holds only a name: the search key of findTexture.
class SDummyTexture : public ITexture {
public:
    explicit SDummyTexture(const c8* name) : ITexture(name), Size(0, 0) {}
    void* lock(bool = false) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    E_DRIVER_TYPE getDriverType() const override { return E_DRIVER_TYPE(0); }
    ECOLOR_FORMAT getColorFormat() const override { return ECOLOR_FORMAT(0); }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}

private:
    core::dimension2d<s32> Size;
};

class CTextureManager {
public:
    /// The driver is not grabbed: it outlives the manager.
    explicit CTextureManager(CNullDriver* driver);
    virtual ~CTextureManager();

    /// The file system through which textures are opened by name (not grabbed).
    void setFileSystem(io::IFileSystem* fileSystem) { FileSystem = fileSystem; }

    /// A new texture from the open file (one reference for the caller), or
    /// null; the table is not touched. Files that begin with "BTEX" become
    /// native textures, any other file goes through the image loaders.
    virtual ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag);
    /// The texture of that name, loaded from its file and added when not yet in the table.
    virtual ITexture* getTexture(const c8* name);
    virtual ITexture* getTexture(const core::stringc& name);
    virtual ITexture* getTexture(io::IReadFile* file, bool flag);
    virtual ITexture* getTextureByIndex(u32 index);
    virtual u32 getTextureCount() const;
    /// Renames the texture (letters A-Z lowered) and sorts the table again.
    virtual void renameTexture(ITexture* texture, const c8* newName);
    /// A new blank driver texture of the size and format, added to the table.
    virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format);

    ITexture* findTexture(const c8* name);
    /// Grabs the texture and inserts it in name order.
    void addTexture(ITexture* texture);
    ITexture* addTexture(const c8* name, IImage* image);
    void removeTexture(ITexture* texture);
    void removeAllTextures();
    void deleteAllTextures();

    void setFullPathMode(bool mode) { FullPathMode = mode; }
    bool getFullPathMode() const { return FullPathMode; }

private:
    /// One table entry, ordered by the texture's name.
    struct SSurface {
        ITexture* Surface;
        bool operator<(const SSurface& other) const { return Surface->getName() < other.Surface->getName(); }
    };

    core::array<SSurface> Textures;
    CNullDriver* Driver;
    io::IFileSystem* FileSystem;
    bool FullPathMode;
};

} // namespace video
} // namespace zoz
