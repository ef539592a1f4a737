/*
 * Builds the surroundings for screen tests: resource packs on disk, a headless GL surface and a
 * host whose services call the test web service. A test cans answers with reply() or refuse(),
 * drives a screen with tap(), and runs frames through settle() until the services are idle. It
 * then reads the server's log through ids() and requestsOf(). SetUp() puts the files and the
 * surface in place before it creates the host, and TearDown() takes them away in the opposite
 * order.
 */
#pragma once

// A host on a headless surface whose services talk to the test web service,
// with the screens' sprite, string and font packs: what the screen tests
// against the web service share.

#include "CVendrel.h"
#include "GtxWriter.h"
#include "OnlineSpriteWriter.h"
#include "PngJpegFixtures.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VdrPakWriter.h"
#include "VendrelBase64.h"
#include "WebFixture.h"
#include "game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace onlinetest {

/// Every font: glyph g is 6 pixels wide (4 for the space) and 10 high.
inline void WriteFontPack(const std::string& path)
{
    fixtures::OnlineSprite sprite;
    sprite.frames.resize(1);
    // Glyph g is cut from x = 2 * g, so the last one spans 436 to 442 and stays inside the 512 x
    // 16 texture. Neighbouring cuts overlap, which doesn't show because the texture has a single
    // colour.
    for (int g = 0; g <= 218; ++g) {
        sprite.modules.push_back({2 * g, 0, g == 0 ? 4 : 6, 10});
        sprite.frames[0].modules.push_back({g, 0, 0, 0});
    }
    const auto text = [](const fixtures::Bytes& b) { return std::string(b.begin(), b.end()); };
    fixtures::VdrPak pak;
    pak.mode = 0;
    for (int i = 1; i <= 14; ++i)
        pak.add("font" + std::to_string(i) + ".bsprite", text(sprite.bytes()));
    pak.add("font.gtx", text(fixtures::gtxRgba(512, 16, std::vector<fixtures::Rgba8>(512 * 16, {0, 0, 0, 255})).bytes()));
    fixtures::saveBytes(path, pak.bytes());
}

/// A 64 x 64 picture of one colour.
inline std::string Png(uint8_t r, uint8_t g, uint8_t b)
{
    fixtures::Bytes samples;
    for (int i = 0; i < 64 * 64; ++i)
        samples.insert(samples.end(), {r, g, b});
    const fixtures::Bytes png = fixtures::makePng(64, 64, samples, {});
    return std::string(png.begin(), png.end());
}

inline std::string Base64(const std::string& bytes)
{
    // The encoder allocates the buffer and hands it over through the reference; it is copied by
    // length and released with delete[].
    char* out = nullptr;
    int length = 0;
    base64_encode(bytes.data(), int(bytes.size()), out, length);
    std::string text(out, size_t(length));
    delete[] out;
    return text;
}

inline std::string Decoded(const std::string& text)
{
    char* out = nullptr;
    int length = 0;
    base64_decode(text.c_str(), int(text.size()), out, length);
    // The clamp keeps a negative length from turning into a huge size_t, so a decode without
    // output yields an empty string.
    std::string bytes(out ? out : "", size_t(length > 0 ? length : 0));
    delete[] out;
    return bytes;
}

inline vendrel::_event Touch(int kind, int x, int y)
{
    return vendrel::_event{kind == 1, kind, x, y};
}

class ScreenWebFixture : public onlinetest::WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        m_folders.reset(new gametest::Folders);
        // The new folders have their own resource directory, so the configuration written for the
        // base's bundle is copied there. copy_file fails if the target already exists.
        std::filesystem::copy_file(bundle.dir() + "/oconf.bar", m_folders->resources() + "/oconf.bar");
        gametest::WriteScreenPacks(*m_folders);
        WriteFontPack(m_folders->resources() + "/vdr_font.pak");
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        m_host.reset(new CVendrel(nullptr, nullptr, nullptr, 0, "", false));
        m_host->Update();
        VendrelState::m_gl_user->SetUID("77");
        VendrelState::m_gl_userFriend->SetUID("77");
        VendrelState::m_gl_message->SetUID("77");
        VendrelState::m_gl_login->SetUID("77");
        // This counter is static and outlives a host, so a value left by an earlier test would
        // carry over.
        VendrelState::m_iKeepFailedCount = 0;
    }
    void TearDown() override
    {
        // The host goes while the surface and the folders still exist.
        m_host.reset();
        m_gl.destroy();
        m_folders.reset();
        WebFixture::TearDown();
    }

    void reply(int id, const std::string& payload) { server.setReplyBody(id, fixtures::webReplyBody(id, true, payload)); }
    void refuse(int id, const std::string& code) { server.setReplyBody(id, fixtures::webReplyBody(id, false, code)); }

    bool idle() const
    {
        // All four services count; watching only one would let settle() return while another still
        // waits for its reply.
        return !VendrelState::m_gl_login->IsRequestPending() && !VendrelState::m_gl_user->IsRequestPending() &&
               !VendrelState::m_gl_message->IsRequestPending() && !VendrelState::m_gl_userFriend->IsRequestPending();
    }
    bool settle()
    {
        // The first frame runs unconditionally, because the services may look idle until a frame
        // has sent what a touch asked for.
        m_host->Update();
        return Pump([&] { m_host->Update(); }, [&] { return idle(); });
    }
    // Keep-alives, id 16, are left out. There is no marker here, so the list covers the server's
    // whole log.
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const auto& r : server.requests())
            if (r.id != 16)
                out.push_back(r.id);
        return out;
    }
    std::vector<onlinetest::WebRequest> requestsOf(int id) const
    {
        std::vector<onlinetest::WebRequest> out;
        for (const auto& r : server.requests())
            if (r.id == id)
                out.push_back(r);
        return out;
    }
    static void tap(VendrelState* screen, int x, int y)
    {
        screen->HandleEvent(Touch(1, x, y));
        screen->HandleEvent(Touch(2, x, y));
    }
    std::string docs() const { return m_folders->documents(); }

    // A pointer lets the folders be created after the base's SetUp() and removed before its
    // TearDown().
    std::unique_ptr<gametest::Folders> m_folders;
    host::HeadlessGLContext m_gl;
    std::unique_ptr<CVendrel> m_host;
};

} // namespace onlinetest
