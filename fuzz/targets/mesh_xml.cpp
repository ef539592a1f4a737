// Engine XML meshes: loads the input over the null driver (material
// textures are looked up by name) and walks every buffer's indices against
// its vertices.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CFileSystem.h"
#include "CNullDriver.h"
#include "CRuzEzedFileLoader.h"
#include "CSceneManager.h"
#include "XmlMeshWriter.h"
#include "XmlWriter.h"

using namespace zoz;

// Feeds each input to a new mesh loader, while the file system, null driver and scene manager
// behind it are made on the first call and kept for the whole run. Whatever a load leaves in those
// three is still there for later inputs. The seeds start from one buffer with matching counts,
// which is copied and altered to give other vertex types and extreme numbers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static io::IFileSystem* fileSystem = io::createFileSystem();
    static video::CNullDriver* driver = new video::CNullDriver(fileSystem, core::dimension2d<s32>(64, 64));
    static scene::CSceneManager* manager = new scene::CSceneManager(driver, fileSystem, 0, 0, 0);
    scene::CRuzEzedFileLoader loader(manager, fileSystem);
    fuzzMeshLoader(loader, data, size, "fuzz.ruzezed");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    XmlMeshBuffer standard;
    standard.material = xmlMeshMaterial("trans_add", "80ff0000", "wall.tga");
    standard.vertexLines = {"1 2 3 0 1 0 ff102030 0.5 0.25", "4 5 6 0 0 1 80ffffff 1 1", "-7 8 -9 1 0 0 0 0 1"};
    standard.indices = {"0", "1", "2", "2", "1", "0"};
    XmlMeshBuffer two = standard;
    two.vertexType = "2tcoords";
    // Covers an exponent, a number without a leading digit, a negative zero and a two-digit
    // colour.
    two.vertexLines = {"1 2 3 0 1 0 ff102030 0.5 0.25 0.75 0.125", "1e5 .5 -0 0 0 1 ff 0 0 0 0", "0 0 0 0 0 0 0 0 0 0 0"};
    XmlMeshBuffer tangents = standard;
    tangents.vertexType = "tangents";
    tangents.vertexLines = {"1 2 3 0 1 0 ff102030 0.5 0.25 1 0 0 0 0 -1"};
    // Three vertices are announced for a single line of data, so count and content disagree.
    tangents.vertexCount = "3";
    std::vector<std::string> seeds = {xmlMeshFile({standard, two, tangents}, "<other><buffer/></other>\n"),
                                      xmlMeshText({standard})};
    // Vertex counts and indices at their extremes.
    for (const std::string& n : extremeTextNumbers()) {
        XmlMeshBuffer counted = standard;
        counted.vertexCount = n;
        // Each extreme serves as vertex count and as two of the indices, beside ordinary ones.
        counted.indices = {"0", n, "2", n, "-1", "1"};
        seeds.push_back(xmlMeshFile({counted}, ""));
    }
    return seeds;
}
