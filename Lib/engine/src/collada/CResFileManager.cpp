/*
 * Loads binary Collada files, caches them by absolute path and prepares their documents for use. A
 * get call looks in Files first; on a miss it builds a CResFile, which reads and validates the
 * image, and finishLoad caches it and runs postLoadProcess. That step turns stored indices into
 * self-relative references, makes unsigned positions signed, validates after each of the two, then
 * attaches textures. The cache holds one reference per file, and reference counts decide when
 * files and textures leave. Through s_Inst a dying file reaches the driver and the unload setting.
 */
#include "CResFileManager.h"

#include "CColladaDatabase.h"
#include "CColladaValidator.h"
#include "CResFileReader.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SColladaRecords.h"
#include "VudoredeDevice.h"
#include "os.h"

#include <cstring>
#include <set>
#include <vector>

namespace zoz {
namespace collada {

// Set by the constructor and cleared by the destructor if it still points to that manager, so code
// that reads it must accept null.
CResFileManager* CResFileManager::s_Inst = nullptr;

namespace {

// Compared as a whole string, so any difference is a mismatch; that refuses the file only when
// VersionCheckBehavior is 1.
const c8* const EXPECTED_VERSION = "0,0,0,324";

/// The references the post-load step writes. Every one is worked out from
/// the document as it was checked before any is written: records of a
/// hostile file may overlap, and a written reference must not change what a
/// later conversion reads.
class SReferenceWrites {
public:
    /// A field that holds an index into lib (-1: none) becomes a reference.
    template <class T>
    void indexToRef(res::Ptr<T>& field, const res::vector<T>& lib)
    {
        // The field has two meanings: an index until apply() runs, a byte distance afterwards.
        // Converting it a second time would read the distance as an index.
        const s32 index = field.Offset;
        set(field, index >= 0 && index < lib.size() ? &lib[index] : nullptr);
    }

    void sourceIndexToRef(res::Ptr<SSource>& field, SSource* sources)
    {
        // The array comes without a length, so an index past its end must have been ruled out
        // before this call; a negative index or a missing array gives null.
        const s32 index = field.Offset;
        set(field, index >= 0 && sources ? sources + index : nullptr);
    }

    void convertSamplers(SAnimation& a)
    {
        SSampler* samplers = a.Samplers.get();
        for (s32 i = 0; samplers && i < a.SamplerCount; ++i) {
            sourceIndexToRef(samplers[i].Input, a.Sources.get());
            sourceIndexToRef(samplers[i].Output, a.Sources.get());
            sourceIndexToRef(samplers[i].InTangent, a.Sources.get());
            sourceIndexToRef(samplers[i].OutTangent, a.Sources.get());
        }
    }

    void convertTextureList(SColorOrTexture& p, SEffect& e)
    {
        // Value points to a texture list only in this case, so the cast below depends on the test.
        // The list's indices count within the samplers of the same effect.
        if (!p.isTexture())
            return;
        STextureList* list = reinterpret_cast<STextureList*>(p.Value.get());
        for (s32 i = 0; i < list->Count; ++i)
            indexToRef(list->Items.get()[i].Sampler, e.Samplers);
    }

