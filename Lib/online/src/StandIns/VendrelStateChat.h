#pragma once

// Stand-in: the chat screen. The real one shows up to eight rooms as tabs
// with their lines, members and colours. This one keeps the rooms it is
// given (up to eight) and shows the bottom bar; back returns to the screen
// beneath.

#include "TamblorChatRoom.h"
#include "VendrelState.h"

#include <string>
#include <vector>

class VendrelStateChat : public VendrelState {
public:
    /// Rooms a chat screen holds at most.
    static constexpr int kMaxRooms = 8;

    VendrelStateChat(VendrelStateHandler* handler, vendrel::TamblorChatRoom* room) : VendrelState(handler, true)
    {
        AddChatRoom(room, "");
    }

    ~VendrelStateChat() override
    {
        for (vendrel::TamblorChatRoom* room : m_rooms)
            delete room;
    }

    void SwitchState() override {}
    int State() override { return kChat; }
    bool IsProcess() override { return false; }

    int RoomCount() const { return int(m_rooms.size()); }
    bool IsInRoom(const char* address) const
    {
        for (const std::string& r : m_addresses)
            if (address && r == address)
                return true;
        return false;
    }
    /// Takes the room over.
    void AddChatRoom(vendrel::TamblorChatRoom* room, const char* address)
    {
        if (int(m_rooms.size()) >= kMaxRooms) {
            delete room;
            return;
        }
        m_rooms.push_back(room);
        m_addresses.push_back(address ? address : "");
    }

    std::vector<vendrel::TamblorChatRoom*> m_rooms;
    std::vector<std::string> m_addresses;
};
