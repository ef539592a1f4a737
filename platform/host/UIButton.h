#pragma once

// A button: a view with a title (a label over the whole button), an image
// name for its normal state, an enabled flag and one action sent when a
// touch that began on it lifts inside it. The overlay that holds a button
// hit-tests its touches (see hitTest).

#include "UILabel.h"

#include <functional>
#include <memory>
#include <string>

namespace host {

class UIButton : public UIView {
public:
    using Action = std::function<void()>;

    explicit UIButton(CGRect frame = CGRectMake(0, 0, 0, 0));

    const std::string& title() const { return m_title->text(); }
    void setTitle(const std::string& title) { m_title->setText(title); }
    UILabel* titleLabel() const { return m_title.get(); }
    const std::string& imageName() const { return m_imageName; }
    void setImageName(const std::string& name) { m_imageName = name; }
    void setBoldSystemFontOfSize(float size) { m_title->setSystemFontOfSize(size); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_exclusiveTouch = exclusive; }
    /// The action of a touch that lifts inside the button.
    void setTouchUpInsideAction(Action action) { m_action = std::move(action); }
    void sendTouchUpInside();

    /// Whether a point of the superview hits the button: shown, visible,
    /// enabled and inside its turned bounds.
    bool hitTest(CGPoint inSuperview) const;

    void setFrame(CGRect frame);

private:
    std::unique_ptr<UILabel> m_title;
    std::string m_imageName;
    bool m_enabled = true;
    bool m_exclusiveTouch = false;
    Action m_action;
};

} // namespace host
