/*
 * Drops messages below the set level, offers the rest to the receiver and prints what it does not
 * absorb. The overloads with a hint or wide text build one narrow string and end in log(const c8*,
 * ELOG_LEVEL), so delivery is decided in that one place.
 */
#include "CLogger.h"

#include "os.h"
#include "zozString.h"

namespace zoz {

CLogger::CLogger(IEventReceiver* receiver) : LogLevel(ELL_INFORMATION), Receiver(receiver) {}

ELOG_LEVEL CLogger::getLogLevel() const
{
    return LogLevel;
}

void CLogger::setLogLevel(ELOG_LEVEL ll)
{
    LogLevel = ll;
}

void CLogger::log(const c8* text, ELOG_LEVEL ll)
{
    if (ll < LogLevel || !text)
        return;
    if (Receiver) {
        SEvent event;
        event.EventType = EET_LOG_TEXT_EVENT;
        event.LogEvent.Text = text;
        event.LogEvent.Level = ll;
        // A true answer means the receiver has dealt with the message, so it is not printed as
        // well.
        if (Receiver->OnEvent(event))
            return;
    }
    os::Printer::print(text);
}

void CLogger::log(const c8* text, const c8* hint, ELOG_LEVEL ll)
{
    // Checked before the string is built, so a dropped message costs no text work.
    if (ll < LogLevel)
        return;
    core::stringc s(text);
    s += ": ";
    s += hint;
    log(s.c_str(), ll);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll)
{
    if (ll < LogLevel)
        return;
    core::stringc s(text);
    s += ": ";
    s += core::stringc(hint).c_str();
    log(s.c_str(), ll);
}

void CLogger::log(const wchar_t* text, ELOG_LEVEL ll)
{
    if (ll < LogLevel)
        return;
    const core::stringc s(text);
    log(s.c_str(), ll);
}

void CLogger::setReceiver(IEventReceiver* receiver)
{
    Receiver = receiver;
}

} // namespace zoz
