/*
 * Keeps fixed pools of ready-made effects (mesh scenes, particles, trails, 2D sprites) and hands
 * them out in rotation, so playing an effect allocates nothing here. Load fills the pools and sets
 * one cursor per slot range; the getters take the slot at the cursor and interrupt whatever still
 * plays there. Update advances everything once per frame, lets fires burn actors and passes the
 * screen shake to the camera; Render and Render2D then draw. All three do nothing without a hero.
 * The slot numbers in the tables, in Load and in the getters describe the same layout and must
 * change together.
 */
#include "CSpecialFXManager.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectContainers.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "SfxEngine.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "SFX_3DSprite.h"
#include "SFX_FootWaterWave.h"
#include "SFX_LensFlare.h"
#include "SFX_ObjectTrochoid.h"
#include "SFX_PooledParticles.h"
#include "SFX_ShockWave.h"
#include "SFX_TrailSceneNode.h"
#include "SfxMath.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using zoz::core::vector3df;

namespace {

// Indexed by the file number from SpriteFileOfSlot, so inserting a name in the middle shifts the
// mesh of every later range.
const char* const g_chSfx3DSpriteFileName[15] = {
    "Actors/obj_forest_chip2.bdae",
    "Actors/cart_chip2.bdae",
    "Actors/cart_chip1.bdae",
    "Actors/obj_stone_chip.bdae",
    "Actors/coin_effect.bdae",
    "Actors/life_effect.bdae",
    "Actors/water_cirlce.bdae",
    "Actors/witchlight1.bdae",
    "Actors/obj_forest_chip3_anim.bdae",
    "Actors/mulrow_effect.bdae",
    "Actors/skeleton_dunpai_effect.bdae",
    "Actors/lava_ball.bdae",
    "Actors/shuihua.bdae",
    "Actors/water_cirlce_yellow.bdae",
    "Actors/long_effect.bdae",
};

// Entry i pairs with texture i below. Sprite 0 goes to the lens flare, 1 to the drops on the
// screen, 2 to Get2DSfx.
const char* const g_chSfx2DSpriteFileName[3] = {
    "sfx/halo.bsprite",
    "sfx/waterdrop.bsprite",
    "sfx/attack_fail.bsprite",
};
const char* const g_chSfx2DSpriteTextureName[3] = {
    "sfx/halo.tga",
    "sfx/waterdrop.tga",
    "sfx/attack_fail.tga",
};

/// The file of each effect-mesh pool slot, by range.
int SpriteFileOfSlot(int slot)
{
    // First slot of each range, in ascending order because the last start not above the slot wins.
    // Slot 30 passes the starts up to 24 but not 40, so it gets file 6; slot 60 lies in 40-63 and
    // gets file 7.
    static const int firstSlots[] = { 0, 4, 8, 12, 16, 20, 24, 40, 64, 72, 77, 81, 89, 97, 121 };
    static const int files[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
    int file = 0;
    for (size_t i = 0; i < sizeof(firstSlots) / sizeof(firstSlots[0]); ++i)
        if (slot >= firstSlots[i])
            file = files[i];
    return file;
}

// The first slot of the range behind each cursor number used with Range; -1 marks a cursor that no
// getter uses.
const int kSpriteCursorStarts[CSpecialFXManager::SPRITE_CURSORS] = { -1, 0,  4,  8,  12, 16, 20, 24, -1,
                                                                      56, 64, 72, 77, 81, 89, 105, 121 };

// The particle pool's ranges and the cursor of each kind.
enum {
    CUR_FOOT = 1, CUR_JUMP = 2, CUR_SLIDE = 3, CUR_ROLL = 4, CUR_HIT = 6, CUR_DOOR = 7, CUR_FIRE = 8, CUR_SHOCK = 9
};
// Indexed by the CUR_ values above; each start must be the first slot its getter passes to
// TakeParticle.
const int kParticleCursorStarts[CSpecialFXManager::PARTICLE_CURSORS] = { -1, 0, 32, 40, 41, -1, 42, 58, 62, 116 };
// Lies between the jump range 32-39 and the roll slot 41, so no getter hands it out; Update plays
// it directly for the slide.
const int kSlideSmokeSlot = 40;
const int kFirstFire = 62, kLastFire = 107;

/// Sets the material type on every node with materials in the subtree.
void SetMaterialTypeBelow(zoz::scene::ISceneNode* node, zoz::video::E_MATERIAL_TYPE type)
{
    // Ends the recursion and also covers a child name that ModifyMaterialType did not find.
    if (!node)
        return;
    node->setMaterialType(type);
    for (zoz::scene::ISceneNode* child : node->getChildren())
        SetMaterialTypeBelow(child, type);
}

/// The material change of an effect scene: the named children's meshes, or every mesh for "all_add".
void ModifyMaterialType(zoz::scene::ISceneNode* root, const char* name, zoz::video::E_MATERIAL_TYPE type)
{
    if (!root)
        return;
    if (std::strcmp(name, "all_add") == 0) {
        SetMaterialTypeBelow(root, type);
        return;
    }
    SetMaterialTypeBelow(root->getSceneNodeFromName(name), type);
}

bool Intersects(const zoz::core::aabbox3df& a, const zoz::core::aabbox3df& b)
{
    // The boxes must overlap on all three axes; boxes that merely touch count as meeting.
    return a.MinEdge.X <= b.MaxEdge.X && a.MaxEdge.X >= b.MinEdge.X && a.MinEdge.Y <= b.MaxEdge.Y &&
           a.MaxEdge.Y >= b.MinEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z && a.MaxEdge.Z >= b.MinEdge.Z;
}

/// Hurts the actor with the fire when its body box meets the fire's box.
void BurnIfInside(CActorBase* actor, const zoz::core::aabbox3df& fire, int damage)
{
    // Asked anew for each fire, so an actor standing in two fires can be hurt by both in one frame
    // unless the first hit makes it unattackable.
    if (!actor || !actor->IsAttackAble(0))
        return;
    zoz::core::aabbox3df* body = actor->GetBeAttackBox();
    if (!body || !Intersects(*body, fire))
        return;
    ATTACK_PARAM attack;
    attack.kind = 8;
    attack.x = attack.y = attack.z = 0.0f;
    attack.damage = damage;
    // The burn names no attacker, so code that handles a hit of this kind has to cope with null.
    attack.attacker = nullptr;
    actor->BeAttacked(&attack);
}

} // namespace

CSpecialFXManager::CSpecialFXManager(CGame* game) : m_pGame(game)
{
    // Until Load sets real starts, -1 lies outside every range, and the hand-out methods turn it
    // into the range's first slot.
    for (int i = 0; i < SPRITE_CURSORS; ++i)
        m_n3DCursors[i] = -1;
    for (int i = 0; i < PARTICLE_CURSORS; ++i)
        m_nParticleCursors[i] = -1;
    // What is built here lives until the destructor. Particles, trochoids and trails are instead
    // created by Load and freed by Unload, so a second Load needs an Unload before it or the old
    // ones are lost.
    for (ASprite*& sprite : m_p2DSprites)
        sprite = new ASprite;
    for (ASpriteInstance*& instance : m_p2DInstances)
        instance = GAME_NEW ASpriteInstance(nullptr);
    for (SSfx3DSprite*& record : m_p3DSprites)
        record = GAME_NEW SSfx3DSprite;
    m_pLensFlare = GAME_NEW CLensFlare(this);
    m_pFootWaterWave = GAME_NEW CSfxFootWaterWave;
    m_pShockWave = GAME_NEW CSfxShockWave;
}

CSpecialFXManager::~CSpecialFXManager()
{
    // Must come first: it releases the scene nodes through the records that are deleted further
    // down. The sprite instances also go before the sprites they refer to.
    Unload();
    for (ASpriteInstance*& instance : m_p2DInstances) {
        delete instance;
        instance = nullptr;
    }
    for (ASprite*& sprite : m_p2DSprites) {
        if (sprite)
            sprite->drop();
        sprite = nullptr;
    }
    for (SSfx3DSprite*& record : m_p3DSprites) {
        delete record;
        record = nullptr;
    }
    delete m_pLensFlare;
    delete m_pFootWaterWave;
    delete m_pShockWave;
}

void CSpecialFXManager::Load()
{
    if (!m_pGame)
        return;
    zoz::scene::ISceneManager* smgr = SfxSceneManager();

    CSfxShockWave::SInitParam shock;
    m_pShockWave->m_pDriver = SfxVideoDriver();
    m_pShockWave->Initialize(shock, "sfx/elvaria_effect_2.tga", "sfx/elvaria_effect_2.tga",
                             zoz::video::EMT_TRANSPARENT_ADD_COLOR);

    for (int i = 0; i < 3; ++i)
        m_p2DSprites[i]->LoadSprite(g_chSfx2DSpriteFileName[i], g_chSfx2DSpriteTextureName[i]);
    // Instance 0 shows the water drops over the screen. It starts out stopped, which is what
    // Update waits for before it checks whether drops are due.
    m_p2DInstances[0]->SetASprite(m_p2DSprites[1]);
    m_p2DInstances[0]->Stop();
    m_p2DInstances[0]->SetPosition(0, 0);
    m_bBeadEffect = false;

    for (int slot = 0; slot < SPRITE_POOL_SIZE; ++slot) {
        SSfx3DSprite* record = m_p3DSprites[slot];
        record->LoadScene(g_chSfx3DSpriteFileName[SpriteFileOfSlot(slot)]);
        // A scene that did not load leaves its slot without a node. The getters still hand out
        // that record, so callers have to check pNode.
        if (!record->pNode)
            continue;
        // Slots 64-71 are the bomb effect, where just two named planes become additive; in 81-88,
        // the lava bomb, every mesh does.
        if (slot >= 64 && slot <= 71) {
            ModifyMaterialType(record->pNode, "Plane01_add", zoz::video::EMT_TRANSPARENT_ADD_COLOR);
            ModifyMaterialType(record->pNode, "Plane02_add", zoz::video::EMT_TRANSPARENT_ADD_COLOR);
        } else if (slot >= 81 && slot <= 88) {
            ModifyMaterialType(record->pNode, "all_add", zoz::video::EMT_TRANSPARENT_ADD_COLOR);
        }
        record->pNode->setVisible(false);
        if (smgr)
            smgr->getRootSceneNode()->addChild(record->pNode);
    }
    for (int i = 0; i < SPRITE_CURSORS; ++i)
        m_n3DCursors[i] = kSpriteCursorStarts[i];

    m_pLensFlare->Load(m_p2DSprites[0]);

    for (int slot = 0; slot < PARTICLE_POOL_SIZE; ++slot) {
        ISfxParticle* fx = nullptr;
        // The tests build on each other. Slot 40 must be caught here, since the later upper bounds
        // would make it a hit chip; slot 50 falls through to that class as meant. Slots 108-115
        // match nothing and stay null, which is why loops over the pool test each pointer.
        if (slot <= 31 || slot == kSlideSmokeSlot)
            fx = GAME_NEW CSfxFootSmokeParticle;
        else if (slot <= 39)
            fx = GAME_NEW CSfxJumpSmokeParticle;
        else if (slot == 41)
            fx = GAME_NEW CSfxRollSmokeParticle;
        else if (slot <= 57)
            fx = GAME_NEW CSfxHitChipParticle;
        else if (slot <= 61)
            fx = GAME_NEW CSfxCastleDoorParticle;
        else if (slot <= kLastFire)
            fx = GAME_NEW CSfxBaleFireParticle;
        else if (slot >= 116)
            fx = GAME_NEW CSfxShockSmokeParticle;
        if (!fx)
            continue;
        fx->m_pGame = m_pGame;
        fx->Load();
        m_pParticles[slot] = fx;
    }
    for (int i = 0; i < PARTICLE_CURSORS; ++i)
        m_nParticleCursors[i] = kParticleCursorStarts[i];

    for (CSfxObjectTrochoid*& trochoid : m_pTrochoids) {
        trochoid = GAME_NEW CSfxObjectTrochoid(5, 8);
        trochoid->m_pGame = m_pGame;
    }

    for (CSfxTrailSceneNode*& trail : m_pTrails) {
        // Created without a parent node, so the scene does not drive these trails; Update and
        // Render call them by hand.
        trail = new CSfxTrailSceneNode(nullptr, smgr, -1);
        trail->SetWidth(10);
    }
    m_nTrailCursor = 0;

    m_pFootWaterWave->m_pGame = m_pGame;
    m_pFootWaterWave->Load();

    // A first play of the roll smoke far out of sight, stopped at once.
    if (ISfxParticle* roll = GetRollSmokeParticle()) {
        roll->Play(vector3df(-10000, -100000, -100000), vector3df(0, 0, 0), true);
        roll->Stop();
    }
}

void CSpecialFXManager::Unload()
{
    for (SSfx3DSprite* record : m_p3DSprites) {
        if (!record)
            continue;
        if (record->pNode) {
            // remove takes the node out of the scene, drop gives up the record's own reference.
            // The record itself stays for the next Load.
            record->pNode->remove();
            record->pNode->drop();
        }
        record->pNode = nullptr;
        record->pTimeline = nullptr;
        // Marked free so that a later hand-out does not try to rewind a scene that is gone.
        record->bFree = true;
    }
    for (ISfxParticle*& fx : m_pParticles) {
        if (!fx)
            continue;
        fx->Unload();
        delete fx;
        fx = nullptr;
    }
    // Trails added through AddTrailSfx are not released here; they belong to whoever registered
    // them.
    for (CSfxObjectTrochoid*& trochoid : m_pTrochoids) {
        delete trochoid;
        trochoid = nullptr;
    }
    for (CSfxTrailSceneNode*& trail : m_pTrails) {
        if (trail)
            trail->drop();
        trail = nullptr;
    }
    if (m_pFootWaterWave)
        m_pFootWaterWave->Unload();
}

void CSpecialFXManager::SetFPS()
{
    if (!m_pGame || !m_pGame->m_pAIManager)
        return;
    // Particle lengths are counted in frames, so they follow the frame rate mode. Each effect
    // remembers the mode its counts were last scaled for, which makes repeated calls harmless: 40
    // frames become 80 on the change to mode 1, stay 80 while it lasts, and return to 40 in mode
    // 0.
    const int mode = m_pGame->m_pAIManager->m_nAIFPSMode;
    for (ISfxParticle* fx : m_pParticles) {
        if (!fx || fx->m_nFPSMode == mode)
            continue;
        fx->m_nFPSMode = mode;
        if (mode == 0) {
            fx->m_nDuration /= 2;
            fx->m_nEmitFrames /= 2;
        } else if (mode == 1) {
            fx->m_nDuration *= 2;
            fx->m_nEmitFrames *= 2;
        }
    }
}

CActor_Hero* CSpecialFXManager::GetHero() const
{
    // A non-null result also proves that the game, its AI manager and the actors manager exist.
    // Update relies on this when it follows those pointers unchecked.
    if (!m_pGame || !m_pGame->m_pAIManager || !m_pGame->m_pAIManager->m_pActorsManager)
        return nullptr;
    return m_pGame->m_pAIManager->m_pActorsManager->GetHero();
}

// Hand-out ----------------------------------------------------------------

ISfxParticle* CSpecialFXManager::TakeParticle(int first, int last, int& cursor)
{
    // An unset or stray cursor restarts at the front of the range.
    if (cursor < first || cursor > last)
        cursor = first;
    // An empty slot gives null and leaves the cursor where it is, so callers must be ready for
    // null.
    ISfxParticle* fx = m_pParticles[cursor];
    if (!fx)
        return nullptr;
    // When the whole range is busy, the effect handed out longest ago is cut short. With the door
    // range 58-61, a fifth request while four play stops the one in 58 and returns it.
    if (fx->m_bPlaying)
        fx->Stop();
    if (++cursor > last)
        cursor = first;
    return fx;
}

CSfxFootSmokeParticle* CSpecialFXManager::GetFootSmokeParticle()
{
    // The cast is unchecked and holds only while Load fills slots 0-31 with this class; the same
    // goes for the getters below and their ranges.
    return static_cast<CSfxFootSmokeParticle*>(TakeParticle(0, 31, m_nParticleCursors[CUR_FOOT]));
}

CSfxJumpSmokeParticle* CSpecialFXManager::GetJumpSmokeParticle()
{
    CSfxJumpSmokeParticle* fx =
        static_cast<CSfxJumpSmokeParticle*>(TakeParticle(32, 39, m_nParticleCursors[CUR_JUMP]));
    // Clears a type that an earlier user of the slot may have set.
    if (fx)
        fx->SetType(0);
    return fx;
}

CSfxRollSmokeParticle* CSpecialFXManager::GetRollSmokeParticle()
{
    // The range is a single slot, so each request stops the roll smoke that is still playing and
    // reuses it.
    return static_cast<CSfxRollSmokeParticle*>(TakeParticle(41, 41, m_nParticleCursors[CUR_ROLL]));
}

CSfxHitChipParticle* CSpecialFXManager::GetHitChipParticle()
{
    return static_cast<CSfxHitChipParticle*>(TakeParticle(42, 57, m_nParticleCursors[CUR_HIT]));
}

CSfxCastleDoorParticle* CSpecialFXManager::GetCastleDoorParticle()
{
    return static_cast<CSfxCastleDoorParticle*>(TakeParticle(58, 61, m_nParticleCursors[CUR_DOOR]));
}

CSfxBaleFireParticle* CSpecialFXManager::GetBaleFireParticle()
{
    return static_cast<CSfxBaleFireParticle*>(TakeParticle(kFirstFire, kLastFire, m_nParticleCursors[CUR_FIRE]));
}

CSfxShockSmokeParticle* CSpecialFXManager::GetShockSmokeParticle()
{
    return static_cast<CSfxShockSmokeParticle*>(TakeParticle(116, 119, m_nParticleCursors[CUR_SHOCK]));
}

SSfx3DSprite* CSpecialFXManager::Get3DSpriteFromRange(int first, int last, int& cursor)
{
    // Guards the array for ranges passed in by callers; a bad range yields null without touching
    // the cursor.
    if (first < 0 || last >= SPRITE_POOL_SIZE || first > last)
        return nullptr;
    if (cursor < first || cursor > last)
        cursor = first;
    SSfx3DSprite* record = m_p3DSprites[cursor];
    // A record still in use is rewound and given away again, as TakeParticle does with a playing
    // particle.
    if (record && !record->bFree)
        record->Rewind();
    if (++cursor > last)
        cursor = first;
    // The meshes were modelled facing the camera's start direction on the
    // route: turn them by as much as the camera has turned since.
    CGameCamera* camera = m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameCamera : nullptr;
    // Set on every hand-out, with no rotation when there is no camera, so a turn left by the
    // previous use never carries over.
    if (record && record->pNode)
        record->pNode->setRotation(camera ? camera->GetCameraRationYFromInit() : zoz::core::quaternion(0, 0, 0, 1));
    return record;
}

SSfx3DSprite* CSpecialFXManager::Range(int cursorIndex, int first, int last)
{
    // The bounds must match both the cursor's start in kSpriteCursorStarts and the file range in
    // SpriteFileOfSlot. Cursor 5 starts at 16, and slots 16-19 hold file 4, the coin effect.
    return Get3DSpriteFromRange(first, last, m_n3DCursors[cursorIndex]);
}

SSfx3DSprite* CSpecialFXManager::GetDestroySprite() { return Range(1, 0, 3); }
SSfx3DSprite* CSpecialFXManager::GetFruitDestroySprite() { return Range(2, 4, 7); }
SSfx3DSprite* CSpecialFXManager::GetWatermelonDestroySprite() { return Range(3, 8, 11); }
SSfx3DSprite* CSpecialFXManager::GetStoneDestroySprite() { return Range(4, 12, 15); }
SSfx3DSprite* CSpecialFXManager::GetCoinEffectSprite() { return Range(5, 16, 19); }
SSfx3DSprite* CSpecialFXManager::GetLifeEffectSprite() { return Range(6, 20, 23); }
SSfx3DSprite* CSpecialFXManager::GetWaterWaveSprite()
{
    // Speed and size are set on each hand-out, so changes made by an earlier user of the slot do
    // not stay.
    SSfx3DSprite* record = Range(7, 24, 39);
    if (record && record->pTimeline)
        record->pTimeline->setScale(3.0f);
    if (record && record->pNode)
        record->pNode->setScale(vector3df(1, 1, 1));
    return record;
}
// The rotation given at hand-out does not last for these eight slots: Update replaces it each
// frame while the record is in use.
SSfx3DSprite* CSpecialFXManager::GetCreateEnemyEffectSprite() { return Range(9, 56, 63); }
SSfx3DSprite* CSpecialFXManager::GetBombEffectSprite() { return Range(10, 64, 71); }
SSfx3DSprite* CSpecialFXManager::GetMulrowSmokeEffectSprite() { return Range(11, 72, 76); }
SSfx3DSprite* CSpecialFXManager::GetDefendEffectSprite() { return Range(12, 77, 80); }
SSfx3DSprite* CSpecialFXManager::GetLavaBombEffectSprite() { return Range(13, 81, 88); }
SSfx3DSprite* CSpecialFXManager::GetSprayEffectSprite() { return Range(14, 89, 96); }
SSfx3DSprite* CSpecialFXManager::GetWaterWaveYellowEffectSprite() { return Range(15, 105, 120); }
SSfx3DSprite* CSpecialFXManager::GetHitChipSprite() { return Range(16, 121, 124); }

ASpriteInstance* CSpecialFXManager::Get2DSfx(SFX_2DTYPE type)
{
    // All types share this one instance. Type 0 starts its animation, restarting one already
    // running; any other type returns it as it stands.
    ASpriteInstance* instance = m_p2DInstances[2];
    if (type == 0 && instance)
        instance->StartAnim(m_p2DSprites[2], 0, 0, 0, 1);
    return instance;
}

CSfxTrailSceneNode* CSpecialFXManager::GetTrailNode()
{
    CSfxTrailSceneNode* trail = m_pTrails[m_nTrailCursor];
    if (!trail)
        return nullptr;
    // An active trail loses what it has drawn so far when its turn comes round again.
    if (trail->m_bActive)
        trail->Reset();
    m_nTrailCursor = (m_nTrailCursor + 1) % OWN_TRAILS;
    return trail;
}

void CSpecialFXManager::AddTrailSfx(CSfxTrailSceneNode* node)
{
    // Takes the first empty entry. With none left the node is not registered, so this manager
    // neither updates nor draws it. The pointer is borrowed: the owner has to call RemoveTrailSfx
    // before the trail is destroyed.
    for (CSfxTrailSceneNode*& slot : m_pTrailRegistry)
        if (!slot) {
            slot = node;
            return;
        }
}

void CSpecialFXManager::RemoveTrailSfx(CSfxTrailSceneNode* node)
{
    // Clears one entry only, so a node that was added twice needs two calls.
    for (CSfxTrailSceneNode*& slot : m_pTrailRegistry)
        if (slot == node) {
            slot = nullptr;
            return;
        }
}

// Switches ----------------------------------------------------------------

void CSpecialFXManager::OpenFootWaterWave()
{
    // While this is set, Update feeds the hero's position to the wave each frame and Render draws
    // it.
    m_bFootWaterWave = true;
    if (m_pFootWaterWave)
        m_pFootWaterWave->Start();
}

void CSpecialFXManager::CloseFootWaterWave()
{
    if (m_pFootWaterWave)
        m_pFootWaterWave->Stop();
    m_bFootWaterWave = false;
}

void CSpecialFXManager::CloseBeadEffect()
{
    // Hides the drops without stopping their animation. Update looks at the conditions again only
    // once that animation has ended, so the drops stay hidden at least until then.
    m_bBeadEffect = false;
}

bool CSpecialFXManager::IsInBeadEffectRange()
{
    CActor_Hero* hero = GetHero();
    if (!hero)
        return false;
    for (CGameObject_WayPoint* point : m_pWaterfalls) {
        // ReloadWayPoint fills the list without gaps, so the first null ends it.
        if (!point)
            break;
        const vector3df centre((float)point->m_Position[0], (float)point->m_Position[1],
                               (float)point->m_Position[2]);
        const float distance = hero->m_vPosition.getDistanceFrom(centre);
        const float radius = (float)point->m_nParameter;
        // The hero must be strictly inside the sphere, height included. With radius 500 a distance
        // of 499 counts and 500 does not; radius 0 never matches.
        if (distance > -radius && distance < radius)
            return true;
    }
    return false;
}

void CSpecialFXManager::ReloadWayPoint()
{
    CGameObjectManager* objects =
        m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager : nullptr;
    CGameObjectManager_WayPoint* points = objects ? objects->GetWayPoints() : nullptr;
    // Cleared first, because the search below can stop early and would otherwise leave pointers
    // from the previous way points.
    for (CGameObject_WayPoint*& entry : m_pWaterfalls)
        entry = nullptr;
    for (int i = 0; i < WATERFALL_COUNT; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "waterfall%d", i);
        m_pWaterfalls[i] = points ? points->GetWayPointFromName(name) : nullptr;
        // Names must be numbered from 0 without a gap: if waterfall2 is missing, waterfall3 is
        // never looked up.
        if (!m_pWaterfalls[i])
            break;
    }
}

