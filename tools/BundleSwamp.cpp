// The sample bundle's stage 6 in data.bar, the swamp with its section
// files, and the figures of what stands there.

#include "BundleParts.h"
#include "SwampStage.h"

namespace {

bool writeSwamp(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleSwampStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleSwampFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("swamp", &writeSwamp);

} // namespace
