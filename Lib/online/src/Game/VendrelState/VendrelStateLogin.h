#pragma once

// The first online screen, at the bottom of the stack for the whole visit:
// log in (or sign in by itself from the remembered profile), register after
// accepting the general conditions, or ask for a forgotten password. A login
// runs a fixed chain of requests (terms when they changed, attention text,
// friend and message counts, trophy upload, user info, own avatar,
// advertisement), then the chat login, then the main menu comes up.

#include "TrophyInfo.h"
#include "VendrelState.h"

#include <cstdint>

class VendrelStateLogin : public VendrelState {
public:
    enum OnlineSubState {
        SUB_NONE = 0,
        SUB_LOGIN = 1,
        SUB_REGISTER = 2,
        SUB_FORGET = 3,
        SUB_WAIT = 4,
        SUB_PROTOCOL = 5,
        SUB_MESSAGE = 6,
    };
    /// Item ids of the pages.
    enum {
        kItemLogin = 256,
        kItemForget = 257,
        kItemRegister = 258,
        kItemUserEntry = 259,
        kItemPasswordEntry = 260,
        kItemRememberMe = 261,
        kItemSubmitRegistration = 512,
        kItemRegisterUser = 513,
        kItemRegisterEmail = 514,
        kItemRegisterPassword = 515,
        kItemRegisterConfirm = 516,
        kItemEmailFlag = 517,
        kItemTermsTick = 518,
        kItemTermsAccept = 519,
        kItemForgetUser = 768,
    };
    /// The whole sign-in chain must end within this many milliseconds.
    static constexpr uint32_t kChainLimit = 90000;

    explicit VendrelStateLogin(VendrelStateHandler* handler);
    ~VendrelStateLogin() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    void OnChatConnected() override;
    void OnChatDisconnect(int code) override;
    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override;
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kLogin; }
    bool IsProcess() override { return m_iSubState == SUB_WAIT; }

    void SetSubState(OnlineSubState s);
    void SetEmailFlag(bool on);
    void SetRememberMe(bool on);
    void LoadProfile();
    void SaveProfile();
    void SendCreate();

    /// Sends the trophies the game recorded for the signed-in account; the
    /// sum of their points, or -1 when nothing was sent. Frees the list.
    static int UploadTrophyData(TrophyInfo*& list, int count);
    /// The host language (0-5) of a server language code; 0 when unknown.
    static int getLangIndexFromServer(const char* code);
    /// Copies the content of the first element `tag` of `src` into `dst`
    /// (dstSize bytes, not terminated by the copy); nothing when either tag
    /// is missing.
    static void getXMLContent(char* dst, int dstSize, const char* src, const char* tag);

    char m_userName[16];
    char m_password[16];
    char m_confirmPassword[16];
    char m_email[128];
    bool m_bEmailFlag;
    int m_iTimeStamp;
    VendrelMenu* m_pLoginMenu;
    VendrelMenu* m_pRegisterMenu;
    VendrelMenu* m_pForgetMenu;
    VendrelMenu* m_pConfirmMenu;
    VendrelMenu* m_pProtocolMenu;
    bool m_bRegisterDone;
    bool m_bRetrievalDone;
    int m_iErrorCode;
    OnlineSubState m_iSubState;
    OnlineSubState m_iLastSubState;
    int m_iTrophyCount;
    TrophyInfo* m_pTrophyList;
    /// When the pending chain started; -1 when nothing is pending.
    int64_t m_iRequestTime;
    bool m_bProtocolTicked;
    char* m_pProtocolText;
    char* m_pProtocolTime;
    bool m_bProtocolChanged;
    int m_iTextHeight;
    int m_iThumbLength;
    int m_iThumbPos;
    bool m_bThumbDrag;
    int m_iScroll;
    int m_iLastScroll;
    int m_iLastTouchY;
    bool m_bTextDrag;
    int m_iVelocity;

private:
    void SendLoginRequest();
    void StartChain();
    void ShowError(int code);
    void BuildLoginMenu();
    void BuildRegisterMenu();
    void BuildForgetMenu();
    void BuildProtocolMenu();
    void SetAcceptEnabled(bool on);
    void RecordTermsAcceptance();
    void ClampScroll();
    void OnLoginReply(char* text, int length);
    void OnAdvertisement(char* text);
    void PaintPage(OnlineSubState page);
    void PaintLoginPage();
    void PaintRegisterPage();
    void PaintForgetPage();
    void PaintProtocolPage();
    const char* ServerLanguage() const;
    int PictureLanguage() const;
};
