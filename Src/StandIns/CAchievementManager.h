#pragma once

// Stand-in: the real achievement manager unlocks the 18 achievements and
// notifies the HUD and the online layer. Nothing is kept here.
class CAchievementManager {
public:
    /// Destroys the single instance.
    static void Destroy() {}
};
