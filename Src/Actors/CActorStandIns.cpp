// The models of the stand-in actors: what each loads until its own class
// is built, so that a placed object is never invisible.

#include "CActorStandIns.h"

#include "ActorPatterns.h"
#include "CTavrixPhysicsGeom.h"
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

const StandInModelRow kStandInModels[] = {
    // Enemies, bosses and the figures of the stages.
    {&typeid(CActor_Boss_QuibbetZuzzi), ANY_TYPE, "Actors/enemy_goose_anim.bdae"},
    // Actors made only at run time.
    {&typeid(CEnemy_WitchStandMagic), ANY_TYPE, "Actors/flywitch_anim.bdae"},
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

zoz::core::aabbox3df* CActor_Boss_QuibbetZuzzi::GetBeAttackBox()
{
    if (m_pPhysicsGeom)
        m_BeAttackBox = zoz::core::aabbox3df(m_pPhysicsGeom->m_vAABBMin, m_pPhysicsGeom->m_vAABBMax);
    return &m_BeAttackBox;
}
