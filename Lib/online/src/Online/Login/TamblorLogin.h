#pragma once

// Logs the user in to the web service, keeps the session alive with a
// keep-alive every 50,000 ms while logged in, and logs out.

#include "TamblorWebComponent.h"

namespace vendrel {

class TamblorLogin : public TamblorWebComponent {
public:
    enum { kLoginID = 15, kKeepAliveID = 16, kLogoutID = 17 };
    /// Milliseconds between keep-alives; one more and the next goes out.
    static constexpr uint32_t kKeepAliveInterval = 50000;
    /// Error code of a login reply without the user id and time stamp.
    static constexpr int kMalformedLogin = 40;

    /// Sends the login (15). 0, with -100 reported and nothing sent, when the
    /// user or the password is null or a value holds a separator.
    int SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d, const char* l,
                  const char* udid);
    void SendLogout();
    void SendKeepAlive();
    bool ShouldSendKeepAlive() const;
    void KeepAlive();
    void Update() override;
    int GetTimeStamp() const { return m_timeStamp; }
    bool IsLoggedIn() const { return m_loggedIn; }
    /// Stops the keep-alives after a failed step of the caller's sign-in.
    void ClearLoggedIn() { m_loggedIn = false; }
    /// The user name of the last login (at most 15 characters).
    const char* GetUserName() const { return m_userName; }

    void OnUpdateSuccess(int id) override;

private:
    int m_timeStamp = 0;
    bool m_loggedIn = false;
    uint32_t m_lastKeepAlive = 0;
    bool m_keepAliveSent = false;
    char m_userName[16] = {};
};

} // namespace vendrel
