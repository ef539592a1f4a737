#pragma once

// Draws the text of the labels laid over the GL view into the GL picture,
// as the system draws its labels over the GL layer: the shown labels below a
// view, in the system font (DejaVu Sans here), through the turns and the
// clipping of the views that hold them.

#include "UIView.h"

#include <cstdint>
#include <vector>

namespace host {

/// Composes the text of every shown, non-empty label below `root` into
/// `rgba` (width x height, top row first, straight alpha, one pixel per
/// point of `root`). Returns false, leaving `rgba` untouched, when no label
/// has text to show.
bool renderLabels(const UIView& root, int width, int height, std::vector<uint8_t>& rgba);

/// Draws the labels below `root` over the bound framebuffer of the current
/// GL ES 1.1 context (portrait, `width` x `height`), leaving the GL state as
/// it found it. Does nothing when no label has text to show.
void drawLabels(const UIView& root, int width, int height);

/// Draws a picture (`width` x `height`, RGBA, top row first, straight
/// alpha) over the whole bound framebuffer, leaving the GL state as it found it.
void drawPicture(const std::vector<uint8_t>& rgba, int width, int height);

} // namespace host
