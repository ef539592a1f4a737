#include "substView.h"

#include "CDevice.h"
#include "CGame.h"
#include "HostLog.h"
#include "MoviePlayback.h"
#include "VideoSubtitles.h"

#include <cstring>

namespace {

const float kQuarterTurn = 1.5707963f;
const char* const kButtonImage = "buttonImage.png";

/// Places a view turned by a quarter so that the box it covers is `box`.
void setTurnedFrame(host::UIView* view, host::CGRect box)
{
    float cx = box.origin.x + box.size.width / 2, cy = box.origin.y + box.size.height / 2;
    view->setFrame(host::CGRectMake(cx - box.size.height / 2, cy - box.size.width / 2, box.size.height, box.size.width));
}

bool deviceLanguageIsEnglish()
{
    CGame* game = CGame::GetGame();
    return game && game->m_pDevice && std::strcmp(game->m_pDevice->m_szLanguage, "en") == 0;
}

} // namespace

substView::substView(host::CGRect frame) : host::UIView(frame)
{
    m_functionTimes = 0;
    setBackgroundColor(host::UIColor::clearColor());
    setOpaque(false);
    host::logf(host::LOG_DEBUG, "In alloc!!!");

    m_ownedShadow.reset(new host::UILabel(host::CGRectMake(0, 40, 320, 40)));
    m_ownedLabel.reset(new host::UILabel(host::CGRectMake(0, 40, 320, 40)));
    m_shadowLabel = m_ownedShadow.get();
    m_label = m_ownedLabel.get();

    m_ownedSkip.reset(new host::UIButton(host::CGRectMake(260, 30, 70, 40)));
    m_skipBtn = m_ownedSkip.get();
    m_skipBtn->setBoldSystemFontOfSize(10);
    m_skipBtn->setTitle(" skip");
    m_skipBtn->setImageName(kButtonImage);
    m_skipBtn->setTouchUpInsideAction([this] { SkipButtonTapped(); });
    m_skipBtn->setExclusiveTouch(true);
    m_skipBtn->setAlpha(0.0f);
    addSubview(m_skipBtn);

    m_ownedSubtitle.reset(new host::UIButton(host::CGRectMake(245, 100, 100, 40)));
    m_subtitleBtn = m_ownedSubtitle.get();
    m_subtitleBtn->setBoldSystemFontOfSize(10);
    if (deviceLanguageIsEnglish()) {
        gDisplaySubtitle = false;
        m_subtitleBtn->setTitle(" subtitle: off");
    } else {
        m_subtitleBtn->setTitle(" subtitle: on");
    }
    m_subtitleBtn->setImageName(kButtonImage);
    m_subtitleBtn->setTouchUpInsideAction([this] { SubtitleButtonTapped(); });
    m_subtitleBtn->setExclusiveTouch(true);
    m_subtitleBtn->setAlpha(0.0f);
    addSubview(m_subtitleBtn);

    // The line reads across the landscape screen: everything turns a quarter.
    for (host::UIView* v : {static_cast<host::UIView*>(m_label), static_cast<host::UIView*>(m_shadowLabel),
                            static_cast<host::UIView*>(m_skipBtn), static_cast<host::UIView*>(m_subtitleBtn)})
        v->setTransformRotation(v->transformAngle() + kQuarterTurn);

    setTurnedFrame(m_label, host::CGRectMake(20, 20, 120, 450));
    m_label->setTextAlignment(host::NSTextAlignmentCenter);
    m_label->setText("");
    m_label->setSystemFontOfSize(15);
    m_label->setTextColor(host::UIColor{1, 1, 1, 1});
    m_label->setBackgroundColor(host::UIColor::clearColor());

    setTurnedFrame(m_shadowLabel, host::CGRectMake(18, 22, 120, 450));
    m_shadowLabel->setTextAlignment(host::NSTextAlignmentCenter);
    m_shadowLabel->setText(m_label->text());
    m_shadowLabel->setSystemFontOfSize(m_label->fontSize());
    m_shadowLabel->setTextColor(host::UIColor{0, 0, 0, 1});
    m_shadowLabel->setBackgroundColor(m_label->backgroundColor());

    addSubview(m_shadowLabel);
    addSubview(m_label);
}

