/*
 * Owns the actors of a stage and writes or restores the checkpoint that brings them back. Level
 * actors fill the first slots of one fixed array in record order, and temporary ones follow
 * without gaps. Queries about the hero, attacks, roars and pick-ups walk that array and skip empty
 * slots. A save goes from the actors into byte buffers and then to a file. A restore goes the
 * other way: the stage's actors must be loaded and the buffers sized before the file is read and
 * its records applied. Links that hold an actor are registered here so that they can be cleared.
 */
#include "CActorsManager.h"

#include "CActorBase.h"
#include "CActorClasses.h"
#include "CCinematicManager.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "HUD.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CNDSFile.h"
#include "CVectorHelper.h"
#include "HeldActor.h"
#include "CPellixManager.h"
#include "SettingBlock.h"
#include "os.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

const char* const CActorsManager::STATUS_FILE = "thorskstatus.sav";

namespace {

// Writes the lowest byte first whatever the machine's own byte order, which is the order getInt
// reads: 0x01020304 goes out as 04 03 02 01. The shift is done on the unsigned value so that
// negative numbers keep their bit pattern.
void putInt(std::vector<unsigned char>& out, int v)
{
    const unsigned u = (unsigned)v;
    for (int i = 0; i < 4; ++i)
        out.push_back((unsigned char)(u >> (8 * i)));
}

int getInt(const unsigned char* p)
{
    // Each byte is widened to unsigned before its shift. Left as a promoted int, a top byte of
    // 0x80 or more would be shifted into the sign bit.
    return (int)((unsigned)p[0] | (unsigned)p[1] << 8 | (unsigned)p[2] << 16 | (unsigned)p[3] << 24);
}

void getInts(const unsigned char* p, int* into, int count)
{
    for (int i = 0; i < count; ++i)
        into[i] = getInt(p + 4 * i);
}

// The bookkeeping ints that the layout check reads.
enum { BOOK_TRIGGERS = 1, BOOK_ACTOR_BLOCKS = 3, BOOK_CAMERA_BLOCK = 5, BOOK_ACTORS = 6 };

const int kAchievementRecord = SETTING_ACHIEVEMENTS;

/// The int of the stage's taken record that taking this level pick-up
/// counts (the coin, the extra life, the gift), or -1.
int takenField(const CActorBase* actor)
{
    switch (actor->m_nType) {
    case 10: return 0;
    case 44: return 1;
    case 32: return 3;
    default: return -1;
    }
}

} // namespace

CActorsManager::~CActorsManager()
{
    // The actors go while the link list is still usable, so a link that is reset during their
    // destruction can still take itself off the list. What remains afterwards has both pointers
    // cleared, and a later Reset by its holder then no longer calls into this manager.
    ReleaseActors();
    // Links still listed belong to holders outliving the stage: they let go.
    for (CHeldActorLink* link : m_HeldLinks) {
        link->m_pManager = nullptr;
        link->m_pActor = nullptr;
    }
}

void CActorsManager::AddHeldLink(CHeldActorLink* link)
{
    // A link is listed once at most, so ForgetHeldActor can erase a single entry and leave no
    // stale pointer to the link behind.
    if (link && std::find(m_HeldLinks.begin(), m_HeldLinks.end(), link) == m_HeldLinks.end())
        m_HeldLinks.push_back(link);
}

void CActorsManager::RemoveHeldLink(CHeldActorLink* link)
{
    m_HeldLinks.erase(std::remove(m_HeldLinks.begin(), m_HeldLinks.end(), link), m_HeldLinks.end());
}

void CActorsManager::ForgetHeldActor(CActorBase* actor)
{
    if (!actor)
        return;
    // Erasing moves the next link into position i, so the index advances only when nothing was
    // erased. Several links may hold the same actor, which is why the search goes on after a
    // match.
    for (size_t i = 0; i < m_HeldLinks.size();) {
        CHeldActorLink* link = m_HeldLinks[i];
        if (link->m_pActor == actor) {
            link->m_pActor = nullptr;
            link->m_pManager = nullptr;
            m_HeldLinks.erase(m_HeldLinks.begin() + (long)i);
        } else {
            ++i;
        }
    }
}

void CHeldActorLink::Hold(CActorsManager* manager, CActorBase* actor)
{
    // The old hold is dropped first, because the link may be listed with a different manager. This
    // also makes Hold with a null manager or actor a plain release.
    Reset();
    if (!manager || !actor)
        return;
    m_pManager = manager;
    m_pActor = actor;
    manager->AddHeldLink(this);
}

void CHeldActorLink::Reset()
{
    if (m_pManager)
        m_pManager->RemoveHeldLink(this);
    m_pManager = nullptr;
    m_pActor = nullptr;
}

CActorBase* CActorsManager::FindActor(int index) const
{
    // The index is checked against the array's capacity and not against the actor count. Unused
    // slots are null, from the zeroed allocation and from the clearing in UpdateTempActors, so an
    // index past the last actor also answers null.
    if (!m_ppActors || index < 0 || index >= MAX_ACTORS)
        return nullptr;
    return m_ppActors[index];
}

CActorBase* CActorsManager::FindFirstActor(int type) const
{
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i)
        if (m_ppActors[i] && m_ppActors[i]->m_nType == type)
            return m_ppActors[i];
    return nullptr;
}

int CActorsManager::GetLevelActorCount() const { return m_nLevelActorCount; }

// Prepares the array but creates no actor. The counts are set to their final values at once, so
// until UpdateLoadActorsFromGameObjectManager has gone through the records, slots below
// m_nActorCount can be null and loops over them have to check. The load index is also the slot
// number and the record ID.
void CActorsManager::StartLoadActorsFromGameObjectManager()
{
    ReleaseActors();
    CGameObjectManager_Actor* records = m_pGameObjectManager ? m_pGameObjectManager->GetActors() : nullptr;
    const int count = records ? records->GetCount() : 0;
    // A stage with more records than slots loads only the first 1024.
    m_nLevelActorCount = count < MAX_ACTORS ? count : MAX_ACTORS;
    m_nActorCount = m_nLevelActorCount;
    m_ppActors = new CActorBase*[MAX_ACTORS]();
    m_nLoadIndex = 0;
}

