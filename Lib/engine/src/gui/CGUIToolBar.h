#pragma once

#include "IGUIToolBar.h"

namespace zoz {
namespace gui {

class CGUIToolBar : public IGUIToolBar {
public:
    /// Places itself across the parent, under the full-width elements at its top.
    CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    /// Follows the parent's width.
    void updateAbsolutePosition() override;

    IGUIButton* addButton(s32 id = -1, const wchar_t* text = 0, const wchar_t* tooltiptext = 0,
                          video::ITexture* img = 0, video::ITexture* pressedimg = 0, bool isPushButton = false,
                          bool useAlphaChannel = false) override;

private:
    s32 ButtonX;
};

} // namespace gui
} // namespace zoz
