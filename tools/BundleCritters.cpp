// The sample bundle's stage 2 in data.bar, the stage of the small creatures
// and the throwers, and the figures of those creatures.

#include "BundleParts.h"
#include "CrittersStage.h"
#include "SampleCritters.h"

namespace {

bool writeCritters(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleCrittersStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleCritterModels())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("critters", &writeCritters);

} // namespace
