#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/graphics/font.h"
#include "platform/graphics/screen_text.h"
#include "platform/graphics/text_tracking.h"

namespace {

using Page = uint8_t[kScreenHeight][kScreenWidth];

struct GraphicsState {
    Page pages[kPageCount];
    int active = 0;
    int visual = 0;
    int color = 15;
    int fill_pattern = SOLID_FILL;
    int fill_color = 15;
    unsigned line_pattern = 0xFFFF;
    int write_mode = COPY_PUT;
    int justify_h = LEFT_TEXT;
    int justify_v = TOP_TEXT;
    int font = SMALL_FONT;
    int charsize = fwk::font::kDesignSize;
    int user_mult_x = 1, user_div_x = 1, user_mult_y = 1, user_div_y = 1;
};

GraphicsState g;
uint64_t changes = 0;  // see screen_changes()
fwk::Backend* backend = nullptr;
bool started = false;
int last_result = grOk;
std::string failure_cause;

inline uint8_t* row(int y) {
    return g.pages[g.active][y];
}

inline void plot(int x, int y, int color) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    row(y)[x] = static_cast<uint8_t>(color & 15);
}

// Horizontal run from x1 to x2 inclusive, clipped.
void span(int y, int x1, int x2, int color) {
    if (y < 0 || y >= kScreenHeight) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    if (x1 > x2) return;
    std::memset(row(y) + x1, color & 15, static_cast<size_t>(x2 - x1 + 1));
}

