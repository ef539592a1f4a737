#pragma once

// The platform-independent part of the engine device: it holds the parts,
// adopts the logger, makes the GUI environment and the scene manager through
// the factory, and routes events.

#include "CVideoModeList.h"
#include "SVudoredeCreationParameters.h"
#include "VudoredeDevice.h"

namespace zoz {

class CZozFactory;

class CZozDeviceStub : public VudoredeDevice {
public:
    explicit CZozDeviceStub(const SVudoredeCreationParameters& param);
    ~CZozDeviceStub() override;

    video::IVideoDriver* getVideoDriver() override;
    io::IFileSystem* getFileSystem() override;
    gui::IGUIEnvironment* getGUIEnvironment() override;
    scene::ISceneManager* getSceneManager() override;
    gui::ICursorControl* getCursorControl() override;
    ILogger* getLogger() override;
    video::IVideoModeList* getVideoModeList() override;
    IOSOperator* getOSOperator() override;
    ITimer* getTimer() override;

    bool isFullscreen() const override;
    /// 16-bit R5G6B5.
    video::ECOLOR_FORMAT getColorFormat() const override;
    const c8* getVersion() const override;

    void setEventReceiver(IEventReceiver* receiver) override;
    IEventReceiver* getEventReceiver() override;
    bool postEventFromUser(const SEvent& event) override;
    void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;

    /// The parameters the device was made with (its own version text).
    const SVudoredeCreationParameters& getCreationParameters() const { return CreationParams; }

protected:
    /// Makes the GUI environment and the scene manager, then hands the user
    /// receiver on.
    void createGUIAndScene();

    /// True when version matches the engine's; otherwise logs a warning.
    bool checkVersion(const c8* version);

    CZozFactory* Factory;

    video::IVideoDriver* VideoDriver;
    gui::IGUIEnvironment* GUIEnvironment;
    scene::ISceneManager* SceneManager;
    ITimer* Timer;
    gui::ICursorControl* CursorControl;
    IEventReceiver* UserReceiver;
    ILogger* Logger;
    IOSOperator* Operator;
    io::IFileSystem* FileSystem;
    scene::ISceneManager* InputReceivingSceneManager;

    video::CVideoModeList VideoModeList;

    SVudoredeCreationParameters CreationParams;
};

} // namespace zoz
