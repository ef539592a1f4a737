#pragma once

#include "CHQGameWndSession.h"

// The online hand-off session (game state 7): the GL view drives the online
// interface's host object and, once it is done, stops this session.
class CGameVendrel : public CHQGameWndSession {
public:
    /// Stops the music; done at once.
    int InitiaState() override;
    void RenderPrivateData() override;
};
