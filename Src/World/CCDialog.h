#pragma once

// The talking box of a stage: a window animation in the lower left of the
// screen with the speaker's portrait and up to three lines of a localized
// text, page by page. Pages advance after timed intervals or on request, but
// never while the speaker's voice line still plays; after the last page the
// box closes (with its closing animation when asked) and reports finished.

class ASprite;
class ASpriteInstance;
class CGame;
class StringManager;

/// The speaker kind: selects the portrait (0 to 15; 16 and above none).
typedef int DIALOG_ACTOR_TYPE;

class CCDialog {
public:
    static constexpr int TEXT_CAPACITY = 512;
    static constexpr int PAGE_TIME_COUNT = 5;
    static constexpr int LINES_PER_PAGE = 3;
    static constexpr int WRAP_WIDTH = 300;
    static constexpr int SPRITE_ID = 15;
    static constexpr int ANIM_OPEN = 4;
    static constexpr int ANIM_CLOSE = 5;

    /// Takes the game's string manager and sprite 15 when they exist.
    CCDialog();
    virtual ~CCDialog();
    CCDialog(const CCDialog&) = delete;
    CCDialog& operator=(const CCDialog&) = delete;

    void Initialize();
    /// Opens a dialogue on a localized text; a text longer than 511
    /// characters is cut there.
    void SetDialogInfo(int textId, DIALOG_ACTOR_TYPE speaker, int fontSlot, bool openAnim, bool closeAnim);
    /// The five page times in ms; 0 never advances by itself.
    void SetTime(int t0, int t1, int t2, int t3, int t4);
    void ClearTime();
    void NextPage();
    /// Closes at once and reports finished.
    void DialogExit();
    /// Once per frame, with the frame's duration in ms.
    void Update(float frameTimeMs);
    void Update();
    void Render();
    void RenderWindow();

    /// The portrait of a speaker kind: sprite frame and position; false for none.
    static bool Portrait(DIALOG_ACTOR_TYPE speaker, int& frame, int& x, int& y);

    ASprite* m_pSprite = nullptr;
    CGame* m_pGame = nullptr;
    ASpriteInstance* m_pWindow = nullptr;
    StringManager* m_pStringManager = nullptr;
    int m_nTextId = -1;
    int m_nFontSlot = 0;
    int m_nLineCount = 0;
    /// First line of the page shown.
    int m_nPageStart = 0;
    wchar_t m_Text[TEXT_CAPACITY] = {};
    DIALOG_ACTOR_TYPE m_eSpeaker = 0;
    unsigned char m_bClosing = 0;
    unsigned char m_bOpening = 0;
    unsigned char m_bTextVisible = 0;
    unsigned char m_bOpenAnim = 0;
    unsigned char m_bCloseAnim = 0;
    unsigned char m_bFinished = 0;
    /// The first line the last drawing did not reach.
    int m_nNextPageStart = LINES_PER_PAGE;
    float m_fPageTimes[PAGE_TIME_COUNT] = {};
    float m_fPageTimer = 0.0f;
    int m_nPageTimeIndex = 0;
    unsigned char m_bAdvanceRequested = 0;

protected:
    /// The speaker's voice line still plays.
    virtual bool IsVoicePlaying() const;
    /// The window animation has ended or holds its last frame (true when
    /// there is no window to play).
    virtual bool IsWindowAnimOver() const;

private:
    /// Carries out an advance; false while the voice holds it back.
    bool Advance();
};
