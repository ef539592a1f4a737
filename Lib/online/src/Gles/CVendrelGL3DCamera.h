#pragma once

#include <GLES/gl.h>

class CVendrel;

/// A 4 x 4 matrix of 16.16 fixed-point values.
struct GLTmatrix {
    GLfixed m[16];
    void SetIdentity();
};

/// The camera record the renderer keeps; nothing reads its values.
class CVendrelGL3DCamera {
public:
    explicit CVendrelGL3DCamera(bool unused = false);

    void Init(CVendrel* host, bool unused);
    void Update(int) {}

    GLfixed m_position[6];
    GLfixed m_projection[4];
    int m_viewport[4];
    bool m_bDirty;
    GLTmatrix m_view;
    GLTmatrix m_projectionMatrix;
};
