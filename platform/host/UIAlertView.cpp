/*
 * Shows one alert at a time and keeps a history of those shown. The static functions own the
 * visible alert through s_visible, while the window gets just a plain pointer to it, so removal
 * from the window has to come before destruction. Showing an alert logs and records it, dismisses
 * the previous one and attaches the new one; a touch ending on it leads back to dismissVisible.
 */
#include "UIAlertView.h"

#include "HostLog.h"

namespace host {

namespace {

std::unique_ptr<UIAlertView> s_visible;

std::vector<UIAlertView::Record>& records()
{
    static std::vector<UIAlertView::Record> list;
    return list;
}

} // namespace

UIAlertView::UIAlertView(const std::string& title, const std::string& message, const std::string& cancelButtonTitle)
    : UIView(CGRectMake(0, 0, kViewWidth, kViewHeight)), m_title(title),
      m_message(new UILabel(CGRectMake(0, 0, 460, 40))), m_button(new UILabel(CGRectMake(0, 0, 460, 30)))
{
    setOpaque(false);
    // The lines read across the landscape screen, in its middle.
    for (UILabel* label : {m_message.get(), m_button.get()}) {
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setTextColor(UIColor::whiteColor());
        // A quarter turn, so the lines run along the view's y axis.
        label->setTransformRotation(1.5707963f);
        addSubview(label);
    }
    m_message->setSystemFontOfSize(11);
    m_message->setText(message);
    // With the turn, the 40-high message covers x 155 to 195 and the 30-high button 120 to 150, so
    // they do not overlap; y 240 centres both lengthwise.
    m_message->setCenter(CGPoint{175, 240});
    m_button->setSystemFontOfSize(15);
    m_button->setText(cancelButtonTitle);
    m_button->setCenter(CGPoint{135, 240});
}

UIAlertView::~UIAlertView() = default;

void UIAlertView::show(std::unique_ptr<UIAlertView> alert)
{
    logf(LOG_WARNING, "alert: %s", alert->message().c_str());
    // The texts are copied, because the history outlives the alert; this must happen before the
    // move below empties `alert`.
    records().push_back(Record{alert->m_title, alert->message(), alert->cancelButtonTitle()});
    dismissVisible();
    s_visible = std::move(alert);
    // Without a key window the alert is still recorded and returned by visibleAlert(), just not
    // attached to anything.
    if (UIWindow* window = UIWindow::keyWindow())
        window->addSubview(s_visible.get());
}

UIAlertView* UIAlertView::visibleAlert()
{
    return s_visible.get();
}

void UIAlertView::dismissVisible()
{
    if (s_visible)
        s_visible->removeFromSuperview();
    s_visible.reset();
}

const std::vector<UIAlertView::Record>& UIAlertView::history()
{
    return records();
}

void UIAlertView::clearHistory()
{
    records().clear();
}

void UIAlertView::touchesEndedWithEvent(const UITouchSet&, UIEvent*)
{
    // An alert that is not the shown one must not dismiss another. The call destroys this object,
    // so nothing may use its members afterwards.
    if (s_visible.get() == this)
        dismissVisible();
}

} // namespace host
