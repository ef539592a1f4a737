/*
 * Asks the system resolver for a host name and turns success into a flag, without opening any
 * connection to the host.
 */
#include "SCNetworkReachability.h"

#include <netdb.h>
#include <sys/socket.h>

namespace host {

unsigned reachabilityFlagsForHost(const std::string& host)
{
    if (host.empty())
        return 0;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return 0;
    // Success alone counts, so the address list is released unread.
    freeaddrinfo(found);
    return kSCNetworkReachabilityFlagsReachable;
}

} // namespace host
