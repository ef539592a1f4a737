// The sample bundle's sprites 0-21 and the iris mask. Each frame the screens
// draw is laid out by BundleScreens: its pieces are drawn from simple shapes
// and DejaVu text into the sprite's texture, one module per distinct piece,
// and placed by the frame's module offsets where the game shows them. Frames
// no screen draws are empty; an animation shows the frames BundleScreens
// names for it, or an empty frame, four ticks of two each.

#include "BundleArt.h"
#include "BundleParts.h"
#include "BundleScreens.h"
#include "SpriteWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace {

using bundlescreens::Look;
using bundlescreens::Piece;
using fixtures::Rgba8;

// Indexed by sprite id, so the order is fixed: writeSprite turns id 16 into
// "Sprites/language.bsprite" and "Sprites/language.tga". The loop in writeSprites runs over the
// same 22 ids.
const char* const kNames[22] = {
    "menu",  "hint",   "ray_mm", "splash", "street",      "level",       "mist",   "wind",
    "menu1", "level_a", "level_b", "qte",  "attack_fail", "curtain",     "HUD1",   "HUD2",
    "language", "minigame", "achievement", "moregame", "helix", "tk_title",
};

// ---- drawing the looks ----------------------------------------------------

/// Sets the pixels of (x, y, w, h) for which `inside` (taking the pixel's
/// centre relative to the box) holds.
template <class F>
void shape(bundleart::Canvas& c, int x, int y, int w, int h, Rgba8 colour, F inside)
{
    // A pixel is tested at its centre, hence the added half. A zero or negative width or height
    // makes the loops run no times, so nothing is painted.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (inside(i + 0.5f, j + 0.5f))
                c.fill(x + i, y + j, 1, 1, colour);
}

void roundRect(bundleart::Canvas& c, int x, int y, int w, int h, float radius, Rgba8 colour)
{
    // dx and dy measure how far the pixel lies beyond the box shrunk by `radius`, and are zero
    // between the corners. With radius 10, the corner pixel gives 9.5 and 9.5, and 180.5 > 100
    // leaves it out; the middle of an edge gives 9.5 and 0, and 90.25 is painted.
    shape(c, x, y, w, h, colour, [&](float px, float py) {
        const float dx = std::max({ radius - px, px - (w - radius), 0.f });
        const float dy = std::max({ radius - py, py - (h - radius), 0.f });
        return dx * dx + dy * dy <= radius * radius;
    });
}

void disc(bundleart::Canvas& c, float cx, float cy, float r, Rgba8 colour)
{
    // The box starts at a whole pixel at or left of the disc, so it needs one pixel more than the
    // diameter to reach the far edge. For cx 10.5 and r 3 it starts at 7 and is 7 wide, covering
    // the span 7.5 to 13.5.
    const int x0 = int(std::floor(cx - r)), y0 = int(std::floor(cy - r));
    const int size = int(std::ceil(2 * r)) + 1;
    // `shape` passes positions relative to the box, so x0 and y0 are added back before the centre
    // is subtracted.
    shape(c, x0, y0, size, size, colour, [&](float px, float py) {
        const float dx = x0 + px - cx, dy = y0 + py - cy;
        return dx * dx + dy * dy <= r * r;
    });
}

/// A filled triangle.
void triangle(bundleart::Canvas& c, float ax, float ay, float bx, float by, float qx, float qy, Rgba8 colour)
{
    const int x0 = int(std::floor(std::min({ ax, bx, qx }))), x1 = int(std::ceil(std::max({ ax, bx, qx })));
    const int y0 = int(std::floor(std::min({ ay, by, qy }))), y1 = int(std::ceil(std::max({ ay, by, qy })));
    // The sign of this cross product tells on which side of the line from point 0 to point 1 the
    // pixel lies; zero is on the line.
    auto edge = [](float x0, float y0, float x1, float y1, float px, float py) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    shape(c, x0, y0, x1 - x0, y1 - y0, colour, [&](float px, float py) {
        px += x0;
        py += y0;
        const float e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, qx, qy, px, py), e2 = edge(qx, qy, ax, ay, px, py);
        // Either sign is accepted because callers give corners in both turning orders: the left
        // and right arrows are mirror images. Pixels exactly on an edge count as inside.
        return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
    });
}

