/*
 * Plays sprite animations by counting ticks, one for each Update call, and paints whatever frame
 * the count has reached. An ASpriteInstance reads frame counts and durations from its sprite, on
 * which it holds a reference, while an ASpriteAnim2 walks its own list of timed frames. Starting
 * an animation resets the counters that Update then advances, and the draw methods only read that
 * state, so drawing more or less often does not change the speed.
 */
#include "ASpriteInstance.h"

#include "ASprite.h"

namespace {

// Loop count given to a queued animation once it takes over. It is counted down like any other.
const int kEndless = 16777215;

} // namespace

ASpriteInstance::ASpriteInstance(ASprite* sprite)
    : m_nCurrentFrame(0)
    , m_nX(0)
    , m_nY(0)
    , m_nAnim(0)
    , m_nFrameTimer(0)
    , m_nRunTimer(0)
    , m_nTotalDuration(0)
    , m_nLoops(0)
    , m_bAchievable(true)
    , m_bHeld(false)
    , m_nFlags(0)
    , m_fScale0(1.f)
    , m_fScale1(1.f)
    , m_nScaleX(100)
    , m_nScaleY(100)
    , m_nNextAnim(-1)
    , m_fSpeed(1.f)
    , m_bPlaying(false)
    , m_bLastFrameReached(false)
    , m_Pos3D(0.f, 0.f, 0.f)
    , m_pSprite(sprite)
{
    if (m_pSprite)
        m_pSprite->grab();
}

ASpriteInstance::~ASpriteInstance()
{
    if (m_pSprite)
        m_pSprite->drop();
}

void ASpriteInstance::SetASprite(ASprite* sprite)
{
    if (!sprite || sprite == m_pSprite)
        return;
    // Grab before drop: the old sprite may hold the last other reference to the new one.
    sprite->grab();
    if (m_pSprite)
        m_pSprite->drop();
    m_pSprite = sprite;
}

int ASpriteInstance::TotalDuration() const
{
    if (!m_pSprite)
        return 0;
    int sum = 0;
    const int frames = m_pSprite->GetAFrames(m_nAnim);
    for (int i = 0; i < frames; ++i)
        sum += m_pSprite->GetAFrameTime(m_nAnim, i);
    return int(float(sum) * m_fSpeed);
}

// `loops` counts the repeats after the first pass: 0 plays once, 1 plays twice. The total is
// computed last because it reads m_nAnim.
void ASpriteInstance::SetAnim(int anim, int loops)
{
    m_nNextAnim = -1;
    m_bPlaying = true;
    m_bHeld = false;
    m_bLastFrameReached = false;
    m_nAnim = anim;
    m_nLoops = loops;
    m_nCurrentFrame = 0;
    m_nFrameTimer = 0;
    m_nRunTimer = 0;
    m_nTotalDuration = TotalDuration();
}

void ASpriteInstance::StartAnim(ASprite* sprite, int anim, int x, int y, int loops)
{
    if (!sprite)
        return;
    m_nCurrentFrame = 0;
    m_nFrameTimer = 0;
    m_nRunTimer = 0;
    m_nNextAnim = -1;
    SetASprite(sprite);
    m_nAnim = anim;
    m_nX = x;
    m_nY = y;
    m_nLoops = loops;
    m_bPlaying = true;
}

void ASpriteInstance::SetPosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

void ASpriteInstance::SetAchievable(bool achievable) { m_bAchievable = achievable; }

void ASpriteInstance::Stop()
{
    m_nCurrentFrame = 0;
    m_nFrameTimer = 0;
    m_nRunTimer = 0;
    m_nNextAnim = -1;
}

// The loop count drops below zero when the last pass ends, which tells a finished animation from
// one that has just started.
bool ASpriteInstance::IsAnimOver() const { return m_nLoops < 0 && m_nCurrentFrame == 0 && m_nFrameTimer == 0; }

// Ignores the loop count, so this also holds right after SetAnim and at the start of each repeat.
bool ASpriteInstance::IsAnimOver2() const { return m_nCurrentFrame == 0 && m_nFrameTimer == 0; }

