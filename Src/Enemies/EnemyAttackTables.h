#pragma once

// The attack rows of the strong villager and of the villager boss: for a
// timeline frame, an angle, a scale and a position that place the common
// unscaled hit box in the enemy's local frame.

#include "aabbox3d.h"

#include <array>
#include <vector>

struct SEnemyAttackTable {
    std::vector<float> time;
    /// Axis (0, -1, 0) and the angle in degrees; only the angle is read.
    std::vector<std::array<float, 4>> rotate;
    std::vector<std::array<float, 3>> scale;
    std::vector<std::array<float, 3>> position;

    int Rows() const { return (int)time.size(); }
    /// The first row of exactly this frame, or -1.
    int Find(int frame) const;
    /// The hit box of a row at the enemy's position and facing (16-bit
    /// units): scaled, moved by the row's position, turned by the row's
    /// angle, moved to the position and turned with the node's half-turned
    /// facing, bounds in order after each turn.
    zoz::core::aabbox3df Box(int row, const zoz::core::vector3df& position, int facing) const;
};

/// 133 rows: frames 90-106 and 400-515.
const SEnemyAttackTable& Villager_Strong_ATTACK();
/// 1171 rows: every frame 0-1170.
const SEnemyAttackTable& Villager_StrongBoss_ATTACK();
