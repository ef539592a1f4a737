// The sample bundle's stage 9 in data.bar, the ridden companion's run with
// its section files, and the figures of its bread and scenery.

#include "BundleParts.h"
#include "CompanionStage.h"
#include "SampleTown.h"

namespace {

bool writeCompanion(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleCompanionStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleCompanionFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("companion", &writeCompanion);

} // namespace
