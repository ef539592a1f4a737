#pragma once

// What the file-open and the colour-select dialog share: a window-looking
// frame centred in the parent, a close button in the title bar with OK and
// Cancel under it, and dragging by the pointer.

#include "IGUIButton.h"
#include "IGUIElement.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IGUISpriteBank.h"

namespace zoz {
namespace gui {

/// A w x h rectangle centred in the parent's area, relative to the parent.
inline core::rect<s32> centredIn(IGUIEnvironment* environment, IGUIElement* parent, s32 w, s32 h)
{
    const core::rect<s32> area = parent ? parent->getAbsolutePosition() : environment->getRootGUIElement()->getAbsolutePosition();
    const s32 x = (area.getWidth() - w) / 2;
    const s32 y = (area.getHeight() - h) / 2;
    return core::rect<s32>(x, y, x + w, y + h);
}

struct DialogButtons {
    IGUIButton* Close = nullptr;
    IGUIButton* Ok = nullptr;
    IGUIButton* Cancel = nullptr;
};

/// Adds the three buttons to a dialog `width` wide, each a sub-element held
/// with an extra reference for the dialog.
inline DialogButtons addDialogButtons(IGUIEnvironment* environment, IGUIElement* dialog, s32 width)
{
    IGUISkin* skin = environment->getSkin();
    const s32 bw = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
    DialogButtons b;
    b.Close = environment->addButton(core::rect<s32>(width - bw - 4, 3, width - 4, 3 + bw), dialog, -1, L"",
                                     skin ? skin->getDefaultText(EGDT_WINDOW_CLOSE) : L"Close");
    b.Close->setTabStop(false);
    if (skin && skin->getSpriteBank()) {
        const s32 icon = (s32)skin->getIcon(EGDI_WINDOW_CLOSE);
        const video::SColor symbol = skin->getColor(EGDC_WINDOW_SYMBOL);
        b.Close->setSpriteBank(skin->getSpriteBank());
        b.Close->setSprite(EGBS_BUTTON_UP, icon, symbol);
        b.Close->setSprite(EGBS_BUTTON_DOWN, icon, symbol);
    }
    b.Ok = environment->addButton(core::rect<s32>(width - 80, 30, width - 10, 50), dialog, -1,
                                  skin ? skin->getDefaultText(EGDT_MSG_BOX_OK) : L"OK");
    b.Cancel = environment->addButton(core::rect<s32>(width - 80, 55, width - 10, 75), dialog, -1,
                                      skin ? skin->getDefaultText(EGDT_MSG_BOX_CANCEL) : L"Cancel");
    for (IGUIButton* button : {b.Close, b.Ok, b.Cancel}) {
        button->setSubElement(true);
        button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        button->grab();
    }
    return b;
}

inline void dropDialogButtons(DialogButtons& b)
{
    for (IGUIButton* button : {b.Close, b.Ok, b.Cancel})
        if (button)
            button->drop();
    b = DialogButtons();
}

/// The window background with the title bar and, when there is one, the
/// title inset 2 pixels from the left and clear of the close button.
inline void drawDialogFrame(IGUIElement* dialog, IGUISkin* skin, const core::stringw& title,
                            const core::rect<s32>& absolute, const core::rect<s32>& clip)
{
    if (!skin)
        return;
    core::rect<s32> bar = skin->draw3DWindowBackground(dialog, true, skin->getColor(EGDC_ACTIVE_BORDER), absolute, &clip);
    if (title.size() == 0)
        return;
    bar.UpperLeftCorner.X += 2;
    bar.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
    if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
        font->draw(title.c_str(), bar, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &clip);
}

/// One drag step: while the pointer is strictly inside the parent (or
/// anywhere without one) the dialog moves by the pointer's offset.
inline void dragDialog(IGUIElement* dialog, core::position2d<s32>& dragStart, s32 x, s32 y)
{
    if (IGUIElement* parent = dialog->getParent()) {
        const core::rect<s32>& r = parent->getAbsolutePosition();
        if (x <= r.UpperLeftCorner.X || x >= r.LowerRightCorner.X || y <= r.UpperLeftCorner.Y ||
            y >= r.LowerRightCorner.Y)
            return;
    }
    dialog->move(core::position2d<s32>(x - dragStart.X, y - dragStart.Y));
    dragStart = core::position2d<s32>(x, y);
}

/// The dialog's drag by the pointer: a left press starts it and focuses the
/// dialog, a left release ends it (and, with `releaseFocus`, gives the focus
/// back), and moves while it lasts carry the dialog (see dragDialog).
/// Whether the mouse event was one of these and is handled.
inline bool handleDialogDrag(IGUIElement* dialog, IGUIEnvironment* environment, const SEvent::SMouseInput& mouse,
                             core::position2d<s32>& dragStart, bool& dragging, bool releaseFocus)
{
    switch (mouse.Event) {
    case EMIE_LMOUSE_PRESSED_DOWN:
        dragStart = core::position2d<s32>(mouse.X, mouse.Y);
        dragging = true;
        environment->setFocus(dialog);
        return true;
    case EMIE_LMOUSE_LEFT_UP:
        dragging = false;
        if (releaseFocus)
            environment->removeFocus(dialog);
        return true;
    case EMIE_MOUSE_MOVED:
        if (!dragging)
            return false;
        dragDialog(dialog, dragStart, mouse.X, mouse.Y);
        return true;
    default:
        return false;
    }
}

/// Tells the parent the answer and takes the dialog out of the tree. The
/// dialog is held until the caller's handler is done, since leaving the
/// parent may free it (and a modal screen around it).
inline bool answerAndRemove(IGUIElement* dialog, EGUI_EVENT_TYPE kind)
{
    dialog->grab();
    if (IGUIElement* parent = dialog->getParent()) {
        SEvent e;
        e.EventType = EET_GUI_EVENT;
        e.GUIEvent.Caller = dialog;
        e.GUIEvent.Element = nullptr;
        e.GUIEvent.EventType = kind;
        parent->OnEvent(e);
    }
    dialog->remove();
    dialog->drop();
    return true;
}

} // namespace gui
} // namespace zoz
