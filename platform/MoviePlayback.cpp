/*
 * Plays a movie inside the game's own frame loop. startMovie only records a request; the next
 * checkMoviePlay creates the player, and later calls draw its pictures into the view's
 * framebuffer. The shared m_nMoviePlayState drives this: 0 is idle, 1 requested, 2 playing. The
 * player's finish notification leads to movieFinishedCallback, which frees the player and overlay,
 * returns the state to 0 and resumes the game.
 */
#include "MoviePlayback.h"

#include "CGame.h"
#include "EAGLView.h"
#include "GameStart.h"
#include "GLFramebufferOES.h"
#include "HostLog.h"
#include "LabelDrawing.h"
#include "MPMoviePlayerController.h"
#include "NSNotificationCenter.h"
#include "PellixSoundManager.h"
#include "UIApplication.h"
#include "UIDevice.h"
#include "UIView.h"
#include "VideoSubtitles.h"
#include "substView.h"

#include <GLES/gl.h>

#include <string>

using namespace host::oes;

const char* const MOVE_NAMES[2] = {"thorsk.m4v", "logo.m4v"};
int m_nMoviePlayState = 0;
int m_nCurMovieId = -1;
// 1 shows the player's standard controls, 2 puts the subtitle overlay over the picture; other
// values give neither.
int m_nMovieUIType = 2;
bool g_isPlayingUserMusic = false;

// A request made while a movie is pending or playing is dropped, not queued. Nothing is loaded
// here, so this needs no drawing context.
void startMovie(int movie, int uiType)
{
    if (m_nMoviePlayState > 0)
        return;
    m_nCurMovieId = movie;
    m_nMovieUIType = uiType;
    m_nMoviePlayState = 1;
}

const char* getMovieName(int movie)
{
    // Only the two movies exist; another number names none.
    return movie == 0 || movie == 1 ? MOVE_NAMES[movie] : nullptr;
}

void StopMovie()
{
    if (g_sharedInstanceUIView)
        g_sharedInstanceUIView->stopMovie();
}

// True means the movie has this frame, including the one in which it is started. Requests are
// picked up only here, so it has to be called regularly.
bool EAGLView::checkMoviePlay()
{
    switch (m_nMoviePlayState) {
    case 1:
        playMovie(getMovieName(m_nCurMovieId));
        return true;
    case 2:
        if (m_nMovieUIType == 2)
            VideoSubtitles_Tick();
        showMoviePicture();
        return true;
    default:
        return false;
    }
}

void EAGLView::playMovie(const char* name)
{
    // Before the game is initialised there is nothing to pause. The user's music is paused too,
    // and the flag lets movieFinishedCallback start it again.
    if (isInitilized) {
        PellixSoundManager* music = PellixSoundManager::GetInstance();
        if (music && music->Ipod_IsPlaying()) {
            g_isPlayingUserMusic = true;
            music->Ipod_Pause();
        }
        GamePause();
    }
    // The movie's path in the bundle; a name without one stands as given
    // (and a missing movie ends at once, as the player reports).
    std::string path = name ? name : "";
    host::UIApplication* app = host::UIApplication::sharedApplication();
    if (app && !app->options().bundle.empty() && !path.empty())
        path = app->options().bundle + "/" + path;
    mpmpc = new host::MPMoviePlayerController(path);
    mpmpc->setMovieControlMode(m_nMovieUIType == 1 ? host::MPMovieControlModeDefault : host::MPMovieControlModeHidden);
    mpmpc->setScalingMode(host::MPMovieScalingModeAspectFit);
    host::NSNotificationCenter* center = host::NSNotificationCenter::defaultCenter();
    // Both observers are registered before play, so that a notification sent early still finds
    // them. They are tied to this player and do not react to another one's.
    center->addObserver(
        this, [this](const host::NSNotification& n) { moviePreloadFinishedCallback(n); },
        host::MPMoviePlayerContentPreloadDidFinishNotification, mpmpc);
    center->addObserver(
        this, [this](const host::NSNotification& n) { movieFinishedCallback(n); },
        host::MPMoviePlayerPlaybackDidFinishNotification, mpmpc);
    mpmpc->play();
    m_nMoviePlayState = 2;
    // No picture count equals -1, so the first showMoviePicture draws even at count 0.
    m_shownMoviePicture = -1;
    if (m_nMovieUIType == 2) {
        // An overlay still up from an earlier movie goes first.
        if (m_subtitles) {
            m_subtitles->removeFromSuperview();
            delete m_subtitles;
        }
        // The overlay belongs to this view: the window only displays it, and movieFinishedCallback
        // or the next playMovie deletes it.
        m_subtitles = new substView(host::CGRectMake(0, 0, 320, 480));
        if (host::UIWindow* key = host::UIWindow::keyWindow())
            key->addSubview(m_subtitles);
        VideoSubtitles_StartSubtitles();
    }
}

void EAGLView::moviePreloadFinishedCallback(const host::NSNotification&)
{
    VideoSubtitles_StartSubtitles();
}

// Cleans up after the movie. The overlay leaves its window before it is deleted, and the observer
// is removed while the player it is registered for still exists. The player is deleted only if the
// notification came from the current one.
void EAGLView::movieFinishedCallback(const host::NSNotification& notification)
{
    if (m_subtitles) {
        m_subtitles->removeFromSuperview();
        delete m_subtitles;
        m_subtitles = nullptr;
    }
    host::NSNotificationCenter::defaultCenter()->removeObserver(this, host::MPMoviePlayerPlaybackDidFinishNotification,
                                                                notification.object);
    if (notification.object == mpmpc) {
        delete mpmpc;
        mpmpc = nullptr;
    }
    // Set before GameResume, so a movie requested while the game resumes is accepted by
    // startMovie.
    m_nMoviePlayState = 0;
    if (isInitilized) {
        GameResume();
        PellixSoundManager* music = PellixSoundManager::GetInstance();
        if (g_isPlayingUserMusic && music)
            music->Ipod_Play();
    }
}

// Only asks the player to stop. The state stays at 2 and the player exists until
// movieFinishedCallback runs.
void EAGLView::stopMovie()
{
    if (mpmpc)
        mpmpc->stop();
}

void EAGLView::showMoviePicture()
{
    if (!mpmpc || !m_context)
        return;
    // The player's picture and what lies over it (the subtitle overlay, the
    // standard controls) are shown whenever the picture changed or an
    // overlay is up, since the overlays change between pictures.
    bool overlay = m_subtitles || mpmpc->pauseButton()->alpha() > 0.0f;
    int picture = mpmpc->picturesShown();
    if (picture == m_shownMoviePicture && !overlay)
        return;
    // Compared before the stored number is updated, as the test at the end still needs the answer.
    bool newPicture = picture != m_shownMoviePicture;
    m_shownMoviePicture = picture;
    host::EAGLContext::setCurrentContext(m_context);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
    // The order builds up the frame: movie picture first, then the window's labels on top. The
    // renderbuffer is bound last because presentRenderbuffer shows the one currently bound.
    mpmpc->drawPicture(m_backingWidth, m_backingHeight, host::UIDevice::currentDevice()->heldOrientation());
    if (host::UIWindow* key = host::UIWindow::keyWindow())
        host::drawLabels(*key, m_backingWidth, m_backingHeight);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, viewRenderbuffer);
    m_context->presentRenderbuffer(GL_RENDERBUFFER_OES);
    // Redraws made only for an overlay are not reported, so each picture is announced once; count
    // 0 means none has been shown yet.
    if (newPicture && picture > 0)
        if (host::UIApplication* app = host::UIApplication::sharedApplication())
            app->moviePictureDidShow();
}
