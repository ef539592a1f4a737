/*
 * Runs one patrol tactic on its own so that it can be watched in a stage. Each running frame the
 * tactic is updated, its reported position becomes the actor's, and the scene node is moved there.
 * The tactic must be given its parameters in Initialize before Update can use it sensibly.
 */
#include "CActor_AITest.h"

#include "CAIManager.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CGameObjectManager.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"

int CActor_AITest::s_nStartCounter = 0;

CActor_AITest::CActor_AITest() { m_pAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL, nullptr); }

CActor_AITest::~CActor_AITest()
{
    delete m_pAI;
    m_pAI = nullptr;
    delete m_pAI2;
    m_pAI2 = nullptr;
}

void CActor_AITest::loadModel()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // A node that is already loaded ends the call, so InitForTemp followed by Initialize adds the
    // barrel to the scene once.
    if (!smgr || m_pSceneNode)
        return;
    m_pSceneNode = smgr->loadColladaScene("Actors/roll_barrel.bdae");
    AddNodeToScene();
}

void CActor_AITest::InitForTemp() { loadModel(); }

void CActor_AITest::Initialize()
{
    CActorBase::Initialize();
    loadModel();
    CActor_AITacticPatrol::InitParam p;
    p.start = m_vPosition;
    p.center = m_vPosition;
    p.startMode = 2;
    p.facing = 0;
    p.radius = 1000;
    p.walkSpeed = 50;
    p.turnSpeed = 5;
    // Not an enemy: the patrol moves its own position, which the barrel follows.
    p.owner = nullptr;
    CGameObjectManager* db = m_pAIManager ? m_pAIManager->m_pGameObjectManager : nullptr;
    p.target = db ? db->m_pHero : nullptr;
    p.sightDistance = 3000;
    if (m_pAI)
        m_pAI->Initialize(&p);
    UpdateRotateAndPosition();
    m_nState = STATE_WAITING;
}

void CActor_AITest::Update()
{
    if (m_nState == STATE_WAITING) {
        // The count is shared, so the update that raises it from 49 to 50 also starts this actor
        // in the same frame. An actor made later finds 50 already reached and starts on its first
        // update.
        if (s_nStartCounter <= START_DELAY_FRAMES - 1)
            ++s_nStartCounter;
        if (s_nStartCounter > START_DELAY_FRAMES - 1)
            m_nState = STATE_RUNNING;
    }
    if (m_nState == STATE_RUNNING && m_pAI) {
        m_pAI->Update((int)m_fFrameTime);
        IAIStateData d;
        m_pAI->GetAIStateData(&d);
        m_vPosition = d.vec(0);
    }
    UpdateRotateAndPosition();
    if (m_pSceneNode)
        m_pSceneNode->setVisible(true);
}

void CActor_AITest::UpdateRotateAndPosition()
{
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}
