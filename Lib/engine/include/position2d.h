#pragma once

// A 2D position (X, Y): the same type as vector2d.

#include "vector2d.h"

namespace zoz {
namespace core {

template <class T>
using position2d = vector2d<T>;

typedef position2d<f32> position2df;
typedef position2d<s32> position2di;

} // namespace core
} // namespace zoz
