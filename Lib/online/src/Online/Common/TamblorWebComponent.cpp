/*
 * Turns request texts with '|' between their fields into GET or POST web requests, one at a time,
 * and the replies into observer calls. The constructor reads the settings, then builds the request
 * object from them; an unusable URL leaves m_connectHost null, and sending then ends in a network
 * error. Send sets m_enable, and repeated Update calls drive the request until it finishes, fails
 * or times out. The reply is read through m_replyCursor, which the token functions share and
 * advance, so they must be called in field order.
 */
#include "TamblorWebComponent.h"

#include "MqbxPorting.h"
#include "SSEncDec.h"
#include "TamblorHttp.h"
#include "VDRServices.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vendrel {

namespace {

constexpr int kKeySize = 32;
constexpr int kValueSize = 256;

// The copy is terminated even when text is a slice of a longer string; the caller frees it with
// delete[].
char* NewCopy(const char* text, size_t length)
{
    char* copy = new char[length + 1]();
    std::memcpy(copy, text, length);
    return copy;
}

// The old string is freed before value is stored, so value must be null or a separate new[] block.
void Replace(char*& member, char* value)
{
    delete[] member;
    member = value;
}

} // namespace

TamblorWebComponent::TamblorWebComponent()
{
    LoadConfig();
    m_request = new TamblorHttp(m_connectHost, m_protocolVersion, m_path, m_port, m_secure ? m_caFile.c_str() : nullptr);
}

TamblorWebComponent::~TamblorWebComponent()
{
    // Built from the strings below, so it goes before them.
    delete m_request;
    delete[] m_host;
    delete[] m_path;
    delete[] m_protocolVersion;
    delete[] m_url;
    delete[] m_gameVersion;
    delete[] m_connectHost;
}

// Only a usable URL sets m_connectHost, which lacks the port that m_host keeps. With host:8443/a
// after the https scheme, m_host is host:8443, m_path is /a, m_port is 8443 and m_connectHost is
// host.
void TamblorWebComponent::SetURL(const char* url)
{
    Replace(m_url, Mqbx_API_STRNEW(url));
    Replace(m_host, nullptr);
    Replace(m_path, nullptr);
    Replace(m_connectHost, nullptr);
    m_port = 80;
    m_secure = false;
    const char* slashes = std::strstr(url, "//");
    if (!slashes)
        return;
    const char* host = slashes + 2;
    // The host runs to the first slash, which starts the path, or to the end.
    const size_t hostLength = std::strcspn(host, "/");
    m_host = NewCopy(host, hostLength);
    m_path = Mqbx_API_STRNEW(host + hostLength);
    // The scheme and the port are part of the setting: "https://" is HTTP
    // over TLS (port 443), "http://" plain HTTP (port 80), and "host:port"
    // picks another port. Whether plain HTTP may be used is decided once
    // every setting is read.
    if (std::strncmp(url, "https://", 8) == 0) {
        m_secure = true;
        m_port = 443;
    } else if (std::strncmp(url, "http://", 7) != 0) {
        return;
    }
    const char* colon = std::strchr(m_host, ':');
    if (!colon) {
        m_connectHost = Mqbx_API_STRNEW(m_host);
        return;
    }
    char* end = nullptr;
    const long port = std::strtol(colon + 1, &end, 10);
    // An empty port, trailing characters or a number outside 1 to 65535 leaves m_connectHost null
    // instead of falling back to the scheme's port.
    if (colon[1] == '\0' || *end != '\0' || port <= 0 || port > 65535)
        return;
    m_port = int(port);
    m_connectHost = NewCopy(m_host, size_t(colon - m_host));
}

