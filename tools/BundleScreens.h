#pragma once

// Where the sample sprites' frames land on the 480 x 320 screen. The game
// paints many frames at a corner point of the screen (a full-screen panel at
// (0, 320), a button at the edge) and the art's module offsets carry each
// piece to its place, over the touch region the screen reads. This table
// gives, for every frame the screens draw, the point the game paints it at
// and the pieces it shows in screen coordinates; the sprite writer turns
// them into modules and offsets.

#include <vector>

namespace bundlescreens {

/// What a piece looks like; the sprite writer draws each look.
enum class Look {
    Fill,       ///< an opaque filled rectangle of `colour`
    Picture,    ///< the title's full-screen picture: dusk sky over hills
    Card,       ///< the splash card: the game's name on a dark field
    Logo,       ///< the game's name in large letters
    Panel,      ///< a dark, rimmed backing for a group of controls or text
    Banner,     ///< a dark strip behind a title line
    Dialogue,   ///< the violet window of a cinematic's spoken lines
    Plate,      ///< a light button plate under a menu item
    PlateLit,   ///< the same, highlighted
    Back,       ///< the back button (an arrow pointing left)
    BackLit,
    ArrowLeft,
    ArrowLeftLit,
    ArrowRight,
    ArrowRightLit,
    ArrowUp,
    ArrowUpLit,
    Disc,       ///< the base of the pad or stick
    Dot,        ///< a lit spot on the pad (the direction pressed)
    Knob,       ///< the stick's or a slider's knob
    KnobLit,
    Bar,        ///< a slider's track
    Button,     ///< a round action button with a word on it
    ButtonLit,
    ButtonOff,  ///< an action button that cannot be used now
    Heart,
    HeartHalf,
    Coin,
    Pause,
    PauseLit,
    Music,
    MusicLit,
    Portrait,   ///< the playing character's face
    Glyph,      ///< a word or digit in outlined letters
    Flag,       ///< a language's tile with its code
    Mark,       ///< a tick over the language pressed
    Lock,       ///< a padlock over a game not yet open
    Ring,       ///< the spinning loading ring
    Trophy,     ///< an achievement's badge
};

/// A piece of a frame: a look at a screen rectangle, with its word (buttons,
/// glyphs, flags, cards) or fill colour (0xRRGGBB).
struct Piece {
    Look look;
    int x, y, w, h;
    const char* label = "";
    unsigned colour = 0;
};

/// A frame as a screen draws it: painted at (ax, ay), its pieces where they
/// show on screen.
struct FrameArt {
    int frame;
    int ax, ay;
    std::vector<Piece> pieces;
};

/// An animation whose frames show something (others show an empty frame).
struct AnimArt {
    int anim;
    std::vector<int> frames;
};

/// The frames of one sprite id (0-21) that the screens draw.
const std::vector<FrameArt>& frames(int sprite);
/// The animations of one sprite id that show frames of the table.
const std::vector<AnimArt>& anims(int sprite);
/// How many frames a sprite has (frames beyond the table's are empty).
int frameCount(int sprite);
/// How many animations a sprite has.
int animCount(int sprite);

} // namespace bundlescreens
