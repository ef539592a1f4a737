#pragma once

// Views and the window, in the shape the GL view and the promotion view
// expect: a rectangle in portrait points, a hidden flag, a transform that is
// either the identity or not, a drawable layer, layout, and touch callbacks.
// Views do not own each other: whoever creates a view keeps it.

#include "EAGLContext.h"
#include "HostTypes.h"
#include "UITouch.h"

#include <vector>

namespace host {

class UIWindow;

class UIView {
public:
    explicit UIView(CGRect frame = CGRectMake(0, 0, kViewWidth, kViewHeight));
    virtual ~UIView();
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    CGRect bounds() const { return m_bounds; }
    void setBounds(CGRect bounds) { m_bounds = bounds; }
    CGRect frame() const { return m_frame; }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

    bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouch = enabled; }

    /// The view's transform: only the identity is ever set.
    void setTransformIdentity() { m_transformIdentity = true; }
    bool isTransformIdentity() const { return m_transformIdentity; }

    CAEAGLLayer* layer() { return &m_layer; }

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
    bool m_multipleTouch = false;
    bool m_transformIdentity = true;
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
