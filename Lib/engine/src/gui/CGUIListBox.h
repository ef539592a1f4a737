#pragma once

#include "IGUIListBox.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace gui {

class IGUIFont;
class IGUIScrollBar;

class CGUIListBox : public IGUIListBox {
public:
    CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                bool clip = true, bool drawBack = false, bool moveOverSelect = false);
    ~CGUIListBox() override;

    u32 getItemCount() const override { return Items.size(); }
    const wchar_t* getListItem(u32 id) const override;
    s32 addItem(const wchar_t* text) override { return addItem(text, -1); }
    s32 addItem(const wchar_t* text, s32 icon) override;
    void removeItem(u32 index) override;
    s32 getIcon(u32 index) const override;
    void setSpriteBank(IGUISpriteBank* bank) override;
    void clear() override;
    s32 getSelected() const override { return Selected; }
    void setSelected(s32 index) override;
    void setAutoScrollEnabled(bool scroll) override { AutoScroll = scroll; }
    bool isAutoScrollEnabled() const override { return AutoScroll; }
    void setItemOverrideColor(u32 index, video::SColor color) override;
    void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, video::SColor color) override;
    void clearItemOverrideColor(u32 index) override;
    void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) override;
    bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
    video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
    video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const override;
    void setItem(u32 index, const wchar_t* text, s32 icon) override;
    u32 insertItem(u32 index, const wchar_t* text, s32 icon) override;
    void swapItems(u32 index1, u32 index2) override;

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    IGUIScrollBar* getScrollBar() const { return ScrollBar; }
    s32 getItemHeight() const { return ItemHeight; }

    /// Items read from a file stop at this count.
    static const u32 MaxLoadedItems = 65536;

private:
    struct ListItem {
        struct OverrideColor {
            bool Use = false;
            video::SColor Color;
        };
        core::stringw Text;
        s32 Icon = -1;
        OverrideColor Colors[EGUI_LBC_COUNT];
    };

    void recalculateItemHeight();
    void recalculateItemWidth(s32 icon);
    void recalculateScrollPos();
    void selectNew(s32 ypos, bool onlyHover);
    void sendEvent(EGUI_EVENT_TYPE type);
    bool handleNavigationKey(EKEY_CODE key);
    void typeAhead(wchar_t c);
    /// The item's text starts with the key buffer, folding only A-Z.
    bool matchesKeyBuffer(u32 index) const;
    video::SColor itemColor(u32 index, EGUI_LISTBOX_COLOR type) const;

    core::array<ListItem> Items;
    s32 Selected;
    s32 ItemHeight;
    s32 TotalItemHeight;
    s32 ItemsIconWidth;
    IGUIFont* Font;
    IGUISpriteBank* IconBank;
    IGUIScrollBar* ScrollBar;
    bool Selecting;
    bool DrawBack;
    bool MoveOverSelect;
    u32 SelectTime;
    bool AutoScroll;
    core::stringw KeyBuffer;
    u32 LastKeyTime;
};

} // namespace gui
} // namespace zoz
