/*
 * Brackets a drawing over the game's picture: the constructor reads the GL state into members and
 * sets up a flat textured quad state, and the destructor writes the members back. The GL context
 * must be current at both ends, and nested objects must end in reverse order, since the matrices
 * are kept on GL's own stacks. Texture state belongs to a texture unit, so everything between the
 * two ends is done on unit 0, and the game's own unit is selected again last.
 */
#include "OverlayGLState.h"

#include <cstddef>

namespace host {

namespace {
// The position in this list is the index into capOn, and in the next one into arrayOn; those
// members have 9 and 4 elements and must grow with the lists.
const GLenum caps[] = {GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST, GL_LIGHTING, GL_ALPHA_TEST, GL_CULL_FACE, GL_FOG,
                       GL_SCISSOR_TEST, GL_STENCIL_TEST};
const GLenum arrays[] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY};
} // namespace

OverlayGLState::OverlayGLState(int width, int height)
{
    // Keep what the game set, to give it back untouched.
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    // Read both unit selectors before switching to unit 0. The texture binding, environment mode,
    // texture matrix and coordinate array read or changed below are those of the selected unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActiveTexture);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    glGetIntegerv(GL_BLEND_SRC, &blendSrc);
    glGetIntegerv(GL_BLEND_DST, &blendDst);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (size_t i = 0; i < sizeof caps / sizeof caps[0]; ++i)
        capOn[i] = glIsEnabled(caps[i]);
    for (size_t i = 0; i < sizeof arrays / sizeof arrays[0]; ++i)
        arrayOn[i] = glIsEnabled(arrays[i]);
    // Each array remembers the buffer that was bound when its pointer was set, which may differ
    // from the current GL_ARRAY_BUFFER binding saved above.
    glGetIntegerv(GL_VERTEX_ARRAY_BUFFER_BINDING, &vertexBuffer);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING, &texBuffer);
    // When the array has a buffer, this is an offset into it and not an address, so it means
    // nothing without vertexBuffer.
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &vertexPointer);
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &vertexSize);
    glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &vertexType);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &vertexStride);
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &texPointer);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &texSize);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_TYPE, &texType);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &texStride);


    // The game's matrices are saved by pushing, which takes one free slot on each of the three
    // stacks. With 480 x 320, the projection puts point (0, 0) at the top left and (480, 320) at
    // the bottom right.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // View points, y down: the top row of the picture is the view's top.
    glOrthof(0, static_cast<GLfloat>(width), static_cast<GLfloat>(height), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();

    glViewport(0, 0, width, height);
    // Start with everything off, so that the game's depth, scissor, stencil or alpha test cannot
    // cut the overlay away, then enable the two that the quad needs.
    for (size_t i = 0; i < sizeof caps / sizeof caps[0]; ++i)
        glDisable(caps[i]);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // A texel of alpha 0.25 gives a quarter of its colour over three quarters of the picture.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The texture replaces the fragment colour; an alpha-only texture has no colour of its own and
    // takes the white set below.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 1, 1, 1);
    // With no buffer bound, the pointers given by the drawing code are plain memory addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

OverlayGLState::~OverlayGLState()
{
    // The pops must meet the constructor's pushes, so the drawing has to leave the stacks balanced
    // and unit 0 selected.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));

    // Each array keeps the buffer it was given with.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(vertexBuffer));
    glVertexPointer(vertexSize, static_cast<GLenum>(vertexType), vertexStride, vertexPointer);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(texBuffer));
    glTexCoordPointer(texSize, static_cast<GLenum>(texType), texStride, texPointer);
    // Only after both pointer calls, as each of them captures the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer));
    for (size_t i = 0; i < sizeof arrays / sizeof arrays[0]; ++i) {
        if (arrayOn[i])
            glEnableClientState(arrays[i]);
        else
            glDisableClientState(arrays[i]);
    }
    for (size_t i = 0; i < sizeof caps / sizeof caps[0]; ++i) {
        if (capOn[i])
            glEnable(caps[i]);
        else
            glDisable(caps[i]);
    }
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // Last, because the texture state restored above has to land on unit 0.
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glClientActiveTexture(static_cast<GLenum>(clientActiveTexture));
}

} // namespace host
