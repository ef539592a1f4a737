#pragma once

// A prosody chat server of the tests' own: a throwaway certificate, a
// generated configuration on a free loopback port with a room service,
// accounts with their rosters written straight into its data folder. It
// starts in the constructor and is stopped (and its folder removed) by the
// destructor.

#include <string>
#include <sys/types.h>
#include <vector>

namespace onlinetest {

struct ProsodyAccount {
    std::string user;
    std::string password;
    /// Contacts with "both" subscriptions: address, display name, groups.
    struct Contact {
        std::string address;
        std::string name;
        std::vector<std::string> groups;
    };
    std::vector<Contact> contacts;
};

/// How the server treats passwords: by default it encrypts every stream;
/// without TLS it takes passwords in clear, by the SASL mechanisms left
/// enabled and, with "legacyauth" among the extra modules, by iq:auth.
struct ProsodyOptions {
    bool tls = true;
    std::vector<std::string> extraModules;
    std::vector<std::string> disabledMechanisms = {"DIGEST-MD5"};
};

class ProsodyServer {
public:
    static constexpr const char* kDomain = "localhost";
    static constexpr const char* kRoomDomain = "conference.localhost";

    explicit ProsodyServer(const std::vector<ProsodyAccount>& accounts, const ProsodyOptions& options = {});
    ~ProsodyServer();

    /// Why the server is not running ("" when it is).
    const std::string& failure() const { return m_failure; }
    /// True when prosody is not installed: the tests that need it skip.
    static bool Missing();
    int port() const { return m_port; }
    const std::string& dir() const { return m_dir; }
    /// The certificate the server presents (its own issuer).
    std::string certificate() const { return m_dir + "/cert.pem"; }

private:
    std::string m_dir;
    int m_port = 0;
    pid_t m_pid = -1;
    std::string m_failure;

    bool Run(const std::string& command);
    bool WriteFile(const std::string& path, const std::string& text);
};

} // namespace onlinetest