int textWidth(const std::string& s, float size, bool bold)
{
    // Adds up advances byte by byte, so a multi-byte character counts as several. The unsigned
    // loop variable keeps bytes above 127 from becoming negative character codes.
    int w = 0;
    for (unsigned char ch : s)
        w += bundleart::advance(ch, size, bold);
    return w;
}

/// Text centred in a box, with a dark (or light) outline so that it reads on any ground.
void label(bundleart::Canvas& c, const std::string& s, int x, int y, int w, int h, Rgba8 colour, Rgba8 outline,
           float maxSize = 40)
{
    if (s.empty())
        return;
    // Starts at 80% of the box height or maxSize, whichever is less, and steps down until the text
    // leaves four pixels of width free. A box 20 high with maxSize 22 starts at 16. Shrinking
    // stops once the size is 6 or less, so a very long word may still overhang, equally on both
    // sides.
    float size = std::min(maxSize, h * 0.8f);
    while (size > 6 && textWidth(s, size, true) > w - 4)
        size -= 1;
    const int tw = textWidth(s, size, true);
    const int tx = x + (w - tw) / 2;
    const int ty = y + (h - bundleart::lineHeight(size, true)) / 2;
    // The outline is the same text drawn eight times, one pixel off in each direction. The
    // coloured text must follow, or the outline would cover it.
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
            if (ox || oy)
                c.text(s, tx + ox, ty + oy, size, outline, true);
    c.text(s, tx, ty, size, colour, true);
}

// The fourth number is alpha. kInk and kLight serve as a pair, one as the text or symbol and the
// other as its outline or ground, and swap roles with the brightness of the ground.
const Rgba8 kParchment{ 238, 222, 176, 230 };
const Rgba8 kRim{ 110, 70, 30, 255 };
const Rgba8 kGold{ 255, 196, 64, 255 };
const Rgba8 kDark{ 18, 26, 48, 205 };
const Rgba8 kLight{ 250, 236, 190, 255 };
const Rgba8 kInk{ 40, 24, 8, 255 };

void plate(bundleart::Canvas& c, const Piece& p, int x, int y, Rgba8 fill)
{
    // The rim is a full-size rectangle that the inset fill then covers, leaving two pixels
    // showing. The radius follows the height up to a cap: a plate 24 high gets 8, one 60 high gets
    // 10.
    roundRect(c, x, y, p.w, p.h, std::min(10.f, p.h / 3.f), kRim);
    roundRect(c, x + 2, y + 2, p.w - 4, p.h - 4, std::min(8.f, p.h / 3.f), fill);
    label(c, p.label, x + 2, y + 2, p.w - 4, p.h - 4, kInk, kLight, 22);
}

void arrow(bundleart::Canvas& c, const Piece& p, int x, int y, int dir, bool lit)
{
    roundRect(c, x, y, p.w, p.h, std::min(p.w, p.h) / 3.f, lit ? kGold : Rgba8{ 40, 50, 80, 220 });
    // Everything scales with the shorter side, so the head stays inside an oblong button. For 40 x
    // 40, r is 12.8: the tip lies 12.8 from the centre and the base about 9 on the other side.
    const float cx = x + p.w / 2.f, cy = y + p.h / 2.f, r = std::min(p.w, p.h) * 0.32f;
    const Rgba8 head = lit ? kInk : kLight;
    switch (dir) {
    case 0: triangle(c, cx - r, cy, cx + r * 0.7f, cy - r, cx + r * 0.7f, cy + r, head); break; // left
    case 1: triangle(c, cx + r, cy, cx - r * 0.7f, cy - r, cx - r * 0.7f, cy + r, head); break; // right
    default: triangle(c, cx, cy - r, cx - r, cy + r * 0.7f, cx + r, cy + r * 0.7f, head); break; // up
    }
}

