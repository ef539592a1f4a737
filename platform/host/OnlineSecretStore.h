#pragma once

// Where the online login's remembered password is kept: the desktop's
// secret store (the Secret Service, through libsecret) when one is there,
// an in-memory store for tests, or nowhere, in which case nothing is
// remembered. A password never reaches a file or a log line from here.

#include <cstddef>

namespace host {

enum class OnlineSecretBackend {
    /// The desktop's Secret Service, when the session has a message bus.
    System,
    /// A store that lives as long as the process (tests).
    Memory,
    /// No store: nothing is remembered.
    None,
};

/// Chooses the store; the default is System with a session bus, else None.
void OnlineSecretUseBackend(OnlineSecretBackend backend);
OnlineSecretBackend OnlineSecretCurrentBackend();

/// Stores the password under the user name; false when no store took it.
bool OnlineSecretSave(const char* user, const char* password);
/// Copies the user's password into `buffer` (at most size - 1 bytes and a
/// zero); false, with an empty buffer, when none is stored.
bool OnlineSecretLookup(const char* user, char* buffer, size_t size);
/// Forgets the user's password.
void OnlineSecretClear(const char* user);

} // namespace host
