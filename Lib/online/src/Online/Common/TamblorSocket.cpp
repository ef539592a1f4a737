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
    m_reply.clear();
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
        if (!data || Send(data, length) < 0) {
            Fail();
            break;
        }
        m_reply.clear();
        m_headerPending = true;
        m_totalLength = 0;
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
        if (received <= 0) {
            Fail();
            break;
        }
        // The reply is text: a zero byte ends what this read contributes.
        m_reply.append(m_readBuffer, strnlen(m_readBuffer, size_t(received)));
        if (m_headerPending) {
            const int total = CalculateTotalLength();
            // A header split over several reads is taken once it is whole.
            if (total >= 0) {
                m_totalLength = total;
                RemoveHttpHeader();
                m_headerPending = false;
            }
        }
        if (m_reply.size() > size_t(kMaxReplyLength) || m_totalLength > kMaxReplyLength) {
            Fail();
            break;
        }
        if (!m_headerPending && m_reply.size() == size_t(m_totalLength))
            m_state = Close;
        break;
    }
    case Close:
        CloseSocket();
        m_state = Done;
        if (m_observer) {
            // The observer may start the next request from inside the call.
            std::string body;
            body.swap(m_reply);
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

int TamblorSocket::CalculateTotalLength()
{
    const size_t blank = m_reply.find("\r\n\r\n");
    if (blank == std::string::npos)
        return -1;
    static const char kField[] = "\r\nContent-Length:";
    const size_t field = m_reply.find(kField);
    if (field == std::string::npos || field >= blank)
        return 0;
    const size_t value = field + sizeof kField - 1;
    const size_t lineEnd = m_reply.find("\r\n", value);
    if (lineEnd == std::string::npos)
        return -1;
    const std::string digits = m_reply.substr(value, lineEnd - value);
    const long long total = std::strtoll(digits.c_str(), nullptr, 10);
    if (total < 0)
        return 0;
    return total > kMaxReplyLength ? kMaxReplyLength + 1 : int(total);
}

void TamblorSocket::RemoveHttpHeader()
{
    const size_t blank = m_reply.find("\r\n\r\n");
    if (blank != std::string::npos && blank > 0)
        m_reply.erase(0, blank + 4);
}

} // namespace vendrel
