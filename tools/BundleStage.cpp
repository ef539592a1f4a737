// The sample bundle's playable stage in data.bar: its level database,
// collision, scene, sky and light map.

#include "BundleParts.h"
#include "SampleStage.h"

namespace {

bool writeStage(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleStage())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("stage", &writeStage);

} // namespace
