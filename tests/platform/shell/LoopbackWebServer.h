#pragma once

// A small web server of the tests' own on a free loopback port: it answers
// each request by its path (without the query) with a canned status and
// body, 404 for any other path, and keeps every request it received.

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct LoopbackRequest {
    std::string method;
    /// The request target as sent (path and query).
    std::string target;
    std::string body;
};

class LoopbackWebServer {
public:
    LoopbackWebServer();
    ~LoopbackWebServer();

    int port() const { return m_port; }
    /// "http://127.0.0.1:port".
    std::string base() const;
    void setReply(const std::string& path, int status, const std::string& body);
    std::vector<LoopbackRequest> requests() const;

    /// A loopback address on which nothing listens (connections are refused).
    static std::string refusedBase();

private:
    void serve();

    int m_listen = -1;
    int m_port = 0;
    bool m_stop = false;
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::map<std::string, std::pair<int, std::string>> m_replies;
    std::vector<LoopbackRequest> m_requests;
};
