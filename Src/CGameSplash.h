#pragma once

#include "CHQGameWndSession.h"

// Stand-in: the real splash session shows the splash screens and movie while
// its loading steps finish the start-up, preloads the strings and stops with
// exit code 1. This one runs the start-up steps of the game object in the
// same loading steps, shows nothing and stops with code 1 after
// RUN_FRAMES running frames.
class CGameSplash : public CHQGameWndSession {
public:
    static constexpr int RUN_FRAMES = 30;

    void RenderPrivateData() override;
    int InitiaTexture() override;
    int InitiaMeshData() override;
    /// Loads the sprites the front end needs first.
    int InitiaOthers() override;
    int InitiaMatrix() override;
};
