// The sample bundle's small 3D figures in data.bar: the title screen's
// butterfly and a small skinned figure.

#include "BdaeSample.h"
#include "BundleParts.h"

namespace {

bool writeScene(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleActors())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("scene", &writeScene);

} // namespace
