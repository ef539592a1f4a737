#pragma once

// Notifications by name: observers register for a name, optionally from one
// sender only, and are called in the order they registered when a matching
// notification is posted. Everything runs on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace host {

struct NSNotification {
    std::string name;
    /// The sender; null for none.
    const void* object = nullptr;
};

class NSNotificationCenter {
public:
    using Handler = std::function<void(const NSNotification&)>;

    static NSNotificationCenter* defaultCenter();

    /// Calls `handler` for notifications of `name` posted by `object` (any sender when null).
    void addObserver(const void* observer, Handler handler, const std::string& name, const void* object);
    /// Removes the observer's registrations for `name` from `object` (null: any).
    void removeObserver(const void* observer, const std::string& name, const void* object);
    /// Removes every registration of the observer.
    void removeObserver(const void* observer);
    /// Calls the matching observers at once.
    void postNotification(const std::string& name, const void* object);

    size_t observerCount() const { return m_entries.size(); }

private:
    struct Entry {
        const void* observer;
        std::string name;
        const void* object;
        Handler handler;
        bool removed = false;
    };
    std::vector<Entry> m_entries;
};

} // namespace host