    // Example: a slot at byte 400 whose target is at byte 1000 gets 600; with the places exchanged
    // it gets -600. Null is stored as 0.
    void apply() const
    {
        // A reference is its target's distance from its own slot.
        for (const Write& w : Writes)
            *w.Slot = w.Target ? static_cast<s32>(static_cast<const c8*>(w.Target) - reinterpret_cast<const c8*>(w.Slot)) : 0;
    }

private:
    // Both members point into the image, so it must stay at the same address between gathering and
    // apply().
    struct Write {
        s32* Slot;
        const void* Target;
    };
    template <class T>
    void set(res::Ptr<T>& field, const void* target)
    {
        Writes.push_back({&field.Offset, target});
    }
    std::vector<Write> Writes;
};

/// GL ES 1 draws positions of signed integer types only. Unsigned positions
/// of an interleaved block are turned once into signed ones of the same
/// width (the top bit flipped: v - 128 or v - 32768) and their offset moved by
/// the same amount times the scale, so they land where they did. What to
/// change is gathered first, then changed, for the same reason as above.
void signUnsignedPositions(SCollada* root)
{
    struct Positions {
        u8* First;
        u32 Stride, Count;
        bool Wide;
    };
    // Dequantisation holds six floats: the scale of the three axes at 0 to 2, their offset at 3 to
    // 5.
    struct Offset {
        f32* Dequantisation;
        bool Wide;
    };
    std::vector<Positions> data;
    std::vector<Offset> offsets;
    std::vector<u32*> types;
    // Holds the vertex blocks and the scale arrays already gathered. Mesh buffers may share either
    // one: flipping a top bit twice would undo the change, and moving an offset twice would shift
    // the mesh.
    std::set<const void*> done;
    for (SGeometry& g : root->Geometries) {
        SMesh* mesh = g.Kind == 0 ? g.Mesh.get() : nullptr;
        SInterleavedVertices* block = mesh && mesh->Layout ? reinterpret_cast<SInterleavedVertices*>(mesh->Data.get()) : nullptr;
        if (!block)
            continue;
        for (SMeshBuffer& b : mesh->Buffers) {
            const s8 slot = b.PositionSlot;
            if (slot < 0)
                continue;
            u32& type = block->Types.get()[slot];
            f32* dequantisation = block->Dequantisation.get()[slot].get();
            // Types 1 and 3 are the unsigned 8-bit and 16-bit forms. Without a scale and offset
            // there is nothing to make up for the shift, so such positions keep their type.
            if ((type != 1 && type != 3) || !dequantisation)
                continue;
            const bool wide = type == 3;
            u8* first = block->Data.get();
            if (first && done.insert(first + block->Offsets.get()[slot]).second)
                data.push_back({first + block->Offsets.get()[slot], block->Stride, block->VertexCount, wide});
            if (done.insert(dequantisation).second)
                offsets.push_back({dequantisation, wide});
            types.push_back(&type);
        }
    }
    for (const Positions& d : data)
        for (u32 v = 0; v < d.Count; ++v) {
            // The multiplication is done in size_t, so where that is 64 bits wide a large block
            // cannot wrap the 32-bit product.
            u8* p = d.First + (size_t)v * d.Stride;
            // The top bit is in the high byte, which for little-endian 16-bit values means bytes
            // 1, 3 and 5; for 8-bit values it is bytes 0, 1 and 2.
            for (int a = 0; a < 3; ++a)
                p[d.Wide ? 2 * a + 1 : a] ^= 0x80;
        }
    // Example for 8 bits, scale 0.5 and offset 10: the value 200 stood for 110. Flipped it reads
    // 72, the offset becomes 10 + 128 * 0.5 = 74, and 72 * 0.5 + 74 is 110 again.
    for (const Offset& o : offsets)
        for (int a = 0; a < 3; ++a)
            o.Dequantisation[3 + a] += (o.Wide ? 32768.f : 128.f) * o.Dequantisation[a];
    // Types are gathered without a duplicate check because this mapping can be repeated: 3 becomes
    // 2 and 1 becomes 0, and a second visit leaves 2 and 0 as they are.
    for (u32* type : types)
        *type = *type == 3 ? 2 : *type == 1 ? 0 : *type;
}

core::stringc joinPath(const core::stringc& dir, const c8* name)
{
    core::stringc path = dir;
    path += "/";
    path += name;
    return path;
}

/// Raises the logger's threshold for a scope.
class SQuietLog {
public:
    // The level belongs to the whole logger, so messages from elsewhere are held back too while an
    // object of this class lives.
    SQuietLog() : Saved(os::Printer::getLogLevel()) { os::Printer::setLogLevel(ELL_ERROR); }
    ~SQuietLog() { os::Printer::setLogLevel(Saved); }

private:
    ELOG_LEVEL Saved;
};

} // namespace

// ---- CResFile ----

CResFile::CResFile(const c8* name, io::IReadFile* file, bool inPlace) : Name(name), MemoryFile(nullptr), Problem(nullptr)
{
    // In place, the image is the file's own buffer, so the file is grabbed to keep that buffer
    // alive and relocation changes the caller's memory. Otherwise the image is read through the
    // reader and belongs to this object.
    if (inPlace && file->isAllInMemory() && file->getSize() > 0) {
        MemoryFile = file;
        MemoryFile->grab();
        Container.image = static_cast<u8*>(file->getBuffer(nullptr));
        Container.imageSize = (u32)file->getSize();
        Container.valid = Container.Init() == 0 ? 1 : 0;
    } else {
        CResFileReader reader(file);
        Container.Init(reader);
    }
    Problem = Container.problem;
    // Validation needs a relocated container with a root. A problem found here clears valid, which
    // makes finishLoad refuse the file.
    if (Container.valid) {
        Problem = Container.getRoot() ? validateDocument(Container.image, Container.imageSize)
                                      : "root slot not relocated";
        if (Problem)
            Container.valid = 0;
    }
}

CResFile::~CResFile()
{
    releaseTextures();
    // MemoryFile also records who owns the image: when it is set the buffer goes with the file and
    // must not be deleted here.
    if (MemoryFile)
        MemoryFile->drop();
    else
        delete[] Container.image;
}

SCollada* CResFile::getDocument() const { return static_cast<SCollada*>(Container.getRoot()); }

const CColladaDocumentIndex& CResFile::getIndex() const
{
    // Built on the first request and kept, so a file nobody searches does not pay for it. It
    // describes the document as it stands at that first call.
    if (!Index)
        Index.reset(new CColladaDocumentIndex(getDocument(), Container.image, Container.imageSize));
    return *Index;
}

// The record must lie inside this file's image. The offset, paired with a frame number, is the key
// under which Textures stores a texture.
u32 CResFile::offsetOf(const void* record) const { return (u32)(static_cast<const u8*>(record) - Container.image); }

video::ITexture* CResFile::getImageTexture(const SImage* image) const
{
    // Frame -1 is the key of a still image; the frames of an animated one use 0 and up.
    auto found = Textures.find(std::make_pair(offsetOf(image), -1));
    return found == Textures.end() ? nullptr : found->second;
}

video::ITexture* CResFile::getFrameTexture(const SImage* image, s32 k) const
{
    auto found = Textures.find(std::make_pair(offsetOf(image), k));
    return found == Textures.end() ? nullptr : found->second;
}

void CResFile::setImageTexture(const SImage* image, s32 frame, video::ITexture* texture)
{
    // The new texture is grabbed before the old one is dropped, so setting the same texture again
    // cannot destroy it in between. A null texture leaves an entry that reads as none.
    video::ITexture*& slot = Textures[std::make_pair(offsetOf(image), frame)];
    if (texture)
        texture->grab();
    if (slot)
        slot->drop();
    slot = texture;
}

void CResFile::releaseTextures()
{
    CResFileManager* manager = CResFileManager::s_Inst;
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    for (auto& entry : Textures) {
        video::ITexture* texture = entry.second;
        if (!texture)
            continue;
        // Two holders before the release: this file and, maybe, the driver's cache.
        const bool cacheAlone = texture->getReferenceCount() == 2;
        texture->drop();
        // The driver is asked to forget a texture only when its cache was the other holder. While
        // SAutoUnloadOff is active the texture stays cached, ready for the next file that names
        // it.
        if (cacheAlone && driver && manager->getAutoUnload())
            driver->removeTexture(texture);
    }
    Textures.clear();
}

// ---- CResFileManager ----

CResFileManager::CResFileManager(VudoredeDevice* device) : Device(device), AutoUnload(true) { s_Inst = this; }

CResFileManager::~CResFileManager()
{
    std::map<std::string, CResFile*> files;
    // The map is emptied before the drops, so code reached from a file's destructor finds no
    // entries rather than a map being walked. s_Inst is cleared last because releaseTextures still
    // needs the driver.
    files.swap(Files);
    for (auto& entry : files)
        entry.second->drop();
    if (s_Inst == this)
        s_Inst = nullptr;
}

io::IFileSystem* CResFileManager::getFileSystem() const { return Device ? Device->getFileSystem() : nullptr; }

video::IVideoDriver* CResFileManager::getVideoDriver() const { return Device ? Device->getVideoDriver() : nullptr; }

core::stringc CResFileManager::absoluteName(const c8* fileName) const
{
    // This is the cache key, so different spellings of one path share an entry when the file
    // system resolves them alike. Without a file system the name is used as given.
    io::IFileSystem* fs = getFileSystem();
    return fs ? fs->getAbsolutePath(fileName) : core::stringc(fileName);
}

CResFile* CResFileManager::load(const c8* fileName, bool skip, LoadCallback callback)
{
    (void)callback;
    // With skip set, not even a cached file is returned.
    return skip ? nullptr : get(fileName, true);
}

CResFile* CResFileManager::load(io::IReadFile* file, bool skip, LoadCallback callback, bool inPlace)
{
    (void)callback;
    return skip ? nullptr : get(file, true, inPlace);
}

CResFile* CResFileManager::get(const c8* fileName, bool loadIfMissing)
{
    if (!fileName)
        return nullptr;
    SAutoUnloadOff off(this);
    const core::stringc key = absoluteName(fileName);
    auto found = Files.find(key.c_str());
    // Returned without a grab: the reference belongs to the cache, and a caller that wants to keep
    // the file must take its own.
    if (found != Files.end())
        return found->second;
    if (!loadIfMissing)
        return nullptr;
    io::IFileSystem* fs = getFileSystem();
    io::IReadFile* file = fs ? fs->createAndOpenFile(fileName) : nullptr;
    if (!file) {
        os::Printer::print("- Error - File not found   -");
        os::Printer::print(fileName);
        os::Printer::print("----------------------------");
        return nullptr;
    }
    // Loaded with inPlace false, so the image does not depend on the opened file, which can be
    // dropped at once.
    CResFile* res = new CResFile(key.c_str(), file, false);
    file->drop();
    return finishLoad(res, key, nullptr, fileName);
}

CResFile* CResFileManager::get(io::IReadFile* file, bool loadIfMissing, bool inPlace)
{
    if (!file)
        return nullptr;
    SAutoUnloadOff off(this);
    const core::stringc key = absoluteName(file->getFileName());
    auto found = Files.find(key.c_str());
    if (found != Files.end())
        return found->second;
    if (!loadIfMissing)
        return nullptr;
    CResFile* res = new CResFile(key.c_str(), file, inPlace);
    // The source is passed on so that textures missing on disk can be sought in its external
    // buffers. It is not dropped here; that remains the caller's job.
    return finishLoad(res, key, file, nullptr);
}

CResFile* CResFileManager::get(CResFile* relativeTo, const c8* fileName, bool loadIfMissing)
{
    if (!relativeTo || !fileName)
        return nullptr;
    if (!isConfinedName(fileName)) {
        core::stringc line = "Refused reference from ";
        line += relativeTo->getName();
        line += " to a name outside the bundle: ";
        line += fileName;
        os::Printer::log(line.c_str(), ELL_ERROR);
        return nullptr;
    }
    // The name is joined to the referring file's directory; the working
    // directory is left alone.
    io::IFileSystem* fs = getFileSystem();
    const core::stringc dir = fs ? fs->getFileDir(relativeTo->getName()) : core::stringc(".");
    // Example: "./b.x" referred to from "/data/a.x" becomes "/data/b.x". When the directory is "."
    // the stripped name is used alone.
    const c8* stripped = stripLeadingDot(fileName);
    if (dir == ".")
        return get(stripped, loadIfMissing);
    return get(joinPath(dir, stripped).c_str(), loadIfMissing);
}

CResFile* CResFileManager::finishLoad(CResFile* file, const core::stringc& key, io::IReadFile* source,
                                      const c8* fileName)
{
    // A refused file never enters the cache, so asking for it again repeats the load.
    if (!file->isValid()) {
        core::stringc line = "Refused binary Collada file ";
        line += key;
        line += ": ";
        line += file->getProblem() ? file->getProblem() : "invalid container";
        os::Printer::log(line.c_str(), ELL_ERROR);
        file->drop();
        return nullptr;
    }
    // From here the creation reference belongs to the cache, which is why a failed post-load step
    // is undone with unloadKey and not with a plain drop.
    Files[key.c_str()] = file;
    if (postLoadProcess(file, source, fileName) != 0) {
        unloadKey(key, false);
        return nullptr;
    }
    return file;
}

s32 CResFileManager::unload(const c8* fileName, bool force)
{
    if (!fileName)
        return 3;
    return unloadKey(absoluteName(fileName), force);
}

// Returns 0 when the file was unloaded, 1 when it was forced out while others still hold it, 2
// when it was kept because it is in use, and 3 when it is not cached.
s32 CResFileManager::unloadKey(const core::stringc& key, bool force)
{
    auto found = Files.find(key.c_str());
    if (found == Files.end())
        return 3;
    CResFile* file = found->second;
    s32 result = 0;
    if (file->getReferenceCount() > 1) {
        if (!force)
            return 2;
        result = 1;
    }
    // Forcing removes just the cache's reference: other holders keep a working file, and the next
    // get loads a second copy beside it.
    Files.erase(found);
    file->drop();
    return result;
}

void CResFileManager::releaseFile(CResFile* file)
{
    if (!file)
        return;
    auto found = Files.find(file->getName().c_str());
    // After a forced unload the same name may belong to a newer file, which must not be unloaded
    // on behalf of this one.
    const bool cachedHere = found != Files.end() && found->second == file;
    const s32 before = file->getReferenceCount();
    // Copied before the drop, which may destroy the file and its name with it.
    const core::stringc key = file->getName();
    file->drop();
    // Two references before the drop were the caller's and the cache's, so now the cache is alone.
    // With three, someone else still uses the file and it stays.
    if (AutoUnload && cachedHere && before == 2)
        unloadKey(key, false);
}

s32 CResFileManager::postLoadProcess(CResFile* file, io::IReadFile* source, const c8* fileName)
{
    SCollada* root = file->getDocument();
    // The mark is kept in the image itself, so a buffer used in place can arrive already
    // converted. Its indices are then gone and only the textures are attached.
    if (root->PostProcessed) {
        updateExternalResources(file, source);
        return 0;
    }
    // A missing version becomes an empty string, which strcmp can take and which counts as a
    // mismatch.
    const c8* version = root->Version.c_str() ? root->Version.c_str() : "";
    if (std::strcmp(version, EXPECTED_VERSION) != 0) {
        os::Printer::log("- Error - Collada binary version check failed -----", ELL_WARNING);
        os::Printer::log("- Expected versions : 0,0,0,324", ELL_WARNING);
        os::Printer::log(file->getName().c_str(), ELL_WARNING);
        os::Printer::log(version, ELL_WARNING);
        const bool refuse = CColladaDatabase::VersionCheckBehavior == 1;
        const ELOG_LEVEL level = refuse ? ELL_ERROR : ELL_WARNING;
        os::Printer::log(refuse ? "- The file won't be loaded\t\t\t\t\t\t\t -" : "- The file will be loaded\t\t\t\t\t\t\t -",
                         level);
        os::Printer::log("- see CColladaDatabase::setVersionCheckBehavior(...) -", level);
        os::Printer::log("------------------------------------------------------", level);
        if (refuse)
            return -1;
    }

    SReferenceWrites writes;
    for (SAnimation& a : root->Animations)
        writes.convertSamplers(a);
    // An animated image carries its own animation, whose samplers index that animation's sources.
    for (SImage& image : root->Images)
        if (image.Animated)
            writes.convertSamplers(image.Sequence->Animation);
    for (SMaterial& m : root->Materials) {
        writes.indexToRef(m.Effect, root->Effects);
        writes.indexToRef(m.BaseImage, root->Images);
        writes.indexToRef(m.ReflectionImage, root->Images);
    }
    // Together these links form the path from a material to a picture: effect, texture list,
    // sampler, surface, image. Samplers and surfaces are looked up in their own effect, images in
    // the whole document.
    for (SEffect& e : root->Effects) {
        for (SSamplerRef& s : e.Samplers)
            writes.indexToRef(s.Surface, e.Surfaces);
        for (SSurface& s : e.Surfaces)
            writes.indexToRef(s.Image, root->Images);
        writes.convertTextureList(e.Ambient, e);
        writes.convertTextureList(e.Diffuse, e);
        writes.convertTextureList(e.Fifth, e);
        writes.convertTextureList(e.Specular, e);
        writes.convertTextureList(e.Transparent, e);
    }
    for (SController& c : root->Controllers) {
        if (c.Kind != 1)
            continue;
        // For this kind the body holds a vector of geometry references 16 bytes in; they are
        // stored as indices like the others.
        res::vector<res::Ptr<SGeometry>>& targets = *reinterpret_cast<res::vector<res::Ptr<SGeometry>>*>(c.Body.get() + 16);
        for (res::Ptr<SGeometry>& t : targets)
            writes.indexToRef(t, root->Geometries);
    }
    writes.apply();
    root->PostProcessed = 1;
    // A file whose records overlap can have the step's writes damage what
    // was checked: the document is checked again in its converted form
    // after each round of writes.
    if (!recheck(file))
        return -1;
    signUnsignedPositions(root);
    if (!recheck(file))
        return -1;
    // Comes last, so a document refused above has no textures attached. A texture that cannot be
    // found does not fail the load.
    attachTextures(file, source, fileName, true);
    return 0;
}

bool CResFileManager::recheck(CResFile* file)
{
    const res::File& container = file->getContainer();
    const c8* problem = validateDocument(container.image, container.imageSize);
    if (!problem)
        return true;
    core::stringc line = "Refused binary Collada file ";
    line += file->getName();
    line += ": ";
    line += problem;
    os::Printer::log(line.c_str(), ELL_ERROR);
    return false;
}

void CResFileManager::updateExternalResources(CResFile* file, io::IReadFile* source)
{
    attachTextures(file, source, nullptr, false);
}

void CResFileManager::attachTextures(CResFile* file, io::IReadFile* source, const c8* fileName, bool dotStep)
{
    io::IFileSystem* fs = getFileSystem();
    const core::stringc resourceDir = fs ? fs->getFileDir(file->getName()) : core::stringc(".");
    for (SImage& image : file->getDocument()->Images) {
        if (image.Animated) {
            // Source 0 gives the number of frames and source 2 their file names, so names[k]
            // belongs to frame k.
            SSource* sources = image.Sequence->Animation.Sources.get();
            const res::String* names = reinterpret_cast<const res::String*>(sources[2].Data.get());
            for (s32 k = 0; k < sources[0].Count; ++k)
                file->setImageTexture(&image, k, findTexture(resourceDir, names[k].c_str(), source, fileName, false));
        } else {
            file->setImageTexture(&image, -1, findTexture(resourceDir, image.FileName.c_str(), source, fileName, dotStep));
        }
    }
}

video::ITexture* CResFileManager::findTexture(const core::stringc& resourceDir, const c8* name, io::IReadFile* source,
                                              const c8* fileName, bool dotStep)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!driver || !name || !name[0])
        return nullptr;
    video::ITexture* texture = nullptr;
    {
        // The attempts below are expected to miss, so lesser messages are held back. The block
        // ends before the external buffer is tried, which is logged at the normal level.
        SQuietLog quiet;
        texture = driver->getTexture(joinPath(resourceDir, name));
        if (!texture)
            texture = driver->getTexture(name);
        // Names written as "./x" (or ".\x") are also tried next to the
        // source, with only that leading part removed.
        const c8* stripped = stripLeadingDot(name);
        // Example: "./t.png" with resource directory "/data" and source "/pack/a.x" is tried as
        // "/data/./t.png", then "./t.png", then "/pack/t.png".
        if (!texture && dotStep && stripped != name && fs()) {
            const c8* from = source ? source->getFileName() : fileName;
            if (from)
                texture = driver->getTexture(joinPath(fs()->getFileDir(from), stripped));
        }
    }
    if (!texture && source) {
        long size = 0;
        void* buffer = source->getExternalBuffer(name, &size);
        if (buffer && size > 0) {
            // The memory file takes the path of the first attempt as its name, so the texture is
            // presented under the place where it was expected.
            io::IReadFile* memory = io::createMemoryReadFile(buffer, size, joinPath(resourceDir, name).c_str(), false);
            texture = driver->getTexture(memory, false);
            memory->drop();
        }
    }
    // Not grabbed here; setImageTexture takes the file's reference.
    return texture;
}

io::IFileSystem* CResFileManager::fs() const { return getFileSystem(); }

// Scopes may nest: an inner one saves false and puts false back, and the outermost restores the
// original setting. A null manager makes both ends do nothing.
SAutoUnloadOff::SAutoUnloadOff(CResFileManager* manager) : Manager(manager), Saved(manager ? manager->getAutoUnload() : true)
{
    if (Manager)
        Manager->setAutoUnload(false);
}

SAutoUnloadOff::~SAutoUnloadOff()
{
    if (Manager)
        Manager->setAutoUnload(Saved);
}

} // namespace collada
} // namespace zoz
