/*
 * Runs five kinds of pick-up, told apart by m_nType: heart, life, key, bread and letter. Update
 * handles visibility, the key's glow and the pop, then CheckFly tests the hero's reach for bread
 * and letters. Bread acts at once and vanishes; the others fly across the screen from Fly through
 * UpdateForFly, whose last step calls SetUnable to give the reward and remove the nodes. Save and
 * Load keep the state of all but keys.
 */
#include "CActor_Heart.h"

#include "ActorPatterns.h"
#include "CActor_GiftCircle.h"
#include "CActor_Hero.h"
#include "CActor_HeroCart.h"
#include "CActor_HeroMulrow.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CZozDevice.h"
#include "HUD.h"
#include "IBillboardSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"
#include "SaturatingMath.h"
#include "SMaterial.h"
#include "SettingBlock.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const char* const kLetterModels[] = {"Actors/e.bdae", "Actors/i.bdae", "Actors/o.bdae"};
const int kLetterCount = 3;
const int kHeroDying = 13;
const int kCompanion = 116;

HUD* hudOf(CActorBase* actor)
{
    CGame* game = GameOf(actor);
    return game && game->m_pGamePlay ? game->m_pGamePlay->m_pHUD : nullptr;
}

} // namespace

CActor_Heart::~CActor_Heart()
{
    props::ReleaseNode(m_pShadowNode);
    dropGlow();
    // dropGlow only hides the billboard. Here remove detaches it from the scene and drop gives
    // back the reference InitEffect took with grab.
    if (m_pGlow) {
        m_pGlow->remove();
        m_pGlow->drop();
        m_pGlow = nullptr;
    }
}

void CActor_Heart::Init()
{
    // Zero means that the model keeps its own scale; only keys and bread are resized.
    float scale = 0.0f;
    const char* model = nullptr;
    switch (m_nType) {
    case TYPE_HEART: model = "Actors/extralife_anim.bdae"; break;
    case TYPE_LIFE: model = "Actors/life.bdae"; break;
    case TYPE_KEY: model = "Actors/obj_key.bdae"; scale = 5.8f; break;
    case TYPE_BREAD: model = "Actors/bread.bdae"; scale = 1.8f; break;
    case TYPE_LETTER: {
        // A letter names one of three slots; another value has no letter.
        const int letter = PROPERTY_GET(1);
        model = letter >= 0 && letter < kLetterCount ? kLetterModels[letter] : nullptr;
        m_nLetterTaken = 0;
        break;
    }
    default: break;
    }
    if (!m_pSceneNode && model) {
        m_pSceneNode = LoadActorScene(model);
        if (m_pSceneNode && scale != 0.0f)
            m_pSceneNode->setScale(vector3df(scale, scale, scale));
    }
    if (m_nType == TYPE_LETTER)
        SetCurrentAnimation(0, false);
    // Added on every call, although the models load only once, so Init must run once for each
    // position set.
    m_vPosition.Y += 150.0f;
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        props::AddToSceneRoot(m_pShadowNode);
    }
    // Starts hidden like the model; updateCameraClip shows both when the pick-up comes into view.
    pickup::ShowNode(m_pShadowNode, false);
    AddNodeToScene();
}

void CActor_Heart::Initialize()
{
    CActorBase::Initialize();
    Init();
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    UpdateRotateAndPosition();
    m_nPhase = PHASE_IDLE;
    m_nCollectMode = 0;
    SetCurAnimaByState();
    pickup::JumpToRandomTime(this);
    // Lives are the only kind counted in the stage's total; applyTaken raises the matching taken
    // count.
    if (m_nType == TYPE_LIFE)
        pickup::AddToStageTotal(this, 1, 1);
    InitEffect();
}

void CActor_Heart::InitForTemp()
{
    Init();
    InitEffect();
    SetActive(true);
}

void CActor_Heart::InitForCreate(float x, float y, float z, int, vector3df velocity)
{
    pickup::StartPop(this, x, y, z, velocity);
}

void CActor_Heart::SetCurAnimaByState()
{
    pickup::AnimateByPhase(this, m_nPhase == PHASE_IDLE);
}

