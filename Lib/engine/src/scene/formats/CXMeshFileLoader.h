#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "IMeshLoader.h"
#include "ISkinnedMesh.h"
#include "SColor.h"
#include "SMaterial.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

class CSkinnedMesh;
struct SSkinMeshBuffer;
class ISceneManager;

/// Reads DirectX X mesh files, text or binary, with 32- or 64-bit floats.
/// The whole file is read into memory; one token reader serves both forms
/// and the number readers take text numbers or binary list records.
class CXMeshFileLoader : public IMeshLoader {
public:
    /// One mesh as parsed, before it is built into skinned-mesh buffers.
    struct SXMesh {
        SXMesh() : OwnerJoint(-1), IsSkinned(false), HasVertexColors(false) {}
        /// Per face: 3 times the triangles it became.
        std::vector<u32> FaceIndexCounts;
        std::vector<SSkinMeshBuffer*> Buffers;
        std::vector<video::S3DVertex> Vertices;
        /// Three vertex numbers per triangle.
        std::vector<u32> Indices;
        /// Material number of each triangle.
        std::vector<u32> FaceMaterials;
        std::vector<video::SMaterial> Materials;
        /// The joint whose frame holds the mesh; -1 at the top level.
        s32 OwnerJoint;
        bool IsSkinned;
        bool HasVertexColors;
        /// Per weight read for the mesh: its joint and its place in that joint's weights.
        std::vector<u32> WeightJoints;
        std::vector<u32> WeightSlots;
    };
    /// A material declared at the top level, found by name from material lists.
    struct STemplateMaterial {
        core::stringc Name;
        video::SMaterial Material;
    };

    /// Neither service is grabbed.
    CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
    ~CXMeshFileLoader() override;

    /// True when the name ends in ".x".
    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    /// Reads the file, parses its data objects and builds whatever was
    /// parsed; false only when the file cannot be used.
    bool load(io::IReadFile* file);
    /// One top-level object; false at the end of the data or on failure.
    bool parseDataObject();

    /// Reads the file and tests its 16-byte header; false, after one log
    /// line, when the file cannot be used.
    bool readFileIntoMemory(io::IReadFile* file);
    /// Forgets the file read and the reading state.
    void clearReading();

    /// The next token; empty at the end of the data.
    core::stringc getNextToken();
    /// The next number as an unsigned integer (0 at the end of the data).
    u32 readInt();
    /// The next number as a float (0 at the end of the data).
    f32 readFloat();
    /// Four numbers as a colour; the result of the semicolon test after them.
    bool readRGBA(video::SColor& color);
    /// Three numbers as an opaque colour, then a semicolon test whose
    /// result is not used.
    void readRGB(video::SColor& color);
    /// Binary form: true. Text form: whether the next token is ";".
    bool checkForOneFollowingSemicolons();
    /// Binary form: true. Text form: whether the next two tokens are ";".
    bool checkForTwoFollowingSemicolons();
    /// Appends a quoted string followed by ';' (text form) or sets the next
    /// token (binary form); false when there is none.
    bool getNextTokenAsString(core::stringc& out);
    /// An optional name and the opening brace of a data object.
    bool readHeadOfDataObject(core::stringc* outName = 0);
    /// Skips one data object with everything nested in it.
    bool parseUnknownDataObject();
    /// Skips one template declaration.
    bool parseDataObjectTemplate();

    /// The directory part of a path (up to and including its last '/' or
    /// '\') or the file-name part after it.
    static core::stringc stripPathFromString(const core::stringc& path, bool directory);

    bool isBinary() const { return IsBinary; }
    u8 getFloatSize() const { return FloatSize; }
    u32 getMajorVersion() const { return MajorVersion; }
    u32 getMinorVersion() const { return MinorVersion; }
    u32 getListRemaining() const { return ListRemaining; }
    const core::stringc& getFileDir() const { return FileDir; }

private:
    using Joint = ISkinnedMesh::SJoint;

    bool parseDataObjectFrame(Joint* parent, u32 depth);
    bool parseDataObjectTransformationMatrix(core::CMatrix4<f32>& matrix);
    bool parseDataObjectMesh(SXMesh& mesh);
    bool parseDataObjectMeshNormals(SXMesh& mesh);
    bool parseDataObjectMeshTextureCoords(SXMesh& mesh);
    bool parseDataObjectMeshVertexColors(SXMesh& mesh);
    bool parseDataObjectMeshMaterialList(SXMesh& mesh);
    bool parseDataObjectSkinMeshHeader(SXMesh& mesh);
    bool parseDataObjectSkinWeights(SXMesh& mesh);
    bool parseDataObjectMaterial(video::SMaterial& material);
    bool parseDataObjectTextureFilename(core::stringc& name);
    bool parseDataObjectAnimationSet();
    bool parseDataObjectAnimation();
    bool parseDataObjectAnimationKey(Joint* joint);
    void buildMesh(SXMesh& mesh);
    video::ITexture* findTexture(const core::stringc& name) const;
    /// The first joint of that name, or a new root joint of that name.
    u32 jointNamed(const core::stringc& name);
    /// The number of the first joint of that name, or -1.
    s32 firstJointNamed(const core::stringc& name);
    /// Links joint below parent unless that would close a loop, or the
    /// file's allowance for these searches is spent: then nothing changes
    /// and true is given. False, after a warning, when the link would put
    /// a joint more than MaxJointLevels levels deep.
    bool linkJoint(Joint* parent, Joint* joint);
    /// The level of a joint in the tree built so far: 1 for a root, else
    /// one more than the deepest of its parents.
    u32 levelOf(const Joint* joint) const;
    /// Logs a warning (with a hint when one is given) and gives false.
    bool fail(const c8* message, const c8* hint = 0) const;
    /// Whether n more items can stand in the data that remains.
    bool countFits(u64 n) const { return Pos <= End && n <= End - Pos; }

    bool has(u64 bytes) const { return Pos <= End && bytes <= End - Pos; }
    u16 readU16();
    u32 readU32();
    void skipWhiteSpaceAndComments();
    /// Moves to the next character that may start a text number.
    bool findNextNumber();

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
    CSkinnedMesh* SkinnedMesh;
    u32 MajorVersion;
    u32 MinorVersion;
    bool IsBinary;
    u32 ListRemaining;
    std::vector<u8> Data;
    u64 Pos;
    u64 End;
    u8 FloatSize;
    core::stringc FileDir;
    std::vector<SXMesh*> Meshes;
    std::vector<STemplateMaterial> TemplateMaterials;
    // The first joint of each name among the first NamedJoints joints.
    std::unordered_map<std::string, u32> JointsByName;
    u32 NamedJoints;
    // Every parent and child link made between joints.
    std::set<std::pair<const Joint*, const Joint*>> JointLinks;
    // Children the link searches of one file may still look at.
    u64 ReachSteps;
    // The level of every joint below a parent (roots are not listed).
    std::unordered_map<const Joint*, u32> JointLevels;
};

} // namespace scene
} // namespace zoz
