#include "UIWebView.h"

#include "HostLog.h"
#include "LabelDrawing.h"
#include "NSURLConnection.h"
#include "RunLoop.h"

#include <gumbo.h>
#include <litehtml.h>
#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_script.h>
#include <litehtml/el_style.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>

// Pictures of the pages: PNG and JPEG, decoded by functions private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
// The glyph functions, private to this file as to the labels' (same font data).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>

namespace host {

namespace {

/// Largest file a page, style sheet or picture may be.
const size_t kMaxFileBytes = 8u << 20;
/// Largest picture side in pixels.
const int kMaxImageSide = 4096;

// The elements' default look, before the page's own style sheets.
const char kMasterStyle[] = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article { display: block; }
head, script, style, title, link, meta, base, noscript, template { display: none; }
li { display: list-item; }
body { margin: 8px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1.12em 0; font-weight: bold; }
p, blockquote, ul, ol, dl { margin: 1em 0; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
a:link { color: #0000ee; text-decoration: underline; }
center { text-align: center; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
hr { border: 1px inset; margin: .5em auto; }
pre { white-space: pre; font-family: monospace; }
br { display: block; }
)";

/// True for the attribute names that give a table cell's spans.
bool isSpanName(const char* name)
{
    return name && (strcasecmp(name, "colspan") == 0 || strcasecmp(name, "rowspan") == 0);
}

/// True for an attribute the layout reads as a number and must not take as
/// written: spans, and the number a list starts from.
bool isCheckedName(const char* name)
{
    return isSpanName(name) || (name && strcasecmp(name, "start") == 0);
}

/// Columns that spans of a page's cells may add beyond the cells themselves.
/// The layout keeps a table as a full grid of rows times columns, so one
/// line of cells spanning 1000 columns each followed by a thousand rows
/// would fill gigabytes; spans together add no more than one cell of the
/// widest span could.
const int kSpareColumnsPerPage = UIWebView::kMaxColSpan - 1;

/// Farthest a list's numbering may start from zero: the layout writes a
/// roman number with one letter for every thousand, without end.
const int kMaxListStart = 100000;

/// An integer as HTML reads an attribute's value: leading white space, an
/// optional sign, then digits, whose magnitude saturates at `limit`; false
/// when no digit follows.
bool readHtmlInteger(const char* value, long limit, bool& minus, long& magnitude)
{
    const char* s = value ? value : "";
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f')
        ++s;
    minus = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;
    if (*s < '0' || *s > '9')
        return false;
    magnitude = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        magnitude = std::min(magnitude * 10 + (*s - '0'), limit);
    return true;
}

/// The number a list starts from as HTML reads the value (an integer after
/// white space, 1 when there is none), within the limit.
int listStart(const char* value)
{
    bool minus = false;
    long start = 0;
    if (!readHtmlInteger(value, kMaxListStart, minus, start))
        return 1;
    return static_cast<int>(minus ? -start : start);
}

// An element whose numeric attributes are read as HTML reads them before
// the layout sees them. The layout takes any number a span or a list start
// begins with: a span below one (a leading minus, or zero) makes it reach
// for columns and rows before the table's first, a span of billions builds
// a grid that wide, and a list starting in the billions gets roman numbers
// of millions of letters. Table cells get their spans within 1..1000
// columns (and the page's spare columns) and 1..65534 rows; any other
// element drops spans, which belong to table cells alone though the layout
// reads them from whatever element a style sheet makes a cell.
template <class Element>
class CheckedElement : public Element {
public:
    CheckedElement(const std::shared_ptr<litehtml::document>& doc, bool cell, int* spareColumns)
        : Element(doc), m_cell(cell), m_spareColumns(spareColumns)
    {
    }

    void set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* val) override
    {
        if (!val || !isCheckedName(name)) {
            Element::set_attr(name, val);
        } else if (!isSpanName(name)) {
            Element::set_attr(name, std::to_string(listStart(val)).c_str());
        } else if (m_cell) {
            const bool rows = strcasecmp(name, "rowspan") == 0;
            int span = UIWebView::cellSpan(val, rows);
            if (rows && span == 0) {
                // Zero reaches down to the last row; the layout cuts a span
                // at the table's last row, so the largest span says that.
                span = UIWebView::kMaxRowSpan;
            } else if (!rows) {
                const int extra = std::min(span - 1, *m_spareColumns);
                *m_spareColumns -= extra;
                span = 1 + extra;
            }
            Element::set_attr(name, std::to_string(span).c_str());
        }
    }

private:
    bool m_cell;
    int* m_spareColumns;
};

template <class Element>
std::shared_ptr<litehtml::element> makeChecked(const std::shared_ptr<litehtml::document>& doc, int* spareColumns)
{
    return std::make_shared<CheckedElement<Element>>(doc, false, spareColumns);
}

/// The element a tag makes, of the kind the layout makes for it, with its
/// numbers checked.
std::shared_ptr<litehtml::element> checkedElement(const char* tag, const std::shared_ptr<litehtml::document>& doc,
                                                  int* spareColumns)
{
    if (std::strcmp(tag, "td") == 0 || std::strcmp(tag, "th") == 0)
        return std::make_shared<CheckedElement<litehtml::el_td>>(doc, true, spareColumns);
    using Make = std::shared_ptr<litehtml::element> (*)(const std::shared_ptr<litehtml::document>&, int*);
    struct Kind {
        const char* tag;
        Make make;
    };
    static const Kind kinds[] = {
        {"br", makeChecked<litehtml::el_break>},   {"p", makeChecked<litehtml::el_para>},
        {"img", makeChecked<litehtml::el_image>},  {"table", makeChecked<litehtml::el_table>},
        {"link", makeChecked<litehtml::el_link>},  {"title", makeChecked<litehtml::el_title>},
        {"a", makeChecked<litehtml::el_anchor>},   {"tr", makeChecked<litehtml::el_tr>},
        {"style", makeChecked<litehtml::el_style>}, {"base", makeChecked<litehtml::el_base>},
        {"body", makeChecked<litehtml::el_body>},  {"div", makeChecked<litehtml::el_div>},
        {"script", makeChecked<litehtml::el_script>}, {"font", makeChecked<litehtml::el_font>},
    };
    for (const Kind& kind : kinds)
        if (std::strcmp(tag, kind.tag) == 0)
            return kind.make(doc, spareColumns);
    // Any other tag; a list item given such attributes becomes one of the
    // layout's plain elements.
    return makeChecked<litehtml::html_tag>(doc, spareColumns);
}

/// Deepest nesting of elements a page may have (as deep as the widespread
/// browsers' parsers build trees), and of tables within tables: the layout
/// measures a table's cells by laying each out more than once, so its time
/// grows about twofold with every table level.
const int kMaxElementDepth = 512;
const int kMaxTableDepth = 10;

bool isTable(const litehtml::element::ptr& element)
{
    const litehtml::style_display display = element->get_display();
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

/// Most cells the layout may build for the tables of a page together. It
/// keeps every table as a full grid of its rows times its widest row, so one
/// row of a thousand cells above a few hundred kilobytes of empty rows would
/// fill gigabytes; a quarter of a million cells is far more than a page
/// shows on a screen.
const long long kMaxTableCellsPerPage = 250000;

bool isRowGroup(litehtml::style_display display)
{
    return display == litehtml::display_table_row_group || display == litehtml::display_table_header_group ||
           display == litehtml::display_table_footer_group;
}

/// A span attribute as the layout reads it once the page's cells have been
/// checked: digits, or none.
long long spanOf(const litehtml::element::ptr& cell, const char* name)
{
    const char* value = cell->get_attr(name);
    return value ? std::max(std::atoll(value), 1LL) : 1;
}

/// At least as many cells as the layout's grid of `table` holds: its rows
/// times its widest row, widened by every cell that reaches into later rows
/// (such a cell moves the cells of those rows to the right).
long long tableCells(const litehtml::element::ptr& table)
{
    long long rows = 0, widest = 0, reaching = 0;
    auto addRow = [&](const litehtml::element::ptr& row) {
        ++rows;
        long long width = 0;
        for (size_t i = 0, n = row->get_children_count(); i < n; ++i) {
            const litehtml::element::ptr cell = row->get_child(static_cast<int>(i));
            if (!cell || cell->get_display() != litehtml::display_table_cell)
                continue;
            const long long columns = spanOf(cell, "colspan");
            width += columns;
            if (spanOf(cell, "rowspan") > 1)
                reaching += columns;
        }
        widest = std::max(widest, width);
    };
    for (size_t i = 0, n = table->get_children_count(); i < n; ++i) {
        const litehtml::element::ptr child = table->get_child(static_cast<int>(i));
        if (!child)
            continue;
        if (child->get_display() == litehtml::display_table_row) {
            addRow(child);
        } else if (isRowGroup(child->get_display())) {
            for (size_t j = 0, m = child->get_children_count(); j < m; ++j) {
                const litehtml::element::ptr row = child->get_child(static_cast<int>(j));
                if (row && row->get_display() == litehtml::display_table_row)
                    addRow(row);
            }
        }
    }
    return rows * (widest + reaching);
}

/// Most elements, words and spaces a page may make. The layout keeps about a
/// kilobyte for each and more for an element, and the parser reopens the
/// open formatting elements in every new block, so a page of a few
/// kilobytes can ask for millions; a page a screen shows holds far fewer.
const size_t kMaxPageBoxes = 50000;

/// Bytes the parser may hold at once for a page, beyond a few times its
/// text: its tree, the copies of texts and attributes, the errors it notes.
const size_t kParserBaseBytes = 32u << 20;
const size_t kParserBytesPerInputByte = 4;

/// Most levels the page's elements, words and spaces may stand below the
/// root, summed over all of them. The layout looks each of a box's styles
/// up through all its ancestors, so its time grows with this sum: a
/// thousand boxes twenty deep make 20,000, five thousand nested five hundred
/// deep over a million.
const unsigned long long kMaxPageDepthSum = 1000000;

/// What a page's parse makes: its elements, words and spaces, the depth of
/// its tree and the sum of their depths.
struct PageShape {
    size_t boxes = 0;
    int depth = 0;
    unsigned long long depthSum = 0;
};

// The parser's memory for one page: every block it holds is on a list, so
// that all of them go at once, without walking its tree (whose freeing
// recurses once for every level), and a budget it may not exceed: past it
// the parse is abandoned from inside the allocator. The parser is C and
// keeps no state outside the blocks, so abandoning it loses nothing.
struct ParserMemory {
    struct Block {
        Block* prev;
        Block* next;
        size_t size;
        alignas(std::max_align_t) unsigned char data[1];
    };
    Block* blocks = nullptr;
    size_t used = 0;
    size_t budget = 0;
    std::jmp_buf overrun;

    static void* allocate(void* userdata, size_t size)
    {
        ParserMemory& memory = *static_cast<ParserMemory*>(userdata);
        if (size > memory.budget - memory.used)
            std::longjmp(memory.overrun, 1);
        Block* block = static_cast<Block*>(std::malloc(offsetof(Block, data) + size));
        if (!block)
            std::longjmp(memory.overrun, 1);
        block->prev = nullptr;
        block->next = memory.blocks;
        block->size = size;
        if (memory.blocks)
            memory.blocks->prev = block;
        memory.blocks = block;
        memory.used += size;
        return block->data;
    }

    static void deallocate(void* userdata, void* pointer)
    {
        if (!pointer)
            return;
        ParserMemory& memory = *static_cast<ParserMemory*>(userdata);
        Block* block = reinterpret_cast<Block*>(static_cast<unsigned char*>(pointer) - offsetof(Block, data));
        (block->prev ? block->prev->next : memory.blocks) = block->next;
        if (block->next)
            block->next->prev = block->prev;
        memory.used -= block->size;
        std::free(block);
    }

    void releaseAll()
    {
        while (blocks) {
            Block* next = blocks->next;
            std::free(blocks);
            blocks = next;
        }
        used = 0;
    }
};

/// Runs of white space and of other characters in a text: the words and
/// spaces the layout makes of it.
size_t textRuns(const char* text)
{
    size_t runs = 0;
    bool space = false;
    for (const char* c = text ? text : ""; *c; ++c) {
        const bool isSpace = *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\f';
        if (c == text || isSpace != space)
            ++runs;
        space = isSpace;
    }
    return runs;
}

/// Counts what the tree holds, walked without recursion.
PageShape shapeOf(const GumboNode* root)
{
    PageShape shape;
    std::vector<std::pair<const GumboNode*, int>> pending;
    if (root)
        pending.push_back({root, 1});
    while (!pending.empty()) {
        const GumboNode* node = pending.back().first;
        const int depth = pending.back().second;
        pending.pop_back();
        shape.depth = std::max(shape.depth, depth);
        size_t boxes = 0;
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            boxes = 1;
            const GumboVector& children = node->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i)
                pending.push_back({static_cast<const GumboNode*>(children.data[i]), depth + 1});
        } else if (node->type != GUMBO_NODE_DOCUMENT) {
            boxes = std::max<size_t>(textRuns(node->v.text.text), 1);
        }
        shape.boxes += boxes;
        shape.depthSum += static_cast<unsigned long long>(boxes) * static_cast<unsigned long long>(depth);
    }
    return shape;
}

/// Most start tags of formatting elements (bold, links, fonts and their
/// like) a page may hold. The parser keeps those still open in a list that
/// it searches for each new one, so its time grows with the square of
/// their number: fifty thousand take it most of a minute.
const size_t kMaxFormattingTags = 2000;

/// The start tags of formatting elements in the text, counted wherever they
/// stand (in comments and scripts too, which only counts more).
size_t formattingTags(const char* html)
{
    static const char* const kFormatting[] = {"a",    "b",     "big", "code",   "em", "font", "i",
                                              "nobr", "s",     "small", "strike", "strong", "tt", "u"};
    size_t count = 0;
    for (const char* c = std::strchr(html, '<'); c; c = std::strchr(c + 1, '<')) {
        const char* name = c + 1;
        size_t length = 0;
        while (std::isalnum(static_cast<unsigned char>(name[length])))
            ++length;
        for (const char* tag : kFormatting)
            if (length == std::strlen(tag) && strncasecmp(name, tag, length) == 0) {
                ++count;
                break;
            }
    }
    return count;
}

/// Parses the page as the layout's parser will and measures the tree it
/// builds; false when the page holds more formatting tags than the parser
/// can take in time or its parse needed more memory than the budget.
bool measurePage(const char* html, PageShape& shape)
{
    if (formattingTags(html) > kMaxFormattingTags)
        return false;
    const size_t length = std::strlen(html);
    ParserMemory memory;
    memory.budget = kParserBaseBytes + std::min(length, (SIZE_MAX - kParserBaseBytes) / kParserBytesPerInputByte) *
                                           kParserBytesPerInputByte;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = ParserMemory::allocate;
    options.deallocator = ParserMemory::deallocate;
    options.userdata = &memory;
    if (setjmp(memory.overrun) != 0) {
        memory.releaseAll();
        return false;
    }
    const GumboOutput* output = gumbo_parse_with_options(&options, html, length);
    shape = shapeOf(output ? output->root : nullptr);
    memory.releaseAll();
    return true;
}

/// Most work the layout may take for a page: the levels each element stands
/// below the root, doubled for every table around it, summed over the
/// page. Laying a box out walks its ancestors, and a table lays each of its
/// cells out more than once, so a few thousand boxes a few hundred deep
/// within tables in tables took seconds.
const unsigned long long kMaxLayoutWork = 4000000;

/// Why the styled tree of a page is too much to lay out, or null: an element
/// deeper than the limits, more layout work than its own limit, or tables
/// whose grids together hold more cells than theirs. Walked without
/// recursion.
const char* layoutLimitBroken(const litehtml::element::ptr& root)
{
    struct Level {
        litehtml::element::ptr element;
        int depth, tables;
    };
    std::vector<Level> pending;
    unsigned long long work = 0;
    long long cells = 0;
    if (root)
        pending.push_back({root, 1, isTable(root) ? 1 : 0});
    while (!pending.empty()) {
        const Level level = pending.back();
        pending.pop_back();
        if (level.depth > kMaxElementDepth || level.tables > kMaxTableDepth)
            return "page nested too deeply";
        work += static_cast<unsigned long long>(level.depth) << level.tables;
        if (work > kMaxLayoutWork)
            return "page nested too deeply";
        if (isTable(level.element)) {
            cells += tableCells(level.element);
            if (cells > kMaxTableCellsPerPage)
                return "page's tables too large";
        }
        const size_t count = level.element->get_children_count();
        for (size_t i = 0; i < count; ++i) {
            const litehtml::element::ptr child = level.element->get_child(static_cast<int>(i));
            if (child)
                pending.push_back({child, level.depth + 1, level.tables + (isTable(child) ? 1 : 0)});
        }
    }
    return nullptr;
}

// The page's root element. The layout builds its tables' grids and lays the
// page out only once the root is initialised, after the page's styles have
// made its rows and cells and every element's kind: the root measures the
// styled tree first and leaves a page that is too much to lay out
// uninitialised, with the reason, never to be laid out.
class CheckedRoot : public CheckedElement<litehtml::html_tag> {
public:
    CheckedRoot(const std::shared_ptr<litehtml::document>& doc, int* spareColumns, const char** refusal)
        : CheckedElement<litehtml::html_tag>(doc, false, spareColumns), m_refusal(refusal)
    {
    }

