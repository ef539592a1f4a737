#pragma once

#include "CGUIWindow.h"

namespace zoz {
namespace gui {

class IGUIStaticText;

/// The answer buttons a message box shows.
enum EMESSAGE_BOX_FLAG {
    EMBF_OK = 0x1,
    EMBF_CANCEL = 0x2,
    EMBF_YES = 0x4,
    EMBF_NO = 0x8,
};

/// A window with a word-wrapped message and up to four answer buttons. It
/// answers its parent once and then removes itself.
class CGUIMessageBox : public CGUIWindow {
public:
    CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
                   IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIMessageBox() override;

    bool OnEvent(const SEvent& event) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    IGUIButton* getOkButton() const { return OkButton; }
    IGUIButton* getCancelButton() const { return CancelButton; }
    IGUIButton* getYesButton() const { return YesButton; }
    IGUIButton* getNoButton() const { return NoButton; }
    IGUIStaticText* getStaticText() const { return StaticText; }

private:
    /// Lays out the message and the buttons and fits the box's height.
    void refreshControls();
    /// Tells the parent and removes the box.
    bool answer(EGUI_EVENT_TYPE kind);

    IGUIButton* OkButton;
    IGUIButton* CancelButton;
    IGUIButton* YesButton;
    IGUIButton* NoButton;
    IGUIStaticText* StaticText;
    s32 Flags;
    core::stringw MessageText;
    bool KeyPending;
};

} // namespace gui
} // namespace zoz
