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
