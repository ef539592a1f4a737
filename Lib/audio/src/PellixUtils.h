#pragma once

// Loading a sound file into a data object, the decoder chosen by the file's extension.

#include "PellixHandle.h"
#include "DataObj.h"

namespace pellix {

/// 0 streams from the file while playing; 1 copies the file into memory first; 2 decodes it into memory first.
typedef int PellixSouceLoadingFlags;

class PellixUtils {
public:
    /// Streams the file: through the engine's file system when one is set (stream type 2), else the C library.
    static DataHandle LoadDataSourceFromFile(const char* path, int decoderType, int group);
    /// ".wav" loads the same path ending in ".dyx" (type 1), ".ogg" type 2, ".mpc" type 3, in any letter case.
    static DataHandle LoadDataSourceFromFileAutoDetectDecoder(const char* path, int group);
    static DataHandle LoadDataSourceFromFileAutoDetectDecoderEx(const char* path, int group,
                                                                PellixSouceLoadingFlags flags,
                                                                const DataHandleUserData* userData);
};

} // namespace pellix
