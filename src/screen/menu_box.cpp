/*
 * Draws menus into the central rectangle and turns a key press or a pointer click into the menu's
 * action. read_menu shows page 0, draws the rows and the prompt, then reads one key through
 * menu_getkey, which installs a menu_pointer for the length of the read so that clicking a line
 * presses the key it names. menu_pointer measures each keyed line's rows, and the columns of its
 * key's name, in the menu text style. While the pointer rests on a line, mark swaps background and
 * white over that name and later puts back the saved pixels. menu_line_key finds the key a line's
 * text names, both for the mark and for plain line lists.
 */
#include "screen/menu_box.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/graphics.h"
#include "screen/definition.h"
#include "screen/panels.h"
#include "screen/prompts.h"

void menu_text_style() {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE + 1);
}

void use_page_zero() {
    apage = vpage = 0;
    setactivepage(0);
    setvisualpage(0);
}

int menu_column() {
    return max_x / 2 - 130;
}
int menu_row_y(int row) {
    return max_y / 4 + 19 + row * textheight("A");
}

void menu_row(int row, const char* text) {
    outtextxy(menu_column(), menu_row_y(row), text);
}

void draw_menu_lines(int background, const menu_line* lines, std::size_t count) {
    setfillstyle(SOLID_FILL, background);
    setcolor(15);
    fillpoly(4, MENU_BOX);
    menu_text_style();
    for (std::size_t i = 0; i < count; ++i) menu_row(lines[i].row, lines[i].text);
}

const char* menu_item_text(const menu_item& item) {
    // The frequency wording is used only when t_or_f is 1 and the row has one; otherwise the time
    // wording is used.
    return t_or_f == 1 && item.text_f ? item.text_f : item.text;
}

int menu_action(const menu_table& menu, int pressed) {
    // Letters in either case; the extended keys (0x100 and up) are no
    // letters.
    const int upper = pressed >= 'a' && pressed <= 'z' ? pressed - 'a' + 'A' : pressed;
    // The first matching row wins. A row whose key is 0 never matches, so the 0 that qv_getkey
    // returns for an extended key always gives kNoMenuAction. also is compared with the key as
    // pressed, not upper-cased.
    for (const menu_item& item : menu)
        if (item.key != 0 && (item.key == upper || (item.also != 0 && item.also == pressed)))
            return item.action;
    return kNoMenuAction;
}

void draw_menu_lines(int background, const menu_table& menu) {
    setfillstyle(SOLID_FILL, background);
    setcolor(15);
    fillpoly(4, MENU_BOX);
    menu_text_style();
    for (const menu_item& item : menu)
        if (item.text) menu_row(item.row, menu_item_text(item));
}

int read_menu(const menu_table& menu) {
    use_page_zero();
    draw_menu_lines(1, menu);
    message1(1, "Press", menu.press_2, menu.press_3);
    show_definition(DEF_MENUS);
    // The raw key stays in choice as well as being turned into the action below.
    choice = menu_getkey(menu);
    message3(1, "", "", "");
    const int action = menu_action(menu, choice);
    if (action == kNoMenuAction) invalid_key();
    return action;
}

int menu_line_key(const char* text, std::size_t* start, std::size_t* length) {
    std::size_t at = 0;
    // An optional "Press " prefix is skipped, so start points past it: "Press K to go" gives 'K',
    // start 6, length 1.
    if (std::strncmp(text, "Press ", 6) == 0) at = 6;
    const char* k = text + at;
    std::size_t n = 0;
    int named = 0;
    // "Esc" counts only as a whole word, so a line starting "Escape" names no key.
    if (std::strncmp(k, "Esc", 3) == 0 && (k[3] == ' ' || k[3] == '\0')) {
        named = kEscape;
        n = 3;
    } else if (std::isalnum(static_cast<unsigned char>(k[0])) && k[1] == ' ') {
        named = static_cast<unsigned char>(k[0]);
        n = 1;
    }
    if (start) *start = at;
    if (length) *length = n;
    return named;
}