// Handles one record a call and returns -1 while it did so, then 0. With 3 records the first three
// calls return -1 and the fourth sets up the actors and returns 0. Set-up waits for that last call
// so that every actor it may look for already exists. The caller has to stop at the first 0, since
// a further call would run SetUpActor on all of them again.
int CActorsManager::UpdateLoadActorsFromGameObjectManager()
{
    if (m_ppActors && m_nLoadIndex < m_nLevelActorCount) {
        CGameObjectManager_Actor* records = m_pGameObjectManager ? m_pGameObjectManager->GetActors() : nullptr;
        CGameObject_Actor* record = records ? records->GetActorFromID(m_nLoadIndex) : nullptr;
        // A missing record or a failed creation leaves the slot null but still uses it up, so slot
        // numbers keep matching record IDs, on which the saved layout depends.
        if (record) {
            CActorBase* actor = CActorBase::CreateActor(record);
            m_ppActors[m_nLoadIndex] = actor;
            if (actor && actor->m_nType == 198)
                m_pBossDragon = static_cast<CBoss_Dragon*>(actor);
            if (actor && actor->m_nType == 259 && m_nEleNetCount < MAX_ELE_NETS)
                m_pEleNets[m_nEleNetCount++] = actor;
        }
        ++m_nLoadIndex;
        return -1;
    }
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i)
        if (m_ppActors[i])
            m_ppActors[i]->SetUpActor();
    return 0;
}

// Appends an actor behind the last one, which keeps the temporary actors in one run starting at
// m_nLevelActorCount. Answers null before a stage load has begun, when the array is full, or when
// the id creates nothing. The array owns the actor, so a caller must not delete it.
CActorBase* CActorsManager::CreateTempActor(int id)
{
    if (!m_ppActors || m_nActorCount >= MAX_ACTORS)
        return nullptr;
    CActorBase* actor = CActorBase::CreateTempActor(id);
    if (!actor)
        return nullptr;
    m_ppActors[m_nActorCount] = actor;
    actor->m_nType = id;
    actor->m_nPropertyCount = CActorBase::GetActorPropertyCount(id);
    delete[] actor->m_pProperties;
    // The trailing parentheses zero the properties. There is no stage record to fill them from, so
    // InitForTemp starts from zeros.
    actor->m_pProperties = actor->m_nPropertyCount ? new int[(size_t)actor->m_nPropertyCount]() : nullptr;
    actor->m_pRecord = nullptr;
    actor->m_pAIManager = m_pAIManager;
    actor->m_pBackGround = m_pBackGround;
    ++m_nTempActorCount;
    ++m_nActorCount;
    // Runs only after the type, properties and managers are in place, so that the actor can use
    // them. The flags below are set after it and therefore override whatever it assigned to them.
    actor->InitForTemp();
    actor->m_bTempActor = true;
    // Gives the actor one more round after it turns inactive: the first inactive update lowers the
    // delay from 1 to 0, and the next one deletes it.
    actor->m_nRemoveDelay = 1;
    actor->m_bNoCameraClip = false;
    // One line a creation, so that a run's log names what play made.
    char message[32];
    std::snprintf(message, sizeof(message), "actor type %d made", id);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    return actor;
}

void CActorsManager::UpdateTempActors(float frameTime)
{
    if (!m_ppActors)
        return;
    // The bound is read again on each pass, so an actor created by another one's Update is itself
    // updated in the same round. The slot is worked out from i each time because removals shift
    // the actors behind it.
    for (int i = 0; i < m_nTempActorCount;) {
        const int slot = m_nLevelActorCount + i;
        CActorBase* actor = m_ppActors[slot];
        actor->m_fFrameTime = frameTime;
        actor->Update();
        if (actor->IsActivate()) {
            ++i;
            continue;
        }
        if (actor->m_nRemoveDelay != 0) {
            --actor->m_nRemoveDelay;
            ++i;
            continue;
        }
        delete actor;
        --m_nTempActorCount;
        --m_nActorCount;
        // Closes the gap while keeping the order, and i stays put so that the actor moved into
        // this slot is not skipped. With 10 level actors and temporary ones in slots 10, 11 and
        // 12, removing slot 11 moves 12 down to 11 and clears slot 12.
        for (int j = slot; j < m_nActorCount; ++j)
            m_ppActors[j] = m_ppActors[j + 1];
        m_ppActors[m_nActorCount] = nullptr;
    }
}

// Answers 0 when nothing was touched, 2 when at least one actor's BeAttacked returned true, and 1
// when actors were touched but none did so. A boss whose own test succeeds returns 1 at once,
// whatever was found before it, and later slots are not tested. The null box case falls out of the
// loop condition and gives 0.
int CActorsManager::CheckAttckByAttackBox(zoz::core::aabbox3df* box, CActorBase* attacker, ATTACK_PARAM* attack,
                                          CActorBase* other, int skipType1, int skipType2)
{
    int answer = 0;
    for (int i = 0; box && m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        if (!actor || actor == attacker || actor == other || actor->m_nType == skipType1
            || actor->m_nType == skipType2 || !actor->IsActivate() || !actor->IsAttackAble(0))
            continue;
        // The bosses test their own parts; a hit on one ends the whole test.
        if (actor->m_nType == 198) {
            CBoss_Dragon* dragon = dynamic_cast<CBoss_Dragon*>(actor);
            if (dragon && dragon->CheckBeAttached(box, attacker, attack))
                return 1;
            continue;
        }
        if (actor->m_nType == 205) {
            CActor_Boss_QuibbetZuzzi* boss = dynamic_cast<CActor_Boss_QuibbetZuzzi*>(actor);
            if (boss && boss->CheckBeAttached(box, attacker, attack))
                return 1;
            continue;
        }
        const zoz::core::aabbox3df* body = actor->GetBeAttackBox();
        if (!body)
            continue;
        // Touching counts; a NaN coordinate fails every comparison.
        const bool overlap = box->MinEdge.X <= body->MaxEdge.X && box->MaxEdge.X >= body->MinEdge.X
                             && box->MinEdge.Y <= body->MaxEdge.Y && box->MaxEdge.Y >= body->MinEdge.Y
                             && box->MinEdge.Z <= body->MaxEdge.Z && box->MaxEdge.Z >= body->MinEdge.Z;
        // The farmer is never hurt by this test.
        if (!overlap || actor->m_nType == 52)
            continue;
        // The attack is passed to every overlapping actor and not just to the first. Once the
        // answer is 2, a later refusal cannot lower it to 1.
        if (actor->BeAttacked(attack))
            answer = 2;
        else if (answer != 2)
            answer = 1;
    }
    return answer;
}

