#pragma once

// The text-entry screen: a text control over the screens with OK and Back.
// OK (or Return in a one-line field) writes the typed text into the calling
// screen's buffer, Back leaves it; either way the entry pops itself and the
// caller's SwitchState reads the buffer again.

#include "VendrelState.h"

class VendrelViewController;

class VendrelStateEdit : public VendrelState {
public:
    /// A multi-line entry of at most 127 bytes drawn over `previous`.
    VendrelStateEdit(VendrelStateHandler* handler, char* text, VendrelState* previous);
    /// The general form: a titled field or view of at most `maxLength` bytes;
    /// `text` must hold maxLength + 1 bytes.
    VendrelStateEdit(VendrelStateHandler* handler, const char* title, char* text, bool isPassword,
                     unsigned maxLength, bool isView);
    ~VendrelStateEdit() override;

    void OnMenuItemClicked(int id) override;
    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kTextEntry; }
    bool IsProcess() override { return false; }

    VendrelViewController* m_pController;
    const char* m_pTitle;
    bool m_bPassword;
    VendrelMenu* m_pEditMenu;
    bool m_bLandscapeRight;
    VendrelState* m_pPrevState;

private:
    void Create();
    void PaintControl();
};
