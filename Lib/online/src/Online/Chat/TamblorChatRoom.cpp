#include "TamblorChatRoom.h"

#include "MqbxPorting.h"
#include "TamblorChat.h"

#include <gloox/clientbase.h>
#include <gloox/delayeddelivery.h>
#include <gloox/message.h>
#include <gloox/tag.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace vendrel {

// --- the inviter's name ------------------------------------------------------

TamblorInvitorName::TamblorInvitorName(const std::string& name)
    : gloox::StanzaExtension(kType)
    , m_name(name)
{
}

TamblorInvitorName::TamblorInvitorName(const gloox::Tag* tag)
    : gloox::StanzaExtension(kType)
{
    if (tag)
        m_name = tag->cdata();
}

const std::string& TamblorInvitorName::filterString() const
{
    static const std::string filter = "/message/invitorName";
    return filter;
}

gloox::StanzaExtension* TamblorInvitorName::newInstance(const gloox::Tag* tag) const
{
    return new TamblorInvitorName(tag);
}

gloox::Tag* TamblorInvitorName::tag() const
{
    return new gloox::Tag("invitorName", m_name);
}

gloox::StanzaExtension* TamblorInvitorName::clone() const
{
    return new TamblorInvitorName(m_name);
}

TamblorMUCUserRequest::TamblorMUCUserRequest(const std::string& element, const std::string& to,
                                             const std::string& reason)
    : gloox::StanzaExtension(kType)
    , m_element(element)
    , m_to(to)
    , m_reason(reason)
{
}

const std::string& TamblorMUCUserRequest::filterString() const
{
    static const std::string none;
    return none;
}

gloox::Tag* TamblorMUCUserRequest::tag() const
{
    auto* x = new gloox::Tag("x");
    x->setXmlns(gloox::XMLNS_MUC_USER);
    auto* request = new gloox::Tag(x, m_element);
    request->addAttribute("to", m_to);
    if (!m_reason.empty())
        new gloox::Tag(request, "reason", m_reason);
    return x;
}

gloox::StanzaExtension* TamblorMUCUserRequest::clone() const
{
    return new TamblorMUCUserRequest(m_element, m_to, m_reason);
}

void TamblorMUCRoom::Forget()
{
    m_joined = false;
    m_parent = nullptr;
}

// --- the room ----------------------------------------------------------------

TamblorChatRoom::TamblorChatRoom(TamblorChat* chat, const char* roomAddress, const char* roomName, const char* nick)
    : m_chat(chat)
    , m_nick(nick ? nick : "")
{
    m_roomJid = Mqbx_API_STRNEW(roomAddress ? roomAddress : "");
    m_roomName = Mqbx_API_STRNEW(roomName ? roomName : "");
    gloox::Client* client = chat ? chat->GetClient() : nullptr;
    if (client) {
        TamblorChatRoomHandler* handler = chat->GetRoomHandler();
        const gloox::JID place(std::string(m_roomJid) + "/" + (nick ? nick : ""));
        m_room = new TamblorMUCRoom(this, client, place, handler, handler);
    }
}

TamblorChatRoom::~TamblorChatRoom()
{
    delete m_room;
    delete[] m_roomJid;
    delete[] m_roomName;
    for (_TamblorChatRoomParticipant* participant : m_participants) {
        delete[] participant->nick;
        delete participant;
    }
}

void TamblorChatRoom::Join()
{
    if (m_room)
        m_room->join();
}

void TamblorChatRoom::Leave()
{
    if (!m_room)
        return;
    // While the client the room was joined through still exists, the
    // library leaves the room: it sends the unavailable presence when the
    // connection is up and nothing after a disconnection, and in both cases
    // takes the room's registrations back from the client, which may go on
    // reading. Once that client is gone, the room is only forgotten.
    gloox::ClientBase* client = m_chat ? m_chat->GetClient() : nullptr;
    if (client && m_room->Parent() == client) {
        if (m_room->IsJoined())
            m_room->leave();
    } else
        m_room->Forget();
}

int TamblorChatRoom::SendChatMessage(const char* text)
{
    if (m_room && m_room->IsJoined() && text)
        m_room->send(text);
    return 1;
}

void TamblorChatRoom::Invite(const char* user, const char* reason, const char* inviterName)
{
    if (!m_room || !m_room->IsJoined() || !user || !m_chat || !m_chat->GetDomain() || !m_chat->GetClient())
        return;
    char invitee[128];
    const int length = std::snprintf(invitee, sizeof invitee, "%s@%s", user, m_chat->GetDomain());
    if (length < 0 || length >= int(sizeof invitee))
        return;
    gloox::Message message(gloox::Message::Normal, gloox::JID(m_roomJid));
    message.addExtension(new TamblorMUCUserRequest("invite", invitee, reason ? reason : ""));
    if (inviterName && *inviterName)
        message.addExtension(new TamblorInvitorName(inviterName));
    m_chat->GetClient()->send(message);
}

