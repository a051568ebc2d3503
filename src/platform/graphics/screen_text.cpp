#include "platform/graphics/screen_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <deque>

#include "platform/graphics/graphics.h"
#include "platform/graphics/text_tracking.h"

namespace {

using fwk::text_tracking::Drawn;

// A string remembered on a page, in a slot that is reused once the string
// is gone (its text's memory with it). from and to: the columns of its
// first and last character that is not a space.
struct Kept {
    Drawn d;
    int from = 0, to = -1;
    uint64_t age = 0;
    bool alive = false;
};

// The strings of each page. A page holds a few dozen; past kMaxStrings (a
// screen that draws texts at ever new places) those no longer to be seen
// go, and then the oldest.
constexpr size_t kMaxStrings = 256;
constexpr size_t kKeptStrings = 192;
struct PageStrings {
    std::vector<Kept> slots;
    size_t alive = 0;
    uint64_t drawn = 0;  // strings drawn so far: each one's age
};
std::array<PageStrings, kPageCount> strings;
int unread_depth = 0;

void forget(PageStrings& on, Kept& k) {
    if (!k.alive) return;
    k.alive = false;
    --on.alive;
}

// A slot for a new string: a free one, or a new one.
Kept& free_slot(PageStrings& on) {
    for (Kept& k : on.slots)
        if (!k.alive) return k;
    return on.slots.emplace_back();
}

// The columns from the first to the last character of text that is not a
// space, as it stands at place.
void extent(const Drawn& place, const char* text, size_t length, int& from, int& to) {
    size_t lead = 0, trail = 0;
    while (lead < length && text[lead] == ' ') ++lead;
    while (trail < length - lead && text[length - 1 - trail] == ' ') ++trail;
    from = place.left + static_cast<int>(lead) * place.space;
    to = place.right() - static_cast<int>(trail) * place.space;
}

void keep(PageStrings& on, Kept& k, const Drawn& place, const char* text, size_t length) {
    std::string kept_text = std::move(k.d.text);
    k.d = place;
    k.d.text = std::move(kept_text);
    k.d.text.assign(text, length);
    extent(place, text, length, k.from, k.to);
    k.age = ++on.drawn;
    k.alive = true;
    ++on.alive;
}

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

// Sorts [first, last) by less, keeping the order of equals. The lists sorted
// here are short (at most kMaxStrings strings, a handful of blocks and
// lines): a plain insertion sort, a few instructions where the standard
// library's sorts would be a few kilobytes each in the browser's download.
template <class It, class Less>
void stable_order(It first, It last, Less less) {
    for (It i = first; i != last; ++i)
        for (It j = i; j != first && less(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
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
    stable_order(line.parts.begin(), line.parts.end(),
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
    for (const Kept& k : strings[page].slots)
        if (k.alive && !blank(k.d.text) && visible(k.d, pixels)) shown.push_back(&k.d);
    stable_order(shown.begin(), shown.end(), [](const Drawn* a, const Drawn* b) {
        return a->top() != b->top() ? a->top() < b->top() : a->left < b->left;
    });

    // Blocks: a string joins the first block it stands under (no more than
    // two lines below it: a panel's formula sits lower than its title) or
    // beside (less than two spaces away), with columns in common.
    std::vector<Block> blocks;
    for (const Drawn* d : shown) {
        Block* home = nullptr;
        for (Block& b : blocks) {
            const int reach = 2 * d->space;
            if (d->left > b.right + reach || d->right() < b.left - reach) continue;
            if (d->top() > b.bottom + 2 * d->height) continue;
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
    stable_order(blocks.begin(), blocks.end(),
                 [](const Block& a, const Block& b) { return a.top < b.top; });
    for (size_t i = 0; i < blocks.size();) {
        size_t j = i + 1;
        const int row_height = blocks[i].members.front()->height;
        while (j < blocks.size() && blocks[j].top - blocks[i].top < row_height) ++j;
        stable_order(blocks.begin() + static_cast<long>(i), blocks.begin() + static_cast<long>(j),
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
        stable_order(lines.begin(), lines.end(),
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

void drawn(int page, const char* text, const Drawn& place) {
    if (!valid_page(page) || !text) return;
    const size_t length = std::strlen(text);
    int from = 0, to = -1;
    extent(place, text, length, from, to);
    if (from > to) return;  // only spaces: nothing to read, nothing written over
    PageStrings& on = strings[page];
    // A string written on the same line over another one (an entry erases
    // a character by drawing it again in the colour under it; a label
    // moves a little at each step of a run) takes its place.
    Kept* slot = nullptr;
    Kept* unused = nullptr;
    for (Kept& k : on.slots) {
        if (!k.alive) {
            if (!unused) unused = &k;
        } else if (k.d.baseline == place.baseline && k.from <= to && k.to >= from) {
            forget(on, k);
            if (!slot) slot = &k;
        }
    }
    if (!slot) slot = unused ? unused : &on.slots.emplace_back();
    keep(on, *slot, place, text, length);
    if (on.alive <= kMaxStrings) return;
    // The new string's pixels are not drawn yet: it stays.
    const uint8_t* pixels = page_pixels(page);
    for (Kept& k : on.slots)
        if (k.alive && &k != slot && !visible(k.d, pixels)) forget(on, k);
    while (on.alive > kKeptStrings) {
        Kept* oldest = nullptr;
        for (Kept& k : on.slots)
            if (k.alive && (!oldest || k.age < oldest->age)) oldest = &k;
        forget(on, *oldest);
    }
}

void covered(int page, int left, int top, int right, int bottom) {
    if (!valid_page(page)) return;
    PageStrings& on = strings[page];
    for (Kept& k : on.slots)
        if (k.alive && inside(k.d, left, top, right, bottom)) forget(on, k);
}

void cleared(int page) {
    if (!valid_page(page)) return;
    for (Kept& k : strings[page].slots) k.alive = false;
    strings[page].alive = 0;
}

void image_taken(const void* bitmap, int page, int left, int top, int right, int bottom) {
    if (!valid_page(page)) return;
    std::erase_if(pictures, [&](const Taken& t) { return t.bitmap == bitmap; });
    Taken t{bitmap, left, top, right - left + 1, bottom - top + 1, {}};
    for (const Kept& k : strings[page].slots)
        if (k.alive && inside(k.d, left, top, right, bottom)) t.inside.push_back(k.d);
    pictures.push_back(std::move(t));
    if (pictures.size() > kKeptPictures) pictures.pop_front();
}

void image_put(const void* bitmap, int page, int left, int top, int width, int height) {
    if (!valid_page(page)) return;
    covered(page, left, top, left + width - 1, top + height - 1);
    // The same picture (the same place in memory, of the same size) brings
    // its strings back, moved with it.
    PageStrings& on = strings[page];
    for (const Taken& t : pictures) {
        if (t.bitmap != bitmap || t.width != width || t.height != height) continue;
        for (Drawn d : t.inside) {
            d.left += left - t.left;
            d.baseline += top - t.top;
            keep(on, free_slot(on), d, d.text.c_str(), d.text.size());
        }
        break;
    }
}

void reset() {
    for (int page = 0; page < kPageCount; ++page) cleared(page);
    pictures.clear();
}

}  // namespace fwk::text_tracking
