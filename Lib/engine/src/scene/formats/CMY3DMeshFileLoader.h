#pragma once

#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "IMeshLoader.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace video {
class ITexture;
}
namespace scene {

class ISceneManager;

/// Reads MY3D scenes: materials with texture names or embedded lightmaps,
/// and meshes into lightmapped buffers, one or more per material.
class CMY3DMeshFileLoader : public IMeshLoader {
public:
    CMY3DMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
    ~CMY3DMeshFileLoader() override;

    /// True when ".my3d" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of no particular type, or null (with one error line) for a
    /// file whose blocks are out of place or whose counts exceed its data.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    /// One material as read: its 336-byte header, texture names, textures
    /// and the material type they decide.
    struct SMy3DMaterialEntry {
        std::vector<u8> Header;
        std::string Texture1FileName = "null", Texture2FileName = "null";
        video::ITexture* Texture1 = nullptr;
        video::ITexture* Texture2 = nullptr;
        video::E_MATERIAL_TYPE MaterialType = video::EMT_SOLID;
    };

    /// A buffer made for a material index.
    struct SMy3DMeshBufferEntry {
        u32 MaterialIndex;
        CMeshBuffer<video::S3DVertex2TCoords>* MeshBuffer;
    };

private:
    struct Reader;

    /// Reads one embedded lightmap block into a driver texture named
    /// "My3D.Lightmap.N"; null (with its error line) when the block is bad.
    video::ITexture* readEmbeddedLightmap(Reader& in, const c8* name);
    bool readMesh(Reader& in);

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
    std::vector<SMy3DMaterialEntry> MaterialEntry;
    std::vector<SMy3DMeshBufferEntry> MeshBufferEntry;
    // Numbers the embedded lightmaps this loader registers, so their names
    // stay unique in the driver.
    s32 LightMapIndex = 0;
};

} // namespace scene
} // namespace zoz
