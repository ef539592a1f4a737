/*
 * Builds the request text, starts the socket and keeps the reply that comes back through
 * `SetResponseData`. The send methods only start an exchange; `UpdateRequest` has to be called
 * repeatedly to run it, until `IsInProgress` turns false. The socket gets this object as its
 * observer and can ask it for the request's text and length.
 */
#include "TamblorHttp.h"

#include "MqbxPorting.h"
#include "TamblorSocketFactory.h"

#include <cstdio>
#include <cstring>

namespace vendrel {

// The version is kept as a pointer and read at every send, so its text must outlive this object.
TamblorHttp::TamblorHttp(const char* host, const char* protocolVersion, const char* path, int port,
                         const char* tlsCAFile)
    : m_host(host)
    , m_protocolVersion(protocolVersion)
    , m_path(path)
{
    m_socket = TamblorSocketFactory::GetSocket(const_cast<char*>(host), port, this);
    if (tlsCAFile)
        m_socket->SetTLS(tlsCAFile);
}

TamblorHttp::~TamblorHttp()
{
    m_socket->Cancel();
    ClearResponse();
    delete m_socket;
}

void TamblorHttp::ClearResponse()
{
    delete[] m_response;
    m_response = nullptr;
}

bool TamblorHttp::HostOfUrl(const char* url, char* host)
{
    char rest[kUrlPartSize] = {};
    host[0] = '\0';
    const int start = Mqbx_API_PARSE_DATA(url, nullptr, 0, 2, '/');
    if (start < 0)
        return true;
    // The bound covers the path as well as the host: 255 characters fit with their zero byte, 256
    // do not.
    if (std::strlen(url + start) >= size_t(kUrlPartSize))
        return false;
    Mqbx_CopyBounded(rest, sizeof rest, url + start);
    Mqbx_API_PARSE_DATA(rest, host, kUrlPartSize, 0, '/');
    return true;
}

bool TamblorHttp::sendByGet(const char* url, const char* query)
{
    if (!url || !query)
        return false;
    char host[kUrlPartSize];
    if (!HostOfUrl(url, host))
        return false;
    const char* version = m_protocolVersion ? m_protocolVersion : "";
    char request[kRequestBufferSize] = {};
    const int written = std::snprintf(request, sizeof request, "GET %s?%s&v=%s HTTP/1.1\r\nHost: %s\r\n\r\n",
                                      url, query, version, host);
    // `snprintf` returns the length the full text needs: 1023 fits, 1024 would be cut. The text is
    // built in a local buffer, so a refused call leaves the previous request and reply untouched.
    if (written < 0 || written >= kRequestBufferSize)
        return false;
    std::memcpy(m_request, request, sizeof m_request);
    ClearResponse();
    m_post = false;
    m_socket->Start();
    return true;
}

bool TamblorHttp::sendByPost(const char* url, const char* body)
{
    if (!url || !body)
        return false;
    char host[kUrlPartSize];
    if (!HostOfUrl(url, host))
        return false;
    const char* version = m_protocolVersion ? m_protocolVersion : "";
    // The 3 is the length of "&v=": with the version "12", a body may have up to 262144 - 3 - 2 =
    // 262139 bytes.
    if (std::strlen(body) + 3 + std::strlen(version) > size_t(kMaxPostBodyLength))
        return false;
    std::string content = body;
    content += "&v=";
    content += version;
    // Content-length counts the version too: "a=1" with version "2" is sent as "a=1&v=2", 7 bytes.
    char header[kRequestBufferSize] = {};
    const int written = std::snprintf(header, sizeof header,
                                      "POST %s HTTP/1.1\r\nHost: %s\r\nContent-type: application/x-www-form-urlencoded\r\n"
                                      "Content-length: %d\r\n\r\n",
                                      url, host, int(content.size()));
    if (written < 0 || written >= kRequestBufferSize)
        return false;
    std::memcpy(m_request, header, sizeof m_request);
    m_postRequest = header;
    m_postRequest += content;
    m_post = true;
    m_socket->Start();
    ClearResponse();
    return true;
}

void TamblorHttp::UpdateRequest()
{
    m_socket->Run();
}

bool TamblorHttp::IsInProgress()
{
    return m_socket->IsInProgress();
}

bool TamblorHttp::IsErrorOccurred()
{
    return m_socket->IsErrorOccurred();
}

void TamblorHttp::Cancel()
{
    m_socket->Cancel();
}

char* TamblorHttp::GetResponse()
{
    return m_response;
}

const char* TamblorHttp::GetRequestData()
{
    return m_post ? m_postRequest.c_str() : m_request;
}

int TamblorHttp::GetRequestLength()
{
    return int(std::strlen(GetRequestData()));
}

// Keeps a zero-terminated copy; an empty reply becomes "", while null means that there is none. A
// pointer from `GetResponse` ends with the next reply or accepted send.
void TamblorHttp::SetResponseData(char* data, int length)
{
    ClearResponse();
    if (length < 0)
        length = 0;
    m_response = new char[size_t(length) + 1];
    if (length)
        std::memcpy(m_response, data, size_t(length));
    m_response[length] = '\0';
}

} // namespace vendrel
