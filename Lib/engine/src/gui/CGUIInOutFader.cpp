/*
 * Covers a rectangle with a colour that changes over time, to fade what lies beneath it in or out.
 * Starting a fade records its time span and direction, and the direction decides which of the two
 * stored colours is the start of the blend. Each draw derives the current colour from the clock,
 * so no per-frame state has to be kept.
 */
#include "CGUIInOutFader.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IVideoDriver.h"
#include "os.h"

namespace zoz {
namespace gui {

namespace {

/// One channel of the colour `share` of the way from `full` to `trans`.
u32 blend(u32 full, u32 trans, f32 share)
{
    const f32 v = (f32)full + share * ((f32)trans - (f32)full);
    if (v < 0.f)
        return 0;
    // Keeps the result within a channel's 0 to 255 before the cast, since converting an
    // out-of-range float to an integer is undefined.
    if (v >= 255.f)
        return 255;
    return (u32)v;
}

} // namespace

CGUIInOutFader::CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                               const core::rect<s32>& rectangle)
    : IGUIInOutFader(environment, parent, id, rectangle), StartTime(0), EndTime(0), Action(EFA_NOTHING)
{
    // Until the first fade or load both stay transparent black.
    setColor(video::SColor(255, 0, 0, 0), video::SColor(0, 0, 0, 0));
}

void CGUIInOutFader::draw()
{
    if (!IsVisible || Action == EFA_NOTHING)
        return;

    const u32 now = os::Timer::getTime();
    // A finished fade-in stops drawing altogether, whereas a finished fade-out stays on its end
    // colour until another fade is started.
    if (now > EndTime && Action == EFA_FADE_IN) {
        Action = EFA_NOTHING;
        return;
    }

    video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
    if (driver) {
        f32 d = 0.f;
        if (now <= EndTime) {
            // d is the share of the fade still to come. For 1000 units started at 5000 and drawn
            // at 5250 it is 0.75, so the blend is a quarter done and an alpha going from 255 to 0
            // stands at 191.
            const u32 length = EndTime - StartTime;
            // A fade of length 0 drawn at its own instant is at its start.
            d = length ? (f32)(EndTime - now) / (f32)length : 1.f;
        }
        if (d < 0.f)
            d = 0.f;
        if (d > 1.f)
            d = 1.f;
        const f32 f = 1.f - d;
        const video::SColor c(blend(FullColor.getAlpha(), TransColor.getAlpha(), f),
                              blend(FullColor.getRed(), TransColor.getRed(), f),
                              blend(FullColor.getGreen(), TransColor.getGreen(), f),
                              blend(FullColor.getBlue(), TransColor.getBlue(), f));
        driver->draw2DRectangle(c, AbsoluteRect, &AbsoluteClippingRect);
    }
    IGUIElement::draw();
}

void CGUIInOutFader::setColor(video::SColor color)
{
    video::SColor opaque = color;
    video::SColor clear = color;
    opaque.setAlpha(255);
    clear.setAlpha(0);
    setColor(opaque, clear);
}

void CGUIInOutFader::setColor(video::SColor source, video::SColor dest)
{
    Color[0] = source;
    Color[1] = dest;
    // FullColor is where the blend begins and TransColor where it ends, so fading out uses the
    // pair in reverse.
    if (Action == EFA_FADE_OUT) {
        FullColor = Color[1];
        TransColor = Color[0];
    } else if (Action == EFA_FADE_IN) {
        FullColor = Color[0];
        TransColor = Color[1];
    }
}

void CGUIInOutFader::start(EFadeAction action, u32 time)
{
    StartTime = os::Timer::getTime();
    EndTime = StartTime + time;
    // The action must be set before setColor, which picks the blend's direction by it.
    Action = action;
    setColor(Color[0], Color[1]);
}

void CGUIInOutFader::fadeIn(u32 time)
{
    start(EFA_FADE_IN, time);
}

void CGUIInOutFader::fadeOut(u32 time)
{
    start(EFA_FADE_OUT, time);
}

bool CGUIInOutFader::isReady() const
{
    // At exactly EndTime the fade still counts as running.
    return os::Timer::getTime() > EndTime;
}

void CGUIInOutFader::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIInOutFader::serializeAttributes(out, options);
    out->addColor("FullColor", FullColor, false);
    out->addColor("TransColor", TransColor, false);
}

void CGUIInOutFader::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIInOutFader::deserializeAttributes(in, options);
    FullColor = in->getAttributeAsColor("FullColor");
    TransColor = in->getAttributeAsColor("TransColor");
}

} // namespace gui
} // namespace zoz