void CActorsManager::MakeAllDie()
{
    // The blow goes through the normal attack path first so that an enemy can react to it. Only
    // when BeAttacked returns false is the life set to 0 directly.
    ATTACK_PARAM kill;
    kill.kind = 0;
    kill.damage = 10000;
    kill.attacker = m_pHero;
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        if (!actor || actor == m_pHero)
            continue;
        // This type skips the attack and the activity, visibility and enemy tests, and just has
        // its life cleared.
        if (actor->m_nType == 205) {
            actor->m_nLife = 0;
            continue;
        }
        if (actor->IsActivate() && actor->IsVisiable() && actor->IsAttackAble(0) && actor->IsEnemy()
            && !actor->BeAttacked(&kill))
            actor->m_nLife = 0;
    }
}

// Returns the first match in slot order, which need not be the nearest. It relies on
// m_fDistanceToHero and m_nAngleToHero being up to date. The distance test is written negated so
// that a NaN distance also rules the actor out.
CActorBase* CActorsManager::IsHeroNearWeaponActor()
{
    CActorBase* hero = m_pHero;
    for (int i = 0; hero && m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        if (!actor || actor == hero || !actor->IsActivate() || !actor->IsWeaponActor()
            || !(actor->m_fDistanceToHero < actor->GetWeaponSize()))
            continue;
        // Adding 32768, half a turn, reverses the angle from the actor to the hero into the hero's
        // direction towards the actor. The hero must face within a quarter turn of it, unless a
        // weapon direction of -1 waives this.
        if (actor->GetWeaponDirection() == -1
            || std::abs(CVectorHelper::DegreeDiff(actor->m_nAngleToHero + 32768, hero->m_nRotY)) <= 16383)
            return actor;
    }
    return nullptr;
}

// The hero's tracked body point: where his movement last placed him (raised
// to his body height while he jumps or falls, shifted on a rope). A hero kind
// that keeps none answers with its position.
static zoz::core::vector3df HeroBodyPoint(CActorBase* hero)
{
    if (const CActor_Hero* h = dynamic_cast<const CActor_Hero*>(hero))
        return h->curPosition;
    return hero->m_vPosition;
}

// Unlike the weapon and chest searches, this one compares all candidates and returns the nearest.
// Two at equal distance give the one in the lower slot, because the comparison is strict.
CActorBase* CActorsManager::IsHeroNearWitchStandActor()
{
    CActorBase* hero = m_pHero;
    CActorBase* best = nullptr;
    float bestDistance = 1000000.0f;
    const zoz::core::vector3df body = hero ? HeroBodyPoint(hero) : zoz::core::vector3df();
    for (int i = 0; hero && m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        if (!actor || actor == hero || actor->m_nType != 169 || !actor->IsActivate())
            continue;
        // Measured in three dimensions from a point 500 above the stand's position to the hero's
        // body point, so his height in a jump counts. The vector points from the stand to the
        // hero, and is negated below to give the direction the hero would have to face.
        const zoz::core::vector3df d = body - (actor->m_vPosition + zoz::core::vector3df(0, 500, 0));
        const float length = d.getLength();
        if (length > 4000.0f
            || std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(-d.X, -d.Z), hero->m_nRotY))
                   > 16384)
            continue;
        if (length < bestDistance) {
            bestDistance = length;
            best = actor;
        }
    }
    return best;
}

// Types 186 and 114 are told of the roar at any distance and decide for themselves. Other actors
// must be enemies that can be scared and are closer than their own scare distance. The result is 0
// in every case, so it tells a caller nothing about who reacted.
int CActorsManager::CheckRoarByHero()
{
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        if (!actor || !actor->IsActivate())
            continue;
        if (actor->m_nType == 186) {
            if (CActor_Ogres* ogre = dynamic_cast<CActor_Ogres*>(actor))
                ogre->ProcessHeorRoar();
            continue;
        }
        if (actor->m_nType == 114) {
            if (CActor_PrisonSwitch* sw = dynamic_cast<CActor_PrisonSwitch*>(actor))
                sw->ProcessHeorRoar();
            continue;
        }
        if (!actor->IsEnemy() || !(actor->m_fDistanceToHero < (float)actor->GetScareDistance())
            || !actor->IsCanbeScare())
            continue;
        CActor_Enemy* enemy = dynamic_cast<CActor_Enemy*>(actor);
        if (!enemy)
            continue;
        // This type takes its own EnterState call and is scared from any side. The other enemies
        // enter state 11 only while they are in front of the hero.
        if (actor->m_nType == 158) {
            if (CEnemy_SkeletonDefender* defender = dynamic_cast<CEnemy_SkeletonDefender*>(actor))
                defender->EnterState(11, nullptr);
        }
        else if (enemy->IsInFrontOfHero())
            enemy->SetEnemyState(11, 0);
    }
    return 0;
}

CActorBase* CActorsManager::CheckTriggerForSwitchTread(CActorBase* tread)
{
    CActor_SwitchTread* sw = dynamic_cast<CActor_SwitchTread*>(tread);
    if (!sw)
        return nullptr;
    const zoz::core::aabbox3df box = sw->GetTriggerBox();
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        // Only these two types can press the tread. Their position point is tested, not their body
        // box, and a point exactly on a face of the trigger box counts as inside.
        if (!actor || (actor->m_nType != 1 && actor->m_nType != 176) || !actor->IsActivate())
            continue;
        const zoz::core::vector3df& p = actor->m_vPosition;
        if (p.X >= box.MinEdge.X && p.X <= box.MaxEdge.X && p.Y >= box.MinEdge.Y && p.Y <= box.MaxEdge.Y
            && p.Z >= box.MinEdge.Z && p.Z <= box.MaxEdge.Z)
            return actor;
    }
    return nullptr;
}

