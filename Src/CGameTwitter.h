#pragma once

#include "CHQGameWndSession.h"

// The sharing session (game state 6): asks the GL view to fetch the sharing
// link and open it, and stops once the request has ended.
class CGameTwitter : public CHQGameWndSession {
public:
    /// Sets the request flag and records the game language.
    CGameTwitter();
    /// Stops the music; done at once.
    int InitiaState() override;
    /// Stops the session once the request has ended.
    void RenderPrivateData() override;
};

/// The sharing request is wanted and not yet finished.
extern bool g_bTouchTwitter;
/// The game language 0 to 7 when the session was made.
extern int languageSelectedNumber;