    void init() override
    {
        *m_refusal = layoutLimitBroken(shared_from_this());
        if (!*m_refusal)
            CheckedElement<litehtml::html_tag>::init();
    }

private:
    const char** m_refusal;
};

bool readFileLimited(const std::string& path, std::string& data)
{
    // Only plain files: a device or a pipe named by a page could block or never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes)
        return false;
    in.seekg(0);
    data.assign(static_cast<size_t>(size), '\0');
    return static_cast<bool>(in.read(&data[0], size)) || size == 0;
}

/// The path of a "file://" address, or empty.
std::string filePath(const std::string& url)
{
    if (url.compare(0, 7, "file://") != 0)
        return std::string();
    std::string path = url.substr(7);
    const size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos)
        path.erase(cut);
    return path;
}

std::vector<int> codePoints(const char* text)
{
    std::vector<int> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        int c = *s, extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            c &= 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++s;
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++s) {
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (*s & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
    }
    return out;
}

struct Font {
    float scale = 0;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    bool bold = false;
    bool underline = false;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Where a page draws: a picture and the clip in force.
struct Canvas {
    std::vector<uint8_t>* rgba;
    int width;
    int height;
    litehtml::position clip;
};

// Places and sizes laid out from a page can be anywhere in int: edges are
// worked out wider and brought back within int.
long long rightOf(const litehtml::position& p) { return static_cast<long long>(p.x) + p.width; }
long long bottomOf(const litehtml::position& p) { return static_cast<long long>(p.y) + p.height; }
int toInt(long long v) { return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); }
/// Text placed this far out cannot reach a page picture (a few thousand pixels).
bool farOut(int x, int y) { return x < -(1 << 24) || x > (1 << 24) || y < -(1 << 24) || y > (1 << 24); }

void blend(Canvas& canvas, int x, int y, const litehtml::web_color& color, int coverage)
{
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        return;
    if (x < canvas.clip.left() || x >= rightOf(canvas.clip) || y < canvas.clip.top() || y >= bottomOf(canvas.clip))
        return;
    const int a = color.alpha * coverage / 255;
    uint8_t* p = canvas.rgba->data() + (static_cast<size_t>(y) * canvas.width + x) * 4;
    p[0] = static_cast<uint8_t>((color.red * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<uint8_t>((color.green * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<uint8_t>((color.blue * a + p[2] * (255 - a)) / 255);
    p[3] = 255;
}

void fill(Canvas& canvas, const litehtml::position& box, const litehtml::web_color& color)
{
    if (color.alpha == 0)
        return;
    const int x0 = std::max(box.left(), 0), y0 = std::max(box.top(), 0);
    const int x1 = toInt(std::min<long long>(rightOf(box), canvas.width));
    const int y1 = toInt(std::min<long long>(bottomOf(box), canvas.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            blend(canvas, x, y, color, 255);
}

} // namespace

/// A laid-out page: the litehtml document and what it draws with.
struct UIWebView::Page : public litehtml::document_container {
    std::string base;
    int width = kViewWidth;
    int height = kViewHeight;
    litehtml::document::ptr document;
    std::map<std::string, Image> images;
    std::string clicked;
    std::vector<litehtml::position> clips;
    /// Columns the page's cell spans may still add.
    int spareColumns = kSpareColumnsPerPage;
    /// Why the page's styled tree is too much to lay out, or null.
    const char* refusal = nullptr;

    static litehtml::context& context()
    {
        static litehtml::context ctx;
        static bool loaded = false;
        if (!loaded) {
            ctx.load_master_stylesheet(kMasterStyle);
            loaded = true;
        }
        return ctx;
    }

    std::string resolve(const char* src, const char* baseurl) const
    {
        return resolveURL(baseurl && *baseurl ? std::string(baseurl) : base, src ? src : "");
    }

    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style, unsigned int decoration,
                                   litehtml::font_metrics* fm) override
    {
        auto* font = new Font();
        const stbtt_fontinfo* info = systemFontInfo();
        const float px = static_cast<float>(std::max(1, std::min(size, 200)));
        int ascent = 0, descent = 0, gap = 0;
        if (info) {
            font->scale = stbtt_ScaleForPixelHeight(info, px);
            stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
        }
        font->ascent = static_cast<int>(std::ceil(ascent * font->scale));
        font->descent = static_cast<int>(std::ceil(-descent * font->scale));
        font->height = font->ascent + font->descent + static_cast<int>(gap * font->scale);
        font->bold = weight >= 600;
        font->underline = (decoration & litehtml::font_decoration_underline) != 0;
        if (fm) {
            fm->ascent = font->ascent;
            fm->descent = font->descent;
            fm->height = font->height;
            fm->x_height = static_cast<int>(px / 2);
            fm->draw_spaces = font->underline;
        }
        return reinterpret_cast<litehtml::uint_ptr>(font);
    }

    void delete_font(litehtml::uint_ptr font) override { delete reinterpret_cast<Font*>(font); }

    int text_width(const char* text, litehtml::uint_ptr hFont) override
    {
        const Font* font = reinterpret_cast<const Font*>(hFont);
        const stbtt_fontinfo* info = systemFontInfo();
        if (!info || !font)
            return 0;
        float width = 0;
        for (int c : codePoints(text)) {
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(info, c, &advance, &lsb);
            width += advance * font->scale;
        }
        return static_cast<int>(std::ceil(width)) + (font->bold ? 1 : 0);
    }

    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                   const litehtml::position& pos) override
    {
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        const Font* font = reinterpret_cast<const Font*>(hFont);
        const stbtt_fontinfo* info = systemFontInfo();
        if (!info || !font || farOut(pos.x, pos.y))
            return;
        float x = static_cast<float>(pos.x);
        const int baseline = pos.y + font->ascent;
        for (int c : codePoints(text)) {
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(info, c, &advance, &lsb);
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* glyph =
                stbtt_GetCodepointBitmap(info, font->scale, font->scale, c, &w, &h, &xoff, &yoff);
            if (glyph) {
                const int left = static_cast<int>(std::floor(x)) + xoff;
                for (int gy = 0; gy < h; ++gy)
                    for (int gx = 0; gx < w; ++gx) {
                        const int cover = glyph[gy * w + gx];
                        if (!cover)
                            continue;
                        blend(canvas, left + gx, baseline + yoff + gy, color, cover);
                        if (font->bold)
                            blend(canvas, left + gx + 1, baseline + yoff + gy, color, cover);
                    }
                stbtt_FreeBitmap(glyph, nullptr);
            }
            x += advance * font->scale;
        }
        if (font->underline)
            fill(canvas, litehtml::position(pos.x, baseline + 1, static_cast<int>(x) - pos.x, 1), color);
    }

    int pt_to_px(int pt) const override
    {
        // Sizes in points from a page can be any int: the pixels stay within int.
        const long long px = static_cast<long long>(pt) * 96 / 72;
        return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, px)));
    }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "DejaVu Sans"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override
    {
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        const int side = std::max(2, marker.pos.width / 2);
        fill(canvas,
             litehtml::position(toInt(marker.pos.x + (static_cast<long long>(marker.pos.width) - side) / 2),
                                toInt(marker.pos.y + (static_cast<long long>(marker.pos.height) - side) / 2), side, side),
             marker.color);
    }

    void load_image(const char* src, const char* baseurl, bool) override
    {
        const std::string url = resolve(src, baseurl);
        if (images.count(url))
            return;
        Image& image = images[url];
        std::string data;
        const std::string path = filePath(url);
        if (path.empty() || !readFileLimited(path, data))
            return;
        int w = 0, h = 0, n = 0;
        if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()), &w,
                                   &h, &n) ||
            w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
            return;
        stbi_uc* pixels =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()), &w,
                                  &h, &n, 4);
        if (!pixels)
            return;
        image.width = w;
        image.height = h;
        image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
        stbi_image_free(pixels);
    }

    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override
    {
        auto it = images.find(resolve(src, baseurl));
        sz.width = it == images.end() ? 0 : it->second.width;
        sz.height = it == images.end() ? 0 : it->second.height;
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        const litehtml::position saved = canvas.clip;
        canvas.clip = intersect(canvas.clip, bg.clip_box);
        if (bg.image.empty()) {
            fill(canvas, bg.clip_box, bg.color);
        } else {
            auto it = images.find(resolve(bg.image.c_str(), bg.baseurl.c_str()));
            if (it != images.end() && it->second.width > 0) {
                const Image& image = it->second;
                const int w = bg.image_size.width > 0 ? bg.image_size.width : image.width;
                const int h = bg.image_size.height > 0 ? bg.image_size.height : image.height;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const uint8_t* p =
                            &image.rgba[(static_cast<size_t>(y * image.height / h) * image.width + x * image.width / w) *
                                        4];
                        litehtml::web_color c(p[0], p[1], p[2], p[3]);
                        blend(canvas, bg.position_x + x, bg.position_y + y, c, 255);
                    }
            }
        }
        canvas.clip = saved;
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& box,
                      bool) override
    {
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        auto shown = [](const litehtml::border& b) {
            return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
        };
        if (shown(borders.top))
            fill(canvas, litehtml::position(box.x, box.y, box.width, borders.top.width), borders.top.color);
        if (shown(borders.bottom))
            fill(canvas,
                 litehtml::position(box.x, toInt(bottomOf(box) - borders.bottom.width), box.width, borders.bottom.width),
                 borders.bottom.color);
        if (shown(borders.left))
            fill(canvas, litehtml::position(box.x, box.y, borders.left.width, box.height), borders.left.color);
        if (shown(borders.right))
            fill(canvas, litehtml::position(toInt(rightOf(box) - borders.right.width), box.y, borders.right.width, box.height),
                 borders.right.color);
    }

    void set_caption(const char*) override {}
    void set_base_url(const char* url) override
    {
        if (url && *url)
            base = resolveURL(base, url);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char* url, const litehtml::element::ptr&) override { clicked = url ? url : ""; }
    void set_cursor(const char*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        for (char& c : text) {
            if (tt == litehtml::text_transform_uppercase && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (tt == litehtml::text_transform_lowercase && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
    }

    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override
    {
        const std::string resolved = resolveURL(baseurl.empty() ? base : baseurl, url);
        const std::string path = filePath(resolved);
        if (path.empty() || !readFileLimited(path, text))
            text.clear();
        baseurl = resolved;
    }

    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override
    {
        clips.push_back(pos);
    }
    void del_clip() override
    {
        if (!clips.empty())
            clips.pop_back();
    }

    void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, width, height); }

    std::shared_ptr<litehtml::element> create_element(const char* tag, const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override
    {
        if (!tag)
            return nullptr;
        if (std::strcmp(tag, "html") == 0)
            return std::make_shared<CheckedRoot>(doc, &spareColumns, &refusal);
        if (std::strcmp(tag, "td") == 0 || std::strcmp(tag, "th") == 0)
            return checkedElement(tag, doc, &spareColumns);
        for (const auto& attribute : attributes)
            if (isCheckedName(attribute.first.c_str()))
                return checkedElement(tag, doc, &spareColumns);
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = litehtml::media_type_screen;
        media.width = width;
        media.height = height;
        media.device_width = width;
        media.device_height = height;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "en";
        culture.clear();
    }

    static litehtml::position intersect(const litehtml::position& a, const litehtml::position& b)
    {
        const long long left = std::max(a.left(), b.left()), top = std::max(a.top(), b.top());
        const long long right = std::min(rightOf(a), rightOf(b)), bottom = std::min(bottomOf(a), bottomOf(b));
        return litehtml::position(toInt(left), toInt(top), toInt(std::max(0LL, right - left)),
                                  toInt(std::max(0LL, bottom - top)));
    }
};

/// An http or https page in flight.
struct UIWebView::Fetch : public NSURLConnectionDelegate {
    UIWebView* view = nullptr;
    NSURLConnection* connection = nullptr;
    std::string url;
    long status = 0;
    std::string body;

    void connectionDidReceiveResponse(NSURLConnection*, long code) override
    {
        status = code;
        body.clear();
    }
    void connectionDidReceiveData(NSURLConnection*, const std::string& data) override
    {
        if (body.size() + data.size() <= kMaxFileBytes)
            body += data;
        else
            status = -1;
    }
    void connectionDidFinishLoading(NSURLConnection*) override
    {
        UIWebView* owner = view;
        std::unique_ptr<Fetch> self = std::move(owner->m_fetch);
        if (status >= 200 && status <= 299)
            owner->finishLoad(url, body);
        else
            owner->failLoad("the server answered " + std::to_string(status));
    }
    void connectionDidFailWithError(NSURLConnection*, const std::string& error) override
    {
        UIWebView* owner = view;
        std::unique_ptr<Fetch> self = std::move(owner->m_fetch);
        owner->failLoad(error);
    }
};

UIWebView::UIWebView(CGRect frame) : UIView(frame) {}

UIWebView::~UIWebView()
{
    stopLoading();
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string&) const
{
    return std::string();
}

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    if (m_delegate && !m_delegate->webViewShouldStartLoadWithRequest(this, baseURL, UIWebViewNavigationTypeOther))
        return;
    startLoad(baseURL, html, true);
}

