#include "PageRenderer.h"

#include "PageFiles.h"
#include "PageRendererBudget.h"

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
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <map>
#include <strings.h>
#include <unistd.h>

namespace host {

namespace {

/// Processor time this thread has used, in nanoseconds.
int64_t threadProcessorNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/// A page's own bound on the processor time of its parse and layout, looked
/// at every 64th time it is asked (the clock costs a system call).
struct ProcessorBudget {
    /// This thread's processor time at which the page is over; 0 for no bound.
    int64_t deadline = 0;
    unsigned asked = 0;
    bool expired = false;

    bool over()
    {
        if (deadline == 0 || (++asked & 63) != 0)
            return expired;
        expired = expired || threadProcessorNanos() > deadline;
        return expired;
    }
};

/// Thrown from the layout's calls into the page when its budget is spent.
struct PageOverBudget {};

/// Largest picture side in pixels.
const int kMaxImageSide = 4096;

// Places and sizes laid out from a page can be anywhere in int: edges are
// worked out wider and brought back within int.
long long rightOf(const litehtml::position& p) { return static_cast<long long>(p.x) + p.width; }
long long bottomOf(const litehtml::position& p) { return static_cast<long long>(p.y) + p.height; }
int toInt(long long v) { return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); }

/// A rectangle by its edges, wide enough for any edge laid out from a page.
struct Edges {
    long long left = 0, top = 0, right = 0, bottom = 0;

    static Edges of(const litehtml::position& p) { return {p.left(), p.top(), rightOf(p), bottomOf(p)}; }
    bool empty() const { return left >= right || top >= bottom; }
    Edges operator&(const Edges& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    /// This and `o` within the one rectangle that holds both; an empty one adds nothing.
    void add(const Edges& o)
    {
        if (o.empty())
            return;
        *this = empty() ? o
                        : Edges{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                                std::max(bottom, o.bottom)};
    }
    PageBox box() const
    {
        PageBox b;
        b.x = toInt(left);
        b.y = toInt(top);
        b.width = toInt(right - left);
        b.height = toInt(bottom - top);
        return b;
    }
};

// Where a page's links can be tapped: the page drawn once more, in the
// order it is drawn, every box it draws painted whole (content, padding
// and borders, with a background or none) with the link it is or lies in,
// within the clips in force. Each pixel of the picture ends with the link
// drawn last over it, or with none where a box of no link was drawn over
// a link: a link is tapped wherever it is drawn, and not where the page
// clips, hides or covers it.
struct HitMap {
    int width = 0;
    int height = 0;
    /// The link on top at each pixel (its place in the answer's links, from
    /// 1), row by row; 0 for none. Zero pages from the system, so that only
    /// the rows links are drawn in are ever touched.
    std::unique_ptr<uint16_t[], void (*)(void*)> owner;
    /// Bounds of the pixels links have taken: a box of no link drawn
    /// elsewhere changes nothing.
    Edges taken;
    /// For each link, bounds of where it lies beyond the picture, above,
    /// below, left and right of it: no tap reaches there, but its place on
    /// the page is known.
    std::vector<std::array<Edges, 4>> beyond;
    ProcessorBudget* time = nullptr;

    HitMap(int w, int h, size_t links, ProcessorBudget* budget)
        : width(w), height(h),
          owner(static_cast<uint16_t*>(std::calloc(static_cast<size_t>(w) * h, sizeof(uint16_t))), std::free),
          beyond(links + 1), time(budget)
    {
        if (!owner)
            throw std::bad_alloc();
    }

    void spend() const
    {
        if (time && time->over())
            throw PageOverBudget();
    }

    /// Paints `box`, within `clip`, as `link`'s (0: no link's).
    void mark(const litehtml::position& clip, const Edges& box, int link)
    {
        const Edges shown = box & Edges::of(clip);
        if (shown.empty())
            return;
        const long long w = width, h = height;
        if (link > 0) {
            std::array<Edges, 4>& sides = beyond[static_cast<size_t>(link)];
            const long long top = std::max(shown.top, 0LL), bottom = std::min(shown.bottom, h);
            sides[0].add({shown.left, shown.top, shown.right, std::min(shown.bottom, 0LL)});
            sides[1].add({shown.left, std::max(shown.top, h), shown.right, shown.bottom});
            sides[2].add({shown.left, top, std::min(shown.right, 0LL), bottom});
            sides[3].add({std::max(shown.left, w), top, shown.right, bottom});
        }
        Edges in = shown & Edges{0, 0, w, h};
        if (link == 0)
            in = in & taken;
        if (in.empty())
            return;
        if (link > 0)
            taken.add(in);
        for (long long y = in.top; y < in.bottom; ++y) {
            spend();
            uint16_t* row = owner.get() + static_cast<size_t>(y) * width;
            std::fill(row + in.left, row + in.right, static_cast<uint16_t>(link));
        }
    }

