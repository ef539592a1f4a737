#pragma once

#include "IGUITabControl.h"
#include "zozArray.h"

namespace zoz {
namespace gui {

class IGUIButton;

class CGUITab : public IGUITab {
public:
    CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, s32 id);

    s32 getNumber() const override { return Number; }
    void setDrawBackground(bool draw = true) override { DrawBackground = draw; }
    void setBackgroundColor(video::SColor c) override { BackColor = c; }
    bool isDrawingBackground() const override { return DrawBackground; }
    video::SColor getBackgroundColor() const override { return BackColor; }
    void setTextColor(video::SColor c) override { TextColor = c; }
    video::SColor getTextColor() const override { return TextColor; }
    virtual void setNumber(s32 n) { Number = n; }

    void draw() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    /// Enters the tab into a parent tab control.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    s32 Number;
    bool DrawBackground;
    video::SColor BackColor;
    video::SColor TextColor;
};

class CGUITabControl : public IGUITabControl {
public:
    CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                   bool fillbackground = true, bool border = true, s32 id = -1);
    ~CGUITabControl() override;

    IGUITab* addTab(const wchar_t* caption, s32 id = -1) override;
    /// Enters an existing tab at its number (the end when it has none).
    virtual void addTab(CGUITab* tab);
    s32 getTabCount() const override { return (s32)Tabs.size(); }
    IGUITab* getTab(s32 idx) const override;
    bool setActiveTab(s32 idx) override;
    bool setActiveTab(IGUIElement* tab) override;
    s32 getActiveTab() const override { return ActiveTab; }
    void setTabHeight(s32 height) override;
    s32 getTabHeight() const override { return TabHeight; }
    void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) override;
    EGUI_ALIGNMENT getTabVerticalAlignment() const override { return VerticalAlignment; }
    void setTabExtraWidth(s32 extraWidth) override;
    s32 getTabExtraWidth() const override { return TabExtraWidth; }

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void updateAbsolutePosition() override;
    void removeChild(IGUIElement* child) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    /// The tab buttons from `startIndex` on overflow the strip (less the
    /// scroll buttons' room when `withScrollControl`).
    bool needScrollControl(s32 startIndex = 0, bool withScrollControl = false);

private:
    /// Activates the tab whose button is under `p`.
    bool selectTab(const core::position2d<s32>& p);
    /// Shows the scroll buttons when the tabs overflow or are scrolled.
    void recalculateScrollBar();
    /// The width of tab `i`'s button.
    s32 tabWidth(u32 i) const;

    core::array<CGUITab*> Tabs;
    s32 ActiveTab;
    bool Border;
    bool FillBackground;
    bool ScrollControl;
    s32 TabHeight;
    EGUI_ALIGNMENT VerticalAlignment;
    IGUIButton* UpButton;
    IGUIButton* DownButton;
    s32 TabMaxWidth;
    s32 CurrentScrollTabIndex;
    s32 TabExtraWidth;
};

} // namespace gui
} // namespace zoz
