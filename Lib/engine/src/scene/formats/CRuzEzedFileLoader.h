#pragma once

#include <string>

#include "CMeshBuffer.h"
#include "IMeshLoader.h"
#include "IXMLReader.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class ISceneManager;

/// Reads the engine's own XML mesh files (".ruzezed", ".xml"): one buffer
/// per `buffer` element with its material, vertices of one of the three
/// vertex kinds and 16-bit indices.
class CRuzEzedFileLoader : public IMeshLoader {
public:
    CRuzEzedFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    /// True when ".xml" or ".ruzezed" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of no particular type with one frame, or null when the file
    /// holds no "mesh" element or no XML reader can be made for it.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    IAnimatedMesh* readMesh(io::IXMLReader* reader, const std::string& dir);
    IMeshBuffer* readMeshBuffer(io::IXMLReader* reader, const std::string& dir);
    void readMaterial(io::IXMLReader* reader, video::SMaterial& material, const std::string& dir);
    void readMeshBuffer(const std::string& text, s32 vertexCount, CMeshBuffer<video::S3DVertex>* buffer);
    void readMeshBuffer(const std::string& text, s32 vertexCount, CMeshBuffer<video::S3DVertex2TCoords>* buffer);
    void readMeshBuffer(const std::string& text, s32 vertexCount, CMeshBuffer<video::S3DVertexTangents>* buffer);
    void readIndices(const std::string& text, s32 indexCount, core::array<u16>& indices);
    void skipSection(io::IXMLReader* reader, bool reportSkipping);

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace zoz
