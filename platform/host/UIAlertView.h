#pragma once

// An alert over the window: a message and one button. Shown, it lies on top
// of the window and takes the touches; a tap on it dismisses it. Alerts are
// drawn as labels over the picture, turned to the landscape screen.

#include "UILabel.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class UIAlertView : public UIView {
public:
    UIAlertView(const std::string& title, const std::string& message, const std::string& cancelButtonTitle);
    ~UIAlertView() override;

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message->text(); }
    const std::string& cancelButtonTitle() const { return m_button->text(); }

    /// Shows an alert (taking it): on top of the key window until dismissed.
    static void show(std::unique_ptr<UIAlertView> alert);
    /// The alert on screen, or null.
    static UIAlertView* visibleAlert();
    /// Takes the shown alert away.
    static void dismissVisible();
    /// Every alert shown in this run, oldest first: title, message, button.
    struct Record {
        std::string title, message, button;
    };
    static const std::vector<Record>& history();
    static void clearHistory();

    void touchesEndedWithEvent(const UITouchSet& touches, UIEvent* event) override;

private:
    std::string m_title;
    std::unique_ptr<UILabel> m_message;
    std::unique_ptr<UILabel> m_button;
};

/// A turning wheel shown while something loads; here a flag pair.
class UIActivityIndicatorView : public UIView {
public:
    using UIView::UIView;
    void startAnimating() { m_animating = true; }
    void stopAnimating() { m_animating = false; }
    bool isAnimating() const { return m_animating; }

private:
    bool m_animating = false;
};

} // namespace host