// The frame ---------------------------------------------------------------

void CSpecialFXManager::Update()
{
    // Without a hero every effect stands still, the screen shake included.
    CActor_Hero* hero = GetHero();
    if (!hero)
        return;

    if (m_pShockWave)
        m_pShockWave->Update((int)hero->m_fFrameTime);
    if (m_pLensFlare && m_nLensFlareOn)
        m_pLensFlare->Update();

    // Runs before the burning below, so the fires are tested with this frame's boxes.
    for (ISfxParticle* fx : m_pParticles)
        if (fx)
            fx->Update();

    CActorsManager* actors = m_pGame->m_pAIManager->m_pActorsManager;
    for (int slot = kFirstFire; slot <= kLastFire; ++slot) {
        ISfxParticle* fire = m_pParticles[slot];
        // A fire that was stopped but is still playing out no longer hurts anyone.
        if (!fire || !fire->m_bPlaying || fire->m_bStopped)
            continue;
        zoz::core::aabbox3df* box = fire->GetBoundingBox();
        if (!box)
            continue;
        BurnIfInside(hero, *box, 10);
        // The hero stands in the actor list too; it has taken its own burn.
        for (int i = 0; actors->m_ppActors && i < actors->m_nActorCount; ++i)
            if (actors->m_ppActors[i] != hero)
                BurnIfInside(actors->m_ppActors[i], *box, 100);
    }

    // Has to run before the copy to the camera, or the shake would lag a frame. The offset is
    // copied even when it is zero, which is how the camera comes back to rest.
    UpdateShakeScreenSfx();
    // The camera adds the shake to its eye and look-at.
    if (CAIManager* ai = m_pGame ? m_pGame->m_pAIManager : nullptr)
        if (ai->m_pGameCamera)
            ai->m_pGameCamera->m_vShake = m_vShakeOffset;

    if (m_bSlideSmoke) {
        // A reference, so the hero's own move direction is normalised in place. A zero vector is
        // left alone, and the smoke then appears at the hero's position instead of 120 units
        // ahead.
        vector3df& direction = hero->m_vMoveDirection;
        if (direction.getLength() != 0.0f)
            direction.normalize();
        // This slot is played without going through TakeParticle; Load gives it the foot smoke
        // class, which the cast depends on.
        if (CSfxFootSmokeParticle* smoke = static_cast<CSfxFootSmokeParticle*>(m_pParticles[kSlideSmokeSlot])) {
            smoke->SetType(2);
            smoke->Play(hero->m_vPosition + direction * 120.0f, vector3df(0, 0, 0), false);
        }
    }

    for (CSfxObjectTrochoid* trochoid : m_pTrochoids)
        if (trochoid)
            trochoid->Update();
    for (CSfxTrailSceneNode* trail : m_pTrails)
        if (trail)
            trail->Update();
    for (CSfxTrailSceneNode* trail : m_pTrailRegistry)
        if (trail)
            trail->Update();

    for (ASpriteInstance* instance : m_p2DInstances)
        if (instance && instance->m_bPlaying)
            instance->Update();

    for (int slot = 56; slot <= 63; ++slot) {
        SSfx3DSprite* record = m_p3DSprites[slot];
        if (record && !record->bFree && record->pNode)
            record->pNode->setRotation(SfxBillboardRotation(record->pNode->getAbsolutePosition()));
    }

    ASpriteInstance* drops = m_p2DInstances[0];
    // Conditions are checked only between runs, so drops that have started play to their end even
    // if the hero leaves the waterfall.
    if (drops && !drops->m_bPlaying) {
        CGameObjectManager* objects = m_pGame->m_pAIManager->m_pGameObjectManager;
        // Without an object manager the stage is -1, which passes the stage test below.
        const int stage = objects ? objects->m_nCurrentStage : -1;
        if (m_pGame->m_pGamePlay && m_pGame->m_pGamePlay->m_bInGameMenu) {
            m_bBeadEffect = false;
        } else if (IsInBeadEffectRange() || (hero->m_nState == 12 && hero->m_nGroundType == 4 && stage != 27)) {
            m_bBeadEffect = true;
            drops->StartAnim(m_p2DSprites[1], 0, 0, 320, 0);
        } else {
            m_bBeadEffect = false;
        }
    }

    if (m_bFootWaterWave && m_pFootWaterWave) {
        const vector3df direction = SfxNormalized(hero->m_vMoveDirection);
        m_pFootWaterWave->AddTrailPoint(hero->m_vPosition, direction);
        m_pFootWaterWave->Update();
        // Takes a new circle each frame from the 16 slots that GetWaterWaveSprite also uses, so a
        // circle is rewound and reused after at most 16 frames. It needs the same scale settings
        // as there.
        if (SSfx3DSprite* circle = Range(7, 24, 39)) {
            if (circle->pTimeline)
                circle->pTimeline->setScale(3.0f);
            if (circle->pNode)
                circle->pNode->setScale(vector3df(1, 1, 1));
            circle->PlayAt(hero->m_vPosition.X, hero->m_vPosition.Y, hero->m_vPosition.Z);
        }
    }
}

