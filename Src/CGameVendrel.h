#pragma once

#include "CHQGameWndSession.h"

// Stand-in: the real online hand-off session stands for the online social
// interface, which the GL view drives and, once it is done, stops by setting
// the session's stopped flag. This one does the same: nothing of its own.
class CGameVendrel : public CHQGameWndSession {
};