void UIWebView::loadRequest(const std::string& url)
{
    if (m_delegate && !m_delegate->webViewShouldStartLoadWithRequest(this, url, UIWebViewNavigationTypeOther))
        return;
    startLoad(url, std::string(), false);
}

void UIWebView::stopLoading()
{
    ++m_loadSerial;
    if (m_fetch) {
        if (m_fetch->connection)
            m_fetch->connection->cancel();
        m_fetch.reset();
    }
    m_loading = false;
}

void UIWebView::startLoad(const std::string& url, const std::string& html, bool haveHtml)
{
    stopLoading();
    m_loading = true;
    const uint64_t serial = m_loadSerial;
    auto run = [this, url, html, haveHtml, serial] {
        if (serial != m_loadSerial)
            return;
        if (m_delegate)
            m_delegate->webViewDidStartLoad(this);
        if (serial != m_loadSerial)
            return;
        if (haveHtml) {
            finishLoad(url, html);
            return;
        }
        const std::string path = filePath(url);
        if (!path.empty()) {
            std::string data;
            if (readFileLimited(path, data))
                finishLoad(url, data);
            else
                failLoad("cannot read " + path);
            return;
        }
        if (isWebAddress(url)) {
            m_fetch.reset(new Fetch());
            m_fetch->view = this;
            m_fetch->url = url;
            NSURLRequest request;
            request.url = url;
            request.timeoutSeconds = 30.0;
            m_fetch->connection = NSURLConnection::connectionWithRequest(request, m_fetch.get());
            if (!m_fetch->connection) {
                m_fetch.reset();
                failLoad("cannot load " + url);
            }
            return;
        }
        failLoad("unsupported address " + url);
    };
    if (RunLoop::mainRunLoop())
        NSTimer::scheduledTimerWithTimeInterval(0.0, run, false);
    else
        run();
}

