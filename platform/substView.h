#pragma once

// The overlay over the intro movie: one subtitle line (a white label over a
// black shadow label), a skip button and a subtitle switch. The buttons stay
// invisible until the player taps the screen and fade out by themselves.

#include "RunLoop.h"
#include "UIButton.h"
#include "UILabel.h"
#include "UIView.h"

#include <memory>
#include <string>
#include <vector>

class substView : public host::UIView {
public:
    /// Builds the overlay (the GL view passes 0, 0, 320, 480).
    explicit substView(host::CGRect frame);
    ~substView() override;

    void touchesBeganWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override;
    void touchesEndedWithEvent(const host::UITouchSet& touches, host::UIEvent* event) override;

    /// One tick of a buttons' fade timer.
    void FadebuttonOnTime(const host::NSTimerRef& timer);
    void SkipButtonTapped();
    void SubtitleButtonTapped();
    /// Shows a line: white text over its shadow of the given alpha.
    void SetSubstTextAlpha(const std::string& text, float alpha);

    host::UIButton* skipBtn() const { return m_skipBtn; }
    host::UIButton* subtitleBtn() const { return m_subtitleBtn; }

    host::UILabel* m_label = nullptr;
    host::UILabel* m_shadowLabel = nullptr;
    host::UIButton* m_skipBtn = nullptr;
    host::UIButton* m_subtitleBtn = nullptr;
    /// Fade ticks since the buttons were shown.
    int m_functionTimes = 0;

private:
    /// Shows the tap anywhere on the overlay: shows or hides the buttons.
    void toggleButtons();

    std::unique_ptr<host::UILabel> m_ownedLabel, m_ownedShadow;
    std::unique_ptr<host::UIButton> m_ownedSkip, m_ownedSubtitle;
    /// Fade timers still running; stopped when the overlay goes.
    std::vector<host::NSTimerRef> m_fadeTimers;
    host::UIButton* m_tracked = nullptr;
};
