/*
 * Drives a wave mesh and a trail node through one life cycle. Load creates both, Start shows the
 * mesh and starts the trail, AddTrailPoint moves the mesh, and Stop hides the mesh but lets the
 * trail fade out. Unload releases both. Apart from Load, the methods test the pointers they use,
 * so a call before Load or after Unload does nothing.
 */
#include "SFX_FootWaterWave.h"

#include "SfxEngine.h"
#include "ISceneManager.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "SFX_3DSprite.h"
#include "SFX_TrailSceneNode.h"
#include "SfxMath.h"

using zoz::core::vector3df;

void CSfxFootWaterWave::Load()
{
    // m_pWave doubles as the loaded mark: a second Load would overwrite both pointers and leak
    // what they held.
    if (!m_pGame || m_pWave)
        return;
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    m_pWave = GAME_NEW SSfx3DSprite;
    m_pWave->LoadScene("Actors/water_wave.bdae");
    if (m_pWave->pNode && smgr) {
        m_pWave->pNode->setVisible(false);
        smgr->getRootSceneNode()->addChild(m_pWave->pNode);
    }
    m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
    zoz::video::IVideoDriver* driver = SfxVideoDriver();
    m_pTrail->getMaterial(0).setTexture(0, driver ? driver->getTexture("sfx/water_trace.tga") : nullptr);
    m_pTrail->SetWidth(100);
}

void CSfxFootWaterWave::Start()
{
    if (m_pWave && m_pWave->pNode)
        m_pWave->pNode->setVisible(true);
    if (m_pTrail)
        m_pTrail->Start({ 300, 0, 64, 40.0f });
}

void CSfxFootWaterWave::Stop()
{
    if (m_pWave && m_pWave->pNode)
        m_pWave->pNode->setVisible(false);
    if (m_pTrail)
        m_pTrail->m_bFadeOut = true;
}

void CSfxFootWaterWave::AddTrailPoint(const vector3df& position, const vector3df& direction)
{
    if (!m_pWave || !m_pWave->pNode)
        return;
    // The distance scales with the direction's length: a unit vector gives 100 units, (0, 0, 2)
    // gives 200.
    const vector3df w = position + direction * 100.0f;
    if (m_pWave->bFree) {
        m_pWave->bFree = false;
        m_pWave->pNode->setVisible(true);
        m_pWave->pNode->setPosition(w);
        if (m_pWave->pTimeline)
            m_pWave->pTimeline->setLoop(true);
    } else {
        m_pWave->pNode->setVisible(true);
        m_pWave->pNode->setPosition(w);
    }
    m_pWave->pNode->setRotation(SfxShortestArc(direction, vector3df(0, 0, -1)));
}

void CSfxFootWaterWave::Update()
{
    if (m_pTrail)
        m_pTrail->Update();
}

void CSfxFootWaterWave::Render()
{
    if (m_pTrail)
        m_pTrail->render(nullptr);
}

void CSfxFootWaterWave::Unload()
{
    if (m_pWave) {
        if (m_pWave->pNode) {
            // The node leaves the scene and gives up its reference while the sprite that holds the
            // pointer still exists.
            m_pWave->pNode->remove();
            m_pWave->pNode->drop();
        }
        delete m_pWave;
        m_pWave = nullptr;
    }
    if (m_pTrail) {
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
}
