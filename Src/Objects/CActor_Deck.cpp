/*
 * Covers many kinds of scenery with one class, where m_nDeckKind decides the model, body, scale,
 * animation and any extra behaviour. Initialize looks the model up in a table, adds the kind's
 * extras and then runs a tail shared by all kinds. Update first settles visibility, then handles
 * the glow, cinematic movement, the barrier and the butterflies. Kinds 9 and 40 can be destroyed,
 * and kind 257 is a barrier whose m_bBarrier and body must change together. Save and Load hold
 * state for a few kinds and must agree on its size.
 */
#include "CActor_Deck.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "HUD.h"
#include "IBillboardSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"
#include "SFX_AmbientParticles.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;

// One row of the table that ties a deck kind to the model file it shows.
struct DeckModel {
    int type;
    const char* model;
};

const DeckModel kModels[] = {
    {2, "Actors/obj_forest_tree1.bdae"},        {3, "Actors/obj_forest_tree2.bdae"},
    {4, "Actors/obj_forest_tree3.bdae"},        {5, "Actors/obj_forest_tree4.bdae"},
    {6, "Actors/obj_forest_flower1.bdae"},      {9, "Actors/obj_forest_trunk1.bdae"},
    {11, "Actors/obj_forest_sunshine01.bdae"},  {12, "Actors/obj_forest_sunshine02.bdae"},
    {13, "Actors/obj_forest_flower2.bdae"},     {14, "Actors/obj_forest_flower3.bdae"},
    {15, "Actors/obj_forest_flower4.bdae"},     {16, "Actors/obj_forest_flower5.bdae"},
    {17, "Actors/obj_forest_flower6.bdae"},     {18, "Actors/windmill.bdae"},
    {20, "Actors/obj_forest_flower7.bdae"},     {23, "Actors/obj_forest_butterfly.bdae"},
    {24, "Actors/obj_forest_tree5.bdae"},       {40, "Actors/block_stone.bdae"},
    {42, "Actors/block_stone_1.bdae"},          {45, "Actors/danger_sign_anim.bdae"},
    {50, "Actors/rubbit.bdae"},                 {60, "Actors/Villager_boss_cine_anim.bdae"},
    {69, "Actors/mulrow_anim.bdae"},            {70, "Actors/farmer_2.bdae"},
    {71, "Actors/farmer_3.bdae"},               {72, "Actors/Swamp_tree02.bdae"},
    {73, "Actors/Swamp_tree03.bdae"},           {74, "Actors/Swamp_tree04.bdae"},
    {75, "Actors/Swamp_tree05.bdae"},           {76, "Actors/Swamp_tree06.bdae"},
    {77, "Actors/field_haystack.bdae"},         {78, "Actors/swampgrass1_anim.bdae"},
    {79, "Actors/swampgrass2_anim.bdae"},       {80, "Actors/swampgrass3_anim.bdae"},
    {81, "Actors/swampsign1.bdae"},             {82, "Actors/swampsign_anim.bdae"},
    {83, "Actors/swamp_sill.bdae"},             {84, "Actors/swamp_rathole.bdae"},
    {91, "Actors/lotus_deck.bdae"},             {92, "Actors/boat_deck.bdae"},
    {93, "Actors/obj_forest_sunshine02.bdae"},  {95, "Actors/swampfence.bdae"},
    {108, "Actors/obj_platter.bdae"},           {109, "Actors/palace_stone_1.bdae"},
    {110, "Actors/palace_stone_2.bdae"},        {111, "Actors/palace_stone_3.bdae"},
    {130, "Actors/obj_forest_tree8.bdae"},      {131, "Actors/obj_forest_tree8_anim.bdae"},
    {132, "Actors/obj_forest_tree9.bdae"},      {144, "Actors/passerby1.bdae"},
    {145, "Actors/passerby2.bdae"},             {146, "Actors/passerby3.bdae"},
    {147, "Actors/passerby4.bdae"},             {148, "Actors/passerby5.bdae"},
    {149, "Actors/passerby6.bdae"},             {150, "Actors/passerby7.bdae"},
    {155, "Actors/street_flag1.bdae"},          {156, "Actors/street_flag2.bdae"},
    {165, "Actors/light_02.bdae"},              {195, "Actors/door_4_anim.bdae"},
    {203, "Actors/quibbet.bdae"},               {206, "Actors/elvaria_home_anim.bdae"},
    {207, "Actors/door_4.bdae"},                {214, "Actors/zhuzi.bdae"},
    {215, "Actors/obj_leaves1.bdae"},           {216, "Actors/obj_leaves2.bdae"},
    {217, "Actors/quibbet01.bdae"},             {223, "Actors/tumbrils.bdae"},
    {226, "Actors/crystals1.bdae"},             {227, "Actors/crystals2.bdae"},
    {230, "Actors/climb_wall.bdae"},            {231, "Actors/spike_sign.bdae"},
    {234, "Actors/thorsk_rope.bdae"},           {235, "Actors/mulrow_roap.bdae"},
    {236, "Actors/qib_fire.bdae"},              {239, "Actors/yellow_effect2.bdae"},
    {243, "Actors/discoball_anim.bdae"},        {244, "Actors/enemy_elvaria_anim.bdae"},
    {246, "Actors/ogres_anim.bdae"},            {247, "Actors/wallcandle.bdae"},
    {248, "Actors/qib_flower.bdae"},            {249, "Actors/qib_flag.bdae"},
    {251, "Actors/enemy_pig_anim.bdae"},        {252, "Actors/enemy_pig01_anim.bdae"},
    {253, "Actors/enemy_pig02_anim.bdae"},      {254, "Actors/worf_anim.bdae"},
    {255, "Actors/enemy_cat_anim.bdae"},        {257, "Actors/obj_forest_flower7.bdae"},
    {258, "Actors/piper_anim.bdae"},            {261, "Actors/Villager_robin_anim.bdae"},
    {262, "Actors/tree_stump_anim.bdae"},       {263, "Actors/tree_stump2_anim.bdae"},
    {265, "Actors/fire_2.bdae"},                {266, "Actors/zhi.bdae"},
};

