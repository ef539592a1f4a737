#pragma once

// The skeletons' baked attack boxes: for every frame of a skeleton model's
// timeline (30 frames a second), a frame number, the centre of the box in
// the skeleton's local frame (y up, z forward) and its scale. The rows are
// generated from each model's few facts by one rule (BuildSkeletonAttackTable).

#include <array>
#include <vector>

struct SSkeletonAttackTable {
    std::vector<float> time;
    std::vector<std::array<float, 3>> position;
    std::vector<std::array<float, 3>> scale;

    int Rows() const { return (int)time.size(); }
    /// The first row whose time equals frame, or -1.
    int Find(int frame) const;
};

/// What the rule needs to know of a model's timeline.
struct SSkeletonTableShape {
    /// Rows, one for each frame 0 to rows - 1.
    int rows;
    /// The height of the traced point while the skeleton stands, and once it has sunk.
    float restHeight, sunkHeight;
    /// The sinking runs from frame sinkStart to frame sinkEnd.
    int sinkStart, sinkEnd;
    /// The frames of the blows (at most two ranges; first > last for none).
    int strikeFirst[2], strikeLast[2];
    /// How far forward the point reaches at the middle of a blow.
    float reach;
    /// The scale on every axis during a blow (1 elsewhere).
    float strikeScale;
};

/// The rule: row f holds the time f and the centre (0, y, z) with
/// - y = restHeight up to frame sinkStart, then falling in a straight line
///   to sunkHeight at frame sinkEnd, and sunkHeight from there to the end;
/// - z = reach × sin(π (f − first) / (last − first)) on the frames first to
///   last of a blow, else 0;
/// and the scale (strikeScale, strikeScale, strikeScale) on the frames of a
/// blow, else (1, 1, 1).
SSkeletonAttackTable BuildSkeletonAttackTable(const SSkeletonTableShape& shape);

/// The shapes of the three models' tables.
const SSkeletonTableShape& SkeletonDefenderTableShape();
const SSkeletonTableShape& SkeletonRogueTableShape();
const SSkeletonTableShape& SkeletonSworderTableShape();

/// 1391 rows, frames 0 to 1390.
const SSkeletonAttackTable& Enemy_SkeletonDefender_ATTACK();
/// 1281 rows each, frames 0 to 1280.
const SSkeletonAttackTable& Enemy_SkeletonRogue_ATTACK();
const SSkeletonAttackTable& Enemy_SkeletonSworder_ATTACK();
