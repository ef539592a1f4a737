#pragma once

#include "IMeshWriter.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace video {
class IVideoDriver;
}
namespace scene {

class ISceneManager;

// Stand-in: the real writer writes meshes as the engine's XML mesh format (static mesh formats and
// mesh writers issue); this one writes nothing and reports failure.
class CRuzEzedWriter : public IMeshWriter
{
public:
    CRuzEzedWriter(video::IVideoDriver* driver, io::IFileSystem* fs)
    {
        (void)driver;
        (void)fs;
    }

    virtual EMESH_WRITER_TYPE getType() const { return EMWT_ZOZ_MESH; }

    virtual bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0)
    {
        (void)file;
        (void)mesh;
        (void)flags;
        return false;
    }
};

} // namespace scene
} // namespace zoz
