#pragma once

#include "IGUIComboBox.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace gui {

class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

class CGUIComboBox : public IGUIComboBox {
public:
    CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    u32 getItemCount() const override { return Items.size(); }
    const wchar_t* getItem(u32 idx) const override;
    u32 addItem(const wchar_t* text) override;
    void removeItem(u32 idx) override;
    void clear() override;
    s32 getSelected() const override { return Selected; }
    void setSelected(s32 idx) override;
    void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    /// The selected item's text; null when nothing is selected.
    const wchar_t* getText() const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    /// The most items read from a GUI file.
    static const u32 MaxLoadedItems = 65536;

private:
    /// Opens the drop-down when it is closed, closes it when it is open.
    void openCloseMenu();
    /// Keeps the selection within the items and reports a change from `old`.
    void clampAndReport(s32 old);
    void sendChanged();
    /// Hands a pointer event to the open drop-down, which may close (and
    /// so remove) itself while it handles it.
    bool forwardToList(const SEvent& event);

    IGUIButton* ListButton;
    IGUIStaticText* SelectedText;
    IGUIListBox* ListBox;
    core::array<core::stringw> Items;
    s32 Selected;
    bool HasFocus;
    IGUIElement* LastFocus;
    EGUI_ALIGNMENT HAlign;
    EGUI_ALIGNMENT VAlign;
};

} // namespace gui
} // namespace zoz
