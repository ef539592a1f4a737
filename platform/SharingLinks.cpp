#include "SharingLinks.h"

#include "CGameMoreThorsk.h"
#include "CGameTwitter.h"
#include "EAGLView.h"
#include "HostLog.h"
#include "NetworkSettings.h"
#include "PageExchange.h"
#include "ThorskAppDelegate.h"
#include "UIDevice.h"
#include "URLOpener.h"

#include <memory>

TwitterUtilityDelegate* g_pTwDelegate = nullptr;
MoreThorskDelegate* g_pMSDelegate = nullptr;
host::UIActivityIndicatorView* activity = nullptr;
host::UIActivityIndicatorView* MS_activity = nullptr;
std::string* receivedData = nullptr;

const char* const k_gameCode = "TKVB";
const char* const k_version = "1.0.0";
const char* const k_langText[8] = {"EN", "FR", "DE", "IT", "SP", "EN", "JP", "EN"};

namespace {

const char* const kButtons[8] = {"OK", "OK", "OK", "OK", "Acep.", "Ok", "OK", "OK"};
const char* const kMessages[8] = {
    "Cannot connect to server. No network found. Please try again later.",
    "Impossible de se connecter au serveur. Aucun r\xc3\xa9seau trouv\xc3\xa9. Veuillez r\xc3\xa9" "essayer plus tard.",
    "Verbindung zum Server konnte nicht hergestellt werden. Kein Netzwerk gefunden. Versuche es bitte sp\xc3\xa4ter "
    "noch einmal.",
    "Impossibile connettersi al server. Rete non trovata. Si prega di riprovare pi\xc3\xb9 tardi.",
    "No se puede conectar con el servidor. No se encuentra ninguna red de conexi\xc3\xb3n. Por favor, int\xc3\xa9ntalo "
    "m\xc3\xa1s tarde.",
    "Cannot connect to server. No network found. Please try again later.",
    "\xe3\x82\xb5\xe3\x83\xbc\xe3\x83\x90\xe3\x83\xbc\xe3\x81\xab\xe6\x8e\xa5\xe7\xb6\x9a\xe3\x81\xa7\xe3\x81\x8d\xe3"
    "\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82\xe3\x83\x8d\xe3\x83\x83\xe3\x83\x88\xe3\x83\xaf\xe3\x83\xbc\xe3\x82"
    "\xaf\xe3\x81\x8c\xe8\xa6\x8b\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82"
    "\xe3\x81\xae\xe3\x81\xa1\xe3\x81\xbb\xe3\x81\xa9\xe3\x82\x82\xe3\x81\x86\xe4\xb8\x80\xe5\xba\xa6\xe3\x81\x8a\xe8"
    "\xa9\xa6\xe3\x81\x97\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84\xe3\x80\x82",
    "Cannot connect to server. No network found. Please try again later.",
};

/// A game language as an index of the tables (an unknown one counts as English).
int languageIndex(int language)
{
    return language >= 0 && language < 8 ? language : 0;
}

const double kTimeout = 13.0;

/// The connections in flight, for cancelling them.
host::NSURLConnection* s_twitterConnection = nullptr;
host::NSURLConnection* s_moreConnection = nullptr;

host::UIActivityIndicatorView* makeSpinner()
{
    auto* spinner = new host::UIActivityIndicatorView(host::CGRectMake(135, 225, 50, 50));
    spinner->setHidden(true);
    if (_glView)
        _glView->addSubview(spinner);
    return spinner;
}

void showSpinner(host::UIActivityIndicatorView* spinner)
{
    if (!spinner)
        return;
    spinner->setHidden(false);
    spinner->startAnimating();
    spinner->setAlpha(1.0f);
}

void dropSpinner(host::UIActivityIndicatorView*& spinner)
{
    if (!spinner)
        return;
    spinner->stopAnimating();
    spinner->removeFromSuperview();
    delete spinner;
    spinner = nullptr;
}

/// Ends the sharing request: spinner and request object gone, flag cleared.
void endTwitter()
{
    s_twitterConnection = nullptr;
    delete receivedData;
    receivedData = nullptr;
    dropSpinner(activity);
    delete g_pTwDelegate;
    g_pTwDelegate = nullptr;
    g_bTouchTwitter = false;
}

void endMoreThorsk()
{
    s_moreConnection = nullptr;
    dropSpinner(MS_activity);
    delete g_pMSDelegate;
    g_pMSDelegate = nullptr;
    g_bTouchMoreThorsk = false;
}

host::NSURLRequest webRequest(const std::string& url)
{
    host::NSURLRequest request;
    request.url = url;
    request.timeoutSeconds = kTimeout;
    return request;
}

} // namespace

