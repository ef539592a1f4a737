#pragma once

// A screen's world against the test web service: the screens' packs and
// Documents folder, a configuration pointing at the service, a host on a
// 320 x 480 GL surface, and helpers for canned replies and the requests seen.

#include "CVendrel.h"
#include "HeadlessGLContext.h"
#include "PngJpegFixtures.h"
#include "TamblorUser.h"
#include "VendrelBase64.h"
#include "WebFixture.h"
#include "game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace onlinetest {

inline std::string Base64(const fixtures::Bytes& bytes)
{
    char* out = nullptr;
    int length = 0;
    base64_encode(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), out, length);
    std::string text(out, size_t(length));
    delete[] out;
    return text;
}

/// A w x h picture of one colour.
inline fixtures::Bytes Png(int w, int h, uint8_t red, uint8_t green = 0, uint8_t blue = 0)
{
    fixtures::Bytes samples;
    for (int i = 0; i < w * h; ++i)
        samples.insert(samples.end(), {red, green, blue});
    return fixtures::makePng(w, h, samples, fixtures::PngOptions{});
}

class ScreenFixture : public WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        gametest::WriteScreenPacks(m_folders);
        // The folders' bundle is the resource folder now: the configuration goes there too.
        fixtures::OnlineConfig config;
        config.set("QGI", "3").set("MarbexURL", server.url()).set("MqbxPHPVerNo", "2.1").set("GameVer", "1.0.4");
        config.set("WebRequireTLS", "0"); // the test web service speaks plain HTTP
        config.save(m_folders.resources() + "/oconf.bar");
        ASSERT_TRUE(m_gl.create(320, 480)) << m_gl.error();
        m_host.reset(new CVendrel(nullptr, nullptr, nullptr, 0, "", false));
        m_host->Update();
        VendrelState::m_gl_user->SetUID("77");
        VendrelState::m_iKeepFailedCount = 0;
    }
    void TearDown() override
    {
        m_host.reset();
        m_gl.destroy();
        WebFixture::TearDown();
    }

    void reply(int id, const std::string& payload) { server.setReplyBody(id, fixtures::webReplyBody(id, true, payload)); }
    void refuse(int id, const std::string& code = "30")
    {
        server.setReplyBody(id, fixtures::webReplyBody(id, false, code));
    }
    /// Sends one request of the user service and waits for its reply.
    template <typename Send>
    void userRequest(Send send)
    {
        send(*VendrelState::m_gl_user);
        ASSERT_TRUE(Pump([&] { VendrelState::m_gl_user->Update(); },
                         [] { return !VendrelState::m_gl_user->IsRequestPending(); }));
        m_seen = server.requestCount();
    }
    /// Frames until the user service is idle again (and at least one has run).
    bool settle()
    {
        m_host->Update();
        return Pump([&] { m_host->Update(); }, [] { return !VendrelState::m_gl_user->IsRequestPending(); });
    }
    /// The requests sent since the last marker, keep-alives left out.
    std::vector<WebRequest> sentRequests() const
    {
        std::vector<WebRequest> out;
        const auto all = server.requests();
        for (size_t i = m_seen; i < all.size(); ++i)
            if (all[i].id != 16)
                out.push_back(all[i]);
        return out;
    }
    std::vector<int> sentIds() const
    {
        std::vector<int> out;
        for (const auto& r : sentRequests())
            out.push_back(r.id);
        return out;
    }
    void mark() { m_seen = server.requestCount(); }
    std::string documentsFile(const std::string& name) const
    {
        std::ifstream in(m_folders.documents() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void touch(VendrelState* screen, int kind, int x, int y) { screen->HandleEvent(vendrel::_event{kind == 1, kind, x, y}); }

    gametest::Folders m_folders;
    host::HeadlessGLContext m_gl;
    std::unique_ptr<CVendrel> m_host;
    size_t m_seen = 0;
};

} // namespace onlinetest
