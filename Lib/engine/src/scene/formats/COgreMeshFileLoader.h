/*
 * Gathers an Ogre mesh and its material script into plain structs, from which engine buffers are
 * then composed. The structs follow the nesting of the two inputs: a mesh holds geometry and
 * sub-meshes, while a material holds techniques and these hold passes. Names join the two sides:
 * composeMeshBufferMaterial looks a material name up in Materials, so loadMaterials has to run
 * before it. The parsed data and the current folder are members, so one loader object can work on
 * only one file at a time.
 */
#pragma once

#include <string>
#include <vector>

#include "IMeshLoader.h"
#include "SMaterial.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace video {
class IVideoDriver;
}
namespace scene {
namespace meshformats {
class SLoadBudget;
}

class IMeshBuffer;
struct SMesh;

/// Reads Ogre binary meshes (versions 1.30 and 1.40, either byte order) with
/// the material script beside them: one buffer per sub-mesh.
class COgreMeshFileLoader : public IMeshLoader {
public:
    COgreMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver);
    ~COgreMeshFileLoader() override;

    /// True when ".mesh" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;

    /// A mesh of type 3DS/Ogre, or null for a wrong header or version, or a
    /// file whose chunk lengths or counts do not fit its data.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    struct OgreVertexElement {
        u16 Source, Type, Semantic, Offset, Index; // Offset in floats
    };
    struct OgreVertexBuffer {
        u16 BindIndex = 0;
        u16 VertexSize = 0; // in floats
        std::vector<f32> Data;
    };
    struct OgreGeometry {
        s32 NumVertex = 0;
        std::vector<OgreVertexElement> Elements;
        std::vector<OgreVertexBuffer> Buffers;
    };
    struct OgreTextureAlias {
        std::string Texture, Alias;
    };
    struct OgreSubMesh {
        std::string Material;
        bool SharedVertices = false;
        std::vector<s32> Indices;
        OgreGeometry Geometry;
        u16 Operation = 0;
        std::vector<OgreTextureAlias> TextureAliases;
        bool Indices32Bit = false;
    };
    struct OgreMesh {
        bool SkeletalAnimation = false;
        OgreGeometry Geometry;
        std::vector<OgreSubMesh> SubMeshes;
        f32 BBoxMinEdge[3] = {0, 0, 0}, BBoxMaxEdge[3] = {0, 0, 0}, BBoxRadius = 0;
    };

    // A pass holds a single one of these, so when several texture units name a texture, the last
    // one read stays.
    struct OgreTexture {
        std::string Filename, Alias, TextureType, MipMaps, Alpha;
    };
    // composeMeshBufferMaterial takes Material and the texture's file name from here.
    struct OgrePass {
        video::SMaterial Material;
        OgreTexture Texture;
        bool AmbientFromVertex = false, DiffuseFromVertex = false, SpecularFromVertex = false,
             EmissiveFromVertex = false;
        bool ColourWrite = true;
        u32 MaxLights = 8;
        f32 PointSize = 1.f;
        bool PointSprites = false;
        u32 PointSizeMin = 0, PointSizeMax = 0;
    };
    struct OgreTechnique {
        // Name is the script's own, or the technique's position counted from 1 when the script
        // gives none.
        std::string Name, Scheme;
        u16 LODIndex = 0;
        std::vector<OgrePass> Passes;
    };
    struct OgreMaterial {
        std::string Name;
        bool ReceiveShadows = true, TransparencyCastsShadows = false;
        std::vector<f32> LODDistances;
        std::vector<OgreTechnique> Techniques;
    };

private:
    struct Reader;
    // Defined in the materials source file, so its layout can change without touching this header.
    struct ScriptReader;

    bool readObjectChunk(Reader& in, u32 end, OgreMesh& mesh);
    bool readSubMesh(Reader& in, u32 end, OgreSubMesh& subMesh);
    bool readGeometry(Reader& in, u32 end, OgreGeometry& geometry);
    bool readVertexDeclaration(Reader& in, u32 end, OgreGeometry& geometry);
    bool readVertexBuffer(Reader& in, u32 end, OgreGeometry& geometry);
    bool composeObject(const OgreMesh& mesh, meshformats::SLoadBudget& budget);
    IMeshBuffer* composeMeshBuffer(const std::vector<s32>& indices, const OgreGeometry& geom, bool twoCoords);
    void composeMeshBufferMaterial(IMeshBuffer* buffer, const std::string& materialName);

    void loadMaterials(io::IReadFile* file);
    void readTechnique(ScriptReader& in, OgreMaterial& material);
    void readPass(ScriptReader& in, OgreTechnique& technique);

    io::IFileSystem* FileSystem;
    // May be null: materials are then set without looking up their textures.
    video::IVideoDriver* Driver;
    std::string Version;
    bool SwapEndian = false;
    std::vector<OgreMesh> Meshes;
    // Folder put before texture names with a "/" between, so it needs no trailing slash.
    std::string CurrentlyLoadingPath;
    // Appended to by loadMaterials and searched from the front, so the earlier of two usable
    // materials with the same name wins.
    std::vector<OgreMaterial> Materials;
    SMesh* Mesh = nullptr;
    u32 NumUV = 0;
};

} // namespace scene
} // namespace zoz
