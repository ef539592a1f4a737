#pragma once

// The OpenGL ES 1.1 framebuffer-object extension. Its entry points are not
// exported by the GL ES library; they are looked up from the display the
// first time each is called. The names are the extension's own, in this
// namespace so they never clash with another definition.

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace host {
namespace oes {

/// True when every entry point of the extension was found.
bool framebufferFunctionsAvailable();

void glGenFramebuffersOES(GLsizei n, GLuint* framebuffers);
void glDeleteFramebuffersOES(GLsizei n, const GLuint* framebuffers);
void glBindFramebufferOES(GLenum target, GLuint framebuffer);
GLenum glCheckFramebufferStatusOES(GLenum target);
void glFramebufferRenderbufferOES(GLenum target, GLenum attachment, GLenum renderbufferTarget, GLuint renderbuffer);
void glGenRenderbuffersOES(GLsizei n, GLuint* renderbuffers);
void glDeleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers);
void glBindRenderbufferOES(GLenum target, GLuint renderbuffer);
void glRenderbufferStorageOES(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height);
void glGetRenderbufferParameterivOES(GLenum target, GLenum name, GLint* value);

} // namespace oes
} // namespace host
