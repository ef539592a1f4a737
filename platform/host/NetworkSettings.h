#pragma once

// The outside hosts the shell's views talk to. Each is a setting: read once
// from the environment (THORSK_PROMOTION_SERVER, THORSK_PACKAGE_SERVER,
// THORSK_MORE_GAMES_LINK, THORSK_REACHABILITY_HOST, THORSK_PROMOTION_QUIT,
// THORSK_STORE_PREFIX, THORSK_STORE_PREFIX_2), else the default. The
// defaults name no real host (".invalid"), so a build that is not pointed
// at servers of its own reports "no network" rather than talking to anyone.

#include <string>

namespace host {

struct NetworkSettings {
    /// Base address of the promotion server (scheme and host, no final "/").
    std::string promotionServer;
    /// Base address of the package server's game resources (ends in "/KPBPackages/RES/").
    std::string packageServer;
    /// The fixed more-games short link.
    std::string moreGamesLink;
    /// The host whose reachability stands for "the network is up".
    std::string reachabilityHost;
    /// Addresses of the promotion pages that close them (the maker's site and "/redir").
    std::string promotionQuitPrefix;
    /// The two address prefixes of the application store, handed to the browser.
    std::string storePrefixes[2];
};

/// The settings of this run, read on first use; tests may change them.
NetworkSettings& networkSettings();

/// Percent-encodes every byte but the unreserved ones (letters, digits, "-._~").
std::string percentEncode(const std::string& text);

/// Replaces every occurrence of `token` in `text`.
void replaceAll(std::string& text, const std::string& token, const std::string& value);

} // namespace host
