// The sample bundle's stages 20 and 12 in data.bar, the dragon's arena and
// the princess's bout, and the figures of the bosses.

#include "BundleParts.h"
#include "DragonStage.h"
#include "PrincessStage.h"
#include "SampleBosses.h"

namespace {

bool writeBosses(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleDragonStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::samplePrincessStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleDragonFigures())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::samplePrincessFigures())
        bundle.add(name.rfind("sfx/", 0) == 0 ? "sfx.bar" : "data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("bosses", &writeBosses);

} // namespace
