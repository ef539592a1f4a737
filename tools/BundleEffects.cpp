// The sample bundle's game effects: the effect scenes in data.bar, the
// particle textures and overlay sprites in sfx.bar.

#include "BundleParts.h"
#include "EffectsSample.h"

namespace {

bool writeEffects(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleEffects())
        bundle.add(name.rfind("Actors/", 0) == 0 ? "data.bar" : "sfx.bar", name, bytes);
    return true;
}

RegisterBundlePart part("effects", &writeEffects);

} // namespace
