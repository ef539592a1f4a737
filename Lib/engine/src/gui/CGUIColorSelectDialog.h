#pragma once

#include "GUIDialogFrame.h"
#include "IGUIColorSelectDialog.h"
#include "zozArray.h"

namespace zoz {
namespace video {
class ITexture;
}
namespace gui {

class IGUIEditBox;
class IGUIImage;
class IGUIScrollBar;

class CGUIColorSelectDialog : public IGUIColorSelectDialog {
public:
    CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
    ~CGUIColorSelectDialog() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    /// Builds the hue ring image of `dim` (square) at `supersample` times
    /// the size and registers it with the driver as "#colorring".
    video::ITexture* buildColorRing(const core::dimension2d<s32>& dim, s32 supersample);

    /// The rows in order A, R, G, B, H, S, L.
    u32 getRowCount() const { return Rows.size(); }
    IGUIEditBox* getRowEditBox(u32 row) const { return row < Rows.size() ? Rows[row].Edit : nullptr; }
    IGUIScrollBar* getRowScrollBar(u32 row) const { return row < Rows.size() ? Rows[row].Scroll : nullptr; }
    IGUIButton* getOkButton() const { return Buttons.Ok; }
    IGUIButton* getCancelButton() const { return Buttons.Cancel; }
    IGUIButton* getCloseButton() const { return Buttons.Close; }
    IGUIImage* getRingImage() const { return ColorRing; }

    /// The name the ring texture is registered under.
    static const c8* const RingTextureName;

private:
    struct Row {
        IGUIEditBox* Edit = nullptr;
        IGUIScrollBar* Scroll = nullptr;
        s32 Lower = 0;
    };

    core::position2d<s32> DragStart;
    bool Dragging;
    DialogButtons Buttons;
    core::array<Row> Rows;
    IGUIImage* ColorRing;
    video::ITexture* RingTexture;
};

} // namespace gui
} // namespace zoz
