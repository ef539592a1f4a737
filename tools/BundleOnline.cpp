// The online configuration "oconf.bar", a loose file of the bundle: the web
// service and the chat server on this machine (the sample game ships no
// service, so the online screens meet a network error or a refused login).

#include "BundleParts.h"
#include "OnlineConfigWriter.h"

#include <iostream>

namespace {

bool writeOnlineConfig(BundleArchives& bundle)
{
    fixtures::OnlineConfig config;
    config.set("QGI", "1").set("MarbexURL", "http://127.0.0.1:8080/thorsk/api.php").set("MqbxPHPVerNo", "1.0");
    config.set("GameVer", "1.0.0").set("ChatServer", "127.0.0.1").set("ChatDomian", "localhost");
    config.set("ChatRoomDomian", "conference.localhost");
    if (!config.save((bundle.dir / "oconf.bar").string())) {
        std::cerr << "make_bundle: cannot write " << (bundle.dir / "oconf.bar") << "\n";
        return false;
    }
    return true;
}

RegisterBundlePart part("online", &writeOnlineConfig);

} // namespace
