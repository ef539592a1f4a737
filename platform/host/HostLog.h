#pragma once

// Log lines of the host, the platform shell, the game and the engine, all to
// standard error. Warnings and errors are shown by default; information and
// debug lines only when verbose.

namespace host {

enum LogLevel {
    LOG_DEBUG = 0,
    LOG_INFO = 1,
    LOG_WARNING = 2,
    LOG_ERROR = 3,
};

/// Lowest level that reaches standard error (LOG_WARNING at start).
void setLogThreshold(LogLevel level);
LogLevel logThreshold();
/// True when a line of this level would be written.
bool logEnabled(LogLevel level);

/// Writes one printf-style line (a newline is added) when its level is shown.
/// Any thread may log: each line is written whole, in one write.
void logf(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace host