// Picks the first usable actor in slot order within twice its chest size. What counts as usable
// depends on m_nChestKind: kind 1 needs the hero to face it, kind 2 also needs him on its front
// side, kind 3 needs him behind it, and kind 4 needs nothing beyond the distance. Any other kind
// is passed over.
CActorBase* CActorsManager::IsHeroNearChestActor()
{
    CActorBase* hero = m_pHero;
    for (int i = 0; hero && m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        if (!actor || actor == hero || !actor->IsActivate() || !actor->IsChestActor()
            || !(actor->m_fDistanceToHero < 2.0f * actor->GetChestSize()))
            continue;
        // How far the hero looks away from it, and how far he stands from its front.
        const int facing = std::abs(CVectorHelper::DegreeDiff(actor->m_nAngleToHero + 32768, hero->m_nRotY));
        const int front = std::abs(CVectorHelper::DegreeDiff(actor->m_nAngleToHero, actor->m_nRotY));
        switch (actor->m_nChestKind) {
        case 1:
            if (facing <= 16383)
                return actor;
            break;
        case 2:
            if (facing < 16384 && front <= 16383)
                return actor;
            break;
        case 3: {
            // Only a mirror in mode 1 turns; any other ends the search.
            if (actor->PROPERTY_GET(1) != 1)
                return nullptr;
            CActor_LaserAid* mirror = dynamic_cast<CActor_LaserAid*>(actor);
            if (!mirror)
                break;
            const zoz::core::vector3df d = hero->m_vPosition - actor->m_vPosition;
            float a = CVectorHelper::RadiusFromCoofdinate(d.X, -d.Z)
                      - CVectorHelper::RadiusFromCoofdinate(mirror->m_vFacing.X, -mirror->m_vFacing.Z);
            // Brings a negative difference up by one full turn so that a single range can describe
            // the half behind the mirror. For example -0.75 PI becomes 1.25 PI and passes, while
            // -0.25 PI becomes 1.75 PI and fails.
            if (a < 0.0f)
                a += 2.0f * zoz::core::PI;
            // The hero stands behind it.
            if (a >= zoz::core::PI / 2.0f && a < 3.0f * zoz::core::PI / 2.0f)
                return actor;
            break;
        }
        case 4:
            return actor;
        default: break;
        }
    }
    return nullptr;
}

CActorBase* CActorsManager::IsHeroNearSwingActor()
{
    CActorBase* hero = m_pHero;
    if (!hero)
        return nullptr;
    // The reach is measured from a point 550 above the hero's body point, not from his position,
    // so the same rope can come within reach during a jump.
    const zoz::core::vector3df grab = HeroBodyPoint(hero) + zoz::core::vector3df(0.0f, 550.0f, 0.0f);
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        if (!actor || actor == hero || !actor->IsActivate() || !actor->IsSwingActor())
            continue;
        const float reach = actor->GetSwingSize();
        if (actor->IsRopeSwingActor()) {
            CActor_Rope* rope = dynamic_cast<CActor_Rope*>(actor);
            if (!rope)
                continue;
            const zoz::core::vector3df& a = rope->m_vEnd[0];
            const zoz::core::vector3df& b = rope->m_vEnd[1];
            const float length = (b - a).getLength();
            zoz::core::vector3df u = b - a;
            u.normalize();
            // Projects the grab point onto the line through the rope's ends and clamps it to the
            // rope. For a rope from (0,0,0) to (0,1000,0) and a grab point (100,1200,0), t is
            // 1200, beyond the length, so the end b is nearest, at a distance of about 224.
            const float t = (grab - a).dotProduct(u);
            const zoz::core::vector3df nearest = t < 0.0f ? a : t > length ? b : a + u * t;
            if ((grab - nearest).getLength() < reach) {
                // Stored on the rope only for the one that is returned, so it tells the caller
                // where along the rope the hero took hold.
                rope->m_vGrabPoint = nearest;
                return actor;
            }
            continue;
        }
        const float dx = grab.X - actor->m_vPosition.X;
        const float dz = grab.Z - actor->m_vPosition.Z;
        // Anything other than a rope is tested as an upright cylinder: the height may differ by
        // less than the reach, and the horizontal distance by less than four times that.
        if (std::fabs(grab.Y - actor->m_vPosition.Y) < reach && std::sqrt(dx * dx + dz * dz) < 4.0f * reach)
            return actor;
    }
    return nullptr;
}

// Finds the first mirror in slot order whose emit point lies on the beam, which need not be the
// one closest to its start. The emitter is left out so that a beam does not meet the mirror it
// starts from. The flag met is true exactly when an actor is returned.
CActorBase* CActorsManager::CheckLaserAid(CActorBase* emitter, const zoz::core::line3df& beam, bool& met)
{
    met = false;
    const zoz::core::vector3df s = beam.start;
    const float length = (beam.end - s).getLength();
    zoz::core::vector3df u = beam.end - s;
    u.normalize();
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        if (!actor || actor == emitter || (actor->m_nType != 136 && actor->m_nType != 137) || !actor->IsActivate())
            continue;
        CActor_LaserAid* mirror = dynamic_cast<CActor_LaserAid*>(actor);
        if (!mirror)
            continue;
        const zoz::core::vector3df m = mirror->m_vEmitPoint - s;
        const float t = m.dotProduct(u);
        // t is how far along the beam the emit point lies, and m - u * t is what remains sideways.
        // A beam 1000 long along X with an emit point 400 along and 60 aside is met. At 1100 along
        // it is missed, because the beam ends first.
        if ((m - u * t).getLength() < 100.0f && t >= 0.0f && t <= length) {
            met = true;
            return actor;
        }
    }
    return nullptr;
}

