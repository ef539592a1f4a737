#pragma once

// One plank of a hanging bridge. Blows do not break it: a level script drops
// it (it falls away with a creak and its body goes far below) and can put it
// back.

#include "CActor_DestoryAble.h"

class CActor_BridgePiece : public CActor_DestoryAble {
public:
    enum { STATE_IN_PLACE = 0, STATE_FALLEN = 1, SAVE_SIZE = 8 };

    /// Changes nothing and answers false.
    bool BeAttacked(ATTACK_PARAM*) override { return false; }
    /// 1 drops the plank, 2 puts it back; the active flag becomes (n > 0).
    void METHOD_ACTIVATE(int n) override;
    void Initialize() override;
    void Update() override;
    /// The node along the record's direction, the body at its offset under it.
    void UpdateRotateAndPosition() override;
    /// 8 bytes: 1 unless fallen, and the plank state.
    void Save(void* buffer, int* size) override;
    /// Sets the saved state without a sound, its body back in place first.
    void Load(void* buffer, int* size) override;
    void Render() override {}

    /// 0 in place, 1 fallen: the body 10,000 down; silent 1 skips the creak.
    void SetState(int state, int silent);

    int m_nPlankState = STATE_IN_PLACE;
};
