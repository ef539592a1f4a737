#pragma once

// The view keeps the handheld's portrait coordinates (320 x 480 points)
// while the player holds the device in landscape. The user sees a 480 x 320
// landscape picture; these functions turn the portrait colour buffer into
// that picture and turn points of the picture back into view points.
//
// Held with the home button on the left, landscape (X, Y) is view point
// (Y, 480 - X); held with it on the right (the picture turned over), view
// point (320 - Y, X).
//
// While a view of the platform's own takes the GL view's place and turns the
// status bar to portrait, the player turns the device upright: the picture is
// then the 320 x 480 view itself, point for point.

#include "HostTypes.h"

#include <cstdint>
#include <vector>

namespace host {

/// A point of the landscape picture (0..480 x 0..320, origin top left) as a
/// point of the portrait view.
CGPoint landscapeToView(CGPoint landscape, UIInterfaceOrientation held);

/// A view point as a point of the landscape picture (the inverse).
CGPoint viewToLandscape(CGPoint view, UIInterfaceOrientation held);

/// Turns a 320 x 480 RGBA buffer read back from GL (bottom row first) into
/// the 480 x 320 RGBA landscape picture (top row first).
std::vector<uint8_t> portraitToLandscape(const uint8_t* portraitRgba, UIInterfaceOrientation held);

/// Only the two landscape orientations are held; anything else counts as
/// home button on the left.
UIInterfaceOrientation heldLandscape(UIInterfaceOrientation orientation);

} // namespace host

namespace host {

/// A point of a window that shows the landscape picture scaled to
/// windowWidth x windowHeight, as a point of the picture.
CGPoint windowToLandscape(float windowX, float windowY, int windowWidth, int windowHeight);

/// Whether the picture is shown upright in portrait (only
/// UIInterfaceOrientationPortrait is; every other value is a landscape hold).
bool isPortrait(UIInterfaceOrientation shown);

/// Size of the picture the user sees: 480 x 320 held in landscape, 320 x 480
/// upright.
CGSize pictureSize(UIInterfaceOrientation shown);

/// A point of the picture shown as a point of the portrait view, and back.
CGPoint pictureToView(CGPoint picture, UIInterfaceOrientation shown);
CGPoint viewToPicture(CGPoint view, UIInterfaceOrientation shown);

/// Turns a 320 x 480 RGBA buffer read back from GL (bottom row first) into
/// the RGBA picture shown (top row first, of pictureSize(shown)).
std::vector<uint8_t> portraitToPicture(const uint8_t* portraitRgba, UIInterfaceOrientation shown);

/// A point of a window that shows the picture scaled to windowWidth x
/// windowHeight, as a point of the picture.
CGPoint windowToPicture(float windowX, float windowY, int windowWidth, int windowHeight,
                        UIInterfaceOrientation shown);

} // namespace host
