/*
 * Runs a talk box whose logic and drawing depend on each other. SetDialogInfo copies and wraps a
 * text and resets the flags, Update advances the window animation, the page timer and any waiting
 * request, and Render draws window, portrait and one page. Render also stores the line where the
 * next page begins, and Advance compares it with the wrapped line count to choose between turning
 * the page and closing. Closing ends in m_bFinished, which the owner can poll.
 */
#include "CCDialog.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "StringManager.h"

#include <cwchar>

namespace {

// Loop count that plays a window animation once and holds it.
const int kHoldLoops = 16777215;

struct PortraitEntry {
    int frame, x, y;
};

// The row number is the speaker kind, so rows must keep their order: speaker 0 gives frame 29 at
// (42, 290), speaker 15 gives frame 47 at (35, 297).
const PortraitEntry kPortraits[] = {
    {29, 42, 290}, {28, 42, 290}, {30, 42, 290}, {31, 42, 290}, {37, 42, 290}, {36, 42, 290},
    {34, 42, 290}, {33, 42, 290}, {32, 42, 290}, {35, 42, 290}, {56, 42, 290}, {57, 42, 290},
    {58, 42, 290}, {44, 42, 290}, {45, 42, 290}, {47, 35, 297},
};

} // namespace

CCDialog::CCDialog()
{
    Initialize();
}

CCDialog::~CCDialog()
{
    delete m_pWindow;
}

void CCDialog::Initialize()
{
    m_pGame = CGame::GetGame();
    if (m_pGame) {
        m_pStringManager = m_pGame->m_pStringManager;
        m_pSprite = m_pGame->GetSprite(SPRITE_ID);
    }
    // Initialize may run again: the old window is freed first, and on the first run the pointer is
    // still null, so the delete does nothing.
    delete m_pWindow;
    m_pWindow = new ASpriteInstance(m_pSprite);
    m_pWindow->SetPosition(10, 320);
}

bool CCDialog::Portrait(DIALOG_ACTOR_TYPE speaker, int& frame, int& x, int& y)
{
    // The speaker is a plain int, so both ends are checked; on false the three outputs keep their
    // values.
    if (speaker < 0 || speaker >= (int)(sizeof kPortraits / sizeof kPortraits[0]))
        return false;
    frame = kPortraits[speaker].frame;
    x = kPortraits[speaker].x;
    y = kPortraits[speaker].y;
    return true;
}

void CCDialog::SetDialogInfo(int textId, DIALOG_ACTOR_TYPE speaker, int fontSlot, bool openAnim, bool closeAnim)
{
    m_nPageStart = 0;
    m_nFontSlot = fontSlot;
    m_eSpeaker = speaker;
    m_nTextId = textId;
    m_bOpenAnim = openAnim;
    m_bCloseAnim = closeAnim;
    // Copied bounded: a longer text is cut at the last character that fits.
    m_Text[0] = 0;
    if (m_pStringManager)
        if (const wchar_t* text = m_pStringManager->GetString(textId)) {
            std::wcsncpy(m_Text, text, TEXT_CAPACITY - 1);
            // wcsncpy writes no terminator when the text has 511 characters or more, so the last
            // element is set by hand.
            m_Text[TEXT_CAPACITY - 1] = 0;
        }
    m_nLineCount = 0;
    if (m_pStringManager) {
        // The text is wrapped at the same width that Render passes to DrawPage, so line count and
        // page starts count the same lines.
        m_pStringManager->LoadFont(fontSlot);
        if (ASprite* font = m_pStringManager->GetFont(fontSlot))
            m_nLineCount = font->WrapText(m_Text, WRAP_WIDTH);
    }
    if (openAnim && m_pWindow) {
        m_pWindow->SetAnim(ANIM_OPEN, kHoldLoops);
        m_pWindow->SetAchievable(false);
    }
    // Set even without an opening animation; Update clears it once the window counts as over.
    m_bOpening = 1;
    m_bTextVisible = 1;
    m_bClosing = 0;
    m_bFinished = 0;
    m_fPageTimer = 0.0f;
    // The page times themselves are not touched here, so those set before this call still apply.
    m_nPageTimeIndex = 0;
    m_bAdvanceRequested = 0;
}

void CCDialog::SetTime(int t0, int t1, int t2, int t3, int t4)
{
    const int times[PAGE_TIME_COUNT] = {t0, t1, t2, t3, t4};
    for (int i = 0; i < PAGE_TIME_COUNT; ++i)
        m_fPageTimes[i] = (float)times[i];
}

void CCDialog::ClearTime()
{
    for (float& t : m_fPageTimes)
        t = 0.0f;
}

