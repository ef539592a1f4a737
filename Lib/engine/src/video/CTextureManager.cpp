/*
 * Keeps a table of a driver's textures sorted by name, and loads from file what a lookup by name
 * or file does not find. A loaded texture is added to the table and its creation reference
 * dropped, so the table owns it and the caller gets a borrowed pointer. Entries are plain
 * pointers, so grab and drop are done by hand wherever an entry comes or goes. Lookups are binary
 * searches, so whatever adds an entry or changes a name must sort again.
 */
#include "CTextureManager.h"

#include "CNullDriver.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "os.h"

#include <cstring>

namespace zoz {
namespace video {

CTextureManager::CTextureManager(CNullDriver* driver) : Driver(driver), FileSystem(nullptr), FullPathMode(true) {}

CTextureManager::~CTextureManager() { deleteAllTextures(); }

ITexture* CTextureManager::findTexture(const c8* name)
{
    // The key lives on the stack and never enters the table, so nothing counts references to it.
    // It is compared through the same name order that sorts the entries.
    SDummyTexture key(name);
    SSurface s;
    s.Surface = &key;
    const s32 index = Textures.binary_search(s);
    return index == -1 ? nullptr : Textures[u32(index)].Surface;
}

ITexture* CTextureManager::getTexture(const c8* name)
{
    core::stringc path(name ? name : "");
    // The full path becomes the texture's name, so a relative and an absolute spelling of one file
    // share one entry.
    if (FullPathMode && FileSystem)
        path = FileSystem->getAbsolutePath(path);

    ITexture* texture = findTexture(path.c_str());
    if (texture)
        return texture;

    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(path.c_str()) : nullptr;
    if (!file) {
        os::Printer::log("Could not open file of texture", path.c_str(), ELL_WARNING);
        return nullptr;
    }
    texture = loadTextureFromFile(file, path.c_str(), false);
    file->drop();
    if (!texture) {
        os::Printer::log("Could not load texture", path.c_str(), ELL_ERROR);
        return nullptr;
    }
    addTexture(texture);
    texture->drop(); // the table holds the only reference now
    return texture;
}

ITexture* CTextureManager::getTexture(const core::stringc& name) { return getTexture(name.c_str()); }

ITexture* CTextureManager::getTexture(io::IReadFile* file, bool flag)
{
    if (!file)
        return nullptr;
    // Searches by the file's own name as it stands, without the full-path step of the lookup by
    // name. The file stays the caller's and is not dropped here.
    ITexture* texture = findTexture(file->getFileName());
    if (texture)
        return texture;
    texture = loadTextureFromFile(file, nullptr, flag);
    if (!texture) {
        os::Printer::log("Could not load texture", file->getFileName(), ELL_WARNING);
        return nullptr;
    }
    addTexture(texture);
    texture->drop();
    return texture;
}

ITexture* CTextureManager::loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
    if (!file || !Driver)
        return nullptr;
    const c8* textureName = name ? name : file->getFileName();
    const long pos = file->getPos();
    c8 tag[4] = {0, 0, 0, 0};
    const s32 got = file->read(tag, 4);
    // A file with fewer than four bytes left takes the image path. Both paths go back to pos
    // rather than to 0, so the data may begin in the middle of a file.
    if (got == 4 && std::memcmp(tag, "BTEX", 4) == 0 && file->seek(pos))
        return Driver->createDeviceDependentNativeTextureFromFile(file, textureName, flag);
    if (!file->seek(pos))
        return nullptr;

    IImage* image = Driver->createImageFromFile(file);
    if (!image)
        return nullptr;
    // The decoded image goes as soon as the texture has its own copy.
    ITexture* texture = Driver->createDeviceDependentTextureFromOwnedImage(image, textureName);
    os::Printer::log("Loaded texture", file->getFileName(), ELL_INFORMATION);
    return texture;
}

void CTextureManager::addTexture(ITexture* texture)
{
    if (!texture)
        return;
    // A new texture comes with count 1, goes to 2 here and back to 1 when the caller drops its own
    // reference.
    texture->grab();
    SSurface s;
    s.Surface = texture;
    Textures.push_back(s);
    Textures.set_sorted(false);
    if (Textures.size() > 1)
        Textures.sort();
    else
        Textures.set_sorted(true);
}

ITexture* CTextureManager::addTexture(const c8* name, IImage* image)
{
    if (!name || !image || !Driver)
        return nullptr;
    // The image stays the caller's here, unlike in the overload below, which hands its blank image
    // over to the driver.
    ITexture* texture = Driver->createDeviceDependentTexture(image, name);
    if (!texture)
        return nullptr;
    addTexture(texture);
    texture->drop();
    return texture;
}

ITexture* CTextureManager::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    if (!name || !Driver)
        return nullptr;
    IImage* image = Driver->createImage(format, size);
    if (!image)
        return nullptr;
    ITexture* texture = Driver->createDeviceDependentTextureFromOwnedImage(image, name);
    if (texture) {
        addTexture(texture);
        texture->drop();
    }
    return texture;
}

ITexture* CTextureManager::getTextureByIndex(u32 index)
{
    return index < Textures.size() ? Textures[index].Surface : nullptr;
}

u32 CTextureManager::getTextureCount() const { return Textures.size(); }

void CTextureManager::renameTexture(ITexture* texture, const c8* newName)
{
    if (!texture)
        return;
    // Lowered like every other name, so that lookups find it again.
    texture->setName(newName);
    // The name is the sort key, so changing it in place can leave the table out of order, and the
    // binary search could then miss other entries too.
    Textures.set_sorted(false);
    Textures.sort();
    Textures.set_sorted(true);
}

void CTextureManager::removeTexture(ITexture* texture)
{
    if (!texture)
        return;
    // After an erase the next entry slides into slot i, so i moves on only when nothing was
    // removed. Erasing keeps the order, so no sort is needed.
    for (u32 i = 0; i < Textures.size();) {
        if (Textures[i].Surface == texture) {
            texture->drop();
            Textures.erase(i);
        } else {
            ++i;
        }
    }
}

void CTextureManager::removeAllTextures() { deleteAllTextures(); }

void CTextureManager::deleteAllTextures()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        Textures[i].Surface->drop();
    Textures.clear();
    Textures.set_sorted(true);
}

} // namespace video
} // namespace zoz