void CancelLinkRequests()
{
    if (s_twitterConnection)
        s_twitterConnection->cancel();
    if (s_moreConnection)
        s_moreConnection->cancel();
    if (g_pTwDelegate || activity || receivedData)
        endTwitter();
    if (g_pMSDelegate || MS_activity)
        endMoreThorsk();
    host::UIAlertView::dismissVisible();
}

void ShowNoNetworkAlert(int language)
{
    int i = languageIndex(language);
    host::UIAlertView::show(std::unique_ptr<host::UIAlertView>(new host::UIAlertView("", kMessages[i], kButtons[i])));
}

std::string TwitterRequestAddress(int language)
{
    host::UIDevice* device = host::UIDevice::currentDevice();
    std::string model = device->model();
    for (char& c : model)
        if (c == ' ')
            c = '_';
    std::string country = host::localeCountryCode();
    if (country.empty())
        country = "XX";
    std::string query =
        "from=FROMGAME&op=IPHO&pp=1&t=twitter&game=TOGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE&f=FIRMWARE&"
        "udid=UDIDPHONE";
    // Every value is percent-encoded: no outside text adds a parameter.
    host::replaceAll(query, "FROMGAME", host::percentEncode(k_gameCode));
    host::replaceAll(query, "TOGAME", host::percentEncode(k_gameCode));
    host::replaceAll(query, "VERSION", host::percentEncode(k_version));
    host::replaceAll(query, "LANG", host::percentEncode(k_langText[languageIndex(language)]));
    host::replaceAll(query, "COUNTRY", host::percentEncode(country));
    host::replaceAll(query, "DEVICE", host::percentEncode(model));
    host::replaceAll(query, "FIRMWARE", host::percentEncode(device->systemVersion()));
    host::replaceAll(query, "UDIDPHONE", host::percentEncode(device->uniqueIdentifier()));
    return host::networkSettings().promotionServer + "/redir/?" + query;
}

void TwitterInitialize()
{
    g_pTwDelegate = new TwitterUtilityDelegate;
    dropSpinner(activity);
    activity = makeSpinner();
}

void TouchTwitter()
{
    showSpinner(activity);
    host::NSURLConnection* connection =
        host::NSURLConnection::connectionWithRequest(webRequest(TwitterRequestAddress(languageSelectedNumber)),
                                                     g_pTwDelegate);
    if (!connection) {
        ShowNoNetworkAlert(languageSelectedNumber);
        endTwitter();
        return;
    }
    s_twitterConnection = connection;
    delete receivedData;
    receivedData = new std::string;
}

void TwitterUtilityDelegate::connectionDidReceiveResponse(host::NSURLConnection*, long)
{
    if (receivedData)
        receivedData->clear();
}

void TwitterUtilityDelegate::connectionDidReceiveData(host::NSURLConnection*, const std::string& data)
{
    if (receivedData)
        receivedData->append(data);
}

void TwitterUtilityDelegate::connectionDidFinishLoading(host::NSURLConnection*)
{
    std::string reply = receivedData ? *receivedData : std::string();
    // The reply is the link itself, read as a browser reads an address
    // from text: a byte-order mark before it, the blank lines round it and
    // line breaks inside it are not part of it.
    static const char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (reply.compare(0, 3, kByteOrderMark) == 0)
        reply.erase(0, 3);
    const std::string link = host::browserAddress(reply);
    endTwitter(); // deletes this
    host::openURL(link);
}

void TwitterUtilityDelegate::connectionDidFailWithError(host::NSURLConnection*, const std::string&)
{
    int language = languageSelectedNumber;
    endTwitter(); // deletes this
    ShowNoNetworkAlert(language);
}

void MoreThorskInitialize()
{
    g_pMSDelegate = new MoreThorskDelegate;
    dropSpinner(MS_activity);
    MS_activity = makeSpinner();
}

void TouchMoreThorsk()
{
    showSpinner(MS_activity);
    host::NSURLConnection* connection = host::NSURLConnection::connectionWithRequest(
        webRequest(host::networkSettings().moreGamesLink), g_pMSDelegate);
    if (!connection) {
        ShowNoNetworkAlert(MS_languageSelectedNumber);
        endMoreThorsk();
        return;
    }
    s_moreConnection = connection;
}

void MoreThorskDelegate::connectionDidFinishLoading(host::NSURLConnection*)
{
    endMoreThorsk(); // deletes this
    host::openURL(host::networkSettings().moreGamesLink);
}

void MoreThorskDelegate::connectionDidFailWithError(host::NSURLConnection*, const std::string&)
{
    int language = MS_languageSelectedNumber;
    endMoreThorsk(); // deletes this
    ShowNoNetworkAlert(language);
}
