#pragma once

// Typed text for the one text entry that may be open at a time. In a window
// it comes from SDL's text input (the window's event loop offers every event
// here first); headless runs and tests type through the same receiver with
// the scripted calls below.

union SDL_Event;

namespace host {

class TextEntryReceiver {
public:
    virtual ~TextEntryReceiver() = default;
    /// Text typed or pasted, UTF-8.
    virtual void insertText(const char* utf8) = 0;
    /// The key that deletes the character before the caret.
    virtual void deleteBackward() = 0;
    /// The Return key.
    virtual void insertReturn() = 0;
};

/// Opens the keyboard for the receiver; it replaces any open one.
void TextEntryBegin(TextEntryReceiver* receiver);
/// Closes the keyboard if the receiver is the open one.
void TextEntryEnd(TextEntryReceiver* receiver);
/// The open receiver, or null.
TextEntryReceiver* TextEntryCurrent();

/// Offered every window event; true when it was typing for an open entry.
bool TextEntryHandleSdlEvent(const SDL_Event& event);

/// Scripted typing: false when no entry is open.
bool TextEntryType(const char* utf8);
bool TextEntryBackspace();
bool TextEntryReturn();

} // namespace host
