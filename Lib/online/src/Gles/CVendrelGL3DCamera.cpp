#include "CVendrelGL3DCamera.h"

void GLTmatrix::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 0x10000 : 0;
}

CVendrelGL3DCamera::CVendrelGL3DCamera(bool)
    : m_position{}, m_projection{5 << 16, 0, 0, 0}, m_viewport{}, m_bDirty(false), m_view{}, m_projectionMatrix{}
{
}

void CVendrelGL3DCamera::Init(CVendrel*, bool)
{
    m_projection[0] = 21 << 16;
    m_projection[1] = 1 << 16;
    m_projection[2] = 0x18000; // 1.5
    m_projection[3] = 129 << 16;
    m_viewport[0] = 0;
    m_viewport[1] = 0;
    m_viewport[2] = 320;
    m_viewport[3] = 480;
    m_bDirty = true;
    m_view.SetIdentity();
    m_projectionMatrix.SetIdentity();
}
