// The sample bundle's enemy figures in data.bar beyond those the sample
// stage places (which come with the stage): the ranged and strong
// villagers, the boss, the placed rat, the effect scenes they carry and
// the white trail texture.

#include "BundleParts.h"
#include "SampleEnemies.h"

namespace {

bool writeEnemies(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleEnemyFigures())
        bundle.add(name.rfind("sfx/", 0) == 0 ? "sfx.bar" : "data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("enemies", &writeEnemies);

} // namespace
