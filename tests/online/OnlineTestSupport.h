#pragma once

// What the online tests share: the virtual clock, an observer that records
// every report as a line of text, a bundle folder with its "oconf.bar", and
// a pump that runs frames until something happens or a short real deadline
// passes.

#include "OnlineConfigWriter.h"
#include "TamblorObserver.h"
#include "VDRServices.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

/// The clock the online layer reads while a VirtualClock lives.
class VirtualClock {
public:
    explicit VirtualClock(uint32_t start = 1000000)
    {
        s_now = start;
        vendrel::VDRSetMSTimeSource(&Now);
    }
    ~VirtualClock() { vendrel::VDRSetMSTimeSource(nullptr); }
    void set(uint32_t ms) { s_now = ms; }
    void advance(uint32_t ms) { s_now += ms; }
    uint32_t now() const { return s_now; }

private:
    static inline uint32_t s_now = 0;
    static uint32_t Now() { return s_now; }
};

/// A folder standing for the bundle, with the configuration written into it.
class TempBundle {
public:
    TempBundle()
    {
        char pattern[] = "/tmp/thorsk-online-XXXXXX";
        m_dir = mkdtemp(pattern);
        vendrel::VDRSetResourcePath(m_dir.c_str());
    }
    ~TempBundle()
    {
        std::remove((m_dir + "/oconf.bar").c_str());
        rmdir(m_dir.c_str());
        vendrel::VDRSetResourcePath("./");
    }
    void write(const fixtures::OnlineConfig& config) const { config.save(m_dir + "/oconf.bar"); }
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
};

class RecordingObserver : public vendrel::TamblorObserver {
public:
    std::vector<std::string> events;
    std::function<void(int, char*, int)> onSuccess;

    void OnMenuItemClicked(int item) override { add("menu " + std::to_string(item)); }
    void OnNetworkError() override { add("network"); }
    void OnRequestTimeout(int id) override { add("timeout " + std::to_string(id)); }
    void OnRequestSuccess(int id, char* text, int length) override
    {
        add("success " + std::to_string(id) + " [" + std::string(text ? text : "") + "] " + std::to_string(length));
        if (onSuccess)
            onSuccess(id, text, length);
    }
    void OnRequestFailure(int id, int code) override
    {
        add("failure " + std::to_string(id) + " " + std::to_string(code));
    }
    void OnChatConnected() override { add("connected"); }
    void OnChatDisconnect(int error) override { add("disconnect " + std::to_string(error)); }
    void OnChatRoster(const char*, const char*, const char*, int) override { add("roster"); }
    void OnChatRosterPresence(const char* address, const char* name, const char* group, int presence) override
    {
        add("presence " + s(address) + " " + s(name) + " " + s(group) + " " + std::to_string(presence));
    }
    void OnChatSession(char* peer) override { add("session " + s(peer)); }
    void OnChatMessage(char* sender, char* text) override { add("message " + s(sender) + " " + s(text)); }
    void OnChatAddBuddy(const char* address) override { add("add " + s(address)); }
    void OnChatRemoveBuddy(const char* address) override { add("remove " + s(address)); }
    void OnChatBuddyRequest(const char* address, const char* message) override
    {
        add("buddy-request " + s(address) + " " + s(message));
    }
    void OnChatRoomInvitation(const char* room, const char* inviter, const char* reason, const char* password,
                              const char* inviterName) override
    {
        add("invitation " + s(room) + " " + s(inviter) + " [" + s(reason) + "] [" + s(password) + "] ["
            + s(inviterName) + "]");
    }
    void OnChatRoomMessage(const char* room, const char* nick, const char* text) override
    {
        add("room-message " + s(room) + " " + s(nick) + " " + s(text));
    }
    void OnChatRoomFound(const char*, const char*) override { add("room-found"); }
    void OnChatRoomPresence(const char* room, const char* nick, int presence) override
    {
        add("room-presence " + s(room) + " " + s(nick) + " " + std::to_string(presence));
    }
    void OnChatRoomInvitationDecline(const char*, const char*, const char*) override { add("decline"); }
    void OnChatRoomConfigResult(const char* room, bool success) override
    {
        add("room-config " + s(room) + " " + (success ? "1" : "0"));
    }

    bool has(const std::string& prefix) const
    {
        for (const auto& e : events)
            if (e.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }

private:
    static std::string s(const char* text) { return text ? text : "(null)"; }
    void add(const std::string& e) { events.push_back(e); }
};

/// Calls `frame` until `done` holds or `seconds` of real time pass; true when done.
/// The default is generous: a passing test returns as soon as its reply is in,
/// and a loaded two-core machine may take seconds to schedule the test server.
template <typename Frame, typename Done>
bool Pump(Frame frame, Done done, double seconds = 30.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace onlinetest
