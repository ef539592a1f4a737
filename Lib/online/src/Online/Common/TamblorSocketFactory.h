#pragma once

#include "TamblorSocket.h"

namespace vendrel {

class TamblorSocketFactory {
public:
    /// A new platform socket for `host` and `port` (state idle, no descriptor); the caller owns it.
    static TamblorSocket* GetSocket(char* host, int port, TamblorSocketObserver* observer);
};

} // namespace vendrel
