#pragma once

// The network reachability test: whether a host name can be reached. Here a
// host counts as reachable when its name resolves; the test is synchronous.

#include <string>

namespace host {

/// The reachable flag of the handheld's reachability service.
const unsigned kSCNetworkReachabilityFlagsReachable = 2;

/// Reachability flags of a host name: `kSCNetworkReachabilityFlagsReachable`
/// when it resolves, 0 when it does not (or the name is empty).
unsigned reachabilityFlagsForHost(const std::string& host);

} // namespace host
