#include "VendrelMenu.h"

#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorObserver.h"

using vendrel::_event;
using vendrel::_TouchRect;

namespace {

void ReplaceText(char*& field, const char* text)
{
    delete[] field;
    field = vendrel::Mqbx_API_STRNEW(text);
}

void PaintPic(VendrelStateHandler* handler, const MenuItemPic& pic)
{
    CVendrelASprite* sprite = handler->GetASprite(pic.sprite);
    if (sprite)
        sprite->PaintFrame(handler->GetGraphics(), pic.frame, pic.x, pic.y, 0, 0, 0);
}

} // namespace

VendrelMenuItem::VendrelMenuItem(vendrel::TamblorObserver* observer, int id, const _TouchRect& rect, const char* title)
    : m_rect(rect), m_pObserver(observer), m_pTitle(title ? vendrel::Mqbx_API_STRNEW(title) : nullptr),
      m_titleX(rect.w / 2), m_titleY(rect.h / 2), m_titleAnchor(3), m_titleWidth(rect.w + 2), m_bSelected(false),
      m_bEnabled(true), m_bVisible(true), m_id(id), m_font(2), m_lineSpacing(-1), m_pPic(nullptr), m_pSelPic(nullptr)
{
}

VendrelMenuItem::~VendrelMenuItem()
{
    delete[] m_pTitle;
    delete m_pPic;
    delete m_pSelPic;
}

void VendrelMenuItem::OnClicked()
{
    if (m_pObserver)
        m_pObserver->OnMenuItemClicked(m_id);
}

void VendrelMenuItem::SetEnable(bool enable)
{
    if (m_bVisible)
        m_bEnabled = enable;
}

void VendrelMenuItem::SetVisible(bool visible)
{
    m_bVisible = visible;
    m_bEnabled = visible;
}

void VendrelMenuItem::SetFont(int font, int lineSpacing)
{
    if (font < 0)
        return;
    m_font = font;
    m_lineSpacing = lineSpacing;
}

void VendrelMenuItem::SetTitlePos(int x, int y, int anchor, int width)
{
    m_titleX = x;
    m_titleY = y;
    m_titleAnchor = anchor;
    if (width > 0)
        m_titleWidth = width;
}

void VendrelMenuItem::SetTitle(const char* title)
{
    if (title)
        ReplaceText(m_pTitle, title);
}

void VendrelMenuItem::SetPic(int sprite, int frame, int x, int y)
{
    if (!m_pPic)
        m_pPic = new MenuItemPic;
    *m_pPic = MenuItemPic{sprite, frame, x, y};
}

void VendrelMenuItem::SetSelPic(int sprite, int frame, int x, int y)
{
    if (!m_pSelPic)
        m_pSelPic = new MenuItemPic;
    *m_pSelPic = MenuItemPic{sprite, frame, x, y};
}

void VendrelMenuItem::Repaint(VendrelStateHandler* handler)
{
    CVendrelFont* font = handler->GetFont(m_font);
    vendrel::CVendrelGraphics* canvas = handler->GetGraphics();
    if (!m_bVisible)
        return;
    if (m_bSelected && m_pSelPic && m_pSelPic->Usable())
        PaintPic(handler, *m_pSelPic);
    else if (m_pPic && m_pPic->Usable())
        PaintPic(handler, *m_pPic);
    if (!m_pTitle || !font)
        return;
    const int spacing = font->GetLineSpacing();
    if (m_lineSpacing >= 0)
        font->SetLineSpacing(m_lineSpacing);
    font->InitPage(m_pTitle, m_titleWidth);
    font->DrawPage(canvas, m_pTitle, m_rect.x + m_titleX, m_rect.y + m_titleY, m_titleAnchor, 0);
    if (m_lineSpacing >= 0)
        font->SetLineSpacing(spacing);
}

VendrelMenu::VendrelMenu(int x, int y)
    : m_pressFrames(-1), m_originX(x), m_originY(y), m_items{}, m_itemCount(0), m_pressedIndex(-1),
      m_bHolding(false)
{
}

VendrelMenu::~VendrelMenu()
{
    RemoveAll();
}

void VendrelMenu::AddMenuItem(vendrel::TamblorObserver* observer, int id, const char* title, const _TouchRect& rect)
{
    _TouchRect moved = rect;
    moved.x = int16_t(moved.x + m_originX);
    moved.y = int16_t(moved.y + m_originY);
    if (m_itemCount >= kMaxItems)
        return;
    m_items[m_itemCount++] = new VendrelMenuItem(observer, id, moved, title);
}

VendrelMenuItem* VendrelMenu::GetItem(int index)
{
    return index >= 0 && index < kSlots ? m_items[index] : nullptr;
}

