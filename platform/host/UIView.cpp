#include "UIView.h"

#include <algorithm>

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
    for (UIView* child : m_subviews)
        child->m_superview = nullptr;
    removeFromSuperview();
}

UIWindow* UIView::window() const
{
    const UIView* v = this;
    while (v->m_superview)
        v = v->m_superview;
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(v));
}

void UIView::addSubview(UIView* view)
{
    if (!view || view == this)
        return;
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
        m_needsLayout = false;
        layoutSubviews();
    }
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
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        if (!(*it)->isHidden())
            return *it;
    }
    return nullptr;
}

} // namespace host