// Visits every pixel of the line from (x1, y1) to (x2, y2), both ends
// included, in order, with its index along the line. Lines are short (the
// screen is 640 wide), so pixels off the screen are simply passed over by
// the plotting, without a clipping pass.
template <class Visit>
void bresenham(int x1, int y1, int x2, int y2, Visit visit) {
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (int step = 0;; ++step) {
        visit(x1, y1, step);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// A line in the current colour, style and write mode. The line pattern
// restarts with every line; skip_first leaves out the first pixel so that
// joined segments do not touch their shared corner twice.
void styled_line(int x1, int y1, int x2, int y2, bool skip_first) {
    const unsigned pattern = g.line_pattern & 0xFFFF;
    if (pattern == 0xFFFF && (x1 == x2 || y1 == y2)) {
        // Solid horizontal and vertical lines (boxes, axes, ticks and the
        // columns that fill areas) are most of what is drawn: their pixels
        // straight, clipped once, instead of one step of the general walk each.
        const bool vertical = x1 == x2;
        int from = vertical ? y1 : x1;
        const int to = vertical ? y2 : x2;
        if (skip_first) {
            if (from == to) return;
            from += from < to ? 1 : -1;
        }
        const int fixed = vertical ? x1 : y1;
        const int limit = vertical ? kScreenHeight : kScreenWidth;
        if (fixed < 0 || fixed >= (vertical ? kScreenWidth : kScreenHeight)) return;
        const int lo = std::max(std::min(from, to), 0);
        const int hi = std::min(std::max(from, to), limit - 1);
        const uint8_t color = static_cast<uint8_t>(g.color & 15);
        Page& page = g.pages[g.active];
        if (lo > hi) return;
        if (g.write_mode == XOR_PUT) {
            for (int v = lo; v <= hi; ++v) {
                uint8_t& p = vertical ? page[v][fixed] : page[fixed][v];
                p = static_cast<uint8_t>((p ^ color) & 15);
            }
        } else if (vertical) {
            for (int v = lo; v <= hi; ++v) page[v][fixed] = color;
        } else {
            std::memset(&page[fixed][lo], color, static_cast<size_t>(hi - lo + 1));
        }
        return;
    }
    // Everything the walk needs is copied in: stores to the page could
    // otherwise be the state itself as far as the compiler knows, and it
    // would read the state again for every pixel.
    Page& page = g.pages[g.active];
    const uint8_t color = static_cast<uint8_t>(g.color & 15);
    const bool xor_put = g.write_mode == XOR_PUT;
    bresenham(x1, y1, x2, y2, [&page, color, xor_put, pattern, skip_first](int x, int y, int step) {
        if (skip_first && step == 0) return;
        if (pattern != 0xFFFF && !((pattern >> (15 - (step & 15))) & 1)) return;
        if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
        uint8_t& p = page[y][x];
        p = xor_put ? static_cast<uint8_t>((p ^ color) & 15) : color;
    });
}

void text_scale(double& sx, double& sy) {
    if (g.charsize == 0) {
        sx = static_cast<double>(g.user_mult_x) / std::max(g.user_div_x, 1);
        sy = static_cast<double>(g.user_mult_y) / std::max(g.user_div_y, 1);
    } else {
        sx = sy = static_cast<double>(g.charsize) / fwk::font::kDesignSize;
    }
}

// v * s rounded half away from zero, as lround does, but from operations
// every machine has as an instruction (lround is a library call in the
// browser's build, and text placement uses it for every stroke point).
int scaled(int v, double s) {
    const double x = v * s;
    double r = std::trunc(x);
    if (std::fabs(x - r) >= 0.5) r += x > 0 ? 1.0 : -1.0;
    return static_cast<int>(r);
}

// The font's glyphs at each text scale, as text is drawn: the pixels each
// glyph's strokes cover, as offsets from the pen position on the baseline,
// for each scale in use. A stroke's pixels depend only on where its
// ends lie relative to each other, so a glyph drawn anywhere covers its
// offsets moved there. Screens draw most of their text at one or two sizes
// (the tick labels of every window at each step of the slide), so each
// glyph is scaled and walked once instead of at every character drawn.
struct ScaledFont {
    struct Pixels {
        bool built = false;
        std::vector<fwk::font::Point> offsets;           // each covered pixel once
        int left = 0, right = -1, top = 0, bottom = -1;  // their extent
    };
    double sx = -1, sy = -1;
    Pixels glyphs[256];

    const Pixels& pixels(unsigned char ch) {
        Pixels& px = glyphs[ch];
        if (px.built) return px;
        px.offsets.clear();
        auto cover = [&px](int x, int y, int) { px.offsets.push_back({x, y}); };
        for (const auto& stroke : fwk::font::glyph(ch).strokes) {
            int x0 = scaled(stroke[0].x, sx), y0 = -scaled(stroke[0].y, sy);
            if (stroke.size() == 1) cover(x0, y0, 0);
            for (size_t k = 1; k < stroke.size(); ++k) {
                const int x1 = scaled(stroke[k].x, sx), y1 = -scaled(stroke[k].y, sy);
                bresenham(x0, y0, x1, y1, cover);
                x0 = x1;
                y0 = y1;
            }
        }
        auto order = [](const fwk::font::Point& a, const fwk::font::Point& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        };
        auto same = [](const fwk::font::Point& a, const fwk::font::Point& b) {
            return a.x == b.x && a.y == b.y;
        };
        std::sort(px.offsets.begin(), px.offsets.end(), order);
        px.offsets.erase(std::unique(px.offsets.begin(), px.offsets.end(), same), px.offsets.end());
        px.left = px.top = 0;
        px.right = px.bottom = -1;
        if (!px.offsets.empty()) {
            px.left = px.right = px.offsets[0].x;
            px.top = px.offsets.front().y;
            px.bottom = px.offsets.back().y;
            for (const fwk::font::Point& p : px.offsets) {
                px.left = std::min(px.left, p.x);
                px.right = std::max(px.right, p.x);
            }
        }
        px.built = true;
        return px;
    }
};

// The sizes in use, each with its glyphs; the screens use a handful. Past
// kKeptSizes the oldest size is dropped and built again when it comes back.
constexpr size_t kKeptSizes = 8;
std::vector<std::unique_ptr<ScaledFont>> scaled_fonts;

ScaledFont& font_at(double sx, double sy) {
    for (auto& f : scaled_fonts)
        if (f->sx == sx && f->sy == sy) return *f;
    if (scaled_fonts.size() >= kKeptSizes) scaled_fonts.erase(scaled_fonts.begin());
    scaled_fonts.push_back(std::make_unique<ScaledFont>());
    scaled_fonts.back()->sx = sx;
    scaled_fonts.back()->sy = sy;
    return *scaled_fonts.back();
}

int glyph_advance(unsigned char ch) {
    static int advance[256];
    static bool known = false;
    if (!known) {
        for (int c = 0; c < 256; ++c)
            advance[c] = fwk::font::glyph(static_cast<unsigned char>(c)).advance;
        known = true;
    }
    return advance[ch];
}

int advance_units(const char* s) {
    int units = 0;
    for (; *s; ++s) units += glyph_advance(static_cast<unsigned char>(*s));
    return units;
}

}  // namespace

namespace fwk {
const uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
}

void set_graphics_backend(fwk::Backend* b) {
    backend = b;
}
fwk::Backend* graphics_backend() {
    return backend;
}

int registerbgidriver_ega() {
    return 0;
}
int registerbgifont_small() {
    return SMALL_FONT;
}

void reset_graphics_state() {
    std::memset(g.pages, 0, sizeof g.pages);
    fwk::text_tracking::reset();
    ++changes;
    g.active = g.visual = 0;
    g.color = 15;
    g.fill_pattern = SOLID_FILL;
    g.fill_color = 15;
    g.line_pattern = 0xFFFF;
    g.write_mode = COPY_PUT;
    g.justify_h = LEFT_TEXT;
    g.justify_v = TOP_TEXT;
    g.font = SMALL_FONT;
    g.charsize = fwk::font::kDesignSize;
    g.user_mult_x = g.user_div_x = g.user_mult_y = g.user_div_y = 1;
}

void initgraph(int* graphdriver, int* graphmode, const char*) {
    const bool ega = graphdriver && graphmode && *graphdriver == EGA && *graphmode == EGAHI;
    failure_cause.clear();
    if (!ega || !backend || !backend->open()) {
        last_result = grNotDetected;
        failure_cause = !ega       ? "only the EGA high-resolution mode is drawn here"
                        : !backend ? "no backend was chosen"
                                   : backend->open_failure();
        return;
    }
    reset_graphics_state();
    started = true;
    last_result = grOk;
}

const char* graph_failure_cause() {
    return failure_cause.c_str();
}

int graphresult() {
    const int r = last_result;
    last_result = grOk;
    return r;
}

void restorecrtmode() {
    if (!started) return;
    started = false;
    backend->present(page_pixels(g.visual));
    backend->close();
}

bool graphics_started() {
    return started;
}

int getmaxx() {
    return kScreenWidth - 1;
}
int getmaxy() {
    return kScreenHeight - 1;
}

void setactivepage(int page) {
    if (page >= 0 && page < kPageCount) g.active = page;
}
void setvisualpage(int page) {
    if (page >= 0 && page < kPageCount) g.visual = page;
    ++changes;
}
int getactivepage() {
    return g.active;
}
int getvisualpage() {
    return g.visual;
}

void cleardevice() {
    std::memset(g.pages[g.active], 0, sizeof(Page));
    fwk::text_tracking::cleared(g.active);
    ++changes;
}

void setcolor(int color) {
    g.color = color & 15;
}
int getcolor() {
    return g.color;
}

void setfillstyle(int pattern, int color) {
    g.fill_pattern = pattern;
    g.fill_color = color & 15;
}

void setlinestyle(int linestyle, unsigned upattern, int) {
    switch (linestyle) {
        case DOTTED_LINE:
            g.line_pattern = 0xAAAA;
            break;  // every other pixel
        case DASHED_LINE:
            g.line_pattern = 0xFF00;
            break;  // eight on, eight off
        case 4:
            g.line_pattern = upattern & 0xFFFF;
            break;  // the caller's own
        default:
            g.line_pattern = 0xFFFF;
            break;
    }
}

void setwritemode(int mode) {
    g.write_mode = mode == XOR_PUT ? XOR_PUT : COPY_PUT;
}

void putpixel(int x, int y, int color) {
    plot(x, y, color);
    ++changes;
}

int getpixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
    return row(y)[x];
}

