#pragma once

// A scene manager with a real file system over a null driver, and memory files
// for scene files.

#include "CFileSystem.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IReadFile.h"
#include "IWriteFile.h"

#include <string>

namespace querytest {

using namespace zoz;

/// A write file into memory that can be made to come up short after some bytes.
class MemoryWriteFile : public io::IWriteFile
{
public:
    explicit MemoryWriteFile(long failAfter = -1) : FailAfter(failAfter) {}
    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        u32 n = sizeToWrite;
        if (FailAfter >= 0 && long(Data.size() + n) > FailAfter)
            n = FailAfter > long(Data.size()) ? u32(FailAfter - long(Data.size())) : 0;
        Data.append(static_cast<const char*>(buffer), n);
        return s32(n);
    }
    bool seek(long, bool) override { return false; }
    long getPos() const override { return long(Data.size()); }
    const c8* getFileName() const override { return "memory.xml"; }

    std::string Data;
    long FailAfter;
};

/// UTF-32LE bytes of an ASCII text.
inline std::string utf32le(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        out.push_back(char(c));
        out.append(3, '\0');
    }
    return out;
}

struct FileScene
{
    FileScene()
    {
        FileSystem = io::createFileSystem();
        Driver = new video::CNullDriver(FileSystem, core::dimension2d<s32>(320, 480));
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
    }
    ~FileScene()
    {
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
    }

    /// The scene as a UTF-32LE XML file.
    std::string save(scene::ISceneUserDataSerializer* serializer = 0)
    {
        MemoryWriteFile* file = new MemoryWriteFile();
        Saved = Smgr->saveScene(file, serializer);
        const std::string data = file->Data;
        file->drop();
        return data;
    }

    bool load(const std::string& data, scene::ISceneUserDataSerializer* serializer = 0)
    {
        Buffer = data;
        io::IReadFile* file = FileSystem->createMemoryReadFile(&Buffer[0], (s32)Buffer.size(), "scene.xml", false);
        const bool loaded = Smgr->loadScene(file, serializer);
        file->drop();
        return loaded;
    }

    io::IFileSystem* FileSystem;
    video::CNullDriver* Driver;
    scene::CSceneManager* Smgr;
    std::string Buffer;
    bool Saved = false;
};

} // namespace querytest
