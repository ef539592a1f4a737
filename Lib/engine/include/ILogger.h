#pragma once

// The engine's log sink.

#include "IReferenceCounted.h"

namespace zoz {

/// Log levels; a logger passes messages at or above its level.
enum ELOG_LEVEL {
    ELL_INFORMATION = 0,
    ELL_WARNING = 1,
    ELL_ERROR = 2,
    /// Nothing is logged.
    ELL_NONE = 3
};

class ILogger : public virtual IReferenceCounted {
public:
    virtual ~ILogger() {}

    virtual ELOG_LEVEL getLogLevel() const = 0;
    virtual void setLogLevel(ELOG_LEVEL ll) = 0;

    virtual void log(const c8* text, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
    /// A message with a hint (usually a file name).
    virtual void log(const c8* text, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
    virtual void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
    virtual void log(const wchar_t* text, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
};

} // namespace zoz
