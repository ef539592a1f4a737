#pragma once

#include "IReferenceCounted.h"
#include "ESceneNodeTypes.h"
#include "zozTypes.h"

namespace zoz {
namespace io {
class IWriteFile;
}
namespace scene {

class IMesh;

/// Kinds of mesh writers: four characters packed like node type codes.
enum EMESH_WRITER_TYPE {
    /// The engine's XML mesh format.
    EMWT_ZOZ_MESH = MAKE_ZOZ_ID('i', 'r', 'r', 'm'),
    EMWT_COLLADA = MAKE_ZOZ_ID('c', 'o', 'l', 'l'),
    EMWT_STL = MAKE_ZOZ_ID('s', 't', 'l', 0)
};

/// Writes meshes in one file format.
class IMeshWriter : public virtual IReferenceCounted
{
public:
    virtual ~IMeshWriter() {}
    virtual EMESH_WRITER_TYPE getType() const = 0;
    /// Writes the mesh; false on failure.
    virtual bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) = 0;
};

} // namespace scene
} // namespace zoz
