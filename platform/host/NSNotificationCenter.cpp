/*
 * Keeps registrations in one list behind a single shared centre, and turns a post into direct
 * calls made before it returns. Posting and removal both scan the whole list, comparing names
 * exactly and objects by pointer. Duplicates are kept, so an observer added twice for a name is
 * called twice until a matching removal drops both.
 */
#include "NSNotificationCenter.h"

#include <algorithm>

namespace host {

NSNotificationCenter* NSNotificationCenter::defaultCenter()
{
    static NSNotificationCenter center;
    return &center;
}

void NSNotificationCenter::addObserver(const void* observer, Handler handler, const std::string& name,
                                       const void* object)
{
    m_entries.push_back(Entry{observer, name, object, std::move(handler)});
}

void NSNotificationCenter::removeObserver(const void* observer, const std::string& name, const void* object)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) {
                                       // A registration for any sender holds a null object, so
                                       // removing with a particular sender leaves it in place.
                                       return e.observer == observer && e.name == name &&
                                              (!object || e.object == object);
                                   }),
                    m_entries.end());
}

void NSNotificationCenter::removeObserver(const void* observer)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.observer == observer; }),
                    m_entries.end());
}

void NSNotificationCenter::postNotification(const std::string& name, const void* object)
{
    // Handlers may add or remove observers: call a copy of the matching ones.
    std::vector<Handler> handlers;
    for (const Entry& e : m_entries) {
        if (e.name == name && (!e.object || e.object == object))
            handlers.push_back(e.handler);
    }
    NSNotification note{name, object};
    // The set is fixed by now: an observer added by a handler first hears the next post.
    for (const Handler& h : handlers)
        h(note);
}

} // namespace host
