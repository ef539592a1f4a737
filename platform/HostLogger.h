#pragma once

// The engine's log sink on this host: engine messages become host log lines
// on standard error (warnings and errors; everything when verbose).

#include "ILogger.h"

class HostLogger : public zoz::ILogger {
public:
    zoz::ELOG_LEVEL getLogLevel() const override { return m_level; }
    void setLogLevel(zoz::ELOG_LEVEL ll) override { m_level = ll; }
    void log(const zoz::c8* text, zoz::ELOG_LEVEL ll = zoz::ELL_INFORMATION) override;
    void log(const zoz::c8* text, const zoz::c8* hint, zoz::ELOG_LEVEL ll = zoz::ELL_INFORMATION) override;
    void log(const wchar_t* text, const wchar_t* hint, zoz::ELOG_LEVEL ll = zoz::ELL_INFORMATION) override;
    void log(const wchar_t* text, zoz::ELOG_LEVEL ll = zoz::ELL_INFORMATION) override;

    /// Installs a logger as the engine's (when none is installed) and hands
    /// the engine clock the host's clock.
    static void InstallEngineHooks();
    /// Takes both out again; the engine clock returns to its own.
    static void RemoveEngineHooks();

private:
    bool passes(zoz::ELOG_LEVEL ll) const;

    zoz::ELOG_LEVEL m_level = zoz::ELL_INFORMATION;
};
