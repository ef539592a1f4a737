/*
 * Holds the view tree and the geometry of views that may be turned about their centre. m_frame
 * stores the unturned rectangle; frame() derives the covering box from it, and hit tests turn the
 * point back instead of turning the view. Parent and child pointers are non-owning and are changed
 * in pairs, so neither side outlives the link.
 */
#include "UIView.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
UIWindow* g_keyWindow = nullptr;
} // namespace

UIView::UIView(CGRect frame) : m_frame(frame), m_bounds(CGRectMake(0, 0, frame.size.width, frame.size.height))
{
    m_layer.size = frame.size;
}

UIView::~UIView()
{
    // Unlinks both ways, since children and parent may live on after this view.
    for (UIView* child : m_subviews)
        child->m_superview = nullptr;
    removeFromSuperview();
}

CGRect UIView::frame() const
{
    if (m_angle == 0.0f)
        return m_frame;
    CGPoint c = center();
    // Width and height of the box around the turned rectangle: 320 by 480 at a quarter turn gives
    // 480 by 320 about the same centre.
    float c0 = std::fabs(std::cos(m_angle));
    float s0 = std::fabs(std::sin(m_angle));
    // Rounded so that quarter turns give whole points despite the float turn.
    float w = std::round((m_frame.size.width * c0 + m_frame.size.height * s0) * 1024.0f) / 1024.0f;
    float h = std::round((m_frame.size.width * s0 + m_frame.size.height * c0) * 1024.0f) / 1024.0f;
    return CGRectMake(c.x - w / 2, c.y - h / 2, w, h);
}

void UIView::setFrame(CGRect frame)
{
    m_frame = frame;
    m_bounds.size = frame.size;
    m_layer.size = frame.size;
}

CGPoint UIView::center() const
{
    return CGPoint{m_frame.origin.x + m_frame.size.width / 2, m_frame.origin.y + m_frame.size.height / 2};
}

void UIView::setCenter(CGPoint center)
{
    m_frame.origin.x = center.x - m_frame.size.width / 2;
    m_frame.origin.y = center.y - m_frame.size.height / 2;
}

CGPoint UIView::convertPointFromSuperview(CGPoint p) const
{
    CGPoint c = center();
    float dx = p.x - c.x, dy = p.y - c.y;
    // Turning by the opposite angle undoes the view's turn. For a 100 by 50 view centred at (200,
    // 100) and turned a quarter, the point (200, 140) has dx 0 and dy 40 and maps to (90, 25).
    float a = -m_angle;
    float ca = std::cos(a), sa = std::sin(a);
    CGSize size = m_bounds.size;
    return CGPoint{size.width / 2 + dx * ca - dy * sa, size.height / 2 + dx * sa + dy * ca};
}

bool UIView::pointInside(CGPoint p) const
{
    // The right and bottom edges are outside, so views placed side by side do not both claim a
    // point on their border.
    return p.x >= 0 && p.y >= 0 && p.x < m_bounds.size.width && p.y < m_bounds.size.height;
}

UIWindow* UIView::window() const
{
    const UIView* v = this;
    while (v->m_superview)
        v = v->m_superview;
    // Null when the topmost ancestor is a plain view; a window without a superview yields itself.
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(v));
}

void UIView::addSubview(UIView* view)
{
    if (!view || view == this)
        return;
    // Detaching first prevents a duplicate entry, and adding an existing child again moves it to
    // the top.
    view->removeFromSuperview();
    view->m_superview = this;
    m_subviews.push_back(view);
}

void UIView::removeFromSuperview()
{
    if (!m_superview)
        return;
    auto& siblings = m_superview->m_subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_superview = nullptr;
}

void UIView::setNeedsLayout() { m_needsLayout = true; }

void UIView::layoutIfNeeded()
{
    if (m_needsLayout) {
        // Cleared before the call, so a setNeedsLayout made during layoutSubviews stays pending
        // for a later pass.
        m_needsLayout = false;
        layoutSubviews();
    }
    // Iterates over a copy because a child's layout may add or remove subviews here.
    std::vector<UIView*> children = m_subviews;
    for (UIView* child : children)
        child->layoutIfNeeded();
}

UIWindow::~UIWindow()
{
    if (g_keyWindow == this)
        g_keyWindow = nullptr;
}

void UIWindow::makeKeyAndVisible()
{
    g_keyWindow = this;
    setHidden(false);
}

UIWindow* UIWindow::keyWindow() { return g_keyWindow; }

UIView* UIWindow::touchTarget() const
{
    // Later subviews lie on top, hence the walk from the back.
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        if (!(*it)->isHidden())
            return *it;
    }
    return nullptr;
}

} // namespace host
