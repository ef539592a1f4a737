#pragma once

#include <cstdint>
#include <vector>

// The application's only drawing surface and the heart beat of the game: it
// owns the GL ES 1.1 context and the framebuffer with its colour and depth
// renderbuffers, and one routine, drawView, called again and again by a
// one-shot timer, starts the game, paces its frames against the game's
// frame interval, drives the states that are platform views, runs the game
// loop and presents. It also turns the platform's touches into the game's.

#include "EAGLContext.h"
#include "RunLoop.h"
#include "UIView.h"

#include <cstdint>
#include <string>

class CVendrel;
class substView;

namespace host {
class MPMoviePlayerController;
struct NSNotification;
} // namespace host

class EAGLView : public host::UIView {
public:
    explicit EAGLView(host::CGRect frame = host::CGRectMake(0, 0, host::kViewWidth, host::kViewHeight));
    ~EAGLView() override;

    /// Sets the view up as the interface file creates it: the layer, the
    /// context, the logo movie request. Returns the view, or null after
    /// deleting it when no context could be made current.
    EAGLView* initWithCoder();

    void layoutSubviews() override;
    bool createFramebuffer();
    void destroyFramebuffer();

    /// Arms the next tick in 9 ms (a one-shot timer), cancelling a pending one.
    void startAnimation();
    /// Cancels the pending tick.
    void stopAnimation();
    void setAnimationTimer(host::NSTimerRef timer);
    const host::NSTimerRef& animationTimer() const { return m_animationTimer; }
    /// Stores the value; re-arms the tick when one is pending. The tick
    /// period itself stays 9 ms.
    void setAnimationInterval(double interval);
    double animationInterval() const { return m_animationInterval; }

    /// One tick.
    void drawView();
    /// Starts the game on the first call.
    void Init();
    /// Hands the device facts to the game.
    void InitDevice();

    host::EAGLContext* context() const { return m_context; }
    /// Shows a picture of the views over the window (backing size, top row
    /// first) with the labels over it, and presents it.
    void showWindowPicture(const std::vector<uint8_t>& rgba);
    int backingWidth() const { return m_backingWidth; }
    int backingHeight() const { return m_backingHeight; }

    void touchesBeganWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override;
    void touchesMovedWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override;
    void touchesEndedWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override;
    void touchesCancelledWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override;
    /// Forwards each changed touch of the set, once, to the game's touch
    /// queue (or to the online interface while it is up), in the 480 x 320
    /// landscape frame.
    void touchesChangedWithEvent(const host::UITouchSet& touches, host::UIEvent* event);


    /// The movie gate, first thing of every tick: true while the tick
    /// belongs to a movie (requested: it starts; playing: its picture and
    /// subtitles are shown).
    bool checkMoviePlay();
    /// Plays a movie of the bundle full screen.
    void playMovie(const char* name);
    void moviePreloadFinishedCallback(const host::NSNotification& notification);
    void movieFinishedCallback(const host::NSNotification& notification);
    /// Ends the playing movie; its end is reported as for a movie that ran out.
    void stopMovie();
    /// The subtitle overlay's line: the alpha of its shadow, then its text.
    void setSubstAlpha(float alpha);
    void setSubstText(const std::string& text);

    /// The movie player, from playMovie to the movie's end.
    host::MPMoviePlayerController* mpmpc = nullptr;
    /// The subtitle overlay while a movie of UI type 2 plays.
    substView* m_subtitles = nullptr;
    float m_substAlpha = 1.0f;

    int32_t start_time = 0;
    int32_t end_time = 0;
    /// The online interface's host object while the online state runs.
    CVendrel* m_pVendrel = nullptr;

private:
    void driveOnlineInterface();
    /// Shows the movie's picture with what lies over it, when it changed.
    void showMoviePicture();
    void applyStatusBarMode(int mode);

    int m_backingWidth = 0;
    int m_backingHeight = 0;
    host::EAGLContext* m_context = nullptr;
    unsigned viewRenderbuffer = 0;
    unsigned viewFramebuffer = 0;
    unsigned depthRenderbuffer = 0;
    host::NSTimerRef m_animationTimer;
    double m_animationInterval = 0.0;
    int m_shownMoviePicture = -1;
};

/// The view, for the movie and subtitle functions; set when it is made.
extern EAGLView* g_sharedInstanceUIView;
/// True from the tick on which the game was started.
extern bool isInitilized;
/// True while the promotion web view covers the screen.
extern bool isKPBRunning;
/// Device token handed to the online interface; nothing fills it.
extern char devTokenStr[256];
/// The online interface's language number for each game language.
extern const int VENDREL_LANG[8];

/// Offered to the online interface; both do nothing.
void autoStartGame(int, const char*);
void enterLeaderBoard();

/// The promotion web view over the window: shown, polled, taken away.
void createKPB(int language);
bool paintKPB();
void releaseKPB();

/// The promotion view's language number for a game language.
int KPBLanguage(int gameLanguage);
