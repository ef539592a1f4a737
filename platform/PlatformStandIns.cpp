#include "PlatformStandIns.h"

#include "HostLog.h"
#include "UIView.h"

kpbhtmlViewController::kpbhtmlViewController() : m_view(new host::UIView()) {}

kpbhtmlViewController::~kpbhtmlViewController()
{
    delete m_view;
}

void kpbhtmlViewController::startKpbHtmlWithLanguage(int language)
{
    host::logf(host::LOG_INFO, "promotion pages cannot be shown here");
    m_view->removeFromSuperview();
}

void sendInfoInterface::KPBSendGameInfo(int, const char*) {}

TwitterUtilityDelegate* g_pTwDelegate = nullptr;
MoreThorskDelegate* g_pMSDelegate = nullptr;
extern bool g_bTouchTwitter;
extern bool g_bTouchMoreThorsk;

void TwitterInitialize() {}

void TouchTwitter()
{
    host::logf(host::LOG_INFO, "the sharing link cannot be fetched here");
    g_bTouchTwitter = false;
}

void MoreThorskInitialize() {}

void TouchMoreThorsk()
{
    host::logf(host::LOG_INFO, "the more-games link cannot be fetched here");
    g_bTouchMoreThorsk = false;
}