void line(int x1, int y1, int x2, int y2) {
    styled_line(x1, y1, x2, y2, false);
    ++changes;
}

void drawpoly(int numpoints, const int* p) {
    if (numpoints <= 0 || !p) return;
    ++changes;
    if (numpoints == 1) {
        styled_line(p[0], p[1], p[0], p[1], false);
        return;
    }
    for (int i = 0; i + 1 < numpoints; ++i)
        styled_line(p[2 * i], p[2 * i + 1], p[2 * i + 2], p[2 * i + 3], i > 0);
}

void fillpoly(int numpoints, const int* p) {
    if (numpoints < 2 || !p) return;
    ++changes;
    int ymin = p[1], ymax = p[1];
    int xmin = p[0], xmax = p[0];
    for (int i = 1; i < numpoints; ++i) {
        ymin = std::min(ymin, p[2 * i + 1]);
        ymax = std::max(ymax, p[2 * i + 1]);
        xmin = std::min(xmin, p[2 * i]);
        xmax = std::max(xmax, p[2 * i]);
    }
    // An upright rectangle (a panel, the menu box, a label) paints over
    // every string inside it.
    if (numpoints <= 5 && xmin < xmax && ymin < ymax) {
        bool upright = true;
        for (int i = 0; i < numpoints; ++i)
            upright = upright && (p[2 * i] == xmin || p[2 * i] == xmax) &&
                      (p[2 * i + 1] == ymin || p[2 * i + 1] == ymax);
        if (upright) fwk::text_tracking::covered(g.active, xmin, ymin, xmax, ymax);
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, kScreenHeight - 1);
    const int fill = g.fill_pattern == 0 ? 0 : g.fill_color;
    // Even-odd scanline fill; each edge covers the rows [top, bottom), so a
    // vertex shared by two edges counts once. The outline drawn afterwards
    // covers the rows and columns the half-open rule leaves out.
    struct Edge {
        int top, bottom;  // rows [top, bottom)
        int x_top, dx, dy;
    };
    static std::vector<Edge> edges;  // kept between calls: no allocation per polygon
    static std::vector<double> xs;
    edges.clear();
    for (int i = 0; i < numpoints; ++i) {
        const int j = i + 1 == numpoints ? 0 : i + 1;
        int x1 = p[2 * i], y1 = p[2 * i + 1], x2 = p[2 * j], y2 = p[2 * j + 1];
        if (y1 == y2) continue;
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (y2 <= ymin || y1 > ymax) continue;
        edges.push_back({y1, y2, x1, x2 - x1, y2 - y1});
    }
    for (int y = ymin; y <= ymax; ++y) {
        xs.clear();
        for (const Edge& e : edges) {
            if (y < e.top || y >= e.bottom) continue;
            // Upright edges (every box and panel) need no arithmetic.
            xs.push_back(e.dx == 0 ? e.x_top
                                   : e.x_top + static_cast<double>(y - e.top) * e.dx / e.dy);
        }
        if (xs.size() == 2) {
            if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
        } else {
            std::sort(xs.begin(), xs.end());
        }
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            span(y, static_cast<int>(std::ceil(xs[k])), static_cast<int>(std::floor(xs[k + 1])),
                 fill);
    }
    for (int i = 0; i < numpoints; ++i) {
        const int j = i + 1 == numpoints ? 0 : i + 1;
        styled_line(p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1], i > 0);
        if (numpoints == 2) break;
    }
}

