// The villain boss's attacks: the attack cycle of each phase, the egg and
// feather volleys, the magic of his three flying witches, the black hole
// and the summoning of witches who fight for him.

#include "CActor_Boss_QuibbetZuzzi.h"

#include "ActorPatterns.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CEnemy_WitchStandMagic.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "PropSupport.h"

#include "os.h"

#include <cmath>
#include <cstdio>

using zoz::core::vector3df;

namespace {

enum {
    SOUND_BLACK_HOLE = 336,
    SOUND_ANNOUNCE = 449,
    SOUND_EGGS = 450,
    SOUND_FEATHERS = 451,
};

// The two throws and the cast are started unlooped, and the end of PorcessState_Attack puts
// ANIM_FLY back once one of them has finished. A new one-shot attack animation has to be added to
// that test as well.
enum { ANIM_FLY = 0, ANIM_THROW_EGGS = 2, ANIM_THROW_FEATHERS = 17, ANIM_CAST = 18 };

/// Witches a summon brings, by phase and summon count modulo 4 (3 brings none).
const int kSummonTable[3][4] = {{2, 2, 1, 0}, {3, 3, 1, 0}, {1, 1, 1, 0}};

const float kPi = 3.14159265358979f;

} // namespace

// The phase is clamped to the table's rows and the mask keeps the column within 0 to 3, so neither
// index can leave the table. Summon count 5 in phase 1 reads row 1, column 1: three witches.
int CActor_Boss_QuibbetZuzzi::SummonCount() const
{
    const int phase = m_nPhase < 0 ? 0 : m_nPhase > 2 ? 2 : m_nPhase;
    return kSummonTable[phase][m_nSummonCounter & 3];
}

vector3df CActor_Boss_QuibbetZuzzi::CastingPoint(int k) const
{
    // Counts back from the end of the way points: with 10 loaded, k = 0 gives index 9 and k = 2
    // gives index 7.
    const int index = m_nWayPointCount - 1 - k;
    // An arena of fewer points has no such point: his own position stands in.
    if (index < 0 || index >= m_nWayPointCount)
        return m_vPosition;
    return m_WayPoints[index];
}

// Places the witch at the point before starting her magic there. When there is no such witch
// nothing is cast, yet the callers still advance the attack counter, so the cycle does not stall
// on her.
void CActor_Boss_QuibbetZuzzi::MagicWitchAt(int witch, int kind, const vector3df& point, int duration, bool cast)
{
    CEnemy_WitchStandMagic* w = MagicWitch(witch);
    if (!w)
        return;
    w->InitForCreate(point);
    w->ActiveMagic(kind, point, this, 1, duration, cast);
}

