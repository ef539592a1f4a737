// The sample bundle's stage 13 in data.bar, the flying witch bosses' stage,
// and the figures of the boss and her fire bolt.

#include "BundleParts.h"
#include "WitchFlyStage.h"

namespace {

bool writeWitchFly(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleWitchFlyStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleWitchFlyFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("witchfly", &writeWitchFly);

} // namespace
