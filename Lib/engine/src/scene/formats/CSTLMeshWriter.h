#pragma once

#include "IMeshWriter.h"

namespace zoz {
namespace scene {

class ISceneManager;

/// Writes any mesh as an STL file: ASCII, or binary when the flags hold 2.
/// The mesh's name in the scene manager's mesh cache becomes the solid's name.
class CSTLMeshWriter : public IMeshWriter {
public:
    explicit CSTLMeshWriter(ISceneManager* manager);
    ~CSTLMeshWriter() override;

    EMESH_WRITER_TYPE getType() const override { return EMWT_STL; }

    /// False for a null file or when the file takes fewer bytes than written.
    bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace zoz
