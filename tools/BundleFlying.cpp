// The sample bundle's stage 3 in data.bar, the flying stage.

#include "BundleParts.h"
#include "FlyingStage.h"

namespace {

bool writeFlying(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleFlyingStage())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("flying", &writeFlying);

} // namespace
