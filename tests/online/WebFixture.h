#pragma once

// A web component's world: the virtual clock, a bundle whose "oconf.bar"
// points at the test web service, and a recording observer.

#include "CIPhoneSocket.h"
#include "OnlineTestSupport.h"
#include "SSEncDec.h"
#include "TamblorWebComponent.h"
#include "WebTestServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace onlinetest {

class WebFixture : public ::testing::Test {
protected:
    VirtualClock clock;
    WebTestServer server;
    TempBundle bundle;
    RecordingObserver observer;

    void SetUp() override
    {
        vendrel::CIPhoneSocket::Startup();
        writeConfig(server.url());
    }
    void TearDown() override { vendrel::CIPhoneSocket::Clearup(); }

    void writeConfig(const std::string& url, bool withGameVersion = true)
    {
        fixtures::OnlineConfig config;
        config.set("QGI", "3").set("MarbexURL", url).set("MqbxPHPVerNo", "2.1");
        // The test web service speaks plain HTTP unless a test gives it a certificate.
        config.set("WebRequireTLS", "0");
        if (withGameVersion)
            config.set("GameVer", "1.0.4");
        bundle.write(config);
    }

    /// Runs frames until the component has no request in flight.
    static bool Finish(vendrel::TamblorWebComponent& component)
    {
        return Pump([&] { component.Update(); }, [&] { return !component.IsRequestPending(); });
    }
    /// Runs frames until the server has received `count` requests in all.
    bool WaitForRequests(vendrel::TamblorWebComponent& component, size_t count)
    {
        return Pump([&] { component.Update(); }, [&] { return server.requestCount() >= count; });
    }
    /// The request text of the last request the server received.
    std::string LastText() const
    {
        auto all = server.requests();
        return all.empty() ? std::string() : all.back().text;
    }
    static std::string Packed(const std::string& text)
    {
        std::vector<char> out(vendrel::SSEncDec_PackedLength(text.size()) + 2);
        vendrel::SSEncDec_String2Blob(text.data(), text.size(), out.data());
        return out.data();
    }
};

} // namespace onlinetest
