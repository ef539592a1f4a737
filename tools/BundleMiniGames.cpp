// The sample bundle's mini-game figures: the tent, the rocking horse and its
// rider, the bow, arrow and target, the hoop, its stand and the ball, the
// dancer and the flashes.

#include "BundleParts.h"
#include "SampleMiniGames.h"

namespace {

bool writeMiniGames(BundleArchives& bundle)
{
    for (const auto& [name, bytes] : fixtures::sampleMiniGameModels())
        bundle.add("data.bar", name, bytes);
    return true;
}

RegisterBundlePart part("minigames", &writeMiniGames);

} // namespace
