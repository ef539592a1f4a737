#pragma once

class CActor_Hero;

// Stand-in: the real actors manager holds the actors of a stage, resolves
// attacks and answers proximity queries. This one holds the hero only.
class CActorsManager {
public:
    /// The current hero, or null while none exists.
    CActor_Hero* GetHero() const { return m_pHero; }

    CActor_Hero* m_pHero = nullptr;
};
