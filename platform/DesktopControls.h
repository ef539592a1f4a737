#pragma once

// What a desktop player's keys and game controller press: the places of the
// stage's on-screen controls, read from the game's own layout of them (the
// game pad's direction control and buttons, the HUD's pause button) as it
// stands this frame, so that a control the player has moved is pressed
// where it now is; and the buttons that stand for the pause button where no
// stage is played (the pause menu's back button, a mini-game's pause
// button).

#include "ControlFingers.h"
#include "HostTypes.h"

class CGame;

/// The controls a touch could press now, in points of the picture shown.
/// Outside a stage's play (menus, mini-games, the online screens, loading,
/// cinematics) none but the pause menu's back button once the menu holds
/// still, and a mini-game's pause button while it plays.
host::ControlLayout desktopControlLayout(const CGame* game, host::UIInterfaceOrientation shown);

/// The point of the picture shown at which a touch reaches the game at
/// (x, y) of its 480 x 320 frame, the screen turned over or not: the inverse
/// of the GL view's touch forwarding.
host::CGPoint gamePointToPicture(float x, float y, bool flipped, host::UIInterfaceOrientation shown);