void ASpriteInstance::Update()
{
    if (!m_pSprite || m_nAnim < 0)
        return;
    const float d = float(m_pSprite->GetAFrameTime(m_nAnim, m_nCurrentFrame)) * m_fSpeed;
    // A zero duration, which the sprite also reports for an index outside its table, freezes the
    // animation here.
    if (d == 0.f)
        return;
    const int last = m_pSprite->GetAFrames(m_nAnim) - 1;
    if (m_nCurrentFrame == last)
        m_bLastFrameReached = true;
    // Holding on the last frame comes before the timers, so neither a repeat nor a queued
    // animation can begin.
    if (!m_bAchievable && m_nCurrentFrame == last) {
        m_bHeld = true;
        return;
    }
    ++m_nFrameTimer;
    ++m_nRunTimer;
    // With a duration of 3 and speed 1.5, d is 4.5 and the frame changes on the fifth tick.
    if (d > float(m_nFrameTimer))
        return;
    m_nFrameTimer = 0;
    if (++m_nCurrentFrame <= last)
        return;
    // A queued animation starts at the end of the current pass, even if repeats remain.
    if (m_nNextAnim >= 0) {
        m_nAnim = m_nNextAnim;
        m_nNextAnim = -1;
        m_bPlaying = true;
        m_nLoops = kEndless;
        m_nCurrentFrame = 0;
        m_bHeld = false;
        m_nRunTimer = 0;
        m_bLastFrameReached = false;
        m_nTotalDuration = TotalDuration();
        return;
    }
    if (--m_nLoops < 0) {
        m_nNextAnim = -1;
        m_bPlaying = false;
        m_nCurrentFrame = 0;
        m_nFrameTimer = 0;
        m_nRunTimer = 0;
        m_bLastFrameReached = true;
        return;
    }
    m_nCurrentFrame = 0;
    m_nRunTimer = 0;
    m_nNextAnim = -1;
}

void ASpriteInstance::Draw(EXT_DRAW_INFO* info)
{
    if (!m_pSprite || m_nAnim < 0)
        return;
    m_pSprite->PaintAFrame(m_nAnim, m_nCurrentFrame, m_nX, m_nY, m_nFlags, 0, 0, 255, 0, m_nScaleX, m_nScaleY, info);
}

void ASpriteInstance::Draw3D(const zoz::core::vector3d<float>&, float scaleX, float scaleY, int flags,
                             bool faceCamera)
{
    if (!m_pSprite || m_nAnim < 0)
        return;
    m_pSprite->PaintAFrame3D(m_nAnim, m_nCurrentFrame, m_Pos3D, flags, faceCamera, scaleX, scaleY);
}

// ---------------------------------------------------------------------------

ASpriteAnim2::ASpriteAnim2(ASprite* sprite) : m_pSprite(sprite), m_nCurrent(0), m_bWrapped(false) {}

ASpriteAnim2::~ASpriteAnim2() = default;

void ASpriteAnim2::AddFrame(_frameInfo frame) { m_Frames.push_back(frame); }

void ASpriteAnim2::Update()
{
    m_bWrapped = false;
    if (m_Frames.empty())
        return;
    _frameInfo* current = &m_Frames[m_nCurrent];
    // Tested before counting, so a frame of duration 3 lasts three updates and the fourth moves
    // on. A frame of duration 0 still gets one.
    if (current->elapsed >= current->duration) {
        current->elapsed = 0;
        if (++m_nCurrent >= m_Frames.size()) {
            m_nCurrent = 0;
            m_bWrapped = true;
        }
        // The tick belongs to the frame just entered, so the pointer must follow the index.
        current = &m_Frames[m_nCurrent];
    }
    ++current->elapsed;
}

void ASpriteAnim2::Draw()
{
    if (m_Frames.empty() || !m_pSprite)
        return;
    const _frameInfo& f = m_Frames[m_nCurrent];
    EXT_DRAW_INFO turn;
    turn.angle = f.angle;
    // A frame outside the sprite's table has a count of 0 and paints nothing.
    const int count = m_pSprite->GetFModuleCount(f.frame);
    for (int i = 0; i < count; ++i)
        m_pSprite->PaintFModule(f.frame, i, f.x, f.y, 0, 0, 0, f.alpha, 0, f.scaleX, f.scaleY,
                                f.angle != 0 ? &turn : nullptr);
}
