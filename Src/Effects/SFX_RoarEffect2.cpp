/*
 * Shows one animated scene that is loaded once and reused: Load creates the record, hangs its node
 * under the scene root and hides it, Play shows, places and turns the node, and Stop rewinds and
 * hides it. Play and Stop do nothing until Load has made the record.
 */
#include "SFX_RoarEffect2.h"

#include "SfxEngine.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "SFX_3DSprite.h"
#include "SfxMath.h"

using zoz::core::vector3df;

CSfxRoarEffect2::~CSfxRoarEffect2()
{
    if (m_pRecord && m_pRecord->pNode) {
        m_pRecord->pNode->remove();
        m_pRecord->pNode->drop();
    }
    delete m_pRecord;
}

void CSfxRoarEffect2::Load()
{
    // The record is kept even when its scene fails to load, so calling Load again does not retry.
    if (m_pRecord)
        return;
    m_pRecord = GAME_NEW SSfx3DSprite;
    m_pRecord->LoadScene("Actors/mouth_effect.bdae");
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    if (!m_pRecord->pNode || !smgr)
        return;
    smgr->getRootSceneNode()->addChild(m_pRecord->pNode);
    m_pRecord->pNode->setScale(vector3df(1.5f, 1.5f, 1.5f));
    m_pRecord->pNode->setVisible(false);
}

void CSfxRoarEffect2::Play(const vector3df& position, const vector3df& direction, bool)
{
    // A mouth scene that failed to load leaves nothing to show.
    if (!m_pRecord || !m_pRecord->pNode)
        return;
    m_pRecord->pNode->setVisible(true);
    m_pRecord->pNode->setPosition(position);
    if (m_pRecord->pTimeline)
        m_pRecord->pTimeline->setClip(0);
    // The direction may have any length: SfxShortestArc normalises it and answers a zero vector
    // with no rotation.
    m_pRecord->pNode->setRotation(SfxShortestArc(direction, vector3df(0, 0, 1)));
}

void CSfxRoarEffect2::Stop()
{
    if (!m_pRecord)
        return;
    if (m_pRecord->pTimeline)
        m_pRecord->pTimeline->jumpTo(m_pRecord->pTimeline->getClipStart(0));
    if (m_pRecord->pNode)
        m_pRecord->pNode->setVisible(false);
}