void CActorsManager::CheckEatAble(CActorBase* hero)
{
    zoz::core::aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    if (!body)
        return;
    const zoz::core::vector3df centre = (body->MinEdge + body->MaxEdge) * 0.5f;
    // Reach by attraction mode: 0 near, 1 (almost) anywhere, others never.
    // The distance stays a float: a whole number of units below the reach is
    // the same test, and an actor placed beyond any int's range (or at no
    // number at all) is simply out of reach.
    auto inReach = [](int mode, float dist, int nearReach, int farReach) {
        return (mode == 0 && dist < (float)nearReach) || (mode == 1 && dist < (float)farReach);
    };
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i) {
        CActorBase* actor = m_ppActors[i];
        // Temporary actors are considered even when not visible, while level actors have to be
        // visible.
        if (!actor || !actor->IsActivate() || !(actor->IsVisiable() || actor->m_bTempActor))
            continue;
        const float dist = (actor->m_vPosition - centre).getLength();
        // A pick-up popping out of a spawn, or already flying, waits.
        switch (actor->m_nType) {
        case 10:
            if (CActor_Bonus* coin = dynamic_cast<CActor_Bonus*>(actor))
                if (coin->m_nPhase != CActor_Bonus::PHASE_POP && !coin->m_bFlying
                    && inReach(coin->m_nCollectMode, dist, 450, 1000000))
                    coin->Fly();
            break;
        case 31:
        case 44:
            // Types 31 and 44 share one class and differ here only in the near reach, 300 against
            // 450.
            if (CActor_Heart* heart = dynamic_cast<CActor_Heart*>(actor))
                if (heart->m_nPhase != CActor_Heart::PHASE_POP && !heart->m_bFlying
                    && inReach(heart->m_nCollectMode, dist, actor->m_nType == 31 ? 300 : 450, 100000))
                    heart->Fly();
            break;
        case 196:
            // Has no collect mode and does not fly: inside 300 it is taken on the spot.
            if (CActor_Heart* key = dynamic_cast<CActor_Heart*>(actor))
                if (key->m_nPhase != CActor_Heart::PHASE_POP && dist < 300.0f)
                    key->SetUnable();
            break;
        case 32:
            if (CActor_Gift* gift = dynamic_cast<CActor_Gift*>(actor)) {
                if (gift->m_nPhase == CActor_Gift::PHASE_POP || !inReach(gift->m_nCollectMode, dist, 300, 1000000))
                    break;
                // The gift is disabled before its effects start, so the activity test at the top
                // of the loop is meant to keep the next call from taking it again.
                gift->SetUnable();
                if (CActor_Hero* h = dynamic_cast<CActor_Hero*>(hero)) {
                    // The circle is read only after this call, which is expected to create it, and
                    // is still checked for null.
                    h->StartGiftCircleEffect(1);
                    if (h->giftCircle)
                        h->giftCircle->SetRotate();
                }
                CGame* game = CGame::GetGame();
                if (game && game->m_pGamePlay && game->m_pGamePlay->m_pHUD)
                    game->m_pGamePlay->m_pHUD->SetBonusGiftActive(true);
            }
            break;
        default: break;
        }
    }
}

void CActorsManager::InitializeAll()
{
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i)
        if (CActorBase* actor = m_ppActors[i]) {
            actor->InitiaForCameraClip();
            actor->UpdateForCameraClip();
            actor->CalculateToHeroDistance();
        }
}

CActorBase* CActorsManager::IsActorNearWeaponEleNet(const zoz::core::vector3df& position, float radius)
{
    // The list holds extra pointers to actors owned by the main array. It is filled while loading
    // and emptied by ReleaseActors, and the loop therefore needs no type test.
    for (int i = 0; i < m_nEleNetCount; ++i)
        if (m_pEleNets[i] && (m_pEleNets[i]->m_vPosition - position).getLength() < radius)
            return m_pEleNets[i];
    return nullptr;
}

void CActorsManager::UpdateConstantWithAIFPSMode()
{
    for (int i = 0; m_ppActors && i < m_nActorCount; ++i)
        if (m_ppActors[i] && m_ppActors[i]->m_bActive == 1)
            m_ppActors[i]->UpdateConstantWithAIFPSMode();
}

// Empties the stage, including the save buffers and their sizes, so InitiaSavedStatusBuffer has to
// run again after the next load and before a save. The copy of the last written file and its taken
// record are not touched, which lets LoadStatusFromFile still recognise that file after the stage
// has been reloaded.
void CActorsManager::ReleaseActors()
{
    // Both hero pointers are cleared before any actor is deleted, so that a destructor looking for
    // the hero through them finds null and not a deleted object.
    if (m_pGameObjectManager)
        m_pGameObjectManager->m_pHero = nullptr;
    m_pHero = nullptr;
    if (m_ppActors) {
        for (int i = 0; i < MAX_ACTORS; ++i) {
            delete m_ppActors[i];
            m_ppActors[i] = nullptr;
        }
        delete[] m_ppActors;
        m_ppActors = nullptr;
    }
    m_nActorCount = m_nLevelActorCount = m_nTempActorCount = 0;
    m_nLoadIndex = 0;
    for (CActorBase*& net : m_pEleNets)
        net = nullptr;
    m_nEleNetCount = 0;
    m_pBossDragon = nullptr;
    m_ActorBlocks.clear();
    m_TriggerBytes.clear();
    m_CameraBytes.clear();
    m_nSavedActorCount = 0;
    m_bDeferredSave = 0;
}

// Measures the loaded stage: Save with a null buffer only reports a size, and the sum becomes the
// size of the actor block. It must run once the level actors exist, since both saving and the
// layout check use these sizes. Temporary actors are not counted and so are not part of a save.
void CActorsManager::InitiaSavedStatusBuffer()
{
    m_nSavedActorCount = GetLevelActorCount();
    int actorBytes = 0;
    for (int i = 0; i < m_nSavedActorCount; ++i) {
        int size = 0;
        if (CActorBase* actor = FindActor(i))
            actor->Save(nullptr, &size);
        actorBytes += size > 0 ? size : 0;
    }
    m_ActorBlocks.assign((size_t)actorBytes, 0);
    const int triggers = m_pGameObjectManager && m_pGameObjectManager->GetTriggers()
                             ? m_pGameObjectManager->GetTriggers()->GetCount()
                             : 0;
    m_TriggerBytes.assign((size_t)triggers, 0);
    m_CameraBytes.assign((size_t)(m_pGameCamera ? m_pGameCamera->GetCameraRouteNodeCount() : 0), 0);
    m_nLevelEntry = 0;
    // No taken record belongs to the fresh buffers yet. LoadStatus reads -1 as a sign to count the
    // taken pick-ups itself.
    m_nCheckpointTakenStage = -1;
}