void UIWebView::finishLoad(const std::string& url, const std::string& html)
{
    std::unique_ptr<Page> page(new Page());
    page->base = url;
    page->width = static_cast<int>(bounds().size.width);
    page->height = static_cast<int>(bounds().size.height);
    // The page is parsed once to be measured: the layout's time and memory
    // grow with its elements and words, and faster than twofold with its
    // depth, so a page too large or too deep is refused before it is built.
    PageShape shape;
    if (!measurePage(html.c_str(), shape) || shape.boxes > kMaxPageBoxes || shape.depthSum > kMaxPageDepthSum) {
        failLoad("page too large: " + url);
        return;
    }
    if (shape.depth > kMaxElementDepth) {
        failLoad("page nested too deeply: " + url);
        return;
    }
    page->document = litehtml::document::createFromUTF8(html.c_str(), page.get(), &Page::context());
    if (page->refusal) {
        failLoad(std::string(page->refusal) + ": " + url);
        return;
    }
    if (page->document)
        page->document->render(page->width);
    m_page = std::move(page);
    m_pageURL = url;
    m_loading = false;
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(this);
}

void UIWebView::failLoad(const std::string& error)
{
    m_loading = false;
    logf(LOG_INFO, "web view: %s", error.c_str());
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, error);
}

std::string UIWebView::pageText() const
{
    if (!m_page || !m_page->document || !m_page->document->root())
        return std::string();
    litehtml::tstring text;
    m_page->document->root()->get_text(text);
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

std::vector<std::string> UIWebView::links() const
{
    std::vector<std::string> out;
    if (!m_page || !m_page->document || !m_page->document->root())
        return out;
    for (const litehtml::element::ptr& el : m_page->document->root()->select_all("a[href]")) {
        const char* href = el->get_attr("href");
        if (href)
            out.push_back(resolveURL(m_page->base, href));
    }
    return out;
}

bool UIWebView::linkBox(const std::string& url, CGRect& box) const
{
    if (!m_page || !m_page->document || !m_page->document->root())
        return false;
    for (const litehtml::element::ptr& el : m_page->document->root()->select_all("a[href]")) {
        const char* href = el->get_attr("href");
        if (href && resolveURL(m_page->base, href) == url) {
            // An inline link lies in line boxes; the box around them is where it is drawn.
            litehtml::position at = el->get_placement();
            litehtml::position::vector boxes;
            el->get_inline_boxes(boxes);
            if (!boxes.empty()) {
                long long left = boxes[0].left(), top = boxes[0].top(), right = rightOf(boxes[0]),
                          bottom = bottomOf(boxes[0]);
                for (const litehtml::position& b : boxes) {
                    left = std::min<long long>(left, b.left());
                    top = std::min<long long>(top, b.top());
                    right = std::max(right, rightOf(b));
                    bottom = std::max(bottom, bottomOf(b));
                }
                // Line boxes count from the origin of the element's own placement.
                at = litehtml::position(toInt(at.x + left), toInt(at.y + top), toInt(right - left), toInt(bottom - top));
            }
            box = CGRectMake(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.width),
                             static_cast<float>(at.height));
            return true;
        }
    }
    return false;
}

