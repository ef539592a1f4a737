#pragma once

// The movie player: plays a movie file full screen over the window, its
// pictures fitted to the landscape screen with their aspect kept, its sound
// to the sound device (a window run) or nowhere (headless). Time is the host
// clock's, so a headless run shows the same pictures at the same times on
// every machine. The player reports, by notification on the main run loop,
// that the movie has loaded and that playback has finished: at the end of
// the movie, after `stop`, when the user ends it with the standard
// controls, and at once for a movie it cannot play.
//
// The standard controls (control mode 0) are a small overlay of ours: a tap
// shows or hides two buttons, "pause" (then "play") and "end".

#include "HostTypes.h"
#include "RunLoop.h"
#include "UIButton.h"
#include "UIView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

class MovieDecoder;
class MovieSound;

extern const char* const MPMoviePlayerContentPreloadDidFinishNotification;
extern const char* const MPMoviePlayerPlaybackDidFinishNotification;

enum MPMovieControlMode {
    MPMovieControlModeDefault = 0,
    MPMovieControlModeVolumeOnly = 1,
    MPMovieControlModeHidden = 2,
};

enum MPMovieScalingMode {
    MPMovieScalingModeNone = 0,
    MPMovieScalingModeAspectFit = 1,
    MPMovieScalingModeAspectFill = 2,
    MPMovieScalingModeFill = 3,
};

class MPMoviePlayerController {
public:
    /// A player for the movie file at `path` (the file is read on `play`).
    explicit MPMoviePlayerController(const std::string& path);
    ~MPMoviePlayerController();
    MPMoviePlayerController(const MPMoviePlayerController&) = delete;
    MPMoviePlayerController& operator=(const MPMoviePlayerController&) = delete;

    const std::string& contentPath() const { return m_path; }
    void setMovieControlMode(int mode) { m_controlMode = mode; }
    int movieControlMode() const { return m_controlMode; }
    void setScalingMode(int mode) { m_scalingMode = mode; }
    int scalingMode() const { return m_scalingMode; }

    /// Opens the movie, puts the player's view into the key window and
    /// starts playback at the clock's time. A movie that cannot be opened
    /// logs why and reports its end.
    void play();
    /// Holds or resumes playback (the standard controls' pause button).
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    /// Ends playback: the view leaves the window and the end is reported.
    void stop();
    bool isPlaying() const { return m_playing; }

    /// Decodes up to the clock's time; true when the picture changed.
    /// Runs by itself from a timer while playing.
    bool update();
    /// Playback time in microseconds.
    int64_t currentPlaybackMicros() const;

    /// Draws the current picture over the bound portrait framebuffer
    /// (`width` x `height`), fitted to the landscape screen as the device is
    /// held; black bars around it. Leaves the GL state as it found it.
    void drawPicture(int width, int height, UIInterfaceOrientation held);
    /// Pictures made current since play (each is shown once drawn).
    int picturesShown() const;
    /// The current picture (RGBA at the movie's size); empty before the first.
    const std::vector<uint8_t>& picture() const;
    int movieWidth() const;
    int movieHeight() const;
    /// Stereo frames of the movie's sound sent to the output so far.
    int64_t soundFramesPlayed() const { return m_soundFrames; }

    /// The full-screen view that shows the movie and receives its touches.
    UIView* view();
    UIButton* pauseButton() { return m_pauseButton.get(); }
    UIButton* endButton() { return m_endButton.get(); }

private:
    class PlayerView;
    void post(const char* name);
    void finish();
    void tapped(CGPoint point, bool began);

    std::string m_path;
    int m_controlMode = MPMovieControlModeDefault;
    int m_scalingMode = MPMovieScalingModeAspectFit;
    std::unique_ptr<MovieDecoder> m_decoder;
    std::unique_ptr<MovieSound> m_sound;
    std::unique_ptr<PlayerView> m_view;
    std::unique_ptr<UIButton> m_pauseButton;
    std::unique_ptr<UIButton> m_endButton;
    UIButton* m_tracked = nullptr;
    NSTimerRef m_timer;
    /// Clock time at which playback time 0 was, moved on by pauses.
    int64_t m_origin = 0;
    int64_t m_pausedAt = 0;
    bool m_paused = false;
    bool m_playing = false;
    bool m_finished = false;
    int64_t m_soundFrames = 0;
    unsigned m_texture = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    int m_uploaded = -1;
    /// Cleared when the player goes, so notifications still queued are dropped.
    std::shared_ptr<bool> m_alive;
};

} // namespace host
