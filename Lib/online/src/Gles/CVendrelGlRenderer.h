#pragma once

class CVendrel;
class CVendrelGL3DCamera;

namespace vendrel {
class CVendrelMutableImage;
}

/// Sets up the GL state the online canvas starts from.
class CVendrelGlRenderer {
public:
    CVendrelGlRenderer();

    /// Smooth shading, culling and lighting off as the canvas needs, the
    /// 320 x 480 viewport and empty matrix stacks; returns 1.
    int Init(CVendrel* host, vendrel::CVendrelMutableImage* target);
    int InvertAspect(CVendrel* host, vendrel::CVendrelMutableImage* target);
    void PerspectiveCorrection(bool nicest);
    void BackFaceCulling(bool on);

    int m_reserved;
    vendrel::CVendrelMutableImage* m_pTarget;
    CVendrelGL3DCamera* m_pCamera;
    int m_reserved2;
};