substView::~substView()
{
    host::logf(host::LOG_DEBUG, "In DE-alloc!!!");
    for (const host::NSTimerRef& timer : m_fadeTimers)
        timer->invalidate();
    for (host::UIView* v : {static_cast<host::UIView*>(m_skipBtn), static_cast<host::UIView*>(m_subtitleBtn),
                            static_cast<host::UIView*>(m_label), static_cast<host::UIView*>(m_shadowLabel)})
        if (v && v->superview())
            v->removeFromSuperview();
    m_skipBtn = m_subtitleBtn = nullptr;
    m_label = m_shadowLabel = nullptr;
}

void substView::touchesBeganWithEvent(const host::UITouchSet& touches, host::UIEvent*)
{
    for (host::UITouch* touch : touches) {
        host::CGPoint p = touch->locationInView(this);
        // A touch on a shown button belongs to the button.
        for (host::UIButton* b : {m_skipBtn, m_subtitleBtn}) {
            if (b && b->hitTest(p)) {
                m_tracked = b;
                return;
            }
        }
        toggleButtons();
        return;
    }
}

void substView::touchesEndedWithEvent(const host::UITouchSet& touches, host::UIEvent*)
{
    host::UIButton* tracked = m_tracked;
    m_tracked = nullptr;
    for (host::UITouch* touch : touches) {
        if (tracked && tracked->hitTest(touch->locationInView(this))) {
            tracked->sendTouchUpInside();
            return;
        }
    }
}

void substView::toggleButtons()
{
    if (!m_skipBtn)
        return;
    if (m_skipBtn->alpha() == 0.0f) {
        for (host::UIButton* b : {m_skipBtn, m_subtitleBtn}) {
            b->setAlpha(1.0f);
            b->setEnabled(true);
        }
        m_functionTimes = 0;
        // An earlier fade timer goes on too: both tick the same counter.
        auto self = std::make_shared<std::weak_ptr<host::NSTimer>>();
        host::NSTimerRef timer = host::NSTimer::scheduledTimerWithTimeInterval(
            0.03,
            [this, self] {
                if (host::NSTimerRef t = self->lock())
                    FadebuttonOnTime(t);
            },
            true);
        *self = timer;
        m_fadeTimers.push_back(timer);
    } else {
        for (host::UIButton* b : {m_skipBtn, m_subtitleBtn}) {
            b->setAlpha(0.0f);
            b->setEnabled(false);
        }
    }
}

void substView::FadebuttonOnTime(const host::NSTimerRef& timer)
{
    m_functionTimes += 1;
    if (m_functionTimes <= 59)
        return;
    for (host::UIButton* b : {m_skipBtn, m_subtitleBtn})
        b->setAlpha(static_cast<float>(static_cast<double>(b->alpha()) - 0.03));
    if (m_skipBtn->alpha() <= 0.0f) {
        for (host::UIButton* b : {m_skipBtn, m_subtitleBtn}) {
            b->setAlpha(0.0f);
            b->setEnabled(false);
        }
        timer->invalidate();
    }
}

void substView::SkipButtonTapped()
{
    StopMovie();
}

void substView::SubtitleButtonTapped()
{
    gDisplaySubtitle = !gDisplaySubtitle;
    m_subtitleBtn->setTitle(gDisplaySubtitle ? "subtitle: on" : "subtitle: off");
    VideoSubtitles_SetVisible(gDisplaySubtitle);
}

void substView::SetSubstTextAlpha(const std::string& text, float alpha)
{
    // The label keeps its place; the shadow lies 2 points off it.
    host::CGPoint c = m_label->center();
    m_shadowLabel->setCenter(host::CGPoint{c.x - 2, c.y + 2});
    m_label->setTextColor(host::UIColor{1, 1, 1, 1});
    m_label->setText(text);
    m_shadowLabel->setTextColor(host::UIColor{0, 0, 0, alpha});
    m_shadowLabel->setText(text);
}
