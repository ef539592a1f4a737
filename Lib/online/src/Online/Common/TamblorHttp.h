#pragma once

// Turns one packed web-service request into an HTTP/1.1 GET or form POST,
// drives it through its socket and keeps the reply body. Every request opens
// its own connection.

#include "TamblorSocket.h"

#include <string>

namespace vendrel {

class TamblorHttp : public TamblorSocketObserver {
public:
    /// Size of the buffer that holds a GET request or a POST header, zero byte included.
    static constexpr int kRequestBufferSize = 1024;
    /// Size of the buffers for the URL after its scheme and for the host.
    static constexpr int kUrlPartSize = 256;
    /// Longest form body sent. The largest the game posts is a photo: a
    /// 64 x 64 picture as PNG is at most some 17 KB, about 31 KB once in
    /// Base64 and packed; this leaves room for eight times that.
    static constexpr int kMaxPostBodyLength = 1 << 18;

    /// `host` is the name the socket connects to, on `port`; with `tlsCAFile`
    /// the requests travel over TLS to a server that file's certificates vouch for.
    TamblorHttp(const char* host, const char* protocolVersion, const char* path, int port = 80,
                const char* tlsCAFile = nullptr);
    virtual ~TamblorHttp();

    /// Sends "GET url?query&v=version". False, with nothing sent, when a text
    /// is null or the request would not fit its buffer.
    bool sendByGet(const char* url, const char* query);
    /// Sends a form POST of body + "&v=" + version to url. False, with
    /// nothing sent, when a text is null, the header would not fit or the
    /// body is longer than kMaxPostBodyLength.
    bool sendByPost(const char* url, const char* body);

    void UpdateRequest();
    bool IsInProgress();
    bool IsErrorOccurred();
    void Cancel();
    /// The last reply body, zero-terminated, or null.
    char* GetResponse();

    const char* GetRequestData() override;
    int GetRequestLength() override;
    void SetResponseData(char* data, int length) override;

private:
    TamblorSocket* m_socket = nullptr;
    char m_request[kRequestBufferSize] = {};
    std::string m_postRequest;
    [[maybe_unused]] const char* m_host = nullptr;
    const char* m_protocolVersion = nullptr;
    [[maybe_unused]] const char* m_path = nullptr;
    char* m_response = nullptr;
    bool m_post = false;

    /// The host of an absolute URL (its first field after "//"), or false when too long.
    static bool HostOfUrl(const char* url, char* host);
    void ClearResponse();
};

} // namespace vendrel
