#pragma once

// The ring that plays around the hero when he takes a gift or a key (and
// for some other feedback of the hero and of a cabinet enemy). The hero
// owns one and moves it with him.

#include "CActorBase.h"

class CSfxBonusGiftParticle;

class CActor_GiftCircle : public CActorBase {
public:
    /// Loads the ring's model under the scene root.
    CActor_GiftCircle();
    ~CActor_GiftCircle() override;

    void Render() override {}
    /// Plays the sparkle at the ring's anchor while it runs.
    void Update() override;
    /// Loads the model when the ring has none yet.
    void Initialize() override;

    /// A new sparkle of texture variant kind.
    virtual void InitEffect(int kind);
    /// Starts the ring: a fresh sparkle, its looping clip over its length, shown.
    virtual void StartEffect(int kind);
    /// Moves the ring; once its clip has ended it hides and its sparkle goes.
    virtual void UpdatePosition(const zoz::core::vector3df& position);
    /// Turns the ring to face the camera.
    virtual void SetRotate();
    /// Whether the ring is showing (its sparkle exists).
    bool IsRunning() const { return m_pSparkle != nullptr; }

    CSfxBonusGiftParticle* m_pSparkle = nullptr;
    zoz::scene::ISceneNode* m_pSparkleAnchor = nullptr;
    zoz::core::vector3df m_vSparklePosition;

private:
    void loadModel();
    void deleteSparkle();
};
