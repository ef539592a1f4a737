/*
 * Keeps a stage's collision bodies and answers height, segment and movement queries against them.
 * m_GeomList holds and owns every listed body, while m_MeshList points at the level meshes among
 * them, which alone supply ground heights and slides. Loading fills both lists from a file, and
 * other bodies join through AddOnePhysicsGeom or RegisterGeom. Most segment queries shorten their
 * segment at each hit, so later bodies count only when they lie nearer. Move builds on all of
 * these: it sweeps a raised path, corrects the target off whatever it hits, then looks for ground
 * below it or slides along the meshes.
 */
#include "CTavrixPhysics.h"

#include "CActorBase.h"
#include "CLevelFileReader.h"
#include "CNDSFile.h"

#include <algorithm>
#include <cmath>

using zoz::core::vector3df;

// Shared by the moves that bring no record of their own, so it holds the hits of the latest such
// move only.
_TavrixIntersect_Info g_intersect_info;

namespace {

// Move lifts its sweep this far above the feet, so steps lower than this do not stop it as walls.
const float kStepRaise = 40.0f;
// A surface whose normal has a smaller Y counts as a wall. That takes in upright faces (Y = 0) and
// also faces that look down (Y = -1); a slope with Y = 0.5 is a floor.
const double kWallNormalY = 0.01;
// Gap left between a corrected target and the surface it was pushed off, so that the next test
// does not begin on the surface itself.
const float kPushOut = 0.5f;
const float kSameTolerance = 0.000001f;

bool SamePoint(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) <= kSameTolerance && std::fabs(a.Y - b.Y) <= kSameTolerance &&
           std::fabs(a.Z - b.Z) <= kSameTolerance;
}

// Whether a body takes part in a query made for actor: never the actor's own
// bodies; with the owner rule, an actor's body only while its owner is
// active and in view (or exempt from the view test). Stage bodies always count.
bool Counts(const CTavrixPhysicsGeom* body, CActorBase* actor, bool ownerRule)
{
    CActorBase* owner = body->m_pOwner;
    if (!owner)
        return true;
    if (owner == actor)
        return false;
    return !ownerRule || (owner->IsActivate() && (owner->m_bInView || owner->m_bNoCameraClip));
}

} // namespace

CTavrixPhysics::CTavrixPhysics(CBackGround* owner)
    : m_pBackGround(owner)
{
}

CTavrixPhysics::~CTavrixPhysics()
{
    // Level meshes are in this list too, so m_MeshList is only cleared; deleting through it as
    // well would free them twice.
    for (CTavrixPhysicsGeom* body : m_GeomList)
        delete body;
    m_GeomList.clear();
    m_MeshList.clear();
    m_nGeomCount = 0;
}

CTavrixPhysicsGeom* CTavrixPhysics::NewOnePhysicsGeom(int type)
{
    switch (type) {
    case CTavrixPhysicsGeom::TYPE_BOX:
        return new CTavrixPhysicsBox;
    case CTavrixPhysicsGeom::TYPE_CYLINDER:
        return new CTavrixPhysicsCylinder;
    case CTavrixPhysicsGeom::TYPE_MESH:
        return new CTavrixPhysicsMesh;
    default:
        return nullptr;
    }
}

bool CTavrixPhysics::IsListed(const CTavrixPhysicsGeom* body) const
{
    return std::find(m_GeomList.begin(), m_GeomList.end(), body) != m_GeomList.end();
}

bool CTavrixPhysics::IsLevelMesh(const CTavrixPhysicsGeom* body) const
{
    return std::find(m_MeshList.begin(), m_MeshList.end(), body) != m_MeshList.end();
}

// Follows m_pNext, so registering the first body of a chain lists all of it. m_nGeomCount moves in
// step with the list.
void CTavrixPhysics::AppendChain(CTavrixPhysicsGeom* body)
{
    // A body is listed once: the world deletes what it lists.
    for (CTavrixPhysicsGeom* b = body; b; b = b->m_pNext) {
        if (IsListed(b))
            continue;
        m_GeomList.push_back(b);
        ++m_nGeomCount;
    }
}