void TamblorChatRoom::Decline(const char* roomAddress, const char* inviterAddress, const char* nick)
{
    if (!m_chat || !m_chat->GetClient() || !roomAddress || !inviterAddress)
        return;
    gloox::Message decline(gloox::Message::Normal, gloox::JID(roomAddress).bareJID());
    decline.addExtension(new TamblorMUCUserRequest("decline", gloox::JID(inviterAddress).bare(), ""));
    m_chat->GetClient()->send(decline);
}

_TamblorChatRoomParticipant* TamblorChatRoom::GetParticipant(int i)
{
    if (i < 0 || size_t(i) >= m_participants.size())
        return nullptr;
    m_cursor = size_t(i);
    return m_participants[m_cursor];
}

_TamblorChatRoomParticipant* TamblorChatRoom::FindParticipant(const char* nick)
{
    if (!nick)
        return nullptr;
    for (size_t i = 0; i < m_participants.size(); ++i) {
        if (std::strcmp(m_participants[i]->nick, nick) == 0) {
            m_cursor = i;
            return m_participants[i];
        }
    }
    m_cursor = m_participants.size();
    return nullptr;
}

int TamblorChatRoom::RemoveParticipant(const char* nick)
{
    if (!FindParticipant(nick))
        return 0;
    _TamblorChatRoomParticipant* participant = m_participants[m_cursor];
    delete[] participant->nick;
    delete participant;
    m_participants.erase(m_participants.begin() + std::ptrdiff_t(m_cursor));
    return 1;
}

void TamblorChatRoom::OnParticipantPresence(const char* nick, int code)
{
    if (!nick)
        return;
    switch (code) {
    case 1:
        if (_TamblorChatRoomParticipant* known = FindParticipant(nick)) {
            known->presence = 1;
        } else {
            auto* participant = new _TamblorChatRoomParticipant;
            participant->nick = Mqbx_API_STRNEW(nick);
            participant->presence = 1;
            m_participants.push_back(participant);
        }
        break;
    case 2:
    case 3:
    case 4:
        if (_TamblorChatRoomParticipant* known = FindParticipant(nick))
            known->presence = code;
        break;
    case 5:
        RemoveParticipant(nick);
        break;
    default:
        break;
    }
}

const char* TamblorChatRoom::GetParticipantAddress(const char* nick) const
{
    auto it = m_addresses.find(nick ? nick : "");
    return it == m_addresses.end() ? nullptr : it->second.c_str();
}

void TamblorChatRoom::SetParticipantAddress(const char* nick, const char* address)
{
    if (!nick)
        return;
    if (address && *address)
        m_addresses[nick] = address;
    else
        m_addresses.erase(nick);
}

// --- the list of rooms ---------------------------------------------------------

TamblorChatRoomList::~TamblorChatRoomList()
{
    Clear();
}

int TamblorChatRoomList::Add(const char* key, TamblorChatRoom* room)
{
    // The list owns its rooms: a room it held under the key is replaced and
    // deleted, unless it is the very room being added again.
    TamblorChatRoom*& slot = m_rooms[key ? key : ""];
    if (slot != room)
        delete slot;
    slot = room;
    return 1;
}

TamblorChatRoom* TamblorChatRoomList::Find(const char* key) const
{
    auto it = m_rooms.find(key ? key : "");
    return it == m_rooms.end() ? nullptr : it->second;
}

TamblorChatRoom* TamblorChatRoomList::Get(int i) const
{
    if (i < 0 || size_t(i) >= m_rooms.size())
        return nullptr;
    auto it = m_rooms.begin();
    std::advance(it, i);
    return it->second;
}

TamblorChatRoom* TamblorChatRoomList::Remove(const char* key)
{
    auto it = m_rooms.find(key ? key : "");
    if (it == m_rooms.end())
        return nullptr;
    delete it->second;
    it = m_rooms.erase(it);
    if (it != m_rooms.end())
        return it->second;
    return m_rooms.empty() ? nullptr : m_rooms.begin()->second;
}

void TamblorChatRoomList::Clear()
{
    for (auto& entry : m_rooms)
        delete entry.second;
    m_rooms.clear();
}

// --- the room handler ------------------------------------------------------------

namespace {

std::string RoomNameOf(gloox::MUCRoom* room)
{
    return room ? room->name() : std::string();
}

} // namespace

TamblorChatRoomHandler::TamblorChatRoomHandler(TamblorChat* chat, gloox::ClientBase* client)
    : gloox::MUCInvitationHandler(client)
    , m_chat(chat)
{
    if (client)
        client->registerStanzaExtension(new TamblorInvitorName());
}

TamblorChatRoomHandler::~TamblorChatRoomHandler() = default;

