#pragma once

namespace zoz {
namespace video {

enum E_INDEX_TYPE {
    EIT_16BIT = 0,
    EIT_32BIT = 1
};

} // namespace video
} // namespace zoz