VendrelMenuItem* VendrelMenu::GetItemById(int id)
{
    for (VendrelMenuItem* item : m_items)
        if (item && item->m_id == id)
            return item;
    return nullptr;
}

void VendrelMenu::RemoveAll()
{
    for (VendrelMenuItem*& item : m_items) {
        delete item;
        item = nullptr;
    }
    m_itemCount = 0;
    m_pressedIndex = -1;
}

void VendrelMenu::Repaint(VendrelStateHandler* handler)
{
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i]->Repaint(handler);
}

bool VendrelMenu::HandleEvent(_event event)
{
    const vendrel::_TouchPoint at{event.x, event.y};
    if (event.kind == 1 || event.kind == 3) {
        m_pressedIndex = -1;
        bool hit = false;
        for (int i = 0; i < kSlots; ++i) {
            VendrelMenuItem* item = m_items[i];
            if (!item)
                continue;
            item->m_bSelected = false;
            if (item->m_rect.Contain(at) && item->IsEnable()) {
                m_bHolding = true;
                m_pressedIndex = i;
                item->m_bSelected = true;
                hit = true;
            }
        }
        return hit;
    }
    if (event.kind == 2) {
        m_bHolding = false;
        if (m_pressedIndex < 0 || !m_items[m_pressedIndex]->m_rect.Contain(at))
            return false;
        if (m_pressFrames > kPressFrames)
            Click();
        return true;
    }
    return false;
}

bool VendrelMenu::Update()
{
    if (m_pressedIndex < 0)
        return false;
    ++m_pressFrames;
    if (m_bHolding || m_pressFrames <= kPressFrames)
        return false;
    Click();
    return true;
}

void VendrelMenu::Click()
{
    VendrelMenuItem* item = m_items[m_pressedIndex];
    item->m_bSelected = false;
    m_pressedIndex = -1;
    m_pressFrames = -1;
    // The observer may delete this menu: nothing of it is touched afterwards.
    item->OnClicked();
}

CVendrelMessageBox::CVendrelMessageBox(const char* title, const char* text)
    : m_pText(nullptr), m_pTitle(nullptr), m_bTwoButtons(false), m_boxX(0), m_boxY(0), m_boxWidth(0), m_boxHeight(0)
{
    SetTitle(title);
    SetText(text);
}

CVendrelMessageBox::~CVendrelMessageBox()
{
    delete[] m_pText;
    delete[] m_pTitle;
}

void CVendrelMessageBox::SetTitle(const char* title)
{
    if (title)
        ReplaceText(m_pTitle, title);
}

void CVendrelMessageBox::SetText(const char* text)
{
    if (text)
        ReplaceText(m_pText, text);
    SetButtonType(0);
}

void CVendrelMessageBox::SetButtonType(int type)
{
    m_bTwoButtons = type != 0;
    m_boxX = 99;
    m_boxWidth = 280;
    m_boxY = m_bTwoButtons ? 75 : 85;
    m_boxHeight = m_bTwoButtons ? 165 : 150;
}

void CVendrelMessageBox::Repaint(VendrelStateHandler* handler)
{
    CVendrelFont* titleFont = handler->GetFont(1);
    CVendrelFont* textFont = handler->GetFont(3);
    vendrel::CVendrelGraphics* canvas = handler->GetGraphics();
    CVendrelASprite* sprite = handler->GetASprite(0);
    canvas->EndDraw2D();
    canvas->BeginDraw2D(320, 480);
    if (sprite) {
        canvas->m_bTint = true;
        canvas->m_color = 0x80000000u;
        sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
        canvas->m_bTint = false;
        sprite->PaintFrame(canvas, m_bTwoButtons ? 132 : 20, 0, 0, 0, 0, 0);
    }
    if (m_pTitle && titleFont)
        titleFont->DrawString(canvas, m_pTitle, m_boxX + 40, m_boxY + 14, 20);
    if (m_pText && textFont) {
        textFont->InitPage(m_pText, m_boxWidth - 32);
        textFont->DrawPage(canvas, m_pText, 240, m_boxY + (m_bTwoButtons ? 75 : 90), 3, 0);
    }
}

VendrelMenu* CVendrelMessageBox::GenerateConfirmMenu(vendrel::TamblorObserver* observer)
{
    VendrelMenu* menu = new VendrelMenu(0, 0);
    menu->AddMenuItem(observer, kNo, nullptr, _TouchRect{141, 182, 63, 45});
    menu->GetItem(0)->SetPic(0, 135, 0, 0);
    menu->GetItem(0)->SetSelPic(0, 136, 0, 0);
    menu->AddMenuItem(observer, kYes, nullptr, _TouchRect{276, 182, 63, 45});
    menu->GetItem(1)->SetPic(0, 133, 0, 0);
    menu->GetItem(1)->SetSelPic(0, 134, 0, 0);
    return menu;
}
