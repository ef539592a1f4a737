#pragma once

// What the host and screen tests share: temporary resource and Documents
// folders, a GL surface for the host's canvas, and a screen that records
// what the host and the services ask of it.

#include "CVendrel.h"
#include "FixtureBytes.h"
#include "GLTestContext.h"
#include "GtxWriter.h"
#include "HeadlessGLContext.h"
#include "OnlineSecretStore.h"
#include "OnlineSpriteWriter.h"
#include "OnlineStringTableWriter.h"
#include "VdrPakWriter.h"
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
        // Never the desktop's own secret store.
        host::OnlineSecretUseBackend(host::OnlineSecretBackend::Memory);
    }
    ~Folders()
    {
        vendrel::VDRSetResourcePath("./");
        vendrel::VDRSetSavePath("./");
        host::OnlineSecretUseBackend(host::OnlineSecretBackend::None);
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

/// The colours of the screens' sprite: frames 8 and 10 (the bottom bar) red,
/// 9 and 11 (pressed) green, 224 (no avatar) white, 232-239 (avatar on its
/// way) yellow, every other frame blue; each 40 x 30.
const fixtures::Rgba8 kModuleColours[] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, {255, 255, 0, 255}};

inline int ModuleOfFrame(int frame)
{
    if (frame == 8 || frame == 10)
        return 0;
    if (frame == 9 || frame == 11)
        return 1;
    if (frame == 224)
        return 3;
    if (frame >= 232 && frame < 240)
        return 4;
    return 2;
}

/// Writes "vdr_str.pak" (English texts "S<id>") and "vdr_res.pak" (the sprite
/// above as "menu" and "flag"; frames 8-11 placed where the bottom bar is).
inline void WriteScreenPacks(const Folders& folders)
{
    fixtures::OnlineStringTable table;
    for (int id = 0; id <= 244; ++id)
        table.strings.push_back("S" + std::to_string(id));
    fixtures::VdrPak strings;
    strings.mode = 1;
    const auto text = [](const fixtures::Bytes& b) { return std::string(b.begin(), b.end()); };
    strings.add("EN.off", text(table.offsets()));
    strings.add("EN.bin", text(table.texts()));
    fixtures::saveBytes(folders.resources() + "/vdr_str.pak", strings.bytes());

    const int kinds = int(sizeof kModuleColours / sizeof kModuleColours[0]);
    std::vector<fixtures::Rgba8> pixels;
    // GL ES 1.1 textures are a power of two wide and high.
    const int width = 256;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(x / 40 < kinds ? kModuleColours[x / 40] : fixtures::Rgba8{0, 0, 0, 0});
    fixtures::OnlineSprite sprite;
    for (int m = 0; m < kinds; ++m)
        sprite.modules.push_back({m * 40, 0, 40, 30});
    for (int f = 0; f < 294; ++f) {
        fixtures::OnlineSpriteFrame frame;
        int dx = 0, dy = 0;
        if (f >= 8 && f <= 11) {
            dx = f < 10 ? 12 : 406;
            dy = 251;
        }
        frame.modules = {{ModuleOfFrame(f), dx, dy, 0}};
        frame.w = 40;
        frame.h = 30;
        sprite.frames.push_back(frame);
    }
    fixtures::VdrPak res;
    res.mode = 1;
    const std::string image = text(fixtures::gtxRgba(width, 32, pixels).bytes());
    res.add("menu.bsprite", text(sprite.bytes()));
    res.add("menu.gtx", image);
    res.add("flag.bsprite", text(sprite.bytes()));
    res.add("flag.gtx", image);
    fixtures::saveBytes(folders.resources() + "/vdr_res.pak", res.bytes());
}

/// The pixel at landscape (x, y) of the 320 x 480 portrait surface.
inline testsupport::RGBA At(int x, int y)
{
    if (vdr_isLandscapeRight)
        return testsupport::readPixel(y, x);
    return testsupport::readPixel(320 - 1 - y, 480 - 1 - x);
}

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
        WriteScreenPacks(m_folders);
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
