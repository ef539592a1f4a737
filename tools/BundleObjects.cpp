// The sample bundle's stage 1 in data.bar, the stage of the level objects,
// and the figures of those objects.

#include "BundleParts.h"
#include "ObjectsStage.h"
#include "SampleObjects.h"

namespace {

bool writeObjects(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleObjectsStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleObjectModels())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("objects", &writeObjects);

} // namespace
