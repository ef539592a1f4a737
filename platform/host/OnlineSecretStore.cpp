/*
 * Keeps at most one password per user name in the chosen backend: the desktop's secret service, a
 * map in memory, or nothing. Saving, lookup and clearing follow one pattern: refuse an empty name,
 * take the lock, then switch on the backend. The first call that needs a backend picks it from the
 * environment, unless one was set before. A single lock guards the choice and the map, and stays
 * held during the calls to the secret service, which block until it answers.
 */
#include "OnlineSecretStore.h"

#include "HostLog.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace host {

namespace {

std::mutex g_lock;
bool g_chosen = false;
OnlineSecretBackend g_backend = OnlineSecretBackend::None;
std::map<std::string, std::string> g_memory;

// Saving, lookup and clearing must pass this same schema, since items are matched by its name and
// the "user" attribute. Changing either would lose sight of passwords already stored.
const SecretSchema* Schema()
{
    static const SecretSchema schema = {
        "org.thorsk.Online.Login",
        SECRET_SCHEMA_NONE,
        {
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

// Call with g_lock held. The environment is read once, so a later change to it has no effect.
OnlineSecretBackend Backend()
{
    if (!g_chosen) {
        g_chosen = true;
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        g_backend = bus && *bus ? OnlineSecretBackend::System : OnlineSecretBackend::None;
    }
    return g_backend;
}

// The volatile writes keep the compiler from dropping the zeroing as dead stores; clear() alone
// would leave the bytes in memory.
void Wipe(std::string& s)
{
    volatile char* p = s.empty() ? nullptr : &s[0];
    for (size_t i = 0; p && i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

// Reports a failure of the store without anything of the secret.
void Report(const char* what, GError* error)
{
    // The error stays null on success and when a lookup merely finds nothing. Otherwise it is
    // owned, and freed, here.
    if (!error)
        return;
    logf(LOG_WARNING, "online secret store: %s: %s", what, error->message);
    g_error_free(error);
}

} // namespace

void OnlineSecretUseBackend(OnlineSecretBackend backend)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_chosen = true;
    g_backend = backend;
    // Any switch empties the memory store, even one to Memory again; items in the secret service
    // stay.
    for (auto& entry : g_memory)
        Wipe(entry.second);
    g_memory.clear();
}

OnlineSecretBackend OnlineSecretCurrentBackend()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return Backend();
}

bool OnlineSecretSave(const char* user, const char* password)
{
    if (!user || !*user || !password)
        return false;
    std::lock_guard<std::mutex> lock(g_lock);
    switch (Backend()) {
    case OnlineSecretBackend::Memory: {
        std::string& slot = g_memory[user];
        // Zero the old password first: assigning a longer one may free the old block with its
        // bytes still in it.
        Wipe(slot);
        slot = password;
        return true;
    }
    case OnlineSecretBackend::System: {
        GError* error = nullptr;
        const std::string label = std::string("Thorsk online login of ") + user;
        // The attributes are name and value pairs ended by a null. An item already stored for this
        // user is updated, not doubled.
        const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                           password, nullptr, &error, "user", user, nullptr);
        Report("cannot store the password", error);
        return stored;
    }
    case OnlineSecretBackend::None:
        break;
    }
    return false;
}

bool OnlineSecretLookup(const char* user, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    if (!user || !*user)
        return false;
    std::lock_guard<std::mutex> lock(g_lock);
    const auto copy = [&](const char* secret) {
        // Leaves room for the final zero: with a size of 8, a password of 10 bytes gives its first
        // 7 and a zero in buffer[7].
        const size_t n = std::min(std::strlen(secret), size - 1);
        std::memcpy(buffer, secret, n);
        buffer[n] = 0;
    };
    switch (Backend()) {
    case OnlineSecretBackend::Memory: {
        auto found = g_memory.find(user);
        if (found == g_memory.end())
            return false;
        copy(found->second.c_str());
        return true;
    }
    case OnlineSecretBackend::System: {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "user", user, nullptr);
        Report("cannot look the password up", error);
        if (!secret)
            return false;
        copy(secret);
        // The secret is libsecret's allocation; this call clears it before freeing it.
        secret_password_free(secret);
        return true;
    }
    case OnlineSecretBackend::None:
        break;
    }
    return false;
}

void OnlineSecretClear(const char* user)
{
    if (!user || !*user)
        return;
    std::lock_guard<std::mutex> lock(g_lock);
    switch (Backend()) {
    case OnlineSecretBackend::Memory: {
        auto found = g_memory.find(user);
        if (found != g_memory.end()) {
            Wipe(found->second);
            g_memory.erase(found);
        }
        break;
    }
    case OnlineSecretBackend::System: {
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "user", user, nullptr);
        Report("cannot forget the password", error);
        break;
    }
    case OnlineSecretBackend::None:
        break;
    }
}

} // namespace host
