// The sample bundle's stage 27 in data.bar, the fire dragon's fly-past, and
// the fire dragon's figure.

#include "BundleParts.h"
#include "SlideStage.h"

namespace {

bool writeSlide(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleSlideStage())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleSlideFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("slide", &writeSlide);

} // namespace
