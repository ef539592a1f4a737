#pragma once

#include <vector>

#include "IMeshLoader.h"
#include "SColor.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class CSkinnedMesh;
class ISceneManager;

/// Reads DirectX X mesh files, text or binary, with 32- or 64-bit floats.
/// The whole file is read into memory; one token reader serves both forms
/// and the number readers take text numbers or binary list records.
class CXMeshFileLoader : public IMeshLoader {
public:
    /// Neither service is grabbed.
    CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
    ~CXMeshFileLoader() override;

    /// True when the name ends in ".x".
    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    /// Reads the file and tests its 16-byte header; false, after one log
    /// line, when the file cannot be used.
    bool readFileIntoMemory(io::IReadFile* file);
    /// Forgets the file read and the reading state.
    void clearReading();

    /// The next token; empty at the end of the data.
    core::stringc getNextToken();
    /// The next number as an unsigned integer (0 at the end of the data).
    u32 readInt();
    /// The next number as a float (0 at the end of the data).
    f32 readFloat();
    /// Four numbers as a colour; the result of the semicolon test after them.
    bool readRGBA(video::SColor& color);
    /// Three numbers as an opaque colour, then a semicolon test whose
    /// result is not used.
    void readRGB(video::SColor& color);
    /// Binary form: true. Text form: whether the next token is ";".
    bool checkForOneFollowingSemicolons();
    /// Binary form: true. Text form: whether the next two tokens are ";".
    bool checkForTwoFollowingSemicolons();
    /// Appends a quoted string followed by ';' (text form) or sets the next
    /// token (binary form); false when there is none.
    bool getNextTokenAsString(core::stringc& out);
    /// An optional name and the opening brace of a data object.
    bool readHeadOfDataObject(core::stringc* outName = 0);
    /// Skips one data object with everything nested in it.
    bool parseUnknownDataObject();
    /// Skips one template declaration.
    bool parseDataObjectTemplate();

    /// The directory part of a path (up to and including its last '/' or
    /// '\') or the file-name part after it.
    static core::stringc stripPathFromString(const core::stringc& path, bool directory);

    bool isBinary() const { return IsBinary; }
    u8 getFloatSize() const { return FloatSize; }
    u32 getMajorVersion() const { return MajorVersion; }
    u32 getMinorVersion() const { return MinorVersion; }
    u32 getListRemaining() const { return ListRemaining; }
    const core::stringc& getFileDir() const { return FileDir; }

private:
    bool has(u64 bytes) const { return Pos <= End && bytes <= End - Pos; }
    u16 readU16();
    u32 readU32();
    void skipWhiteSpaceAndComments();
    /// Moves to the next character that may start a text number.
    bool findNextNumber();

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
    CSkinnedMesh* SkinnedMesh;
    u32 MajorVersion;
    u32 MinorVersion;
    bool IsBinary;
    u32 ListRemaining;
    std::vector<u8> Data;
    u64 Pos;
    u64 End;
    u8 FloatSize;
    core::stringc FileDir;
};

} // namespace scene
} // namespace zoz