    /// Each link's pixels as boxes: the runs of a row of one link, each
    /// joined to the same run in the row above; then the bounds beyond the
    /// picture. Every link gets at most `most` boxes.
    std::vector<std::vector<PageBox>> boxes(size_t most) const
    {
        std::vector<std::vector<PageBox>> out(beyond.size());
        struct Run {
            int left, right, link;
            size_t box;
        };
        std::vector<Run> above, row;
        if (!taken.empty())
            for (long long y = taken.top; y < taken.bottom; ++y) {
                spend();
                const uint16_t* pixels = owner.get() + static_cast<size_t>(y) * width;
                // Most rows are the row above again: its runs grow a row.
                if (y > taken.top && std::equal(pixels + taken.left, pixels + taken.right, pixels - width + taken.left)) {
                    for (const Run& run : above)
                        ++out[static_cast<size_t>(run.link)][run.box].height;
                    continue;
                }
                row.clear();
                size_t up = 0;
                for (int x = static_cast<int>(taken.left), end; x < taken.right; x = end) {
                    const int link = pixels[x];
                    for (end = x + 1; end < taken.right && pixels[end] == link;)
                        ++end;
                    if (link == 0)
                        continue;
                    std::vector<PageBox>& mine = out[static_cast<size_t>(link)];
                    while (up < above.size() && above[up].left < x)
                        ++up;
                    if (up < above.size() && above[up].left == x && above[up].right == end && above[up].link == link) {
                        ++mine[above[up].box].height;
                        row.push_back(above[up]);
                    } else {
                        mine.push_back(Edges{x, y, end, y + 1}.box());
                        row.push_back({x, end, link, mine.size() - 1});
                    }
                }
                above.swap(row);
            }
        for (size_t link = 1; link < out.size(); ++link) {
            std::vector<PageBox>& mine = out[link];
            std::vector<PageBox> outside;
            for (const Edges& side : beyond[link])
                if (!side.empty())
                    outside.push_back(side.box());
            fitBoxes(mine, most - outside.size(), static_cast<int>(link));
            mine.insert(mine.end(), outside.begin(), outside.end());
        }
        return out;
    }

    /// Joins neighbouring boxes, each pair into the one box that holds both,
    /// until at most `most` are left: a link drawn in more pieces than an
    /// answer keeps is tapped within boxes that hold its pieces. The boxes
    /// come row by row, so neighbours lie near one another. A pair is not
    /// joined where the box holding both would cover another link's pixels,
    /// which would take that link's taps; where no pair can be joined, the
    /// smallest pieces go, and are not tapped.
    void fitBoxes(std::vector<PageBox>& boxes, size_t most, int link) const
    {
        while (boxes.size() > most) {
            size_t kept = 0, i = 0;
            for (; i < boxes.size() && kept + (boxes.size() - i) > most; ++i) {
                Edges joined = edgesOf(boxes[i]);
                if (i + 1 < boxes.size()) {
                    Edges both = joined;
                    both.add(edgesOf(boxes[i + 1]));
                    if (!holdsOtherLink(both, link)) {
                        joined = both;
                        ++i;
                    }
                }
                boxes[kept++] = joined.box();
            }
            if (i == kept) {
                // Nothing joined: the largest pieces stay.
                std::stable_sort(boxes.begin(), boxes.end(), [](const PageBox& a, const PageBox& b) {
                    return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
                });
                boxes.resize(most);
                return;
            }
            std::move(boxes.begin() + static_cast<std::ptrdiff_t>(i), boxes.end(),
                      boxes.begin() + static_cast<std::ptrdiff_t>(kept));
            boxes.resize(kept + (boxes.size() - i));
        }
    }

    /// Whether a pixel of `box` within the picture is a link's other than `link`.
    bool holdsOtherLink(const Edges& box, int link) const
    {
        const Edges in = box & Edges{0, 0, width, height};
        for (long long y = in.top; y < in.bottom; ++y) {
            spend();
            const uint16_t* row = owner.get() + static_cast<size_t>(y) * width;
            for (long long x = in.left; x < in.right; ++x)
                if (row[x] != 0 && row[x] != link)
                    return true;
        }
        return false;
    }

