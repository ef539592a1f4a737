/*
 * Supplies the program's server addresses, settled once from environment variables with built-in
 * defaults, and two text helpers, for percent-encoding and for replacing tokens.
 */
#include "NetworkSettings.h"

#include <cstdlib>

namespace host {

namespace {

std::string setting(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

} // namespace

NetworkSettings& networkSettings()
{
    static NetworkSettings settings = [] {
        NetworkSettings s;
        s.promotionServer = setting("THORSK_PROMOTION_SERVER", "http://promotion.thorsk.invalid");
        // This default and the next are built from the promotion server, so that one has to be
        // read first; overriding it alone moves both.
        s.packageServer = setting("THORSK_PACKAGE_SERVER", s.promotionServer + "/KPBPackages/RES/");
        s.moreGamesLink = setting("THORSK_MORE_GAMES_LINK", s.promotionServer + "/moregames");
        s.reachabilityHost = setting("THORSK_REACHABILITY_HOST", "promotion.thorsk.invalid");
        s.promotionQuitPrefix = setting("THORSK_PROMOTION_QUIT", "http://www.thorsk.invalid/redir");
        s.storePrefixes[0] = setting("THORSK_STORE_PREFIX", "http://store.thorsk.invalid/app/");
        s.storePrefixes[1] = setting("THORSK_STORE_PREFIX_2", "https://store.thorsk.invalid/app/");
        return s;
    }();
    return settings;
}

std::string percentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: a slash, 0x2F,
            // becomes %2F.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void replaceAll(std::string& text, const std::string& token, const std::string& value)
{
    // An empty token is found at any position, so the loop would never end.
    if (token.empty())
        return;
    // The search resumes after the inserted text, so a value containing the token is not replaced
    // again: a to aa turns aba into aabaa.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

} // namespace host
