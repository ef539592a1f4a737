/*
 * Runs a collectible that idles in a stage, or is thrown out at run time and pops along before it
 * settles. Initialize prepares a placed gift and adds it to the stage's total; InitForTemp
 * prepares a run-time one without adding it. Update plays the sparkle and steps the pop, while
 * SetUnable is the taking, which hides the gift and settles the stage flag, achievement and
 * counter. Save and Load carry the active flag, so a load can bring a taken gift back or put a
 * present one away.
 */
#include "CActor_Gift.h"

#include "ActorPatterns.h"
#include "CAchievementManager.h"
#include "CGame.h"
#include "ISceneNode.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"
#include "SFX_BaseParticle.h"
#include "SettingBlock.h"

using zoz::core::vector3df;

const int CActor_Gift::STAGEID_GIFT[GIFT_STAGE_COUNT] = {0,  1,  4,  5,  8,  9,  10, 11, 12, 13,
                                                         15, 16, 17, 23, 25, 27, 28, 29, 30};

CActor_Gift::~CActor_Gift()
{
    props::ReleaseNode(m_pShadowNode);
    deleteSparkle();
}

// The models load once, but the lift at the end is not guarded: a gift at height 100 goes to 300,
// and a second call would take it to 500.
void CActor_Gift::Init()
{
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene("Actors/gift_anim.bdae");
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
    }
    if (!m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        props::AddToSceneRoot(m_pShadowNode);
    }
    m_vPosition.Y += 200.0f;
    AddNodeToScene();
}

void CActor_Gift::createSparkle()
{
    if (m_pSparkle)
        return;
    m_pSparkle = new CSfxBonusParticle;
    m_pSparkle->m_pGame = GameOf(this);
    m_pSparkle->Load();
    m_pSparkleAnchor = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("particle") : nullptr;
}

void CActor_Gift::deleteSparkle()
{
    pickup::DeleteSparkle(m_pSparkle, m_pSparkleAnchor);
}

void CActor_Gift::Initialize()
{
    CActorBase::Initialize();
    Init();
    // Needs Init first, which loads the shadow placed here and raises the position.
    UpdateRotateAndPosition();
    m_nPhase = PHASE_IDLE;
    m_nCollectMode = 0;
    SetCurAnimaByState();
    pickup::JumpToRandomTime(this);
    pickup::AddToStageTotal(this, 3, 1);
    createSparkle();
}

void CActor_Gift::InitForTemp()
{
    Init();
    createSparkle();
    SetActive(true);
}

void CActor_Gift::InitForCreate(float x, float y, float z, int, vector3df velocity)
{
    pickup::StartPop(this, x, y, z, velocity);
}

void CActor_Gift::SetCurAnimaByState()
{
    pickup::AnimateByPhase(this, m_nPhase == PHASE_IDLE);
}

void CActor_Gift::UpdateRotateAndPosition()
{
    pickup::FaceRecordDirection(this);
    InitShadow();
}

void CActor_Gift::InitShadow() { pickup::PlaceShadow(this, m_pShadowNode, 65535.0f, false); }

void CActor_Gift::RemoveSceneNode()
{
    if (m_pSceneNode)
        m_pSceneNode->remove();
    if (m_pShadowNode)
        m_pShadowNode->remove();
}

void CActor_Gift::Update()
{
    UpdateForCameraClip();
    if (IsVisiable() && m_pSparkle) {
        const vector3df at = m_pSparkleAnchor ? m_pSparkleAnchor->getAbsolutePosition() : m_vPosition;
        m_pSparkle->Play(at, vector3df(0, 0, 0), true);
    }
    // Outside the visibility test, so a thrown gift goes on moving while out of view.
    if (m_nPhase == PHASE_POP)
        pickup::StepPop(this);
}

void CActor_Gift::SetUnable()
{
    SetActive(false);
    SetVisiable(false);
    pickup::ShowNode(m_pShadowNode, false);
    deleteSparkle();
    RemoveSceneNode();

    CGame* game = GameOf(this);
    int* taken = pickup::StageTaken(this);
    const int* totals = pickup::StageTotals(this);
    const int stage = pickup::CurrentStage(this);
    if (taken)
        ++taken[3];
    // A stage outside the table never sets a gift flag, even when its counts match.
    bool giftStage = false;
    for (int s : STAGEID_GIFT)
        giftStage = giftStage || s == stage;
    if (game && taken && totals && giftStage && taken[3] >= totals[3]) {
        // Offset by the stage id, not by its place in the table: stage 23 uses offset 23 although
        // it is entry 13.
        game->m_Setting[SETTING_STAGE_GIFTS + stage] = 1;
        game->SaveSetting();
        // The flag just set is included, so the stage that completes the set unlocks the
        // achievement at once.
        bool all = true;
        for (int s : STAGEID_GIFT)
            all = all && game->m_Setting[SETTING_STAGE_GIFTS + s] != 0;
        if (all)
            if (CAchievementManager* achievements = CAchievementManager::GetInstance())
                achievements->Complete(ACHIEVEMENT_ALL_GIFTS);
    }
    if (game) {
        // Counts each gift taken in any stage and runs 0 to 9: after 9 comes 0.
        const int counter = GetSettingInt(game->m_Setting, SETTING_GIFT_COUNTER) + 1;
        SetSettingInt(game->m_Setting, SETTING_GIFT_COUNTER, counter > 9 ? 0 : counter);
    }
    props::PlaySound(SOUND_COLLECTIBLE);
    pickup::FadeOutMusic(7.0f);
}

// The size is reported even without a buffer, so a null buffer works as a size query; size itself
// must not be null.
void CActor_Gift::Save(void* buffer, int* size)
{
    *size = m_bTempActor ? 0 : 4;
    if (buffer && *size)
        SetStatusRecordInt(buffer, 0, IsActivate() ? 1 : 0);
}

void CActor_Gift::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, m_bTempActor ? 0 : 4) || m_bTempActor)
        return;
    const bool saved = StatusRecordInt(buffer, 0) != 0;
    if (saved && !IsActivate()) {
        m_bInView = 0;
        pickup::ReinitializeFromRecord(this);
        // Back where it stood, above its record's point as Init put it.
        m_vPosition.Y += 200.0f;
        props::AddToSceneRoot(m_pSceneNode);
        props::AddToSceneRoot(m_pShadowNode);
        SetVisiable(false);
        SetActive(true);
        // The sparkle went with the taken gift.
        createSparkle();
        UpdateRotateAndPosition();
    } else if (!saved && IsActivate()) {
        // Puts the gift away without SetUnable, so a load raises no count and plays no sound.
        m_bInView = 0;
        RemoveSceneNode();
        SetVisiable(false);
        SetActive(false);
    }
}
