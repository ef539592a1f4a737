// The sample bundle's stage 17 in data.bar, the forest of level 8, and the
// figures of its scenery, jumpers, swing points and trunks.

#include "BundleParts.h"
#include "ForestStage.h"
#include "SampleForest.h"

namespace {

bool writeForest(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleForestStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleForestFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("forest", &writeForest);

} // namespace
