// X files: loads the input into a skinned mesh and walks every buffer's
// indices against its vertices and poses a frame; makes the bone scene nodes
// of its joints, which hang as the frames link them, then animates, draws,
// clones, searches and saves the scene; then walks the input's tokens,
// numbers, colours, strings and objects with the reading layer, in whichever
// form the header names.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CFileSystem.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "CXMeshFileLoader.h"
#include "IAnimatedMeshSceneNode.h"
#include "IBoneSceneNode.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "XFileWriter.h"

namespace {

/// Takes the saved scene and throws it away.
class NullWriteFile : public zoz::io::IWriteFile
{
public:
    zoz::s32 write(const void*, zoz::u32 size) override
    {
        Pos += size;
        return zoz::s32(size);
    }
    bool seek(long, bool) override { return false; }
    long getPos() const override { return Pos; }
    const zoz::c8* getFileName() const override { return "fuzz-out.xml"; }
    long Pos = 0;
};

} // namespace

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scene::CXMeshFileLoader loader(nullptr, nullptr);
    fuzzMeshLoader(loader, data, size, "fuzz.x");
    {
        io::IReadFile* in = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.x", false);
        if (scene::IAnimatedMesh* mesh = loader.createMesh(in)) {
            mesh->getMesh(3);
            io::IFileSystem* fs = io::createFileSystem();
            video::CNullDriver* driver = new video::CNullDriver(fs, core::dimension2d<s32>(64, 64));
            scene::ISceneManager* smgr = new scene::CSceneManager(driver, fs, 0, 0, 0);
            scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh);
            mesh->drop();
            node->setJointMode(scene::JOINT_UPDATE_READ);
            if (const u32 joints = node->getJointCount())
                smgr->getSceneNodeFromName(node->getJointNode(joints - 1)->getName());
            smgr->addCameraSceneNode(0, core::vector3df(0, 0, -10));
            smgr->getRootSceneNode()->OnAnimate(40);
            smgr->drawAll();
            if (scene::ISceneNode* copy = node->clone())
                copy->drop();
            NullWriteFile* out = new NullWriteFile();
            smgr->saveScene(out);
            out->drop();
            node->remove();
            smgr->drop();
            driver->drop();
            fs->drop();
        }
        in->drop();
    }
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.x", false);
    if (loader.readFileIntoMemory(file)) {
        video::SColor colour;
        core::stringc text;
        // Every call consumes input or meets its end, so a bounded number of
        // rounds covers the whole input.
        for (size_t round = 0; round < size + 1; ++round) {
            switch (round % 7) {
            case 0: loader.readInt(); break;
            case 1: loader.readFloat(); break;
            case 2: loader.readRGBA(colour); break;
            case 3: loader.getNextTokenAsString(text); break;
            case 4: loader.parseUnknownDataObject(); break;
            case 5: loader.parseDataObjectTemplate(); break;
            default: loader.readHeadOfDataObject(&text); break;
            }
            if (loader.getNextToken().size() == 0 && loader.readInt() == 0 && loader.getNextToken().size() == 0)
                break;
        }
    }
    file->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::Bytes textForm = fixtures::xHeader();
    fixtures::putText(textForm, "\r\ntemplate Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; }\n"
                                "Frame Root { FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,"
                                "0.0,0.0,0.0,1.0;; }\n Mesh { 3; 0.0;0.0;0.0;, 1.5e1;0.0;0.0;, 0.0;1.0;0.0;;\n"
                                " 1; 3;0,1,2;;\n MeshMaterialList { 1; 1; 0;; Material { 1.0;0.5;0.0;1.0;; 5.0;"
                                " 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"skin.png\"; } } } } } // end\n");
    fixtures::Bytes binaryForm = fixtures::xHeader("bin ", "0064");
    fixtures::xName(binaryForm, "Frame");
    fixtures::xName(binaryForm, "Root");
    fixtures::xCode(binaryForm, 10);
    fixtures::xIntList(binaryForm, {3, 0, 1, 2});
    fixtures::xFloatList(binaryForm, {0.5, 1.5, -2.0}, 8);
    fixtures::xString(binaryForm, "skin.png");
    fixtures::xGuid(binaryForm);
    fixtures::xInteger(binaryForm, 9);
    fixtures::xCode(binaryForm, 11);
    std::vector<std::string> seeds = {std::string(textForm.begin(), textForm.end()),
                                      std::string(binaryForm.begin(), binaryForm.end())};
    // Counts of vertices, faces, corners, normals, coordinates, colours,
    // materials, weights and keys at their extremes.
    auto text = [](const std::string& body) {
        fixtures::Bytes b = fixtures::xHeader();
        fixtures::putText(b, "\n" + body);
        return std::string(b.begin(), b.end());
    };
    for (const std::string& n : extremeTextNumbers()) {
        const std::string tri = "3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;;";
        seeds.push_back(text("Mesh { " + n + "; 0.0;0.0;0.0;; 1; 3;0,0,0;; }"));
        seeds.push_back(text("Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; " + n + "; " + n + ";0,1,2;; }"));
        seeds.push_back(text("Mesh { " + tri + " MeshNormals { " + n + "; 0.0;0.0;1.0;; 1; 3;0,0," + n + ";; }"
                             " MeshTextureCoords { " + n + "; 0.0;1.0;; } MeshVertexColors { " + n + "; " + n +
                             ";1.0;1.0;1.0;1.0;;; } MeshMaterialList { " + n + "; " + n + "; " + n +
                             ", -1; } }"));
        seeds.push_back(text("Frame F { Mesh { " + tri + " SkinWeights { \"F\"; " + n + "; " + n + "; 1.0; "
                             "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; } } }"));
        seeds.push_back(text("Frame F { } AnimationSet { Animation { { F } AnimationKey { 2; " + n + "; " + n +
                             ";3;1.0,0.0,0.0;;; } } }"));
    }
    // Frames named again below one parent, and frames listed below two parents.
    std::string twice, shared;
    for (int i = 0; i < 30; ++i)
        twice += "Frame L" + std::to_string(i) + " { ";
    for (int i = 30; i-- > 0;)
        twice += "} Frame L" + std::to_string(i) + " { } ";
    for (int i = 1; i <= 30; ++i)
        shared += "Frame P" + std::to_string(i) + " { ";
    for (int i = 30; i >= 1; --i)
        shared += "} Frame Q" + std::to_string(i) + " { Frame P" + std::to_string(i + 1) + " { } Frame Q" +
                  std::to_string(i + 1) + " { } } ";
    seeds.push_back(text("Frame root { " + twice + "}"));
    seeds.push_back(text(shared));
    // Frames two deep that chain 300 joints by name, each frame holding the
    // next, or each taking the chain built so far below a new joint.
    std::string down, up;
    for (int i = 0; i < 300; ++i) {
        down += "Frame J" + std::to_string(i) + " { Frame J" + std::to_string(i + 1) + " { } }\n";
        up += "Frame J" + std::to_string(299 - i) + " { Frame J" + std::to_string(300 - i) + " { } }\n";
    }
    const std::string keys = "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n"
                             "AnimationSet { Animation { { J0 } AnimationKey { 2; 2; 0;3;1.0,0.0,0.0;;, "
                             "10;3;2.0,0.0,0.0;;; } } }\n";
    seeds.push_back(text(down + keys));
    seeds.push_back(text(up + keys));
    return seeds;
}
