// The sample bundle's movies: "logo.m4v", the maker's logo at launch (a gold
// ring closing over a dark field while a chord swells), and "thorsk.m4v", the
// intro (a small hero crossing hills under a moving sun), long enough for its
// first subtitle lines. Also the overlay buttons' image "buttonImage.png".
// The subtitle lines themselves live in the string tables (pack 5).

#include "BundleMovies.h"

#include "BundleArt.h"
#include "BundleParts.h"
#include "MovieWriter.h"
#include "PngJpegFixtures.h"

#include <cmath>
#include <cstdio>

namespace bundlemovies {

namespace {

// The position in the array is the subtitle index, so both language tables must keep the same
// order and all twelve entries. A shorter list would leave null pointers, from which subtitleLine
// cannot build a string.
const char* const kLinesEn[12] = {
    "Long ago, the valley of Thorsk lay quiet under the mountains.",
    "Then the stones began to speak.",
    "The old keepers woke from their long sleep.",
    "One by one, the villages fell silent, and the roads closed.",
    "Only a young smith still climbed the hills each morning.",
    "\"Someone has to go.\"",
    "\"Then it will be me.\"",
    "With a hammer and a rope, he set out towards the peaks.",
    "Beyond the bridge, the first keeper waited.",
    "The wind carried the sound of drums.",
    "Every ruin hid a path, and every path a trap.",
    "His journey begins now.",
};

// These lines contain accented letters and guillemets, so in UTF-8 a line has more bytes than
// characters.
const char* const kLinesFr[12] = {
    "Il y a longtemps, la vallée de Thorsk dormait sous les montagnes.",
    "Puis les pierres se mirent à parler.",
    "Les anciens gardiens s'éveillèrent.",
    "Un à un, les villages se turent et les routes se fermèrent.",
    "Seul un jeune forgeron gravissait encore les collines.",
    "« Il faut que quelqu'un y aille. »",
    "« Alors ce sera moi. »",
    "Avec un marteau et une corde, il partit vers les sommets.",
    "Au-delà du pont, le premier gardien l'attendait.",
    "Le vent portait le son des tambours.",
    "Chaque ruine cachait un chemin, chaque chemin un piège.",
    "Son voyage commence maintenant.",
};

} // namespace

std::string subtitleLine(int language, int index)
{
    // The limit must match the length of both tables; index 12 already gives an empty string
    // instead of a read past the end.
    if (index < 0 || index >= 12)
        return std::string();
    return language == 1 ? kLinesFr[index] : kLinesEn[index];
}

} // namespace bundlemovies

namespace {

// Paints one frame by testing each pixel's distance and angle from the centre. Each pixel is
// written, so nothing of the buffer's earlier content shows through.
void paintLogo(int frame, int width, int height, uint8_t* rgb)
{
    // The ring is closed at frame 72, 3 seconds in at 24 frames a second, and the clamp holds the
    // finished picture for the rest of the 120 frames.
    const double progress = std::min(1.0, frame / 72.0);
    const double cx = width / 2.0, cy = height / 2.0;
    const double radius = height * 0.32;
    const double closed = progress * 2 * M_PI;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are packed without padding, three bytes a pixel, so the buffer needs width *
            // height * 3 bytes.
            uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
            double dx = x - cx, dy = y - cy;
            double d = std::sqrt(dx * dx + dy * dy);
            // Swapping the arguments and negating dy puts angle 0 straight up and makes it grow
            // clockwise, as y points down. The left half comes out negative and is shifted by a
            // full turn below; otherwise it would pass the angle test from the first frame.
            double angle = std::atan2(dx, -dy);
            if (angle < 0)
                angle += 2 * M_PI;
            // At height 160 the radius is 51.2 and the band reaches 8 pixels to either side. At
            // frame 36 the right half of the ring is drawn.
            bool ring = std::fabs(d - radius) < height * 0.05 && angle <= closed;
            bool core = d < radius * 0.45 * progress;
            if (ring || core) {
                p[0] = 230, p[1] = 180, p[2] = 40;
            } else {
                p[0] = 20, p[1] = static_cast<uint8_t>(20 + 20.0 * y / height), p[2] = 50;
            }
        }
    }
}

