// The information request: each time the promotion view opens, the game's
// code, language, version and install date go to the promotion server. The
// request runs on its own thread; its reply is ignored.

#include "kpbhtmlViewController.h"

#include "HostLog.h"
#include "NSURLConnection.h"
#include "NetworkSettings.h"
#include "UIDevice.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

std::mutex s_lock;
std::string s_address;

/// The request's thread, joined before the next request and at exit.
struct SenderThread {
    std::thread thread;
    ~SenderThread()
    {
        if (thread.joinable())
            thread.join();
    }
};

SenderThread& sender()
{
    static SenderThread s;
    return s;
}

/// The install date: the text of "dateI" in the Documents folder, or now,
/// written there on the first request.
std::string installDate()
{
    std::string path;
    GetFileName("dateI", true, path);
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof(date), "%Y-%m-%d_%H:%M:%S", &local);
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << date;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return date;
}

} // namespace

void sendInfoInterface::KPBSendGameInfo(int language, const char* version)
{
    host::UIDevice* device = host::UIDevice::currentDevice();
    std::string country = host::localeCountryCode();
    if (country.empty())
        country = "XX";
    std::string gameVersion = version ? version : "";
    gameVersion.erase(std::remove(gameVersion.begin(), gameVersion.end(), ' '), gameVersion.end());
    std::string query = "game=GAMECODE&country=CTRY&lg=LANGUAGE&ver=KPBVERSION&d=IPHONE&f=FIRMWARE&udid=UDIDPHONE&"
                        "date_r=INSTALLDATE&g_ver=GAMEVERSION";
    // Every value is percent-encoded, so none carries a space or adds a parameter.
    host::replaceAll(query, "GAMECODE", host::percentEncode(GAME_CODE));
    host::replaceAll(query, "CTRY", host::percentEncode(country));
    host::replaceAll(query, "LANGUAGE", host::percentEncode(LANG_LIST[language >= 0 && language < 6 ? language : 0]));
    host::replaceAll(query, "KPBVERSION", host::percentEncode(KPB_VERSION));
    host::replaceAll(query, "IPHONE", host::percentEncode(host::hardwareMachine()));
    host::replaceAll(query, "FIRMWARE", host::percentEncode(device->systemVersion()));
    host::replaceAll(query, "UDIDPHONE", host::percentEncode(device->uniqueIdentifier()));
    host::replaceAll(query, "INSTALLDATE", host::percentEncode(installDate()));
    host::replaceAll(query, "GAMEVERSION", host::percentEncode(gameVersion));
    waitForSend();
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_address = host::networkSettings().promotionServer + "/redir/iphoneloading.php?" + query;
    }
    sender().thread = std::thread(&sendInfoInterface::sendInfo);
}

void sendInfoInterface::sendInfo()
{
    host::NSURLRequest request;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        request.url = s_address;
    }
    long status = 0;
    std::string body;
    if (!host::NSURLConnection::sendSynchronousRequest(request, status, body))
        host::logf(host::LOG_INFO, "promotion information request not sent");
    std::lock_guard<std::mutex> lock(s_lock);
    s_address.clear();
}

void sendInfoInterface::waitForSend()
{
    if (sender().thread.joinable())
        sender().thread.join();
}
