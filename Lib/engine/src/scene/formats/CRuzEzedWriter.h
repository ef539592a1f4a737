#pragma once

#include <string>

#include "IMeshWriter.h"
#include "aabbox3d.h"
#include "vector2d.h"
#include "vector3d.h"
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

class IMeshBuffer;

/// Writes a static mesh as an engine XML mesh document (UTF-32LE): its
/// bounding box and, per buffer, box, material attributes, vertex lines and
/// indices, 25 to a line.
class CRuzEzedWriter : public IMeshWriter {
public:
    CRuzEzedWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);
    ~CRuzEzedWriter() override;

    EMESH_WRITER_TYPE getType() const override;

    /// True when the whole document reached the file; false for a null file
    /// or mesh, when no XML writer can be made, or when a write came up short.
    bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
    void writeMeshBuffer(const IMeshBuffer* buffer);
    void writeBoundingBox(const core::aabbox3df& box);
    core::stringw getVectorAsStringLine(const core::vector3df& v) const;
    core::stringw getVectorAsStringLine(const core::vector2df& v) const;

    io::IFileSystem* FileSystem;
    video::IVideoDriver* VideoDriver;
    io::IXMLWriter* Writer;
};

} // namespace scene
} // namespace zoz
