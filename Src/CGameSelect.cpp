/*
 * Builds and runs the front end in three stages. The constructor sets up the 3D scene of catkins,
 * camera and butterfly; the Initia steps load sprites, fetch the backdrop and open the first menu;
 * then each frame updates the menu, draws the 2D layer, advances the scene and draws it on top. A
 * menu asks for a switch by raising a flag, which the frame routine reads after updating it and
 * answers by replacing the menu object. The effects are hidden at once for other menus but come
 * back on a countdown for the main menu.
 */
#include "CGameSelect.h"

#include "ASprite.h"
#include "CDevice.h"
#include "CGame.h"
#include "CPellixManager.h"
#include "IParticleSystemSceneNode.h"
#include "SFX_AmbientParticles.h"
#include "GameMenus.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITexture.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "Memory.h"

#include <vector>

namespace {

const char* const kBackdrop = "./Sprites/bg.tga";
const char* const kButterflyModel = "Actors/obj_forest_butterfly.bdae";
const char* const kCatkinTexture = "sfx/particle_catkins.tga";
const int kTitleMusic = 311;
const int kSpriteHud2 = 15;
const int kLoadingFrame = 38;
/// The effects show again once this much counted time has passed (the ninth frame).
const int kShowEffectDelay = 499;
// A fixed step, not a measured one: the effect delay and the 3D scene both count each unpaused
// frame as 60 ms, however long it really took.
const int kFrameMs = 60;

} // namespace

// The game and scene manager pointers may be null here. Without a scene manager there is no camera
// and no butterfly model, but the particle effects are still created, so later code tests each
// pointer by itself.
CGameSelect::CGameSelect()
    : m_pCurMenu(nullptr)
    , m_pBgTexture(nullptr)
    , m_pCamera(nullptr)
    , m_pCatkins{ nullptr, nullptr }
    , m_pButterflyModel(nullptr)
    , m_pButterflies(nullptr)
    , m_bShowEffects(false)
    , m_nShowEffectTime(0)
    , m_pLoadingSprite(nullptr)
    , m_nLoadingCounter(0)
{
    using zoz::core::vector3df;
    const vector3df places[2] = { vector3df(-300, -300, -100), vector3df(300, -500, 200) };
    for (int i = 0; i < 2; ++i) {
        CSFX_CatkinsParticle* catkins = GAME_NEW CSFX_CatkinsParticle;
        catkins->SetTextureName(kCatkinTexture, 0);
        catkins->SetTextureName(kCatkinTexture, 1);
        catkins->SetFixedMode(true, 0);
        catkins->m_pGame = m_pGame;
        catkins->Load();
        catkins->Play(places[i], vector3df(0, 0.1f, 0), true);
        for (int n = 0; n < catkins->m_nSystemCount; ++n)
            if (zoz::scene::ISceneNode* node = catkins->GetNode(n))
                node->setVisible(true);
        m_pCatkins[i] = catkins;
    }

    if (m_pSceneManager) {
        m_pCamera = m_pSceneManager->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100), -1);
        if (m_pCamera) {
            // Held, so a stage that empties the scene before this session
            // goes cannot free it under us.
            m_pCamera->grab();
            m_pCamera->setTarget(vector3df(0, 0, 0));
            m_pCamera->setPosition(vector3df(0, 0, 800));
            // A quarter of pi: 45 degrees in radians.
            m_pCamera->setFOV(0.785398f);
            m_pCamera->setNearValue(10.0f);
            m_pCamera->setFarValue(60000.0f);
            m_pSceneManager->setActiveCamera(m_pCamera);
        }
        // Runs the scene ahead in one jump, worth about 167 frames of 60 ms. The catkins are
        // already playing by now, while the butterfly is loaded below and so takes no part in the
        // jump.
        m_pSceneManager->update(10000.0f, false);

        m_pButterflyModel = GAME_NEW ButterflyModel;
        zoz::scene::ISceneNode* node = m_pSceneManager->loadColladaScene(kButterflyModel);
        m_pButterflyModel->pNode = node;
        if (node) {
            // Only the first animator is used, and only if it has a length and a timeline. The
            // timeline later runs at scale 0.5, so a 60 ms frame moves the animation by 30 ms.
            if (!node->getAnimators().empty()) {
                zoz::scene::ISceneNodeAnimator* animator = *node->getAnimators().begin();
                if (animator && animator->getLength() > 0 && animator->getTimelineCtrl()) {
                    m_pButterflyModel->pTimeline = animator->getTimelineCtrl();
                    m_pButterflyModel->pTimeline->jumpTo(0);
                    m_pButterflyModel->pTimeline->setLoop(true);
                }
            }
            // A model without a timeline controller simply stands still.
            if (m_pButterflyModel->pTimeline)
                m_pButterflyModel->pTimeline->setScale(0.5f);
            m_pSceneManager->getRootSceneNode()->addChild(node);
            node->setVisible(true);
            node->setPosition(vector3df(0, -200, 0));
            if (m_pButterflyModel->pTimeline) {
                m_pButterflyModel->pTimeline->setClip(0);
                m_pButterflyModel->pTimeline->setLoop(true);
            }
            // The model stays hidden. It is there for its Dummy01 node, whose position Update
            // hands to the butterfly particles.
            node->setVisible(false);
        }
    }

    m_pButterflies = GAME_NEW CSFX_ButterflyParticle;
    m_pButterflies->m_pGame = m_pGame;
    m_pButterflies->Load();

    // Comes last so that everything hung below the root so far is covered; a node added later
    // keeps its own lighting and culling settings.
    if (m_pSceneManager)
        ProcessMaterial(m_pSceneManager->getRootSceneNode());
}

