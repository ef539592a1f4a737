#pragma once

#include "CHQGameWndSession.h"

// The more-games session (game state 8): asks the GL view to probe the
// more-games link and open it, and stops once the request has ended.
class CGameMoreThorsk : public CHQGameWndSession {
public:
    /// Sets the request flag and records the game language.
    CGameMoreThorsk();
    /// Stops the music; done at once.
    int InitiaState() override;
    /// Stops the session once the request has ended.
    void RenderPrivateData() override;
};

/// The more-games request is wanted and not yet finished.
extern bool g_bTouchMoreThorsk;
/// The game language 0 to 7 when the session was made.
extern int MS_languageSelectedNumber;
