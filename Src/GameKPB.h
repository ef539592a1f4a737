#pragma once

#include "CHQGameWndSession.h"

// The promotion session (game state 5): the GL view shows the promotion web
// view and, once it has closed, stops this session.
class GameKPB : public CHQGameWndSession {
public:
    /// Stops the music; done at once.
    int InitiaState() override;
    void RenderPrivateData() override;
};
