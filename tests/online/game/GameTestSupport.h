#pragma once

// What the host and screen tests share: temporary resource and Documents
// folders, a GL surface for the host's canvas, and a screen that records
// what the host and the services ask of it.

#include "CVendrel.h"
#include "HeadlessGLContext.h"
#include "VDRServices.h"
#include "VendrelState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace gametest {

/// A fresh folder for the bundle and one for the Documents, for one test.
class Folders {
public:
    Folders()
    {
        char pattern[] = "/tmp/thorsk-vdr-game-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_root = made ? made : "";
        std::filesystem::create_directories(resources());
        std::filesystem::create_directories(documents());
        vendrel::VDRSetResourcePath(resources().c_str());
        vendrel::VDRSetSavePath(documents().c_str());
    }
    ~Folders()
    {
        vendrel::VDRSetResourcePath("./");
        vendrel::VDRSetSavePath("./");
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    std::string resources() const { return m_root + "/bundle"; }
    std::string documents() const { return m_root + "/documents"; }

private:
    std::string m_root;
};

/// A screen of a chosen state id that logs the host's calls into a shared list.
class Screen : public VendrelState {
public:
    Screen(VendrelStateHandler* handler, int state, std::string name, std::vector<std::string>* log)
        : VendrelState(handler, true), m_state(state), m_name(std::move(name)), m_log(log)
    {
    }
    ~Screen() override { note("deleted"); }

    void SwitchState() override { note("switch"); }
    int State() override { return m_state; }
    bool IsProcess() override { return m_busy; }
    void CancelRequest() override
    {
        note("cancel");
        VendrelState::CancelRequest();
    }
    bool UpdateAnimation() override
    {
        note("update");
        return VendrelState::UpdateAnimation();
    }
    bool HandleEvent(vendrel::_event event) override
    {
        note("event " + std::to_string(event.kind));
        return VendrelState::HandleEvent(event);
    }
    void Paint() override { note("paint"); }
    void OnChatRoomMessage(const char* room, const char* from, const char* text) override
    {
        if (m_state == kChat)
            note(std::string("room message ") + room + " " + from + " " + text);
        else
            VendrelState::OnChatRoomMessage(room, from, text);
    }

    void note(const std::string& what)
    {
        if (m_log)
            m_log->push_back(m_name + ": " + what);
    }

    int m_state;
    bool m_busy = false;
    std::string m_name;
    std::vector<std::string>* m_log;
};

/// A host on a 320 x 480 surface, after its first frame (the login screen in slot 1).
class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        m_host.reset(new CVendrel(nullptr, nullptr, nullptr, 0, "", false));
        ASSERT_FALSE(m_host->Update());
        ASSERT_NE(m_host->GetCurState(), nullptr);
        ASSERT_EQ(m_host->GetCurState()->State(), VendrelState::kLogin);
        VendrelState::m_iKeepFailedCount = 0;
        VendrelState::m_bLoginFromOtherPlace = false;
    }
    void TearDown() override
    {
        m_host.reset();
        m_gl.destroy();
    }

    Screen* push(int state, const std::string& name)
    {
        Screen* screen = new Screen(m_host.get(), state, name, &m_log);
        EXPECT_EQ(m_host->PushVendrelState(screen), 1);
        return screen;
    }

    Folders m_folders;
    host::HeadlessGLContext m_gl;
    std::unique_ptr<CVendrel> m_host;
    std::vector<std::string> m_log;
};

} // namespace gametest
