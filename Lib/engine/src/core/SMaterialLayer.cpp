#include "SMaterialLayer.h"

#if __has_include("ITexture.h")
#include "ITexture.h"
#define ZOZ_HAVE_TEXTURE_INTERFACE 1
#endif

namespace zoz {
namespace video {

#ifdef ZOZ_HAVE_TEXTURE_INTERFACE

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

#else

// Stand-in: until the texture interface exists, layers keep texture pointers
// without counting; the real bodies grab and drop the texture.
void grabTexture(ITexture*) {}
void dropTexture(ITexture*) {}

#endif

} // namespace video
} // namespace zoz
