/*
 * Runs a minimal HTTP server on a background thread. The constructor opens the listening socket
 * before it starts the thread, which takes one connection at a time: read a request, record it,
 * look up its path, answer, close. Replies, recorded requests and the stop flag are shared with
 * the test's thread under m_lock.
 */
#include "LoopbackWebServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

int listenOn(int& port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

LoopbackWebServer::LoopbackWebServer()
{
    m_listen = listenOn(m_port);
    m_thread = std::thread([this] { serve(); });
}

LoopbackWebServer::~LoopbackWebServer()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    // The lock must be released by now, since serve() takes it to see m_stop. The socket is closed
    // only after the join because the thread still polls it.
    m_thread.join();
    if (m_listen >= 0)
        close(m_listen);
}

std::string LoopbackWebServer::base() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string LoopbackWebServer::refusedBase()
{
    // A port that was free a moment ago and on which nobody listens now.
    int port = 0;
    int fd = listenOn(port);
    if (fd >= 0)
        close(fd);
    return "http://127.0.0.1:" + std::to_string(port);
}

void LoopbackWebServer::setReply(const std::string& path, int status, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_replies[path] = {status, body};
}

std::vector<LoopbackRequest> LoopbackWebServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

void LoopbackWebServer::serve()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop || m_listen < 0)
                return;
        }
        pollfd p{m_listen, POLLIN, 0};
        // The short timeout brings an idle loop back to the m_stop check about every 20 ms.
        if (poll(&p, 1, 20) <= 0)
            continue;
        int c = accept(m_listen, nullptr, nullptr);
        if (c < 0)
            continue;
        std::string data;
        size_t headerEnd = std::string::npos;
        size_t want = 0;
        char buffer[4096];
        for (;;) {
            pollfd q{c, POLLIN, 0};
            // A client silent for two seconds ends the reading; what has arrived by then is still
            // recorded and answered.
            if (poll(&q, 1, 2000) <= 0)
                break;
            ssize_t n = read(c, buffer, sizeof buffer);
            if (n <= 0)
                break;
            data.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    size_t at = data.find("Content-Length:");
                    // A match past the header end belongs to the body and is ignored. 15 is the
                    // length of "Content-Length:", and strtoul skips the space after it.
                    if (at != std::string::npos && at < headerEnd)
                        want = std::strtoul(data.c_str() + at + 15, nullptr, 10);
                }
            }
            // With the blank line found at offset 60 and a length of 5, reading stops at 69 bytes.
            // Without a length, want stays 0 and the headers alone suffice.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + want)
                break;
        }
        LoopbackRequest request;
        size_t sp1 = data.find(' '), sp2 = data.find(' ', sp1 + 1);
        if (sp1 != std::string::npos && sp2 != std::string::npos) {
            request.method = data.substr(0, sp1);
            request.target = data.substr(sp1 + 1, sp2 - sp1 - 1);
        }
        if (headerEnd != std::string::npos)
            request.body = data.substr(headerEnd + 4);
        // "/a?x=1" looks up "/a"; without a query, find gives npos and the whole target is kept.
        std::string path = request.target.substr(0, request.target.find('?'));
        int status = 404;
        std::string body = "not here";
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Recorded before the reply is written, so a client that has its answer finds its
            // request in requests().
            m_requests.push_back(request);
            auto it = m_replies.find(path);
            if (it != m_replies.end()) {
                status = it->second.first;
                body = it->second.second;
            }
        }
        std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        size_t sent = 0;
        // write may take only part of the reply, so the rest is sent from where it stopped.
        while (sent < reply.size()) {
            ssize_t n = write(c, reply.data() + sent, reply.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        close(c);
    }
}
