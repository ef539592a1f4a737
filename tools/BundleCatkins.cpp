// The sample bundle's stage 26 in data.bar, the catkin slope.

#include "BundleParts.h"
#include "CatkinStage.h"

namespace {

bool writeCatkins(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleCatkinStage())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("catkins", &writeCatkins);

} // namespace