CTavrixPhysicsGeom* CTavrixPhysics::AddOnePhysicsGeom(const vector3df& position, float rotationY, int type,
                                                      float sizeA, float sizeB, float sizeC)
{
    // An unknown type gives null and lists nothing. Otherwise the world owns the body it returns.
    CTavrixPhysicsGeom* body = NewOnePhysicsGeom(type);
    if (!body)
        return nullptr;
    body->m_vPosition = position;
    body->SetRotationY(rotationY);
    body->SetSize(sizeA, sizeB, sizeC);
    AppendChain(body);
    return body;
}

void CTavrixPhysics::RegisterGeom(CTavrixPhysicsGeom* body)
{
    if (body)
        AppendChain(body);
}

// Takes a whole chain off the list. Level meshes stay, since m_MeshList would otherwise point at a
// body the world no longer holds. With deleteIt false, ownership of the removed bodies passes to
// the caller.
void CTavrixPhysics::UnRegisterGeom(CTavrixPhysicsGeom* body, bool deleteIt)
{
    while (body) {
        // Read first, because the body may be deleted before the loop moves on.
        CTavrixPhysicsGeom* next = body->m_pNext;
        if (!IsLevelMesh(body)) {
            const auto end = std::remove(m_GeomList.begin(), m_GeomList.end(), body);
            const long removed = m_GeomList.end() - end;
            m_GeomList.erase(end, m_GeomList.end());
            m_nGeomCount -= (int)removed;
            // A body that was not listed is not deleted, even when deleteIt is set.
            if (removed && deleteIt)
                delete body;
        }
        body = next;
    }
}

int CTavrixPhysics::LoadPhysics(CNDSFile* file)
{
    return LoadPhysics(file, 0, 0);
}

