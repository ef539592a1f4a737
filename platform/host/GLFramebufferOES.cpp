/*
 * Forwards the framebuffer-object calls to entry points found at run time. Each wrapper passes its
 * cached pointer through resolve, which asks lookUp for the address while the pointer is still
 * null, and then makes the call if there is one. The pointers are shared by the whole process, so
 * a name once found is not looked up again.
 */
#include "GLFramebufferOES.h"

#include "HostLog.h"

#include <EGL/egl.h>
#include <SDL.h>

namespace host {
namespace oes {

namespace {

// Tries SDL's loader when its video part is running, then EGL's if that gave nothing. A name
// neither knows is logged and comes back null.
void* lookUp(const char* name)
{
    // A window context may come from SDL's own loader; a headless one is EGL's.
    void* p = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetProcAddress(name) : nullptr;
    if (!p)
        p = reinterpret_cast<void*>(eglGetProcAddress(name));
    if (!p)
        logf(LOG_ERROR, "GL entry point %s is missing", name);
    return p;
}

// Takes the cache by reference and fills it in place. A failure leaves it null, so a missing name
// is searched for, and logged, again at the next call.
template <typename F>
F resolve(F& cache, const char* name)
{
    if (!cache)
        cache = reinterpret_cast<F>(lookUp(name));
    return cache;
}

// Static storage starts these pointers at null, which is what resolve reads as "not looked up
// yet".
PFNGLGENFRAMEBUFFERSOESPROC s_genFramebuffers;
PFNGLDELETEFRAMEBUFFERSOESPROC s_deleteFramebuffers;
PFNGLBINDFRAMEBUFFEROESPROC s_bindFramebuffer;
PFNGLCHECKFRAMEBUFFERSTATUSOESPROC s_checkFramebufferStatus;
PFNGLFRAMEBUFFERRENDERBUFFEROESPROC s_framebufferRenderbuffer;
PFNGLGENRENDERBUFFERSOESPROC s_genRenderbuffers;
PFNGLDELETERENDERBUFFERSOESPROC s_deleteRenderbuffers;
PFNGLBINDRENDERBUFFEROESPROC s_bindRenderbuffer;
PFNGLRENDERBUFFERSTORAGEOESPROC s_renderbufferStorage;
PFNGLGETRENDERBUFFERPARAMETERIVOESPROC s_getRenderbufferParameteriv;

} // namespace

// Resolves the names as it tests them, so success leaves every pointer below ready for use. The
// chain stops at the first missing name: the log names that one, and the names after it stay
// unresolved by this call.
bool framebufferFunctionsAvailable()
{
    return resolve(s_genFramebuffers, "glGenFramebuffersOES") && resolve(s_deleteFramebuffers, "glDeleteFramebuffersOES") &&
           resolve(s_bindFramebuffer, "glBindFramebufferOES") &&
           resolve(s_checkFramebufferStatus, "glCheckFramebufferStatusOES") &&
           resolve(s_framebufferRenderbuffer, "glFramebufferRenderbufferOES") &&
           resolve(s_genRenderbuffers, "glGenRenderbuffersOES") &&
           resolve(s_deleteRenderbuffers, "glDeleteRenderbuffersOES") &&
           resolve(s_bindRenderbuffer, "glBindRenderbufferOES") &&
           resolve(s_renderbufferStorage, "glRenderbufferStorageOES") &&
           resolve(s_getRenderbufferParameteriv, "glGetRenderbufferParameterivOES");
}

// Without the entry point nothing is written to the array, so a caller that set its names to 0
// beforehand still finds 0.
void glGenFramebuffersOES(GLsizei n, GLuint* framebuffers)
{
    if (resolve(s_genFramebuffers, "glGenFramebuffersOES"))
        s_genFramebuffers(n, framebuffers);
}

void glDeleteFramebuffersOES(GLsizei n, const GLuint* framebuffers)
{
    if (resolve(s_deleteFramebuffers, "glDeleteFramebuffersOES"))
        s_deleteFramebuffers(n, framebuffers);
}

void glBindFramebufferOES(GLenum target, GLuint framebuffer)
{
    if (resolve(s_bindFramebuffer, "glBindFramebufferOES"))
        s_bindFramebuffer(target, framebuffer);
}

// The 0 given for a missing entry point differs from GL_FRAMEBUFFER_COMPLETE_OES, so a caller
// testing for completeness sees a failure.
GLenum glCheckFramebufferStatusOES(GLenum target)
{
    return resolve(s_checkFramebufferStatus, "glCheckFramebufferStatusOES") ? s_checkFramebufferStatus(target) : 0;
}

void glFramebufferRenderbufferOES(GLenum target, GLenum attachment, GLenum renderbufferTarget, GLuint renderbuffer)
{
    if (resolve(s_framebufferRenderbuffer, "glFramebufferRenderbufferOES"))
        s_framebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer);
}

void glGenRenderbuffersOES(GLsizei n, GLuint* renderbuffers)
{
    if (resolve(s_genRenderbuffers, "glGenRenderbuffersOES"))
        s_genRenderbuffers(n, renderbuffers);
}

void glDeleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers)
{
    if (resolve(s_deleteRenderbuffers, "glDeleteRenderbuffersOES"))
        s_deleteRenderbuffers(n, renderbuffers);
}

void glBindRenderbufferOES(GLenum target, GLuint renderbuffer)
{
    if (resolve(s_bindRenderbuffer, "glBindRenderbufferOES"))
        s_bindRenderbuffer(target, renderbuffer);
}

void glRenderbufferStorageOES(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height)
{
    if (resolve(s_renderbufferStorage, "glRenderbufferStorageOES"))
        s_renderbufferStorage(target, internalFormat, width, height);
}

// Leaves the value as the caller set it when the entry point is missing.
void glGetRenderbufferParameterivOES(GLenum target, GLenum name, GLint* value)
{
    if (resolve(s_getRenderbufferParameteriv, "glGetRenderbufferParameterivOES"))
        s_getRenderbufferParameteriv(target, name, value);
}

} // namespace oes
} // namespace host
