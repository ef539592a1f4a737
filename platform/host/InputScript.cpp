/*
 * Reads a text script of timed input into a list sorted by time and plays it back. A script is
 * loaded or parsed first; after that each dispatchDue call delivers the events that have come due
 * and moves a cursor forward, and nextEventTime tells where the cursor stands. Typed text goes to
 * the text entry, every other event to the sink. Parsing again starts over with an empty list.
 */
#include "InputScript.h"

#include "TextEntryInput.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace host {

namespace {

// The latest time a script may name: about 292 years of microseconds fit an
// int64; a thousand years of milliseconds is far beyond any run.
const double kLatestMs = 3.15e13;

// Names must match exactly, in lower case; an unknown one leaves the key as it was.
bool parseKey(const std::string& name, HostKey& key)
{
    static const struct {
        const char* name;
        HostKey key;
    } keys[] = {{"left", KEY_LEFT},   {"right", KEY_RIGHT}, {"up", KEY_UP},   {"down", KEY_DOWN},
                {"w", KEY_W},         {"a", KEY_A},         {"s", KEY_S},     {"d", KEY_D},
                {"space", KEY_SPACE}, {"j", KEY_J},         {"k", KEY_K},     {"escape", KEY_ESCAPE}};
    for (const auto& k : keys) {
        if (name == k.name) {
            key = k.key;
            return true;
        }
    }
    return false;
}

bool parseButton(const std::string& name, HostButton& button)
{
    static const struct {
        const char* name;
        HostButton button;
    } buttons[] = {{"a", BUTTON_A}, {"b", BUTTON_B}, {"x", BUTTON_X}, {"start", BUTTON_START}};
    for (const auto& b : buttons) {
        if (name == b.name) {
            button = b.button;
            return true;
        }
    }
    return false;
}

/// A "controller" line's arguments: "stick X Y" or "BUTTON down|up".
bool parseController(std::istream& in, InputEvent& event)
{
    std::string what;
    if (!(in >> what))
        return false;
    if (what == "stick") {
        event.kind = InputEvent::STICK;
        // A deflection runs -1..1 on each axis (this also turns away NaN).
        return (in >> event.x >> event.y) && event.x >= -1.0 && event.x <= 1.0 && event.y >= -1.0 &&
            event.y <= 1.0;
    }
    std::string state;
    // The first word has already been read as the button's name, so "start down" arrives here with
    // only "down" left in the stream.
    if (!(in >> state) || !parseButton(what, event.button) || (state != "down" && state != "up"))
        return false;
    event.kind = state == "down" ? InputEvent::BUTTON_PRESS : InputEvent::BUTTON_RELEASE;
    return true;
}

} // namespace

// Stops at the first bad line, with its number, counted from 1, in the error. The events read
// before it stay in the list unsorted, so only a true result leaves a script ready to dispatch.
bool InputScript::parse(const std::string& text)
{
    m_events.clear();
    m_next = 0;
    m_error.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A '#' starts a comment anywhere in a line, so the text of a "type" line cannot contain
        // one.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        double ms = 0.0;
        std::string verb;
        if (!(in >> ms)) {
            // The failed read blocks the stream until it is cleared. The line is then tried as a
            // word: finding one means the time is malformed, finding none means the line is blank.
            in.clear();
            std::string rest;
            if (in >> rest) {
                m_error = "line " + std::to_string(number) + ": expected a time in milliseconds";
                return false;
            }
            continue; // blank or comment line
        }
        // Times must count microseconds in 64 bits (this also turns away NaN).
        if (!(ms >= 0.0 && ms <= kLatestMs) || !(in >> verb)) {
            m_error = "line " + std::to_string(number) + ": expected a time and an event";
            return false;
        }
        ScriptedEvent e;
        // Times may have fractions: 16.5 becomes 16500 microseconds, and anything below one
        // microsecond is dropped.
        e.timeMicros = static_cast<int64_t>(ms * 1000.0);
        bool ok = true;
        if (verb == "touch" || verb == "move" || verb == "release" || verb == "cancel") {
            e.event.kind = verb == "touch"     ? InputEvent::FINGER_DOWN
                           : verb == "move"    ? InputEvent::FINGER_MOVE
                           : verb == "release" ? InputEvent::FINGER_UP
                                               : InputEvent::FINGER_CANCEL;
            // All four finger events need a finger number and a position, release and cancel
            // included, as in "release 1 100 200".
            ok = static_cast<bool>(in >> e.event.finger >> e.event.point.x >> e.event.point.y);
        } else if (verb == "tilt") {
            e.event.kind = InputEvent::TILT;
            ok = static_cast<bool>(in >> e.event.x >> e.event.y >> e.event.z);
        } else if (verb == "key") {
            std::string name, state;
            ok = (in >> name >> state) && parseKey(name, e.event.key) && (state == "down" || state == "up");
            // A state other than "down" also lands on KEY_RELEASE here, but ok is already false
            // then and the event is never stored.
            e.event.kind = state == "down" ? InputEvent::KEY_PRESS : InputEvent::KEY_RELEASE;
        } else if (verb == "controller") {
            ok = parseController(in, e.event);
        } else if (verb == "type") {
            // The rest of the line, spaces inside it included.
            std::getline(in >> std::ws, e.text);
            // Trailing blanks go, and so does the carriage return of a file with CRLF line ends.
            // Text that is nothing but these becomes empty and is refused.
            const size_t end = e.text.find_last_not_of(" \t\r");
            e.text.erase(end == std::string::npos ? 0 : end + 1);
            e.typing = true;
            ok = !e.text.empty();
        } else if (verb == "quit") {
            e.event.kind = InputEvent::QUIT;
        } else {
            m_error = "line " + std::to_string(number) + ": unknown event \"" + verb + "\"";
            return false;
        }
        std::string extra;
        // Words left over are an error too, so "quit now" is refused rather than half understood.
        if (!ok || (in >> extra)) {
            m_error = "line " + std::to_string(number) + ": bad arguments for \"" + verb + "\"";
            return false;
        }
        m_events.push_back(e);
    }
    // Events keep their order of writing among equal times.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.timeMicros < b.timeMicros; });
    return true;
}

bool InputScript::load(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        m_error = "cannot open " + path;
        return false;
    }
    // An empty file gives empty text, which parses into a script without events.
    std::stringstream text;
    text << file.rdbuf();
    if (!parse(text.str())) {
        m_error = path + ": " + m_error;
        return false;
    }
    return true;
}

void InputScript::dispatchDue(int64_t nowMicros, InputSink& sink)
{
    // An event due exactly now is included. With events at 0, 16000 and 33000, a call at 16000
    // delivers whichever of the first two are still waiting and leaves the third.
    while (m_next < m_events.size() && m_events[m_next].timeMicros <= nowMicros) {
        // The cursor moves before the event is delivered, so a handler that calls back into
        // dispatchDue does not get the same event twice.
        const ScriptedEvent& e = m_events[m_next++];
        if (e.typing)
            TextEntryType(e.text.c_str());
        else
            sink.handleInput(e.event);
    }
}

int64_t InputScript::nextEventTime() const
{
    // -1 cannot be mistaken for an event's time, since parse refuses negative times.
    return m_next < m_events.size() ? m_events[m_next].timeMicros : -1;
}

} // namespace host
