/*
 * Turns level-file records into live objects: each loader reads its fields in stored order, checks
 * the counts and returns false when the reader fails, which can leave the object partly filled.
 * Positions have z negated before they are held within bounds. At run time an actor record passes
 * calls on to its actor, while groups and way points hold ids and look up their targets through
 * the manager on each use. A group runs its script once its members are gone, and a trigger
 * compares an actor's current position with the previous one.
 */
#include "CGameObjects.h"

#include "CActorBase.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CLevelFileReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using zoz::core::vector3df;

namespace {

bool readInts(CLevelFileReader& reader, int* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!reader.ReadInt(values[i]))
            return false;
    return true;
}

// Distance along one axis as the trigger test takes it: the float difference
// truncated toward zero, then made positive. Saturated so that far points
// stay far instead of overflowing.
long long axisDistance(float a, int centre)
{
    // The subtraction is done in double, which holds any float and any int exactly. For example
    // 5.5 against centre 8 gives -2.5, which truncates to -2 and returns 2.
    double d = (double)a - (double)centre;
    // A NaN would fail both clamps below and reach an undefined cast. 2 to the power 40 is larger
    // than any int size, so such a point lies outside on this axis.
    if (std::isnan(d))
        return (long long)1 << 40;
    // The clamp must come before the cast, since converting a double too large for long long is
    // undefined. 1.0e12 fits, and is still beyond any int size.
    if (d > 1.0e12)
        d = 1.0e12;
    if (d < -1.0e12)
        d = -1.0e12;
    long long v = (long long)d;
    return v < 0 ? -v : v;
}

} // namespace

// ---------------------------------------------------------------------------
// Actor records

bool CGameObject_Actor::LoadFromFile(CLevelFileReader& reader, int position)
{
    int eventCount = 0, propertyCount = 0;
    if (!reader.ReadInt(m_nID) || !reader.ReadInt(m_nTypeID) || !readInts(reader, m_Position, 3)
        || !readInts(reader, m_DirectionPoint, 3) || !reader.ReadInt(m_nActive) || !reader.ReadInt(m_nWayPointID)
        || !reader.ReadInt(m_nWayPointParam))
        return false;
    if (!reader.ReadInt(eventCount) || !reader.ReadInt(propertyCount) || !reader.ReadInt(m_nFirstAnimation))
        return false;
    // An event takes four ints, 16 bytes. Dividing the bytes left avoids a product that could
    // overflow: with 100 bytes left, 6 events pass and 7 fail.
    if (eventCount < 0 || (size_t)eventCount > reader.Remaining() / 16)
        return reader.Fail("actor event count exceeds the bytes left");
    // The bytes of the events are set aside first, and the check above keeps this subtraction from
    // wrapping. With 100 bytes left and 6 events, 4 bytes remain, enough for one property.
    if (propertyCount < 0 || (size_t)propertyCount > (reader.Remaining() - (size_t)eventCount * 16) / 4)
        return reader.Fail("actor property count exceeds the bytes left");
    m_Events.resize((size_t)eventCount);
    for (_ActorEvent& e : m_Events)
        if (!reader.ReadInt(e.objectKind) || !reader.ReadInt(e.objectId) || !reader.ReadInt(e.scriptId)
            || !reader.ReadInt(e.key))
            return false;
    m_Properties.resize((size_t)propertyCount);
    if (!readInts(reader, m_Properties.data(), propertyCount))
        return false;
    // Negated before the bounds are applied, so the bounded and logged value is the one the game
    // uses. The lowest int negates to itself and still passes through Coordinate below.
    m_Position[2] = NegateLevelZ(m_Position[2]);
    m_DirectionPoint[2] = NegateLevelZ(m_DirectionPoint[2]);
    static const char* const kPositionField[3] = {"position x", "position y", "position z"};
    static const char* const kDirectionField[3] = {"direction point x", "direction point y", "direction point z"};
    for (int k = 0; k < 3; ++k) {
        m_Position[k] = reader.Coordinate(m_Position[k], "actor record", position, kPositionField[k]);
        m_DirectionPoint[k] = reader.Coordinate(m_DirectionPoint[k], "actor record", position, kDirectionField[k]);
    }
    // No property of any actor class needs more than the value bound: its
    // sums and conversions then stay defined wherever the class uses it.
    for (size_t i = 0; i < m_Properties.size(); ++i) {
        // The longest text is "property " with ten digits and the terminator, 20 characters, so it
        // fits.
        char field[32];
        std::snprintf(field, sizeof(field), "property %u", (unsigned)i);
        m_Properties[i] = reader.Parameter(m_Properties[i], "actor record", position, field);
    }
    return true;
}

void CGameObject_Actor::ExecuteMethod(int method, int count, int* params)
{
    // Calls on a record without an actor are dropped silently, so scripts may address it before
    // one exists.
    if (m_pActor)
        m_pActor->ExecuteMethod(method, count, params);
}

void CGameObject_Actor::SetMyProperty(int index, int value)
{
    if (m_pActor)
        m_pActor->PROPERTY_SET(index, value);
}

