// The first 3D scene of the sample bundle: a stage scene in data.bar.

#include "BdaeSample.h"
#include "BundleParts.h"

namespace {

bool writeScene(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleStageScene())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("scene", &writeScene);

} // namespace
