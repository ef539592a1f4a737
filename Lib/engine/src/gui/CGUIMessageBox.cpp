#include "CGUIMessageBox.h"

#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUISkin.h"
#include "IGUIStaticText.h"

namespace zoz {
namespace gui {

CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
                               IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : CGUIWindow(environment, parent, id, rectangle), OkButton(nullptr), CancelButton(nullptr), YesButton(nullptr),
      NoButton(nullptr), StaticText(nullptr), Flags(flags), MessageText(text ? text : L""), KeyPending(false)
{
    Type = EGUIET_MESSAGE_BOX;

    Environment->setFocus(nullptr);
    getMaximizeButton()->remove();
    getMinimizeButton()->remove();
    if (caption)
        setText(caption);
    Environment->setFocus(this);
    refreshControls();
}

CGUIMessageBox::~CGUIMessageBox()
{
    if (StaticText)
        StaticText->drop();
    if (OkButton)
        OkButton->drop();
    if (CancelButton)
        CancelButton->drop();
    if (YesButton)
        YesButton->drop();
    if (NoButton)
        NoButton->drop();
}

void CGUIMessageBox::refreshControls()
{
    // Message boxes are made and loaded while the environment has a skin;
    // without one the layout is left as it is.
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;

    const s32 bh = skin->getSize(EGDS_BUTTON_HEIGHT);
    const s32 bw = skin->getSize(EGDS_BUTTON_WIDTH);
    const s32 th = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 2;
    const s32 gap = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    const s32 W = AbsoluteClippingRect.getWidth();
    const s32 H = AbsoluteClippingRect.getHeight();

    core::rect<s32> textRect;
    textRect.UpperLeftCorner.X = bw / 2;
    textRect.UpperLeftCorner.Y = bh / 2 + th;
    textRect.LowerRightCorner.X = textRect.UpperLeftCorner.X + W - bw;
    textRect.LowerRightCorner.Y = textRect.UpperLeftCorner.Y + H - 3 * bh;

    if (!StaticText) {
        StaticText = Environment->addStaticText(MessageText.c_str(), textRect, false, false, this, -1, false);
        StaticText->setWordWrap(true);
        StaticText->setSubElement(true);
        StaticText->grab();
    } else {
        StaticText->setRelativePosition(textRect);
        StaticText->setText(MessageText.c_str());
    }

    const s32 textHeight = StaticText->getTextHeight();
    core::rect<s32> fitted = StaticText->getRelativePosition();
    fitted.LowerRightCorner.Y = fitted.UpperLeftCorner.Y + textHeight;
    StaticText->setRelativePosition(fitted);

    const s32 boxHeight = th + (s32)(2.5f * (f32)bh) + textHeight;
    core::rect<s32> box = RelativeRect;
    if (Parent)
        box.UpperLeftCorner.Y = (Parent->getAbsolutePosition().getHeight() - boxHeight) / 2;
    box.LowerRightCorner.Y = box.UpperLeftCorner.Y + boxHeight;
    setRelativePosition(box);

    s32 count = 0;
    for (s32 flag : {EMBF_OK, EMBF_CANCEL, EMBF_YES, EMBF_NO})
        if (Flags & flag)
            ++count;

    core::rect<s32> buttonRect;
    buttonRect.UpperLeftCorner.Y = (bh / 2 + th) + bh / 2 + textHeight;
    buttonRect.LowerRightCorner.Y = buttonRect.UpperLeftCorner.Y + bh;
    buttonRect.UpperLeftCorner.X = (AbsoluteClippingRect.getWidth() - (bw + gap) * count) / 2;
    buttonRect.LowerRightCorner.X = buttonRect.UpperLeftCorner.X + bw;

    struct Answer {
        IGUIButton** button;
        s32 flag;
        EGUI_DEFAULT_TEXT text;
    };
    const Answer answers[4] = {
        {&OkButton, EMBF_OK, EGDT_MSG_BOX_OK},
        {&CancelButton, EMBF_CANCEL, EGDT_MSG_BOX_CANCEL},
        {&YesButton, EMBF_YES, EGDT_MSG_BOX_YES},
        {&NoButton, EMBF_NO, EGDT_MSG_BOX_NO},
    };
    IGUIButton* focusMe = nullptr;
    for (const Answer& a : answers) {
        IGUIButton*& button = *a.button;
        if (Flags & a.flag) {
            if (!button) {
                button = Environment->addButton(buttonRect, this, -1);
                button->setSubElement(true);
                button->grab();
            } else {
                button->setRelativePosition(buttonRect);
            }
            button->setText(skin->getDefaultText(a.text));
            buttonRect.UpperLeftCorner.X += bw + gap;
            buttonRect.LowerRightCorner.X += bw + gap;
            if (!focusMe)
                focusMe = button;
        } else if (button) {
            button->remove();
            button->drop();
            button = nullptr;
        }
    }

    if (Environment->hasFocus(this) && focusMe)
        Environment->setFocus(focusMe);
}

bool CGUIMessageBox::answer(EGUI_EVENT_TYPE kind)
{
    if (Parent) {
        SEvent e;
        e.EventType = EET_GUI_EVENT;
        e.GUIEvent.Caller = this;
        e.GUIEvent.Element = nullptr;
        e.GUIEvent.EventType = kind;
        Parent->OnEvent(e);
    }
    // Leaving the parent may free the box (and its modal screen): hold it
    // until the handler is done.
    grab();
    remove();
    drop();
    return true;
}

bool CGUIMessageBox::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return CGUIWindow::OnEvent(event);