// A result of 0 can mean either a property that is 0 or a record with no actor.
int CGameObject_Actor::GetMyProperty(int index) { return m_pActor ? m_pActor->PROPERTY_GET(index) : 0; }

void CGameObject_Actor::METHOD_ACTIVATE(int on)
{
    if (m_pActor)
        m_pActor->METHOD_ACTIVATE(on);
}

int CGameObject_Actor::Update(float frameTime)
{
    // An inactive actor is skipped entirely and keeps the frame time of its last update. The new
    // time is stored first so that the actor's Update can read it.
    if (m_pActor && m_pActor->IsActivate()) {
        m_pActor->m_fFrameTime = frameTime;
        m_pActor->Update();
    }
    return 0;
}

void CGameObject_Actor::Render()
{
    // Drawing depends on visibility alone, so an inactive actor that is visible is still drawn.
    if (m_pActor && m_pActor->IsVisiable())
        m_pActor->Render();
}

// ---------------------------------------------------------------------------
// Actor groups

bool CGameObject_ActorsGroup::LoadFromFile(CLevelFileReader& reader)
{
    int memberCount = 0, members[MAX_MEMBERS], eventCount = 0, events[MAX_EVENTS * 2];
    // Both tables are stored at full length whatever the counts say, so they are read whole: 4 + 4
    // + 128 + 4 + 256 bytes make the 396 of RECORD_SIZE.
    if (!reader.ReadInt(m_nID) || !reader.ReadInt(memberCount) || !readInts(reader, members, MAX_MEMBERS)
        || !reader.ReadInt(eventCount) || !readInts(reader, events, MAX_EVENTS * 2))
        return false;
    // The counts must be checked before the copies below, which use them to index the fixed
    // arrays.
    if (memberCount < 0 || memberCount > MAX_MEMBERS)
        return reader.Fail("group member count out of range");
    if (eventCount < 0 || eventCount > MAX_EVENTS)
        return reader.Fail("group event count out of range");
    m_Members.assign(members, members + memberCount);
    m_GroupEvents.resize((size_t)eventCount);
    for (int i = 0; i < eventCount; ++i) {
        // Events are stored as pairs, key first: event 1 takes words 2 and 3.
        m_GroupEvents[(size_t)i].key = events[2 * i];
        m_GroupEvents[(size_t)i].scriptId = events[2 * i + 1];
    }
    m_bFired = 0;
    return true;
}

void CGameObject_ActorsGroup::Update()
{
    if (m_bFired)
        return;
    CGameObjectManager_Actor* actors = m_pManager ? m_pManager->GetActors() : nullptr;
    // One active member is enough to hold the group back. An id without a record, or a record
    // without an actor, counts as gone, so a group with no members fires on its first Update.
    for (int id : m_Members) {
        CGameObject_Actor* record = actors ? actors->GetActorFromID(id) : nullptr;
        if (record && record->m_pActor && record->m_pActor->IsActivate())
            return;
    }
    // Set before the script runs, so an Update reached from that script returns at once.
    // Activating members again does not clear it.
    m_bFired = 1;
    runEmptiedScript();
}

void CGameObject_ActorsGroup::ExecuteMethod(int method, int, int* params)
{
    if (method == 0) {
        CGameObjectManager_Actor* actors = m_pManager ? m_pManager->GetActors() : nullptr;
        for (int id : m_Members)
            if (CGameObject_Actor* record = actors ? actors->GetActorFromID(id) : nullptr)
                record->METHOD_ACTIVATE(params[0]);
    } else if (method == 1) {
        // Runs the script whether or not the group has fired, and leaves m_bFired alone, so Update
        // may still run it later.
        runEmptiedScript();
    }
}