void CSpecialFXManager::Render()
{
    // The same condition as in Update, so nothing is drawn that is not being advanced.
    if (!GetHero())
        return;
    if (m_pShockWave)
        m_pShockWave->Render();
    for (CSfxObjectTrochoid* trochoid : m_pTrochoids)
        if (trochoid)
            trochoid->Render();
    for (CSfxTrailSceneNode* trail : m_pTrails)
        if (trail)
            trail->render(nullptr);
    for (CSfxTrailSceneNode* trail : m_pTrailRegistry)
        if (trail)
            trail->render(nullptr);
    if (m_bFootWaterWave && m_pFootWaterWave)
        m_pFootWaterWave->Render();
    for (ASpriteInstance* instance : m_p2DInstances)
        if (instance && instance->m_bPlaying)
            instance->Draw3D(vector3df(0, 0, 0), 4.0f, 4.0f, 0, true);
}

void CSpecialFXManager::Render2D()
{
    if (!GetHero())
        return;
    if (m_pLensFlare && m_nLensFlareOn)
        m_pLensFlare->Render(nullptr, vector3df(-20000, 20000, -20000), 480, 320, false);
    // The flag decides, not the animation: after CloseBeadEffect the instance may still be playing
    // but is no longer drawn here.
    if (m_bBeadEffect && m_p2DInstances[0]) {
        m_p2DInstances[0]->Update();
        m_p2DInstances[0]->Draw(nullptr);
    }
}

