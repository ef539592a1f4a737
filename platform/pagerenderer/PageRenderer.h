#pragma once

// The page renderer's core: one HTML page parsed, styled, laid out by
// litehtml and drawn once into a picture, with what a web view reads of it
// (its text, its links and where they are drawn, its height). The web view
// runs it in a process of its own (PageRendererMain.cpp) and reads the
// answer it writes (PageExchange.h).

#include "PageExchange.h"

#include <memory>
#include <string>
#include <vector>

/// The font type of the glyph rasteriser the pages and labels draw with.
struct stbtt_fontinfo;

namespace host {

/// A page laid out, to be drawn: the renderer's two steps apart.
class LaidOutPage {
public:
    ~LaidOutPage();
    /// Null, with the reason, for a page refused before or during its layout.
    static std::unique_ptr<LaidOutPage> layOut(const PageRequest& request, std::string& error);
    int contentHeight() const;
    /// Draws the top `width` x `height` pixels of the page into `rgba` (white
    /// first); false, with the reason, when the page's processor budget ran
    /// out on the way or the layout failed.
    bool draw(std::vector<uint8_t>& rgba, int width, int height, std::string& error) const;

private:
    friend bool layOutPage(const PageRequest& request, RenderedPage& page, std::string& error);
    LaidOutPage();
    struct Layout;
    std::unique_ptr<Layout> m_layout;
};

/// Lays `request`'s page out and draws it, as far down as it can be scrolled.
/// Files are read only from the folder of a "file://" page and below it.
/// False, with the reason, for a page refused or failed.
bool layOutPage(const PageRequest& request, RenderedPage& page, std::string& error);

/// A table cell's span as HTML reads its colspan (`rows` false) or rowspan.
int htmlCellSpan(const char* value, bool rows);
const int kMaxColSpan = 1000;
const int kMaxRowSpan = 65534;

/// The system font's file, read once; empty when it cannot be read.
extern const char* const kSystemFontPath;
const std::vector<unsigned char>& systemFontBytes();
/// The system font (the pages' and the labels'), read once; null when it cannot be read.
const stbtt_fontinfo* systemFontInfo();
/// Reads the font pages are drawn in, once; false when it cannot be read.
bool loadPageFont();

} // namespace host
