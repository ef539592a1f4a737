// The sample bundle's stage 8 in data.bar, the stage of the witches'
// pumpkins, wheel, plants, skull and witch, and their figures.

#include "BundleParts.h"
#include "WitchesStage.h"

namespace {

bool writeWitches(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleWitchesStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleWitchesModels())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("witches", &writeWitches);

} // namespace
