#pragma once

#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "IMeshLoader.h"
#include "SMaterial.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace video {
class ITexture;
}
namespace scene {

class ISceneManager;
struct SMesh;

/// Reads 3D Studio files: materials with their maps, named triangle objects
/// composed into one buffer per material, and a keyframe section that is
/// read through without being used.
class C3DSMeshFileLoader : public IMeshLoader {
public:
    C3DSMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
    ~C3DSMeshFileLoader() override;

    /// True when ".3ds" or ".3DS" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of type 3DS, or null when the file does not start with the
    /// main chunk or its chunk lengths or counts do not fit its data.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    /// One chunk being read: its header and where it lies in the file data.
    struct ChunkData {
        u16 id = 0;
        u32 length = 0;
        u32 start = 0; // offset of the header
        u32 end = 0;   // offset past the chunk
    };

    /// One material as read: the engine material, its name and its five maps
    /// (texture, specular, opacity, reflection, bump) with their strengths.
    struct SCurrentMaterial {
        void clear();
        video::SMaterial Material;
        std::string Name;
        std::string Filename[5];
        f32 Strength[5] = {0, 0, 0, 0, 0};
    };

    /// The faces of one object that use one material.
    struct SMaterialGroup {
        std::string MaterialName;
        std::vector<u16> faces;
    };

private:
    struct LoadState;
    using Buffer = CMeshBuffer<video::S3DVertex>;

    bool readChunk(LoadState& s, ChunkData& parent);
    bool readMaterialChunk(LoadState& s, ChunkData& chunk);
    bool readObjectChunk(LoadState& s, ChunkData& chunk, u32 depth);
    bool readFrameChunk(LoadState& s, ChunkData& chunk);
    void readColorChunk(LoadState& s, ChunkData& parent, video::SColor& out);
    void readPercentageChunk(LoadState& s, ChunkData& parent, f32& out);
    void readVertices(LoadState& s, ChunkData& chunk);
    void readTextureCoords(LoadState& s, ChunkData& chunk);
    bool readMaterialGroup(LoadState& s, ChunkData& chunk);
    void loadMaterials(LoadState& s);
    void composeObject(LoadState& s, const std::string& name);
    video::ITexture* findTexture(LoadState& s, const std::string& name);

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace zoz
