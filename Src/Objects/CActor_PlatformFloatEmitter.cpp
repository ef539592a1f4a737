/*
 * Asks an interval timer each update whether a board is due, then creates one of the chosen kind
 * and sets it drifting from the emitter's own position and way point.
 */
#include "CActor_PlatformFloatEmitter.h"

#include "CActor_PlatformFloat.h"
#include "CRandom.h"

void CActor_PlatformFloatEmitter::Initialize()
{
    CActorBase::Initialize();
    m_Emitter.interval = PROPERTY_GET(3);
    m_Emitter.timer = 0;
    m_Emitter.on = false;
}

void CActor_PlatformFloatEmitter::METHOD_ACTIVATE(int on)
{
    if (on == 0 || on == 1)
        m_Emitter.Activate(on);
}

int CActor_PlatformFloatEmitter::ChooseKind()
{
    switch (PROPERTY_GET(1)) {
    case 1: return 140;
    case 2: return CRandom::Random(0, 100) > 49 ? 140 : 139;
    default: return 139;
    }
}

void CActor_PlatformFloatEmitter::Update()
{
    if (!m_Emitter.Tick(m_fFrameTime, true))
        return;
    CActor_PlatformFloat* board = CActor_PlatformFloat::CreateTempPlatform(GameOf(this), ChooseKind());
    // If no board could be made, this turn is skipped; nothing is kept for a retry here.
    if (board)
        board->InitForCreate(m_vPosition, m_nWayPoint, PROPERTY_GET(2));
}
