#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "IQ3LevelMesh.h"
#include "SMesh.h"

namespace zoz {
namespace io {
class IFileSystem;
class IReadFile;
} // namespace io
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
namespace scene {

class ISceneManager;

/// One entry of the level's lump directory.
struct tBSPLump {
    s32 offset;
    s32 length;
};

/// The bytes of one lump as read, left uninitialised until then.
struct SLumpBytes {
    void resize(u32 n)
    {
        bytes.reset(n ? new u8[n] : nullptr);
        count = n;
    }
    u8* data() { return bytes.get(); }
    const u8* data() const { return bytes.get(); }
    u32 size() const { return count; }
    const u8& operator[](size_t i) const { return bytes[i]; }
    u8& operator[](size_t i) { return bytes[i]; }

private:
    std::unique_ptr<u8[]> bytes;
    u32 count = 0;
};

/// A vertex of the level file (z is up).
struct tBSPVertex {
    f32 vPosition[3];
    f32 vTextureCoord[2];
    f32 vLightmapCoord[2];
    f32 vNormal[3];
    u8 color[4];
};

/// A face of the level file.
struct tBSPFace {
    s32 textureID;
    s32 effect;
    s32 type;
    s32 vertexIndex;
    s32 numOfVerts;
    s32 meshVertIndex;
    s32 numMeshVerts;
    s32 lightmapID;
    s32 size[2]; // patch control points across and down
};

/// A texture record: its name (a texture path without extension or a shader name).
struct tBSPShaderRecord {
    c8 strName[65]; // the 64-byte field and a terminator of our own
};

/// A vertex of a curved patch in double precision.
struct S3DVertex2TCoords_64 {
    f64 posX, posY, posZ;
    f64 normalX, normalY, normalZ;
    f32 colorR, colorG, colorB, colorA;
    f64 tcoordU, tcoordV;
    f64 tcoord2U, tcoord2V;

    S3DVertex2TCoords_64 getInterpolated_quadratic(const S3DVertex2TCoords_64& v2, const S3DVertex2TCoords_64& v3,
                                                   f64 t) const;
    void copyto(video::S3DVertex2TCoords& dest) const;
    /// copyto without its last step, the normalising of the normal.
    void copyExceptNormalizing(video::S3DVertex2TCoords& dest) const;
};

/// The working record of patch tessellation: a 3 x 3 control grid and the
/// buffer one patch face is tessellated into.
struct SBezier {
    void tesselate(s32 level);

    CMeshBuffer<video::S3DVertex2TCoords>* Patch = 0;
    S3DVertex2TCoords_64 control[9];
    std::vector<S3DVertex2TCoords_64> column[3];
};

/// A Quake 3 level ("IBSP" version 46) turned into a geometry mesh and a
/// shader mesh, with the level's shaders and entities.
class CQ3LevelMesh : public IQ3LevelMesh {
public:
    CQ3LevelMesh(io::IFileSystem* fs, ISceneManager* smgr);
    ~CQ3LevelMesh() override;

    /// Reads the level; false (with one log line) when the file is not a
    /// version 46 level or its lumps do not lie inside it.
    bool loadFile(io::IReadFile* file);

    u32 getMeshBufferCount() const override { return 0; }
    IMeshBuffer* getMeshBuffer(u32) const override { return 0; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return 0; }
    const core::aabbox3d<f32>& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3d<f32>& box) override;
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

    u32 getFrameCount() const override { return 1; }
    /// Mesh 0, 1 or 2 by frame number; null for any other number.
    IMesh* getMesh(s32 frameInMs, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_BSP; }

    void releaseMesh(s32 index) override;
    const quake3::SShader* getShader(const c8* filename, bool fileNameIsValid = true) override;
    const quake3::SShader* getShader(u32 index) const override;
    quake3::tQ3EntityList& getEntityList() override;

    void setHardwareMappingHint(u32) {}
    void setDirty(u32 = 3) {}

private:
    typedef void (CQ3LevelMesh::*tParserCallback)(quake3::SVarGroupList*& groupList);

    struct STexShader {
        video::ITexture* Texture;
        s32 ShaderID;
    };

    enum eToken {
        Q3_TOKEN_UNRESOLVED = 0,
        Q3_TOKEN_EOF = 1,
        Q3_TOKEN_START_LIST,
        Q3_TOKEN_END_LIST,
        Q3_TOKEN_ENTITY,
        Q3_TOKEN_TOKEN,
        Q3_TOKEN_EOL,
        Q3_TOKEN_COMMENT,
        Q3_TOKEN_MATH_DIVIDE
    };

    bool readLump(io::IReadFile* file, s32 lump, u32 recordSize, SLumpBytes& out);
    void loadTextures();
    void loadTextures2();
    void loadEntities(io::IReadFile* file);
    void readEffects(io::IReadFile* file);
    s32 setShaderMaterial(video::SMaterial& material, const tBSPFace& face) const;
    void constructMesh2();
    bool faceFits(const tBSPFace& face) const;
    void appendTriangles(CMeshBuffer<video::S3DVertex2TCoords>* buffer, const tBSPFace& face, bool vertexColors);
    void createCurvedSurface2(CMeshBuffer<video::S3DVertex2TCoords>* meshBuffer, s32 faceIndex, s32 patchTesselation,
                              bool storevertexcolor);
    /// An engine vertex from a file vertex, its normal not yet normalised.
    void copy(video::S3DVertex2TCoords* dest, const tBSPVertex* source, bool vertexcolor) const;
    void copy(S3DVertex2TCoords_64* dest, const tBSPVertex* source, bool vertexcolor) const;
    void cleanMeshes();
    void calcBoundingBoxes();

    void InitShader();
    void ReleaseShader();
    void ReleaseEntity();
    void parser_parse(const void* data, u32 size, tParserCallback callback);
    void parser_nextToken();
    void scriptcallback_entity(quake3::SVarGroupList*& grouplist);
    void scriptcallback_shader(quake3::SVarGroupList*& grouplist);

    core::array<STexShader> textureTable;
    core::array<video::ITexture*> lightmapTextures;
    SBezier bezier;
    s32 patchTesselation;
    tBSPLump lumps[17];

    std::vector<tBSPShaderRecord> textures;
    SLumpBytes lightmaps; // 49152 bytes each
    std::vector<tBSPVertex> vertices;
    std::vector<tBSPFace> faces;
    std::vector<s32> meshVerts;
    u32 numLightmaps;
    u32 skippedFaces;

    SMesh* meshes[3];
    video::IVideoDriver* driver;
    core::stringc levelName;
    io::IFileSystem* fileSystem;
    ISceneManager* sceneManager;

    // script parser
    const c8* parserSource;
    u32 parserSourceSize;
    u32 parserPos;
    core::stringc parserToken;
    eToken parserTokenType;

    quake3::tQ3EntityList entities;
    core::array<quake3::SShader> shaders;
    core::array<core::stringc> shaderFiles;
    /// The same names, for lookups that stay fast however many a level asks for.
    std::set<std::string> shaderFileSet;
};

} // namespace scene
} // namespace zoz