void heart(bundleart::Canvas& c, int x, int y, int w, int h, Rgba8 left, Rgba8 right)
{
    const float r = w / 4.f;
    // Each pass draws a whole heart in one colour on a scratch canvas and copies only its own
    // half, which gives a straight split down the middle. For w 20, the lobes have radius 5 at
    // columns 5 and 15; columns 0-9 come from the first pass and 10-19 from the second.
    for (int side = 0; side < 2; ++side) {
        const Rgba8 colour = side ? right : left;
        bundleart::Canvas half(w, h);
        disc(half, r, r, r, colour);
        disc(half, 3 * r, r, r, colour);
        triangle(half, 0.2f, r * 1.3f, w - 0.2f, r * 1.3f, w / 2.f, float(h), colour);
        // Pixels with zero alpha are skipped, so whatever already lies around the heart on `c` is
        // kept.
        for (int j = 0; j < h; ++j)
            for (int i = side ? w / 2 : 0; i < (side ? w : w / 2); ++i)
                if (half.pixels[size_t(j * w + i)].a)
                    c.fill(x + i, y + j, 1, 1, half.pixels[size_t(j * w + i)]);
    }
}

// Here x and y are the piece's place in the texture; p.x and p.y are screen positions and must not
// be used for drawing.
void draw(bundleart::Canvas& c, const Piece& p, int x, int y)
{
    const float cx = x + p.w / 2.f, cy = y + p.h / 2.f, r = std::min(p.w, p.h) / 2.f;
    switch (p.look) {
    // writeSprite stores filled rectangles as coloured modules and never queues them for the
    // texture, so there is nothing to draw.
    case Look::Fill:
        break;
    // The two text lines sit at fixed distances from the top, so the look suits a piece of about
    // full screen height. They are centred by measured width, unlike `label`, which would shrink
    // them to fit.
    case Look::Card: {
        c.fill(x, y, p.w, p.h, { 20, 40, 70, 255 });
        c.frame(x + 8, y + 8, p.w - 16, p.h - 16, { 230, 200, 120, 255 });
        const std::string title = "THORSK";
        c.text(title, x + (p.w - textWidth(title, 64, true)) / 2, y + 110, 64, { 240, 210, 130, 255 }, true);
        c.text(p.label, x + (p.w - textWidth(p.label, 16, false)) / 2, y + 200, 16, { 200, 200, 220, 255 });
        break;
    }
    case Look::Picture:
        // One-pixel rows blend from (30, 40, 110) at the top towards brown: with a height of 320
        // the last row is (119, 99, 61).
        for (int j = 0; j < p.h; ++j)
            c.fill(x, y + j, p.w, 1, { uint8_t(30 + j * 90 / p.h), uint8_t(40 + j * 60 / p.h), uint8_t(110 - j * 50 / p.h), 255 });
        disc(c, x + 390.f, y + 70.f, 26, { 250, 230, 170, 255 });
        for (int i = 0; i < p.w; ++i) {
            // Two rows of parabolic hills repeat every 160 and 200 columns, and the higher one
            // wins in each column. At i = 80, a is 60 and b is 30, so in a picture 320 high the
            // ground starts at row 220.
            const int a = 60 - ((i % 160) - 80) * ((i % 160) - 80) / 110;
            const int b = 40 - (((i + 70) % 200) - 100) * (((i + 70) % 200) - 100) / 250;
            const int top = p.h - 40 - std::max(a, b);
            c.fill(x + i, y + top, 1, p.h - top, { 30, 70, 40, 255 });
        }
        break;
    case Look::Logo:
        label(c, p.label, x, y, p.w, p.h, { 250, 214, 120, 255 }, { 60, 30, 10, 255 }, 72);
        break;
    case Look::Panel:
        roundRect(c, x, y, p.w, p.h, 10, { 200, 170, 100, 230 });
        roundRect(c, x + 3, y + 3, p.w - 6, p.h - 6, 8, kDark);
        break;
    case Look::Banner:
        roundRect(c, x, y, p.w, p.h, 8, kDark);
        c.fill(x + 6, y + p.h - 4, p.w - 12, 2, { 200, 170, 100, 230 });
        break;
    case Look::Dialogue:
        roundRect(c, x, y, p.w, p.h, 10, { 90, 50, 140, 245 });
        roundRect(c, x + 3, y + 3, p.w - 6, p.h - 6, 8, { 200, 176, 234, 240 });
        break;
    case Look::Plate: plate(c, p, x, y, kParchment); break;
    case Look::PlateLit: plate(c, p, x, y, { 176, 72, 28, 240 }); break;
    case Look::Back:
    case Look::BackLit:
    case Look::ArrowLeft:
    case Look::ArrowLeftLit:
        // Back and ArrowLeft share one drawing; only the two Lit looks choose the highlighted
        // colours.
        arrow(c, p, x, y, 0, p.look == Look::BackLit || p.look == Look::ArrowLeftLit);
        break;
    case Look::ArrowRight:
    case Look::ArrowRightLit: arrow(c, p, x, y, 1, p.look == Look::ArrowRightLit); break;
    case Look::ArrowUp:
    case Look::ArrowUpLit: arrow(c, p, x, y, 2, p.look == Look::ArrowUpLit); break;
    case Look::Disc:
        disc(c, cx, cy, r, { 200, 210, 230, 90 });
        disc(c, cx, cy, r - 3, { 40, 50, 80, 110 });
        disc(c, cx, cy, r * 0.25f, { 200, 210, 230, 120 });
        // The word sits in a strip along the bottom of the disc; `label` returns at once when the
        // piece has none.
        label(c, p.label, x, y + p.h - 20, p.w, 16, { 230, 230, 240, 200 }, { 20, 20, 30, 160 }, 12);
        break;
    case Look::Dot: disc(c, cx, cy, r, { 255, 220, 90, 220 }); break;
    case Look::Knob:
    case Look::KnobLit:
        // The lit knob is the same size, but its outer disc becomes a translucent halo six pixels
        // wide in place of the three-pixel dark rim.
        disc(c, cx, cy, r, p.look == Look::KnobLit ? Rgba8{ 255, 220, 90, 160 } : Rgba8{ 90, 60, 30, 255 });
        disc(c, cx, cy, r - (p.look == Look::KnobLit ? 6 : 3), { 220, 200, 150, 255 });
        break;
    case Look::Bar:
        // A radius of half the height turns the ends into half circles. The inner radius shrinks
        // by the same two pixels as the inset, keeping the rim even.
        roundRect(c, x, y, p.w, p.h, p.h / 2.f, kRim);
        roundRect(c, x + 2, y + 2, p.w - 4, p.h - 4, p.h / 2.f - 2, { 80, 60, 40, 255 });
        break;
    case Look::Button:
    case Look::ButtonLit:
    case Look::ButtonOff: {
        const Rgba8 body = p.look == Look::ButtonLit ? kGold : p.look == Look::ButtonOff ? Rgba8{ 90, 90, 90, 150 } : Rgba8{ 40, 90, 160, 210 };
        disc(c, cx, cy, r, { 250, 236, 190, 220 });
        disc(c, cx, cy, r - 3, body);
        label(c, p.label, x + 4, y, p.w - 8, p.h, kLight, kInk, 16);
        break;
    }
    case Look::Heart: heart(c, x, y, p.w, p.h, { 220, 30, 40, 255 }, { 220, 30, 40, 255 }); break;
    case Look::HeartHalf: heart(c, x, y, p.w, p.h, { 220, 30, 40, 255 }, { 90, 90, 100, 200 }); break;
    case Look::Coin:
        disc(c, cx, cy, r, { 150, 100, 10, 255 });
        disc(c, cx, cy, r - 2, kGold);
        disc(c, cx, cy, r * 0.45f, { 230, 170, 40, 255 });
        break;
    case Look::Pause:
    case Look::PauseLit:
        disc(c, cx, cy, r, p.look == Look::PauseLit ? kGold : Rgba8{ 40, 50, 80, 210 });
        // The bars span 0.4r to 0.12r on either side of the centre, so the gap between them is
        // 0.24r.
        c.fill(int(cx - r * 0.4f), int(cy - r * 0.45f), int(r * 0.28f), int(r * 0.9f), kLight);
        c.fill(int(cx + r * 0.12f), int(cy - r * 0.45f), int(r * 0.28f), int(r * 0.9f), kLight);
        break;
    case Look::Music:
    case Look::MusicLit:
        disc(c, cx, cy, r, p.look == Look::MusicLit ? kGold : Rgba8{ 40, 50, 80, 210 });
        disc(c, cx - r * 0.2f, cy + r * 0.3f, r * 0.25f, kLight);
        // The stem stands just left of the centre, inside the note head's right edge, and runs
        // down to the height of the head's centre so the two join.
        c.fill(int(cx - r * 0.2f + r * 0.15f), int(cy - r * 0.5f), 3, int(r * 0.8f), kLight);
        c.fill(int(cx - r * 0.2f + r * 0.15f), int(cy - r * 0.5f), int(r * 0.4f), 3, kLight);
        break;
    case Look::Portrait:
        disc(c, cx, cy, r, { 250, 236, 190, 255 });
        disc(c, cx, cy, r - 2, { 230, 170, 120, 255 });
        disc(c, cx - r * 0.35f, cy - r * 0.1f, r * 0.12f, kInk);
        disc(c, cx + r * 0.35f, cy - r * 0.1f, r * 0.12f, kInk);
        c.fill(int(cx - r * 0.3f), int(cy + r * 0.35f), int(r * 0.6f), 2, kInk);
        break;
    case Look::Glyph: label(c, p.label, x, y, p.w, p.h, kLight, kInk, 20); break;
    case Look::Flag: {
        // The label's first character rotates the stripe order so that tiles differ: 'E' (69)
        // starts with blue, 'F' (70) with white. Labels must start with a plain ASCII character,
        // since the value is used as an array index.
        const Rgba8 stripes[3] = { { 40, 80, 160, 255 }, { 240, 240, 240, 255 }, { 200, 40, 40, 255 } };
        for (int s = 0; s < 3; ++s)
            c.fill(x + s * p.w / 3, y, p.w / 3 + 1, p.h, stripes[(s + p.label[0]) % 3]);
        c.frame(x, y, p.w, p.h, kInk);
        label(c, p.label, x, y, p.w, p.h, kLight, kInk, 18);
        break;
    }
    case Look::Mark:
        triangle(c, x + 2.f, cy, x + p.w * 0.4f, float(y + p.h - 2), x + p.w * 0.4f, cy + 3, { 60, 200, 60, 255 });
        triangle(c, x + p.w * 0.3f, float(y + p.h - 2), x + p.w - 2.f, y + 2.f, x + p.w * 0.45f, cy + 4, { 60, 200, 60, 255 });
        break;
    case Look::Lock:
        roundRect(c, x + p.w / 6, y + p.h / 10, p.w * 2 / 3, p.h / 2, p.w / 4.f, { 200, 200, 210, 255 });
        roundRect(c, x + p.w / 6 + 8, y + p.h / 10 + 8, p.w * 2 / 3 - 16, p.h / 2, p.w / 6.f, { 0, 0, 0, 0 });
        // The body comes after the shackle because it has to cover the shackle's lower end.
        roundRect(c, x, y + p.h * 2 / 5, p.w, p.h * 3 / 5, 8, { 210, 160, 40, 255 });
        disc(c, cx, y + p.h * 0.7f, p.w / 10.f, kInk);
        break;
    case Look::Ring:
        // Eight dots run clockwise from the right, their alpha rising from 60 to 228, which gives
        // the ring a fading tail.
        for (int k = 0; k < 8; ++k) {
            const float a = k * 3.14159265f / 4;
            disc(c, cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f, r * 0.2f,
                 { 255, 255, 255, uint8_t(60 + k * 24) });
        }
        break;
    case Look::Trophy:
        disc(c, cx, cy, r, { 150, 100, 10, 255 });
        disc(c, cx, cy, r - 4, kGold);
        label(c, p.label, x + 10, y + 10, p.w - 20, p.h - 20, kInk, kLight, 30);
        break;
    }
}

