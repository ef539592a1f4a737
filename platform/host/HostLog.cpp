/*
 * Drops lines below an atomic threshold and hands each remaining one, prefix and message joined,
 * to the writer in a single call.
 */
#include "HostLog.h"

#include "LogLine.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace host {

namespace {
// Read by whichever thread logs, an opener's waiter among them.
std::atomic<LogLevel> g_threshold{LOG_WARNING};

const char* levelName(LogLevel level)
{
    switch (level) {
    case LOG_DEBUG: return "debug";
    case LOG_INFO: return "info";
    case LOG_WARNING: return "warning";
    case LOG_ERROR: return "error";
    }
    return "log";
}
} // namespace

void setLogThreshold(LogLevel level) { g_threshold = level; }
LogLevel logThreshold() { return g_threshold; }
bool logEnabled(LogLevel level) { return level >= g_threshold; }

void logf(LogLevel level, const char* format, ...)
{
    if (!logEnabled(level))
        return;
    // A message longer than 1023 characters is cut there; vsnprintf still terminates it, so the
    // buffer cannot overflow.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    zoz::os::LogLine::write(stderr, (std::string("thorsk ") + levelName(level) + ": " + line).c_str());
}

} // namespace host