    static Edges edgesOf(const PageBox& b)
    {
        return {b.x, b.y, static_cast<long long>(b.x) + b.width, static_cast<long long>(b.y) + b.height};
    }
};

/// Where a page draws: a picture and the clip in force; or, in the pass
/// that finds where its links are, the hit map in place of the picture,
/// and the link whose content is being drawn.
struct Canvas {
    std::vector<uint8_t>* rgba;
    int width;
    int height;
    litehtml::position clip;
    HitMap* hits = nullptr;
    int link = 0;
};

/// An element of ours as the pass that finds the links takes it.
struct HitTarget {
    /// The link it is or lies in (its place in the answer's links, from 1),
    /// 0 for none, -1 while not yet known.
    int hitLink = -1;
    virtual ~HitTarget() = default;
};

/// The link `el` is or lies in: its own, else the nearest holder's, noted
/// on the way so that each element is looked up once.
int hitLinkOf(litehtml::element* el)
{
    std::vector<HitTarget*> unknown;
    int link = 0;
    litehtml::element::ptr holder;
    for (litehtml::element* at = el; at; at = holder.get()) {
        HitTarget* target = dynamic_cast<HitTarget*>(at);
        if (target && target->hitLink >= 0) {
            link = target->hitLink;
            break;
        }
        if (target)
            unknown.push_back(target);
        holder = at->parent();
    }
    for (HitTarget* target : unknown)
        target->hitLink = link;
    return link;
}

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
const int kSpareColumnsPerPage = kMaxColSpan - 1;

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
class CheckedElement : public Element, public HitTarget {
public:
    CheckedElement(const std::shared_ptr<litehtml::document>& doc, bool cell, int* spareColumns, ProcessorBudget* time)
        : Element(doc), m_cell(cell), m_spareColumns(spareColumns), m_time(time)
    {
    }

    // Matching the page's styles and laying its boxes out spend the page's
    // time: both run without calls into the page otherwise.
    using Element::select;
    int select(const litehtml::css_selector& selector, bool apply_pseudo) override
    {
        spend();
        return Element::select(selector, apply_pseudo);
    }
    int render(int x, int y, int max_width, bool second_pass) override
    {
        spend();
        return Element::render(x, y, max_width, second_pass);
    }

    // In the pass that finds the links, the element's box is painted whole
    // where the layout would draw its background: its border box, or for
    // an element laid out inline (and a table row) each of its line boxes.
    void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override
    {
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        if (!canvas.hits) {
            Element::draw(hdc, x, y, clip);
            return;
        }
        spend();
        const int link = hitLinkOf(this);
        const litehtml::style_display display = this->get_display();
        if (display != litehtml::display_inline && display != litehtml::display_table_row) {
            const litehtml::position& at = this->m_pos;
            const litehtml::margins& padding = this->m_padding;
            const litehtml::margins& borders = this->m_borders;
            canvas.hits->mark(canvas.clip,
                              Edges{static_cast<long long>(at.x) + x - padding.left - borders.left,
                                    static_cast<long long>(at.y) + y - padding.top - borders.top,
                                    rightOf(at) + x + padding.right + borders.right,
                                    bottomOf(at) + y + padding.bottom + borders.bottom},
                              link);
            return;
        }
        litehtml::position::vector boxes;
        this->get_inline_boxes(boxes);
        for (const litehtml::position& box : boxes) {
            const Edges edges = Edges::of(box);
            canvas.hits->mark(canvas.clip, Edges{edges.left + x, edges.top + y, edges.right + x, edges.bottom + y}, link);
        }
    }

    // What the layout draws for an element beside its elements (its words,
    // and the boxes it makes before and after it) belongs to its link.
    void draw_children(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip, litehtml::draw_flag flag,
                       int zindex) override
    {
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        const int holder = canvas.link;
        if (canvas.hits)
            canvas.link = hitLinkOf(this);
        Element::draw_children(hdc, x, y, clip, flag, zindex);
        canvas.link = holder;
    }

    void set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* val) override
    {
        if (!val || !isCheckedName(name)) {
            Element::set_attr(name, val);
        } else if (!isSpanName(name)) {
            Element::set_attr(name, std::to_string(listStart(val)).c_str());
        } else if (m_cell) {
            const bool rows = strcasecmp(name, "rowspan") == 0;
            int span = htmlCellSpan(val, rows);
            if (rows && span == 0) {
                // Zero reaches down to the last row; the layout cuts a span
                // at the table's last row, so the largest span says that.
                span = kMaxRowSpan;
            } else if (!rows) {
                const int extra = std::min(span - 1, *m_spareColumns);
                *m_spareColumns -= extra;
                span = 1 + extra;
            }
            Element::set_attr(name, std::to_string(span).c_str());
        }
    }

protected:
    void spendOnce() { spend(); }

private:
    void spend()
    {
        if (m_time && m_time->over())
            throw PageOverBudget();
    }

    bool m_cell;
    int* m_spareColumns;
    ProcessorBudget* m_time;
};

template <class Element>
std::shared_ptr<litehtml::element> makeChecked(const std::shared_ptr<litehtml::document>& doc, int* spareColumns,
                                               ProcessorBudget* time)
{
    return std::make_shared<CheckedElement<Element>>(doc, false, spareColumns, time);
}

// A list item: an element of ours that numbers itself as the layout's own
// list items do, its number counted among the list items before it.
class CheckedListItem : public CheckedElement<litehtml::html_tag> {
public:
    using CheckedElement<litehtml::html_tag>::CheckedElement;

