#include "platform/graphics/screen_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>

#include "platform/graphics/graphics.h"
#include "platform/graphics/text_tracking.h"

namespace {

using fwk::text_tracking::Drawn;

// The strings remembered on a page, oldest first. A page holds a few dozen;
// past kMaxStrings (a screen that draws texts at ever new places) those no
// longer to be seen go, and then the oldest.
constexpr size_t kMaxStrings = 512;
constexpr size_t kKeptStrings = 384;
std::array<std::vector<Drawn>, kPageCount> strings;
int unread_depth = 0;

// What getimage took: the strings inside the picture, for putimage to put
// back with it. The last few pictures only (each screen keeps one or two).
struct Taken {
    const void* bitmap = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<Drawn> inside;
};
constexpr size_t kKeptPictures = 8;
std::deque<Taken> pictures;

bool inside(const Drawn& d, int left, int top, int right, int bottom) {
    return d.left >= left && d.right() <= right && d.top() >= top && d.bottom() <= bottom;
}

bool valid_page(int page) {
    return page >= 0 && page < kPageCount;
}

// Whether a string is still to be seen on its page: at least three in four
// of its strokes' pixels are in its colour, and the pixels around its
// strokes mostly are not (a string drawn again in the colour under it, as
// an entry erases a character, is gone).
bool visible(const Drawn& d, const uint8_t* page) {
    static std::vector<std::pair<int, int>> ink;
    ink.clear();
    text_ink(d, ink);
    if (ink.empty()) return false;
    int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
    size_t same = 0;
    for (const auto& [x, y] : ink) {
        same += page[y * kScreenWidth + x] == d.colour;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (same * 4 < ink.size() * 3) return false;
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 1, kScreenWidth - 1);
    bottom = std::min(bottom + 1, kScreenHeight - 1);
    const int w = right - left + 1;
    static std::vector<uint8_t> is_ink;
    is_ink.assign(static_cast<size_t>(w * (bottom - top + 1)), 0);
    for (const auto& [x, y] : ink) is_ink[static_cast<size_t>((y - top) * w + (x - left))] = 1;
    size_t around = 0, around_same = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (is_ink[static_cast<size_t>((y - top) * w + (x - left))]) continue;
            ++around;
            around_same += page[y * kScreenWidth + x] == d.colour;
        }
    }
    return around == 0 || around_same * 2 <= around;
}

bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    const auto last = s.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// Strings of one block that stand side by side on one line of it.
struct Line {
    int top = 0, bottom = 0;
    std::vector<const Drawn*> parts;
};

struct Block {
    int left = 0, right = 0, top = 0, bottom = 0;
    std::vector<const Drawn*> members;
};

// The line's strings from the left: run together where they stand closer
// than a space (the characters of an entry, drawn one by one at the width
// of the widest), with a space between them where a space would fit.
std::string line_text(Line& line) {
    std::sort(line.parts.begin(), line.parts.end(),
              [](const Drawn* a, const Drawn* b) { return a->left < b->left; });
    std::string out;
    const Drawn* before = nullptr;
    for (const Drawn* d : line.parts) {
        const std::string t = before ? d->text : trimmed(d->text);
        if (before && d->left - before->right() - 1 >= std::max(before->space, 1) && !out.empty() &&
            out.back() != ' ' && t.front() != ' ')
            out += ' ';
        out += t;
        before = d;
    }
    return trimmed(out);
}

}  // namespace