// Screen shake ------------------------------------------------------------

void CSpecialFXManager::OpenSfxShakeScreen(SHAKE_SCREEN_TYPE type, int amplitude, int duration)
{
    // Type 0 takes nothing from the arguments; it plays the decay table already held in m_Shake.
    if (type == 1) {
        // The duration is not used for this type. The swing repeats for as long as its first entry
        // is not 0.
        m_Shake.nSwing[0] = amplitude;
        m_Shake.nSwing[1] = 0;
        m_Shake.nSwing[2] = -amplitude;
        m_Shake.nSwingLength = 3;
        m_Shake.nSwingIndex = 0;
    } else if (type == 2) {
        // Counted in updates: a duration of 10 runs for 40 of them.
        m_Shake.nAlternateDuration = duration * 4;
        m_Shake.nAlternateCounter = 0;
        m_Shake.nAlternateAmplitude = amplitude;
    }
    m_nShakeType = type;
    m_Shake.bOn = true;
}

void CSpecialFXManager::SetSfxShakeScreenSwingForSustainType(int amplitude)
{
    // The swing index is left alone, so a running swing changes strength without a jump in its
    // rhythm. An amplitude of 0 ends it.
    m_Shake.nSwing[0] = amplitude;
    m_Shake.nSwing[1] = 0;
    m_Shake.nSwing[2] = -amplitude;
}

