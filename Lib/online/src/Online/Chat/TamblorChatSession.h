#pragma once

// One-to-one chat: the library opens a message session when a contact
// writes first; the session handler equips it with a message handler and
// the message-event and chat-state filters, and tells the chat client.
// Contacts' sessions last until logout; of senders outside the roster only
// the few who wrote last keep theirs, so that anyone's flood of messages
// from ever new addresses leaves neither memory nor the library's search
// for a message's session growing.

#include <gloox/chatstatefilter.h>
#include <gloox/chatstatehandler.h>
#include <gloox/discohandler.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesession.h>
#include <gloox/messagesessionhandler.h>

#include <list>
#include <map>
#include <string>
#include <vector>

namespace vendrel {

class TamblorChat;
class TamblorChatSessionHandler;

class TamblorChatMessageHandler : public gloox::MessageHandler {
public:
    /// `sessions`: told of each message, so that it knows who wrote last.
    explicit TamblorChatMessageHandler(TamblorChat* chat, TamblorChatSessionHandler* sessions = nullptr)
        : m_chat(chat)
        , m_sessions(sessions)
    {
    }
    /// Reports a message with text from the sender's bare address.
    void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;

private:
    TamblorChat* m_chat;
    TamblorChatSessionHandler* m_sessions;
};

class TamblorChatEventHandler : public gloox::MessageEventHandler {
public:
    explicit TamblorChatEventHandler(TamblorChat* chat) : m_chat(chat) {}
    void handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) override;

private:
    [[maybe_unused]] TamblorChat* m_chat;
};

class TamblorChatStateHandler : public gloox::ChatStateHandler {
public:
    explicit TamblorChatStateHandler(TamblorChat* chat) : m_chat(chat) {}
    void handleChatState(const gloox::JID& from, gloox::ChatStateType state) override;

private:
    [[maybe_unused]] TamblorChat* m_chat;
};

/// Answers no discovery itself; the chat layer makes no discovery request.
class TamblorChatDiscoverHandler : public gloox::DiscoHandler {
public:
    explicit TamblorChatDiscoverHandler(TamblorChat* chat) : m_chat(chat) {}
    void handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info& info, int context) override;
    void handleDiscoItems(const gloox::JID& from, const gloox::Disco::Items& items, int context) override;
    void handleDiscoError(const gloox::JID& from, const gloox::Error* error, int context) override;

private:
    [[maybe_unused]] TamblorChat* m_chat;
};

/// A peer's session with its filters and handlers.
struct TamblorChatSession {
    gloox::MessageSession* session = nullptr;
    gloox::MessageEventFilter* eventFilter = nullptr;
    gloox::ChatStateFilter* stateFilter = nullptr;
    TamblorChatEventHandler* eventHandler = nullptr;
    TamblorChatStateHandler* stateHandler = nullptr;
    TamblorChatMessageHandler* messageHandler = nullptr;
    /// Whether the peer was outside the roster when last looked at, and
    /// then its place among the strangers (the ones who wrote last first).
    bool stranger = false;
    std::list<std::string>::iterator strangerAt{};
};

class TamblorChatSessionHandler : public gloox::MessageSessionHandler {
public:
    /// Senders outside the roster whose sessions are kept; the one who wrote
    /// least recently lets go of its session when another one writes. A
    /// sender let go who writes again gets a new session (and is reported
    /// again, as a new one).
    static constexpr size_t kMaxStrangerSessions = 16;

    TamblorChatSessionHandler(TamblorChat* chat, gloox::ClientBase* client);
    /// Releases every session and handler.
    ~TamblorChatSessionHandler() override;

    void handleMessageSession(gloox::MessageSession* session) override;
    /// A message with text arrived in `session`: its peer wrote last.
    void MessageArrived(gloox::MessageSession* session);
    /// `peer` has left the roster: its session is a stranger's from now on.
    void ContactRemoved(const gloox::JID& peer);

    size_t SessionCount() const { return m_sessions.size(); }
    /// Sessions of senders outside the roster, cut back to
    /// kMaxStrangerSessions whenever a stranger's new session is opened.
    size_t StrangerCount() const { return m_strangers.size(); }
    /// Sessions the library holds for group-chat messages that were dropped.
    size_t DroppedCount() const { return m_dropped.size(); }
    /// Releases those sessions; called between receives, when none is in use.
    void ReleaseDropped();

private:
    TamblorChat* m_chat;
    gloox::ClientBase* m_client;
    std::map<std::string, TamblorChatSession> m_sessions;
    /// Keys of the strangers' sessions, the one who wrote last first.
    std::list<std::string> m_strangers;
    /// Sessions the library opened for group-chat messages of rooms not
    /// joined: their messages are dropped, and the sessions released as soon
    /// as the library is done with them.
    std::vector<gloox::MessageSession*> m_dropped;

    void Equip(TamblorChatSession& record, gloox::MessageSession* session);
    void Release(TamblorChatSession& record);
    bool IsContact(const gloox::JID& peer) const;
    /// Files the record among the strangers as the one who wrote last.
    void MarkStranger(TamblorChatSession& record, const std::string& key);
    /// Lets go of the strangers who wrote least recently, past the bound;
    /// one found on the roster by now is a contact and keeps its session.
    void TrimStrangers();
};

} // namespace vendrel
