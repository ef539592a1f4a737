#pragma once

#include <vector>

#include "IMeshWriter.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IFileSystem;
class IXMLWriter;
} // namespace io
namespace video {
class IVideoDriver;
}
namespace scene {

/// Writes a static mesh as a COLLADA 1.4.1 document: one material and blinn
/// effect per buffer and one geometry whose shared position, texture
/// coordinate and normal arrays hold every buffer's vertices, with one
/// triangle list per buffer.
class CColladaMeshWriter : public IMeshWriter {
public:
    CColladaMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);
    ~CColladaMeshWriter() override;

    EMESH_WRITER_TYPE getType() const override;

    /// True when the whole document reached the file; false for a null file
    /// or mesh, when no XML writer can be made, or when a write came up short.
    bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
    /// First and last entry of one buffer in each shared array: positions,
    /// normals, texture coordinates, second texture coordinates (-1: none).
    struct SIndexRange {
        s32 PosFirst = -1, PosLast = -1;
        s32 NormalFirst = -1, NormalLast = -1;
        s32 TCoordFirst = -1, TCoordLast = -1;
        s32 TCoord2First = -1, TCoord2Last = -1;
    };

    void writeAsset();
    void writeMaterials(IMesh* mesh);
    void writeEffects(IMesh* mesh);
    void writeGeometry(IMesh* mesh);
    void writeColor(const wchar_t* element, u32 argb);
    void writeLine(const wchar_t* element, const wchar_t* text);

    io::IFileSystem* FileSystem;
    video::IVideoDriver* VideoDriver;
    io::IXMLWriter* Writer;
    std::vector<SIndexRange> Ranges;
};

} // namespace scene
} // namespace zoz
