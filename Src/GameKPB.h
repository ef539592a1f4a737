#pragma once

#include "CHQGameWndSession.h"

// Stand-in: the real promotion session stands for the promotion web view,
// which the GL view opens and, once the view has closed, stops by setting
// the session's stopped flag. This one does the same: nothing of its own.
class GameKPB : public CHQGameWndSession {
};