// Searches the table from the top and returns null for a kind without a row. Such a deck gets no
// model from here, which is why later code tests m_pSceneNode before using it.
const char* modelOf(int kind)
{
    for (const DeckModel& m : kModels)
        if (m.type == kind)
            return m.model;
    return nullptr;
}

bool isOneOf(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

/// The figures whose models face the other way: their record's z is read negated.
bool readsZNegated(int kind)
{
    return isOneOf(kind, {60, 69, 70, 195, 203, 206, 207, 217, 223, 234, 235, 243, 244, 246, 255, 258, 261, 262,
                          263, 266});
}

// For these kinds property 1 is a size in percent, applied late in Initialize.
bool scaledByProperty(int kind) { return (kind >= 144 && kind <= 150) || isOneOf(kind, {214, 215, 216, 231}); }

// Turns a yaw of 65536 to the full circle into radians and adds half a turn: yaw 0 gives pi, yaw
// 16384 gives three quarters of a turn. The pi is passed as the middle angle, the one about Y.
quaternion turnAboutY(int yaw) { return quaternion(0.0f, (float)(yaw + 32768) * 2.0f * kPi / 65536.0f, 0.0f); }

} // namespace

// The butterfly effect is created and owned by this deck, so it is unloaded and then deleted here,
// while the shadow is given up with drop.
CActor_Deck::~CActor_Deck()
{
    if (m_pShadowNode)
        m_pShadowNode->drop();
    m_pShadowNode = nullptr;
    if (m_pButterfly) {
        m_pButterfly->Unload();
        delete m_pButterfly;
        m_pButterfly = nullptr;
    }
}

