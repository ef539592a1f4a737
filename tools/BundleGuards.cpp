// The sample bundle's stage 5 in data.bar, the stage of what guards the
// way (gates, switches, ogres, traps and a quick-time event), and the
// figures of those objects.

#include "BundleParts.h"
#include "GuardsStage.h"
#include "SampleGuards.h"

namespace {

bool writeGuards(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleGuardsStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleGuardModels())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("guards", &writeGuards);

} // namespace