int CTavrixPhysics::LoadPhysics(CNDSFile* file, int tileX, int tileZ)
{
    std::vector<unsigned char> bytes;
    // A null file leaves the buffer empty, which loads as no meshes and no bodies and still
    // returns LOAD_OK.
    if (file) {
        unsigned char chunk[16384];
        long got = 0;
        while ((got = file->Read(chunk, (long)sizeof chunk)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return LoadPhysicsFromMemory(bytes.data(), bytes.size(), tileX, tileZ);
}

// Adds to what is already listed instead of replacing it. When a mesh record fails, the meshes
// read before it stay in the world and the placed bodies are not read.
int CTavrixPhysics::LoadPhysicsFromMemory(const unsigned char* data, size_t size, int tileX, int tileZ,
                                          const char* fileName)
{
    CLevelFileReader file(data, size, fileName);
    unsigned short raw = 0;
    // A count that is missing reads as none, as a short read of the stream would.
    const int meshCount = file.ReadUnsignedShort(raw) ? (short)raw : 0;
    // One budget runs through all meshes of the file, so their grids are limited together and not
    // one by one.
    SCollisionGridBudget budget;
    for (int i = 0; i < meshCount; ++i) {
        CTavrixPhysicsMesh* mesh = new CTavrixPhysicsMesh;
        const int loaded = mesh->loadFromFile(file, tileX, tileZ, &budget);
        if (loaded < 0) {
            delete mesh;
            file.Fail(loaded == CTavrixPhysicsMesh::LOAD_PAST_GRID_BUDGET
                          ? "the collision meshes' grids are past what one file may hold"
                          : "a collision mesh record is damaged");
            return LOAD_BAD_MESH;
        }
        // Only the low byte is replaced, the part that the include and exclude masks of the
        // segment test look at; higher bits set by the mesh loader stay.
        mesh->m_nFlags = (mesh->m_nFlags & ~0xFF) | LEVEL_MESH_FLAGS;
        AppendChain(mesh);
        m_MeshList.push_back(mesh);
    }

    // Reset so that a missing second count cannot reuse the mesh count. Counts are signed: 0xFFFF
    // becomes -1 and the loop does not run.
    raw = 0;
    int bodyCount = file.ReadUnsignedShort(raw) ? (short)raw : 0;
    // Only the whole records present are read.
    bodyCount = std::min<long>(bodyCount, (long)(file.Remaining() / 16));
    for (int i = 0; i < bodyCount; ++i) {
        // A record is 1 + 1 + 2 + 6 * 2 = 16 bytes. All of it is read before the type is judged,
        // so a skipped record still leaves the reader at the start of the next one.
        unsigned char type = 0, flags = 0;
        unsigned short rotation = 0, v[6] = {};
        file.ReadBytes(&type, 1);
        file.ReadBytes(&flags, 1);
        file.ReadUnsignedShort(rotation);
        for (unsigned short& value : v)
            file.ReadUnsignedShort(value);
        // A mesh body here would have no triangles to test: only boxes and
        // cylinders are placed from the file.
        if (type != CTavrixPhysicsGeom::TYPE_BOX && type != CTavrixPhysicsGeom::TYPE_CYLINDER)
            continue;
        // The file stores the height third and the depth second with the opposite sign. Values
        // 100, 200, 30 become the position (100, 30, -200), and sizes 10, 20, 5 are passed on as
        // 10, 5, -20.
        const float x = (short)v[0], b = (short)v[1], y = (short)v[2];
        const float size1 = (short)v[3], size2 = (short)v[4], size3 = (short)v[5];
        CTavrixPhysicsGeom* body = AddOnePhysicsGeom(vector3df(x, y, -b), (float)rotation, type, size1, size3, -size2);
        if (body)
            body->m_nFlags = (body->m_nFlags & ~0xFF) | flags;
    }
    return LOAD_OK;
}

// Tile offset of a section, for stages 6, 9 and 15 only: stage 6, section 2 gives (-1, 1). For
// another stage, or a section outside 0 to 9, it returns false and leaves the outputs untouched.
bool CTavrixPhysics::GetSectionTile(int stage, int section, int& tileX, int& tileZ)
{
    static const int index_6[10][2] = {{0, 0}, {0, 1}, {-1, 1}, {-1, 2}, {0, 2}, {1, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    static const int index_9[10][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    static const int index_15[10][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const int(*table)[2] = stage == 6 ? index_6 : stage == 9 ? index_9 : stage == 15 ? index_15 : nullptr;
    if (!table || section < 0 || section > 9)
        return false;
    tileX = table[section][0];
    tileZ = table[section][1];
    return true;
}

// ---------------------------------------------------------------------------
// Height queries

bool CTavrixPhysics::BestGround(float x, float z, float top, float* height, int* kind, vector3df* normal) const
{
    int kindStore = 0;
    vector3df normalStore;
    if (!kind)
        kind = &kindStore;
    if (!normal)
        normal = &normalStore;
    // Each mesh is given the best height so far and replaces it only with a higher one, so on a
    // tie the earlier mesh wins. Boxes and cylinders are not asked. When nothing is found, height
    // keeps the caller's value.
    float best = NO_GROUND;
    bool found = false;
    for (const CTavrixPhysicsMesh* mesh : m_MeshList) {
        const float h = mesh->GetHeight(x, z, best, top, kind, normal);
        if (h > best) {
            best = h;
            found = true;
        }
    }
    if (found && height)
        *height = best;
    return found;
}

// The actor and the last argument have no effect: this looks at level meshes only.
// GetHeightWithActor also finds boxes and cylinders.
bool CTavrixPhysics::GetHeight(float x, float z, float top, float* height, CActorBase*, int* kind, vector3df* normal,
                               int) const
{
    return BestGround(x, z, top, height, kind, normal);
}

bool CTavrixPhysics::GetHeightWithActor(float x, float z, float top, float* height, CActorBase* actor, int,
                                        _TavrixIntersect_Info* info) const
{
    _TavrixIntersect_Info local;
    _TavrixIntersect_Info* record = info ? info : &local;
    // On a miss height is left alone, but a record passed in has already been cleared by CastDown.
    if (!_IntersectVerticalTestLine(false, x, z, top, NO_GROUND, nullptr, actor, 0, record))
        return false;
    if (height)
        *height = record->point.Y;
    return true;
}

bool CTavrixPhysics::GetHeightWithActor(float x, float z, float top, float, float* height, CActorBase* actor,
                                        int flags, _TavrixIntersect_Info* info) const
{
    return GetHeightWithActor(x, z, top, height, actor, flags, info);
}

bool CTavrixPhysics::GetInitiaHeightWithActor(float x, float z, float top, float* height, CActorBase* actor, int,
                                              _TavrixIntersect_Info* info) const
{
    _TavrixIntersect_Info local;
    _TavrixIntersect_Info* record = info ? info : &local;
    // Unlike GetHeightWithActor, this also counts bodies whose owner is inactive or out of view,
    // and it uses the general segment test. The actor's own bodies are still left out.
    if (!_IntersectVerticalTestLineAll(false, x, z, top, NO_GROUND, nullptr, actor, 0, record))
        return false;
    if (height)
        *height = record->point.Y;
    return true;
}

// ---------------------------------------------------------------------------
// Segment tests

bool CTavrixPhysics::_IntersectTestLine(bool meshesOnly, const vector3df& start, const vector3df& end, int include,
                                        int exclude, CActorBase* actor, _TavrixIntersect_Info* info) const
{
    // A segment without length has no direction to test along, so it hits nothing. The record is
    // not cleared here; a caller that reads its geom fields afterwards must pass in a clean one.
    if (SamePoint(start, end))
        return false;
    _TavrixIntersect_Info local;
    _TavrixIntersect_Info* record = info ? info : &local;
    _TavrixIntersect_Segment segment;
    segment.Set(start, end);
    bool hit = false;
    const size_t count = meshesOnly ? m_MeshList.size() : m_GeomList.size();
    for (size_t i = 0; i < count; ++i) {
        const CTavrixPhysicsGeom* body = meshesOnly ? m_MeshList[i] : m_GeomList[i];
        // A body needs at least one of the include bits and none of the exclude bits, so an
        // include mask of 0 matches nothing.
        if ((body->m_nFlags & include & 0xFF) == 0 || (body->m_nFlags & exclude & 0xFF) != 0)
            continue;
        if (!Counts(body, actor, true))
            continue;
        float distance = 0.0f;
        if (!body->IsIntersectSegment(segment, distance, record))
            continue;
        hit = true;
        // For a mesh the new end slides along the surface instead of stopping at the hit. Moving
        // from (0, 0, 0) to (100, 0, 50) against a wall at x = 60 with normal (-1, 0, 0), the end
        // is pushed back by 40 + 0.5 to (59.5, 0, 50), keeping its Z. For other bodies the end
        // becomes the hit point itself.
        vector3df newEnd;
        if (body->m_nType == CTavrixPhysicsGeom::TYPE_MESH) {
            // The end projected onto the hit triangle's plane, 0.5 in front.
            const vector3df& n = record->levelNormal;
            newEnd = segment.end + n * ((record->levelPoint - segment.end).dotProduct(n) + kPushOut);
            record->levelPoint = record->point = newEnd;
        } else {
            newEnd = segment.start + segment.dir * distance;
            record->point = record->actorPoint = newEnd;
        }
        // Nothing can lie nearer than the start, so the remaining bodies need no test.
        if (SamePoint(newEnd, segment.start))
            return true;
        segment.Set(segment.start, newEnd);
    }
    return hit;
}

// Returns the first box or cylinder hit in list order, which need not be the nearest, so it suits
// a yes or no question about whether the way is free. The two mask arguments are ignored.
bool CTavrixPhysics::_IntersectActorsTestLine(const vector3df& start, const vector3df& end, int, int,
                                              CActorBase* actor, _TavrixIntersect_Info* info) const
{
    if (SamePoint(start, end))
        return false;
    _TavrixIntersect_Info local;
    _TavrixIntersect_Info* record = info ? info : &local;
    _TavrixIntersect_Segment segment;
    segment.Set(start, end);
    for (const CTavrixPhysicsGeom* body : m_GeomList) {
        if (body->m_nType == CTavrixPhysicsGeom::TYPE_MESH || !Counts(body, actor, true))
            continue;
        float distance = 0.0f;
        if (body->IsIntersectSegment(segment, distance, record)) {
            record->point = record->actorPoint = segment.start + segment.dir * distance;
            return true;
        }
    }
    return false;
}

// The same kind of test against level meshes only: the first mesh that reports a hit ends the
// search, whatever the others hold.
bool CTavrixPhysics::_IntersectGroundTestLine(const vector3df& start, const vector3df& end, int, int, CActorBase*,
                                              _TavrixIntersect_Info* info) const
{
    if (SamePoint(start, end))
        return false;
    _TavrixIntersect_Info local;
    _TavrixIntersect_Info* record = info ? info : &local;
    _TavrixIntersect_Segment segment;
    segment.Set(start, end);
    for (const CTavrixPhysicsMesh* mesh : m_MeshList) {
        float distance = 0.0f;
        if (mesh->IsIntersectSegment(segment, distance, record)) {
            record->point = record->actorPoint = segment.start + segment.dir * distance;
            return true;
        }
    }
    return false;
}

// The bottom, the height pointer and the flags are ignored: the cast goes down to NO_GROUND, and
// the result is in the record.
bool CTavrixPhysics::_IntersectVerticalTestLine(bool meshesOnly, float x, float z, float top, float, float*,
                                                CActorBase* actor, int, _TavrixIntersect_Info* info) const
{
    return CastDown(meshesOnly, true, x, z, top, actor, info);
}

bool CTavrixPhysics::_IntersectVerticalTestLineAll(bool meshesOnly, float x, float z, float top, float, float*,
                                                   CActorBase* actor, int, _TavrixIntersect_Info* info) const
{
    return CastDown(meshesOnly, false, x, z, top, actor, info);
}

// Drops a line from top and keeps the highest hit, because each hit raises the lower end of the
// segment. With top 100, a floor at 20 and then a box at 50, the segment shrinks to 100..20 and
// then 100..50, and record->point.Y ends as 50. verticalTest picks both the intersection routine
// and whether the owner's active and in-view rule applies.
bool CTavrixPhysics::CastDown(bool meshesOnly, bool verticalTest, float x, float z, float top, CActorBase* actor,
                              _TavrixIntersect_Info* info) const
{
    _TavrixIntersect_Info local;
    _TavrixIntersect_Info* record = info ? info : &local;
    record->Clear();
    const vector3df start(x, top, z), end(x, NO_GROUND, z);
    if (SamePoint(start, end))
        return false;
    _TavrixIntersect_Segment segment;
    segment.Set(start, end);
    bool hit = false;
    const size_t count = meshesOnly ? m_MeshList.size() : m_GeomList.size();
    for (size_t i = 0; i < count; ++i) {
        const CTavrixPhysicsGeom* body = meshesOnly ? m_MeshList[i] : m_GeomList[i];
        if (!Counts(body, actor, verticalTest))
            continue;
        float distance = 0.0f;
        const bool crossed = verticalTest ? body->IsIntersectVerticalSegment(segment, distance, record)
                                          : body->IsIntersectSegment(segment, distance, record);
        if (!crossed)
            continue;
        hit = true;
        const vector3df newEnd = segment.start + segment.dir * distance;
        record->point = newEnd;
        if (verticalTest && body->m_nType != CTavrixPhysicsGeom::TYPE_MESH)
            record->actorPoint = newEnd;
        if (SamePoint(newEnd, segment.start))
            return true;
        segment.Set(segment.start, newEnd);
    }
    return hit;
}

// ---------------------------------------------------------------------------
// Collide-and-slide

bool CTavrixPhysics::CrossesWall(const vector3df& start, const vector3df& end) const
{
    // Each mesh answers its nearest crossing; past a floor the walk goes on
    // from just beyond it, so a wall behind a floor is still found. The
    // walk is bounded: a segment crosses few triangles of a stage.
    const float kBeyond = 0.01f;
    // Upper limit on the crossings followed in one mesh, so the walk ends even if a mesh keeps
    // reporting hits.
    const int kMaxCrossings = 64;
    for (const CTavrixPhysicsMesh* mesh : m_MeshList) {
        // Each mesh is walked from the original start, independently of how far the walk through
        // the one before it came.
        vector3df from = start;
        for (int crossing = 0; crossing < kMaxCrossings && !SamePoint(from, end); ++crossing) {
            _TavrixIntersect_Segment segment;
            segment.Set(from, end);
            _TavrixIntersect_Info hit;
            float distance = 0.0f;
            if (!mesh->IsIntersectSegment(segment, distance, &hit))
                break;
            if ((double)hit.levelNormal.Y < kWallNormalY)
                return true;
            // Less than kBeyond is left after this floor, so the end is reached. Otherwise the
            // walk resumes past it: a floor hit at 20 on a segment of length 50 continues from
            // 20.01.
            if (distance + kBeyond >= segment.length)
                break;
            from = segment.start + segment.dir * (distance + kBeyond);
        }
    }
    return false;
}

// Moves position by delta and returns 0 when the target was accepted or there was nothing to do,
// and 2 when the mover was blocked or slid. A caller's own record must come in clean, since the
// hits found in it steer the target below.
int CTavrixPhysics::Move(vector3df& position, const vector3df& delta, CActorBase* actor, int* kind,
                         vector3df* normal, _TavrixIntersect_Info* info, bool onGround, float climb,
                         float drop) const
{
    int kindStore = 0;
    vector3df normalStore;
    if (!kind)
        kind = &kindStore;
    if (!normal)
        normal = &normalStore;

    const vector3df p0 = position;
    // On the ground the vertical part of delta is dropped; the height comes from the ground under
    // the target.
    const float dy = onGround ? 0.0f : delta.Y;
    if (delta.X == 0.0f && delta.Z == 0.0f && dy == 0.0f)
        return 0;

    // s is the raised start, e the raised end corrected by a level hit, and t the target that the
    // later steps work on.
    vector3df s = p0 + vector3df(0.0f, kStepRaise, 0.0f);
    vector3df e = s + vector3df(delta.X, dy, delta.Z);
    vector3df t = e;
    // The shared record starts clean for every move that brings none, so a
    // hit of an earlier move is never taken for one of this move.
    if (!info) {
        g_intersect_info = _TavrixIntersect_Info();
        info = &g_intersect_info;
    }
    _TavrixIntersect_Info& record = *info;

    // Set when the target falls back to the start: the move is blocked.
    bool refused = false;
    if (_IntersectTestLine(false, s, e, 2, 0, actor, &record)) {
        if (record.levelGeom) {
            // The target becomes the slid point, lifted by how level the surface is: 40 on a flat
            // floor, 20 where the normal's Y is 0.5, nothing at an upright wall. That keeps the
            // ground probe's starting height above a surface the sweep ran into.
            e = t = record.levelPoint + vector3df(0.0f, kStepRaise * record.levelNormal.Y, 0.0f);
            if ((double)record.levelNormal.Y < kWallNormalY && _IntersectGroundTestLine(s, t, 2, 0, nullptr, &record)) {
                // Sliding along the first wall would cross another surface, as in a corner, so the
                // target falls back to the start.
                t = s;
                refused = true;
            }
        }
        if (record.actorGeom) {
            const vector3df a = record.actorNormal;
            // Distance along the body's normal from the end to the hit point, plus the gap. With a
            // face at x = 60, normal (-1, 0, 0) and e.X = 100, m is 40.5 and the target lands at x
            // = 59.5.
            const float m = (record.actorPoint - e).dotProduct(a) + kPushOut;
            t = t + a * m;
            // The push gives a new target, so an earlier refusal is dropped and the test below
            // decides afresh.
            refused = false;
            // Pushed off a body, the target may lie back past the start (a
            // body that came down on the mover throws it out on the far side):
            // it never goes through a wall of the stage on the way. Floors
            // crossed on the way stop nothing: the ground under the target
            // decides, as for any move.
            if (_IntersectActorsTestLine(s, t, 2, 0, record.actorGeom->m_pOwner, &record) || CrossesWall(s, t)) {
                t = s;
                refused = true;
            }
        }
    }
    if (refused) {
        // In the air the ground probe below would accept the raised start as
        // a target reached: a blocked mover stays where it was.
        if (!onGround) {
            position = p0;
            return 2;
        }
    }

    float ground = 0.0f;
    if (onGround) {
        if (BestGround(t.X, t.Z, t.Y, &ground, kind, normal)) {
            if (*kind == 1 || *kind == 4) {
                // Ground of kind 1 or 4 is entered only when it lies less than 1 above the start.
                // From a height of 10, ground at 10.9 is taken; ground at 11 refuses the move and
                // position keeps its value.
                if (ground < p0.Y + 1.0f) {
                    position = vector3df(t.X, ground, t.Z);
                    return 0;
                }
                *kind = 0;
                return 2;
            }
            // The rise allowed grows with the distance moved: from height 0 with climb 0.5, a
            // target 10 away accepts ground below 5. There is no limit downwards here, so the
            // mover is set on lower ground at once.
            const float d = (t - s).getLength();
            if (ground < p0.Y + d * climb) {
                position = vector3df(t.X, ground, t.Z);
                return 0;
            }
            return 2;
        }
        // No ground lies under the target, as at the edge of the stage, so the meshes slide the
        // mover from its real start without the raise.
        s = p0;
        t.Y = p0.Y;
        // The first mesh that reports a slide settles the move; its result is read back from s.
        for (const CTavrixPhysicsMesh* mesh : m_MeshList) {
            if (mesh->MoveSlide_OnGround(s.X, s.Y, s.Z, t.X, t.Z, climb, drop, kind) == 0)
                continue;
            // The sweep also met a body, and the slide takes no account of bodies, so the mover
            // stays where it was.
            if (record.actorGeom) {
                position = p0;
                return 2;
            }
            // On ground of kind 1 or 4 a slide that would lift the mover by more than 2 is
            // dropped, and the move reports 0.
            if ((*kind == 1 || *kind == 4) && s.Y > p0.Y + 2.0f) {
                position = p0;
                return 0;
            }
            const vector3df raised = p0 + vector3df(0.0f, kStepRaise, 0.0f);
            // The check runs at the raised height and never dips below the raised start: from 10
            // to a slid height of 4 it ends at 50, not 44. A body in the way keeps the mover at
            // its start.
            const vector3df to(s.X, std::max(s.Y, p0.Y) + kStepRaise, s.Z);
            position = _IntersectActorsTestLine(raised, to, 2, 0, actor, &record) ? p0 : s;
            return 2;
        }
        position = p0;
        return 2;
    }

    // In the air there only has to be some ground under the target. Its height is not compared
    // with the start, and the mover is not set down on it.
    if (BestGround(t.X, t.Z, t.Y, &ground, kind, normal)) {
        position = t;
        return 0;
    }
    // Over no ground the meshes slide the mover from its unraised start, with the target brought
    // to the same height.
    s = p0;
    t.Y = p0.Y;
    int result = 0;
    for (const CTavrixPhysicsMesh* mesh : m_MeshList)
        result = mesh->MoveSlide_InAir(s.X, s.Y, s.Z, t.X, t.Z, climb, drop, nullptr);
    if (result != 0) {
        if (record.actorGeom) {
            position = p0;
        } else {
            // Both ends are raised equally, so the path to the slid point is tested for bodies at
            // the height of the first sweep.
            const vector3df raise(0.0f, kStepRaise, 0.0f);
            position = _IntersectActorsTestLine(p0 + raise, s + raise, 2, 0, actor, &record) ? p0 : s;
        }
        return 2;
    }
    position = s;
    return 2;
}
