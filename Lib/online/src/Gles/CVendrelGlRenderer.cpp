#include "CVendrelGlRenderer.h"

#include <GLES/gl.h>

CVendrelGlRenderer::CVendrelGlRenderer() : m_reserved(0), m_pTarget(nullptr), m_pCamera(nullptr), m_reserved2(0) {}

int CVendrelGlRenderer::Init(CVendrel*, vendrel::CVendrelMutableImage* target)
{
    m_pTarget = target;
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    BackFaceCulling(true);
    PerspectiveCorrection(true);
    glViewport(0, 0, 320, 480);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // Whatever depth earlier code left the model-view stack at, this brings it
    // back to its bottom entry; the surplus calls only raise stack errors,
    // which are cleared here.
    for (int i = 0; i < 100; ++i)
        glPushMatrix();
    for (int i = 0; i < 100; ++i)
        glPopMatrix();
    while (glGetError() != GL_NO_ERROR) {
    }
    return 1;
}

int CVendrelGlRenderer::InvertAspect(CVendrel* host, vendrel::CVendrelMutableImage* target)
{
    return Init(host, target);
}

void CVendrelGlRenderer::PerspectiveCorrection(bool nicest)
{
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, nicest ? GL_NICEST : GL_FASTEST);
}

void CVendrelGlRenderer::BackFaceCulling(bool on)
{
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}
