#pragma once

// The engine device of the platform: the stub plus the running flag, the OS
// operator, the cursor control and the video driver.

#include "CZozDeviceStub.h"
#include "ICursorControl.h"

namespace zoz {

class CZozDeviceIPhoneOS : public CZozDeviceStub {
public:
    explicit CZozDeviceIPhoneOS(const SVudoredeCreationParameters& params);
    ~CZozDeviceIPhoneOS() override;

    /// Ticks the engine clock; false once closeDevice was called.
    bool run() override;
    void yield() override;
    void sleep(u32 timeMs, bool pauseTimer = false) override;
    void setWindowCaption(const wchar_t* text) override;
    bool isWindowActive() const override;
    bool isWindowFocused() const override;
    bool isWindowMinimized() const override;
    void closeDevice() override;
    void setResizeAble(bool resize = false) override;
    /// This device hands out no mode list.
    video::IVideoModeList* getVideoModeList() override;
    /// Nothing to present: the platform layer shows the frame.
    bool present();

    /// The pointer of the device: a position in pixels, relative positions
    /// against the window or a reference rectangle.
    class CCursorControl : public gui::ICursorControl {
    public:
        CCursorControl(const core::dimension2d<s32>& windowSize, CZozDeviceIPhoneOS* device);

        void setVisible(bool visible) override;
        bool isVisible() const override;
        void setPosition(const core::position2d<f32>& pos) override;
        void setPosition(f32 x, f32 y) override;
        void setPosition(const core::position2d<s32>& pos) override;
        void setPosition(s32 x, s32 y) override;
        core::position2d<s32> getPosition() override;
        core::position2d<f32> getRelativePosition() override;
        void setReferenceRect(core::rect<s32>* rect = nullptr) override;

    private:
        core::position2d<s32> CursorPos;
        core::dimension2d<s32> WindowSize;
        core::dimension2d<f32> InvWindowSize;
        core::rect<s32> ReferenceRect;
        [[maybe_unused]] CZozDeviceIPhoneOS* Device;
        bool IsVisible;
        bool UseReferenceRect;
    };

private:
    bool Running;
};

} // namespace zoz
