#include "CZozDeviceStub.h"

#include <cstring>

#include "CLogger.h"
#include "CTimer.h"
#include "CZozFactory.h"
#include "ICursorControl.h"
#include "IFileSystem.h"
#include "IGUIEnvironment.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "os.h"
#include "zozString.h"

namespace zoz {

namespace {

const c8* const ENGINE_VERSION = ZOZ_SDK_VERSION;

template <class T>
void dropAndClear(T*& object)
{
    if (object)
        object->drop();
    object = nullptr;
}

} // namespace

CZozDeviceStub::CZozDeviceStub(const SVudoredeCreationParameters& params)
    : Factory(CZozFactory::getInstance()), VideoDriver(nullptr), GUIEnvironment(nullptr), SceneManager(nullptr),
      Timer(nullptr), CursorControl(nullptr), UserReceiver(params.EventReceiver), Logger(nullptr), Operator(nullptr),
      FileSystem(nullptr), InputReceivingSceneManager(nullptr), CreationParams(params)
{
    CreationParams.SDK_version_do_not_use = ENGINE_VERSION;

    ResFileManager = Factory->createResFileManager(this);

    Timer = new (EMH_DEFAULT) CTimer();
    os::Timer::initTimer();

    // Adopt a logger installed before the device; none is ever made here.
    if (os::Printer::Logger) {
        os::Printer::Logger->grab();
        Logger = os::Printer::Logger;
        if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
            logger->setReceiver(UserReceiver);
    }
    os::Printer::Logger = Logger;

    FileSystem = Factory->createFileSystem();
    if (!FileSystem)
        os::Printer::log("No file system: the device runs without one.", ELL_WARNING);

    core::stringc s = "Vudorede Engine version ";
    s += getVersion();
    os::Printer::log(s.c_str(), ELL_INFORMATION);

    checkVersion(params.SDK_version_do_not_use);
}

CZozDeviceStub::~CZozDeviceStub()
{
    dropAndClear(FileSystem);
    dropAndClear(GUIEnvironment);
    dropAndClear(VideoDriver);
    dropAndClear(SceneManager);
    dropAndClear(InputReceivingSceneManager);
    dropAndClear(CursorControl);
    dropAndClear(Operator);
    CursorControl = nullptr;
    dropAndClear(Timer);

    if (Logger && Logger->drop())
        os::Printer::Logger = nullptr;
    Logger = nullptr;

    Factory->releaseResFileManager(ResFileManager);
    ResFileManager = nullptr;
}

void CZozDeviceStub::createGUIAndScene()
{
    GUIEnvironment = Factory->createGUIEnvironment(FileSystem, VideoDriver, Operator);
    if (!GUIEnvironment)
        os::Printer::log("No GUI environment: the device runs without one.", ELL_WARNING);
    SceneManager = Factory->createSceneManager(VideoDriver, FileSystem, CursorControl, GUIEnvironment);
    if (!SceneManager)
        os::Printer::log("No scene manager: the device runs without one.", ELL_WARNING);
    setEventReceiver(UserReceiver);
}

video::IVideoDriver* CZozDeviceStub::getVideoDriver()
{
    return VideoDriver;
}

io::IFileSystem* CZozDeviceStub::getFileSystem()
{
    return FileSystem;
}

gui::IGUIEnvironment* CZozDeviceStub::getGUIEnvironment()
{
    return GUIEnvironment;
}

scene::ISceneManager* CZozDeviceStub::getSceneManager()
{
    return SceneManager;
}

gui::ICursorControl* CZozDeviceStub::getCursorControl()
{
    return CursorControl;
}

ILogger* CZozDeviceStub::getLogger()
{
    return Logger;
}

video::IVideoModeList* CZozDeviceStub::getVideoModeList()
{
    return &VideoModeList;
}

IOSOperator* CZozDeviceStub::getOSOperator()
{
    return Operator;
}

ITimer* CZozDeviceStub::getTimer()
{
    return Timer;
}

bool CZozDeviceStub::isFullscreen() const
{
    return CreationParams.Fullscreen;
}

video::ECOLOR_FORMAT CZozDeviceStub::getColorFormat() const
{
    return video::ECF_R5G6B5;
}

const c8* CZozDeviceStub::getVersion() const
{
    return ENGINE_VERSION;
}

bool CZozDeviceStub::checkVersion(const c8* version)
{
    if (version && std::strcmp(getVersion(), version) == 0)
        return true;
    core::stringc w = "Warning: The library version of the Vudorede Engine (";
    w += getVersion();
    w += ") does not match the version the application was compiled with (";
    w += version;
    w += "). This may cause problems.";
    os::Printer::log(w.c_str(), ELL_WARNING);
    return false;
}

void CZozDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
    UserReceiver = receiver;
    if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
        logger->setReceiver(receiver);
    if (GUIEnvironment)
        GUIEnvironment->setUserEventReceiver(receiver);
}

IEventReceiver* CZozDeviceStub::getEventReceiver()
{
    return UserReceiver;
}

bool CZozDeviceStub::postEventFromUser(const SEvent& event)
{
    bool absorbed = false;
    if (UserReceiver)
        absorbed = UserReceiver->OnEvent(event);
    if (!absorbed && GUIEnvironment)
        absorbed = GUIEnvironment->postEventFromUser(event);
    scene::ISceneManager* inputReceiver = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
    if (!absorbed && inputReceiver)
        absorbed = inputReceiver->postEventFromUser(event);
    return absorbed;
}

void CZozDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
    if (sceneManager)
        sceneManager->grab();
    if (InputReceivingSceneManager)
        InputReceivingSceneManager->drop();
    InputReceivingSceneManager = sceneManager;
}

} // namespace zoz
