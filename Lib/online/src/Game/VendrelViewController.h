#pragma once

// The text control of a text entry: a one-line field or a multi-line view
// laid over the online screens in the game's landscape orientation, fed by
// the keyboard. It edits its own copy of the text and writes it into the
// caller's buffer only on OK or Return, cut to whole UTF-8 characters of at
// most the buffer's length.

#include "TextEntryInput.h"
#include "VendrelStateHandler.h"

#include <string>

class VendrelViewController : public host::TextEntryReceiver {
public:
    /// `text` must hold maxLength + 1 bytes; `middle` is the control's
    /// centre along the long side of the screen.
    VendrelViewController(char* text, int maxLength, bool isView, bool isPassword, int width, int middle);
    ~VendrelViewController() override;
    VendrelViewController(const VendrelViewController&) = delete;
    VendrelViewController& operator=(const VendrelViewController&) = delete;

    /// Creates the control with the buffer's text and opens the keyboard.
    void myInit();
    /// Lays the control out again for the current orientation.
    void onRotateDevice();
    /// Hides the control, ends editing and writes the text into the buffer.
    void clickOK();
    /// Hides the control and ends editing; the buffer keeps its text.
    void clickBack();
    /// Removes the control and closes the keyboard.
    void endInput();

    /// Whether a change adding `replacement` is allowed: deleting always is,
    /// adding while the text's bytes plus the replacement's stay within the limit.
    bool shouldChangeText(const char* replacement) const;

    void insertText(const char* utf8) override;
    void deleteBackward() override;
    void insertReturn() override;

    /// The control's place on the 480 x 320 landscape screen.
    vendrel::_TouchRect Frame() const { return m_frame; }
    /// What the control shows: the text, or a dot per character in a password field.
    std::string DisplayText() const;
    const std::string& Text() const { return m_content; }
    bool IsHidden() const { return m_bHidden; }
    bool IsEditing() const { return m_bEditing; }

    /// Copies at most `maxLength` bytes of `source` into `text` (maxLength + 1
    /// bytes, zero-filled first), then drops bytes from the end until what is
    /// left is whole UTF-8 characters.
    static void CopyWholeCharacters(char* text, int maxLength, const std::string& source);

    char* m_text;
    int m_maxlen;
    bool m_isView;
    bool m_isPwd;
    int m_width;
    int m_middle;

private:
    void Layout();
    void BeginEditing();
    void EndEditing();

    std::string m_content;
    vendrel::_TouchRect m_frame;
    bool m_bCreated = false;
    bool m_bHidden = true;
    bool m_bEditing = false;
};