namespace fwk {

UnreadText::UnreadText() {
    ++unread_depth;
}

UnreadText::~UnreadText() {
    --unread_depth;
}

std::vector<std::string> screen_text(int page) {
    std::vector<std::string> out;
    if (!valid_page(page)) return out;
    const uint8_t* pixels = page_pixels(page);
    std::vector<const Drawn*> shown;
    for (const Drawn& d : strings[page])
        if (!blank(d.text) && visible(d, pixels)) shown.push_back(&d);
    std::stable_sort(shown.begin(), shown.end(), [](const Drawn* a, const Drawn* b) {
        return a->top() != b->top() ? a->top() < b->top() : a->left < b->left;
    });

    // Blocks: a string joins the first block it stands under (no more than
    // half a line below it) or beside (less than two spaces away), with
    // columns in common.
    std::vector<Block> blocks;
    for (const Drawn* d : shown) {
        Block* home = nullptr;
        for (Block& b : blocks) {
            const int reach = 2 * d->space;
            if (d->left > b.right + reach || d->right() < b.left - reach) continue;
            if (d->top() > b.bottom + d->height / 2 + 1) continue;
            home = &b;
            break;
        }
        if (!home) {
            blocks.push_back({d->left, d->right(), d->top(), d->bottom(), {}});
            home = &blocks.back();
        }
        home->left = std::min(home->left, d->left);
        home->right = std::max(home->right, d->right());
        home->bottom = std::max(home->bottom, d->bottom());
        home->members.push_back(d);
    }
    // From the top; blocks that begin within a line of each other (the
    // panels) from the left.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.top < b.top; });
    for (size_t i = 0; i < blocks.size();) {
        size_t j = i + 1;
        const int row_height = blocks[i].members.front()->height;
        while (j < blocks.size() && blocks[j].top - blocks[i].top < row_height) ++j;
        std::stable_sort(blocks.begin() + static_cast<long>(i),
                         blocks.begin() + static_cast<long>(j),
                         [](const Block& a, const Block& b) { return a.left < b.left; });
        i = j;
    }
    for (const Block& b : blocks) {
        // A string belongs to the line whose rows hold its middle.
        std::vector<Line> lines;
        for (const Drawn* d : b.members) {
            const int middle = (d->top() + d->bottom()) / 2;
            auto at = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
                return middle >= l.top && middle <= l.bottom;
            });
            if (at == lines.end()) {
                lines.push_back({d->top(), d->bottom(), {}});
                at = lines.end() - 1;
            }
            at->parts.push_back(d);
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [](const Line& x, const Line& y) { return x.top < y.top; });
        for (Line& l : lines) {
            std::string t = line_text(l);
            if (!t.empty()) out.push_back(std::move(t));
        }
    }
    return out;
}

}  // namespace fwk

namespace fwk::text_tracking {

bool enabled() {
    return unread_depth == 0;
}

void drawn(int page, Drawn d) {
    if (!valid_page(page)) return;
    std::vector<Drawn>& on = strings[page];
    // Drawn where another string was drawn: that one has been written over.
    std::erase_if(on, [&](const Drawn& o) {
        return o.left == d.left && o.baseline == d.baseline && o.sx == d.sx && o.sy == d.sy;
    });
    on.push_back(std::move(d));
    if (on.size() <= kMaxStrings) return;
    const uint8_t* pixels = page_pixels(page);
    std::erase_if(on, [&](const Drawn& o) { return !visible(o, pixels); });
    if (on.size() > kKeptStrings)
        on.erase(on.begin(), on.begin() + static_cast<long>(on.size() - kKeptStrings));
}

void covered(int page, int left, int top, int right, int bottom) {
    if (!valid_page(page)) return;
    std::erase_if(strings[page],
                  [&](const Drawn& d) { return inside(d, left, top, right, bottom); });
}

void cleared(int page) {
    if (valid_page(page)) strings[page].clear();
}

void image_taken(const void* bitmap, int page, int left, int top, int right, int bottom) {
    if (!valid_page(page)) return;
    std::erase_if(pictures, [&](const Taken& t) { return t.bitmap == bitmap; });
    Taken t{bitmap, left, top, right - left + 1, bottom - top + 1, {}};
    for (const Drawn& d : strings[page])
        if (inside(d, left, top, right, bottom)) t.inside.push_back(d);
    pictures.push_back(std::move(t));
    if (pictures.size() > kKeptPictures) pictures.pop_front();
}

void image_put(const void* bitmap, int page, int left, int top, int width, int height) {
    if (!valid_page(page)) return;
    covered(page, left, top, left + width - 1, top + height - 1);
    // The same picture (the same place in memory, of the same size) brings
    // its strings back, moved with it.
    for (const Taken& t : pictures) {
        if (t.bitmap != bitmap || t.width != width || t.height != height) continue;
        for (Drawn d : t.inside) {
            d.left += left - t.left;
            d.baseline += top - t.top;
            strings[page].push_back(std::move(d));
        }
        break;
    }
}

void reset() {
    for (auto& on : strings) on.clear();
    pictures.clear();
}

}  // namespace fwk::text_tracking
