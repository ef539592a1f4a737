#pragma once

// The GL ES rendering context and the drawable layer of a GL view, in the
// shape the GL view expects of them. The context comes from the host's
// backend (a window or headless); the view makes its own framebuffer object
// and takes its colour renderbuffer's storage "from the layer". Presenting
// hands that renderbuffer to the backend, which shows it as the 480 x 320
// landscape picture with GL; the picture is read back only when asked for.

#include "HostTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum EAGLRenderingAPI {
    kEAGLRenderingAPIOpenGLES1 = 1,
};

/// Colour formats a drawable can ask for.
extern const char* const kEAGLColorFormatRGB565;
extern const char* const kEAGLColorFormatRGBA8;

/// The drawable layer of a GL view.
class CAEAGLLayer {
public:
    bool opaque = false;
    /// Drawable properties: keep the contents after presenting, and the colour format.
    bool retainedBacking = false;
    std::string colorFormat = kEAGLColorFormatRGBA8;
    /// Size of the drawable, in pixels.
    CGSize size;
};

class EAGLContext {
public:
    /// A new context for the API, or null (logged) when none can be made.
    static EAGLContext* initWithAPI(EAGLRenderingAPI api);
    ~EAGLContext();
    EAGLContext(const EAGLContext&) = delete;
    EAGLContext& operator=(const EAGLContext&) = delete;

    /// Makes the context current (null: none); false when refused.
    static bool setCurrentContext(EAGLContext* context);
    static EAGLContext* currentContext();

    EAGLRenderingAPI API() const { return m_api; }

    /// Gives the renderbuffer bound to `target` storage of the drawable's
    /// size and colour format; the drawable is what `presentRenderbuffer` shows.
    bool renderbufferStorageFromDrawable(unsigned target, const CAEAGLLayer* drawable);
    /// Shows the drawable's renderbuffer, which must be bound to `target`.
    bool presentRenderbuffer(unsigned target);

    /// Reads the drawable's renderbuffer back as the RGBA picture (top row
    /// first) the way the last present showed it: 480 x 320 turned the way
    /// the device is held, or 320 x 480 upright (see presentedOrientation).
    /// The context must be current; false (picture untouched) otherwise. The
    /// drawable keeps its contents after a present until the view draws the
    /// next frame, so this is what was presented last.
    bool readPresentedPicture(std::vector<uint8_t>& picture);
    /// How the last present showed the drawable.
    UIInterfaceOrientation presentedOrientation() const { return m_presented; }
    /// The layer whose drawable the renderbuffer has, or null.
    const CAEAGLLayer* drawable() const { return m_drawable; }
    /// The context that owns the drawable, or null.
    static EAGLContext* sharedContext();
    /// Number of presents so far.
    uint64_t presentCount() const { return m_presents; }

private:
    EAGLContext() = default;

    EAGLRenderingAPI m_api = kEAGLRenderingAPIOpenGLES1;
    const CAEAGLLayer* m_drawable = nullptr;
    unsigned m_drawableRenderbuffer = 0;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    unsigned m_readFramebuffer = 0;
    std::vector<uint8_t> m_readBack;
    uint64_t m_presents = 0;
    UIInterfaceOrientation m_presented = UIInterfaceOrientationLandscapeLeft;
};

} // namespace host
