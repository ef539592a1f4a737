// The sample bundle's particle effects as a scene of their own in data.bar:
// a small fountain and a fire.

#include "BdaeParticleSample.h"
#include "BundleParts.h"

namespace {

bool writeParticles(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleParticleScenes())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("particles", &writeParticles);

} // namespace