    int render(int x, int y, int max_width, bool second_pass) override
    {
        if (m_list_style_type > litehtml::list_style_type_square && !m_numbered) {
            m_numbered = true;
            if (const litehtml::element::ptr list = parent()) {
                // The list's start was checked when it was set.
                const char* start = list->get_attr("start");
                int number = start ? std::atoi(start) : 1;
                for (size_t i = 0, n = list->get_children_count(); i < n; ++i) {
                    spendOnce();
                    const litehtml::element::ptr item = list->get_child(static_cast<int>(i));
                    if (item.get() == this) {
                        set_attr("list_index", std::to_string(number).c_str());
                        break;
                    }
                    const char* tag = item ? item->get_tagName() : nullptr;
                    if (tag && std::strcmp(tag, "li") == 0 && number < INT_MAX)
                        ++number;
                }
            }
        }
        return CheckedElement<litehtml::html_tag>::render(x, y, max_width, second_pass);
    }

private:
    bool m_numbered = false;
};

std::shared_ptr<litehtml::element> makeListItem(const std::shared_ptr<litehtml::document>& doc, int* spareColumns,
                                                ProcessorBudget* time)
{
    return std::make_shared<CheckedListItem>(doc, false, spareColumns, time);
}

using Make =
    std::shared_ptr<litehtml::element> (*)(const std::shared_ptr<litehtml::document>&, int*, ProcessorBudget*);
struct Kind {
    const char* tag;
    Make make;
};
/// The tags the layout makes elements of kinds of their own for, but cells.
const Kind kKinds[] = {
    {"br", makeChecked<litehtml::el_break>},   {"p", makeChecked<litehtml::el_para>},
    {"img", makeChecked<litehtml::el_image>},  {"table", makeChecked<litehtml::el_table>},
    {"link", makeChecked<litehtml::el_link>},  {"title", makeChecked<litehtml::el_title>},
    {"a", makeChecked<litehtml::el_anchor>},   {"tr", makeChecked<litehtml::el_tr>},
    {"style", makeChecked<litehtml::el_style>}, {"base", makeChecked<litehtml::el_base>},
    {"body", makeChecked<litehtml::el_body>},  {"div", makeChecked<litehtml::el_div>},
    {"script", makeChecked<litehtml::el_script>}, {"font", makeChecked<litehtml::el_font>},
    {"li", makeListItem},
};

/// The element a tag makes, of the kind the layout makes for it, with its
/// numbers checked.
std::shared_ptr<litehtml::element> checkedElement(const char* tag, const std::shared_ptr<litehtml::document>& doc,
                                                  int* spareColumns, ProcessorBudget* time)
{
    if (std::strcmp(tag, "td") == 0 || std::strcmp(tag, "th") == 0)
        return std::make_shared<CheckedElement<litehtml::el_td>>(doc, true, spareColumns, time);
    for (const Kind& kind : kKinds)
        if (std::strcmp(tag, kind.tag) == 0)
            return kind.make(doc, spareColumns, time);
    // Any other tag is one of the layout's plain elements.
    return makeChecked<litehtml::html_tag>(doc, spareColumns, time);
}

/// Deepest nesting of elements a page may have (as deep as the widespread
/// browsers' parsers build trees): the layout builds, styles and lays out
/// its tree by recursion, one level of the stack for every level of the
/// tree, so a deeper page would overflow the stack rather than end in the
/// renderer's budget.
const int kMaxElementDepth = 512;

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

/// Bytes the parser may hold at once for a page, beyond a few times its
/// text: its tree, the copies of texts and attributes, the errors it notes.
const size_t kParserBaseBytes = 32u << 20;
const size_t kParserBytesPerInputByte = 4;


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
    ProcessorBudget* time = nullptr;
    std::jmp_buf overrun;

    static void* allocate(void* userdata, size_t size)
    {
        ParserMemory& memory = *static_cast<ParserMemory*>(userdata);
        if (size > memory.budget - memory.used || (memory.time && memory.time->over()))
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

/// The depth of the tree, walked without recursion.
int depthOf(const GumboNode* root)
{
    int deepest = 0;
    std::vector<std::pair<const GumboNode*, int>> pending;
    if (root)
        pending.push_back({root, 1});
    while (!pending.empty()) {
        const GumboNode* node = pending.back().first;
        const int depth = pending.back().second;
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            const GumboVector& children = node->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i)
                pending.push_back({static_cast<const GumboNode*>(children.data[i]), depth + 1});
        }
    }
    return deepest;
}

/// The parse within `memory`'s budget; false when the budget ran out. Only
/// the parser's own blocks change between the jump's setting and its
/// taking, so nothing of this function's is left unknown after the jump.
bool parseWithin(ParserMemory& memory, const GumboOptions& options, const char* html, size_t length, int& depth)
{
    if (setjmp(memory.overrun) != 0)
        return false;
    const GumboOutput* output = gumbo_parse_with_options(&options, html, length);
    depth = depthOf(output ? output->root : nullptr);
    return true;
}

