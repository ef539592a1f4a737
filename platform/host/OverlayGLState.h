#pragma once

// Drawing over the GL picture from outside the game (labels, the movie
// player's picture): keeps every piece of GL ES 1.1 state such a drawing
// touches and gives it back untouched, since the game's renderer never reads
// GL state back. In between, the state is set for one textured, blended
// quad in view points (y down) on a width x height viewport.

#include <GLES/gl.h>

namespace host {

class OverlayGLState {
public:
    OverlayGLState(int width, int height);
    ~OverlayGLState();
    OverlayGLState(const OverlayGLState&) = delete;
    OverlayGLState& operator=(const OverlayGLState&) = delete;

private:
    GLint matrixMode, texture, arrayBuffer, elementBuffer, activeTexture, clientActiveTexture, blendSrc, blendDst,
        viewport[4], envMode;
    GLfloat colour[4];
    GLboolean capOn[9];
    GLboolean arrayOn[4];
    GLvoid* vertexPointer = nullptr;
    GLvoid* texPointer = nullptr;
    GLint vertexSize, vertexType, vertexStride, vertexBuffer, texSize, texType, texStride, texBuffer;
};

} // namespace host
