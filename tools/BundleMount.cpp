// The sample bundle's ridden companion and cart in data.bar: the
// companion's model and one file per animation id, the cart's model and its
// three riders.

#include "BundleParts.h"
#include "SampleMount.h"

namespace {

bool writeMount(BundleArchives& bundle)
{
    std::map<std::string, std::string> files = fixtures::sampleMulrowModel();
    files.merge(fixtures::sampleMulrowAnimations());
    files.merge(fixtures::sampleCartModels());
    for (const auto& [name, bytes] : files)
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("mount", &writeMount);

} // namespace
