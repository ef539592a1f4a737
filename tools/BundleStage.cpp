// The sample bundle's playable stage in data.bar: its level database,
// collision, scene, sky and light maps. The background loads a stage's three
// light maps; the sample's segments use the first, the other two are plain.

#include "BundleArt.h"
#include "BundleParts.h"
#include "SampleStage.h"

namespace {

bool writeStage(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleStage())
        bundle.add("data.bar", name, bytes);
    for (const char* name : { "lightmap2", "lightmap3" }) {
        bundleart::Canvas plain(8, 8);
        plain.fill(0, 0, 8, 8, { 255, 255, 255, 255 });
        bundle.add("data.bar", "Stage/Stage" + std::to_string(fixtures::SampleStageLayout::STAGE) + "/" + name + ".tga", bundleart::bytesToString(plain.tga()));
    }
    return true;
}

RegisterBundlePart part("stage", &writeStage);

} // namespace
