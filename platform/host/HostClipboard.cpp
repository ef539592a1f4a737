#include "HostClipboard.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace host {

bool copyToWindowClipboard(const char* text)
{
    if (!text || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    return SDL_SetClipboardText(text) == 0;
}

char* textFromWindowClipboard()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return nullptr;
    char* sdlText = SDL_GetClipboardText();
    if (!sdlText)
        return nullptr;
    // SDL's buffer goes back to SDL; the caller frees its own copy.
    const size_t n = std::strlen(sdlText) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, sdlText, n);
    SDL_free(sdlText);
    return copy;
}

} // namespace host
