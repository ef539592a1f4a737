#pragma once

// The cache of loaded binary Collada files. A file is read once, relocated,
// checked, post-processed (library indices become references, image textures
// are looked up) and then shared by everyone who asks for the same absolute
// path. Objects built from a file keep it alive through their database handle.

#include "CColladaDocumentIndex.h"
#include "IReferenceCounted.h"
#include "ResFile.h"
#include "zozString.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zoz {

class VudoredeDevice;

namespace io {
class IFileSystem;
class IReadFile;
} // namespace io
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video

namespace collada {

struct SCollada;
struct SImage;

/// One loaded .bdae file.
class CResFile : public IReferenceCounted {
public:
    /// Reads the container from file (through a reader, or in place when
    /// inPlace and the file lies wholly in memory) and checks it.
    CResFile(const c8* name, io::IReadFile* file, bool inPlace);
    ~CResFile() override;

    /// Whether the container and its document passed every check.
    bool isValid() const { return Container.valid != 0; }
    /// Why it did not, or null.
    const c8* getProblem() const { return Problem; }

    const core::stringc& getName() const { return Name; }
    SCollada* getDocument() const;
    /// The document's records by id, indexed on first use (the document no
    /// longer changes once it is loaded).
    const CColladaDocumentIndex& getIndex() const;
    const res::File& getContainer() const { return Container; }

    /// Offset of a record from the start of the image (the side tables' key).
    u32 offsetOf(const void* record) const;

    /// The texture attached to a single image, or null.
    video::ITexture* getImageTexture(const SImage* image) const;
    /// The texture of frame k of an animated image, or null.
    video::ITexture* getFrameTexture(const SImage* image, s32 k) const;
    /// Attaches (grabbing) a texture to a single image or to frame k (k >= 0).
    void setImageTexture(const SImage* image, s32 frame, video::ITexture* texture);

    /// Lets go of every attached texture; with auto-unload on, a texture that
    /// only the driver's cache still holds leaves the driver too.
    void releaseTextures();

private:
    core::stringc Name;
    io::IReadFile* MemoryFile;
    res::File Container;
    const c8* Problem;
    /// Textures by image record offset (single images: frame -1).
    std::map<std::pair<u32, s32>, video::ITexture*> Textures;
    mutable std::unique_ptr<CColladaDocumentIndex> Index;
};

class CResFileManager : public IReferenceCounted {
public:
    /// Callback of the load operations; accepted and never called.
    typedef void (*LoadCallback)(const c8* fileName, SCollada* document);

    explicit CResFileManager(VudoredeDevice* device);
    ~CResFileManager() override;

    CResFile* load(const c8* fileName, bool skip = false, LoadCallback callback = nullptr);
    CResFile* load(io::IReadFile* file, bool skip = false, LoadCallback callback = nullptr, bool inPlace = false);

    /// The cached file for the absolute form of the name, loaded when missing
    /// and loadIfMissing; null when neither. No reference for the caller.
    CResFile* get(const c8* fileName, bool loadIfMissing);
    CResFile* get(io::IReadFile* file, bool loadIfMissing, bool inPlace);
    /// A file named relative to the directory of another file.
    CResFile* get(CResFile* relativeTo, const c8* fileName, bool loadIfMissing);

    /// 3 not cached; 2 held elsewhere (kept unless forced); 1 held elsewhere
    /// and let go by the cache; 0 destroyed.
    s32 unload(const c8* fileName, bool force);

    /// Post-load step: version check, indices to references, textures.
    /// 0, or -1 when the version check refuses the file or the document no
    /// longer holds together after the step's writes.
    s32 postLoadProcess(CResFile* file, io::IReadFile* source, const c8* fileName);
    /// Checks the document again after the post-load step wrote into it;
    /// false, with one line, when it no longer holds together.
    bool recheck(CResFile* file);
    /// Attaches the textures of an already post-processed document again.
    void updateExternalResources(CResFile* file, io::IReadFile* source);

    bool getAutoUnload() const { return AutoUnload; }
    void setAutoUnload(bool on) { AutoUnload = on; }

    /// Gives back a holder's reference; with auto-unload on, a file that only
    /// the cache still holds then leaves it.
    void releaseFile(CResFile* file);

    /// The number of cached files.
    u32 getCachedCount() const { return (u32)Files.size(); }

    io::IFileSystem* getFileSystem() const;
    video::IVideoDriver* getVideoDriver() const;

    /// The one manager; a new manager replaces it, and a destroyed one clears
    /// it, so several devices may be made one after the other.
    static CResFileManager* s_Inst;

private:
    s32 unloadKey(const core::stringc& key, bool force);
    CResFile* finishLoad(CResFile* file, const core::stringc& key, io::IReadFile* source, const c8* fileName);
    void attachTextures(CResFile* file, io::IReadFile* source, const c8* fileName, bool singleDotStep);
    video::ITexture* findTexture(const core::stringc& resourceDir, const c8* name, io::IReadFile* source,
                                 const c8* fileName, bool dotStep);
    core::stringc absoluteName(const c8* fileName) const;
    io::IFileSystem* fs() const;

    std::map<std::string, CResFile*> Files;
    VudoredeDevice* Device;
    bool AutoUnload;
};

/// Switches auto-unload off for a scope and restores it on every exit.
class SAutoUnloadOff {
public:
    explicit SAutoUnloadOff(CResFileManager* manager);
    ~SAutoUnloadOff();

private:
    CResFileManager* Manager;
    bool Saved;
};

} // namespace collada
} // namespace zoz