void CActor_Heart::InitEffect()
{
    // A key that already has its glow returns here, so a repeated call makes no second billboard
    // and leaves the pulse where it is.
    if (m_nType != TYPE_KEY || m_pGlow)
        return;
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    if (smgr) {
        m_pGlow = smgr->addBillboardSceneNode(smgr->getRootSceneNode(), zoz::core::dimension2d<float>(400, 400),
                                              vector3df(0, 80, 10));
        if (m_pGlow) {
            // Held until the key goes, whatever happens to the scene first.
            m_pGlow->grab();
            m_pGlow->setColor(zoz::video::SColor(255, 255, 255, 255));
            zoz::video::IVideoDriver* driver = smgr->getVideoDriver();
            m_pGlowTexture = driver ? driver->getTexture("sfx/coin_blaze.tga") : nullptr;
            zoz::video::SMaterial& m = m_pGlow->getMaterial(0);
            m.setTexture(0, m_pGlowTexture);
            m.setFlag(zoz::video::EMF_LIGHTING, false);
            m.setMaterialType(zoz::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
            m_pGlow->setVisible(true);
        }
    }
    // Once the pulse is under way it swings between 55 and 255 in steps of 10: 255 passes 250 and
    // turns it down, 55 passes 60 and turns it up. The value is used as alpha, whose top is 255,
    // so a larger maximum or step must not carry it past that.
    m_nGlowMax = 250;
    m_nGlowMin = 60;
    m_nGlowValue = 5;
    m_bGlowRising = CRandom::Random(0, 1) != 0;
}

void CActor_Heart::UpdateEffect()
{
    if (m_nType != TYPE_KEY)
        return;
    if (m_bGlowRising) {
        m_nGlowValue += 10;
        if (m_nGlowValue >= m_nGlowMax)
            m_bGlowRising = false;
    } else {
        m_nGlowValue -= 10;
        if (m_nGlowValue <= m_nGlowMin)
            m_bGlowRising = true;
    }
    if (m_pGlow) {
        m_pGlow->setPosition(m_vPosition);
        m_pGlow->setColor(zoz::video::SColor((zoz::u32)m_nGlowValue, 255, 255, 255));
    }
}

void CActor_Heart::dropGlow()
{
    // Clearing the pointer makes a second call harmless: a taken key comes here from SetUnable and
    // again from the destructor.
    if (m_pGlowTexture) {
        zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
        if (zoz::video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr)
            driver->removeTexture(m_pGlowTexture);
        m_pGlowTexture = nullptr;
    }
    if (m_pGlow)
        m_pGlow->setVisible(false);
}

void CActor_Heart::UpdateRotateAndPosition()
{
    pickup::FaceRecordDirection(this);
    InitShadow();
}

void CActor_Heart::InitShadow() { pickup::PlaceShadow(this, m_pShadowNode, m_vPosition.Y + 200.0f, true); }

void CActor_Heart::RemoveSceneNode()
{
    if (m_pSceneNode)
        m_pSceneNode->remove();
    if (m_pShadowNode)
        m_pShadowNode->remove();
}

// Acts only when the answer differs from m_bInView, the last one. Load clears that flag as it
// hides a restored pick-up, so the next update that finds it in view shows it again. No camera
// counts as out of view.
void CActor_Heart::updateCameraClip()
{
    if (m_bNoCameraClip)
        return;
    CGameCamera* camera = CameraOf(this);
    const bool inView = camera && camera->IsActorInView(this);
    if (inView == (m_bInView != 0))
        return;
    m_bInView = inView ? 1 : 0;
    SetVisiable(inView);
    pickup::ShowNode(m_pShadowNode, inView);
    if (m_pGlow)
        m_pGlow->setVisible(inView);
}

void CActor_Heart::Update()
{
    // Bread skips the camera test and is switched on at every update, so the taking in CheckFly
    // has to come after this.
    if (m_nType == TYPE_BREAD) {
        SetActive(true);
        SetVisiable(true);
    } else {
        updateCameraClip();
    }
    // A placed pick-up out of view stops here, which also pauses its glow, pop and flight; a
    // run-time one goes on.
    if (!IsVisiable() && !m_bTempActor)
        return;
    UpdateEffect();
    if (m_nPhase == PHASE_POP) {
        // The velocity is in units per update, not per second: 4 moves it 4 units each time, until
        // the clip ends.
        m_vPosition.X += (float)m_nVelocityX;
        m_vPosition.Z += (float)m_nVelocityZ;
        if (m_pSceneNode)
            m_pSceneNode->setPosition(m_vPosition);
        if (IsAnimationEnd()) {
            m_nPhase = PHASE_IDLE;
            SetCurAnimaByState();
            pickup::JumpToRandomTime(this);
        }
    }
    // Before UpdateForFly, so that a flight begun here takes its first step in the same update.
    CheckFly();
    UpdateForFly();
}

void CActor_Heart::CheckFly()
{
    // Hearts, lives and keys are not tested for reach here; their flight has to be started by a
    // call to Fly.
    if (m_nType != TYPE_BREAD && m_nType != TYPE_LETTER)
        return;
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    if (!body)
        return;
    // In reach below 450 (at most 449 whole units). Tested as a float, a
    // pick-up restored beyond an int's range, or at no number, is out of reach.
    const bool near = (m_vPosition - (body->MinEdge + body->MaxEdge) * 0.5f).getLength() < 450.0f;
    const bool riding = hero->m_nVariant == 1;
    if (m_nType == TYPE_BREAD) {
        // Bread needs both reach and a riding hero. It never flies and does not go through
        // SetUnable, so it plays no sound here.
        if (!near || !riding)
            return;
        // Each riding hero speeds up its own way: the companion's speed-up,
        // the cart's boost.
        if (CActor_HeroMulrow* mulrow = dynamic_cast<CActor_HeroMulrow*>(hero))
            mulrow->SpeedUp();
        else if (CActor_HeroCart* cart = dynamic_cast<CActor_HeroCart*>(hero))
            cart->METHOD_SETACCELERATE(1);
        SetActive(false);
        SetVisiable(false);
        pickup::ShowNode(m_pShadowNode, false);
        RemoveSceneNode();
        return;
    }
    // Without the flying test a letter still in reach would start its flight afresh at every
    // update.
    if (m_bFlying || !near)
        return;
    Fly();
    // A hero on foot sets the letter flying too, but only a riding one marks its slot.
    if (riding) {
        m_nLetterTaken = 1;
        showLetter(true);
    }
}

void CActor_Heart::showLetter(bool raiseIndicator)
{
    const int letter = PROPERTY_GET(1);
    HUD* hud = hudOf(this);
    if (!hud || letter < 0 || letter >= kLetterCount)
        return;
    // Written from the taken mark in both directions, so a load can also clear a letter on the
    // display.
    hud->m_bLetter[letter] = m_nLetterTaken != 0;
    if (raiseIndicator)
        hud->SetLetterActive(true);
}

void CActor_Heart::Fly()
{
    m_bFlying = true;
    // The flight starts at the hero's place on the screen, not the pick-up's. Without a hero the
    // earlier start point stays.
    if (CActorBase* hero = HeroOf(this)) {
        const zoz::core::position2di start = pickup::ScreenPointOf(hero->m_vPosition);
        m_FlyStart[0] = start.X;
        m_FlyStart[1] = start.Y;
    }
    const bool toCoins = m_nType == TYPE_BREAD || m_nType == TYPE_LETTER;
    m_FlyTarget[0] = toCoins ? 403 : 7;
    m_FlyTarget[1] = toCoins ? 52 : 32;
    CSpecialFXManager* fx = EffectsOf(this);
    PlayPoolSprite(fx ? fx->GetLifeEffectSprite() : nullptr, CameraOf(this), m_vPosition);
}

void CActor_Heart::UpdateForFly()
{
    if (!m_bFlying)
        return;
    // True on the flight's last step, which is the moment the reward is given.
    if (pickup::StepFlight(this, m_nFlyFrame, m_nFlyStep, m_FlyStart, m_FlyTarget, 3, 9))
        SetUnable();
}

void CActor_Heart::applyTaken()
{
    CGame* game = GameOf(this);
    CActor_Hero* hero = HeroOf(this);
    switch (m_nType) {
    case TYPE_HEART:
        m_bFlying = false;
        m_nFlyFrame = m_nFlyStep = 0;
        // A dying hero gains nothing, but the heart is used up all the same.
        if (hero && hero->state != kHeroDying) {
            // 70 becomes 110 and is cut to 100; 50 becomes 90 and stays. The saturating add keeps
            // a huge value from wrapping to a negative one before the cut.
            hero->m_nLife = SaturatingAdd(hero->m_nLife, 40);
            if (hero->m_nLife > 99)
                hero->m_nLife = 100;
        }
        props::PlaySound(SOUND_HEART);
        break;
    case TYPE_LIFE: {
        m_bFlying = false;
        m_nFlyFrame = m_nFlyStep = 0;
        if (int* taken = pickup::StageTaken(this))
            ++taken[1];
        if (game) {
            // Held at 99: a life taken with 99 in hand leaves 99, though the stage's taken count
            // above still rises.
            const int lives = GetSettingInt(game->m_Setting, SETTING_LIVES) + 1;
            SetSettingInt(game->m_Setting, SETTING_LIVES, lives > 99 ? 99 : lives);
        }
        props::PlaySound(SOUND_COLLECTIBLE);
        pickup::FadeOutMusic(7.0f);
        break;
    }
    case TYPE_KEY: {
        CSpecialFXManager* fx = EffectsOf(this);
        PlayPoolSprite(fx ? fx->GetCoinEffectSprite() : nullptr, CameraOf(this), m_vPosition);
        // Set for any hero, while the carried key further down is withheld from one of type 116.
        if (CGameObjectManager* level = LevelOf(this))
            level->m_bKeyCollected = 1;
        if (HUD* hud = hudOf(this))
            hud->SetTextOutActive(false, 43, -1, -1, 0);
        if (hero) {
            hero->StartGiftCircleEffect(1);
            // Turned to the camera after the effect has started; the hero may have no ring, hence
            // the test.
            if (hero->giftCircle)
                hero->giftCircle->SetRotate();
        }
        if (game && game->m_pGamePlay && game->m_pGamePlay->m_pGamePad)
            game->m_pGamePlay->m_pGamePad->Clean();
        if (hero && hero->m_nType != kCompanion) {
            hero->StartKeyEffect();
            hero->keyCarried = 1;
        }
        props::PlaySound(SOUND_KEY);
        pickup::FadeOutMusic(7.0f);
        break;
    }
    default:
        props::PlaySound(SOUND_COLLECTIBLE);
        pickup::FadeOutMusic(7.0f);
        break;
    }
}

// Nothing here checks whether the pick-up was already taken, so a second call would grant the
// reward again. Call it once for each taking.
void CActor_Heart::SetUnable()
{
    applyTaken();
    SetActive(false);
    SetVisiable(false);
    pickup::ShowNode(m_pShadowNode, false);
    if (m_nType == TYPE_KEY)
        dropGlow();
    RemoveSceneNode();
}

// Five 4-byte values: the active flag, X, Y, Z and the letter mark. A key reports 0 bytes and
// writes nothing; a null buffer still gets the size.
void CActor_Heart::Save(void* buffer, int* size)
{
    *size = m_nType == TYPE_KEY ? 0 : 20;
    if (!buffer || *size == 0)
        return;
    SetStatusRecordActiveAndPosition(buffer, this);
    SetStatusRecordInt(buffer, 4, m_nLetterTaken);
}

void CActor_Heart::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, m_nType == TYPE_KEY ? 0 : 20) || m_nType == TYPE_KEY)
        return;
    // The state is changed only where the save and the live pick-up disagree; if they agree, the
    // saved position is not applied.
    const bool saved = StatusRecordInt(buffer, 0) != 0;
    const vector3df at(StatusRecordFloat(buffer, 1), StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3));
    if (saved && !IsActivate()) {
        m_bInView = 0;
        pickup::ReinitializeFromRecord(this);
        // Taking the pick-up removed both nodes from the scene, so they are attached again before
        // it can be shown.
        props::AddToSceneRoot(m_pSceneNode);
        props::AddToSceneRoot(m_pShadowNode);
        SetActive(true);
        SetVisiable(false);
        m_bFlying = false;
        m_nFlyFrame = m_nFlyStep = 0;
        // A position that is no number keeps the record's.
        if (!std::isnan(at.X) && !std::isnan(at.Y) && !std::isnan(at.Z))
            m_vPosition = at;
        // Runs after the saved position is in place, because the shadow is placed from it. That
        // position already holds the 150 lift from Init, so none is added.
        UpdateRotateAndPosition();
    } else if (!saved && IsActivate()) {
        // Removed without applyTaken, so loading gives no reward.
        RemoveSceneNode();
        SetActive(false);
        m_bInView = 0;
        SetVisiable(false);
        m_bFlying = false;
        m_nFlyFrame = m_nFlyStep = 0;
    }
    // Apart from the two cases above, so the display follows the save even when the active state
    // already matched.
    if (m_nType == TYPE_LETTER) {
        m_nLetterTaken = StatusRecordInt(buffer, 4) != 0 ? 1 : 0;
        showLetter(false);
        // The mark is set when the flight begins, while the letter is still active. A save made in
        // mid-flight thus holds active 1 and taken 1, and this switches the letter off so that it
        // cannot be taken again.
        if (m_nLetterTaken) {
            SetActive(false);
            SetVisiable(false);
        }
    }
}
