#pragma once

// A logger that offers each message to an event receiver as a log-text event
// and prints it when the receiver does not absorb it. Messages below the
// logger's level are dropped.

#include "IEventReceiver.h"
#include "ILogger.h"

namespace zoz {

class CLogger : public ILogger {
public:
    explicit CLogger(IEventReceiver* receiver = nullptr);

    ELOG_LEVEL getLogLevel() const override;
    void setLogLevel(ELOG_LEVEL ll) override;
    void log(const c8* text, ELOG_LEVEL ll = ELL_INFORMATION) override;
    void log(const c8* text, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION) override;
    void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll = ELL_INFORMATION) override;
    void log(const wchar_t* text, ELOG_LEVEL ll = ELL_INFORMATION) override;

    /// The receiver offered each message first (not counted; may be null).
    void setReceiver(IEventReceiver* receiver);

private:
    ELOG_LEVEL LogLevel;
    IEventReceiver* Receiver;
};

} // namespace zoz
