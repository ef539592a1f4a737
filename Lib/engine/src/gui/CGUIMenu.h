#pragma once

#include "CGUIContextMenu.h"

namespace zoz {
namespace gui {

/// A menu bar along the top of its parent: its items are titles side by
/// side, each with a drop-down menu below it.
class CGUIMenu : public CGUIContextMenu {
public:
    CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    /// Follows the parent's width.
    void updateAbsolutePosition() override;

protected:
    void recalculateSize() override;
    core::rect<s32> getHRect(const SItem& i, const core::rect<s32>& absolute) const override;
    core::rect<s32> getRect(const SItem& i, const core::rect<s32>& absolute) const override;
};

} // namespace gui
} // namespace zoz