menu_pointer::menu_pointer(const menu_table& menu, int background) : background_(background) {
    wait_.kind = fwk::Wait::Menu;
    // min and max make the columns independent of the order of MENU_BOX's corners.
    left_ = std::min(MENU_BOX[0], MENU_BOX[4]);
    right_ = std::max(MENU_BOX[0], MENU_BOX[4]);
    // The caller's text settings are put back at the end, so measuring in the menu style leaves
    // them unchanged.
    const text_settings before = gettextsettings();
    menu_text_style();
    const int h = textheight("A");
    for (const menu_item& item : menu) {
        if (item.key == 0 || !item.text) continue;
        const std::string text(menu_item_text(item));
        // The key's name in the line, for the mark.
        std::size_t start = 0, length = 0;
        menu_line_key(text.c_str(), &start, &length);
        line_area a;
        a.key = item.key;
        // menu_row_y gives the line's centre (the text is centred vertically), so the line's top
        // is half a text height above it.
        a.top = menu_row_y(item.row) - h / 2;
        a.bottom = a.top + h - 1;
        // The mark spans the key's name with 2 spare columns on the left and 1 on the right.
        a.mark_left = menu_column() + textwidth(text.substr(0, start).c_str()) - 2;
        a.mark_right = a.mark_left + textwidth(text.substr(start, length).c_str()) + 3;
        areas_.push_back(a);
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        wait_.keys.push_back({item.key, text.substr(first, last - first + 1)});
    }
    settextsettings(before);
}

namespace {

// Lines that are not a menu's table, as rows whose keys their texts name.
std::vector<menu_item> rows_of(const menu_line* lines, std::size_t count) {
    std::vector<menu_item> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(menu_key(lines[i].row, menu_line_key(lines[i].text), 0, lines[i].text));
    return rows;
}

}  // namespace

menu_pointer::menu_pointer(const menu_line* lines, std::size_t count, int background)
    : menu_pointer(menu_table(rows_of(lines, count).data(), count, "", ""), background) {}

const menu_pointer::line_area* menu_pointer::line_at(int x, int y) const {
    // Lines are matched by rows alone once x is inside the rectangle's columns.
    if (x < left_ || x > right_) return nullptr;
    for (const line_area& a : areas_)
        if (y >= a.top && y <= a.bottom) return &a;
    return nullptr;
}

// The key's name in reverse (the menu's background and white swapped) on
// the page shown; what was under it is kept to be put back exactly.
void menu_pointer::mark(const line_area* area) {
    // A move within the same line redraws nothing.
    if (area == marked_) return;
    const int page = getactivepage();
    if (marked_) {
        // The old mark is undone on the page it was drawn on, reading the saved pixels back in the
        // order they were saved, row by row.
        setactivepage(marked_page_);
        std::size_t k = 0;
        for (int y = marked_->top; y <= marked_->bottom; ++y)
            for (int x = marked_->mark_left; x <= marked_->mark_right; ++x)
                putpixel(x, y, under_mark_[k++]);
        marked_ = nullptr;
    }
    if (area) {
        // The mark is drawn on the visible page, so it shows even when another page is active.
        marked_page_ = getvisualpage();
        setactivepage(marked_page_);
        under_mark_.clear();
        for (int y = area->top; y <= area->bottom; ++y) {
            for (int x = area->mark_left; x <= area->mark_right; ++x) {
                const int c = getpixel(x, y);
                under_mark_.push_back(static_cast<uint8_t>(c));
                // Only the background and white are swapped; pixels of any other colour are kept.
                putpixel(x, y, c == background_ ? 15 : c == 15 ? background_ : c);
            }
        }
        marked_ = area;
    }
    setactivepage(page);
}

void menu_pointer::pointer(const fwk::PointerEvent& e) {
    switch (e.kind) {
        case fwk::PointerEvent::Move:
            mark(line_at(e.x, e.y));
            break;
        case fwk::PointerEvent::Down:
            // Only the left button presses a key; the mark is undone first so the line is back in
            // its own colours before the key goes through. Other buttons go to the base class.
            if (e.button == 1) {
                if (const line_area* a = line_at(e.x, e.y)) {
                    mark(nullptr);
                    fwk::console_press(a->key);
                }
            } else {
                PointerTarget::pointer(e);
            }
            break;
        case fwk::PointerEvent::Leave:
            mark(nullptr);
            break;
        default:
            break;
    }
}

void menu_pointer::hover(int x, int y) {
    mark(line_at(x, y));
}

void menu_pointer::leave() {
    mark(nullptr);
}

int menu_getkey(const menu_table& menu, int background) {
    menu_pointer pointer(menu, background);
    fwk::WaitScope scope(pointer.wait(), &pointer);
    return qv_getkey();
}

int menu_getkey(const menu_line* lines, std::size_t count, int background) {
    menu_pointer pointer(lines, count, background);
    fwk::WaitScope scope(pointer.wait(), &pointer);
    return qv_getkey();
}
