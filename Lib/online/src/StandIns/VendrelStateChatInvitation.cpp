// Stand-in: the chat-invitation overlay (see the header).

#include "VendrelStateChatInvitation.h"

#include "CVendrel.h"

VendrelStateChatInvitation::VendrelStateChatInvitation(VendrelStateHandler* handler, VendrelState* lastState)
    : VendrelState(handler, false), m_pLastState(lastState)
{
}

VendrelStateChatInvitation::~VendrelStateChatInvitation()
{
    // Only the overlay the host points to clears the host's field.
    if (g_pVendrelInstance && g_pVendrelInstance->m_pInvitationState == this)
        g_pVendrelInstance->m_pInvitationState = nullptr;
}

void VendrelStateChatInvitation::Paint()
{
    // The screen beneath is painted first, so that the overlay's own parts land on top of it.
    if (m_pLastState)
        m_pLastState->Paint();
    VendrelState::Paint();
}

void VendrelStateChatInvitation::OnMenuItemClicked(int)
{
    // The queue is emptied before the pop, so no member is touched once the handler has taken this
    // screen off.
    m_invitations.clear();
    m_pHandler->PopVendrelState(false);
}

void VendrelStateChatInvitation::PushInvitation(const char* room, const char* invitor, const char* reason,
                                                const char* from)
{
    // When the queue is full the newcomer is dropped and the older invitations stay.
    if (m_invitations.size() >= kMaxInvitations)
        return;
    // Null texts become empty ones, because a std::string cannot be built from null.
    m_invitations.push_back({room ? room : "", invitor ? invitor : "", reason ? reason : "", from ? from : ""});
}