void settextjustify(int horiz, int vert) {
    g.justify_h = horiz;
    g.justify_v = vert;
}

void settextstyle(int font, int, int charsize) {
    g.font = font;
    g.charsize = std::clamp(charsize, 0, 10);
}

void setusercharsize(int multx, int divx, int multy, int divy) {
    g.user_mult_x = multx;
    g.user_div_x = divx;
    g.user_mult_y = multy;
    g.user_div_y = divy;
}

text_settings gettextsettings() {
    return {g.font,        g.charsize,   g.justify_h,   g.justify_v,
            g.user_mult_x, g.user_div_x, g.user_mult_y, g.user_div_y};
}

void settextsettings(const text_settings& s) {
    g.font = s.font;
    g.charsize = s.charsize;
    g.justify_h = s.justify_h;
    g.justify_v = s.justify_v;
    g.user_mult_x = s.user_mult_x;
    g.user_div_x = s.user_div_x;
    g.user_mult_y = s.user_mult_y;
    g.user_div_y = s.user_div_y;
}

int textwidth(const char* s) {
    if (!s) return 0;
    double sx, sy;
    text_scale(sx, sy);
    return scaled(advance_units(s), sx);
}

int textheight(const char*) {
    double sx, sy;
    text_scale(sx, sy);
    return scaled(fwk::font::kLineHeight, sy);
}

int textcapheight() {
    double sx, sy;
    text_scale(sx, sy);
    return scaled(fwk::font::kCapTop, sy);
}

