#include "CActor_Emitter.h"

#include "ActorPatterns.h"
#include "CActor_RollObject.h"
#include "CRandom.h"
#include "SaturatingMath.h"

#include <climits>

namespace {

const int kRollerTypes[CActor_Emitter::KIND_COUNT] = {CActor_RollObject::TYPE_CARRIAGE,
                                                      CActor_RollObject::TYPE_BOULDER, CActor_RollObject::TYPE_LOG};

} // namespace

CActor_Emitter::~CActor_Emitter()
{
    // The rollers it holds outlive it in the actor list: they forget it.
    for (CActorBase* slot : m_pSlots)
        if (CActor_RollObject* roller = dynamic_cast<CActor_RollObject*>(slot))
            if (roller->m_pEmitter == this)
                roller->m_pEmitter = nullptr;
}

void CActor_Emitter::ReadEntry(int first)
{
    const int kind = PROPERTY_GET(first);
    // Only the three roller kinds have a place in the tables; an entry of
    // any other kind is ignored.
    if (kind < 0 || kind >= KIND_COUNT)
        return;
    const int weight = PROPERTY_GET(first + 4);
    m_nWeight[kind] = SaturatingAdd(m_nWeight[kind], weight);
    m_nTotalWeight = SaturatingAdd(m_nTotalWeight, weight);
    m_nSpeed[kind] = PROPERTY_GET(first + 1);
    m_nDamage[kind] = PROPERTY_GET(first + 2);
    m_nWayPoint[kind] = PROPERTY_GET(first + 3);
    m_nRollKind[kind] = PROPERTY_GET(first + 5);
}

void CActor_Emitter::Initialize()
{
    CActorBase::Initialize();
    m_nState = STATE_IDLE;
    m_nCounter = 0;
    m_nPeriod = PROPERTY_GET(1);
    ReadEntry(2);
    ReadEntry(8);
}

void CActor_Emitter::METHOD_ACTIVATE(int on)
{
    if (on == 0)
        m_nState = STATE_IDLE;
    else if (on == 1)
        m_nState = STATE_BUSY;
    else
        return;
    m_nCounter = 0;
}

void CActor_Emitter::Save(void*, int* size) { *size = 0; }

void CActor_Emitter::Load(void*, int* size)
{
    *size = 0;
    m_nState = STATE_IDLE;
    m_nCounter = 0;
    for (CActorBase*& slot : m_pSlots) {
        CActorBase* actor = slot;
        slot = nullptr;
        if (CActor_RollObject* roller = dynamic_cast<CActor_RollObject*>(actor))
            if (roller->m_pEmitter == this)
                roller->m_pEmitter = nullptr;
        if (actor)
            actor->SetActive(false);
    }
}

void CActor_Emitter::Update()
{
    UpdateState();
    UpdateActorsSet();
}

void CActor_Emitter::Render() { RenderActorsSet(); }

void CActor_Emitter::UpdateState()
{
    if (m_nState == STATE_IDLE)
        ProcessStateIdle();
    else if (m_nState == STATE_BUSY)
        ProcessStateBusy();
}

EMITTER_TYPE CActor_Emitter::KindForDraw(int r) const
{
    long long limit = 0;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        limit += m_nWeight[kind];
        if (r <= limit)
            return kind;
    }
    return -1;
}

void CActor_Emitter::ProcessStateBusy()
{
    if (++m_nCounter < m_nPeriod)
        return;
    // Both bounds are drawn: total + 2 outcomes, the last one throwing nothing.
    const int top = m_nTotalWeight < INT_MAX ? m_nTotalWeight + 1 : INT_MAX;
    AddNewActorByType(KindForDraw(CRandom::Random(0, top)));
    m_nCounter = 0;
}

void CActor_Emitter::AddNewActorByType(EMITTER_TYPE kind)
{
    if (kind < 0 || kind >= KIND_COUNT)
        return;
    CActor_RollObject* roller = dynamic_cast<CActor_RollObject*>(SpawnTempActor(GameOf(this), kRollerTypes[kind]));
    if (!roller)
        return;
    roller->PROPERTY_SET(2, m_nSpeed[kind]);
    roller->m_nWayPoint = roller->m_nWayPointId = m_nWayPoint[kind];
    roller->SetType(m_nRollKind[kind]);
    roller->SetDamageValue(m_nDamage[kind]);
    roller->InitForCreate(0.0f, 0.0f, 0.0f, 0);
    // A roller that found no path has ended already; one that finds no
    // free slot rolls on untracked, with nothing to tell when it ends.
    if (!roller->IsActivate())
        return;
    for (CActorBase*& slot : m_pSlots)
        if (!slot) {
            slot = roller;
            roller->m_pEmitter = this;
            return;
        }
}

void CActor_Emitter::RemoveTmpActor(CActorBase* actor)
{
    // Out of its slot, a roller forgets its emitter too: nothing is left
    // pointing either way.
    if (CActor_RollObject* roller = dynamic_cast<CActor_RollObject*>(actor))
        if (roller->m_pEmitter == this)
            roller->m_pEmitter = nullptr;
    for (CActorBase*& slot : m_pSlots)
        if (slot && slot == actor) {
            slot = nullptr;
            return;
        }
}