// ---- packing the pieces into a sprite ---------------------------------------

struct Packer {
    // Fills the texture in rows from left to right. `width` must be final before the first call of
    // `place`, since earlier positions are not revised.
    int width;
    int x = 0, y = 0, row = 0;
    /// The top-left corner of a w x h box, with a pixel of space around it.
    std::pair<int, int> place(int w, int h)
    {
        // A box that does not fit starts a new row below the tallest box of the current one. With
        // width 512, a 300 x 40 box goes to (0, 0) and a 250 x 30 box then to (0, 41). A box
        // exactly as wide as the texture also fails this test, but fits at the start of a row.
        if (x + w + 1 > width) {
            x = 0;
            y += row;
            row = 0;
        }
        const std::pair<int, int> at{ x, y };
        x += w + 1;
        row = std::max(row, h + 1);
        return at;
    }
    // Includes the row still being filled, so it is the needed texture height only after the last
    // `place`.
    int height() const { return y + row; }
};

void writeSprite(BundleArchives& bundle, int id)
{
    const std::vector<bundlescreens::FrameArt>& art = bundlescreens::frames(id);
    int frameCount = bundlescreens::frameCount(id);
    // The table may name a frame beyond the stated count, so the count grows to include it. With a
    // count of 10 and a highest frame of 12 it becomes 13, and frame 13 is the extra empty one.
    for (const bundlescreens::FrameArt& f : art)
        frameCount = std::max(frameCount, f.frame + 1);
    const int empty = frameCount; // the frame the other animations show

    // Each distinct textured piece is one module; filled rectangles are modules of their own.
    using Key = std::tuple<int, int, int, std::string, unsigned>;
    std::map<Key, int> moduleOf;
    // Drawing waits until all pieces are placed, because the canvas height is not known before.
    std::vector<std::pair<Piece, std::pair<int, int>>> drawn; // piece and its place in the texture
    fixtures::SpriteDesc desc;
    desc.animCountByte = true;
    desc.frames.resize(size_t(frameCount + 1));
    Packer packer{ 1024 };
    bool wide = false;
    for (const bundlescreens::FrameArt& f : art)
        for (const Piece& p : f.pieces)
            wide = wide || p.w > 512;
    // One piece wider than 512 makes the whole texture 1024 wide; filled rectangles count here
    // too, though they take no room in it.
    packer.width = wide ? 1024 : 512;
    for (const bundlescreens::FrameArt& f : art) {
        for (const Piece& p : f.pieces) {
            // The position is left out of the key, so a button shown at several places or in
            // several frames is drawn once and only its offsets differ.
            const Key key{ int(p.look), p.w, p.h, p.label, p.colour };
            auto it = moduleOf.find(key);
            if (it == moduleOf.end()) {
                fixtures::SpriteModule m;
                if (p.look == Look::Fill) {
                    m.kind = 0xFE;
                    m.w = p.w;
                    m.h = p.h;
                    // The file keeps red, green and blue in that byte order.
                    m.color = ((p.colour >> 16) & 0xFF) | (p.colour & 0xFF00) | ((p.colour & 0xFF) << 16);
                } else {
                    const std::pair<int, int> at = packer.place(p.w, p.h);
                    m = { 0, 0, at.first, at.second, p.w, p.h };
                    drawn.push_back({ p, at });
                }
                // The module's index is the list's size before the push, so this line must stay
                // ahead of push_back. Modules are numbered by first use, which makes the order of
                // the table's frames and pieces significant.
                it = moduleOf.emplace(key, int(desc.modules.size())).first;
                desc.modules.push_back(m);
            }
            fixtures::SpriteFModule r;
            r.index = it->second;
            // Offsets undo the paint point: a piece at screen (10, 280) in a frame painted at (0,
            // 320) gets (10, -40).
            r.dx = p.x - f.ax;
            r.dy = p.y - f.ay;
            desc.frames[size_t(f.frame)].modules.push_back(r);
        }
    }
    // The language sheet's modules 0-7 are its tiles, which the options list paints by module.
    bundleart::Canvas atlas(packer.width, std::max(packer.height(), 8));
    for (const auto& [piece, at] : drawn)
        draw(atlas, piece, at.first, at.second);

    // If an animation is listed twice, the later entry replaces the earlier. Entries at or beyond
    // animCount are ignored by the loop below.
    std::map<int, std::vector<int>> shown;
    for (const bundlescreens::AnimArt& a : bundlescreens::anims(id))
        shown[a.anim] = a.frames;
    for (int a = 0; a < bundlescreens::animCount(id); ++a) {
        fixtures::SpriteAnim anim;
        const auto it = shown.find(a);
        for (int k = 0; k < 4; ++k) {
            // Short lists repeat to fill the four steps: {5, 6} plays 5, 6, 5, 6, and frames after
            // the fourth are not used. A listed animation needs at least one frame, or the
            // remainder would divide by zero.
            const int frame = it == shown.end() ? empty : it->second[size_t(k) % it->second.size()];
            anim.frames.push_back({ frame, 2, 0, 0, 0 });
        }
        desc.anims.push_back(anim);
    }
    const std::string base = std::string("Sprites/") + kNames[id];
    bundle.add("sprite.bar", base + ".bsprite", bundleart::bytesToString(fixtures::makeSprite(desc)));
    bundle.add("sprite.bar", base + ".tga", bundleart::bytesToString(atlas.tga()));
}