void CActor_Deck::Initialize()
{
    CActorBase::Initialize();
    const int kind = m_nDeckKind;
    // A deck made without a record faces the way its model was built.
    std::memset(m_RecordPosition, 0, sizeof m_RecordPosition);
    std::memset(m_RecordDirection, 0, sizeof m_RecordDirection);
    if (m_pRecord) {
        std::memcpy(m_RecordPosition, m_pRecord->m_Position, sizeof m_RecordPosition);
        std::memcpy(m_RecordDirection, m_pRecord->m_DirectionPoint, sizeof m_RecordDirection);
    }
    if (readsZNegated(kind))
        m_RecordPosition[2] = m_RecordPosition[2] == INT_MIN ? INT_MAX : -m_RecordPosition[2];
    if (kind == 40 && PROPERTY_GET(0) < 0)
        m_bNoCameraClip = true;
    // A model that is already there is kept, so a repeated Initialize does not load a second one.
    // The butterfly, shadow and glow below are guarded in the same way.
    if (!m_pSceneNode)
        if (const char* model = modelOf(kind))
            m_pSceneNode = LoadActorScene(model);

    // Kinds without a case get no body here. Kind 42 has its box set 100 to the side of the
    // position, and kind 257 takes its three sizes from properties 1 to 3.
    switch (kind) {
    case 9: AddBody(this, 3, 250.0f, 200.0f, 1000.0f); break;
    case 40: AddBody(this, 3, 1400.0f, 1500.0f, 400.0f); break;
    case 42: props::AddBoxBody(this, m_vPosition - vector3df(100.0f, 0.0f, 0.0f), 250.0f, 200.0f, 200.0f, 0x43); break;
    case 77: AddBody(this, 4, 400.0f, 8000.0f, 400.0f); break;
    case 83: AddBody(this, 3, 1100.0f, 200.0f, 300.0f); break;
    case 95: AddBody(this, 3, 500.0f, 3000.0f, 50.0f); break;
    case 108: AddBody(this, 3, 200.0f, 300.0f, 200.0f); break;
    case 109: AddBody(this, 3, 300.0f, 150.0f, 200.0f); break;
    case 110: AddBody(this, 3, 300.0f, 200.0f, 300.0f); break;
    case 111: AddBody(this, 3, 250.0f, 120.0f, 200.0f); break;
    case 214: AddBody(this, 3, 250.0f, 3000.0f, 200.0f); break;
    case 257:
        AddBody(this, 3, (float)PROPERTY_GET(1), (float)PROPERTY_GET(2), (float)PROPERTY_GET(3));
        // Open until a script or the HUD's counter closes it.
        if (m_pPhysicsGeom)
            m_pPhysicsGeom->m_bEnabled = 0;
        m_bBarrier = 0;
        break;
    default: break;
    }
    if (m_pSceneNode) {
        if (kind == 60)
            m_pSceneNode->setScale(vector3df(1.2f, 1.2f, 1.2f));
        else if (kind == 77)
            m_pSceneNode->setScale(vector3df(1.0f, 1.5f, 1.0f));
        else if (kind == 234)
            m_pSceneNode->setScale(vector3df(0.2f, 0.2f, 0.2f));
        else if (kind == 235)
            m_pSceneNode->setScale(vector3df(1.5f, 1.5f, 1.5f));
    }
    if (kind == 23 && !m_pButterfly) {
        m_pButterfly = GAME_NEW CSFX_ButterflyParticle;
        m_pButterfly->m_pGame = GameOf(this);
        m_pButterfly->Load();
        m_pButterfly->Play(m_vPosition, vector3df(0.0f, 0.0f, 0.0f), false);
        // Playing has started, but the particle nodes stay hidden until SetVisiable shows them
        // together with the deck.
        for (int i = 0; i < m_pButterfly->m_nSystemCount; ++i)
            if (zoz::scene::ISceneNode* node = m_pButterfly->GetNode(i))
                node->setVisible(false);
    }
    // The shadow becomes a child of the figure, so the positions and rotation given to it later
    // are relative to the figure's node.
    if ((kind == 69 || kind == 71) && m_pSceneNode && !m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        if (m_pShadowNode)
            m_pSceneNode->addChild(m_pShadowNode);
    }
    if (kind == 91 || kind == 92)
        m_bNoCameraClip = true;
    if (kind == 230) {
        zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
        if (smgr && !m_pGlow)
            m_pGlow = smgr->addBillboardSceneNode(nullptr, zoz::core::dimension2d<float>(1000.0f, 2000.0f),
                                                  vector3df(0.0f, 0.0f, 0.0f), -1, 0xFFFFFFFF, 0xFFFFFFFF);
        if (m_pGlow) {
            if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
                m_pGlow->setMaterialTexture(0, driver->getTexture("sfx/blaze_door.tga"));
            m_pGlow->setMaterialFlag(zoz::video::EMF_LIGHTING, false);
            m_pGlow->setMaterialType(zoz::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
            m_pGlow->setVisible(true);
        }
        // Update moves the value by 10 and turns round after reaching or passing a limit. Starting
        // from 5, it climbs to 255, the first step not below 250, then falls to 55, the first not
        // above 60, and swings between those two. The peak just fits the 8 bits of alpha, so a
        // change to start, step or limits has to keep it at 255 or less.
        m_nGlowMax = 250;
        m_nGlowMin = 60;
        m_nGlowValue = 5;
        m_bGlowRising = CRandom::Random(0, 1) != 0 ? 1 : 0;
    }
    if (kind == 265 && m_pSceneNode)
        ModifyMaterialType(m_pSceneNode, "all_add", zoz::video::EMT_TRANSPARENT_ADD_COLOR);

    // The tail every kind shares.
    AddNodeToScene();
    if (m_bNoCameraClip && (kind == 91 || kind == 92))
        SetVisiable(true);
    UpdateRotateAndPosition();
    SetCurrentAnimation(0, true);
    const int firstAnimation = m_pRecord ? m_pRecord->m_nFirstAnimation : 0;
    // Kind 195 starts with the record's animation and keeps out of the random jump below, so it
    // begins at the start of that clip.
    if (kind == 195) {
        SetCurrentAnimation(firstAnimation, true);
    } else if (m_pTimeline && m_pTimeline->getCurrentClipEnd() > 0) {
        // Like figures do not move in step.
        m_pTimeline->jumpTo(CRandom::Random(m_pTimeline->getCurrentClipEnd()));
    }
    // Comes after the random jump, so these two kinds change from animation 0 to the one their
    // record names, or stay with 0 without a record.
    if (kind == 70 || kind == 71)
        SetCurrentAnimation(firstAnimation, true);
    if (kind == 71 && m_pShadowNode) {
        float ground = 0.0f;
        int groundKind = 0;
        vector3df normal;
        // Without a background the ground height stays 0 and the shadow sits 30 above the figure's
        // origin.
        if (m_pBackGround)
            m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, 65535.0f, &ground, this, &groundKind, &normal, 0);
        m_pShadowNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
        m_pShadowNode->setPosition(vector3df(0.0f, 30.0f + ground, 0.0f));
    }
    if (scaledByProperty(kind) && m_pSceneNode) {
        // A property of 150 scales the model to 1.5, while 0 leaves the scale it already has
        // instead of shrinking it to nothing.
        const float s = (float)PROPERTY_GET(1) / 100.0f;
        if (s != 0.0f)
            m_pSceneNode->setScale(vector3df(s, s, s));
    }
    if (kind == 45)
        SetCurrentAnimation(PROPERTY_GET(1), true);
    else if (kind == 231)
        SetCurrentAnimation(0, true);
    else if (kind == 246)
        SetCurrentAnimation(4, false);
    // Load puts kind 261 back here, because its saved state holds no position.
    m_vHomePosition = m_vPosition;
}

