#pragma once

// One-to-one chat: the library opens a message session when a contact
// writes first; the session handler equips it with a message handler and
// the message-event and chat-state filters, and tells the chat client.

#include <gloox/chatstatefilter.h>
#include <gloox/chatstatehandler.h>
#include <gloox/discohandler.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesession.h>
#include <gloox/messagesessionhandler.h>

#include <map>
#include <string>
#include <vector>

namespace vendrel {

class TamblorChat;

class TamblorChatMessageHandler : public gloox::MessageHandler {
public:
    explicit TamblorChatMessageHandler(TamblorChat* chat) : m_chat(chat) {}
    /// Reports a message with text from the sender's bare address.
    void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;

private:
    TamblorChat* m_chat;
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
};

class TamblorChatSessionHandler : public gloox::MessageSessionHandler {
public:
    TamblorChatSessionHandler(TamblorChat* chat, gloox::ClientBase* client);
    /// Releases every session and handler.
    ~TamblorChatSessionHandler() override;

    void handleMessageSession(gloox::MessageSession* session) override;

    size_t SessionCount() const { return m_sessions.size(); }
    /// Sessions the library holds for group-chat messages that were dropped.
    size_t DroppedCount() const { return m_dropped.size(); }
    /// Releases those sessions; called between receives, when none is in use.
    void ReleaseDropped();

private:
    TamblorChat* m_chat;
    gloox::ClientBase* m_client;
    std::map<std::string, TamblorChatSession> m_sessions;
    /// Sessions the library opened for group-chat messages of rooms not
    /// joined: their messages are dropped, and the sessions released as soon
    /// as the library is done with them.
    std::vector<gloox::MessageSession*> m_dropped;

    void Equip(TamblorChatSession& record, gloox::MessageSession* session);
    void Release(TamblorChatSession& record);
};

} // namespace vendrel
