#pragma once

namespace zoz {
namespace scene {

/// How a mesh buffer's data should be kept in GL buffer objects.
enum E_HARDWARE_MAPPING {
    /// Never mapped to hardware buffers.
    EHM_NEVER = 0,
    EHM_STATIC = 1,
    EHM_DYNAMIC = 2,
    EHM_STREAM = 3
};

/// Which of a mesh buffer's data a hint or a change mark applies to.
enum E_BUFFER_TYPE {
    EBT_NONE = 0,
    EBT_VERTEX = 1,
    EBT_INDEX = 2,
    EBT_VERTEX_AND_INDEX = 3
};

} // namespace scene
} // namespace zoz