void paintIntro(int frame, int width, int height, uint8_t* rgb)
{
    // The divisor 144 is the intro's frame count in writeMovies; with another count the sun and
    // hero would stop short or run too far. At width 240 the sun starts at x = 24 and the hero at
    // x = 12.
    const double sunX = width * (0.1 + 0.8 * frame / 144.0);
    const double heroX = width * (0.05 + 0.9 * frame / 144.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
            double hill = height * (0.65 + 0.08 * std::sin(x * 0.05));
            double sx = x - sunX, sy = y - height * 0.2;
            // Takes the hill's height at the hero's centre, not at this pixel's x, so the figure
            // keeps a flat base while it rides the slope.
            double groundTop = height * 0.65 + 0.08 * height * std::sin(heroX * 0.05);
            bool hero = x >= heroX - 4 && x < heroX + 4 && y >= groundTop - 14 && y < groundTop;
            // The hero is tested before the hill so that rising ground beside his centre does not
            // cover his feet.
            if (hero) {
                p[0] = 200, p[1] = 40, p[2] = 30;
            } else if (y >= hill) {
                p[0] = 40, p[1] = 140, p[2] = 50;
            } else if (sx * sx + sy * sy < 100) {
                p[0] = 250, p[1] = 220, p[2] = 90;
            } else {
                p[0] = 90, p[1] = 150, p[2] = 220;
            }
        }
    }
}

bool writeMovies(BundleArchives& bundle)
{
    struct Movie {
        const char* name;
        int width, height, fps, frames, tone;
        // The painters have the timing built in, so a change to a row's frames or fps needs a look
        // at its painter too.
        fixtures::MoviePainter paint;
    } movies[] = {
        {"logo.m4v", 240, 160, 24, 120, 330, &paintLogo},
        {"thorsk.m4v", 240, 160, 12, 144, 220, &paintIntro},
    };
    for (const Movie& m : movies) {
        fixtures::MovieDesc desc;
        desc.width = m.width;
        desc.height = m.height;
        desc.fps = m.fps;
        desc.frames = m.frames;
        desc.toneHz = m.tone;
        desc.paint = m.paint;
        std::string error;
        // Movies are written as files of their own in the bundle's directory, not added to an
        // archive. The first failure ends the part, and a movie finished before it stays on disk.
        if (!fixtures::writeMovie((bundle.dir / m.name).string(), desc, &error)) {
            std::fprintf(stderr, "make_bundle: %s: %s\n", m.name, error.c_str());
            return false;
        }
    }
    // The overlay buttons' image: a rounded dark plate.
    const int w = 70, h = 40;
    fixtures::Bytes samples;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A two-pixel opaque light border surrounds a darker, partly transparent inside (alpha
            // 180 of 255).
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            samples.push_back(edge ? 200 : 40);
            samples.push_back(edge ? 200 : 40);
            samples.push_back(edge ? 200 : 50);
            samples.push_back(edge ? 255 : 180);
        }
    }
    fixtures::PngOptions options;
    // PNG colour type 6 is RGB with alpha, matching the four samples pushed for each pixel.
    options.colorType = 6;
    fixtures::Bytes png = fixtures::makePng(w, h, samples, options);
    std::FILE* f = std::fopen((bundle.dir / "buttonImage.png").string().c_str(), "wb");
    // A short write counts as a failure just like a failed open; the file is closed only if it was
    // opened.
    if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size()) {
        if (f)
            std::fclose(f);
        std::fprintf(stderr, "make_bundle: cannot write buttonImage.png\n");
        return false;
    }
    std::fclose(f);
    return true;
}

RegisterBundlePart part("movies", &writeMovies);

} // namespace
