#pragma once

// The page renderer's core: one HTML page parsed, styled, laid out by
// litehtml and drawn once into a picture, with what a web view reads of it
// (its text, its links and where they are drawn, its height). The web view
// runs it in a process of its own (PageRendererMain.cpp) and reads the
// answer it writes; both ends of that exchange are here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The font type of the glyph rasteriser the pages and labels draw with.
struct stbtt_fontinfo;

namespace host {

/// A box of a laid-out page, in pixels from its top left corner.
struct PageBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// Processor time the parse and layout may take in this thread, in
    /// seconds, past which the page fails as over its budget; 0 for none of
    /// its own (the renderer's process keeps a budget of its own). Not sent.
    double processorSeconds = 0;
};

struct PageLink {
    /// The address, resolved against the page's base.
    std::string url;
    /// Where it is drawn: its line boxes, or its own box.
    std::vector<PageBox> boxes;
};

/// What a page's render answers.
struct RenderedPage {
    /// The picture: `width` (the view's) by `height` pixels, RGBA, top row first.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// The page's words, separated by single spaces.
    std::string text;
    /// Its links in document order.
    std::vector<PageLink> links;
    /// Height of the laid-out page in pixels (may exceed the picture's).
    int contentHeight = 0;
};

/// Widest view a page is laid out for, and the most rows of a page's
/// picture: the view shows the top of a page, and a picture of 4096 x 2048
/// is 32 MB.
const int kMaxPageWidth = 4096;
const int kMaxPictureHeight = 2048;
/// Largest file a page, style sheet or picture may be.
const size_t kMaxPageFileBytes = 8u << 20;

struct PageRequest {
    std::string html;
    /// The page's address, against which its relative addresses resolve.
    std::string base;
    int width = 0;
    int height = 0;
    /// Processor time the parse and layout may take in this thread, in
    /// seconds, past which the page fails as over its budget; 0 for none of
    /// its own (the renderer's process keeps a budget of its own). Not sent.
    double processorSeconds = 0;
};

/// A page laid out, to be drawn: the renderer's two steps apart.
class LaidOutPage {
public:
    ~LaidOutPage();
    /// Null, with the reason, for a page refused before its layout.
    static std::unique_ptr<LaidOutPage> layOut(const PageRequest& request, std::string& error);
    int contentHeight() const;
    /// Draws the top `width` x `height` pixels of the page into `rgba` (white
    /// first); false when the page's processor budget ran out on the way.
    bool draw(std::vector<uint8_t>& rgba, int width, int height) const;

private:
    friend bool layOutPage(const PageRequest& request, RenderedPage& page, std::string& error);
    LaidOutPage();
    struct Layout;
    std::unique_ptr<Layout> m_layout;
};

/// Lays `request`'s page out and draws it. Files are read only from the
/// folder of a "file://" page and below it. False, with the reason, for a
/// page refused before its layout.
bool layOutPage(const PageRequest& request, RenderedPage& page, std::string& error);

/// The bytes of a request and of an answer as the web view and the renderer
/// exchange them, and their readers; a reader answers false for anything
/// malformed or beyond the limits above.
std::string encodePageRequest(const PageRequest& request);
bool decodePageRequest(const std::string& bytes, PageRequest& request);
std::string encodeRenderedPage(const RenderedPage& page);
/// `width` is the width the page was asked for.
bool decodeRenderedPage(const std::string& bytes, int width, RenderedPage& page);

/// `relative` resolved against `base` ("file:///a/b.htm" + "c.htm" gives "file:///a/c.htm").
std::string resolvePageURL(const std::string& base, const std::string& relative);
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
/// Writes all of `data` to `fd`, going on after interruptions; false on an error.
bool writeWhole(int fd, const std::string& data);

/// Reads a plain file of at most kMaxPageFileBytes.
bool readPageFile(const std::string& path, std::string& data);
/// The path of a "file://" address without its query, or empty.
std::string pageFilePath(const std::string& url);

} // namespace host
