#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "IMeshLoader.h"
#include "ISkinnedMesh.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "zozString.h"

namespace zoz {
namespace scene {

class CSkinnedMesh;
class ISceneManager;

/// Reads Blitz3D models (".b3d"), a tree of tagged chunks, into skinned
/// meshes: joints from the node tree with their keys, a buffer per
/// triangle chunk, weights, and materials from brushes and textures.
class CB3DMeshFileLoader : public IMeshLoader {
public:
    /// A brush of the file: its material and values, and up to four texture
    /// entries by number (-1 for none), so that later texture chunks may
    /// grow the texture list.
    struct SB3dMaterial {
        video::SMaterial Material;
        f32 red, green, blue, alpha, shininess;
        s32 blend, fx;
        s32 Textures[video::MATERIAL_MAX_TEXTURES];
    };

    /// The scene manager's driver loads the textures; no reference is taken.
    explicit CB3DMeshFileLoader(ISceneManager* smgr);
    ~CB3DMeshFileLoader() override;

    /// True when ".b3d" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;
    /// A new skinned mesh, or null with a log line when the file does not load.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    /// The directory part of a path (up to and including its last '/' or
    /// '\') or the file-name part after it.
    static core::stringc stripPathFromString(const core::stringc& path, bool directory);

private:
    struct STexture {
        core::stringc TextureName;
        s32 Flags;
        s32 Blend;
        f32 Xpos, Ypos, Xscale, Yscale, Angle;
    };
    struct SChunk {
        c8 name[4];
        u64 start;
        u64 end;
    };
    using Joint = ISkinnedMesh::SJoint;

    bool load();
    bool readChunkTEXS();
    bool readChunkBRUS();
    bool readChunkNODE(Joint* parent, u32 depth);
    bool readChunkMESH(Joint* joint);
    bool readChunkVRTS(Joint* joint);
    bool readChunkTRIS(SSkinMeshBuffer* buffer, u32 bufferNumber, s32 firstVertex);
    bool readChunkBONE(Joint* joint);
    bool readChunkKEYS(Joint* joint);
    void loadTextures(SB3dMaterial& material) const;
    bool readString(core::stringc& out);

    bool openChunk();
    bool fits(u64 bytes) const;
    s32 readInt();
    f32 readFloat();
    bool fail(const c8* message);
    void clear();

    ISceneManager* SceneManager;
    CSkinnedMesh* AnimatedMesh;
    const u8* Data;
    u64 Size;
    u64 Pos;
    core::stringc FileName;
    std::vector<SChunk> B3dStack;
    std::vector<SB3dMaterial> Materials;
    std::vector<STexture> Textures;
    std::vector<s32> VerticesLinkIndex;
    std::vector<s32> VerticesLinkBuffer;
    std::vector<video::S3DVertex2TCoords> BaseVertices;
    // The base vertex each vertex of the buffer being read was made from.
    std::vector<s32> TrisSources;
    bool NormalsInFile;
    bool ShowWarning;
};

} // namespace scene
} // namespace zoz
