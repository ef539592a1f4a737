/*
 * Measures named scopes against a millisecond clock and lists their smoothed durations as text.
 * Start and End read the real clock and pass it to StartScope and EndScope, which share one record
 * per name in TMap. A scope has to be opened before it is closed, because the duration is taken
 * from the stored start.
 */
#include "TTimer.h"

#include "os.h"

#include <cstdio>
#include <cstring>

std::map<std::string, _TimeList> TTimer::TMap;
char TTimer::str1[TTimer::TEXT_SIZE];
bool TTimer::m_bUse = false;

namespace {

_TimeList& record(const char* name)
{
    // value-initialised: a new record is all zero
    return TTimer::TMap[name];
}

} // namespace

void TTimer::StartScope(const char* name, int now)
{
    record(name).start = now;
}

void TTimer::EndScope(const char* name, int now)
{
    _TimeList& r = record(name);
    r.end = now;
    r.last = r.end - r.start;
    // Truncated to whole milliseconds: from 0, two closes of 50 ms give 5, then 9.
    r.average = static_cast<int>(r.average * 0.9 + r.last * 0.1);
}

void TTimer::Start(const char* name)
{
    StartScope(name, static_cast<int>(zoz::os::Timer::getRealTime()));
}

void TTimer::End(const char* name)
{
    EndScope(name, static_cast<int>(zoz::os::Timer::getRealTime()));
}

const char* TTimer::ListScopes()
{
    std::memset(str1, 0, sizeof(str1));
    size_t used = 0;
    for (const auto& scope : TMap) {
        const int written = std::snprintf(str1 + used, sizeof(str1) - used, "%s:%d\n", scope.first.c_str(),
                                          scope.second.average);
        // snprintf returns the length it wanted to write, so reaching the space left means the
        // line was cut.
        if (written < 0 || used + static_cast<size_t>(written) >= sizeof(str1)) {
            // The list stops at the last whole line that fits.
            str1[used] = '\0';
            break;
        }
        used += static_cast<size_t>(written);
    }
    return str1;
}