    if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == GUI_EVENT_BUTTON_CLICKED) {
        const IGUIElement* caller = event.GUIEvent.Caller;
        if (caller && caller == OkButton)
            return answer(GUI_EVENT_MESSAGE_BOX_OK);
        if (caller && (caller == CancelButton || caller == getCloseButton()))
            return answer(GUI_EVENT_MESSAGE_BOX_CANCEL);
        if (caller && caller == YesButton)
            return answer(GUI_EVENT_MESSAGE_BOX_YES);
        if (caller && caller == NoButton)
            return answer(GUI_EVENT_MESSAGE_BOX_NO);
    } else if (event.EventType == EET_KEY_INPUT_EVENT) {
        const EKEY_CODE key = event.KeyInput.Key;
        if (event.KeyInput.PressedDown) {
            const auto pressIt = [this](IGUIButton* b) {
                b->setPressed(true);
                KeyPending = true;
            };
            if (key == KEY_RETURN && OkButton) {
                pressIt(OkButton);
            } else if (key == KEY_KEY_Y && YesButton) {
                pressIt(YesButton);
            } else if (key == KEY_KEY_N && NoButton) {
                pressIt(NoButton);
            } else if (key == KEY_ESCAPE) {
                if (KeyPending) {
                    for (IGUIButton* b : {OkButton, YesButton, NoButton})
                        if (b)
                            b->setPressed(false);
                    KeyPending = false;
                } else if (CancelButton) {
                    pressIt(CancelButton);
                } else if (getCloseButton() && getCloseButton()->isVisible()) {
                    pressIt(getCloseButton());
                }
            }
        } else if (KeyPending) {
            if (key == KEY_RETURN && OkButton)
                return answer(GUI_EVENT_MESSAGE_BOX_OK);
            if (key == KEY_ESCAPE && (CancelButton || getCloseButton()))
                return answer(GUI_EVENT_MESSAGE_BOX_CANCEL);
            if (key == KEY_KEY_Y && YesButton)
                return answer(GUI_EVENT_MESSAGE_BOX_YES);
            if (key == KEY_KEY_N && NoButton)
                return answer(GUI_EVENT_MESSAGE_BOX_NO);
        }
    }
    return CGUIWindow::OnEvent(event);
}

void CGUIMessageBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    CGUIWindow::serializeAttributes(out, options);
    out->addBool("OkayButton", (Flags & EMBF_OK) != 0);
    out->addBool("CancelButton", (Flags & EMBF_CANCEL) != 0);
    out->addBool("YesButton", (Flags & EMBF_YES) != 0);
    out->addBool("NoButton", (Flags & EMBF_NO) != 0);
    out->addString("MessageText", MessageText.c_str());
}

void CGUIMessageBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    Flags = (in->getAttributeAsBool("OkayButton") ? EMBF_OK : 0) | (in->getAttributeAsBool("CancelButton") ? EMBF_CANCEL : 0) |
        (in->getAttributeAsBool("YesButton") ? EMBF_YES : 0) | (in->getAttributeAsBool("NoButton") ? EMBF_NO : 0);
    MessageText = in->getAttributeAsStringW("MessageText");
    CGUIWindow::deserializeAttributes(in, options);
    refreshControls();
}

} // namespace gui
} // namespace zoz