CGameSelect::~CGameSelect()
{
    if (m_pCamera) {
        m_pCamera->remove();
        // Gives back the reference grabbed in the constructor; remove only takes the camera out of
        // the scene.
        m_pCamera->drop();
        m_pCamera = nullptr;
    }
    // Sprites 8, 9, 10, 14 and 15 stay loaded after the session. Of the six that InitiaTexture
    // loads, only 2 is unloaded here.
    if (m_pGame)
        for (int id = 0; id <= 21; ++id)
            if (id != 8 && id != 9 && id != 10 && id != 14 && id != 15)
                m_pGame->UnLoadSprite(id);
    if (m_pBgTexture && m_pVideoDriver)
        m_pVideoDriver->removeTexture(m_pBgTexture);
    m_pBgTexture = nullptr;
    delete m_pCurMenu;
    m_pCurMenu = nullptr;
    // Taken by reference, so that clearing the pointer changes the array itself and not a copy.
    for (CSFX_CatkinsParticle*& catkins : m_pCatkins) {
        if (catkins)
            catkins->Unload();
        delete catkins;
        catkins = nullptr;
    }
    if (m_pButterflyModel) {
        if (m_pButterflyModel->pNode) {
            m_pButterflyModel->pNode->remove();
            // Releases the session's own reference to the loaded model, after remove has detached
            // it from the root.
            m_pButterflyModel->pNode->drop();
        }
        delete m_pButterflyModel;
        m_pButterflyModel = nullptr;
    }
    if (m_pButterflies)
        m_pButterflies->Unload();
    delete m_pButterflies;
    m_pButterflies = nullptr;
}

void CGameSelect::ProcessMaterial(zoz::scene::ISceneNode* node)
{
    if (!node)
        return;
    // Over a copy: nothing below changes the list, but a child may go away with its parent's.
    std::vector<zoz::scene::ISceneNode*> children;
    for (zoz::scene::ISceneNode* child : node->getChildren())
        children.push_back(child);
    for (zoz::scene::ISceneNode* child : children)
        ProcessMaterial(child);
    node->setMaterialFlag(zoz::video::EMF_LIGHTING, false);
    node->setAutomaticCulling(2);
}

// Null nodes are skipped. The butterfly model is not among the nodes switched here, so it stays
// hidden even while the effects show.
void CGameSelect::SetEffectsVisible(bool visible)
{
    for (CSFX_CatkinsParticle* catkins : m_pCatkins)
        if (catkins)
            for (int n = 0; n < catkins->m_nSystemCount; ++n)
                if (zoz::scene::ISceneNode* node = catkins->GetNode(n))
                    node->setVisible(visible);
    if (m_pButterflies)
        for (int n = 0; n < m_pButterflies->m_nSystemCount; ++n)
            if (zoz::scene::ISceneNode* node = m_pButterflies->GetNode(n))
                node->setVisible(visible);
}

void CGameSelect::DeactiveEffect() { SetEffectsVisible(false); }

void CGameSelect::EnterMenu(GAMEMENU_TYPE type, GAMEMENU_TYPE returnMenu)
{
    delete m_pCurMenu;
    m_pCurMenu = CreateTitleMenu(this, type);
    if (m_pCurMenu) {
        // Initialize runs before the return menu is stored, so a menu cannot rely on that field
        // while it initializes.
        m_pCurMenu->Initialize();
        m_pCurMenu->m_nReturnMenu = returnMenu;
    }
    // Showing is deferred: this only arms the countdown in Update, whereas hiding takes effect
    // immediately.
    if (type == GAMEMENU_MAIN)
        m_bShowEffects = true;
    else
        SetEffectsVisible(false);
}

