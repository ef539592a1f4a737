#pragma once

// Views and the window, in the shape the GL view, the promotion view and the
// labels over the GL view expect: a rectangle in portrait points, a hidden
// flag, a transform that is the identity or a turn about the view's centre,
// clipping of subviews, a background colour, a drawable layer, layout, and
// touch callbacks. Views do not own each other: whoever creates a view keeps
// it.

#include "EAGLContext.h"
#include "HostTypes.h"
#include "UITouch.h"

#include <vector>

namespace host {

class UIWindow;

/// A colour with components from 0 to 1.
struct UIColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    static UIColor clearColor() { return {}; }
    static UIColor whiteColor() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    bool operator==(const UIColor& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
};

class UIView {
public:
    explicit UIView(CGRect frame = CGRectMake(0, 0, kViewWidth, kViewHeight));
    virtual ~UIView();
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    CGRect bounds() const { return m_bounds; }
    void setBounds(CGRect bounds) { m_bounds = bounds; }
    /// The rectangle the view covers in its superview: with a turn, the box
    /// around the turned bounds.
    CGRect frame() const;
    /// Places and sizes the view (meant for a view without a turn).
    void setFrame(CGRect frame);
    CGPoint center() const;
    /// Moves the view so that its centre is at `center`; the size stays.
    void setCenter(CGPoint center);

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    /// Opacity from 0 to 1; a view at 0 is not drawn and takes no touches.
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = alpha; }

    bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouch = enabled; }

    /// The view's transform: the identity, or a turn of `angle` radians
    /// about its centre (positive turns from +x towards +y, y down).
    void setTransformIdentity() { m_angle = 0.0f; }
    void setTransformRotation(float angle) { m_angle = angle; }
    bool isTransformIdentity() const { return m_angle == 0.0f; }
    float transformAngle() const { return m_angle; }

    /// Whether subviews are cut to the view's bounds.
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips) { m_clipsToBounds = clips; }
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    UIColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(UIColor color) { m_backgroundColor = color; }

    CAEAGLLayer* layer() { return &m_layer; }
    const CAEAGLLayer* layer() const { return &m_layer; }

    /// A point of the superview in this view's own points (through its turn).
    CGPoint convertPointFromSuperview(CGPoint point) const;
    /// Whether a point of the view's own points lies in its bounds.
    bool pointInside(CGPoint point) const;

    UIView* superview() const { return m_superview; }
    /// The window the view is in, or null.
    UIWindow* window() const;
    const std::vector<UIView*>& subviews() const { return m_subviews; }
    /// Puts `view` on top of this view's subviews (taking it from its old superview).
    void addSubview(UIView* view);
    void removeFromSuperview();

    /// Lays the view out again on the next pass of the run loop.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    /// Runs a pending layout of this view and its subviews.
    void layoutIfNeeded();

    virtual void layoutSubviews() {}

    virtual void touchesBeganWithEvent(const UITouchSet& touches, UIEvent* event) {}
    virtual void touchesMovedWithEvent(const UITouchSet& touches, UIEvent* event) {}
    virtual void touchesEndedWithEvent(const UITouchSet& touches, UIEvent* event) {}
    virtual void touchesCancelledWithEvent(const UITouchSet& touches, UIEvent* event) {}

private:
    CGRect m_frame;
    CGRect m_bounds;
    bool m_hidden = false;
    float m_alpha = 1.0f;
    bool m_multipleTouch = false;
    float m_angle = 0.0f;
    bool m_clipsToBounds = false;
    bool m_opaque = true;
    UIColor m_backgroundColor;
    bool m_needsLayout = true;
    CAEAGLLayer m_layer;
    UIView* m_superview = nullptr;
    std::vector<UIView*> m_subviews;
};

class UIWindow : public UIView {
public:
    using UIView::UIView;
    ~UIWindow() override;

    /// Makes this the window that receives touches, and shows it.
    void makeKeyAndVisible();
    /// The window that receives touches, or null.
    static UIWindow* keyWindow();

    /// The view that receives touches: the topmost shown subview, or null.
    UIView* touchTarget() const;
};

} // namespace host
