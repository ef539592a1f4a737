#pragma once

// Text labels that the game lays over its GL view, made by the platform
// layer. The game describes each view when it makes it and afterwards only
// moves, shows, hides and fills it. Without a platform layer (or before the
// GL view exists) nothing is shown.

/// How a view is made: its frame in its superview's points, a turn about its
/// centre, clipping, visibility and, for a text label, its text style.
struct PlatformLabelDesc {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    /// Turn in radians about the view's centre.
    float angle = 0.0f;
    /// Cut subviews to the view's bounds.
    bool clips = false;
    bool hidden = false;
    bool opaque = true;
    /// Colours as 0xRRGGBBAA.
    unsigned backgroundColor = 0x00000000u;
    /// A text label rather than a plain view.
    bool label = false;
    unsigned textColor = 0xFFFFFFFFu;
    /// Size of the system font, in points.
    float fontSize = 0.0f;
    /// 0 left, 1 centre, 2 right.
    int alignment = 0;
};

/// One view or text label; deleting it releases it.
class PlatformLabel {
public:
    virtual ~PlatformLabel() = default;
    virtual void SetHidden(bool hidden) = 0;
    /// Sets a label's text (UTF-8); a plain view ignores it.
    virtual void SetText(const char* utf8) = 0;
    virtual float CenterX() const = 0;
    virtual float CenterY() const = 0;
    /// Moves the view so that its centre is at (x, y); the size stays.
    virtual void SetCenter(float x, float y) = 0;
    /// Puts `view` on top of this view's subviews.
    virtual void AddSubview(PlatformLabel* view) = 0;
    virtual void RemoveFromSuperview() = 0;
};

class PlatformLabels {
public:
    virtual ~PlatformLabels() = default;
    virtual PlatformLabel* CreateView(const PlatformLabelDesc& desc) = 0;
    /// Puts `view` on top of the GL view's subviews; false when there is no GL view.
    virtual bool AddToGLView(PlatformLabel* view) = 0;
};

/// The platform layer installs its maker before the game starts; null removes it.
void SetPlatformLabels(PlatformLabels* labels);
PlatformLabels* GetPlatformLabels();
