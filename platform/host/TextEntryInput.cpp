/*
 * Routes typed text to a single current receiver, whether it comes from SDL events or from
 * scripted calls. TextEntryBegin sets the receiver and TextEntryEnd clears it; in between, both
 * input paths call the same three receiver methods. SDL's text input is switched on and off only
 * while its video subsystem is up, so the scripted path works without a window.
 */
#include "TextEntryInput.h"

#include <SDL.h>

namespace host {

namespace {

// Not owned: a receiver has to end its entry before it is destroyed, or later input would reach a
// dead object.
TextEntryReceiver* g_receiver = nullptr;

// SDL's text input needs its video subsystem (a window); headless runs have none.
bool SdlTextInputAvailable()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

void TextEntryBegin(TextEntryReceiver* receiver)
{
    g_receiver = receiver;
    if (receiver && SdlTextInputAvailable())
        SDL_StartTextInput();
}

void TextEntryEnd(TextEntryReceiver* receiver)
{
    // A late end from a receiver that has already been replaced must not close its successor's
    // entry.
    if (!receiver || g_receiver != receiver)
        return;
    g_receiver = nullptr;
    if (SdlTextInputAvailable())
        SDL_StopTextInput();
}

TextEntryReceiver* TextEntryCurrent()
{
    return g_receiver;
}

bool TextEntryHandleSdlEvent(const SDL_Event& event)
{
    if (!g_receiver)
        return false;
    switch (event.type) {
    case SDL_TEXTINPUT:
        // Ordinary characters arrive here already composed by SDL, which is why their key-down
        // events below are left unclaimed.
        g_receiver->insertText(event.text.text);
        return true;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            g_receiver->deleteBackward();
            return true;
        }
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
            g_receiver->insertReturn();
            return true;
        }
        // Ctrl+V counts as typing only when the clipboard holds text; otherwise the event is
        // returned as unhandled.
        if (event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
            char* text = SDL_GetClipboardText();
            if (text) {
                g_receiver->insertText(text);
                // SDL hands over a copy of the clipboard, which must be released with SDL_free.
                SDL_free(text);
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TextEntryType(const char* utf8)
{
    if (!g_receiver || !utf8)
        return false;
    g_receiver->insertText(utf8);
    return true;
}

bool TextEntryBackspace()
{
    if (!g_receiver)
        return false;
    g_receiver->deleteBackward();
    return true;
}

bool TextEntryReturn()
{
    if (!g_receiver)
        return false;
    g_receiver->insertReturn();
    return true;
}

} // namespace host
