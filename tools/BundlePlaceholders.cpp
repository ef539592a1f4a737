// The sample bundle's models of the placeholder actors that the sample stage
// places, in data.bar.

#include "BundleParts.h"
#include "SamplePlaceholders.h"

namespace {

bool writePlaceholders(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::samplePlaceholders())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("placeholders", &writePlaceholders);

} // namespace
