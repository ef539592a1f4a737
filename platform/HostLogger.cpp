/*
 * Joins the engine to the host: its timer reads the host's clock, and its log messages are
 * filtered by level and passed to the host's log. InstallEngineHooks sets up both and
 * RemoveEngineHooks undoes them.
 */
#include "HostLogger.h"

#include "HostClock.h"
#include "HostLog.h"
#include "os.h"

#include <cstdlib>
#include <string>

namespace {

// Set only when the logger in use was created here, so that removal never drops somebody else's.
HostLogger* g_installed = nullptr;

// Reads 0 while there is no host clock.
zoz::u32 hostMilliseconds(void*)
{
    host::Clock* clock = host::hostClock();
    return clock ? clock->nowMillis() : 0;
}

host::LogLevel hostLevel(zoz::ELOG_LEVEL ll)
{
    switch (ll) {
    case zoz::ELL_WARNING: return host::LOG_WARNING;
    case zoz::ELL_ERROR: return host::LOG_ERROR;
    default: return host::LOG_INFO;
    }
}

// One '?' stands for each character outside ASCII.
std::string narrow(const wchar_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text)
        out += (*text < 128) ? static_cast<char>(*text) : '?';
    return out;
}

} // namespace

// Messages at m_level itself pass; ELL_NONE is refused even in a verbose run.
bool HostLogger::passes(zoz::ELOG_LEVEL ll) const
{
    // A verbose run shows everything, whatever level the engine asked for.
    return ll != zoz::ELL_NONE && (ll >= m_level || host::logEnabled(host::LOG_DEBUG));
}

// The text goes through "%s", so percent signs in it are printed, not read as a format.
void HostLogger::log(const zoz::c8* text, zoz::ELOG_LEVEL ll)
{
    if (passes(ll))
        host::logf(hostLevel(ll), "%s", text ? text : "");
}

void HostLogger::log(const zoz::c8* text, const zoz::c8* hint, zoz::ELOG_LEVEL ll)
{
    if (passes(ll))
        host::logf(hostLevel(ll), "%s: %s", text ? text : "", hint ? hint : "");
}

void HostLogger::log(const wchar_t* text, const wchar_t* hint, zoz::ELOG_LEVEL ll)
{
    if (passes(ll))
        host::logf(hostLevel(ll), "%s: %s", narrow(text).c_str(), narrow(hint).c_str());
}

void HostLogger::log(const wchar_t* text, zoz::ELOG_LEVEL ll)
{
    if (passes(ll))
        host::logf(hostLevel(ll), "%s", narrow(text).c_str());
}

void HostLogger::InstallEngineHooks()
{
    zoz::os::Timer::setRealTimeSource(hostMilliseconds);
    // A logger already in place is kept, which also makes a second call harmless.
    if (!zoz::os::Printer::Logger) {
        g_installed = new HostLogger();
        zoz::os::Printer::Logger = g_installed;
    }
}

void HostLogger::RemoveEngineHooks()
{
    zoz::os::Timer::setRealTimeSource(nullptr);
    if (g_installed) {
        // The engine's pointer is cleared before the drop, so it is never left pointing at a
        // released logger; one installed since then stays.
        if (zoz::os::Printer::Logger == g_installed)
            zoz::os::Printer::Logger = nullptr;
        g_installed->drop();
        g_installed = nullptr;
    }
}
