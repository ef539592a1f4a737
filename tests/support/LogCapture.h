#pragma once

// Keeps the engine's log lines written while it lives, for tests that check
// what was logged; the logger before it comes back when it goes.

#include "ILogger.h"
#include "os.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture : public zoz::ILogger {
public:
    LogCapture() : m_pPrevious(zoz::os::Printer::Logger) { zoz::os::Printer::Logger = this; }
    ~LogCapture() override { zoz::os::Printer::Logger = m_pPrevious; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    zoz::ELOG_LEVEL getLogLevel() const override { return zoz::ELL_INFORMATION; }
    void setLogLevel(zoz::ELOG_LEVEL) override {}
    void log(const char* text, zoz::ELOG_LEVEL) override { lines.push_back(text); }
    /// The line and its hint (a file name, mostly), as "text | hint".
    void log(const char* text, const char* hint, zoz::ELOG_LEVEL) override
    {
        lines.push_back(std::string(text) + " | " + (hint ? hint : ""));
    }
    void log(const wchar_t*, const wchar_t*, zoz::ELOG_LEVEL) override {}
    void log(const wchar_t*, zoz::ELOG_LEVEL) override {}

    /// How many lines hold `part`.
    int count(const std::string& part) const
    {
        return (int)std::count_if(lines.begin(), lines.end(),
                                  [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    std::vector<std::string> lines;

private:
    zoz::ILogger* m_pPrevious;
};

} // namespace testsupport
