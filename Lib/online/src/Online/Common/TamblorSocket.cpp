#include "TamblorSocket.h"

#include "MqbxPorting.h"

#include <cstdlib>
#include <cstring>

namespace vendrel {

TamblorSocket::TamblorSocket(const char* host, int port, TamblorSocketObserver* observer)
    : m_port(port)
    , m_hostName(host)
    , m_observer(observer)
{
}

TamblorSocket::~TamblorSocket() = default;

void TamblorSocket::SetAcceptIP(const char* address)
{
    m_acceptIP = address ? address : "";
}

void TamblorSocket::SetTLS(const char* caFile)
{
    m_tls = true;
    m_tlsCAFile = caFile ? caFile : "";
}

void TamblorSocket::Start()
{
    // A request replaced while in flight must not leave its connection open.
    if (m_socket >= 0)
        CloseSocket();
    std::memset(m_readBuffer, 0, sizeof m_readBuffer);
    m_state = Resolve;
    m_hostEntry.reset();
    m_socket = -1;
    m_connectPhase = NotStarted;
    m_sent = 0;
    m_reply.Reset();
}

void TamblorSocket::Fail()
{
    CloseSocket();
    m_state = Error;
}

void TamblorSocket::Run()
{
    switch (m_state) {
    case Resolve:
        if (!m_hostEntry)
            m_hostEntry = GetHostByName(const_cast<char*>(m_hostName));
        if (m_hostEntry) {
            if (CreateSocket())
                m_state = Connect_;
        } else if (LookupFailed() || Mqbx_TimeSince(m_lookupStartTime) > kLookupTimeout) {
            m_state = Error;
        }
        break;
    case Connect_:
        if (Connect()) {
            m_state = Send_;
            m_connectPhase = NotStarted;
        } else if (m_connectPhase != Connecting) {
            Fail();
            m_connectPhase = NotStarted;
        }
        break;
    case Send_: {
        const char* data = m_observer ? m_observer->GetRequestData() : nullptr;
        const int length = m_observer ? m_observer->GetRequestLength() : 0;
        if (!data || m_sent > length) {
            Fail();
            break;
        }
        // What the connection does not take now goes on the next step; the
        // request's time-out ends a peer that takes nothing.
        const int sent = m_sent < length ? Send(data + m_sent, length - m_sent) : 0;
        if (sent < 0) {
            Fail();
            break;
        }
        m_sent += sent;
        if (m_sent < length)
            break;
        m_reply.Reset();
        m_state = Receive;
        break;
    }
    case Receive: {
        if (Select(0) <= 0)
            break;
        std::memset(m_readBuffer, 0, sizeof m_readBuffer);
        const int received = Recv(m_readBuffer, int(sizeof m_readBuffer));
        if (received == kRecvWouldBlock)
            break;
        const TamblorHttpReply::Status status =
            received > 0 ? m_reply.Feed(m_readBuffer, size_t(received)) : received == 0 ? m_reply.Close() : TamblorHttpReply::Refused;
        if (status == TamblorHttpReply::Refused) {
            Fail();
            break;
        }
        // Complete where the reply's framing ends: the connection is closed
        // without reading on, whatever else the peer has sent or will send.
        if (status == TamblorHttpReply::Complete)
            m_state = Close;
        break;
    }
    case Close:
        CloseSocket();
        m_state = Done;
        if (m_observer) {
            // The observer may start the next request from inside the call.
            std::string body;
            body.swap(m_reply.Body());
            // The reply is text: a zero byte ends it.
            body.resize(strnlen(body.data(), body.size()));
            m_observer->SetResponseData(body.data(), int(body.size()));
        }
        break;
    default:
        break;
    }
}

void TamblorSocket::Cancel()
{
    if ((m_state >= Resolve && m_state <= Close) || m_state == Cancelled) {
        m_state = Cancelled;
        CloseSocket();
    }
}

bool TamblorSocket::IsInProgress()
{
    return m_state >= Resolve && m_state <= Close;
}

bool TamblorSocket::IsErrorOccurred()
{
    return m_state == Error;
}

} // namespace vendrel
