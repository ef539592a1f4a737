#pragma once

// The buttons of the online screens and their modal message box. A menu turns
// the host's one touch event per frame into clicks: a click comes only after
// the pressed picture has shown for several frames, from the menu's Update or
// from the release itself.

#include "CVendrelTouchpad.h"
#include "VendrelStateHandler.h"

namespace vendrel {
class TamblorObserver;
}

/// A frame of one of the host's sprites, painted at (x, y).
struct MenuItemPic {
    int sprite;
    int frame;
    int x;
    int y;

    bool Usable() const { return sprite >= 0 && frame >= 0; }
};

class VendrelMenuItem {
public:
    VendrelMenuItem(vendrel::TamblorObserver* observer, int id, const vendrel::_TouchRect& rect, const char* title);
    ~VendrelMenuItem();
    VendrelMenuItem(const VendrelMenuItem&) = delete;
    VendrelMenuItem& operator=(const VendrelMenuItem&) = delete;

    void OnClicked();
    const vendrel::_TouchRect& GetRect() const { return m_rect; }
    /// Ignored while the item is invisible (it stays disabled).
    void SetEnable(bool enable);
    /// Shows and enables, or hides and disables.
    void SetVisible(bool visible);
    bool IsEnable() const { return m_bEnabled; }
    int GetId() const { return m_id; }
    /// Ignored for a negative font; a negative spacing means the font's own.
    void SetFont(int font, int lineSpacing);
    /// The wrap width is kept when `width` is 0 or less.
    void SetTitlePos(int x, int y, int anchor, int width);
    void SetTitle(const char* title);
    void SetPic(int sprite, int frame, int x, int y);
    void SetSelPic(int sprite, int frame, int x, int y);
    void Repaint(VendrelStateHandler* handler);

    vendrel::_TouchRect m_rect;
    vendrel::TamblorObserver* m_pObserver;
    char* m_pTitle;
    int m_titleX;
    int m_titleY;
    int m_titleAnchor;
    int m_titleWidth;
    bool m_bSelected;
    bool m_bEnabled;
    bool m_bVisible;
    int m_id;
    int m_font;
    int m_lineSpacing;
    MenuItemPic* m_pPic;
    MenuItemPic* m_pSelPic;
};

class VendrelMenu {
public:
    static constexpr int kSlots = 10;
    /// One slot fewer than there are: the last one is never filled.
    static constexpr int kMaxItems = 9;
    /// A press must have lasted more updates than this before it clicks.
    static constexpr int kPressFrames = 5;

    VendrelMenu(int x, int y);
    ~VendrelMenu();
    VendrelMenu(const VendrelMenu&) = delete;
    VendrelMenu& operator=(const VendrelMenu&) = delete;

    /// Adds an item with its rectangle moved by the menu's origin; ignored once
    /// nine items exist.
    void AddMenuItem(vendrel::TamblorObserver* observer, int id, const char* title, const vendrel::_TouchRect& rect);
    VendrelMenuItem* GetItem(int index);
    VendrelMenuItem* GetItemById(int id);
    void RemoveAll();
    void Repaint(VendrelStateHandler* handler);
    /// Counts the press and clicks a released one that lasted long enough;
    /// true when it clicked.
    bool Update();
    /// Presses, moves and releases; true when the event hit an item.
    bool HandleEvent(vendrel::_event event);

    int m_pressFrames;
    int m_originX;
    int m_originY;
    VendrelMenuItem* m_items[kSlots];
    int m_itemCount;
    int m_pressedIndex;
    bool m_bHolding;

private:
    void Click();
};

class CVendrelMessageBox {
public:
    /// The answers of the confirm menu.
    enum { kYes = 1792, kNo = 1793 };

    CVendrelMessageBox(const char* title, const char* text);
    virtual ~CVendrelMessageBox();
    CVendrelMessageBox(const CVendrelMessageBox&) = delete;
    CVendrelMessageBox& operator=(const CVendrelMessageBox&) = delete;

    void SetTitle(const char* title);
    /// Replaces the text unless it is null, and goes back to the one-button form.
    void SetText(const char* text);
    /// 0: one button; anything else: two.
    void SetButtonType(int type);
    void Repaint(VendrelStateHandler* handler);
    /// The no/yes pair for the two-button form; the caller owns the menu.
    static VendrelMenu* GenerateConfirmMenu(vendrel::TamblorObserver* observer);

    char* m_pText;
    char* m_pTitle;
    bool m_bTwoButtons;
    int16_t m_boxX;
    int16_t m_boxY;
    int16_t m_boxWidth;
    int16_t m_boxHeight;
};
