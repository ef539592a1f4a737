// The sample bundle's stage 7 in data.bar, the stage of the swinging,
// climbing and light-beam objects, and the figures of those objects.

#include "BundleParts.h"
#include "SampleSwings.h"
#include "SwingStage.h"

namespace {

bool writeSwing(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleSwingStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleSwingModels())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("swing", &writeSwing);

} // namespace