void CCDialog::DialogExit()
{
    m_nPageStart = 0;
    m_bClosing = 0;
    m_bTextVisible = 0;
    m_bFinished = 1;
}

bool CCDialog::IsVoicePlaying() const
{
    CPellixManager* pellix = CPellixManager::GetPellix();
    return pellix && pellix->IsVoicePlaying();
}

bool CCDialog::IsWindowAnimOver() const
{
    // The opening and closing animations hold their last frame, and a held
    // animation never reports itself over: holding it counts as its end,
    // else the box would never show its text nor finish. An animation the
    // sprite lacks has nothing to play.
    return !m_pWindow || !m_pSprite || m_pWindow->IsAnimOver() || m_pWindow->m_bHeld ||
           m_pSprite->GetAFrames(m_pWindow->m_nAnim) <= 0;
}

bool CCDialog::Advance()
{
    // With 7 wrapped lines, a next start of 3 or 6 turns the page, and 7 goes on to closing.
    if (m_nNextPageStart < m_nLineCount) {
        m_nPageStart = m_nNextPageStart;
    } else {
        // The voice holds back only the closing, not a page turn. A waiting request stays set, so
        // Update tries again each frame until the voice ends.
        if (IsVoicePlaying())
            return false;
        if (IsWindowAnimOver()) {
            if (m_bCloseAnim && m_pWindow) {
                m_pWindow->SetAnim(ANIM_CLOSE, kHoldLoops);
                m_bClosing = 1;
            } else {
                m_bFinished = 1;
            }
            // Drops the remaining page times, so that no timed advance arrives while the box
            // closes.
            ClearTime();
        } else {
            m_nPageStart = m_nNextPageStart;
        }
    }
    m_bAdvanceRequested = 0;
    return true;
}

void CCDialog::NextPage()
{
    Advance();
}

void CCDialog::Update()
{
    float frameTime = 0.0f;
    if (m_pGame && m_pGame->m_pGamePlay)
        frameTime = (float)m_pGame->m_pGamePlay->m_nFrameTime;
    Update(frameTime);
}

void CCDialog::Update(float frameTimeMs)
{
    if (m_pWindow)
        m_pWindow->Update();
    m_fPageTimer += frameTimeMs;
    // The timed advances walk through the five page times and then stop.
    if (m_nPageTimeIndex < PAGE_TIME_COUNT) {
        float& pageTime = m_fPageTimes[m_nPageTimeIndex];
        // A time of 0 also blocks the times after it, as the index moves only when a time fires:
        // with 2000, 0, 3000 the third is never reached. At 33 ms a frame, 2000 fires on frame 61
        // (2013 ms), and the extra 13 ms are dropped.
        if (pageTime != 0.0f && m_fPageTimer > pageTime) {
            m_bAdvanceRequested = 1;
            pageTime = 0.0f;
            ++m_nPageTimeIndex;
            m_fPageTimer = 0.0f;
        }
    }
    if (m_bAdvanceRequested)
        Advance();
    if (m_bOpening && IsWindowAnimOver())
        m_bOpening = 0;
    // If the sprite lacks the closing animation this is true at once, and the dialogue finishes in
    // the same Update that began closing.
    if (m_bClosing && IsWindowAnimOver()) {
        m_bClosing = 0;
        m_bTextVisible = 0;
        m_bFinished = 1;
    }
}

void CCDialog::RenderWindow()
{
    if (m_pWindow && m_pSprite)
        m_pWindow->Draw(nullptr);
}

void CCDialog::Render()
{
    RenderWindow();
    int frame = 0, x = 0, y = 0;
    if (m_pSprite && m_pWindow && m_bTextVisible && Portrait(m_eSpeaker, frame, x, y)) {
        const int anim = m_pWindow->m_nAnim, at = m_pWindow->m_nCurrentFrame;
        // The portrait waits until the opening window reaches frame 2 and goes after frame 3 of
        // the closing one.
        if ((anim == ANIM_OPEN && at >= 2) || (anim == ANIM_CLOSE && at <= 3))
            for (int i = 0; i < m_pSprite->GetFModuleCount(frame); ++i)
                m_pSprite->PaintFModule(frame, i, x, y, 0, 0, 0, 255, 0, 100, 100, nullptr);
    }
    if (IsWindowAnimOver() && m_bTextVisible && m_pStringManager)
        m_nNextPageStart = m_pStringManager->DrawPage(m_nFontSlot, m_Text, 120, 250, m_nPageStart, LINES_PER_PAGE, -1,
                                                      4, WRAP_WIDTH, -1, false, true, true);
}