// Runs once a frame while he attacks. The attack counter picks the next attack, and the state
// timer, reset after each one, sets the wait before it. Boss_Attack_ThrowEgg advances the counter
// itself; for every other attack the case here must do it, or the same attack repeats.
void CActor_Boss_QuibbetZuzzi::PorcessState_Attack()
{
    m_fStateTimer += m_fFrameTime;
    // Taken before any attack runs, so the comparison near the end also notices the step made
    // inside Boss_Attack_ThrowEgg.
    const int c = m_nAttackCounter;
    CActorsManager* actors = ActorsManagerOf(this);
    switch (m_nPhase) {
    case 0:
        // Attacks 0 to 6 are two rounds of balls, plain eggs and a volley with a throwable egg,
        // then one more casting of balls. After that he waits until the timer passes 10000 before
        // summoning.
        if (c > 6) {
            if (m_fStateTimer > 10000.0f) {
                EnterState(STATE_SUMMON);
                m_fStateTimer = 0.0f;
            }
            return;
        }
        if (c % 3 == 0 && m_fStateTimer > 1000.0f) {
            m_fStateTimer = 0.0f;
            // While a black ball is still about, the casting is put off: the timer restarts but
            // the counter stays, so the test comes round again after another 1000.
            if (actors && actors->FindFirstActor(BLACK_BALL_ID))
                break;
            MagicWitchAt(0, CEnemy_WitchStandMagic::KIND_BLACK_BALLS, CastingPoint(0), 2000, true);
            ++m_nAttackCounter;
        } else if (c % 3 == 1 && m_fStateTimer > m_fEggDelayA) {
            Boss_Attack_ThrowEgg(true, 3);
            m_fStateTimer = 0.0f;
        } else if (c % 3 == 2 && m_fStateTimer > m_fEggDelayB) {
            Boss_Attack_ThrowEgg(false, 3);
            m_fStateTimer = 0.0f;
        }
        break;
    case 1:
        // Two full rounds of seven attacks, 0 to 13, and then the summon with no closing wait.
        if (c > 13) {
            EnterState(STATE_SUMMON);
            return;
        }
        // While the flag is set, the first time the timer passes 5000 is spent on clearing it and
        // starting the wait again. An attack due after a shorter wait still goes ahead.
        if (m_bFirstPause && m_fStateTimer > 5000.0f) {
            m_bFirstPause = 0;
            m_fStateTimer = 0.0f;
            break;
        }
        switch (c % 7) {
        case 0:
            if (m_fStateTimer > 1000.0f) {
                for (int k = 0; k < MAGIC_WITCHES; ++k)
                    MagicWitchAt(k, CEnemy_WitchStandMagic::KIND_BLACK_BALLS, CastingPoint(k), 2000, true);
                ++m_nAttackCounter;
                m_fStateTimer = 0.0f;
            }
            break;
        case 1:
        case 4:
            if (m_fStateTimer > m_fEggDelayA) {
                Boss_Attack_ThrowEgg(true, 3);
                m_fStateTimer = 0.0f;
            }
            break;
        case 2:
        case 5:
            if (m_fStateTimer > m_fEggDelayA) {
                Boss_Attack_ThrowEgg(true, 2);
                m_fStateTimer = 0.0f;
            }
            break;
        // Steps 3 and 6 of the round: the larger volley, whose aimed egg can be thrown back.
        default:
            if (m_fStateTimer > m_fEggDelayB) {
                Boss_Attack_ThrowEgg(false, 5);
                m_fStateTimer = 0.0f;
            }
            break;
        }
        break;
    // Phase 2, and any value other than 0 and 1. One wait of 3000 serves every step, and the timer
    // is reset once below the inner switch.
    default:
        if (m_fStateTimer <= 3000.0f)
            break;
        switch (c % 9) {
        case 0:
            if (actors)
                if (CActor_BlackHole* hole = dynamic_cast<CActor_BlackHole*>(actors->CreateTempActor(BLACK_HOLE_ID)))
                    hole->InitForCreate(CastingPoint(0));
            props::PlaySound(SOUND_BLACK_HOLE);
            ++m_nAttackCounter;
            break;
        case 1:
        case 4:
        case 6:
            Boss_Attack_ThrowPlume();
            ++m_nAttackCounter;
            break;
        case 2:
        case 5:
        case 7:
            MagicWitchAt(0, CEnemy_WitchStandMagic::KIND_FLASH_BOLTS, CastingPoint(0), 2000, true);
            SetCurrentAnimation(ANIM_CAST, false);
            ++m_nAttackCounter;
            break;
        case 3:
            for (int k = 0; k < MAGIC_WITCHES; ++k)
                MagicWitchAt(k, CEnemy_WitchStandMagic::KIND_BLACK_BALLS, CastingPoint(k), 2000, true);
            ++m_nAttackCounter;
            break;
        // Step 8 closes the round: the black hole made at step 0 is looked up by its id and set
        // swelling, if it still exists, and he goes over to watching.
        default:
            if (CActor_BlackHole* hole =
                    actors ? dynamic_cast<CActor_BlackHole*>(actors->FindFirstActor(BLACK_HOLE_ID)) : nullptr)
                hole->EnterState(BLACKHOLE_SWELL);
            EnterState(STATE_WATCHING);
            break;
        }
        m_fStateTimer = 0.0f;
        break;
    }

    if (m_nAttackCounter != c) {
        // One line an attack, so that a run's log shows the cycle.
        char line[96];
        std::snprintf(line, sizeof(line), "villain attack %d phase %d at %.0f %.0f %.0f", c, m_nPhase, m_vPosition.X,
                      m_vPosition.Y, m_vPosition.Z);
        zoz::os::Printer::log(line, zoz::ELL_INFORMATION);
    }
    const int animation = m_nCurAnimation;
    if ((animation == ANIM_THROW_EGGS || animation == ANIM_THROW_FEATHERS || animation == ANIM_CAST)
        && IsAnimationEnd())
        SetCurrentAnimation(ANIM_FLY, true);
}

