#pragma once

// The process-wide table of named timing scopes. The frame driver, the game
// loop, the AI manager and the gameplay session open and close scopes around
// their work on every frame; the debug overlay lists the running averages.

#include <map>
#include <string>

/// Timing record of one scope, in milliseconds of the engine's real clock.
struct _TimeList {
    /// Clock when the scope was last opened.
    int start;
    /// Clock when the scope was last closed.
    int end;
    /// Running average of the scope's duration.
    int average;
    /// Duration measured at the last close.
    int last;
    /// Not used.
    int fifth;
};

class TTimer {
public:
    /// Capacity of str1, terminator included.
    enum { TEXT_SIZE = 1024 };

    /// Opens scope `name` at clock `now` (a record is made, all zero, on first use).
    static void StartScope(const char* name, int now);
    /// Closes scope `name` at clock `now`: its last duration and running average.
    static void EndScope(const char* name, int now);
    /// Opens or closes a scope at the engine's real clock.
    static void Start(const char* name);
    static void End(const char* name);

    /// Fills str1 with one "name:average" line per scope, in name order.
    static const char* ListScopes();

    /// The scopes by name; never cleared.
    static std::map<std::string, _TimeList> TMap;
    static char str1[TEXT_SIZE];
    /// Not read by anything.
    static bool m_bUse;
};
