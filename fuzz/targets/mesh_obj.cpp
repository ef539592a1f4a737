// OBJ meshes: loads the input as an OBJ file (without material libraries),
// walks every buffer's indices against its vertices and sorts its triangles
// into an octree.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "COBJMeshFileLoader.h"
#include "ObjWriter.h"

#include <cmath>

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scene::COBJMeshFileLoader loader(0, 0);
    fuzzMeshLoader(loader, data, size, "fuzz.obj");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    seeds.push_back(fixtures::unitSquareObj("lib.mtl", "m").text());
    fixtures::ObjText obj("\r\n", "%e");
    obj.line("# seed").g("a").v(1, 2, 3).v(-4, 5, 6).v(7, -8, 9).v(0, 0, 1);
    obj.vt(0.5f, 0.25f).vn(0, 0, 1);
    obj.f({"1/1/1", "2/1/1", "3/1/1", "4/1/1"}).f({"-1", "-2", "-3"}).f({"1//1", "2//1", "4//1"}).g("");
    obj.usemtl("none").f({"1", "2"});
    seeds.push_back(obj.text());
    // Indices at their extremes, absolute and relative, in every slot.
    const std::string three = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    for (const std::string& n : extremeTextNumbers()) {
        seeds.push_back(three + "f 1 2 " + n + "\nf " + n + " -1 -2\n");
        seeds.push_back(three + "f 1/" + n + " 2/1 3/1\nf 1//" + n + " 2//1 3//1\nf 1/1/1 2/1/1 3/" + n + "/1\n");
        seeds.push_back("v " + n + " " + n + " " + n + "\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    }
    // Triangles across a box one float step wide near 1024 (X is mirrored),
    // whose centre lies on its sides.
    fixtures::ObjText step("\n", "%.9g");
    const float a = 1024.f, b = std::nextafter(a, 2 * a);
    for (unsigned k = 0; k < 8; ++k)
        step.v(k & 4 ? -b : -a, k & 1 ? b : a, k & 2 ? b : a);
    for (unsigned t = 0; t < 60; ++t)
        step.f({"1", "8", std::to_string(2 + t % 6)});
    seeds.push_back(step.text());
    return seeds;
}