int* CActorsManager::stageTaken() const
{
    CGame* game = CGame::GetGame();
    const int stage = m_pGameObjectManager ? m_pGameObjectManager->m_nCurrentStage : -1;
    // Null without a game or with a stage outside the table, so callers must check. A non-null
    // answer also proves that m_pGameObjectManager is set, and SaveStatus and LoadStatus use it on
    // that ground.
    return game && stage >= 0 && stage < CGame::STAGE_COUNT ? game->m_pStageResults[stage] : nullptr;
}

// Refreshes the buffers from the live stage and then writes the file. While a cinematic runs it
// only sets a flag, and Render calls it again when the cinematic is over. The stored state is then
// that of the later moment.
void CActorsManager::SaveStatus()
{
    if (m_pCinematicManager && m_pCinematicManager->IsCinematicRun()) {
        m_bDeferredSave = 1;
        return;
    }
    // Every actor writes into the block sized for it; a class that grew its
    // record since sizing gets no room beyond the buffer.
    size_t cursor = 0;
    for (int i = 0; i < m_nSavedActorCount; ++i) {
        CActorBase* actor = FindActor(i);
        int size = 0;
        if (actor)
            actor->Save(nullptr, &size);
        if (!actor || size <= 0)
            continue;
        // The subtraction cannot wrap as long as each Save writes the size it announced, because
        // the cursor then never passes the end. Blocks lie back to back without an index, so slot
        // order alone says which block belongs to whom, and the loop stops here because later
        // blocks would be out of place.
        if ((size_t)size > m_ActorBlocks.size() - cursor)
            break;
        actor->Save(m_ActorBlocks.data() + cursor, &size);
        cursor += (size_t)size;
    }
    CGameObjectManager_Trigger* triggers = m_pGameObjectManager ? m_pGameObjectManager->GetTriggers() : nullptr;
    for (size_t i = 0; i < m_TriggerBytes.size(); ++i) {
        CGameObject_Trigger* t = triggers ? triggers->GetTriggerFromID((int)i) : nullptr;
        m_TriggerBytes[i] = (unsigned char)(t && t->m_nDisabled ? 1 : 0);
    }
    for (size_t i = 0; i < m_CameraBytes.size(); ++i) {
        CGameCamera::RouteNode* node = m_pGameCamera ? m_pGameCamera->GetCameraWayPointByIndex((int)i) : nullptr;
        if (!node)
            continue;
        const int disabled = node->wayPoint && node->wayPoint->m_nDisabled ? 1 : 0;
        // The checkpoint value goes into the high four bits and the disabled flag into the low
        // ones: 1 and 1 give 0x11, and -1 with 0 gives 0xF0. Values from -8 to 7 survive the round
        // trip.
        m_CameraBytes[i] = (unsigned char)(((unsigned)node->checkpointReached << 4 | (unsigned)disabled) & 0xFF);
    }
    // What the stage has had taken goes with the actors as they are now: a
    // respawn at this checkpoint brings both back together.
    if (const int* taken = stageTaken()) {
        std::copy(taken, taken + 4, m_CheckpointTaken);
        m_nCheckpointTakenStage = m_pGameObjectManager->m_nCurrentStage;
    }
    CGame* game = CGame::GetGame();
    if (game)
        for (int i = 0; i < ACHIEVEMENT_INTS; ++i)
            m_Achievements[i] = GetSettingInt(game->m_Setting, kAchievementRecord + 4 * i);
    CPellixManager* pellix = CPellixManager::GetPellix();
    m_nMusic = pellix ? pellix->m_nCurrentMusic : -1;
    SaveStatusToFile();
    m_bDeferredSave = 0;
}

void CActorsManager::captureSnapshotAndTail()
{
    // The level-entry snapshot was taken when the stage loaded; a checkpoint
    // or the game over only refreshes the current one.
    if (m_pGameObjectManager) {
        m_pGameObjectManager->CaptureCurrentStatus();
        std::memcpy(m_Current, m_pGameObjectManager->m_CurrentStatus, sizeof m_Current);
        std::memcpy(m_Entry, m_pGameObjectManager->m_EntryStatus, sizeof m_Entry);
    }
    m_nCheckpoint = m_pGameCamera ? m_pGameCamera->m_nLastCheckpoint : -1;
    // Even entries are file offsets and odd ones sizes, followed by the actor count. With 300
    // actor bytes and 5 trigger bytes, entry 2 is HEADER_SIZE + 300 and entry 4 is HEADER_SIZE +
    // 305. The loader compares the sizes and the count but does not use the offsets.
    m_Bookkeeping[0] = HEADER_SIZE;
    m_Bookkeeping[BOOK_TRIGGERS] = (int)m_TriggerBytes.size();
    m_Bookkeeping[2] = HEADER_SIZE + (int)m_ActorBlocks.size();
    m_Bookkeeping[BOOK_ACTOR_BLOCKS] = (int)m_ActorBlocks.size();
    m_Bookkeeping[4] = m_Bookkeeping[2] + (int)m_TriggerBytes.size();
    m_Bookkeeping[BOOK_CAMERA_BLOCK] = (int)m_CameraBytes.size();
    m_Bookkeeping[BOOK_ACTORS] = m_nSavedActorCount;
}

