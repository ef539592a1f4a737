#pragma once

// Playing sprite animations: ASpriteInstance plays one animation of a
// sprite (with loops and a follow-up animation), one tick per game frame;
// ASpriteAnim2 plays a list of frames built in code.

#include "vector3d.h"

#include <vector>

class ASprite;
struct EXT_DRAW_INFO;

class ASpriteInstance {
public:
    /// Takes a reference on the sprite when it is not null.
    explicit ASpriteInstance(ASprite* sprite);
    ~ASpriteInstance();

    ASpriteInstance(const ASpriteInstance&) = delete;
    ASpriteInstance& operator=(const ASpriteInstance&) = delete;

    void SetASprite(ASprite* sprite);
    /// Starts an animation from its first frame; loops = passes after the first.
    void SetAnim(int anim, int loops);
    void StartAnim(ASprite* sprite, int anim, int x, int y, int loops);
    void SetPosition(int x, int y);
    /// false holds the animation on its last frame.
    void SetAchievable(bool achievable);
    void Stop();
    bool IsAnimOver() const;
    bool IsAnimOver2() const;
    /// One tick.
    void Update();
    void Draw(EXT_DRAW_INFO* info);
    void Draw3D(const zoz::core::vector3d<float>& position, float scaleX, float scaleY, int flags, bool faceCamera);

    int m_nCurrentFrame;
    int m_nX, m_nY;
    /// Negative: none.
    int m_nAnim;
    int m_nFrameTimer;
    int m_nRunTimer;
    int m_nTotalDuration;
    int m_nLoops;
    bool m_bAchievable;
    bool m_bHeld;
    unsigned char m_nFlags;
    float m_fScale0, m_fScale1;
    int m_nScaleX, m_nScaleY;
    /// Animation started when the current one ends; -1 none.
    int m_nNextAnim;
    float m_fSpeed;
    bool m_bPlaying;
    bool m_bLastFrameReached;
    zoz::core::vector3d<float> m_Pos3D;
    ASprite* m_pSprite;

private:
    int TotalDuration() const;
};

/// One frame of a code-built animation.
struct _frameInfo {
    int frame;
    int x, y;
    int scaleX, scaleY;
    int alpha;
    int duration;
    int elapsed;
    /// Degrees; 0 not rotated.
    int angle;
};

class ASpriteAnim2 {
public:
    /// No reference is taken on the sprite.
    explicit ASpriteAnim2(ASprite* sprite);
    ~ASpriteAnim2();

    void AddFrame(_frameInfo frame);
    void Update();
    void Draw();

    ASprite* m_pSprite;
    std::vector<_frameInfo> m_Frames;
    unsigned m_nCurrent;
    /// True for the one update in which the list started over.
    bool m_bWrapped;
};
