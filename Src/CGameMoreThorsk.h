#pragma once

#include "CHQGameWndSession.h"

// Stand-in: the real more-games session asks the GL view to fetch and open
// the more-games link and stops itself once the link has been handled. This
// one opens nothing and stops after RUN_FRAMES running frames.
class CGameMoreThorsk : public CHQGameWndSession {
public:
    static constexpr int RUN_FRAMES = 30;

    void RenderPrivateData() override
    {
        if (m_nFrameCount == RUN_FRAMES)
            m_bStop = true;
    }
};
