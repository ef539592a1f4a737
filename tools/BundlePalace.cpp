// The sample bundle's stage 25 in data.bar, the palace that ends level 7,
// and the figures of its scenery, breakables, doors and traps.

#include "BundleParts.h"
#include "PalaceStage.h"
#include "SamplePalace.h"

namespace {

bool writePalace(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::samplePalaceStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::samplePalaceFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("palace", &writePalace);

} // namespace
