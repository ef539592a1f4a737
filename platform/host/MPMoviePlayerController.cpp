#include "MPMoviePlayerController.h"

#include "GLBackend.h"
#include "HostLog.h"
#include "LandscapeMapping.h"
#include "MovieDecoder.h"
#include "NSNotificationCenter.h"
#include "OverlayGLState.h"
#include "UIApplication.h"

#include <SDL.h>

#include <GLES/gl.h>

#include <algorithm>

namespace host {

const char* const MPMoviePlayerContentPreloadDidFinishNotification = "MPMoviePlayerContentPreloadDidFinishNotification";
const char* const MPMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";

namespace {

/// How often the player decodes while it plays.
const double kUpdateInterval = 0.01;

bool isHeadlessRun()
{
    UIApplication* app = UIApplication::sharedApplication();
    return !app || !app->backend() || app->backend()->isHeadless();
}

} // namespace

/// The movie's sound on SDL's sound device, queued as it is decoded; a
/// headless run (or a machine without a device) has none.
class MovieSound {
public:
    MovieSound()
    {
        if (isHeadlessRun())
            return;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                logf(LOG_WARNING, "movie without sound: %s", SDL_GetError());
                return;
            }
            m_ownsSubsystem = true;
        }
        SDL_AudioSpec want = {};
        want.freq = MovieDecoder::kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_device == 0)
            logf(LOG_WARNING, "movie without sound: %s", SDL_GetError());
        else
            SDL_PauseAudioDevice(m_device, 0);
    }
    ~MovieSound()
    {
        if (m_device != 0)
            SDL_CloseAudioDevice(m_device);
        if (m_ownsSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void queue(const std::vector<int16_t>& frames)
    {
        if (m_device != 0 && !frames.empty())
            SDL_QueueAudio(m_device, frames.data(), static_cast<Uint32>(frames.size() * sizeof(int16_t)));
    }
    void setPaused(bool paused)
    {
        if (m_device != 0)
            SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
    }

private:
    SDL_AudioDeviceID m_device = 0;
    bool m_ownsSubsystem = false;
};

class MPMoviePlayerController::PlayerView : public UIView {
public:
    explicit PlayerView(MPMoviePlayerController* owner) : UIView(CGRectMake(0, 0, kViewWidth, kViewHeight)), m_owner(owner)
    {
        setBackgroundColor(UIColor{0, 0, 0, 1});
    }
    void touchesBeganWithEvent(const UITouchSet& touches, UIEvent*) override
    {
        for (UITouch* t : touches)
            m_owner->tapped(t->locationInView(this), true);
    }
    void touchesEndedWithEvent(const UITouchSet& touches, UIEvent*) override
    {
        for (UITouch* t : touches)
            m_owner->tapped(t->locationInView(this), false);
    }

private:
    MPMoviePlayerController* m_owner;
};

MPMoviePlayerController::MPMoviePlayerController(const std::string& path)
    : m_path(path), m_decoder(new MovieDecoder), m_view(new PlayerView(this)),
      m_pauseButton(new UIButton(CGRectMake(0, 0, 90, 40))), m_endButton(new UIButton(CGRectMake(0, 0, 90, 40))),
      m_alive(std::make_shared<bool>(true))
{
    // In landscape the buttons stand at the bottom of the screen: the
    // view is portrait, so they lie along its left edge, turned.
    for (UIButton* b : {m_pauseButton.get(), m_endButton.get()}) {
        b->setBoldSystemFontOfSize(14);
        b->setBackgroundColor(UIColor{0.2f, 0.2f, 0.2f, 0.8f});
        b->setTransformRotation(1.5707963f);
        b->setAlpha(0.0f);
        b->setEnabled(false);
        m_view->addSubview(b);
    }
    m_pauseButton->setCenter(CGPoint{30, 170});
    m_endButton->setCenter(CGPoint{30, 310});
    m_pauseButton->setTitle("pause");
    m_endButton->setTitle("end");
    m_pauseButton->setTouchUpInsideAction([this] { m_paused ? resume() : pause(); });
    m_endButton->setTouchUpInsideAction([this] { stop(); });
}

MPMoviePlayerController::~MPMoviePlayerController()
{
    *m_alive = false;
    if (m_timer)
        m_timer->invalidate();
    if (m_texture)
        glDeleteTextures(1, &m_texture);
    m_view->removeFromSuperview();
}

void MPMoviePlayerController::post(const char* name)
{
    std::shared_ptr<bool> alive = m_alive;
    std::string which = name;
    auto deliver = [alive, which, this] {
        if (*alive)
            NSNotificationCenter::defaultCenter()->postNotification(which, this);
    };
    // Notifications come on the main run loop after the call that caused them.
    if (RunLoop::mainRunLoop())
        NSTimer::scheduledTimerWithTimeInterval(0.0, deliver, false);
    else
        deliver();
}

void MPMoviePlayerController::play()
{
    if (m_playing || m_finished)
        return;
    if (!m_decoder->open(m_path)) {
        logf(LOG_WARNING, "movie %s cannot be played (%s): it ends at once", m_path.c_str(),
             m_decoder->error().c_str());
        finish();
        return;
    }
    m_sound.reset(new MovieSound);
    if (UIWindow* window = UIWindow::keyWindow())
        window->addSubview(m_view.get());
    Clock* clock = hostClock();
    m_origin = clock ? clock->nowMicros() : 0;
    m_playing = true;
    m_paused = false;
    update();
    post(MPMoviePlayerContentPreloadDidFinishNotification);
    if (RunLoop::mainRunLoop())
        m_timer = NSTimer::scheduledTimerWithTimeInterval(kUpdateInterval, [this] { update(); }, true);
}

int64_t MPMoviePlayerController::currentPlaybackMicros() const
{
    Clock* clock = hostClock();
    int64_t now = m_paused ? m_pausedAt : clock ? clock->nowMicros() : 0;
    return std::max<int64_t>(0, now - m_origin);
}

void MPMoviePlayerController::pause()
{
    if (!m_playing || m_paused)
        return;
    Clock* clock = hostClock();
    m_pausedAt = clock ? clock->nowMicros() : 0;
    m_paused = true;
    m_pauseButton->setTitle("play");
    if (m_sound)
        m_sound->setPaused(true);
}

void MPMoviePlayerController::resume()
{
    if (!m_playing || !m_paused)
        return;
    Clock* clock = hostClock();
    m_origin += (clock ? clock->nowMicros() : 0) - m_pausedAt;
    m_paused = false;
    m_pauseButton->setTitle("pause");
    if (m_sound)
        m_sound->setPaused(false);
}

void MPMoviePlayerController::stop()
{
    if (!m_finished)
        finish();
}

void MPMoviePlayerController::finish()
{
    m_finished = true;
    m_playing = false;
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    m_sound.reset();
    m_view->removeFromSuperview();
    post(MPMoviePlayerPlaybackDidFinishNotification);
}

bool MPMoviePlayerController::update()
{
    if (!m_playing || m_paused)
        return false;
    int64_t t = currentPlaybackMicros();
    bool changed = m_decoder->advanceTo(t);
    std::vector<int16_t> sound = m_decoder->takeSound();
    m_soundFrames += static_cast<int64_t>(sound.size() / 2);
    if (m_sound)
        m_sound->queue(sound);
    if (m_decoder->finished() && t >= m_decoder->durationMicros())
        finish();
    return changed;
}

UIView* MPMoviePlayerController::view()
{
    return m_view.get();
}

int MPMoviePlayerController::picturesShown() const
{
    return m_decoder->picturesShown();
}

const std::vector<uint8_t>& MPMoviePlayerController::picture() const
{
    return m_decoder->picture();
}

int MPMoviePlayerController::movieWidth() const
{
    return m_decoder->width();
}

int MPMoviePlayerController::movieHeight() const
{
    return m_decoder->height();
}

void MPMoviePlayerController::tapped(CGPoint point, bool began)
{
    if (m_controlMode != MPMovieControlModeDefault)
        return;
    if (!began) {
        UIButton* tracked = m_tracked;
        m_tracked = nullptr;
        if (tracked && tracked->hitTest(point))
            tracked->sendTouchUpInside();
        return;
    }
    for (UIButton* b : {m_pauseButton.get(), m_endButton.get()}) {
        if (b->hitTest(point)) {
            m_tracked = b;
            return;
        }
    }
    bool show = m_pauseButton->alpha() <= 0.0f;
    for (UIButton* b : {m_pauseButton.get(), m_endButton.get()}) {
        b->setAlpha(show ? 1.0f : 0.0f);
        b->setEnabled(show);
    }
}

void MPMoviePlayerController::drawPicture(int width, int height, UIInterfaceOrientation held)
{
    const std::vector<uint8_t>& rgba = m_decoder->picture();
    const int w = m_decoder->width(), h = m_decoder->height();
    OverlayGLState state(width, height);
    // The screen black first: the bars around a fitted picture.
    {
        const GLfloat full[] = {0, 0, static_cast<GLfloat>(width), 0, 0, static_cast<GLfloat>(height),
                                static_cast<GLfloat>(width), static_cast<GLfloat>(height)};
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glColor4f(0, 0, 0, 1);
        glVertexPointer(2, GL_FLOAT, 0, full);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glColor4f(1, 1, 1, 1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
    }
    if (rgba.empty() || w <= 0 || h <= 0)
        return;

    if (!m_texture) {
        m_textureWidth = m_textureHeight = 1;
        while (m_textureWidth < w)
            m_textureWidth <<= 1;
        while (m_textureHeight < h)
            m_textureHeight <<= 1;
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_textureWidth, m_textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    if (m_uploaded != m_decoder->picturesShown()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        m_uploaded = m_decoder->picturesShown();
    }

    // The picture's place on the landscape screen.
    float sx = 1.0f, sy = 1.0f;
    const float fitX = static_cast<float>(kLandscapeWidth) / w, fitY = static_cast<float>(kLandscapeHeight) / h;
    switch (m_scalingMode) {
    case MPMovieScalingModeNone: break;
    case MPMovieScalingModeAspectFill: sx = sy = std::max(fitX, fitY); break;
    case MPMovieScalingModeFill: sx = fitX, sy = fitY; break;
    default: sx = sy = std::min(fitX, fitY); break;
    }
    const float pw = w * sx, ph = h * sy;
    const float x0 = (kLandscapeWidth - pw) / 2, y0 = (kLandscapeHeight - ph) / 2;
    const float s = static_cast<float>(w) / m_textureWidth, t = static_cast<float>(h) / m_textureHeight;
    const CGPoint corners[4] = {{x0, y0}, {x0 + pw, y0}, {x0, y0 + ph}, {x0 + pw, y0 + ph}};
    GLfloat vertices[8];
    for (int i = 0; i < 4; ++i) {
        CGPoint v = landscapeToView(corners[i], held);
        vertices[2 * i] = v.x * width / kViewWidth;
        vertices[2 * i + 1] = v.y * height / kViewHeight;
    }
    const GLfloat coords[] = {0, 0, s, 0, 0, t, s, t};
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace host