bool CActorsManager::SaveStatusToFile()
{
    // Has to come first, because it fills the snapshot and bookkeeping fields written below.
    captureSnapshotAndTail();
    std::vector<unsigned char> bytes;
    bytes.reserve(HEADER_SIZE + m_ActorBlocks.size() + m_TriggerBytes.size() + m_CameraBytes.size());
    // The order of these writes is the file format, and LoadStatusFromFile reads it at fixed
    // offsets: 4, 72, 140, 168, 212 and 216. Adding or moving a field here means changing those
    // offsets and HEADER_SIZE with it.
    putInt(bytes, m_nCheckpoint);
    for (int v : m_Current)
        putInt(bytes, v);
    for (int v : m_Entry)
        putInt(bytes, v);
    for (int v : m_Bookkeeping)
        putInt(bytes, v);
    for (int v : m_Achievements)
        putInt(bytes, v);
    putInt(bytes, m_nMusic);
    putInt(bytes, m_nLevelEntry);
    bytes.insert(bytes.end(), m_ActorBlocks.begin(), m_ActorBlocks.end());
    bytes.insert(bytes.end(), m_TriggerBytes.begin(), m_TriggerBytes.end());
    bytes.insert(bytes.end(), m_CameraBytes.begin(), m_CameraBytes.end());
    const bool written = CNDSFile::WriteSaveFileWhole(STATUS_FILE, bytes.data(), (long)bytes.size());
    if (!written)
        zoz::os::Printer::log("Status save not written", STATUS_FILE, zoz::ELL_WARNING);
    // The file now holds these bytes, and its buffers go with the taken
    // record kept at their checkpoint: a continue reading this very file
    // back brings that record back whole, with what the buffers cannot show
    // (pick-ups thrown by chests, props and carts, enemies defeated). A
    // refused write replaces nothing: the new bytes only ever reach the file
    // by the rename that ends a whole write, so the file still holds what
    // was last written, and the copy and record kept with it stay. A read
    // compares the file's bytes with that copy, so a file changed since in
    // any other way is never taken for it.
    if (written) {
        m_WrittenStatus = std::move(bytes);
        std::copy(m_CheckpointTaken, m_CheckpointTaken + 4, m_WrittenTaken);
        m_nWrittenTakenStage = m_nCheckpointTakenStage;
    }
    return written;
}

// Reads the header alone when withBuffers is 0, and otherwise the buffers too. The values go into
// locals and are checked before members take them, so a rejected file changes nothing but
// m_bNextLevelNotEntered. Nothing is applied to the actors here; that is left to LoadStatus.
bool CActorsManager::LoadStatusFromFile(int withBuffers)
{
    m_bNextLevelNotEntered = false;
    CNDSFile file;
    std::vector<unsigned char> bytes;
    if (!file.OpenSaveFile(STATUS_FILE, false))
        return false;
    const int size = file.GetFileSize();
    if (size > 0) {
        bytes.resize((size_t)size);
        if (file.Read(bytes.data(), size) != size)
            bytes.clear();
    }
    file.Close();
    if (bytes.size() < HEADER_SIZE) {
        zoz::os::Printer::log("Status save shorter than its header; not used", STATUS_FILE, zoz::ELL_WARNING);
        return false;
    }
    int current[SNAPSHOT_INTS], entry[SNAPSHOT_INTS], book[7], achievements[ACHIEVEMENT_INTS];
    const unsigned char* p = bytes.data();
    const int checkpoint = getInt(p);
    getInts(p + 4, current, SNAPSHOT_INTS);
    getInts(p + 72, entry, SNAPSHOT_INTS);
    getInts(p + 140, book, 7);
    getInts(p + 168, achievements, ACHIEVEMENT_INTS);
    const int music = getInt(p + 212);
    int levelEntry = getInt(p + 216) != 0 ? 1 : 0;
    // The stage ids become the stage to load and index the per-stage tables.
    for (int stage : {current[5], entry[5]}) {
        if (stage < 0 || stage >= CGame::STAGE_COUNT) {
            zoz::os::Printer::log("Status save names no stage; not used", STATUS_FILE, zoz::ELL_WARNING);
            return false;
        }
    }

    // Every level restart takes its entry in the level it restarts; only
    // the clear kept before a break names the next level there.
    CGame* game = CGame::GetGame();
    m_bNextLevelNotEntered = levelEntry && game
                             && game->GetLevelIDFromStageID(entry[5]) != game->GetLevelIDFromStageID(current[5]);
    m_nCheckpoint = checkpoint;
    std::memcpy(m_Current, current, sizeof m_Current);
    std::memcpy(m_Entry, entry, sizeof m_Entry);
    m_nLevelEntry = levelEntry;
    // This path returns before the layout is compared, so it can be used when no stage has been
    // loaded and the buffers have no sizes yet.
    if (!withBuffers) {
        if (m_nLevelEntry) {
            std::memcpy(m_Current, m_Entry, sizeof m_Current);
            if (m_pGameObjectManager)
                std::memcpy(m_pGameObjectManager->m_CurrentStatus, m_pGameObjectManager->m_EntryStatus,
                            sizeof m_Current);
        }
        return true;
    }

    // Blocks of another stage layout, or cut short, would restore the wrong
    // actors: the level restarts from its entry snapshot instead.
    const size_t needed = HEADER_SIZE + m_ActorBlocks.size() + m_TriggerBytes.size() + m_CameraBytes.size();
    const bool sameLayout = book[BOOK_TRIGGERS] == (int)m_TriggerBytes.size()
                            && book[BOOK_ACTOR_BLOCKS] == (int)m_ActorBlocks.size()
                            && book[BOOK_CAMERA_BLOCK] == (int)m_CameraBytes.size()
                            && book[BOOK_ACTORS] == m_nSavedActorCount && bytes.size() >= needed;
    // A save already marked as level entry skips the check, because its buffers are not going to
    // be read.
    if (!m_nLevelEntry && !sameLayout) {
        zoz::os::Printer::log("Status save of another stage layout; the level restarts from its entry",
                              STATUS_FILE, zoz::ELL_WARNING);
        m_nLevelEntry = 1;
    }
    std::memcpy(m_Achievements, achievements, sizeof m_Achievements);
    m_nMusic = music;
    if (!m_nLevelEntry) {
        // The file this launch last wrote brings back the taken record kept
        // with it; any other file's record is counted from its buffers.
        const bool ownFile = m_nWrittenTakenStage >= 0 && bytes == m_WrittenStatus;
        m_nCheckpointTakenStage = ownFile ? m_nWrittenTakenStage : -1;
        if (ownFile)
            std::copy(m_WrittenTaken, m_WrittenTaken + 4, m_CheckpointTaken);
        // A stage without actors, triggers or camera nodes has empty
        // buffers, whose data may be null: those copy nothing.
        size_t at = HEADER_SIZE;
        for (std::vector<unsigned char>* buffer : {&m_ActorBlocks, &m_TriggerBytes, &m_CameraBytes}) {
            if (!buffer->empty())
                std::memcpy(buffer->data(), p + at, buffer->size());
            at += buffer->size();
        }
        // A checkpoint that names no node leaves the camera at its route start.
        if (m_pGameCamera)
            m_pGameCamera->m_nLastCheckpoint = m_pGameCamera->GetCameraWayPointByIndex(checkpoint) ? checkpoint : -1;
    }
    if (m_pGameObjectManager) {
        std::memcpy(m_pGameObjectManager->m_CurrentStatus, m_Current, sizeof m_Current);
        std::memcpy(m_pGameObjectManager->m_EntryStatus, m_Entry, sizeof m_Entry);
    }
    // Runs after the copies above so that the entry snapshot has the last word: a restart from the
    // level's entry must not begin with the checkpoint's current values.
    if (m_nLevelEntry) {
        std::memcpy(m_Current, m_Entry, sizeof m_Current);
        if (m_pGameObjectManager)
            std::memcpy(m_pGameObjectManager->m_CurrentStatus, m_Entry, sizeof m_Current);
    }
    return true;
}

