// The sample bundle's stage 11 in data.bar, the farm, and the figures of its
// scenery.

#include "BundleParts.h"
#include "FarmStage.h"
#include "SampleFarm.h"

namespace {

bool writeFarm(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleFarmStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleFarmFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("farm", &writeFarm);

} // namespace
