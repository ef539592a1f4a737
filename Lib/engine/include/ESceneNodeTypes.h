#pragma once

#include "zozTypes.h"

namespace zoz {
namespace scene {

/// Packs four ASCII characters into 32 bits, the first in the lowest byte.
#define MAKE_ZOZ_ID(c0, c1, c2, c3) \
    ((zoz::u32)(zoz::u8)(c0) | ((zoz::u32)(zoz::u8)(c1) << 8) | \
     ((zoz::u32)(zoz::u8)(c2) << 16) | ((zoz::u32)(zoz::u8)(c3) << 24))

/// Type codes of scene nodes: four characters packed by MAKE_ZOZ_ID.
enum ESCENE_NODE_TYPE {
    ESNT_SCENE_MANAGER = MAKE_ZOZ_ID('s', 'm', 'g', 'r'),
    ESNT_CUBE = MAKE_ZOZ_ID('c', 'u', 'b', 'e'),
    ESNT_SPHERE = MAKE_ZOZ_ID('s', 'p', 'h', 'r'),
    ESNT_TEXT = MAKE_ZOZ_ID('t', 'e', 'x', 't'),
    ESNT_WATER_SURFACE = MAKE_ZOZ_ID('w', 'a', 't', 'r'),
    ESNT_TERRAIN = MAKE_ZOZ_ID('t', 'e', 'r', 'r'),
    ESNT_SKY_BOX = MAKE_ZOZ_ID('s', 'k', 'y', '_'),
    ESNT_SKY_DOME = MAKE_ZOZ_ID('s', 'k', 'y', 'd'),
    ESNT_SHADOW_VOLUME = MAKE_ZOZ_ID('s', 'h', 'd', 'w'),
    ESNT_OCT_TREE = MAKE_ZOZ_ID('o', 'c', 't', 't'),
    ESNT_MESH = MAKE_ZOZ_ID('m', 'e', 's', 'h'),
    ESNT_LIGHT = MAKE_ZOZ_ID('l', 'g', 'h', 't'),
    ESNT_EMPTY = MAKE_ZOZ_ID('e', 'm', 't', 'y'),
    ESNT_DUMMY_TRANSFORMATION = MAKE_ZOZ_ID('d', 'm', 'm', 'y'),
    ESNT_CAMERA = MAKE_ZOZ_ID('c', 'a', 'm', '_'),
    ESNT_CAMERA_TARGET_TRACKER = MAKE_ZOZ_ID('c', 'a', 'm', 'T'),
    ESNT_BILLBOARD = MAKE_ZOZ_ID('b', 'i', 'l', 'l'),
    ESNT_ANIMATED_MESH = MAKE_ZOZ_ID('a', 'm', 's', 'h'),
    ESNT_PARTICLE_SYSTEM = MAKE_ZOZ_ID('p', 't', 'c', 'l'),
    ESNT_Q3SHADER_SCENE_NODE = MAKE_ZOZ_ID('q', '3', 's', 'h'),
    ESNT_VOLUME_LIGHT = MAKE_ZOZ_ID('v', 'o', 'l', 'l'),
    ESNT_CAMERA_MAYA = MAKE_ZOZ_ID('c', 'a', 'm', 'M'),
    ESNT_CAMERA_FPS = MAKE_ZOZ_ID('c', 'a', 'm', 'F'),
    /// A node whose type is not known.
    ESNT_UNKNOWN = MAKE_ZOZ_ID('u', 'n', 'k', 'n'),
    /// Wildcard of the type lookups: matches every node.
    ESNT_ANY = MAKE_ZOZ_ID('a', 'n', 'y', '_')
};

} // namespace scene
} // namespace zoz
