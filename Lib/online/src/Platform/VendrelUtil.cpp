#include "VendrelUtil.h"

#include "CVendrelTouchpad.h"
#include "IGUIEnvironment.h"
#include "IGUIFileOpenDialog.h"
#include "IVideoDriver.h"
#include "VDRServices.h"
#include "zoz.h"

#include <GLES/gl.h>

#include <string>

using namespace zoz;

namespace {

/// The online screens' landscape frame.
const s32 kFrameWidth = 480;
const s32 kFrameHeight = 320;

/// One open dialog with the engine device that draws it. The device is made
/// in the current GL context when the pick starts and goes when it ends, so
/// nothing of it outlives the online host.
class PhotoPicker : public IEventReceiver {
public:
    enum Outcome { kOpen, kChosen, kCancelled };

    bool Create()
    {
        m_pDevice = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 16, false, false, false, nullptr);
        if (!m_pDevice)
            return false;
        video::IVideoDriver* driver = m_pDevice->getVideoDriver();
        gui::IGUIEnvironment* gui = m_pDevice->getGUIEnvironment();
        if (!driver || !gui)
            return false;
        // Drawn turned as the online canvas turns its landscape frame onto the
        // portrait surface, so touches and pictures meet.
        const video::E_ORTHO_ORIENTATION turn = vdr_isLandscapeRight ? video::EOO_90 : video::EOO_270;
        driver->setOrthoOrientation(turn);
        driver->setOrientation3D(turn);
        gui->getRootGUIElement()->setRelativePosition(core::rect<s32>(0, 0, kFrameWidth, kFrameHeight));
        gui->setUserEventReceiver(this);
        m_pDialog = gui->addFileOpenDialog(L"Choose a picture", true);
        return m_pDialog != nullptr;
    }

    ~PhotoPicker() override
    {
        if (m_pDevice)
            m_pDevice->drop();
        RestoreCanvasState();
    }

    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType != EET_GUI_EVENT || event.GUIEvent.Caller != m_pDialog)
            return false;
        if (event.GUIEvent.EventType == gui::GUI_EVENT_FILE_SELECTED) {
            // The dialog's names are its folder's bytes, one character each.
            m_chosen.clear();
            for (const wchar_t* p = m_pDialog->getFileName(); *p; ++p) {
                if (*p > 0xFF)
                    return false;
                m_chosen += char(*p);
            }
            m_outcome = kChosen;
            return true;
        }
        if (event.GUIEvent.EventType == gui::GUI_EVENT_FILE_CHOOSE_CANCELLED) {
            m_outcome = kCancelled;
            return true;
        }
        return false;
    }

    void Post(const vendrel::_event& event)
    {
        if (event.kind == 0)
            return;
        SEvent mouse;
        mouse.EventType = EET_MOUSE_INPUT_EVENT;
        mouse.MouseInput.X = event.x;
        mouse.MouseInput.Y = event.y;
        mouse.MouseInput.Wheel = 0.f;
        mouse.MouseInput.Event = EMIE_MOUSE_MOVED;
        gui::IGUIEnvironment* gui = m_pDevice->getGUIEnvironment();
        // A finger moves the pointer before it presses: the dialog sees it arrive.
        gui->postEventFromUser(mouse);
        if (event.kind == 1 || event.kind == 2) {
            mouse.MouseInput.Event = event.kind == 1 ? EMIE_LMOUSE_PRESSED_DOWN : EMIE_LMOUSE_LEFT_UP;
            gui->postEventFromUser(mouse);
        }
    }

    void Paint()
    {
        m_pDevice->run();
        video::IVideoDriver* driver = m_pDevice->getVideoDriver();
        driver->setClearColor(video::SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
        driver->beginScene();
        driver->beginScene2D();
        m_pDevice->getGUIEnvironment()->drawAll();
        driver->endScene2D();
        driver->endScene();
        RestoreCanvasState();
    }

    /// Leaves GL as the online canvas and the game expect it: the engine
    /// driver keeps client arrays, matrices and tests of its own.
    static void RestoreCanvasState()
    {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, 320, 480);
    }

    VudoredeDevice* m_pDevice = nullptr;
    gui::IGUIFileOpenDialog* m_pDialog = nullptr;
    Outcome m_outcome = kOpen;
    std::string m_chosen;
};

PhotoPicker* g_pPicker = nullptr;

} // namespace

bool VendrelUtil::startPhotoLibraryPiker(void*)
{
    if (g_pPicker)
        return true;
    // The dialog is drawn with GL: without a context there is nothing to show it on.
    if (!glGetString(GL_VERSION))
        return false;
    PhotoPicker* picker = new PhotoPicker;
    if (!picker->Create()) {
        delete picker;
        return false;
    }
    g_pPicker = picker;
    return true;
}

bool VendrelUtil::IsPickerShown()
{
    return g_pPicker != nullptr;
}

void VendrelUtil::HandlePickerEvent(const vendrel::_event& event)
{
    if (!g_pPicker)
        return;
    g_pPicker->Post(event);
    if (g_pPicker->m_outcome == PhotoPicker::kOpen)
        return;
    // The dialog has gone: close the picker first, then end the pick, whose
    // callback may start another one.
    const bool chosen = g_pPicker->m_outcome == PhotoPicker::kChosen;
    const std::string file = g_pPicker->m_chosen;
    ClosePicker();
    EndPhotoLibrary(chosen ? file.c_str() : nullptr);
}

void VendrelUtil::PaintPicker()
{
    if (g_pPicker)
        g_pPicker->Paint();
}

void VendrelUtil::ClosePicker()
{
    PhotoPicker* picker = g_pPicker;
    g_pPicker = nullptr;
    delete picker;
}

gui::IGUIFileOpenDialog* VendrelUtil::GetPickerDialog()
{
    return g_pPicker ? g_pPicker->m_pDialog : nullptr;
}
