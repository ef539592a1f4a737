// The sample bundle's stage 28 in data.bar, the villain's arena, and the
// figures of his fight.

#include "BundleParts.h"
#include "VillainStage.h"

namespace {

bool writeVillain(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleVillainStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleVillainFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("villain", &writeVillain);

} // namespace