int UIWebView::contentHeight() const
{
    return m_page && m_page->document ? m_page->document->height() : 0;
}

bool UIWebView::tapAt(CGPoint point)
{
    if (!m_page || !m_page->document)
        return false;
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    litehtml::position::vector boxes;
    m_page->clicked.clear();
    m_page->document->on_lbutton_down(x, y, x, y, boxes);
    m_page->document->on_lbutton_up(x, y, x, y, boxes);
    if (m_page->clicked.empty())
        return false;
    const std::string url = resolveURL(m_page->base, m_page->clicked);
    m_page->clicked.clear();
    if (!m_delegate || m_delegate->webViewShouldStartLoadWithRequest(this, url, UIWebViewNavigationTypeLinkClicked))
        startLoad(url, std::string(), false);
    return true;
}

void UIWebView::touchesEndedWithEvent(const UITouchSet& touches, UIEvent*)
{
    if (!touches.empty() && touches[0])
        tapAt(touches[0]->locationInView(this));
}

void UIWebView::renderPage(std::vector<uint8_t>& rgba) const
{
    const int width = static_cast<int>(bounds().size.width), height = static_cast<int>(bounds().size.height);
    rgba.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 255);
    if (!m_page || !m_page->document || width <= 0 || height <= 0)
        return;
    Canvas canvas{&rgba, width, height, litehtml::position(0, 0, width, height)};
    litehtml::position clip(0, 0, width, height);
    m_page->document->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, 0, &clip);
}

