// The sample bundle's stages 16 and 30 in data.bar, the cart races of level
// 8, and the figure of their tumbrils (the cart and its riders come with the
// mount part).

#include "BundleParts.h"
#include "CartStage.h"
#include "SampleCart.h"

namespace {

bool writeCart(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleCartStages())
        bundle.add("data.bar", name, bytes);
    for (const auto& [name, bytes] : fixtures::sampleCartFigures())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("cart", &writeCart);

} // namespace
