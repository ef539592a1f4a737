// The sample bundle's 3D content in data.bar: a stage scene, the title
// screen's butterfly and a small skinned figure.

#include "BdaeSample.h"
#include "BundleParts.h"

namespace {

bool writeScene(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleStageScene())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleActors())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("scene", &writeScene);

} // namespace
