/*
 * Drives device creation, event routing, the cursor, the timer and shutdown through createDevice
 * and createDeviceEx, with the null driver standing in for a screen. Replacement factories and
 * loggers go into two global slots, CZozFactory::s_instance and os::Printer::Logger. Both must be
 * set before the device is created and emptied before the objects they point to die. Input posted
 * to a device goes to the user receiver, then the GUI, then a scene manager, and stops at the
 * first that absorbs it; the counting helpers show how far it got. Reference counts and the global
 * device count show what a dropped or failed device leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGUIEnvironment.h"
#include "CLogger.h"
#include "CProcessBufferHeap.h"
#include "CSceneManager.h"
#include "CZozDeviceIPhoneOS.h"
#include "CZozFactory.h"
#include "ICursorControl.h"
#include "IGUIEnvironment.h"
#include "IGUIStaticText.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "os.h"
#include "zoz.h"

using namespace zoz;

namespace {

// Keeps each narrow log line as the level number, a colon and the text, so a test can match level
// and wording in one string, such as "0:..." or "2:...". The hint of the three-argument overload
// is left out of the line, and wide-character lines are discarded.
class RecordingLogger : public ILogger {
public:
    ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
    void setLogLevel(ELOG_LEVEL) override {}
    void log(const c8* text, ELOG_LEVEL ll) override { Lines.push_back(std::to_string(ll) + ":" + text); }
    void log(const c8* text, const c8* hint, ELOG_LEVEL ll) override { log(text, ll); }
    void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
    void log(const wchar_t*, ELOG_LEVEL) override {}

    // Compares whole lines, so an expected string must carry the level prefix and the full text; a
    // partial match does not count.
    bool has(const std::string& line) const
    {
        for (const std::string& l : Lines)
            if (l == line)
                return true;
        return false;
    }

    std::vector<std::string> Lines;
};

// An element of the real GUI that counts the pointer and key input that
// reaches it and absorbs it or not.
class CountingElement : public gui::IGUIElement {
public:
    // The root element becomes the parent and the rectangle covers x and y from 0 to 100, so a
    // mouse event at (10, 20) lands on this element.
    explicit CountingElement(gui::IGUIEnvironment* env)
        : gui::IGUIElement(gui::EGUIET_STATIC_TEXT, env, env->getRootGUIElement(), 7, core::recti(0, 0, 100, 100))
    {
    }
    bool OnEvent(const SEvent& event) override
    {
        // Focus, hover and other events keep the normal element behaviour and stay out of the
        // count, so Events holds exactly the posted input.
        if (event.EventType != EET_MOUSE_INPUT_EVENT && event.EventType != EET_KEY_INPUT_EVENT)
            return gui::IGUIElement::OnEvent(event);
        ++Events;
        return Absorb;
    }
    int Events = 0;
    bool Absorb = false;
};

// A factory that records the arguments the device passes; the GUI it makes
// is the real one.
class TestFactory : public CZozFactory {
public:
    // Delegates to the base factory, so tests run against real GUI code. The downcast relies on
    // that base method making a CGUIEnvironment.
    gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op) override
    {
        GuiArgsOperator = op;
        Gui = static_cast<gui::CGUIEnvironment*>(CZozFactory::createGUIEnvironment(fs, driver, op));
        Gui->grab(); // the test keeps one reference
        return Gui;
    }
    // Returns no scene manager, so in tests using this factory an event that neither the receiver
    // nor the GUI absorbs has nowhere further to go and postEventFromUser returns false.
    scene::ISceneManager* createSceneManager(video::IVideoDriver*, io::IFileSystem*, gui::ICursorControl* cursor,
                                             gui::IGUIEnvironment* gui) override
    {
        SceneArgsCursor = cursor;
        SceneArgsGui = gui;
        return nullptr;
    }

    /// A focused element under the pointer that counts what the GUI passes on.
    CountingElement* addElement()
    {
        CountingElement* e = new CountingElement(Gui);
        // The parent given in the constructor keeps the element alive, so the creating reference
        // is released here and callers must not drop the returned pointer.
        e->drop();
        // Key events go to the focused element, so without this line the key test would count
        // nothing.
        Gui->setFocus(e);
        return e;
    }

    // Valid after the device is gone because of the extra reference; a test must drop it once
    // after dropping the device.
    gui::CGUIEnvironment* Gui = nullptr;
    IOSOperator* GuiArgsOperator = nullptr;
    gui::ICursorControl* SceneArgsCursor = nullptr;
    gui::IGUIEnvironment* SceneArgsGui = nullptr;
};

// Counts the input offered to it; the GUI's own events (focus, hover) are
// let through uncounted.
struct Receiver : public IEventReceiver {
    // Setting the focus in addElement raises GUI events that also pass through this receiver.
    // Skipping them lets tests expect a count of exactly 1 for one posted event.
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EET_GUI_EVENT)
            return false;
        ++Events;
        return Absorb;
    }
    int Events = 0;
    bool Absorb = false;
};

// Empties both global slots after each test. A failed ASSERT leaves the test body early and skips
// its own clean-up, so a slot could still point to a factory that lived on that test's stack. The
// pointers are only overwritten here, never followed, so it does not matter whether the target
// still exists.
class Device : public ::testing::Test {
protected:
    void TearDown() override
    {
        CZozFactory::s_instance = nullptr;
        os::Printer::Logger = nullptr;
    }
};

TEST_F(Device, CreateDeviceFillsTheParameters)
{
    // 0x110 is 272, and the test expects it back as 0x10, which is 16: just the low eight bits of
    // the requested depth survive.
    VudoredeDevice* device = createDevice(video::EDT_NULL, core::dimension2di(320, 480), 0x110, true);
    ASSERT_NE(nullptr, device);
    // The parameters are read through the concrete class. The reference points into the device, so
    // it must not be used after the drop at the end.
    const SVudoredeCreationParameters& p = static_cast<CZozDeviceIPhoneOS*>(device)->getCreationParameters();
    EXPECT_EQ(16, p.ZBufferBits);
    EXPECT_EQ(0x10, p.Bits);
    EXPECT_STREQ("1.4.2", p.SDK_version_do_not_use);
    EXPECT_EQ(-1, p.ReservedNumber1);
    EXPECT_EQ(-1, p.ReservedNumber2);
    EXPECT_EQ(core::dimension2di(320, 480), p.WindowSize);
    EXPECT_TRUE(device->isFullscreen());
    EXPECT_STREQ("1.4.2", device->getVersion());
    EXPECT_EQ(video::ECF_R5G6B5, device->getColorFormat());
    EXPECT_EQ(nullptr, device->getVideoModeList());
    // drop returns true when it releases the last reference, which shows that nothing else still
    // holds the device.
    EXPECT_TRUE(device->drop());
}

TEST_F(Device, NullDriverDeviceAnswers)
{
    // Counts are compared with this starting value, so the test does not depend on how many
    // devices exist when it begins.
    const s32 devicesBefore = VudoredeDevice::getDeviceCount();
    VudoredeDevice* device = createDevice(video::EDT_NULL);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(devicesBefore + 1, VudoredeDevice::getDeviceCount());

    ITimer* timer = device->getTimer();
    ASSERT_NE(nullptr, timer);
    EXPECT_FALSE(timer->isStopped());
    // No run() lies between setting and reading the time, so the test can ask for exactly 1000
    // instead of a range.
    timer->setTime(1000);
    EXPECT_EQ(1000u, timer->getTime());
    EXPECT_TRUE(device->run());
    // Closing makes run() report false but destroys nothing: the GUI, file system, driver and
    // scene manager are all queried below on the closed device and live until the drop.
    device->closeDevice();
    EXPECT_FALSE(device->run());

    gui::IGUIEnvironment* gui = device->getGUIEnvironment();
    ASSERT_NE(nullptr, gui);
    gui::IGUIStaticText* text = gui->addStaticText(L"fps", core::recti(0, 0, 50, 10));
    ASSERT_NE(nullptr, text);
    text->setText(L"60 fps");
    // Wrapping one side in std::wstring compares the characters; two bare wchar_t pointers would
    // be compared by address.
    EXPECT_EQ(std::wstring(L"60 fps"), text->getText());

    ASSERT_NE(nullptr, device->getOSOperator());
    EXPECT_NE(nullptr, device->getOSOperator()->getOperationSystemVersion());
    ASSERT_NE(nullptr, device->getCursorControl());

    ASSERT_NE(nullptr, device->getVideoDriver());
    EXPECT_EQ(video::EDT_NULL, device->getVideoDriver()->getDriverType());
    io::IFileSystem* fs = device->getFileSystem();
    ASSERT_NE(nullptr, fs);
    EXPECT_FALSE(fs->existFile("no such file here"));
    scene::ISceneManager* smgr = device->getSceneManager();
    ASSERT_NE(nullptr, smgr);
    EXPECT_EQ(device->getVideoDriver(), smgr->getVideoDriver());
    EXPECT_EQ(nullptr, smgr->getActiveCamera());

    device->drop();
    EXPECT_EQ(devicesBefore, VudoredeDevice::getDeviceCount());
}

// For each driver type that cannot be built, creation must return null, log the reason at level 2
// and give back its hold on the logger.
TEST_F(Device, DriverTypesWithoutADriver)
{
    struct Case {
        video::E_DRIVER_TYPE type;
        const char* line;
    };
    // The first entry is a cast number that has to fall through to the "unknown type" message; the
    // other two are named types with a message of their own.
    const Case cases[] = {
        {(video::E_DRIVER_TYPE)5, "2:Unable to create video driver of unknown type."},
        {video::EDT_DIRECT3D8, "2:This driver is not available in OSX. Try OpenGL or Software renderer."},
        {video::EDT_DIRECT3D9, "2:This driver is not available in OSX. Try OpenGL or Software renderer."},
    };
    for (const Case& c : cases) {
        // The test owns the one reference that comes with new. Installing the logger in the slot
        // by plain assignment adds none.
        RecordingLogger* logger = new RecordingLogger();
        os::Printer::Logger = logger;
        SVudoredeCreationParameters params;
        params.DriverType = c.type;
        EXPECT_EQ(nullptr, createDeviceEx(params)) << c.type;
        EXPECT_TRUE(logger->has(c.line)) << c.type;
        // The failed device released its reference; ours remains.
        EXPECT_EQ(logger, os::Printer::Logger);
        // A count of 2 would mean that the failed device kept its reference, and the logger would
        // then outlive the drop below.
        EXPECT_EQ(1, logger->getReferenceCount());
        // The slot is emptied before the drop deletes the logger, so that it never holds a dead
        // pointer.
        os::Printer::Logger = nullptr;
        logger->drop();
    }
}

// Simulates a GL driver that fails to start by returning null from the factory hook, so no GL
// context is needed.
TEST_F(Device, GLDriverThatCannotStartYieldsNoDevice)
{
    struct NoGLFactory : public CZozFactory {
        video::IVideoDriver* createOpenGLES1Driver(const SVudoredeCreationParameters& params, io::IFileSystem* fs,
                                                   VudoredeDevice* device) override
        {
            // The checks sit inside the hook because the parameters, file system and device can
            // only be seen here; the call count then proves that the hook, and with it the checks,
            // really ran.
            ++Calls;
            EXPECT_EQ(16, params.ZBufferBits);
            EXPECT_STREQ("1.4.2", params.SDK_version_do_not_use);
            EXPECT_NE(nullptr, fs);
            EXPECT_NE(nullptr, device);
            return nullptr;
        }
        int Calls = 0;
    };
    NoGLFactory factory;
    CZozFactory::s_instance = &factory;
    const s32 devicesBefore = VudoredeDevice::getDeviceCount();
    EXPECT_EQ(nullptr, createDevice(video::EDT_OGLES1, core::dimension2di(320, 480), 16));
    EXPECT_EQ(1, factory.Calls);
    // The device already existed when the hook was called, since it was passed in. An unchanged
    // count shows that the half-built device was destroyed and not leaked.
    EXPECT_EQ(devicesBefore, VudoredeDevice::getDeviceCount());
    CZozFactory::s_instance = nullptr;
}

// A logger found in the slot is taken over by the new device, and a version mismatch in the
// parameters leads to a warning, not to a refusal.
TEST_F(Device, AdoptsAnInstalledLoggerAndChecksTheVersion)
{
    RecordingLogger* logger = new RecordingLogger();
    os::Printer::Logger = logger;
    SVudoredeCreationParameters params;
    // Differs from the library's 1.4.2, which is what triggers the level 1 line checked below.
    params.SDK_version_do_not_use = "1.3";
    VudoredeDevice* device = createDeviceEx(params);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(logger, device->getLogger());
    // One reference belongs to the test from new, the other was taken by the device.
    EXPECT_EQ(2, logger->getReferenceCount());
    EXPECT_TRUE(logger->has("0:Vudorede Engine version 1.4.2"));
    EXPECT_TRUE(logger->has("1:Warning: The library version of the Vudorede Engine (1.4.2) does not match the version "
                            "the application was compiled with (1.3). This may cause problems."));

    // The installer lets go first: the device's drop deletes the logger and
    // clears the slot.
    logger->drop();
    device->drop();
    EXPECT_EQ(nullptr, os::Printer::Logger);

    // Without a logger, none is made.
    VudoredeDevice* quiet = createDevice(video::EDT_NULL);
    // The slot was cleared by the previous device's drop, so this device starts with none to
    // adopt.
    EXPECT_EQ(nullptr, quiet->getLogger());
    EXPECT_EQ(nullptr, os::Printer::Logger);
    quiet->drop();
}

// Keeps the texts of the log events offered to it.
struct LogReceiver : public IEventReceiver {
    // Copies the text into a std::string, so the record stays readable after the event is gone. It
    // returns true for every event, so it would also absorb input if any were posted.
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EET_LOG_TEXT_EVENT)
            Texts.push_back(event.LogEvent.Text);
        return true;
    }
    std::vector<std::string> Texts;
};

// A line printed through os::Printer reaches the receiver of the device that adopted the logger,
// and a later setEventReceiver redirects the lines that follow.
TEST_F(Device, AdoptedLoggerOffersLinesToTheUserReceiver)
{
    CLogger* logger = new CLogger();
    os::Printer::Logger = logger;
    LogReceiver first;
    VudoredeDevice* device = createDevice(video::EDT_NULL, core::dimension2di(320, 480), 16, false, false, false, &first);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(logger, device->getLogger());
    os::Printer::log("through the device", ELL_WARNING);
    // Creating the device may already have sent lines to this receiver, so only the last one is
    // compared, not the number of lines.
    ASSERT_FALSE(first.Texts.empty());
    EXPECT_EQ("through the device", first.Texts.back());

    LogReceiver second;
    device->setEventReceiver(&second);
    os::Printer::log("to the new receiver", ELL_WARNING);
    // This receiver was installed after creation, so it must hold exactly the one line printed
    // since.
    ASSERT_EQ(1u, second.Texts.size());
    EXPECT_EQ("to the new receiver", second.Texts[0]);
    // The last text of the old receiver is unchanged, so the second line was moved to the new
    // receiver and not sent to both.
    EXPECT_EQ("through the device", first.Texts.back());

    device->drop();
    // Here the test still holds its own reference, so the logger survives the device and the slot
    // keeps pointing to it. In the test above the device held the last reference, and its drop
    // cleared the slot.
    EXPECT_EQ(logger, os::Printer::Logger);
    os::Printer::Logger = nullptr;
    logger->drop();
}

// Posts one key event for each combination of absorbing receiver and absorbing GUI element. For
// {false, true, 1, true} the receiver counts it and passes it on, and the element counts it and
// absorbs it, so the call returns true. With {false, false, 1, false} both pass it on and
// TestFactory made no scene manager, so it returns false.
TEST_F(Device, EventsReachTheUserReceiverFirst)
{
    struct Case {
        bool receiverAbsorbs;
        bool guiAbsorbs;
        int guiEvents;
        bool absorbed;
    };
    const Case cases[] = {{true, true, 0, true}, {true, false, 0, true}, {false, true, 1, true}, {false, false, 1, false}};
    for (const Case& c : cases) {
        // A new factory and receiver for each row start the counters at zero.
        TestFactory factory;
        CZozFactory::s_instance = &factory;
        Receiver receiver;
        receiver.Absorb = c.receiverAbsorbs;
        VudoredeDevice* device = createDevice(video::EDT_NULL, core::dimension2di(320, 480), 16, false, false, false, &receiver);
        ASSERT_NE(nullptr, device);
        ASSERT_EQ(factory.Gui, device->getGUIEnvironment());
        // The device hands the user receiver on to the GUI, so events raised by the GUI itself can
        // reach it as well.
        EXPECT_EQ(&receiver, factory.Gui->getUserEventReceiver());
        EXPECT_EQ(device->getOSOperator(), factory.GuiArgsOperator);
        EXPECT_EQ(device->getCursorControl(), factory.SceneArgsCursor);
        EXPECT_EQ(device->getGUIEnvironment(), factory.SceneArgsGui);
        CountingElement* element = factory.addElement();
        element->Absorb = c.guiAbsorbs;

        SEvent event;
        event.EventType = EET_KEY_INPUT_EVENT;
        event.KeyInput.Key = KEY_SPACE;
        event.KeyInput.Char = L' ';
        event.KeyInput.PressedDown = true;
        event.KeyInput.Shift = event.KeyInput.Control = false;
        EXPECT_EQ(c.absorbed, device->postEventFromUser(event));
        EXPECT_EQ(1, receiver.Events);
        EXPECT_EQ(c.guiEvents, element->Events);

        device->setEventReceiver(nullptr);
        // Clearing the receiver on the device must clear it in the GUI too; otherwise the GUI
        // could still call a receiver that has left scope.
        EXPECT_EQ(nullptr, factory.Gui->getUserEventReceiver());
        device->drop();
        // With the device gone only the reference taken in TestFactory remains; a higher count
        // would reveal one the device failed to release.
        EXPECT_EQ(1, factory.Gui->getReferenceCount());
        factory.Gui->drop();
        CZozFactory::s_instance = nullptr;
    }
}

// A scene manager that counts the events offered to it.
class CountingSceneManager : public scene::CSceneManager {
public:
    CountingSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursor, gui::IGUIEnvironment* gui)
        : scene::CSceneManager(driver, fs, cursor, nullptr, gui)
    {
    }
    // Replaces the scene manager's own handling entirely: the event is counted and the Absorb flag
    // alone decides the result.
    bool postEventFromUser(const SEvent&) override
    {
        ++Events;
        return Absorb;
    }
    int Events = 0;
    bool Absorb = false;
};

// Adds a counting scene manager to the real GUI made by TestFactory. No extra reference is taken
// on Scene, so it must be read before the device is dropped.
class SceneFactory : public TestFactory {
public:
    scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursor,
                                             gui::IGUIEnvironment* gui) override
    {
        Scene = new CountingSceneManager(driver, fs, cursor, gui);
        return Scene;
    }
    CountingSceneManager* Scene = nullptr;
};

// Checks which of two scene managers gets a mouse event that the receiver and the GUI let through.
// In the row {false, false, true, 1, 0, 1} the element counts it and passes it on, and the manager
// set for input gets it while the device's own stays at 0. Where the element absorbs it, both
// managers stay at 0.
TEST_F(Device, EventsGoToTheInputReceivingSceneManagerWhenSet)
{
    struct Case {
        bool receiverAbsorbs;
        bool guiAbsorbs;
        bool useInputReceiver;
        int guiEvents;
        int deviceSceneEvents;
        int inputSceneEvents;
    };
    const Case cases[] = {
        {false, false, false, 1, 1, 0},
        {false, false, true, 1, 0, 1},
        {false, true, false, 1, 0, 0},
        {false, true, true, 1, 0, 0},
        // An event the user receiver absorbs reaches neither the GUI nor a scene manager.
        {true, false, false, 0, 0, 0},
        {true, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SceneFactory factory;
        CZozFactory::s_instance = &factory;
        Receiver receiver;
        receiver.Absorb = c.receiverAbsorbs;
        VudoredeDevice* device = createDevice(video::EDT_NULL, core::dimension2di(320, 480), 16, false, false, false, &receiver);
        ASSERT_NE(nullptr, device);
        ASSERT_EQ(factory.Scene, device->getSceneManager());
        CountingElement* element = factory.addElement();
        element->Absorb = c.guiAbsorbs;
        factory.Scene->Absorb = true;

        CountingSceneManager* input = new CountingSceneManager(device->getVideoDriver(), device->getFileSystem(),
                                                               device->getCursorControl(), device->getGUIEnvironment());
        input->Absorb = true;
        if (c.useInputReceiver) {
            device->setInputReceivingSceneManager(input);
            // Setting the manager takes a reference, so the test's 1 becomes 2; clearing it below
            // brings it back to 1.
            EXPECT_EQ(2, input->getReferenceCount());
        }

        SEvent event;
        event.EventType = EET_MOUSE_INPUT_EVENT;
        event.MouseInput.X = 10;
        event.MouseInput.Y = 20;
        event.MouseInput.Wheel = 0.f;
        event.MouseInput.Event = EMIE_LMOUSE_PRESSED_DOWN;
        // True in every row, because both scene managers absorb: whatever gets past the receiver
        // and the element is taken by one of them.
        EXPECT_TRUE(device->postEventFromUser(event));
        EXPECT_EQ(1, receiver.Events);
        EXPECT_EQ(c.guiEvents, element->Events);
        EXPECT_EQ(c.deviceSceneEvents, factory.Scene->Events);
        EXPECT_EQ(c.inputSceneEvents, input->Events);

        // Clearing it returns input to the device's own scene manager.
        device->setInputReceivingSceneManager(nullptr);
        EXPECT_EQ(1, input->getReferenceCount());
        input->drop();

        device->drop();
        factory.Gui->drop();
        CZozFactory::s_instance = nullptr;
    }
}

// Relative positions are fractions of the window, or of the reference rectangle while one is set;
// absolute positions are whole pixels.
TEST_F(Device, CursorControl)
{
    VudoredeDevice* device = createDevice(video::EDT_NULL, core::dimension2di(320, 480));
    gui::ICursorControl* cursor = device->getCursorControl();
    ASSERT_NE(nullptr, cursor);
    EXPECT_TRUE(cursor->isVisible());
    cursor->setVisible(false);
    EXPECT_FALSE(cursor->isVisible());

    cursor->setPosition(0.5f, 0.5f);
    EXPECT_EQ(core::position2di(160, 240), cursor->getPosition());
    // Products are cut off, not rounded: 0.999 * 320 = 319.68 gives 319, and 0.001 * 480 = 0.48
    // gives 0.
    cursor->setPosition(core::position2df(0.999f, 0.001f));
    EXPECT_EQ(core::position2di(319, 0), cursor->getPosition());
    cursor->setPosition(core::position2di(32, 48));
    core::position2df rel = cursor->getRelativePosition();
    // 32 / 320 and 48 / 480 are both 0.1.
    EXPECT_FLOAT_EQ(0.1f, rel.X);
    EXPECT_FLOAT_EQ(0.1f, rel.Y);

    struct RectCase {
        core::recti given;
        core::position2df relativeOf32x48;
    };
    // (0,0)-(3,0) becomes (0,0)-(4,1): both sizes even and non-zero. The
    // position is not shifted by the rectangle's corner.
    const RectCase rects[] = {
        {core::recti(0, 0, 3, 0), core::position2df(8.f, 48.f)},
        {core::recti(10, 10, 74, 106), core::position2df(0.5f, 0.5f)},
    };
    for (const RectCase& c : rects) {
        // setReferenceRect takes a pointer to a modifiable rectangle, so the constant table entry
        // is copied first.
        core::recti r = c.given;
        cursor->setReferenceRect(&r);
        rel = cursor->getRelativePosition();
        EXPECT_FLOAT_EQ(c.relativeOf32x48.X, rel.X);
        EXPECT_FLOAT_EQ(c.relativeOf32x48.Y, rel.Y);
    }
    // A null rectangle makes the window size the reference again, so the same position reads 0.1
    // once more.
    cursor->setReferenceRect(nullptr);
    EXPECT_FLOAT_EQ(0.1f, cursor->getRelativePosition().X);
    device->drop();
}

TEST_F(Device, SleepWithPausedTimerKeepsTheVirtualTime)
{
    VudoredeDevice* device = createDevice(video::EDT_NULL);
    ITimer* timer = device->getTimer();
    // run() brings the timer up to date, so it is called before each reading that is compared.
    device->run();
    const u32 before = timer->getTime();
    device->sleep(60, true);
    device->run();
    // The sleep lasts 60 ms but the clock may move by less than 20, which leaves some slack for
    // the time spent around the pause.
    EXPECT_LT(timer->getTime() - before, 20u);
    EXPECT_FALSE(timer->isStopped());

    const u32 beforePlain = timer->getTime();
    device->sleep(60, false);
    device->run();
    // Only a lower bound is tested, because a sleep may last longer than asked.
    EXPECT_GE(timer->getTime() - beforePlain, 60u);

    // A stopped clock stays stopped through a pausing sleep.
    timer->stop();
    device->sleep(1, true);
    EXPECT_TRUE(timer->isStopped());
    timer->start();
    device->drop();
}

// The process buffer heap is shared by all devices and released with the last one. A block is left
// allocated on purpose, so that the moment of release shows up as a logged error.
TEST_F(Device, TheDevicesKeepTheProcessBufferHeap)
{
    // The test depends on its second drop removing the very last device, so a device left over
    // from elsewhere would spoil it.
    ASSERT_EQ(0, VudoredeDevice::getDeviceCount());
    RecordingLogger* logger = new RecordingLogger();
    os::Printer::Logger = logger;
    VudoredeDevice* first = createDevice(video::EDT_NULL);
    VudoredeDevice* second = createDevice(video::EDT_NULL);
    void* block = allocProcessBuffer(10);
    ASSERT_NE(nullptr, block);
    // The area exists: with a block in it, a resize is refused.
    EXPECT_EQ(1, setProcessBufferHeapSize(1024));
    first->drop();
    // The second device is still alive, so dropping the first must not try to free the area.
    EXPECT_FALSE(logger->has("2:Failed to free process buffer heap due to the following allocated blocks:"));
    // The last device cannot free an area that still holds a block: it says so.
    second->drop();
    EXPECT_TRUE(logger->has("2:Failed to free process buffer heap due to the following allocated blocks:"));
    releaseProcessBuffer(block);
    // With the block released the heap is empty, and the size change that was refused before now
    // succeeds.
    EXPECT_EQ(0, setProcessBufferHeapSize(0));
    os::Printer::Logger = nullptr;
    logger->drop();
}

// getInstance returns whatever is in the slot. When the slot is empty it supplies a default
// factory and stores it there, so later calls return the same object.
TEST_F(Device, FactoryIsReplaceable)
{
    TestFactory factory;
    CZozFactory::s_instance = &factory;
    EXPECT_EQ(&factory, CZozFactory::getInstance());
    CZozFactory::s_instance = nullptr;
    CZozFactory* shared = CZozFactory::getInstance();
    EXPECT_NE(nullptr, shared);
    EXPECT_EQ(shared, CZozFactory::s_instance);
    EXPECT_EQ(shared, CZozFactory::getInstance());
}

} // namespace
