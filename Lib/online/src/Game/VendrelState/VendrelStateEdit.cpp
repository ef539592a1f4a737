/*
 * Connects a VendrelViewController, which holds the text being typed, with the OK and Back buttons
 * and the painting of the text box. Both constructors end in Create, which starts the input and
 * builds the menu; a click is passed to the controller first and then pops the screen.
 * UpdateAnimation also watches the device's orientation, and the destructor ends the input before
 * it frees the controller.
 */
#include "VendrelStateEdit.h"

#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "VDRServices.h"
#include "VendrelMenu.h"
#include "VendrelViewController.h"

using vendrel::_TouchRect;

namespace {

constexpr int kChatLineBytes = 127;
// The buttons' pictures are the bottom bar's, painted 160 pixels higher.
constexpr int kPictureRaise = -160;
constexpr int kControlFont = 3;
constexpr unsigned kControlBackground = 0xFFFFFFFFu;
constexpr unsigned kControlBorder = 0xFF808080u;
constexpr int kControlText = int(0xFF000000u);

} // namespace

VendrelStateEdit::VendrelStateEdit(VendrelStateHandler* handler, char* text, VendrelState* previous)
    : VendrelState(handler, true),
      m_pController(new VendrelViewController(text, kChatLineBytes, true, false, 320, 240)), m_pTitle(nullptr),
      m_bPassword(false), m_pEditMenu(nullptr), m_bLandscapeRight(false), m_pPrevState(previous)
{
    Create();
}

// A limit above 0x7fffffff is clamped because the controller gets an int: 0xFFFFFFFF would
// otherwise turn into -1. The title pointer is kept, not copied, so the caller's text must outlive
// this screen.
VendrelStateEdit::VendrelStateEdit(VendrelStateHandler* handler, const char* title, char* text, bool isPassword,
                                   unsigned maxLength, bool isView)
    : VendrelState(handler, true),
      m_pController(new VendrelViewController(text, int(maxLength > 0x7fffffffu ? 0x7fffffffu : maxLength), isView,
                                              isPassword, 280, 240)),
      m_pTitle(title), m_bPassword(isPassword), m_pEditMenu(nullptr), m_bLandscapeRight(false), m_pPrevState(nullptr)
{
    Create();
}

void VendrelStateEdit::Create()
{
    m_pController->myInit();
    m_pEditMenu = new VendrelMenu(0, 0);
    m_pEditMenu->AddMenuItem(this, kBack, nullptr, _TouchRect{15, 85, 60, 60});
    m_pEditMenu->AddMenuItem(this, kGo, nullptr, _TouchRect{410, 85, 60, 60});
    // Item 0 is Back with frames 8 and 9, item 1 is OK with 10 and 11; the second of each pair is
    // the selected picture.
    const int frames[2] = {8, 10};
    for (int i = 0; i < 2; ++i) {
        VendrelMenuItem* item = m_pEditMenu->GetItem(i);
        item->SetFont(kControlFont, -1);
        item->SetPic(0, frames[i], 0, kPictureRaise);
        item->SetSelPic(0, frames[i] + 1, 0, kPictureRaise);
    }
    // Remembered so that UpdateAnimation reports a turn of the device only when the value differs
    // from this one.
    m_bLandscapeRight = vdr_isLandscapeRight;
}

VendrelStateEdit::~VendrelStateEdit()
{
    delete m_pEditMenu;
    if (m_pController) {
        m_pController->endInput();
        delete m_pController;
    }
}

void VendrelStateEdit::OnMenuItemClicked(int id)
{
    // The controller must act before the pop, so the caller's buffer is up to date when the screen
    // beneath takes over.
    if (id == kGo)
        m_pController->clickOK();
    else if (id == kBack)
        m_pController->clickBack();
    else
        return;
    m_pHandler->PopVendrelState(true);
}

bool VendrelStateEdit::UpdateAnimation()
{
    if (vdr_isLandscapeRight != m_bLandscapeRight) {
        m_bLandscapeRight = vdr_isLandscapeRight;
        m_pController->onRotateDevice();
    }
    // A click may pop this screen; it stays alive until the next frame.
    m_pEditMenu->Update();
    return VendrelState::UpdateAnimation();
}

bool VendrelStateEdit::HandleEvent(vendrel::_event event)
{
    return m_pEditMenu->HandleEvent(event);
}

void VendrelStateEdit::Paint()
{
    vendrel::CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    if (m_pPrevState) {
        m_pPrevState->Paint();
        if (sprite) {
            canvas->m_bTint = true;
            canvas->m_color = 0x80000000u;
            sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
            canvas->m_bTint = false;
        }
    } else {
        if (sprite) {
            sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
            canvas->BeginScale(0.6f, 0.6f, 480, 0);
            sprite->PaintFrame(canvas, 31, 50, -10, 0, 0, 0);
            canvas->EndScale();
        }
        if (CVendrelFont* title = m_pHandler->GetFont(6))
            if (m_pTitle)
                title->DrawString(canvas, m_pTitle, 95, 60, 20);
    }
    m_pEditMenu->Repaint(m_pHandler);
    PaintControl();
}

// The control itself, drawn where the platform would show its own: a white
// box with the text (dots for a password) in black.
void VendrelStateEdit::PaintControl()
{
    if (m_pController->IsHidden())
        return;
    vendrel::CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    const _TouchRect r = m_pController->Frame();
    canvas->m_color = kControlBorder;
    canvas->FillRect(r.x, r.y, r.w, r.h);
    // One pixel less on every side leaves the border visible: a frame 280 wide gets a background
    // 278 wide.
    canvas->m_color = kControlBackground;
    canvas->FillRect(r.x + 1, r.y + 1, r.w - 2, r.h - 2);
    CVendrelFont* font = m_pHandler->GetFont(kControlFont);
    if (!font)
        return;
    const std::string shown = m_pController->DisplayText();
    font->SetFontColor(kControlText);
    // A view wraps the text to the frame less 4 pixels on both sides; a field draws one line at
    // half the height.
    if (m_pController->m_isView) {
        font->InitPage(shown.c_str(), r.w - 8);
        font->DrawPage(canvas, shown.c_str(), r.x + 4, r.y + 4, 20, 0);
    } else {
        font->DrawString(canvas, shown.c_str(), r.x + 4, r.y + r.h / 2, 6);
    }
    // The font belongs to the handler and is used by other screens too, so its colour goes back to
    // white.
    font->SetFontColor(int(0xFFFFFFFFu));
}
