// The sample bundle's hero: its animations (one file per animation id) and
// its props (broom, wind, key glow, apple, rope texture) in data.bar, the
// punch-trail texture in sfx.bar with the other effect textures. The hero's
// model comes with the sample stage.

#include "BundleParts.h"
#include "SampleHero.h"

namespace {

bool writeHero(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleHeroAnimations())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleHeroProps())
        bundle.add(name.rfind("sfx/", 0) == 0 ? "sfx.bar" : "data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("hero", &writeHero);

} // namespace
