// The sample bundle's hero animations in data.bar, one file per animation
// id; the hero's model comes with the sample stage.

#include "BundleParts.h"
#include "SampleHero.h"

namespace {

bool writeHero(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleHeroAnimations())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("hero", &writeHero);

} // namespace
