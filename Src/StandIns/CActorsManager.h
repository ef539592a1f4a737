#pragma once

class CActorBase;
class CActor_Hero;
class CGameObjectManager;

// Stand-in: the real actors manager holds the actors of a stage, resolves
// attacks and answers proximity queries. This one holds the hero and finds
// the level actors through their records in the level database.
class CActorsManager {
public:
    /// The current hero, or null while none exists.
    CActor_Hero* GetHero() const { return m_pHero; }
    /// The actor of record index, or null.
    CActorBase* FindActor(int index) const;

    CActor_Hero* m_pHero = nullptr;
    CGameObjectManager* m_pGameObjectManager = nullptr;
};
