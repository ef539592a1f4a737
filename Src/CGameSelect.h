#pragma once

#include "CGameMenuBase.h"
#include "CHQGameWndSession.h"

class CSFX_ButterflyParticle;
class CSFX_CatkinsParticle;

namespace zoz {
namespace scene { class ICameraSceneNode; class ISceneNode; class ITimelineController; }
namespace video { class ITexture; }
} // namespace zoz

// The session of the menus state, the game's front end: a fixed backdrop
// picture with a small 3D scene in front of it (an animated butterfly with
// its particle effect and two catkin effects), the title music, and one menu
// at a time, switched by GAMEMENU_TYPE. Menus leave the front end by
// stopping this session with an exit code.
class CGameSelect : public CHQGameWndSession {
public:
    /// The butterfly model: its root node and its timeline controller, if any.
    struct ButterflyModel {
        zoz::scene::ISceneNode* pNode = nullptr;
        zoz::scene::ITimelineController* pTimeline = nullptr;
    };

    CGameSelect();
    ~CGameSelect() override;

    /// Closes the open menu and opens the menu of `type`, handing it `returnMenu`.
    void EnterMenu(GAMEMENU_TYPE type, GAMEMENU_TYPE returnMenu);
    /// Hides every particle node of the backdrop's effects.
    void DeactiveEffect();
    /// Turns lighting off and sets box-and-planes culling on a node and all below it.
    void ProcessMaterial(zoz::scene::ISceneNode* node);

    int InitiaState() override;
    int InitiaTexture() override;
    void DrawLoadingBar() override;
    void RenderPrivateData() override;
    /// The backdrop picture and the menu.
    void Render2D();
    /// Shows the effects again after a delay, moves the butterfly's effect and advances the 3D scene.
    void Update();

    CGameMenuBase* m_pCurMenu;
    zoz::video::ITexture* m_pBgTexture;
    zoz::scene::ICameraSceneNode* m_pCamera;
    CSFX_CatkinsParticle* m_pCatkins[2];
    ButterflyModel* m_pButterflyModel;
    CSFX_ButterflyParticle* m_pButterflies;
    bool m_bShowEffects;
    int m_nShowEffectTime;
    /// The loading wheel's sprite and its turn.
    ASprite* m_pLoadingSprite;
    int m_nLoadingCounter;

private:
    /// Shows or hides every particle node of the three effects.
    void SetEffectsVisible(bool visible);
};
