/*
 * Ties the GL view to the host's backend through a single context object. A context is made, set
 * current, given a drawable whose storage goes to the bound renderbuffer, and then presents that
 * renderbuffer; the later steps refuse to run unless the context is current. The renderbuffer
 * name, size and orientation remembered along the way let presenting check its input and let a
 * read-back turn the pixels just as they were shown.
 */
#include "EAGLContext.h"

#include "GLBackend.h"
#include "GLFramebufferOES.h"
#include "HostLog.h"
#include "LandscapeMapping.h"
#include "UIApplication.h"
#include "UIDevice.h"


namespace host {

using namespace oes;

const char* const kEAGLColorFormatRGB565 = "RGB565";
const char* const kEAGLColorFormatRGBA8 = "RGBA8";

namespace {
// The context last accepted by setCurrentContext; null while none is current.
EAGLContext* g_current = nullptr;
// The living context that initWithAPI made. It is set before the context is current and cleared by
// its destructor, after which another can be made.
EAGLContext* g_owner = nullptr;
} // namespace

EAGLContext* EAGLContext::initWithAPI(EAGLRenderingAPI api)
{
    GLBackend* backend = UIApplication::sharedApplication() ? UIApplication::sharedApplication()->backend() : nullptr;
    if (api != kEAGLRenderingAPIOpenGLES1) {
        logf(LOG_ERROR, "only OpenGL ES 1 contexts can be made");
        return nullptr;
    }
    if (!backend) {
        logf(LOG_ERROR, "no display to make a GL context on");
        return nullptr;
    }
    if (g_owner) {
        logf(LOG_ERROR, "the host makes one GL context only");
        return nullptr;
    }
    if (!backend->createContext())
        return nullptr;
    EAGLContext* context = new EAGLContext();
    context->m_api = api;
    g_owner = context;
    // Creating the context made it current on the backend, not for the view.
    backend->makeCurrent(false);
    return context;
}

EAGLContext::~EAGLContext()
{
    // Gives up being current first, so that g_current never points at a deleted object.
    if (g_current == this)
        setCurrentContext(nullptr);
    if (g_owner == this) {
        GLBackend* backend = UIApplication::sharedApplication() ? UIApplication::sharedApplication()->backend() : nullptr;
        if (backend) {
            // The step above may have released the context, yet deleting a GL name needs a current
            // one, so the backend's is made current again before it is destroyed.
            backend->makeCurrent(true);
            if (m_readFramebuffer)
                glDeleteFramebuffersOES(1, &m_readFramebuffer);
            backend->destroyContext();
        }
        g_owner = nullptr;
    }
}

bool EAGLContext::setCurrentContext(EAGLContext* context)
{
    GLBackend* backend = UIApplication::sharedApplication() ? UIApplication::sharedApplication()->backend() : nullptr;
    if (!backend)
        return false;
    // Null passes this test and means "release"; a non-null context must be the living one.
    if (context && context != g_owner)
        return false;
    if (!backend->makeCurrent(context != nullptr))
        return false;
    // Recorded after the backend agreed, so a refused switch leaves the previous context in
    // g_current.
    g_current = context;
    return true;
}

EAGLContext* EAGLContext::currentContext() { return g_current; }

bool EAGLContext::renderbufferStorageFromDrawable(unsigned target, const CAEAGLLayer* drawable)
{
    if (g_current != this || !drawable || target != GL_RENDERBUFFER_OES)
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &bound);
    if (bound == 0)
        return false;
    // Compares the text, not the pointers. A format other than RGB565 gets RGBA8 storage.
    const bool rgb565 = drawable->colorFormat == kEAGLColorFormatRGB565;
    const int width = static_cast<int>(drawable->size.width);
    const int height = static_cast<int>(drawable->size.height);
    // Empties the queue of older GL errors, so that the check below speaks for the storage call
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glRenderbufferStorageOES(GL_RENDERBUFFER_OES, rgb565 ? GL_RGB565_OES : GL_RGBA8_OES, width, height);
    if (glGetError() != GL_NO_ERROR) {
        logf(LOG_ERROR, "cannot give the drawable %dx%d storage", width, height);
        return false;
    }
    // Reached only on success: a failed call keeps the earlier drawable's record. The layer is
    // borrowed, not owned.
    m_drawable = drawable;
    m_drawableRenderbuffer = static_cast<unsigned>(bound);
    m_drawableWidth = width;
    m_drawableHeight = height;
    return true;
}

bool EAGLContext::presentRenderbuffer(unsigned target)
{
    if (g_current != this || target != GL_RENDERBUFFER_OES || !m_drawableRenderbuffer)
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &bound);
    if (static_cast<unsigned>(bound) != m_drawableRenderbuffer) {
        logf(LOG_WARNING, "present: the bound renderbuffer is not the drawable's");
        return false;
    }
    if (m_drawableWidth != kViewWidth || m_drawableHeight != kViewHeight) {
        logf(LOG_WARNING, "present: the drawable is %dx%d, not the portrait view's size", m_drawableWidth, m_drawableHeight);
        return false;
    }
    ++m_presents;
    UIApplication* app = UIApplication::sharedApplication();
    // Kept for readPresentedPicture, which must turn the pixels as this present did, even if the
    // device has been turned since.
    m_presented = app ? app->shownOrientation() : UIDevice::currentDevice()->heldOrientation();
    if (app) {
        app->pictureWasPresented();
        if (app->backend())
            app->backend()->present(m_drawableRenderbuffer, m_presented);
    }
    return true;
}

EAGLContext* EAGLContext::sharedContext() { return g_owner; }

bool EAGLContext::readPresentedPicture(std::vector<uint8_t>& picture)
{
    if (g_current != this || !m_drawableRenderbuffer || m_drawableWidth != kViewWidth ||
        m_drawableHeight != kViewHeight)
        return false;
    // Read the renderbuffer through a framebuffer of our own, leaving the
    // view's binding as it was.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    // Made on the first read and reused; the destructor deletes it.
    if (!m_readFramebuffer)
        glGenFramebuffersOES(1, &m_readFramebuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_readFramebuffer);
    // Attached again each time: the view may have made a new renderbuffer.
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 m_drawableRenderbuffer);
    // Four bytes a pixel: a 320 x 480 view needs 614400 bytes.
    m_readBack.resize(static_cast<size_t>(kViewWidth) * kViewHeight * 4);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // Rows of four-byte pixels always end on a multiple of 4, so this alignment adds no padding
    // and the rows fill the buffer exactly. The caller's value is put back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kViewWidth, kViewHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_readBack.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    picture = portraitToPicture(m_readBack.data(), m_presented);
    return true;
}

} // namespace host