// Applies the buffers to the freshly loaded stage in the same slot order SaveStatus used. A false
// answer also sets m_nLevelEntry to 1. The total is checked before any actor is changed, but a
// failure found later, during the loads, leaves the earlier actors restored.
bool CActorsManager::LoadStatus()
{
    if (CPellixManager* pellix = CPellixManager::GetPellix()) {
        pellix->PlayMusic(m_nMusic, true, 0.0f);
        pellix->Update(1.0f / 15.0f);
    }
    // The records of the stage's actors must fill the blob exactly before any
    // is applied: a blob of other records restores nothing.
    size_t total = 0;
    for (int i = 0; i < m_nSavedActorCount; ++i) {
        int size = 0;
        if (CActorBase* actor = FindActor(i))
            actor->Save(nullptr, &size);
        if (size < 0) {
            // One more than the block's size can never equal it, so a negative size surely fails
            // the comparison below.
            total = m_ActorBlocks.size() + 1;
            break;
        }
        total += (size_t)size;
    }
    if (total != m_ActorBlocks.size()) {
        zoz::os::Printer::log("Status save records do not match the stage's actors; the level starts fresh",
                              STATUS_FILE, zoz::ELL_WARNING);
        m_nLevelEntry = 1;
        return false;
    }
    // The taken record kept with these buffers comes back with them (also
    // when they were read from the file this launch last wrote). Buffers
    // read from another file were written by another launch, changed since,
    // or by a build that kept no record: the stage was loaded afresh with
    // nothing taken, and each pick-up its record takes off the stage counts
    // as taken.
    int* taken = stageTaken();
    const bool keptTaken = taken && m_nCheckpointTakenStage == m_pGameObjectManager->m_nCurrentStage;
    if (keptTaken)
        std::copy(m_CheckpointTaken, m_CheckpointTaken + 4, taken);
    size_t cursor = 0;
    for (int i = 0; i < m_nSavedActorCount; ++i) {
        CActorBase* actor = FindActor(i);
        if (!actor)
            continue;
        int expected = 0;
        // The size is asked for again just before the load, as the loads of earlier actors might
        // have changed it since the total was taken.
        actor->Save(nullptr, &expected);
        const int field = takenField(actor);
        // Remembers whether a counted pick-up was present before its record is applied. If it was
        // active and Load turns it off, it had been taken: a coin of type 10 then adds one to
        // entry 0. One that was inactive from the start is not counted.
        const bool stood = field >= 0 && actor->IsActivate();
        // Each Load is told what is left of the blob and reports what it took.
        // Actors without a block are told too: some reset themselves on a
        // restore (an enemy emitter clears its group and returns to idle).
        const int left = (int)(m_ActorBlocks.size() - cursor);
        int size = left;
        actor->Load(m_ActorBlocks.data() + cursor, &size);
        if (taken && !keptTaken && stood && !actor->IsActivate())
            ++taken[field];
        // The reported size has to match as well as fit, because one block read short or long
        // would shift the start of every block after it.
        if (size < 0 || size > left || size != expected) {
            zoz::os::Printer::log("Status save record does not fit its actor; the rest of the level starts fresh",
                                  STATUS_FILE, zoz::ELL_WARNING);
            m_nLevelEntry = 1;
            return false;
        }
        cursor += (size_t)size;
    }
    CGameObjectManager_Trigger* triggers = m_pGameObjectManager ? m_pGameObjectManager->GetTriggers() : nullptr;
    for (size_t i = 0; i < m_TriggerBytes.size(); ++i)
        if (CGameObject_Trigger* t = triggers ? triggers->GetTriggerFromID((int)i) : nullptr)
            t->m_nDisabled = m_TriggerBytes[i];
    for (size_t i = 0; i < m_CameraBytes.size(); ++i) {
        CGameCamera::RouteNode* node = m_pGameCamera ? m_pGameCamera->GetCameraWayPointByIndex((int)i) : nullptr;
        if (!node)
            continue;
        const int high = m_CameraBytes[i] >> 4;
        // Restores the sign of the four-bit value: 0xF0 gives 15, which becomes -1, while 0x10
        // gives 1 and stays so.
        node->checkpointReached = high >= 8 ? high - 16 : high;
        if (node->wayPoint)
            node->wayPoint->m_nDisabled = m_CameraBytes[i] & 0x0F;
    }
    if (CGame* game = CGame::GetGame())
        SetSettingInt(game->m_Setting, kAchievementRecord + 4 * 6, m_Achievements[6]);
    return true;
}

void CActorsManager::Render()
{
    // Draws the temporary actors only; the level actors in the lower slots are not drawn from
    // here.
    for (int i = 0; m_ppActors && i < m_nTempActorCount; ++i)
        if (CActorBase* actor = m_ppActors[m_nLevelActorCount + i])
            actor->Render();
    // A save put off by a cinematic is made up for here, on the first frame without one.
    // SaveStatus clears the flag when it finishes, so it happens once.
    if (m_bDeferredSave && !(m_pCinematicManager && m_pCinematicManager->IsCinematicRun()))
        SaveStatus();
}
