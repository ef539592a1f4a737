// The sample bundle's stage 4 in data.bar, the stage of the platforms, and
// the figures of those platforms.

#include "BundleParts.h"
#include "PlatformsStage.h"
#include "SamplePlatforms.h"

namespace {

bool writePlatforms(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::samplePlatformsStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::samplePlatformModels())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("platforms", &writePlatforms);

} // namespace