void CSpecialFXManager::OpenSfxShakeScreenNew(SShakeScreenNewStartPrarm param)
{
    vector3df direction(param.x, param.y, param.z);
    // A direction of practically zero length means shaking along the camera's view. Any other
    // vector is used unnormalised, so its length scales the shake: (0, 2, 0) with a peak of 5
    // moves the camera by up to 10.
    if (std::fabs(direction.X) <= 1e-6f && std::fabs(direction.Y) <= 1e-6f && std::fabs(direction.Z) <= 1e-6f)
        direction = SfxCameraCurView();
    m_Shake.fEnvelopeDir[0] = direction.X;
    m_Shake.fEnvelopeDir[1] = direction.Y;
    m_Shake.fEnvelopeDir[2] = direction.Z;
    m_Shake.nEnvelopePeak = param.peak;
    m_Shake.nEnvelopeStart = param.start;
    m_Shake.nEnvelopeAttack = param.attack;
    m_Shake.nEnvelopeHold = param.hold;
    m_Shake.nEnvelopeRelease = param.release;
    // Opening a new shake while one runs starts the envelope again from its first frame.
    m_Shake.nEnvelopeCounter = 0;
    m_Shake.bEnvelopeOn = true;
}

void CSpecialFXManager::CloseSfxShakeScreen()
{
    m_Shake.bOn = false;
    m_Shake.bEnvelopeOn = false;
    m_vShakeOffset = vector3df(0, 0, 0);
}