void outtextxy(int x, int y, const char* s) {
    if (!s) return;
    ++changes;
    double sx, sy;
    text_scale(sx, sy);
    const int width = scaled(advance_units(s), sx);
    // The capitals' rows decide the vertical placement.
    const int cap = textcapheight();
    int left = x;
    if (g.justify_h == CENTER_TEXT) left = x - width / 2;
    if (g.justify_h == RIGHT_TEXT) left = x - width;
    int baseline = y;
    if (g.justify_v == CENTER_TEXT) baseline = y + cap / 2;
    if (g.justify_v == TOP_TEXT) baseline = y + cap;

    const uint8_t color = static_cast<uint8_t>(g.color & 15);
    if (fwk::text_tracking::enabled()) {
        const int line_height = scaled(fwk::font::kLineHeight, sy);
        const int space = scaled(glyph_advance(' '), sx);
        const fwk::text_tracking::Drawn place{{},          left,  baseline, width, cap,
                                              line_height, space, sx,       sy,    color};
        fwk::text_tracking::drawn(g.active, s, place);
    }

    ScaledFont& font = font_at(sx, sy);
    Page& page = g.pages[g.active];
    int pen = 0;
    for (; *s; ++s) {
        const auto ch = static_cast<unsigned char>(*s);
        const ScaledFont::Pixels& px = font.pixels(ch);
        const int ox = left + scaled(pen, sx);
        const bool inside = ox + px.left >= 0 && ox + px.right < kScreenWidth &&
                            baseline + px.top >= 0 && baseline + px.bottom < kScreenHeight;
        for (const fwk::font::Point& p : px.offsets) {
            const int at_x = ox + p.x, at_y = baseline + p.y;
            if (inside || (at_x >= 0 && at_y >= 0 && at_x < kScreenWidth && at_y < kScreenHeight))
                page[at_y][at_x] = color;
        }
        pen += glyph_advance(ch);
    }
}

unsigned imagesize(int left, int top, int right, int bottom) {
    const unsigned w = static_cast<unsigned>(std::abs(right - left) + 1);
    const unsigned h = static_cast<unsigned>(std::abs(bottom - top) + 1);
    return 4 + w * h;
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
    if (!bitmap) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int w = right - left + 1, h = bottom - top + 1;
    fwk::text_tracking::image_taken(bitmap, g.active, left, top, right, bottom);
    auto* out = static_cast<uint8_t*>(bitmap);
    out[0] = static_cast<uint8_t>(w & 0xFF);
    out[1] = static_cast<uint8_t>(w >> 8);
    out[2] = static_cast<uint8_t>(h & 0xFF);
    out[3] = static_cast<uint8_t>(h >> 8);
    uint8_t* dst = out + 4;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) *dst++ = static_cast<uint8_t>(getpixel(x, y));
}

void putimage(int left, int top, const void* bitmap, int op) {
    if (!bitmap) return;
    const auto* in = static_cast<const uint8_t*>(bitmap);
    const int w = in[0] | (in[1] << 8), h = in[2] | (in[3] << 8);
    ++changes;
    if (op != XOR_PUT) fwk::text_tracking::image_put(bitmap, g.active, left, top, w, h);
    const uint8_t* src = in + 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int c = *src++;
            const int px = left + x, py = top + y;
            if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
            uint8_t& d = row(py)[px];
            d = static_cast<uint8_t>(op == XOR_PUT ? (d ^ c) & 15 : c);
        }
    }
}

void text_ink(const fwk::text_tracking::Drawn& d, std::vector<std::pair<int, int>>& out) {
    ScaledFont& font = font_at(d.sx, d.sy);
    int pen = 0;
    for (const char c : d.text) {
        const auto ch = static_cast<unsigned char>(c);
        const int ox = d.left + scaled(pen, d.sx);
        for (const fwk::font::Point& p : font.pixels(ch).offsets) {
            const int x = ox + p.x, y = d.baseline + p.y;
            if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight) out.emplace_back(x, y);
        }
        pen += glyph_advance(ch);
    }
}

uint64_t fwk::screen_changes() {
    return changes;
}

const uint8_t* page_pixels(int page) {
    if (page < 0 || page >= kPageCount) page = 0;
    return &g.pages[page][0][0];
}
