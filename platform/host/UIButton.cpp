/*
 * Keeps a title label stretched over the button and runs the stored action on request; hitTest
 * applies the hidden, alpha, enabled and bounds checks, which sendTouchUpInside does not repeat.
 */
#include "UIButton.h"

namespace host {

UIButton::UIButton(CGRect frame) : UIView(frame), m_title(new UILabel(CGRectMake(0, 0, frame.size.width, frame.size.height)))
{
    setOpaque(false);
    m_title->setTextAlignment(NSTextAlignmentCenter);
    m_title->setTextColor(UIColor::whiteColor());
    addSubview(m_title.get());
}

void UIButton::setFrame(CGRect frame)
{
    UIView::setFrame(frame);
    m_title->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
}

void UIButton::sendTouchUpInside()
{
    if (m_action) {
        // Runs a copy, so an action that replaces m_action does not destroy the function being
        // executed.
        Action action = m_action;
        action();
    }
}

bool UIButton::hitTest(CGPoint inSuperview) const
{
    if (isHidden() || alpha() <= 0.0f || !m_enabled)
        return false;
    return pointInside(convertPointFromSuperview(inSuperview));
}

} // namespace host
