#pragma once

// The base of the four web-service clients: reads "oconf.bar", packs a
// service's request text into one HTTP request, drives it from the frame
// loop with an 18,000 ms time-out, splits the reply into tokens and reports
// the outcome to the observer.

#include "TamblorComponent.h"

#include <cstdint>
#include <string>

namespace vendrel {

class TamblorHttp;

class TamblorWebComponent : public TamblorComponent {
public:
    /// Milliseconds a request may take; one more and it is cancelled.
    static constexpr uint32_t kRequestTimeout = 18000;
    /// Size of the buffer that holds "b=" and the packed request text.
    static constexpr int kQueryBufferSize = 1024;
    /// Code reported for refused arguments (nothing is sent).
    static constexpr int kBadArguments = -100;
    /// Records a list reply keeps; the records past it are dropped, so a list
    /// costs no more than a screen pages through. The longest list the game
    /// knows is a game's trophies, whose earned flags the trophy record keeps
    /// 1,005 of; the friend, message and game lists, scrolled a row at a
    /// time, have the same bound.
    static constexpr int kMaxListRecords = 1005;
    /// Avatars an avatar list keeps: the avatar page's dots fit across the
    /// screen for 32 pages of ten cells, the first cell adding a photo.
    static constexpr int kMaxAvatarRecords = 319;
    /// `count` cut to `max`, with a log line naming the list when it is cut.
    static int CapListCount(int count, const char* list, int max = kMaxListRecords);

    TamblorWebComponent();
    ~TamblorWebComponent() override;

    void Update() override;
    /// Sends the request text by GET, adding a final '|' when it lacks one.
    /// Returns 1; 0 when the request would not fit (then -100 is reported).
    virtual int SendByGet(const char* text);
    /// Sends the request text as a form POST. Returns 1; 0 as SendByGet.
    virtual int SendByPost(const char* text);
    /// Abandons the request in flight without any report.
    virtual void Cancel();
    virtual void OnUpdateParse();
    virtual void OnUpdateSuccess(int id);
    virtual void OnUpdateFailure(int id);

    /// Reads "oconf.bar"; 1 when the file was read, 0 when it could not be opened.
    int LoadConfig();
    /// Copies the next reply token into `dst` (cut to `size` - 1) and moves past it.
    char* GetNextResponseToken(char* dst, int size = 1024);
    int IsNextResponseStringToken(const char* s);
    int GetNextResponseIntToken();
    static int GetFunctionID(char kind, int n);

    const char* GetHost() const { return m_host; }
    const char* GetPath() const { return m_path; }
    const char* GetURL() const { return m_url; }
    const char* GetProtocolVersion() const { return m_protocolVersion; }
    const char* GetGameVersion() const { return m_gameVersion; }
    /// The port the web service is reached on (from the URL; by default 443
    /// for "https://", 80 for "http://").
    int GetPort() const { return m_port; }
    /// True when the requests travel over TLS ("https://").
    bool IsSecure() const { return m_secure; }
    /// False only when the setting "WebRequireTLS" is 0: then an "http://"
    /// URL is reached in plain text.
    bool IsTLSRequired() const { return m_requireTLS; }
    const std::string& GetCAFile() const { return m_caFile; }
    bool IsRequestPending() const { return m_enable; }
    int GetRequestID() const { return m_requestId; }

protected:
    char* m_host = nullptr;
    char* m_path = nullptr;
    char* m_protocolVersion = nullptr;
    char* m_url = nullptr;
    char* m_gameVersion = nullptr;
    TamblorHttp* m_request = nullptr;
    char* m_replyCursor = nullptr;
    bool m_enable = false;
    uint32_t m_startTime = 0;
    int m_requestId = -1;

    /// Reports -100 for request `id` at once; returns 0 for the caller to pass on.
    int RefuseArguments(int id);
    /// True when `value` holds a character that separates request fields or
    /// reply sub-fields ('|', '^', ','), so it could not travel as one value.
    static bool HoldsSeparator(const char* value);
    /// True when `value` holds the field separator '|'.
    static bool HoldsFieldSeparator(const char* value);
    /// printf into a string.
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// Field n of `text` split at `separator`, cut to `size` - 1 characters.
    static std::string FieldOf(const char* text, int n, char separator, int size);
    /// Number of fields of `text` split at `separator` (one more than the separators).
    static int CountFields(const char* text, char separator);
    /// Turns an avatar id that begins with 's' into id-suffix with every ':'
    /// made '@', cut to `size` - 1; other ids stay as they are.
    static std::string CompleteAvatarId(const std::string& id, const std::string& suffix, int size);
    /// The user field of a request: the uid, or "" before a login.
    const char* User() const { return m_uid ? m_uid : ""; }

private:
    char* m_connectHost = nullptr;
    int m_port = 80;
    bool m_secure = false;
    bool m_requireTLS = true;
    std::string m_caFile = "/etc/ssl/certs/ca-certificates.crt";
    bool m_sendFailed = false;

    void SetURL(const char* url);
    bool Send(const std::string& text, bool post);
};

} // namespace vendrel
