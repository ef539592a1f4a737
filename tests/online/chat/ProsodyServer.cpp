/*
 * Runs a real prosody process for the lifetime of one object. The constructor picks a port, fills
 * a temporary folder with the certificate, accounts, rosters and configuration, forks the server
 * and polls the port until it accepts. A stage that fails leaves its reason in m_failure instead
 * of throwing, so callers look at failure() before they connect. The destructor goes by what the
 * constructor left: m_pid says whether a child has to be ended, m_failure whether the folder stays
 * behind for its log.
 */
#include "ProsodyServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace onlinetest {

namespace {

constexpr const char* kProsody = "/usr/bin/prosody";

// Binds to port 0, for which the kernel picks a free port, and reads the number back. The socket
// is closed again so that prosody can bind the port itself.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// Tries a plain TCP connection and drops it at once; success means that something listens on the
// port.
bool Accepts(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Lua string literal.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    // Only quotes and backslashes are escaped, so a"b becomes "a\"b"; the text must not hold line
    // breaks.
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool ProsodyServer::Missing()
{
    return access(kProsody, X_OK) != 0;
}

// The command goes through the shell, which the callers' redirections need. True only for exit
// status 0.
bool ProsodyServer::Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

bool ProsodyServer::WriteFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fputs(text.c_str(), file);
    // Buffered text may reach the disk only here, so the result of closing counts as the result of
    // writing.
    return std::fclose(file) == 0;
}

ProsodyServer::ProsodyServer(const std::vector<ProsodyAccount>& accounts, const ProsodyOptions& options)
{
    if (Missing()) {
        m_failure = "prosody is not installed";
        return;
    }
    char pattern[] = "/tmp/thorsk-prosody-XXXXXX";
    m_dir = mkdtemp(pattern);
    m_port = FreePort();
    // The certificate covers both the name and the loopback address, so a client may check it
    // against either. The key has no passphrase, as nobody is there to type one.
    if (!Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost"
             " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " + m_dir + "/key.pem -out " + m_dir
             + "/cert.pem >/dev/null 2>&1")) {
        m_failure = "openssl could not make the certificate";
        return;
    }
    const std::string data = m_dir + "/data/localhost";
    Run("mkdir -p " + data + "/accounts " + data + "/roster");
    for (const ProsodyAccount& account : accounts) {
        WriteFile(data + "/accounts/" + account.user + ".dat",
                  "return { [\"password\"] = " + Quoted(account.password) + "; };\n");
        // For a contact bob@localhost named Bob in the group Work, the loop adds ["bob@localhost"]
        // = { ["subscription"] = "both"; ["name"] = "Bob"; ["groups"] = { ["Work"] = true; }; };
        std::string roster = "return {\n  [false] = { [\"version\"] = 1; [\"pending\"] = {}; };\n";
        for (const auto& contact : account.contacts) {
            roster += "  [" + Quoted(contact.address) + "] = { [\"subscription\"] = \"both\"; [\"name\"] = "
                      + Quoted(contact.name) + "; [\"groups\"] = {";
            for (const auto& group : contact.groups)
                roster += " [" + Quoted(group) + "] = true;";
            roster += " }; };\n";
        }
        WriteFile(data + "/roster/" + account.user + ".dat", roster + "};\n");
    }
    // Starts with a separator because it is appended to a list that already has entries: TLS plus
    // legacyauth gives ; "tls"; "legacyauth".
    std::string modules = options.tls ? "; \"tls\"" : "";
    for (const std::string& module : options.extraModules)
        modules += "; " + Quoted(module);
    std::string mechanisms;
    for (const std::string& mechanism : options.disabledMechanisms)
        mechanisms += " " + Quoted(mechanism) + ";";
    // The tls option flips three settings together: the module, the demand for encryption and the
    // leave to send passwords in clear. The empty port lists keep prosody from opening anything
    // but the one client port.
    const std::string config =
        "run_as_root = true\n"
        "pidfile = " + Quoted(m_dir + "/prosody.pid") + "\n"
        "data_path = " + Quoted(m_dir + "/data") + "\n"
        "certificates = " + Quoted(m_dir) + "\n"
        "interfaces = { \"127.0.0.1\" }\n"
        "c2s_ports = { " + std::to_string(m_port) + " }\n"
        "c2s_direct_tls_ports = { }\n"
        "s2s_ports = { }\n"
        "http_ports = { }\n"
        "https_ports = { }\n"
        "modules_enabled = { \"roster\"; \"saslauth\"; \"disco\"; \"ping\"; \"posix\"" + modules + " }\n"
        "modules_disabled = { \"s2s\"" + std::string(options.tls ? "" : "; \"tls\"") + " }\n"
        "authentication = \"internal_plain\"\n"
        "storage = \"internal\"\n"
        "c2s_require_encryption = " + (options.tls ? "true" : "false") + "\n"
        "allow_unencrypted_plain_auth = " + (options.tls ? "false" : "true") + "\n"
        "disable_sasl_mechanisms = {" + mechanisms + " }\n"
        "log = { info = " + Quoted(m_dir + "/prosody.log") + " }\n"
        "ssl = { certificate = " + Quoted(m_dir + "/cert.pem") + "; key = " + Quoted(m_dir + "/key.pem") + " }\n"
        "VirtualHost \"localhost\"\n"
        "Component \"conference.localhost\" \"muc\"\n";
    WriteFile(m_dir + "/prosody.cfg.lua", config);

    m_pid = fork();
    if (m_pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string path = m_dir + "/prosody.cfg.lua";
        // -F keeps prosody in the foreground, so m_pid is the server itself and can be waited for
        // and signalled.
        execl(kProsody, kProsody, "--config", path.c_str(), "-F", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output the
        // child copied from the test process.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Accepts(m_port)) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The child has been reaped, so the destructor must not signal this number any more.
            m_pid = -1;
            m_failure = "prosody stopped at start-up; see " + m_dir + "/prosody.log";
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // m_pid stays set here: the process still runs and the destructor ends it.
            m_failure = "prosody did not open its port in time";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ProsodyServer::~ProsodyServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        // Asks politely for up to ten seconds, then kills; both ways the child is reaped and
        // leaves no zombie.
        while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // After a failure the folder stays, since the message may point to the log in it.
    if (!m_dir.empty() && m_failure.empty())
        Run("rm -rf " + m_dir);
}

} // namespace onlinetest
