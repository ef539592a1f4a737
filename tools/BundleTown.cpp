// The sample bundle's stage 23 in data.bar, the town, and the figures of its
// scenery and props.

#include "BundleParts.h"
#include "SampleTown.h"
#include "TownStage.h"

namespace {

bool writeTown(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleTownStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleTownFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("town", &writeTown);

} // namespace