int CGameSelect::InitiaState()
{
    if (m_pVideoDriver) {
        m_pBgTexture = m_pVideoDriver->getTexture(kBackdrop);
        if (m_pBgTexture) {
            // Drawn unfiltered: both filtering switches off, marked changed.
            m_pBgTexture->setMinFilter(zoz::video::ETF_NEAREST);
            m_pBgTexture->setMagFilter(zoz::video::ETF_NEAREST);
        }
    }
    m_pLoadingSprite = m_pGame ? m_pGame->GetSprite(kSpriteHud2) : nullptr;
    if (!m_pCurMenu) {
        const bool noLanguage = m_pGame && m_pGame->m_pDevice && m_pGame->m_pDevice->m_bUnsupportedLanguage;
        // The language menu's number stands apart from the other menus'.
        GAMEMENU_TYPE first = GAMEMENU_MAIN;
        if (noLanguage)
            first = GAMEMENU_LANGUAGE;
        // Created directly and not through EnterMenu, so no countdown starts; the catkins have
        // been visible since the constructor.
        m_pCurMenu = CreateTitleMenu(this, first);
        if (m_pCurMenu)
            m_pCurMenu->Initialize();
    }
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlayMusic(kTitleMusic, true, 0.0f);
    return 1;
}

int CGameSelect::InitiaTexture()
{
    if (m_pGame) {
        for (int id : { 9, 10, 14, 15, 8, 2 })
            m_pGame->LoadSprite(id);
        m_pGame->InitFont();
    }
    return 1;
}

void CGameSelect::DrawLoadingBar()
{
    if (!m_pVideoDriver)
        return;
    m_pVideoDriver->beginScene2D();
    if (m_pBgTexture)
        m_pVideoDriver->draw2DImage(m_pBgTexture, zoz::core::position2d<zoz::s32>(0, 0));
    if (m_pLoadingSprite) {
        EXT_DRAW_INFO info;
        // The wheel turns by 20 per call, not by elapsed time: successive draws use 0, 20, 40 and
        // so on.
        info.angle = m_nLoadingCounter;
        const int count = m_pLoadingSprite->GetFModuleCount(kLoadingFrame);
        for (int i = 0; i < count; ++i)
            m_pLoadingSprite->PaintFModule(kLoadingFrame, i, 400, 290, 0, 0, 0, 255, 0, 100, 100, &info);
    }
    m_nLoadingCounter += 20;
    m_pVideoDriver->endScene2D();
}

void CGameSelect::RenderPrivateData()
{
    // A pause stops the menu's updates, the effect countdown and the scene's time, but the picture
    // is still drawn, so the screen does not go blank.
    const bool paused = m_pGame && m_pGame->m_bPaused;
    if (!paused && m_pCurMenu) {
        m_pCurMenu->Update();
        if (m_pCurMenu->m_bChangeMenu) {
            // Both values are passed by copy, which matters because EnterMenu deletes the menu
            // they are read from before it uses them. The frame ends here undrawn, and the new
            // menu gets its first update in the next one.
            EnterMenu(m_pCurMenu->m_nNextMenu, m_pCurMenu->m_nReturnMenu);
            return;
        }
    }
    if (m_pVideoDriver) {
        m_pVideoDriver->beginScene2D();
        Render2D();
        m_pVideoDriver->endScene2D();
    }
    if (!paused)
        Update();
    // Drawn after the 2D pass so that the effects appear in front of the backdrop; in the opposite
    // order the picture would be painted over them.
    if (m_pSceneManager)
        m_pSceneManager->drawAll();
}

void CGameSelect::Render2D()
{
    if (!m_pVideoDriver)
        return;
    m_pVideoDriver->set2DUseVertexAlpha(true);
    if (m_pBgTexture)
        m_pVideoDriver->draw2DImage(m_pBgTexture, zoz::core::position2d<zoz::s32>(0, 0));
    if (m_pCurMenu)
        m_pCurMenu->Render();
}

void CGameSelect::Update()
{
    if (m_bShowEffects) {
        m_nShowEffectTime += kFrameMs;
        // Eight frames add up to 480, which is not above 499; the ninth makes 540 and shows the
        // effects. Clearing the total readies it for the next return to the main menu.
        if (m_nShowEffectTime > kShowEffectDelay) {
            SetEffectsVisible(true);
            m_nShowEffectTime = 0;
            m_bShowEffects = false;
        }
    }
    // Read before the scene update below, so the particles follow the position that the previous
    // update left. A model without a Dummy01 node leaves the effect where it is.
    if (m_pSceneManager && m_pButterflyModel && m_pButterflyModel->pNode && m_pButterflies)
        if (zoz::scene::ISceneNode* dummy = m_pSceneManager->getSceneNodeFromName("Dummy01", m_pButterflyModel->pNode))
            m_pButterflies->SetPosition(dummy->getAbsolutePosition());
    if (m_pSceneManager)
        m_pSceneManager->update(static_cast<float>(kFrameMs), false);
}
