#pragma once

// Stand-in: the host object of the online interface. The real one runs the
// online screens over the GL view (its own drawing, text entry, state stack)
// and reports when the player leaves them; its static NotifyTrophy marks a
// trophy earned in the online layer's trophy file "trophy.sav" in the
// Documents folder. This one reports at its first update that the player
// left, ignores touches, and only records the trophies it is told about.

namespace host {
class UIApplication;
class UIWindow;
} // namespace host
class EAGLView;

class CVendrel {
public:
    /// Kept for the first update: the application, its window and GL view,
    /// the online language (0-5), a device token and the invite flag.
    CVendrel(host::UIApplication* application, host::UIWindow* window, EAGLView* view, int language,
             const char* deviceToken, bool invited);
    ~CVendrel();

    /// One frame of the online interface; non-zero when it is finished.
    int Update();
    void SetOrientation(int orientation);
    void SetInviteToPlay(bool invite);
    /// The latest touch in the view's own coordinates; down for a touch going
    /// down, moving or held.
    void handleTouch(float x, float y, bool down);

    /// Records trophy `index` as earned; true when it was recorded.
    static bool NotifyTrophy(int index);

    // Stand-in: the last trophy reported and the number of reports.
    static int s_nLastTrophy;
    static int s_nTrophyCount;
};
