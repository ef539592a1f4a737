#include "TamblorLogin.h"

#include "MqbxPorting.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vendrel {

namespace {

constexpr size_t kPieceSize = 128;

} // namespace

int TamblorLogin::SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d,
                            const char* l, const char* udid)
{
    if (!user || !password || HoldsSeparator(user) || HoldsFieldSeparator(password) || HoldsFieldSeparator(d)
        || HoldsFieldSeparator(l) || HoldsFieldSeparator(udid))
        return RefuseArguments(kLoginID);
    std::string pieces[] = {
        o > 0 ? Format("|o|%d", o) : std::string(),
        d ? Format("|d|%s", d) : std::string(),
        udid ? Format("|udid|%s", udid) : std::string(),
        m_gameVersion ? Format("|ver|%s", m_gameVersion) : std::string(),
        "|un|1",
        Format("|n|%d|l|%s", n ? 1 : 0, l ? l : ""),
        Format("|t|%d", t),
    };
    std::string text = Format("f|%d|i|%d|u|%s|p|%s", int(kLoginID), m_gameId, user, password);
    for (const std::string& piece : pieces) {
        if (piece.size() >= kPieceSize)
            return RefuseArguments(kLoginID);
        text += piece;
    }
    Mqbx_CopyBounded(m_userName, sizeof m_userName, user);
    const int sent = SendByGet(text.c_str());
    // The request text held the password: it does not outlive the send.
    std::fill(text.begin(), text.end(), '\0');
    return sent;
}

void TamblorLogin::SendLogout()
{
    m_loggedIn = false;
    SendByGet(Format("f|%d|i|%d|u|%s|t|%d|", int(kLogoutID), m_gameId, User(), m_timeStamp).c_str());
}

void TamblorLogin::SendKeepAlive()
{
    m_lastKeepAlive = Mqbx_API_GET_TIME();
    m_keepAliveSent = true;
    SendByGet(Format("f|%d|i|%d|u|%s|t|%d|", int(kKeepAliveID), m_gameId, User(), m_timeStamp).c_str());
}

bool TamblorLogin::ShouldSendKeepAlive() const
{
    // The first keep-alive of a session goes out at once.
    return m_loggedIn && (!m_keepAliveSent || Mqbx_TimeSince(m_lastKeepAlive) > kKeepAliveInterval);
}

void TamblorLogin::KeepAlive()
{
    if (ShouldSendKeepAlive())
        SendKeepAlive();
}

void TamblorLogin::Update()
{
    KeepAlive();
    TamblorWebComponent::Update();
}

void TamblorLogin::OnUpdateSuccess(int id)
{
    char token[1024];
    switch (id) {
    case kLoginID:
        if (!IsNextResponseStringToken("u")) {
            if (m_observer)
                m_observer->OnRequestFailure(id, kMalformedLogin);
            return;
        }
        SetUID(GetNextResponseToken(token, sizeof token));
        if (!IsNextResponseStringToken("t")) {
            if (m_observer)
                m_observer->OnRequestFailure(id, kMalformedLogin);
            return;
        }
        m_timeStamp = GetNextResponseIntToken();
        m_loggedIn = true;
        m_keepAliveSent = false;
        break;
    case kKeepAliveID:
        GetNextResponseToken(token, sizeof token);
        m_timeStamp = GetNextResponseIntToken();
        break;
    case kLogoutID:
        m_loggedIn = false;
        break;
    default:
        break;
    }
    TamblorWebComponent::OnUpdateSuccess(id);
}

} // namespace vendrel
