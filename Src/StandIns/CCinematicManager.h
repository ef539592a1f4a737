#pragma once

// Stand-in: the real cinematic manager plays the stage's cinematics with
// their letterbox. No cinematic ever runs here.
class CCinematicManager {
public:
    bool IsCinematicRun() const { return m_bRunning; }

    bool m_bRunning = false;
};
