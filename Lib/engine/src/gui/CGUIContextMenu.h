#pragma once

#include "IGUIContextMenu.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace gui {

class IGUIFont;

class CGUIContextMenu : public IGUIContextMenu {
public:
    /// `getFocus` takes the focus at once; a menu that `allowFocus` removes
    /// itself when it loses the focus.
    CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                    bool getFocus = true, bool allowFocus = true);
    ~CGUIContextMenu() override;

    u32 getItemCount() const override { return Items.size(); }
    u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
                bool checked = false) override;
    void addSeparator() override;
    const wchar_t* getItemText(u32 idx) const override;
    void setItemText(u32 idx, const wchar_t* text) override;
    bool isItemEnabled(u32 idx) const override;
    void setItemEnabled(u32 idx, bool enabled) override;
    void setItemChecked(u32 idx, bool enabled) override;
    bool isItemChecked(u32 idx) const override;
    void removeItem(u32 idx) override;
    void removeAllItems() override;
    s32 getSelectedItem() const override { return HighLighted; }
    s32 getItemCommandId(u32 idx) const override;
    void setItemCommandId(u32 idx, s32 id) override;
    IGUIContextMenu* getSubMenu(u32 idx) const override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    /// Also takes the highlight away and hides the sub-menus.
    void setVisible(bool visible) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    /// Makes `menu` (null for none) the item's sub-menu.
    virtual void setSubMenu(u32 index, CGUIContextMenu* menu);

    /// The receiver of choices while the menu has no parent (held).
    void setEventParent(IGUIElement* parent);
    void closeAllSubMenus();
    bool hasOpenSubMenu() const;

    /// The most items read from a GUI file.
    static const u32 MaxLoadedItems = 65536;

protected:
    struct SItem {
        core::stringw Text;
        bool IsSeparator;
        bool Enabled;
        bool Checked;
        core::dimension2d<s32> Dim;
        s32 PosY;
        CGUIContextMenu* SubMenu;
        s32 CommandId;
    };

    /// Lays the items out and fits the menu and its sub-menus to them.
    virtual void recalculateSize();
    /// Highlights the item under `p` (descending into an open sub-menu
    /// first); true when something was hit.
    virtual bool highlight(const core::position2d<s32>& p, bool canOpenSubMenu);
    /// 0: the click is not the menu's; 1: an item was chosen; 2: the click
    /// is the menu's but chooses nothing.
    virtual u32 sendClick(const core::position2d<s32>& p);
    /// The item's full row, for hit tests.
    virtual core::rect<s32> getHRect(const SItem& i, const core::rect<s32>& absolute) const;
    /// The item's text area.
    virtual core::rect<s32> getRect(const SItem& i, const core::rect<s32>& absolute) const;

    /// Holds `font` as the font the sizes were computed with.
    void setLastFont(IGUIFont* font);

    s32 HighLighted;
    core::array<SItem> Items;
    core::position2d<s32> Pos;
    u32 ChangeTime;
    IGUIElement* EventParent;
    bool AllowFocus;
    IGUIFont* LastFont;
};

} // namespace gui
} // namespace zoz