void CGameObject_ActorsGroup::runEmptiedScript()
{
    // The search stops at the first event with key 1; later ones with the same key are ignored,
    // and a group without one does nothing.
    for (const Event& e : m_GroupEvents) {
        if (e.key == 1) {
            if (m_pManager && m_pManager->m_pApplication)
                m_pManager->m_pApplication->METHOD_EXECUTESCRIPT(e.scriptId);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Way points

bool CGameObject_WayPoint::LoadFromFile(CLevelFileReader& reader, int position)
{
    int pointCount = 0;
    if (!reader.ReadInt(m_nID) || !readInts(reader, m_Position, 3) || !reader.ReadInt(m_nNextID)
        || !reader.ReadBytes(m_szName, NAME_SIZE) || !reader.ReadInt(m_nDisabled) || !reader.ReadInt(m_nParameter)
        || !reader.ReadCount(pointCount, 16, 1 << 20, "way-point point"))
        return false;
    // The name must end within its 32 bytes, leaving at most 31 characters, or later string use
    // would run past the array.
    if (!std::memchr(m_szName, 0, NAME_SIZE))
        return reader.Fail("way-point name without its terminator");
    m_Points.resize((size_t)pointCount);
    for (Point& p : m_Points)
        if (!readInts(reader, p.v, 4))
            return false;
    m_Position[2] = NegateLevelZ(m_Position[2]);
    // Word 3 of a point is its z. Word 0 is not a coordinate and stays as stored, which is why the
    // bounding loop below starts at word 1.
    for (Point& p : m_Points)
        p.v[3] = NegateLevelZ(p.v[3]);
    static const char* const kPositionField[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k)
        m_Position[k] = reader.Coordinate(m_Position[k], "way point", position, kPositionField[k]);
    for (size_t i = 0; i < m_Points.size(); ++i)
        for (int k = 1; k < 4; ++k) {
            char field[32];
            std::snprintf(field, sizeof(field), "point %u word %d", (unsigned)i, k);
            m_Points[i].v[k] = reader.Coordinate(m_Points[i].v[k], "way point", position, field);
        }
    return true;
}

void CGameObject_WayPoint::ExecuteMethod(int method, int, int* params)
{
    // The parameter means on and the field means off, so 1 stores 0 and 0 stores 1.
    if (method == 0)
        m_nDisabled = params[0] ? 0 : 1;
}

CGameObject_WayPoint* CGameObject_WayPoint::GetLinkWayPoint() const
{
    // An id of -1 marks the end of the chain.
    if (m_nNextID == -1 || !m_pManager || !m_pManager->GetWayPoints())
        return nullptr;
    return m_pManager->GetWayPoints()->GetWayPointFromID(m_nNextID);
}

CGameObject_WayPoint* CGameObject_WayPoint::GetPreWayPoint() const
{
    if (m_nPreID == -1 || !m_pManager || !m_pManager->GetWayPoints())
        return nullptr;
    return m_pManager->GetWayPoints()->GetWayPointFromID(m_nPreID);
}

// ---------------------------------------------------------------------------
// Triggers

bool CGameObject_Trigger::LoadFromFile(CLevelFileReader& reader, int position)
{
    if (!reader.ReadInt(m_nID) || !reader.ReadInt(m_nShape) || !readInts(reader, m_Center, 3)
        || !readInts(reader, m_Size, 3) || !reader.ReadInt(m_nDisabled))
        return false;
    m_Center[2] = NegateLevelZ(m_Center[2]);
    static const char* const kCentreField[3] = {"centre x", "centre y", "centre z"};
    static const char* const kSizeField[3] = {"size a", "size b", "size c"};
    for (int k = 0; k < 3; ++k) {
        m_Center[k] = reader.Coordinate(m_Center[k], "trigger", position, kCentreField[k]);
        m_Size[k] = reader.Coordinate(m_Size[k], "trigger", position, kSizeField[k]);
    }
    return true;
}

void CGameObject_Trigger::ExecuteMethod(int method, int, int* params)
{
    if (method == 0)
        m_nDisabled = params[0] ? 0 : 1;
}

bool CGameObject_Trigger::IsPointInTrigger(const vector3df* p) const
{
    const long long dx = axisDistance(p->X, m_Center[0]);
    const long long dy = axisDistance(p->Y, m_Center[1]);
    const long long dz = axisDistance(p->Z, m_Center[2]);
    const long long a = m_Size[0], b = m_Size[1], c = m_Size[2];
    // The axis tests ahead of each radius call stop the evaluation early, so a saturated distance
    // is never squared: 1.0e12 squared would overflow long long. The root is truncated too: 71 and
    // 71 give 100.4, which counts as 100.
    auto radius = [](long long x, long long y, long long z) {
        return (long long)std::sqrt((double)(x * x + y * y + z * z));
    };
    switch (m_nShape) {
    // Here the sizes reach from the centre to the edge, inclusive, and height is ignored. With a =
    // 100 a point 100.9 away still counts, because its distance truncates to 100.
    case 0: return dx <= a && dz <= c;
    case 1: return dx <= a && dz <= a && radius(dx, 0, dz) <= a;
    // This shape stores full widths, halved here, and the edge is outside: a = 100 accepts
    // truncated distances up to 49.
    case 2: return dx < (a >> 1) && dy < (b >> 1) && dz < (c >> 1);
    case 3: return dx <= a && dy <= a && dz <= a && radius(dx, dy, dz) <= a;
    // Size b limits only the height; the radius test still uses a for all three axes.
    case 4: return dx <= a && dy <= b && dz <= a && radius(dx, dy, dz) <= a;
    default: return false;
    }
}

bool CGameObject_Trigger::IsActorEventTriggered(CGameObject_Actor* record, int key) const
{
    if (!record || !record->m_pActor)
        return false;
    return IsActorEventTriggered(&record->m_pActor->m_vPosition, &record->m_pActor->m_vPrevPosition, key);
}

bool CGameObject_Trigger::IsActorEventTriggered(const vector3df* now, const vector3df* before, int key) const
{
    if (m_nDisabled)
        return false;
    // Exactly one of the two positions must be inside, so an actor that stays inside, or stays
    // outside, reports nothing. Keys other than 1 and 2 never match.
    if (key == 1)
        return IsPointInTrigger(now) && !IsPointInTrigger(before);
    if (key == 2)
        return IsPointInTrigger(before) && !IsPointInTrigger(now);
    return false;
}