int TamblorChatRoomHandler::RoomPresenceCode(gloox::Presence::PresenceType presence)
{
    switch (presence) {
    case gloox::Presence::Available:
        return 1;
    case gloox::Presence::Chat:
        return 2;
    case gloox::Presence::Away:
    case gloox::Presence::XA:
        return 3;
    case gloox::Presence::DND:
        return 4;
    case gloox::Presence::Unavailable:
        return 5;
    default:
        return 0;
    }
}

void TamblorChatRoomHandler::handleMUCInvitation(const gloox::JID& room, const gloox::JID& from,
                                                 const std::string& reason, const std::string& body,
                                                 const std::string& password, bool cont, const std::string&)
{
    m_chat->OnChatMUCInvitation(room.full().c_str(), from.full().c_str(), reason.c_str(), body.c_str(),
                                password.c_str(), cont, "");
}

void TamblorChatRoomHandler::handleMessage(const gloox::Message& msg, gloox::MessageSession*)
{
    const auto* user = msg.findExtension<gloox::MUCRoom::MUCUser>(gloox::ExtMUCUser);
    if (!user || user->operation() != gloox::MUCRoom::OpInviteFrom)
        return;
    // Only the room service stamps an invitation with the inviter's address;
    // the same element sent straight from a user could name anyone, so an
    // invitation counts only when it comes from a room of the configured
    // conference service.
    const char* service = m_chat->GetConferenceDomain();
    if (!service || Mqbx_API_STRICMP(msg.from().server().c_str(), service, -1) != 0 || msg.from().username().empty()) {
        Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] invitation not sent through the room service ignored");
        return;
    }
    const std::string room = msg.from().full();
    const std::string inviter = user->jid() ? *user->jid() : std::string();
    // The room operations take these addresses; longer ones are not ours.
    if (room.size() > TamblorChat::kMaxRoomText || inviter.size() > TamblorChat::kMaxRoomText) {
        Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] invitation with an over-long address ignored");
        return;
    }
    const auto* name = msg.findExtension<TamblorInvitorName>(TamblorInvitorName::kType);
    m_chat->OnChatMUCInvitation(room.c_str(), inviter.c_str(), user->reason() ? user->reason()->c_str() : "",
                                msg.body().c_str(), user->password() ? user->password()->c_str() : "",
                                user->continued(), name ? name->name().c_str() : "");
}

void TamblorChatRoomHandler::handleMUCParticipantPresence(gloox::MUCRoom* room,
                                                          const gloox::MUCRoomParticipant participant,
                                                          const gloox::Presence& presence)
{
    const std::string nick = participant.nick ? participant.nick->resource() : std::string();
    const int code = RoomPresenceCode(presence.presence());
    // The room service vouches for the address behind the nick, when it
    // tells it; the owner learns it before hearing of the presence.
    if (auto* own = dynamic_cast<TamblorMUCRoom*>(room); own && own->Owner() && code != 0)
        own->Owner()->SetParticipantAddress(nick.c_str(),
                                            code != 5 && participant.jid ? participant.jid->bare().c_str() : "");
    m_chat->OnChatMUCParticipantPresence(RoomNameOf(room).c_str(), nick.c_str(), code);
}

void TamblorChatRoomHandler::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv)
{
    const gloox::DelayedDelivery* delay = msg.when();
    m_chat->OnChatMUCMessage(RoomNameOf(room).c_str(), msg.from().resource().c_str(), msg.body().c_str(),
                             delay != nullptr, delay ? delay->stamp().c_str() : "", priv);
}

bool TamblorChatRoomHandler::handleMUCRoomCreation(gloox::MUCRoom*)
{
    return true;
}

void TamblorChatRoomHandler::handleMUCSubject(gloox::MUCRoom*, const std::string&, const std::string&)
{
    Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] subject");
}

void TamblorChatRoomHandler::handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee,
                                                    const std::string& reason)
{
    m_chat->OnChatMUCInviteDecline(RoomNameOf(room).c_str(), invitee.full().c_str(), reason.c_str());
}

void TamblorChatRoomHandler::handleMUCError(gloox::MUCRoom*, gloox::StanzaError error)
{
    Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] error %d", int(error));
}

void TamblorChatRoomHandler::handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*)
{
    Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] info");
}

void TamblorChatRoomHandler::handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&)
{
    Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] items");
}

void TamblorChatRoomHandler::handleMUCConfigList(gloox::MUCRoom*, const gloox::MUCListItemList&, gloox::MUCOperation)
{
    Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] configuration list");
}

void TamblorChatRoomHandler::handleMUCConfigForm(gloox::MUCRoom*, const gloox::DataForm&)
{
    Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] configuration form");
}

void TamblorChatRoomHandler::handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation)
{
    m_chat->OnChatMUCConfigResult(RoomNameOf(room).c_str(), success, int(operation));
}

void TamblorChatRoomHandler::handleMUCRequest(gloox::MUCRoom*, const gloox::DataForm&)
{
    Mqbx_DEBUG_OUT("[TamblorChatRoomHandler] request");
}

} // namespace vendrel
