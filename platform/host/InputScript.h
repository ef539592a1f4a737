#pragma once

// A headless run's input: a small text file of timed events, one a line,
// played on the run loop's clock. Times are milliseconds from the start;
// positions are points of the picture shown when the event plays: the
// 480 x 320 landscape picture, or the 320 x 480 upright one while a portrait
// view is up.
//
//   # comment
//   500  touch   1 240 160     finger 1 goes down
//   550  move    1 250 160
//   600  release 1 250 160     (cancel works the same way)
//   700  tilt    0.0 -0.5 -0.87
//   800  key     left down     keys: left right up down w a s d space j k escape
//   900  key     left up
//   950  controller stick 0.5 -1     a game controller's left stick, x right, y down, -1..1
//   960  controller a down          its buttons: a b x start
//   1000 type    Hero 2        types the rest of the line into the open text entry
//   5000 quit
//
// A typed text runs to the end of its line (a '#' still starts a comment);
// with no text entry open it is dropped.

#include "InputEvent.h"

#include <string>
#include <vector>

namespace host {

struct ScriptedEvent {
    int64_t timeMicros = 0;
    InputEvent event;
    /// A "type" line: the text goes to the open text entry, not to the sink.
    bool typing = false;
    std::string text;
};

class InputScript {
public:
    /// Parses script text; false with error() naming the line on a bad line.
    bool parse(const std::string& text);
    /// Reads and parses a file.
    bool load(const std::string& path);

    const std::vector<ScriptedEvent>& events() const { return m_events; }
    const std::string& error() const { return m_error; }

    /// Delivers every event due at `nowMicros` that was not delivered yet.
    void dispatchDue(int64_t nowMicros, InputSink& sink);
    /// Time of the next undelivered event, or -1.
    int64_t nextEventTime() const;

private:
    std::vector<ScriptedEvent> m_events;
    size_t m_next = 0;
    std::string m_error;
};

} // namespace host
