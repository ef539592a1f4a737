#pragma once

namespace zoz {
namespace video {

/// Platform handles of a driver; all null on the drivers of this engine.
struct SExposedVideoData {
    void* Data[3] = {nullptr, nullptr, nullptr};
};

} // namespace video
} // namespace zoz
