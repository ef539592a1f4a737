#include "TamblorChatSession.h"

#include "MqbxPorting.h"
#include "TamblorChat.h"

#include <gloox/client.h>
#include <gloox/clientbase.h>
#include <gloox/message.h>
#include <gloox/rostermanager.h>

namespace vendrel {

namespace {

std::string BareKey(const gloox::JID& jid)
{
    return jid.username() + "@" + jid.server();
}

} // namespace

void TamblorChatMessageHandler::handleMessage(const gloox::Message& msg, gloox::MessageSession* session)
{
    Mqbx_DEBUG_OUT("[TamblorChatMessageHandler] message type %d", int(msg.subtype()));
    if (m_sessions && session)
        m_sessions->MessageArrived(session);
    std::string from = BareKey(msg.from());
    std::string body = msg.body();
    m_chat->OnChatMessageArrived(&from[0], &body[0]);
}

void TamblorChatEventHandler::handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event)
{
    Mqbx_DEBUG_OUT("[TamblorChatEventHandler] event %d from %s", int(event), from.full().c_str());
}

void TamblorChatStateHandler::handleChatState(const gloox::JID& from, gloox::ChatStateType state)
{
    Mqbx_DEBUG_OUT("[TamblorChatStateHandler] state %d from %s", int(state), from.full().c_str());
}

void TamblorChatDiscoverHandler::handleDiscoInfo(const gloox::JID&, const gloox::Disco::Info&, int)
{
    Mqbx_DEBUG_OUT("[TamblorChatDiscoverHandler] info");
}

void TamblorChatDiscoverHandler::handleDiscoItems(const gloox::JID&, const gloox::Disco::Items&, int)
{
    Mqbx_DEBUG_OUT("[TamblorChatDiscoverHandler] items");
}

void TamblorChatDiscoverHandler::handleDiscoError(const gloox::JID&, const gloox::Error*, int)
{
    Mqbx_DEBUG_OUT("[TamblorChatDiscoverHandler] error");
}

TamblorChatSessionHandler::TamblorChatSessionHandler(TamblorChat* chat, gloox::ClientBase* client)
    : m_chat(chat)
    , m_client(client)
{
}

TamblorChatSessionHandler::~TamblorChatSessionHandler()
{
    for (auto& entry : m_sessions)
        Release(entry.second);
    m_sessions.clear();
    m_strangers.clear();
    ReleaseDropped();
}

void TamblorChatSessionHandler::ReleaseDropped()
{
    for (gloox::MessageSession* session : m_dropped)
        m_client->disposeMessageSession(session);
    m_dropped.clear();
}

void TamblorChatSessionHandler::Equip(TamblorChatSession& record, gloox::MessageSession* session)
{
    record.session = session;
    record.messageHandler = new TamblorChatMessageHandler(m_chat, this);
    session->registerMessageHandler(record.messageHandler);
    // The filter requests offline, delivered, displayed and composing events
    // on outgoing messages by itself.
    record.eventFilter = new gloox::MessageEventFilter(session);
    record.eventHandler = new TamblorChatEventHandler(m_chat);
    record.eventFilter->registerMessageEventHandler(record.eventHandler);
    record.stateFilter = new gloox::ChatStateFilter(session);
    record.stateHandler = new TamblorChatStateHandler(m_chat);
    record.stateFilter->registerChatStateHandler(record.stateHandler);
}

void TamblorChatSessionHandler::Release(TamblorChatSession& record)
{
    // Disposing of the session destroys its filters with it.
    if (record.session)
        m_client->disposeMessageSession(record.session);
    delete record.eventHandler;
    delete record.stateHandler;
    delete record.messageHandler;
    record.session = nullptr;
    record.eventFilter = nullptr;
    record.stateFilter = nullptr;
    record.eventHandler = nullptr;
    record.stateHandler = nullptr;
    record.messageHandler = nullptr;
}

bool TamblorChatSessionHandler::IsContact(const gloox::JID& peer) const
{
    auto* client = dynamic_cast<gloox::Client*>(m_client);
    gloox::RosterManager* roster = client ? client->rosterManager() : nullptr;
    return roster && roster->getRosterItem(peer.bareJID()) != nullptr;
}

void TamblorChatSessionHandler::MarkStranger(TamblorChatSession& record, const std::string& key)
{
    if (record.stranger)
        m_strangers.erase(record.strangerAt);
    m_strangers.push_front(key);
    record.stranger = true;
    record.strangerAt = m_strangers.begin();
}

void TamblorChatSessionHandler::TrimStrangers()
{
    while (m_strangers.size() > kMaxStrangerSessions) {
        const std::string key = m_strangers.back();
        m_strangers.pop_back();
        auto found = m_sessions.find(key);
        if (found == m_sessions.end())
            continue;
        TamblorChatSession& record = found->second;
        record.stranger = false;
        // Added to the roster since it first wrote: a contact's session stays.
        if (record.session && IsContact(record.session->target()))
            continue;
        Mqbx_DEBUG_OUT("[TamblorChatSessionHandler] session %s let go", key.c_str());
        Release(record);
        m_sessions.erase(found);
    }
}

void TamblorChatSessionHandler::MessageArrived(gloox::MessageSession* session)
{
    auto found = m_sessions.find(BareKey(session->target()));
    if (found == m_sessions.end() || found->second.session != session || !found->second.stranger)
        return;
    TamblorChatSession& record = found->second;
    m_strangers.splice(m_strangers.begin(), m_strangers, record.strangerAt);
}

void TamblorChatSessionHandler::ContactRemoved(const gloox::JID& peer)
{
    // Let go, if it comes to that, when the next stranger writes: the
    // roster still holds the contact while it is being removed.
    auto found = m_sessions.find(BareKey(peer));
    if (found != m_sessions.end() && !found->second.stranger)
        MarkStranger(found->second, found->first);
}

void TamblorChatSessionHandler::handleMessageSession(gloox::MessageSession* session)
{
    // Group-chat messages of joined rooms go to the rooms' own sessions; one
    // that reaches here comes from a room the user is not in and is dropped.
    if (session->types() & gloox::Message::Groupchat) {
        Mqbx_DEBUG_OUT("[TamblorChatSessionHandler] dropped group chat from a room not joined");
        // The library hands the message to the new session after this call,
        // so it can only be released later; the ones dropped before have had
        // their message and go now, leaving at most this one behind.
        ReleaseDropped();
        m_dropped.push_back(session);
        return;
    }
    std::string key = BareKey(session->target());
    Mqbx_DEBUG_OUT("[TamblorChatSessionHandler] session %s", key.c_str());
    auto found = m_sessions.find(key);
    if (found == m_sessions.end()) {
        TamblorChatSession& record = m_sessions[key];
        Equip(record, session);
        if (!IsContact(session->target())) {
            // The new one is the stranger who wrote last, so it stays.
            MarkStranger(record, key);
            TrimStrangers();
        }
        m_chat->OnChatSessionCreated(&key[0]);
        return;
    }
    // A second session for a known peer replaces the first without a report.
    Release(found->second);
    Equip(found->second, session);
    if (found->second.stranger)
        MarkStranger(found->second, key);
}

} // namespace vendrel
