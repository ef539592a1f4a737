// The sample bundle's stage 15 in data.bar, the dungeon with its section
// files, and the figures of what stands there.

#include "BundleParts.h"
#include "DungeonStage.h"
#include "FigureWriter.h"

namespace {

bool writeDungeon(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleDungeonStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleDungeonFigures())
        bundle.add("data.bar", name, bytes);
    // The glow before the climbing wall.
    bundle.add("sfx.bar", "sfx/blaze_door.tga", fixtures::figures::ribbonTga(250, 200, 90));
    return true;
}

RegisterBundlePart part("dungeon", &writeDungeon);

} // namespace