void CSpecialFXManager::UpdateShakeScreenSfx()
{
    // The kinds of shake run in a fixed order and each overwrites the offset instead of adding to
    // it, so when several are active the last one to write wins and the envelope beats the others.
    SSfxShakeScreen& s = m_Shake;

    // With amplitude 6 and length 3 the offsets are 6, 0, -6, 0, over and over. On the fourth call
    // the index is 3, beyond the array, hence the range test; the step below then wraps it to 0
    // and clears the offset.
    if (s.nSwing[0] != 0 && s.nSwingIndex >= 0 && s.nSwingIndex <= 2)
        m_vShakeOffset = vector3df(0, (float)s.nSwing[s.nSwingIndex], 0);
    // Counts on every call, even with no swing set, so each wrap also clears an offset that a
    // finished shake left behind.
    if (++s.nSwingIndex > s.nSwingLength) {
        s.nSwingIndex = 0;
        m_vShakeOffset = vector3df(0, 0, 0);
    }

    if (s.bOn) {
        if (m_nShakeType == 0) {
            // At least 1, because it divides the counter.
            const int step = s.nFramesPerDecayStep > 0 ? s.nFramesPerDecayStep : 1;
            // With 2 frames per step, entry 0 is written at counter 0 and entry 1 at counter 2;
            // the updates between them write nothing here.
            if (s.nDecayCounter % step == 0) {
                const int index = s.nDecayCounter / step;
                if (index >= 0 && index < 15)
                    m_vShakeOffset = vector3df(0, (float)s.nDecay[index], 0);
            }
            ++s.nDecayCounter;
            // The first test gives even a length of 0 or 1 two updates. The last offset is not
            // cleared here but by the next wrap of the swing index.
            if (s.nDecayCounter > 1 && s.nDecayCounter >= s.nDecayLength) {
                s.bOn = false;
                s.nDecayCounter = 0;
            }
        } else if (m_nShakeType == 2) {
            // Cycles through up, centre and down, one position per update. The final update writes
            // its position and then replaces it with zero, so the camera ends at rest.
            const int phase = s.nAlternateCounter % 3;
            const float y = phase == 0 ? (float)s.nAlternateAmplitude
                                       : (phase == 1 ? 0.0f : -(float)s.nAlternateAmplitude);
            m_vShakeOffset = vector3df(0, y, 0);
            if (++s.nAlternateCounter >= s.nAlternateDuration) {
                m_vShakeOffset = vector3df(0, 0, 0);
                s.nAlternateCounter = 0;
                s.bOn = false;
            }
        }
    }

    if (s.bEnvelopeOn) {
        const int g = s.nEnvelopeCounter;
        const int a = s.nEnvelopeAttack, h = s.nEnvelopeHold, r = s.nEnvelopeRelease;
        // Also ends a shake at once whose three lengths are all 0, before any division.
        if (g >= a + h + r) {
            s.bEnvelopeOn = false;
            s.nEnvelopeCounter = 0;
            m_vShakeOffset = vector3df(0, 0, 0);
        } else {
            const float peak = (float)s.nEnvelopePeak, start = (float)s.nEnvelopeStart;
            float m;
            // Each ramp divides by its own length only when that length is above 0, as g cannot
            // fall inside an empty phase. With start 0, peak 8, attack 4, hold 2 and release 4, m
            // runs 0, 2, 4, 6, then 8, 8, then 8, 6, 4, 2.
            if (g < a)
                m = start + (peak - start) * (float)g / (float)a;
            else if (g < a + h)
                m = peak;
            else
                m = start + (peak - start) * (1.0f - (float)(g - a - h) / (float)r);
            // Flipping every odd frame turns the envelope into a vibration; the example above
            // becomes 0, -2, 4, -6, 8, -8, 8, -6, 4, -2, and the next update sets zero.
            if (g % 2 != 0)
                m = -m;
            ++s.nEnvelopeCounter;
            m_vShakeOffset = vector3df(s.fEnvelopeDir[0] * m, s.fEnvelopeDir[1] * m, s.fEnvelopeDir[2] * m);
        }
    }
}
