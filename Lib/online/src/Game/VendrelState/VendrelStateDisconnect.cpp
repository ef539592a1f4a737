/*
 * Shows the disconnect message and, on a release, unwinds the screen stack to the login screen
 * before it signs out.
 */
#include "VendrelStateDisconnect.h"

#include "TamblorChat.h"
#include "TamblorLogin.h"
#include "VendrelMenu.h"
#include "VendrelStringManager.h"

VendrelStateDisconnect::VendrelStateDisconnect(VendrelStateHandler* handler, VendrelState* previous)
    : VendrelState(handler, true), m_pPrevState(previous)
{
    m_pMessageBox = new CVendrelMessageBox(nullptr, nullptr);
    // The flag picks the text and is then cleared, in that order: cleared first, text 242 could
    // not come up.
    m_pMessageBox->SetText(vendrel::GetString(m_bLoginFromOtherPlace ? 242 : 174, -1));
    m_bLoginFromOtherPlace = false;
    m_pMessageBox->SetTitle(vendrel::GetString(22, -1));
}

void VendrelStateDisconnect::Paint()
{
    if (m_pPrevState)
        m_pPrevState->Paint();
    m_pMessageBox->Repaint(m_pHandler);
}

bool VendrelStateDisconnect::HandleEvent(vendrel::_event event)
{
    if (event.kind != 2)
        return true;
    // The loop ends when the login screen is on top, no screen is left or a pop fails.
    while (m_pHandler->GetCurState() && m_pHandler->GetCurState()->State() != kLogin)
        if (!m_pHandler->PopVendrelState(false))
            break;
    if (m_gl_login)
        m_gl_login->ClearLoggedIn();
    if (m_gl_chat)
        m_gl_chat->Logout();
    return true;
}