// Replaces the rotation that UpdateRotateAndPosition derived from the record with a plain turn by
// m_nRotY, so the node follows a yaw that changes after loading.
void CActor_Deck::turnNodeAboutY()
{
    if (!m_pSceneNode)
        return;
    m_pSceneNode->setRotation(turnAboutY(m_nRotY));
    m_pSceneNode->setPosition(m_vPosition);
}

// Turns the model from +Z to the record's direction, with special cases for a few kinds, and gives
// the body a yaw alone. The body's position is not touched here.
void CActor_Deck::UpdateRotateAndPosition()
{
    const int kind = m_nDeckKind;
    // X and Y are direction minus position, while Z is taken the other way round: position 100 and
    // direction 300 give -200. The subtraction is done as long long, so distant coordinates do not
    // overflow.
    vector3df d((float)((long long)m_RecordDirection[0] - m_RecordPosition[0]),
                (float)((long long)m_RecordDirection[1] - m_RecordPosition[1]),
                (float)((long long)m_RecordPosition[2] - m_RecordDirection[2]));
    d.normalize();
    quaternion rotation = RotationFromTo(vector3df(0.0f, 0.0f, 1.0f), d);
    if (kind == 71)
        rotation = turnAboutY(m_nRotY);
    if (m_pSceneNode) {
        m_pSceneNode->setRotation(rotation);
        m_pSceneNode->setPosition(m_vPosition);
        if (kind == 11 || kind == 12 || kind == 93) {
            // Tilted up along the direction's elevation.
            const float y = d.Y < -1.0f ? -1.0f : d.Y > 1.0f ? 1.0f : d.Y;
            quaternion yaw = turnAboutY(m_nRotY);
            // Pi/2 minus the arc cosine is the elevation angle: y of 0 gives no tilt, 0.5 gives 30
            // degrees and 1 gives 90. The clamp above matters because rounding can carry a unit
            // vector's y slightly past 1, where acos has no result.
            quaternion tilt(kPi / 2.0f - std::acos(y), 0.0f, 0.0f);
            m_pSceneNode->setRotation(yaw.normalize() * tilt.normalize());
        }
    }
    if (m_pPhysicsGeom) {
        // Kind 95 has its box turned a further quarter, 16384 of 65536, against the yaw.
        const int yaw = kind == 95 ? m_nRotY + 16384 : m_nRotY;
        m_pPhysicsGeom->SetRotationY((float)yaw * 360.0f / 65536.0f);
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CActor_Deck::SetVisiable(bool visible)
{
    CActorBase::SetVisiable(visible);
    // The effect's nodes are switched one by one, since hiding the deck's own model is not relied
    // on to hide them.
    if (m_nDeckKind == 23 && m_pButterfly)
        for (int i = 0; i < m_pButterfly->m_nSystemCount; ++i)
            if (zoz::scene::ISceneNode* node = m_pButterfly->GetNode(i))
                node->setVisible(visible);
}

void CActor_Deck::Update()
{
    const int kind = m_nDeckKind;
    // Kind 40 leaves its visibility to the camera clip and kind 60 is not culled here at all.
    // Every other kind shows within 10000 of the hero and hides beyond that.
    if (kind == 40) {
        CActorBase::UpdateForCameraClip();
    } else if (kind != 60) {
        CalculateToHeroDistance();
        const bool near = !(m_fDistanceToHero > 10000.0f);
        SetVisiable(near);
        m_bInView = near ? 1 : 0;
    }
    // Kinds 257 and 261 go on while hidden: the barrier must keep following the counter, and 261
    // can still be moved by a cinematic.
    if (IsVisiable() || kind == 257 || kind == 261) {
        if (kind == 230 && IsVisiable()) {
            if (m_bGlowRising) {
                m_nGlowValue += 10;
                if (m_nGlowValue >= m_nGlowMax)
                    m_bGlowRising = 0;
            } else {
                m_nGlowValue -= 10;
                if (m_nGlowValue <= m_nGlowMin)
                    m_bGlowRising = 1;
            }
            if (m_pGlow) {
                m_pGlow->setPosition(vector3df(m_vPosition.X, m_vPosition.Y + 1200.0f, m_vPosition.Z));
                // The glow value goes into the top byte as alpha over plain white, so the
                // billboard pulses in opacity and keeps its colour.
                const zoz::video::SColor glow((zoz::u32)(m_nGlowValue & 0xFF) << 24 | 0x00FFFFFFu);
                m_pGlow->setColor(glow, glow);
            }
        }
        if (m_bInCinematic) {
            UpdateCinematic();
            // The node is placed again after UpdateCinematic, so that it shows the deck's current
            // position in the same frame.
            if (m_pSceneNode)
                m_pSceneNode->setPosition(m_vPosition);
            if (isOneOf(kind, {60, 69, 70, 71, 195, 203, 206, 207, 217, 223, 234, 235, 243, 244, 246, 251, 252, 253,
                               254, 255, 258, 261, 262, 263, 266}))
                turnNodeAboutY();
            // Shows the node directly, without SetVisiable, so kind 261 can appear in a cinematic
            // even when the distance test has just hidden it.
            if (isOneOf(kind, {60, 195, 246, 258, 261, 262, 263}) && m_pSceneNode)
                m_pSceneNode->setVisible(true);
            if (kind == 69 && m_pShadowNode && m_pBackGround) {
                float ground = 0.0f;
                int groundKind = 0;
                // Starts as straight up, which leaves the shadow flat if no other normal is filled
                // in.
                vector3df n(0.0f, 1.0f, 0.0f);
                m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, 65535.0f, &ground, this, &groundKind, &n, 0);
                m_pShadowNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
                m_pShadowNode->setPosition(vector3df(0.0f, 30.0f, 0.0f));
                // Negating X and Z is what half a turn about Y does to the normal. The shadow is
                // then tilted from straight up onto the result.
                vector3df to(-n.X, n.Y, -n.Z);
                to.normalize();
                m_pShadowNode->setRotation(RotationFromTo(vector3df(0.0f, 1.0f, 0.0f), to));
            }
        }
        if (kind == 257) {
            CGame* game = GameOf(this);
            const HUD* hud = game && game->m_pGamePlay ? game->m_pGamePlay->m_pHUD : nullptr;
            // A target of 0 leaves the barrier as METHOD_ACTIVATE or Load set it. Otherwise the
            // counter decides on each update and overrides them: 3 of 5 keeps it closed, 5 of 5
            // opens it.
            if (hud && hud->m_nCountTarget != 0) {
                m_bBarrier = hud->m_nCountCurrent < hud->m_nCountTarget ? 1 : 0;
                if (m_pPhysicsGeom)
                    m_pPhysicsGeom->m_bEnabled = m_bBarrier;
            }
            // Undoes the distance test above, so the barrier blocks without being seen.
            SetVisiable(false);
        }
        // Outside a cinematic too, these kinds are turned by their yaw on each update, not by the
        // record's direction.
        if (kind == 195 || kind == 246 || kind == 261)
            turnNodeAboutY();
        if ((kind == 60 || kind == 248 || kind == 249) && m_pSceneNode)
            m_pSceneNode->setVisible(true);
        if (kind == 23 && m_pButterfly && m_pSceneNode)
            if (zoz::scene::ISceneNode* dummy = m_pSceneNode->getSceneNodeFromName("Dummy01")) {
                // Brings the dummy's absolute position up to date before the butterflies are moved
                // to it.
                m_pSceneNode->updateAbsolutePosition(true);
                m_pButterfly->SetPosition(dummy->getAbsolutePosition());
            }
    }
    // Stands outside the visibility test. Animation 4 is started unlooped and restarted at each
    // end, which gives the sound its moment; beyond 3000 from the hero the clip repeats silently.
    if (kind == 246 && !m_bInCinematic && IsAnimationEnd()) {
        SetCurrentAnimation(4, false);
        if (m_fDistanceToHero < 3000.0f)
            props::PlaySoundChannel(442);
    }
}

void CActor_Deck::METHOD_ACTIVATE(int on)
{
    if (m_nDeckKind == 9 && on != 0) {
        // Read before SetActive changes it, so the node is added to the scene just when the trunk
        // was inactive and not a second time.
        const bool wasActive = IsActivate();
        SetActive(true);
        // Hidden and out of view for now; the next Update shows it if the hero is near enough.
        SetVisiable(false);
        m_bInView = 0;
        if (!wasActive)
            AddNodeToScene();
        UpdateRotateAndPosition();
    } else if (m_nDeckKind == 257) {
        // A nonzero argument closes the barrier and 0 opens it. The flag and the body's switch
        // change together, because the flag alone would not stop anyone.
        m_bBarrier = on != 0 ? 1 : 0;
        if (m_pPhysicsGeom)
            m_pPhysicsGeom->m_bEnabled = m_bBarrier;
    }
}

// Takes the deck out of play by deactivating and hiding it, then plays a sprite where it stood,
// with one for stone blocks of kind 40 and another for the rest.
void CActor_Deck::BeDestroyed()
{
    SetActive(false);
    SetVisiable(false);
    CSpecialFXManager* fx = EffectsOf(this);
    SSfx3DSprite* shatter = !fx ? nullptr : m_nDeckKind == 40 ? fx->GetStoneDestroySprite() : fx->GetDestroySprite();
    PlayPoolSprite(shatter, CameraOf(this), m_vPosition);
}

void CActor_Deck::SetCinematicState(int state)
{
    // State 2 is the one that breaks a stone block; other states and kinds are ignored.
    if (state == 2 && m_nDeckKind == 40)
        BeDestroyed();
}

void CActor_Deck::SetBlockTrunkDestoryed()
{
    if (m_nDeckKind == 9)
        BeDestroyed();
}

void CActor_Deck::Save(void* buffer, int* size)
{
    const int kind = m_nDeckKind;
    // Kinds 40 and 261 store their active flag as an int, kind 257 its barrier flag as one byte,
    // and the rest nothing. Load works out the same sizes, so a change here has to be made there
    // too.
    const int bytes = kind == 40 || kind == 261 ? 4 : kind == 257 ? 1 : 0;
    // Set before the buffer is looked at, so a call with a null buffer still reports the size
    // needed.
    if (size)
        *size = bytes;
    if (!buffer || bytes == 0)
        return;
    if (bytes == 4)
        SetStatusRecordInt(buffer, 0, m_bActive);
    else
        *static_cast<unsigned char*>(buffer) = m_bBarrier;
}

void CActor_Deck::Load(void* buffer, int* size)
{
    const int kind = m_nDeckKind;
    const int bytes = kind == 40 || kind == 261 ? 4 : kind == 257 ? 1 : 0;
    if (!TakeStatusRecord(buffer, size, bytes))
        return;
    if (kind == 40) {
        m_bActive = StatusRecordInt(buffer, 0);
        SetActive(m_bActive != 0);
    } else if (kind == 261) {
        // Goes back to the starting place before the node is updated, as a cinematic may have
        // moved the deck since and the record holds just the active flag.
        m_vPosition = m_vHomePosition;
        m_bActive = StatusRecordInt(buffer, 0);
        UpdateRotateAndPosition();
        SetActive(m_bActive != 0);
    } else if (kind == 257) {
        // The body's switch has to follow the restored flag, or it would keep blocking or letting
        // through as before the load.
        m_bBarrier = *static_cast<const unsigned char*>(buffer);
        if (m_pPhysicsGeom)
            m_pPhysicsGeom->m_bEnabled = m_bBarrier;
    } else if (kind == 246) {
        SetCurrentAnimation(4, true);
    }
}