/// Parses the page as the layout's parser will and measures the depth of the
/// tree it builds; false when its parse needed more memory than the budget.
bool measurePage(const char* html, ProcessorBudget& time, int& depth)
{
    const size_t length = std::strlen(html);
    ParserMemory memory;
    memory.time = &time;
    memory.budget = kParserBaseBytes + std::min(length, (SIZE_MAX - kParserBaseBytes) / kParserBytesPerInputByte) *
                                           kParserBytesPerInputByte;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = ParserMemory::allocate;
    options.deallocator = ParserMemory::deallocate;
    options.userdata = &memory;
    const bool parsed = parseWithin(memory, options, html, length, depth);
    memory.releaseAll();
    return parsed;
}

/// Why the styled tree of a page is too much to lay out, or null: an element
/// deeper than the limit, or tables whose grids together hold more cells
/// than theirs. Walked without recursion.
const char* layoutLimitBroken(const litehtml::element::ptr& root)
{
    struct Level {
        litehtml::element::ptr element;
        int depth;
    };
    std::vector<Level> pending;
    long long cells = 0;
    if (root)
        pending.push_back({root, 1});
    while (!pending.empty()) {
        const Level level = pending.back();
        pending.pop_back();
        if (level.depth > kMaxElementDepth)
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
                pending.push_back({child, level.depth + 1});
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
    CheckedRoot(const std::shared_ptr<litehtml::document>& doc, int* spareColumns, const char** refusal,
                ProcessorBudget* time)
        : CheckedElement<litehtml::html_tag>(doc, false, spareColumns, time), m_refusal(refusal)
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

/// Deepest a style sheet may be imported, counting a sheet the page names
/// as the first.
const int kMaxImportDepth = 16;

/// Most pixels the pictures of one page may hold together once decoded
/// (64 MB): one picture of the largest side, or many smaller ones.
const size_t kMaxPagePicturePixels = 16u << 20;

/// A laid-out page: the litehtml document and what it draws with.
struct PageLayout : public litehtml::document_container {
    std::string base;
    /// The folder of a "file://" page, beneath which are the only files it reads; empty for others.
    std::string folder;
    /// Pixels of the pictures decoded so far.
    size_t picturePixels = 0;
    int width = 0;
    int height = 0;
    litehtml::document::ptr document;
    /// The page's pictures by the file they name.
    std::map<std::string, Image> images;
    /// The canvas being drawn on, and the clips in force on it before each
    /// the page set.
    Canvas* canvas = nullptr;
    std::vector<litehtml::position> clips;
    /// The style sheets read so far, by file, with how deep in imports each
    /// was read (1 for a sheet the page itself names).
    std::map<std::string, int> sheets;
    /// Columns the page's cell spans may still add.
    int spareColumns = kSpareColumnsPerPage;
    /// Why the page's styled tree is too much to lay out, or null.
    const char* refusal = nullptr;
    mutable ProcessorBudget time;
    /// True while the layout builds its tree from the parser's.
    mutable bool building = true;

    /// Every call of the layout into the page spends some of its time.
    void spend() const
    {
        if (time.over())
            throw PageOverBudget();
    }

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
        return resolvePageURL(baseurl && *baseurl ? std::string(baseurl) : base, src ? src : "");
    }

    /// Reads the file an address names, when it lies within the page's folder.
    bool readOwnFile(const std::string& url, std::string& data) const
    {
        const std::string path = pageFilePath(url);
        std::string error;
        return !folder.empty() && !path.empty() && readFileBeneath(folder, path, data, error);
    }

    /// The picture an address names: a file's picture whatever the query.
    const Image* imageOf(const char* src, const char* baseurl) const
    {
        auto it = images.find(pageFilePath(resolve(src, baseurl)));
        return it == images.end() ? nullptr : &it->second;
    }

    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style, unsigned int decoration,
                                   litehtml::font_metrics* fm) override
    {
        spend();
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
        spend();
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
        spend();
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        if (canvas.hits) {
            canvas.hits->mark(canvas.clip, Edges::of(pos), canvas.link);
            return;
        }
        const Font* font = reinterpret_cast<const Font*>(hFont);
        const stbtt_fontinfo* info = systemFontInfo();
        if (!info || !font || farOut(pos.x, pos.y))
            return;
        float x = static_cast<float>(pos.x);
        const int baseline = pos.y + font->ascent;
        for (int c : codePoints(text)) {
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(info, c, &advance, &lsb);
            // Only a glyph that reaches the canvas within its clip is drawn.
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(info, c, font->scale, font->scale, &x0, &y0, &x1, &y1);
            const long long gx0 = static_cast<long long>(std::floor(x)) + x0, gy0 = static_cast<long long>(baseline) + y0;
            const long long gx1 = static_cast<long long>(std::floor(x)) + x1 + (font->bold ? 1 : 0);
            const long long gy1 = static_cast<long long>(baseline) + y1;
            const bool shown = gx1 > std::max(0, canvas.clip.left()) &&
                               gx0 < std::min<long long>(canvas.width, rightOf(canvas.clip)) &&
                               gy1 > std::max(0, canvas.clip.top()) &&
                               gy0 < std::min<long long>(canvas.height, bottomOf(canvas.clip));
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* glyph =
                shown ? stbtt_GetCodepointBitmap(info, font->scale, font->scale, c, &w, &h, &xoff, &yoff) : nullptr;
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
        spend();
        // Sizes in points from a page can be any int: the pixels stay within int.
        const long long px = static_cast<long long>(pt) * 96 / 72;
        return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, px)));
    }
    int get_default_font_size() const override
    {
        spend();
        return 16;
    }
    const char* get_default_font_name() const override { return "DejaVu Sans"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override
    {
        spend();
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        if (canvas.hits)
            return;
        const int side = std::max(2, marker.pos.width / 2);
        fill(canvas,
             litehtml::position(toInt(marker.pos.x + (static_cast<long long>(marker.pos.width) - side) / 2),
                                toInt(marker.pos.y + (static_cast<long long>(marker.pos.height) - side) / 2), side, side),
             marker.color);
    }

    void load_image(const char* src, const char* baseurl, bool) override
    {
        spend();
        const std::string url = resolve(src, baseurl);
        const std::string path = pageFilePath(url);
        if (path.empty() || images.count(path))
            return;
        Image& image = images[path];
        std::string data;
        if (!readOwnFile(url, data))
            return;
        int w = 0, h = 0, n = 0;
        if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()), &w,
                                   &h, &n) ||
            w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
            return;
        const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
        if (pixels > kMaxPagePicturePixels - picturePixels)
            return;
        stbi_uc* decoded =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()), &w,
                                  &h, &n, 4);
        if (!decoded)
            return;
        picturePixels += pixels;
        image.width = w;
        image.height = h;
        image.rgba.assign(decoded, decoded + pixels * 4);
        stbi_image_free(decoded);
    }

    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override
    {
        spend();
        const Image* image = imageOf(src, baseurl);
        sz.width = image ? image->width : 0;
        sz.height = image ? image->height : 0;
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        spend();
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        if (canvas.hits) {
            canvas.hits->mark(intersect(canvas.clip, bg.clip_box), Edges::of(bg.border_box), canvas.link);
            return;
        }
        const litehtml::position saved = canvas.clip;
        canvas.clip = intersect(canvas.clip, bg.clip_box);
        if (bg.image.empty()) {
            fill(canvas, bg.clip_box, bg.color);
        } else if (const Image* image = imageOf(bg.image.c_str(), bg.baseurl.c_str())) {
            if (image->width > 0)
                drawImage(canvas, *image, bg);
        }
        canvas.clip = saved;
    }

    /// The picture scaled to the background's size at its place, over the
    /// part of it within the clip and the canvas only; places and sizes in
    /// 64 bits, so that no product of a picture's side and a place overflows.
    static void drawImage(Canvas& canvas, const Image& image, const litehtml::background_paint& bg)
    {
        const long long w = bg.image_size.width > 0 ? bg.image_size.width : image.width;
        const long long h = bg.image_size.height > 0 ? bg.image_size.height : image.height;
        const long long px = bg.position_x, py = bg.position_y;
        const long long left = std::max({px, static_cast<long long>(canvas.clip.left()), 0LL});
        const long long top = std::max({py, static_cast<long long>(canvas.clip.top()), 0LL});
        const long long right = std::min({px + w, rightOf(canvas.clip), static_cast<long long>(canvas.width)});
        const long long bottom = std::min({py + h, bottomOf(canvas.clip), static_cast<long long>(canvas.height)});
        for (long long y = top; y < bottom; ++y) {
            const long long row = (y - py) * image.height / h;
            for (long long x = left; x < right; ++x) {
                const long long column = (x - px) * image.width / w;
                const uint8_t* p = &image.rgba[(static_cast<size_t>(row) * image.width + static_cast<size_t>(column)) * 4];
                blend(canvas, static_cast<int>(x), static_cast<int>(y), litehtml::web_color(p[0], p[1], p[2], p[3]),
                      255);
            }
        }
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& box,
                      bool) override
    {
        spend();
        Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
        if (canvas.hits) {
            canvas.hits->mark(canvas.clip, Edges::of(box), canvas.link);
            return;
        }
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
            base = resolvePageURL(base, url);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        spend();
        for (char& c : text) {
            if (tt == litehtml::text_transform_uppercase && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (tt == litehtml::text_transform_lowercase && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
    }

    // The layout reads a sheet's imports as it parses the sheet, one level
    // of its stack deeper for each: a sheet is read once a page (a page or
    // sheets importing themselves or one another get nothing the second
    // time), and not at all past kMaxImportDepth levels.
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override
    {
        spend();
        text.clear();
        // The sheet importing it: none (the page's own) or one read before.
        const auto from = baseurl.empty() ? sheets.end() : sheets.find(pageFilePath(baseurl));
        const int depth = from == sheets.end() ? 1 : from->second + 1;
        const std::string resolved = resolvePageURL(baseurl.empty() ? base : baseurl, url);
        baseurl = resolved;
        const std::string path = pageFilePath(resolved);
        if (depth > kMaxImportDepth || path.empty() || !sheets.emplace(path, depth).second ||
            !readOwnFile(resolved, text))
            text.clear();
    }

    // What a box clips its content to (overflow other than visible) holds
    // for what is drawn inside it, and for where its links are tapped.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override
    {
        if (!canvas)
            return;
        clips.push_back(canvas->clip);
        canvas->clip = intersect(canvas->clip, pos);
    }
    void del_clip() override
    {
        if (!canvas || clips.empty())
            return;
        canvas->clip = clips.back();
        clips.pop_back();
    }

    void get_client_rect(litehtml::position& client) const override
    {
        spend();
        client = litehtml::position(0, 0, width, height);
    }

    std::shared_ptr<litehtml::element> create_element(const char* tag, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& doc) override
    {
        // The layout builds its tree from the parser's, which it frees only
        // once the tree is built: the budget is looked at here but the page
        // ends no sooner than at the next call (the media features), so that
        // the parser's tree is freed.
        if (!building)
            spend();
        else
            time.over();
        if (!tag)
            return nullptr;
        // Every element is of our own kinds, each of the kind the layout
        // makes for its tag: their numbers are checked and their styles and
        // layout spend the page's time.
        if (std::strcmp(tag, "html") == 0)
            return std::make_shared<CheckedRoot>(doc, &spareColumns, &refusal, &time);
        return checkedElement(tag, doc, &spareColumns, &time);
    }

    void get_media_features(litehtml::media_features& media) const override
    {
        // The first call once the layout's tree is built and the parser's freed.
        building = false;
        spend();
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

/// The page's words, separated by single spaces.
std::string collapsedText(const litehtml::tstring& text)
{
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

/// A reason the layout gave for failing, in printable letters.
std::string layoutFailure(const char* what)
{
    std::string out = "the layout failed";
    if (what && *what) {
        out += ": ";
        for (const char* c = what; *c && out.size() < 200; ++c)
            out += *c >= ' ' && *c <= '~' ? *c : '?';
    }
    return out;
}

const char kOverBudget[] = "page over its processor budget";

// Runs a step of the layout; any exception it ends with (the page's budget
// spent, or the layout library's own on a page it cannot take) is the
// page's refusal, with its reason. Running out of memory is the renderer's
// memory budget and goes on to its end.
template <class Step>
bool guarded(Step step, std::string& error)
{
    try {
        step();
        return true;
    } catch (const PageOverBudget&) {
        error = kOverBudget;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        error = layoutFailure(e.what());
    } catch (...) {
        error = layoutFailure(nullptr);
    }
    return false;
}

/// Draws the page on `canvas`, within its clip.
bool drawOn(PageLayout& page, Canvas& canvas, std::string& error)
{
    page.canvas = &canvas;
    page.clips.clear();
    litehtml::position clip = canvas.clip;
    const bool drawn =
        guarded([&] { page.document->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, 0, &clip); }, error);
    page.canvas = nullptr;
    return drawn;
}

/// Finds where each of `links` (elements of the page, in the order of the
/// answer's) is tapped on a picture `width` x `height`, into `boxes`.
bool findLinkBoxes(PageLayout& page, const std::vector<litehtml::element::ptr>& links, int width, int height,
                   std::vector<std::vector<PageBox>>& boxes, std::string& error)
{
    for (size_t i = 0; i < links.size(); ++i)
        if (HitTarget* target = dynamic_cast<HitTarget*>(links[i].get()))
            target->hitLink = static_cast<int>(i + 1);
    HitMap hits(width, height, links.size(), &page.time);
    // Nothing clips the page but its own boxes: a link's place beyond the
    // picture is known too.
    Canvas canvas{nullptr, width, height, litehtml::position(-(1 << 30), -(1 << 30), INT_MAX, INT_MAX), &hits};
    if (!drawOn(page, canvas, error))
        return false;
    return guarded([&] { boxes = hits.boxes(kMaxLinkBoxes); }, error);
}

} // namespace

struct LaidOutPage::Layout {
    PageLayout page;
};

LaidOutPage::LaidOutPage() : m_layout(new Layout()) {}
LaidOutPage::~LaidOutPage() = default;

std::unique_ptr<LaidOutPage> LaidOutPage::layOut(const PageRequest& request, std::string& error)
{
    if (request.width <= 0 || request.width > kMaxPageWidth || request.height <= 0 ||
        request.height > kMaxViewHeight) {
        error = "view size out of range";
        return nullptr;
    }
    std::unique_ptr<LaidOutPage> laidOut(new LaidOutPage());
    PageLayout& page = laidOut->m_layout->page;
    page.base = request.base;
    page.width = request.width;
    page.height = request.height;
    const std::string path = pageFilePath(request.base);
    if (!path.empty() && path[0] == '/')
        page.folder = folderOf(path);
    if (request.processorSeconds > 0)
        page.time.deadline = threadProcessorNanos() + static_cast<int64_t>(request.processorSeconds * 1e9);
    int depth = 0;
    if (!measurePage(request.html.c_str(), page.time, depth)) {
        error = page.time.expired ? kOverBudget : "page too large";
        return nullptr;
    }
    if (depth > kMaxElementDepth) {
        error = "page nested too deeply";
        return nullptr;
    }
    const bool built = guarded(
        [&] { page.document = litehtml::document::createFromUTF8(request.html.c_str(), &page, &PageLayout::context()); },
        error);
    if (!built)
        return nullptr;
    if (page.refusal) {
        error = page.refusal;
        return nullptr;
    }
    if (page.document && !guarded([&] { page.document->render(request.width); }, error))
        return nullptr;
    return laidOut;
}

int LaidOutPage::contentHeight() const
{
    const PageLayout& page = m_layout->page;
    return page.document ? std::max(page.document->height(), 0) : 0;
}

bool LaidOutPage::draw(std::vector<uint8_t>& rgba, int width, int height, std::string& error) const
{
    rgba.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 255);
    PageLayout& page = m_layout->page;
    if (!page.document || width <= 0 || height <= 0)
        return true;
    Canvas canvas{&rgba, width, height, litehtml::position(0, 0, width, height)};
    return drawOn(page, canvas, error);
}

bool layOutPage(const PageRequest& request, RenderedPage& out, std::string& error)
{
    const std::unique_ptr<LaidOutPage> laidOut = LaidOutPage::layOut(request, error);
    if (!laidOut)
        return false;
    out = RenderedPage();
    out.width = request.width;
    out.contentHeight = laidOut->contentHeight();
    // The picture holds the page as far down as it can be scrolled.
    out.height = std::min(std::max(out.contentHeight, request.height), pictureRowsFor(out.width));
    if (!laidOut->draw(out.rgba, out.width, out.height, error))
        return false;
    PageLayout& page = laidOut->m_layout->page;
    if (!page.document || !page.document->root())
        return true;
    // Matching the links' selector spends the budget too: a page that used
    // it up drawing may run out here. Links past the answer's limits are
    // not kept. An answer that would outgrow what the renderer may write
    // refuses the page.
    std::vector<litehtml::element::ptr> linked;
    const bool listed = guarded(
        [&] {
            litehtml::tstring text;
            page.document->root()->get_text(text);
            out.text = collapsedText(text);
            if (out.text.size() > kMaxPageFileBytes)
                out.text.resize(kMaxPageFileBytes);
            for (const litehtml::element::ptr& el : page.document->root()->select_all("a[href]")) {
                const char* href = el->get_attr("href");
                if (!href)
                    continue;
                PageLink link{resolvePageURL(page.base, href), {}};
                if (out.links.size() >= kMaxPageLinks || link.url.size() > kMaxPageFileBytes)
                    break;
                out.links.push_back(std::move(link));
                linked.push_back(el);
            }
        },
        error);
    if (!listed)
        return false;
    std::vector<std::vector<PageBox>> boxes;
    if (!linked.empty() && !findLinkBoxes(page, linked, out.width, out.height, boxes, error))
        return false;
    size_t allBoxes = 0;
    // The answer's fixed part and numbers are well within this slack.
    size_t answerBytes = 4096 + out.rgba.size() + out.text.size();
    for (size_t i = 0; i < out.links.size(); ++i) {
        PageLink& link = out.links[i];
        link.boxes = std::move(boxes[i + 1]);
        if (allBoxes + link.boxes.size() > kMaxPageLinkBoxes) {
            out.links.resize(i);
            break;
        }
        allBoxes += link.boxes.size();
        answerBytes += 8 + link.url.size() + 16 * link.boxes.size();
        if (answerBytes > page_renderer::kMaxAnswerBytes) {
            error = "the page's answer is larger than " + std::to_string(page_renderer::kMaxAnswerBytes >> 20) + " MB";
            return false;
        }
    }
    return true;
}

const char* const kSystemFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const std::vector<unsigned char>& systemFontBytes()
{
    static std::vector<unsigned char> data;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FILE* f = std::fopen(kSystemFontPath, "rb")) {
            unsigned char buffer[65536];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                data.insert(data.end(), buffer, buffer + n);
            std::fclose(f);
        }
    }
    return data;
}

const stbtt_fontinfo* systemFontInfo()
{
    static stbtt_fontinfo info;
    static bool tried = false;
    static bool ok = false;
    if (!tried) {
        tried = true;
        const std::vector<unsigned char>& data = systemFontBytes();
        ok = !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
    }
    return ok ? &info : nullptr;
}

bool loadPageFont()
{
    return systemFontInfo() != nullptr;
}

int htmlCellSpan(const char* value, bool rows)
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

} // namespace host