// The counter, sound and animation at the end run even without a hero or actor manager, so the
// attack cycle moves on regardless. Callers must not advance the counter again.
void CActor_Boss_QuibbetZuzzi::Boss_Attack_ThrowEgg(bool plain, int count)
{
    CActorsManager* actors = ActorsManagerOf(this);
    CActor_Hero* hero = HeroOf(this);
    if (actors && hero) {
        vector3df start = BonePosition(BONE_SPINE) - vector3df(0.0f, 100.0f, 0.0f);
        vector3df heroAt = hero->m_vPosition;
        // Only this aimed egg follows the plain flag; the eggs around it are always made with 0.
        if (CActor_WeaponEgg* egg = dynamic_cast<CActor_WeaponEgg*>(actors->CreateTempActor(EGG_ID)))
            egg->InitForCreate(start, heroAt, 100.0f, plain ? 0 : 1);
        // The ring is cut into count - 1 equal sectors with one egg at a random angle in each,
        // which keeps the eggs spread out. For count 5 the sectors are 90 degrees wide: -180 to
        // -90, -90 to 0, 0 to 90 and 90 to 180, at radius 500.
        const float radius = count == 2 ? 300.0f : count == 3 ? 400.0f : 500.0f;
        // A volley of one egg has no ring (and no sector to divide).
        const float width = count > 1 ? 360.0f / (float)(count - 1) : 0.0f;
        float delay = 180.0f;
        for (int i = 0; i <= count - 2; ++i) {
            const int degrees =
                CRandom::Random((int)((float)i * width - 180.0f), (int)((float)(i + 1) * width - 180.0f));
            const float a = (float)degrees * kPi / 180.0f;
            vector3df target(heroAt.X + radius * std::cos(a), heroAt.Y, heroAt.Z + radius * std::sin(a));
            // Filled by the height query but not used afterwards: the query only tells whether
            // there is ground, and the target keeps the hero's height.
            float ground = 0.0f;
            // An egg whose target has no ground is not made at all, rather
            // than left unlaunched in the actor list.
            if (!m_pBackGround
                || !m_pBackGround->GetHeight(target.X, target.Z, 65535.0f, &ground, this, nullptr, nullptr, 0,
                                             nullptr))
                continue;
            if (CActor_WeaponEgg* egg = dynamic_cast<CActor_WeaponEgg*>(actors->CreateTempActor(EGG_ID))) {
                egg->InitForCreate(start, target, delay, 0);
                // Grows only for an egg that was really made, so a skipped target leaves no gap:
                // the ring eggs get 180, 260, 340 and so on.
                delay += 80.0f;
            }
        }
    }
    ++m_nAttackCounter;
    props::PlaySound(SOUND_EGGS);
    SetCurrentAnimation(ANIM_THROW_EGGS, false);
}

