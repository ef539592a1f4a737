#include "SMaterialLayer.h"

#include "ITexture.h"

namespace zoz {
namespace video {

void grabTexture(ITexture* texture)
{
    if (texture)
        texture->grab();
}

void dropTexture(ITexture* texture)
{
    if (texture)
        texture->drop();
}

} // namespace video
} // namespace zoz
