// The sample bundle's stage 10 in data.bar, the stage of the
// component-driven enemies, and the figures of those enemies.

#include "BundleParts.h"
#include "ComponentStage.h"
#include "SampleComponentEnemies.h"

namespace {

bool writeComponent(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleComponentStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleComponentEnemies())
        bundle.add(name.rfind("sfx/", 0) == 0 ? "sfx.bar" : "data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("component", &writeComponent);

} // namespace