// Unlike the egg volley this leaves the attack counter alone; PorcessState_Attack advances it.
void CActor_Boss_QuibbetZuzzi::Boss_Attack_ThrowPlume()
{
    CActorsManager* actors = ActorsManagerOf(this);
    CActor_Hero* hero = HeroOf(this);
    if (actors && hero) {
        // A full turn is 65536 units, so these are a quarter and three quarters of a turn from his
        // yaw. The remainder wraps the sum: yaw 60000 plus 16383 becomes 10847.
        const vector3df left = CVectorHelper::Vec3FromDegreeAndLen(1.0f, (m_nRotY + 16383) % 65536);
        const vector3df right = CVectorHelper::Vec3FromDegreeAndLen(1.0f, (m_nRotY + 49151) % 65536);
        vector3df heroAt = hero->m_vPosition;
        vector3df rightHand = BonePosition(BONE_R_HAND);
        vector3df leftHand = BonePosition(BONE_L_HAND);
        struct Feather {
            vector3df* start;
            vector3df target;
            float speed;
        } const feathers[4] = {
            {&rightHand, heroAt + left * 300.0f, 200.0f},
            {&rightHand, heroAt, 400.0f},
            {&leftHand, heroAt + right * 300.0f, 600.0f},
            {&leftHand, heroAt + right * 600.0f, 800.0f},
        };
        for (const Feather& f : feathers)
            if (CActor_WeaponPlume* plume = dynamic_cast<CActor_WeaponPlume*>(actors->CreateTempActor(PLUME_ID))) {
                vector3df target = f.target;
                plume->InitForCreate(*f.start, target, heroAt, f.speed, m_nPhase);
            }
    }
    props::PlaySound(SOUND_FEATHERS);
    SetCurrentAnimation(ANIM_THROW_FEATHERS, false);
}

// The summon count modulo 4 picks the group: 0 and 1 bring a broom witch and ordinary witches, 2
// the chain witch, 3 nobody. In phase 0 at count 0, a broom witch appears at the last way point in
// slot 3 and a witch at the one before it in slot 1.
void CActor_Boss_QuibbetZuzzi::Boss_Attack_SummonWitch()
{
    const int n = SummonCount();
    const int column = m_nSummonCounter & 3;
    CActorsManager* actors = ActorsManagerOf(this);
    for (int j = 0; actors && j < n; ++j) {
        vector3df at = CastingPoint(j);
        if (column == 0 || column == 1) {
            if (j == 0) {
                if (CEnemy_WitchBesom* broom = dynamic_cast<CEnemy_WitchBesom*>(actors->CreateTempActor(BROOM_WITCH_ID))) {
                    broom->InitForCreate(13000, 13000, 5, at);
                    m_SummonSlots[WITCH_SLOTS + 0].Hold(actors, broom);
                }
            } else if (CEnemy_Witch* witch = dynamic_cast<CEnemy_Witch*>(actors->CreateTempActor(WITCH_ID))) {
                witch->InitForCreateByZuzzi(at);
                m_SummonSlots[j].Hold(actors, witch);
            }
        } else if (column == 2) {
            if (j == 0) {
                if (CEnemy_WitchChain* chain = dynamic_cast<CEnemy_WitchChain*>(actors->CreateTempActor(CHAIN_WITCH_ID))) {
                    chain->InitForCreate(20000, 20000, 3, at);
                    m_SummonSlots[CHAIN_SLOT].Hold(actors, chain);
                }
            } else if (CEnemy_WitchBesom* broom =
                           dynamic_cast<CEnemy_WitchBesom*>(actors->CreateTempActor(BROOM_WITCH_ID))) {
                broom->InitForCreate(13000, 13000, 5, at);
                m_SummonSlots[WITCH_SLOTS + j].Hold(actors, broom);
            }
        }
    }
    // Raised even when nobody was summoned, so the empty fourth turn passes and the table starts
    // over.
    ++m_nSummonCounter;
}

// Shows one effect at each point where Boss_Attack_SummonWitch will place a witch. It has to run
// before that method, which raises the summon count: in phase 0 at count 1 it shows two effects,
// but afterwards it would read count 2 and show one.
void CActor_Boss_QuibbetZuzzi::Boss_Attack_Effect_CreateMagicBall()
{
    const int n = SummonCount();
    CSpecialFXManager* fx = EffectsOf(this);
    const CGameCamera* camera = CameraOf(this);
    for (int j = 1; fx && j <= n; ++j)
        PlayPoolSprite(fx->GetCreateEnemyEffectSprite(), camera, CastingPoint(j - 1));
    props::PlaySound(SOUND_ANNOUNCE);
}
