#pragma once

// Records the GL calls the renderer makes. The test program defines the GL
// entry points below itself; the engine library linked into it calls these,
// which note the call and forward to the real library.

#include <GLES/gl.h>

#include <string>
#include <vector>

namespace testsupport {

struct GLCall {
    std::string Name;
    std::vector<double> Args;
};

class GLCallRecorder {
public:
    /// Starts recording (clears what was recorded before).
    static void start();
    static void stop();
    static const std::vector<GLCall>& calls();
    /// Number of recorded calls of that name.
    static int count(const char* name);
    /// Number of glDrawArrays and glDrawElements calls.
    static int drawCalls();
    /// True when a call of that name with exactly these leading arguments was made.
    static bool called(const char* name, std::vector<double> args);
};

} // namespace testsupport