// The iris mask: black with a transparent disc.
void writeIrisMask(BundleArchives& bundle)
{
    const int n = 64;
    bundleart::Canvas mask(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = x + 0.5f - n / 2.f;
            const float dy = y + 0.5f - n / 2.f;
            // The circle touches all four sides. At the middle of the top edge the squared
            // distance is 992.5, under 1024, so the pixel is transparent; a corner pixel has
            // 1984.5 and stays black.
            const bool inside = dx * dx + dy * dy < (n / 2.f) * (n / 2.f);
            mask.pixels[size_t(y * n + x)] = {0, 0, 0, uint8_t(inside ? 0 : 255)};
        }
    }
    bundle.add("sprite.bar", "Sprites/s.tga", bundleart::bytesToString(mask.tga()));
}

bool writeSprites(BundleArchives& bundle)
{
    // Checked before anything is added, so without fonts the part reports failure and leaves no
    // partial set of sprites in the bundle.
    if (!bundleart::fontsAvailable())
        return false;
    for (int id = 0; id < 22; ++id)
        writeSprite(bundle, id);
    writeIrisMask(bundle);
    return true;
}

// Constructing this namespace-scope object hands over the part's name and function during static
// initialisation, so nothing in this file calls writeSprites directly.
RegisterBundlePart part("sprites", &writeSprites);

} // namespace
