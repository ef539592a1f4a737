/*
 * Builds a colour picker dialog from a hue ring image and seven labelled rows that pair an edit
 * box with a scroll bar. The constructor takes the ring texture from the driver by name, or has
 * buildColorRing paint and register it, and then lays the rows out from a table. After that
 * OnEvent drives the dialog: a moved scroll bar writes its value into the edit box of its row, a
 * button answers the dialog, and mouse input drags the window. The dialog holds its own references
 * to the ring image, edit boxes and scroll bars, and the destructor gives them back.
 */
#include "CGUIColorSelectDialog.h"

#include "CImage.h"
#include "IGUIEditBox.h"
#include "IGUIImage.h"
#include "IGUIScrollBar.h"
#include "IGUIStaticText.h"
#include "IVideoDriver.h"

#include <cmath>
#include <string>

namespace zoz {
namespace gui {

namespace {

const s32 DialogWidth = 350;
const s32 DialogHeight = 300;

// x and y are the top left corner of the leading label, and the other controls of the row are
// offset from it. lower and upper bound the displayed value; the scroll bar position counts from
// lower.
struct RowPlan {
    const wchar_t* before;
    const wchar_t* after;
    s32 x;
    s32 y;
    s32 lower;
    s32 upper;
};

// The position in this table becomes the row index that getRowEditBox and getRowScrollBar take, so
// 0 is A, 4 is H and 6 is L.
const RowPlan RowPlans[] = {
    {L"A:", nullptr, 20, 165, 0, 255},       {L"R:", nullptr, 20, 205, 0, 255},
    {L"G:", nullptr, 20, 230, 0, 255},       {L"B:", nullptr, 20, 255, 0, 255},
    {L"H:", L"\u00b0", 180, 205, 0, 360},   {L"S:", L"%", 180, 230, 0, 100},
    {L"L:", L"%", 180, 255, 0, 100},
};

const f32 Pi = 3.14159265358979f;

/// One colour channel of hue angle t: rising over the first sixth of the
/// circle, full up to a half, falling over the next sixth, then off.
u8 hueChannel(f32 t)
{
    // The ring code passes angles shifted by a third of a circle either way, from about -7 Pi / 6
    // to 13 Pi / 6, so they are wrapped before a sector is chosen.
    while (t < 0.f)
        t += 2.f * Pi;
    while (t > 2.f * Pi)
        t -= 2.f * Pi;
    f32 v;
    // For example Pi / 6 gives 127, Pi / 2 gives 255, 7 Pi / 6 falls back to 127 and 3 Pi / 2
    // gives 0.
    if (t < Pi / 3.f)
        v = 255.f * t / (Pi / 3.f);
    else if (t < Pi)
        v = 255.f;
    else if (t < 4.f * Pi / 3.f)
        v = 255.f * (4.f * Pi / 3.f - t) / (Pi / 3.f);
    else
        v = 0.f;
    return v <= 0.f ? 0 : v >= 255.f ? 255 : (u8)v;
}

u32 clampByte(f32 v)
{
    return v <= 0.f ? 0u : v >= 255.f ? 255u : (u32)v;
}

} // namespace

const c8* const CGUIColorSelectDialog::RingTextureName = "#colorring";

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
                                             s32 id)
    : IGUIColorSelectDialog(environment, parent, id, centredIn(environment, parent, DialogWidth, DialogHeight)),
      DragStart(0, 0), Dragging(false), ColorRing(nullptr), RingTexture(nullptr)
{
    if (title)
        Text = title;

    Buttons = addDialogButtons(Environment, this, RelativeRect.getWidth());

    video::IVideoDriver* driver = Environment->getVideoDriver();
    // Looked up by name only: the ring is never read from a file.
    RingTexture = driver ? driver->findTexture(RingTextureName) : nullptr;
    // Once registered under its name, the ring can be found by later dialogs on the same driver
    // and need not be painted again.
    if (!RingTexture && driver)
        RingTexture = buildColorRing(core::dimension2d<s32>(128, 128), 1);

    ColorRing = Environment->addImage(RingTexture, core::position2d<s32>(20, 20), true, this, -1, nullptr);
    ColorRing->setSubElement(true);
    // This extra reference keeps the pointer valid even if the image is taken out of the dialog;
    // the destructor drops it.
    ColorRing->grab();

    for (const RowPlan& plan : RowPlans) {
        const s32 x = plan.x;
        const s32 y = plan.y;
        if (plan.before)
            Environment->addStaticText(plan.before, core::rect<s32>(x, y, x + 15, y + 20), false, false, this, -1,
                                       false)
                ->setSubElement(true);
        if (plan.after)
            Environment->addStaticText(plan.after, core::rect<s32>(x + 52, y, x + 67, y + 20), false, false, this,
                                       -1, false)
                ->setSubElement(true);

        // With x at 180, the label covers 180 to 195, the edit box 195 to 230, the unit 232 to 247
        // and the scroll bar 250 to 310, inside the dialog width of 350.
        Row row;
        row.Lower = plan.lower;
        row.Edit = Environment->addEditBox(L"0", core::rect<s32>(x + 15, y, x + 50, y + 20), true, this, -1);
        row.Edit->setSubElement(true);
        row.Edit->grab();
        row.Scroll = Environment->addScrollBar(true, core::rect<s32>(x + 70, y + 4, x + 130, y + 16), this, -1);
        row.Scroll->setSubElement(true);
        // The bar runs over the size of the range, and Lower is added back when its position is
        // shown as text.
        row.Scroll->setMax(plan.upper - plan.lower);
        row.Scroll->setSmallStep(1);
        row.Scroll->grab();
        Rows.push_back(row);
    }

    // The rows were added after the buttons, so the buttons are moved in front of them again.
    bringToFront(Buttons.Cancel);
    bringToFront(Buttons.Ok);
}

CGUIColorSelectDialog::~CGUIColorSelectDialog()
{
    dropDialogButtons(Buttons);
    for (u32 i = 0; i < Rows.size(); ++i) {
        Rows[i].Edit->drop();
        Rows[i].Scroll->drop();
    }
    if (ColorRing)
        ColorRing->drop();
}

video::ITexture* CGUIColorSelectDialog::buildColorRing(const core::dimension2d<s32>& dim, s32 supersample)
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    if (!driver || dim.Width <= 0 || dim.Height <= 0 || supersample < 1)
        return nullptr;