int UIWebView::cellSpan(const char* value, bool rows)
{
    // HTML's rules for parsing non-negative integers: leading white space,
    // an optional sign, then digits; a minus passes only before a value of
    // zero. Digits beyond the limit saturate.
    const long limit = rows ? kMaxRowSpan : kMaxColSpan;
    bool minus = false;
    long span = 0;
    if (!readHtmlInteger(value, limit + 1, minus, span))
        return 1;
    if (minus && span != 0)
        return 1;
    if (span == 0 && !rows)
        return 1;
    return static_cast<int>(std::min(span, limit));
}

std::string UIWebView::resolveURL(const std::string& base, const std::string& relative)
{
    if (relative.empty())
        return base;
    // An address with a scheme of its own stands as it is.
    const size_t colon = relative.find(':');
    if (colon != std::string::npos && relative.find_first_of("/?#") > colon) {
        bool scheme = colon > 0;
        for (size_t i = 0; i < colon; ++i)
            scheme = scheme && (std::isalnum(static_cast<unsigned char>(relative[i])) || relative[i] == '+' ||
                                relative[i] == '-' || relative[i] == '.');
        if (scheme)
            return relative;
    }
    const size_t schemeEnd = base.find("://");
    const size_t pathStart = schemeEnd == std::string::npos ? 0 : base.find('/', schemeEnd + 3);
    const std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
    if (relative[0] == '/')
        return origin + relative;
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    const size_t cut = path.find_first_of("?#");
    if (relative[0] == '#')
        return origin + path.substr(0, path.find('#')) + relative;
    if (relative[0] == '?')
        return origin + path.substr(0, cut) + relative;
    if (cut != std::string::npos)
        path.erase(cut);
    path.erase(path.rfind('/') + 1);
    // Drop "." and ".." segments.
    std::vector<std::string> parts;
    std::string joined = path + relative;
    std::string query;
    const size_t q = joined.find_first_of("?#");
    if (q != std::string::npos) {
        query = joined.substr(q);
        joined.erase(q);
    }
    size_t from = 1;
    const bool trailing = !joined.empty() && joined.back() == '/';
    while (from <= joined.size()) {
        size_t to = joined.find('/', from);
        if (to == std::string::npos)
            to = joined.size();
        const std::string part = joined.substr(from, to - from);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = to + 1;
    }
    std::string out = origin;
    for (const std::string& part : parts)
        out += "/" + part;
    if (parts.empty() || trailing)
        out += "/";
    return out + query;
}

} // namespace host