// Returns 0 when the settings file has no path or cannot be opened; otherwise 1, even when the URL
// is refused at the end.
int TamblorWebComponent::LoadConfig()
{
    char path[1024] = {};
    if (VDRGetConfigFilePath(path, "oconf.bar") < 0)
        return 0;
    const int file = Mqbx_API_FILE_OPEN(path, "r");
    if (!file)
        return 0;
    const int length = Mqbx_API_FILE_GET_LENGTH(file);
    // The extra zero byte ends the text, which the string functions below rely on.
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
    if (length > 0)
        Mqbx_API_FILE_READ(text.data(), 1, length, file);
    Mqbx_API_FILE_CLOSE(file);

    const char* data = text.data();
    const char* end = data + std::strlen(data);
    const char* cursor = data;
    // Moves the cursor past the delimiter; a last line without one runs to the end. The carriage
    // return of a CRLF ending is dropped.
    auto nextLine = [&](char delimiter) {
        const char* stop = std::strchr(cursor, delimiter);
        std::string line(cursor, stop ? stop : end);
        cursor = stop ? stop + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    };
    std::string line = nextLine('\n');
    if (line.empty()) {
        cursor = data;
        line = nextLine('\r');
    }
    // A blank line ends the settings; what follows it is not read.
    while (!line.empty()) {
        // The first colon splits the line, so a value may itself hold colons, as a URL does.
        const size_t colon = line.find(':');
        char key[kKeySize] = {};
        char value[kValueSize] = {};
        Mqbx_CopyBounded(key, sizeof key, line.substr(0, colon).c_str());
        if (colon != std::string::npos)
            Mqbx_CopyBounded(value, sizeof value, line.c_str() + colon + 1);
        Mqbx_API_STRTRIM(key);
        Mqbx_API_STRTRIM(value);
        if (std::strcmp(key, "QGI") == 0)
            m_gameId = std::atoi(value);
        else if (std::strcmp(key, "MarbexURL") == 0)
            SetURL(value);
        else if (std::strcmp(key, "MqbxPHPVerNo") == 0)
            Replace(m_protocolVersion, Mqbx_API_STRNEW(value));
        else if (std::strcmp(key, "GameVer") == 0)
            Replace(m_gameVersion, Mqbx_API_STRNEW(value));
        else if (std::strcmp(key, "WebRequireTLS") == 0)
            m_requireTLS = std::atoi(value) != 0;
        else if (std::strcmp(key, "WebCAFile") == 0)
            m_caFile = value;
        line = nextLine('\n');
    }
    // The requests carry the password and the session: in plain text only
    // where the settings ask for it by name.
    if (m_connectHost && !m_secure && m_requireTLS) {
        Mqbx_DEBUG_OUT("[TamblorWebComponent] plain http refused: the web service needs an https URL");
        Replace(m_connectHost, nullptr);
    }
    return 1;
}

// Measures first, then writes. The measuring pass takes a copy of the argument list because
// vsnprintf uses the list up; a formatting error gives an empty string.
std::string TamblorWebComponent::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        std::vsnprintf(&text[0], size_t(length) + 1, format, args);
    va_end(args);
    return text;
}

std::string TamblorWebComponent::FieldOf(const char* text, int n, char separator, int size)
{
    std::vector<char> out(size_t(size > 0 ? size : 1), '\0');
    Mqbx_API_PARSE_DATA(text, out.data(), int(out.size()), n, separator);
    return out.data();
}

// Separators plus one: a|b| gives 3, and an empty or null text gives 1.
int TamblorWebComponent::CountFields(const char* text, char separator)
{
    int count = 1;
    for (const char* p = text; p && *p; ++p)
        count += *p == separator;
    return count;
}

int TamblorWebComponent::CapListCount(int count, const char* list, int max)
{
    if (count <= max)
        return count;
    Mqbx_DEBUG_OUT("[TamblorWebComponent] %s of %d records: the first %d kept", list, count, max);
    return max;
}

// Only ids starting with s take the suffix, and colons are then replaced across the whole result.
// For s1 with suffix a:b and size 5, s1-a@b is cut to s1-a, leaving room for a terminator.
std::string TamblorWebComponent::CompleteAvatarId(const std::string& id, const std::string& suffix, int size)
{
    std::string result = id;
    if (!result.empty() && result[0] == 's') {
        result += "-" + suffix;
        for (char& c : result)
            if (c == ':')
                c = '@';
    }
    if (size > 0 && result.size() > size_t(size - 1))
        result.resize(size_t(size - 1));
    return result;
}

bool TamblorWebComponent::HoldsSeparator(const char* value)
{
    return value && std::strpbrk(value, "|^,") != nullptr;
}

bool TamblorWebComponent::HoldsFieldSeparator(const char* value)
{
    return value && std::strchr(value, '|') != nullptr;
}

int TamblorWebComponent::RefuseArguments(int id)
{
    if (m_observer)
        m_observer->OnRequestFailure(id, kBadArguments);
    return 0;
}

bool TamblorWebComponent::Send(const std::string& text, bool post)
{
    // The id is the number after the first '|': f|12|x| gives 12.
    const int id = Mqbx_API_ATOI(text.c_str() + (text.find('|') == std::string::npos ? text.size() : text.find('|') + 1));
    std::vector<char> packed(SSEncDec_PackedLength(text.size()) + 2, '\0');
    SSEncDec_String2Blob(text.data(), text.size(), packed.data());
    const std::string query = std::string("b=") + packed.data();
    // Only GET has this limit. The refusal leaves m_enable, the id and the start time alone, so a
    // request already running goes on.
    if (!post && query.size() >= size_t(kQueryBufferSize)) {
        RefuseArguments(id);
        return false;
    }
    if (m_url && m_connectHost) {
        const bool sent = post ? m_request->sendByPost(m_url, query.c_str()) : m_request->sendByGet(m_url, query.c_str());
        if (!sent) {
            RefuseArguments(id);
            return false;
        }
        m_sendFailed = false;
    } else {
        // Without a usable URL nothing reaches the network; the next Update
        // reports the missing reply as a network error.
        m_request->Cancel();
        m_sendFailed = true;
    }
    m_enable = true;
    m_requestId = id;
    m_startTime = Mqbx_API_GET_TIME();
    return true;
}