    const core::dimension2d<s32> size(dim.Width * supersample, dim.Height * supersample);
    video::IImage* image = new video::CImage(video::ECF_A8R8G8B8, size);
    image->fill(video::SColor(0, 128, 128, 128));

    // For a width of 128, half is 64 and radius 60, which leaves a margin of 4 pixels. A width
    // below 8 makes radius negative, so the loops do not run.
    const s32 half = size.Width / 2;
    const s32 radius = half - 4;
    for (s32 y = -radius; y <= radius; ++y) {
        for (s32 x = -radius; x <= radius; ++x) {
            if (x * x + y * y >= radius * radius)
                continue;
            const f32 r = std::sqrt((f32)(x * x + y * y));
            const f32 n = r / (f32)radius;
            // Leaves the inner half of the disc at the transparent fill. It also skips the centre,
            // where r is 0, before the division by r below.
            if (n < 0.5f)
                continue;
            // The angle starts at 0 on the left and reaches Pi / 2 at the top. acos covers half a
            // circle, so the lower half, where y is positive, is mirrored to Pi up to 2 Pi.
            f32 a = std::acos((f32)(-x) * (1.f / r));
            if (y > 0)
                a = 2.f * Pi - a;
            // Turns the scale so that the top of the ring has h = 0, which comes out as pure red.
            const f32 h = a - Pi / 2.f;
            // Both rims fade over a twentieth of the radius to smooth the edges: n = 0.525 gives
            // alpha 127 and n = 0.975 gives 128.
            u32 alpha = 255;
            if (n <= 0.55f)
                alpha = clampByte(std::trunc((n - 0.5f) * 5100.f));
            else if (n >= 0.95f)
                alpha = 255 - clampByte(std::trunc((n - 0.95f) * 5100.f));
            image->setPixel((u32)(x + half), (u32)(y + half),
                            video::SColor(alpha, hueChannel(h + 2.f * Pi / 3.f), hueChannel(h),
                                          hueChannel(h - 2.f * Pi / 3.f)));
        }
    }
    image->unlock();

    // Shrinking the larger picture with a box filter averages its pixels. The large image is
    // released here, and small takes over its role and its reference.
    if (supersample > 1) {
        video::CImage* small = new video::CImage(video::ECF_A8R8G8B8, dim);
        static_cast<video::CImage*>(image)->copyToScalingBoxFilter(small, 0);
        image->drop();
        image = small;
    }

    // The mip map option is shared driver state, so it is saved, turned off for this one texture
    // and then put back.
    const bool mipmaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
    driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
    video::ITexture* texture = driver->addTexture(RingTextureName, image);
    image->drop();
    driver->setOption(video::EDO_CREATE_MIP_MAPS, mipmaps);
    return texture;
}

bool CGUIColorSelectDialog::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_GUI_EVENT:
        switch (event.GUIEvent.EventType) {
        case GUI_EVENT_BUTTON_CLICKED:
            if (event.GUIEvent.Caller == Buttons.Close || event.GUIEvent.Caller == Buttons.Cancel)
                return answerAndRemove(this, GUI_EVENT_FILE_CHOOSE_CANCELLED);
            if (event.GUIEvent.Caller == Buttons.Ok)
                return answerAndRemove(this, GUI_EVENT_FILE_SELECTED);
            break;
        case GUI_EVENT_SCROLL_BAR_CHANGED:
            // The sender is matched by pointer to find its row. A bar at position 180 with Lower 0
            // writes "180" into the edit box.
            for (u32 i = 0; i < Rows.size(); ++i) {
                if (Rows[i].Scroll == event.GUIEvent.Caller) {
                    const std::wstring value = std::to_wstring((s64)Rows[i].Scroll->getPos() + Rows[i].Lower);
                    Rows[i].Edit->setText(value.c_str());
                }
            }
            return true;
        case GUI_EVENT_FOCUS_LOST:
            // Without the focus the release of the button may not arrive here, so a drag in
            // progress ends now.
            Dragging = false;
            break;
        default:
            break;
        }
        break;
    case EET_MOUSE_INPUT_EVENT:
        if (handleDialogDrag(this, Environment, event.MouseInput, DragStart, Dragging, true))
            return true;
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIColorSelectDialog::draw()
{
    if (!IsVisible)
        return;
    drawDialogFrame(this, Environment->getSkin(), Text, AbsoluteRect, AbsoluteClippingRect);
    IGUIElement::draw();
}

} // namespace gui
} // namespace zoz
