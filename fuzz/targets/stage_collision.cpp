// Stage collision file: the input is loaded as a main file and again as a
// tile section; whatever loads is then asked for heights, segment hits and
// moves on the ground and in the air across and around its meshes and bodies.

#include "FuzzSeeds.h"
#include "FuzzTarget.h"

#include "CTavrixPhysics.h"
#include "PhysicsWriter.h"
#include "SampleStage.h"

namespace {

void Exercise(CTavrixPhysics& world)
{
    using zoz::core::vector3df;
    const float points[][2] = {{0, 0}, {10, 10}, {-500, 300}, {1000, -1000}, {32767, -32768}, {60000, -60000}};
    for (const auto& p : points) {
        float h = 0;
        int kind = 0;
        vector3df normal;
        _TavrixIntersect_Info info;
        world.GetHeight(p[0], p[1], 1000, &h, nullptr, &kind, &normal, 0);
        world.GetHeightWithActor(p[0], p[1], 1000, &h, nullptr, 0, &info);
        world.GetInitiaHeightWithActor(p[0], p[1], 1000, &h, nullptr, 0, &info);
        world._IntersectTestLine(false, vector3df(p[0], 500, p[1]), vector3df(-p[1], -500, p[0] + 7), 2, 0, nullptr,
                                 &info);
        for (bool onGround : {true, false}) {
            vector3df position(p[0], 0, p[1]);
            _TavrixIntersect_Info moveInfo;
            world.Move(position, vector3df(37, -3, -21), nullptr, &kind, &normal, &moveInfo, onGround, 1.5f, 2.0f);
            world.Move(position, vector3df(-300, 0, 450), nullptr, &kind, &normal, nullptr, onGround, 1.5f, 2.0f);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTavrixPhysics world(nullptr);
    world.LoadPhysicsFromMemory(data, size, 0, 0);
    world.LoadPhysicsFromMemory(data, size, -1, 2);
    Exercise(world);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    std::vector<std::string> seeds;

    PhysMesh ground;
    ground.floor(-1000, -1000, 0, 1000, 0, 0, true);
    ground.floor(0, -1000, 1000, 1000, 12, 1);
    ground.quad({0, 0, -50}, {0, 0, 50}, {100, 100, 50}, {100, 100, -50}, 4, true);
    PhysMesh wall;
    wall.quad({50, 0, -200}, {50, 0, 200}, {50, 200, 200}, {50, 200, -200}, 2, true);
    PhysicsFile stage({ground, wall}, {PhysBody{3, 0x43, 30, 0, 40, 0, 20, 40, 60}, PhysBody{4, 0x03, 0, 300, 0, 300, 50, 80}});
    seeds.push_back(text(stage.bytes()));
    seeds.push_back(text(PhysicsFile().bytes()));
    Bytes damaged = stage.bytes();
    damaged.resize(damaged.size() / 2);
    seeds.push_back(text(damaged));
    // The sample bundle's stage collision.
    seeds.push_back(sampleStage()["Stage/Stage0/Stage.PHY"]);
    // Fields near the start of the first at 0, 1, the largest and the most
    // negative.
    addFieldSeeds(seeds, seeds.front(), 96);
    // A mesh of one degenerate triangle, of points at the largest coordinates,
    // and a body of extreme sizes.
    PhysMesh flat;
    flat.quad({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, true);
    PhysMesh huge;
    huge.quad({-2147483647, -2147483647, -2147483647}, {2147483647, 0, 2147483647}, {2147483647, 2147483647, 0},
              {0, 2147483647, -2147483647}, 255, false);
    seeds.push_back(text(PhysicsFile({flat, huge}, {PhysBody{255, 0xFF, -2147483647, 2147483647, 0, -1, 2147483647, 0, 1}})
                             .bytes()));
    return seeds;
}