int TamblorWebComponent::SendByGet(const char* text)
{
    if (!text)
        return 0;
    std::string request = text;
    // GET text gets a closing '|' if it lacks one; SendByPost passes its text on unchanged.
    if (!request.empty() && request.back() != '|')
        request += '|';
    return Send(request, false) ? 1 : 0;
}

int TamblorWebComponent::SendByPost(const char* text)
{
    if (!text)
        return 0;
    return Send(text, true) ? 1 : 0;
}

void TamblorWebComponent::Update()
{
    if (!m_enable)
        return;
    if (m_sendFailed) {
        // Cleared before the callback, so a request the observer starts from inside it stays
        // enabled.
        m_enable = false;
        m_sendFailed = false;
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    m_request->UpdateRequest();
    // Checked before the time-out, so a reply finished on this step is delivered even when the
    // limit has passed.
    if (!m_request->IsInProgress()) {
        m_enable = false;
        if (m_request->IsErrorOccurred()) {
            if (m_observer)
                m_observer->OnNetworkError();
        } else {
            OnUpdateParse();
        }
        return;
    }
    if (Mqbx_TimeSince(m_startTime) > kRequestTimeout) {
        // Cancel resets m_requestId to -1, so the id is saved first.
        const int id = m_requestId;
        Cancel();
        if (m_observer)
            m_observer->OnRequestTimeout(id);
    }
}

void TamblorWebComponent::Cancel()
{
    m_enable = false;
    m_sendFailed = false;
    m_request->Cancel();
    m_startTime = 0;
    m_requestId = -1;
}

// Cuts the token to size - 1 characters, yet the cursor passes all of it: from abcdef|g with size
// 4, dst gets abc and the cursor stands on g. At the reply's end the token is empty and the cursor
// stays put.
char* TamblorWebComponent::GetNextResponseToken(char* dst, int size)
{
    if (!dst || size <= 0)
        return dst;
    dst[0] = '\0';
    if (!m_replyCursor)
        return dst;
    const char* bar = std::strchr(m_replyCursor, '|');
    const size_t length = bar ? size_t(bar - m_replyCursor) : std::strlen(m_replyCursor);
    const size_t copied = length < size_t(size - 1) ? length : size_t(size - 1);
    std::memcpy(dst, m_replyCursor, copied);
    dst[copied] = '\0';
    m_replyCursor += bar ? length + 1 : length;
    return dst;
}

// The token is consumed whether or not it matches, so it cannot be tested again against another
// string.
int TamblorWebComponent::IsNextResponseStringToken(const char* s)
{
    char token[256];
    GetNextResponseToken(token, sizeof token);
    return s && std::strcmp(token, s) == 0 ? 1 : 0;
}

int TamblorWebComponent::GetNextResponseIntToken()
{
    char token[256];
    GetNextResponseToken(token, sizeof token);
    return std::atoi(token);
}

// Both kinds share one id space: f with 12 gives 12, g with 12 gives 512.
int TamblorWebComponent::GetFunctionID(char kind, int n)
{
    if (kind == 'f')
        return n;
    // A second-range number whose id would pass the largest int names no request.
    if (kind == 'g')
        return n <= INT_MAX - 500 ? n + 500 : -1;
    return -1;
}

// Expects kind, number, r, then s or e. g|12|r|e|7 reports failure of id 512 with code 7;
// f|3|r|s|a|b reports success of id 3 with text a|b.
void TamblorWebComponent::OnUpdateParse()
{
    // Static, because m_replyCursor may still point here after the return.
    static char kEmpty[] = "";
    m_replyCursor = m_request->GetResponse() ? m_request->GetResponse() : kEmpty;
    char token[1024];
    GetNextResponseToken(token, sizeof token);
    if (std::strcmp(token, "f") != 0 && std::strcmp(token, "g") != 0) {
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    const char kind = token[0];
    const int n = std::atoi(GetNextResponseToken(token, sizeof token));
    if (std::strcmp(GetNextResponseToken(token, sizeof token), "r") != 0) {
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    const int id = GetFunctionID(kind, n);
    GetNextResponseToken(token, sizeof token);
    if (std::strcmp(token, "s") == 0)
        OnUpdateSuccess(id);
    else if (std::strcmp(token, "e") == 0)
        OnUpdateFailure(id);
}

void TamblorWebComponent::OnUpdateSuccess(int id)
{
    if (m_observer)
        m_observer->OnRequestSuccess(id, m_replyCursor, int(std::strlen(m_replyCursor)));
}

void TamblorWebComponent::OnUpdateFailure(int id)
{
    // Read even without an observer, so the cursor passes the code either way.
    const int code = GetNextResponseIntToken();
    if (m_observer)
        m_observer->OnRequestFailure(id, code);
}

} // namespace vendrel
