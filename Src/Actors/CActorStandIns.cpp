// The models of the stand-in actors: what each loads until its own class
// is built, so that a placed object is never invisible.

#include "CActorStandIns.h"

#include "ActorPatterns.h"
#include "ISceneNode.h"

#include <typeinfo>

namespace {

/// A row for every type of the class.
const int ANY_TYPE = -1;

struct StandInModelRow {
    const std::type_info* cls;
    /// The level or run-time type id, or ANY_TYPE.
    int type;
    const char* model;
};

// The classes without a row have no model of their own: the lightning
// whose nodes are effect records (CActor_FlashEle, CActor_EleCircle).
const StandInModelRow kStandInModels[] = {
    // Level objects.
    {&typeid(CActor_EleNet), 259, "Actors/eff_light2.bdae"},
    // Enemies, bosses and the figures of the stages.
    {&typeid(CEnemy_Cabinet), ANY_TYPE, "Actors/cabinet_anim.bdae"},
    {&typeid(CEnemy_WitchChain), ANY_TYPE, "Actors/shackleswitch_anim.bdae"},
    {&typeid(CEnemy_WitchStand), ANY_TYPE, "Actors/flywitch_anim.bdae"},
    {&typeid(CBoss_WitchFly), ANY_TYPE, "Actors/bosswitch2_anim.bdae"},
    // Weapons the hero takes up or throws.
    {&typeid(CActor_WeaponEgg), ANY_TYPE, "Actors/egg_anim.bdae"},
    {&typeid(CActor_WeaponChain), ANY_TYPE, "Actors/shackles_Thorsk.bdae"},
    // Actors made only at run time.
    {&typeid(CActor_WeaponPlume), ANY_TYPE, "Actors/featherbig_anim.bdae"},
    {&typeid(CActor_BlackBall), ANY_TYPE, "Actors/black_ball_effect.bdae"},
    {&typeid(CActor_BlackHole), ANY_TYPE, "Actors/black_hole_effect.bdae"},
};

} // namespace

const char* StandInModel(const CActorBase* actor)
{
    if (!actor)
        return nullptr;
    const std::type_info& cls = typeid(*actor);
    const char* any = nullptr;
    for (const StandInModelRow& row : kStandInModels) {
        if (*row.cls != cls)
            continue;
        if (row.type == actor->m_nType)
            return row.model;
        if (row.type == ANY_TYPE)
            any = row.model;
    }
    return any;
}

void LoadStandInModel(CActorBase* actor)
{
    const char* model = StandInModel(actor);
    if (!model || actor->m_pSceneNode)
        return;
    actor->m_pSceneNode = LoadActorScene(model);
    if (!actor->m_pSceneNode)
        return;
    actor->AddNodeToScene();
    // The base's placement: a stand-in's own may count or move more.
    actor->CActorBase::UpdateRotateAndPosition();
}
