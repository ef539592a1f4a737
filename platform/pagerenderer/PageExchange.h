#pragma once

// What the web view and the page renderer exchange: the request (a page, its
// address and the view's size) and the answer (the page's picture, its
// words, its links and where they are drawn), with their bytes and readers,
// and the limits both ends hold them to.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// A box of a laid-out page, in pixels from its top left corner.
struct PageBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PageLink {
    /// The address, resolved against the page's base.
    std::string url;
    /// Where it can be tapped: boxes over where it is drawn on the picture;
    /// then bounds of where it lies beyond the picture, which no tap reaches.
    std::vector<PageBox> boxes;
};

/// What a page's render answers.
struct RenderedPage {
    /// The picture: `width` (the view's) by `height` pixels, RGBA, top row
    /// first; the page from its top, as far as it can be scrolled.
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

/// Widest and tallest view a page is laid out for.
const int kMaxPageWidth = 4096;
const int kMaxViewHeight = 2048;
/// The most rows and pixels of a page's picture: the rows a page may be
/// scrolled through (a catalogue of a hundred entries is some 3,300 rows
/// tall), within 32 MB of picture (10 MB at the view's 320 points).
const int kMaxPictureHeight = 8192;
const size_t kMaxPicturePixels = size_t{8} << 20;
/// The rows of a page's picture for a view `width` pixels wide.
int pictureRowsFor(int width);
/// Largest file a page, style sheet or picture may be.
const size_t kMaxPageFileBytes = 8u << 20;
/// Most links an answer holds, most boxes of one link and of all links.
const size_t kMaxPageLinks = 10000;
const size_t kMaxLinkBoxes = 64;
const size_t kMaxPageLinkBoxes = 100000;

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

/// The bytes of a request and of an answer, and their readers; a reader
/// answers false for anything malformed or beyond the limits above.
std::string encodePageRequest(const PageRequest& request);
bool decodePageRequest(std::string_view bytes, PageRequest& request);
std::string encodeRenderedPage(const RenderedPage& page);
/// `width` is the width the page was asked for. An answer whose link
/// addresses hold a control byte is malformed.
bool decodeRenderedPage(std::string_view bytes, int width, RenderedPage& page);

/// An address as a browser reads it from text (a link's attribute, a web
/// reply): the blanks and control bytes at either end stripped, tabs and
/// line breaks anywhere removed, and each space past the host
/// percent-encoded (" http://a/b c\n" gives "http://a/b%20c"); any other
/// control byte stays as it is, for the opener to refuse.
std::string browserAddress(std::string_view text);
/// `relative`, read as browserAddress reads it, resolved against `base`
/// ("file:///a/b.htm" + "c.htm" gives "file:///a/c.htm"), its spaces and
/// control bytes escaped.
std::string resolvePageURL(const std::string& base, const std::string& relative);
/// The path of a "file://" address without its query, or empty; its
/// escapes ("%23" for '#') read as the bytes they stand for.
std::string pageFilePath(const std::string& url);
/// The "file://" address of an absolute path, every byte but letters,
/// digits, '/' and the marks a path part may hold escaped.
std::string fileURLForPath(const std::string& path);

/// Writes all of `data` to `fd`, going on after interruptions; false on an error.
bool writeWhole(int fd, const std::string& data);

} // namespace host
