// The sample bundle's stage 31 in data.bar, the dragon's lair (its arena
// again, with its shackles on the floor), and the shackles' figure.

#include "BundleParts.h"
#include "DragonStage.h"

namespace {

bool writeDragonLair(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleDragonLairStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleDragonLairFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("dragon-lair", &writeDragonLair);

} // namespace
