#include "function/arbitrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "function/choices.h"
#include "function/forms.h"
#include "function/plots.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/drawing.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/prompts.h"
#include "screen/text_entry.h"

namespace {

// Scan codes of the arrow keys (the second code of an extended key).
constexpr int kScanUp = 72, kScanLeft = 75, kScanRight = 77, kScanDown = 80;
// Half of the cursor's blink period.
constexpr unsigned kBlinkMs = 75;
// Vertices added after the drawn ones: two when D closes the drawing, and up
// to two more when the tidying extends it to the window edges.
constexpr int kVerticesAddedLater = 4;
// The drawing and impulse screens' lines sit one row higher than a menu's.
constexpr int kScreenTop = 18;
// The read-out numbers stand this far right of the text column.
constexpr int kNumberColumn = 170;
constexpr int kReadouts = 7;

struct editor {
    explicit editor(fwk_function& record) : f(record) {}

    fwk_function& f;
    int x = 0, y = 0;    // the cursor, in window 1's pixels
    int step = 8;        // 1 … 9 pixels per arrow key
    int count = 0;       // entries of f.corner in use, two per vertex
    int icount = 0;      // entries of f.impl in use, two per impulse
    bool blink = false;  // the cross is shown
    bool redraw = true;  // the whole menu is drawn before the next key
    bool done = false;
    // The read-outs: t and value at the cursor, the step in t and in volts,
    // and the cursor position they were computed for.
    double temp_x = 0, temp_y = 0, temp_step = 0, temp_step_y = 0;
    int old_x = 0, old_y = 0;
    // The numbers as they stand on the screen, so that they can be erased.
    std::string shown[kReadouts];

    int last_column() const { return f.corner[count - 2]; }
};

// The drawing and impulse screens' lines are longer than a menu's: they keep
// the menu's text height but take the narrower advance of the font's design
// size, so that the longest line and the read-out column fit the box.
void screen_text_style() {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    setusercharsize(1, 1, T_SIZE + 1, T_SIZE);
}

int screen_row(int line) {
    return max_y / 4 + kScreenTop + line * textheight("A");
}
void screen_line(int line, const char* text) {
    outtextxy(menu_column(), screen_row(line), text);
}
void screen_line(int line, const std::string& text) {
    screen_line(line, text.c_str());
}

// The cross, drawn in exclusive-or: a second call wipes it.
void toggle_cursor(editor& e) {
    setwritemode(XOR_PUT);
    setlinestyle(SOLID_LINE, 0, 1);
    setcolor(11);
    line(e.x - 3, e.y - 3, e.x + 3, e.y + 3);
    line(e.x + 3, e.y - 3, e.x - 3, e.y + 3);
    setwritemode(COPY_PUT);
    e.blink = !e.blink;
}

void show_cursor(editor& e) {
    if (!e.blink) toggle_cursor(e);
}
void hide_cursor(editor& e) {
    if (e.blink) toggle_cursor(e);
}

void compute_readouts(editor& e) {
    e.temp_x = e.x * 2.0 / max_x - 1;
    e.temp_y = 1 - static_cast<double>(e.y) / x_axis_1;
    e.temp_step = (static_cast<double>(e.step) / max_x) * 2;
    e.temp_step_y = static_cast<double>(e.step) / x_axis_1;
    e.old_x = e.x;
    e.old_y = e.y;
}

// The numbers in yellow at the read-out lines, remembered for erasing.
void write_readouts(editor& e) {
    struct readout {
        int line;
        double value;
        int digits;
    };
    const readout r[kReadouts] = {
        {13, e.temp_x, 4},
        {14, e.temp_y, 4},
        // The pointer in pixels from the origin of window 1.
        {15, static_cast<double>(e.old_x - y_axis), 3},
        {16, static_cast<double>(e.old_y - x_axis_1), 3},
        {18, e.temp_step, 4},
        {19, e.temp_step_y, 4},
        {20, static_cast<double>(e.step), 1},
    };
    screen_text_style();
    setcolor(14);
    char buf[32];
    for (int k = 0; k < kReadouts; ++k) {
        e.shown[k] = fwk_gcvt(r[k].value, r[k].digits, buf);
        outtextxy(menu_column() + kNumberColumn, screen_row(r[k].line), buf);
    }
}

// The numbers written again in the box's blue, which takes them away.
void erase_readouts(const editor& e) {
    static constexpr int lines[kReadouts] = {13, 14, 15, 16, 18, 19, 20};
    screen_text_style();
    setcolor(1);
    for (int k = 0; k < kReadouts; ++k)
        outtextxy(menu_column() + kNumberColumn, screen_row(lines[k]), e.shown[k].c_str());
}

void draw_screen(editor& e) {
    draw_menu_lines(1, nullptr, 0);
    screen_text_style();
    screen_line(1, function_wording("     Drawing an Arbitrary Function For {f}({v})", on_top));
    screen_line(3, "Arrow Keys Move Cursor Up, Down, Left, Right");
    screen_line(4, "E          Enter Location of cursor as a vertex");
    screen_line(5, "Z          Move cursor to zero (Horizontal axis)");
    screen_line(6, "I          Place an Impulse at cursor location");
    screen_line(7, "C          Clear this menu from screen");
    screen_line(8, "R          Remove previously defined vertex");
    screen_line(9, "1 - 9      step size for cursor movement");
    screen_line(10, "D          Done with definition");
    screen_line(11, "ESCape     Exit WITHOUT defining function");
    screen_line(13, tf("Cursor location           t=         seconds",
                       "Cursor location           f=         Hertz"));
    screen_line(14, function_wording("Cursor location        {f}({v})=         volts", on_top));
    screen_line(15, "Cursor location  Horizontal=         pixels");
    screen_line(16, "Cursor location    Vertical=         pixels");
    screen_line(18, tf("Cursor step size Horizontal=         seconds",
                       "Cursor step size Horizontal=         Hertz"));
    screen_line(19, "Cursor step size   Vertical=         volts");
    screen_line(20, "Cursor step size           =         pixels");
    write_readouts(e);
    message1(1, "Press an arrow key", "1-9,E,Z,I,C,R,D", "or Escape key");
}

// E, I: the record has no room for what was asked.
void no_room(const char* what) {
    beep(3000);
    message3(4, "No room for more", what, "Press D to finish");
}

// The rows the cursor may stand on: as far as the arrow keys take it.
int highest_row() {
    return top_1 + 2;
}
int lowest_row() {
    return bot_1 - 2;
}

// The pointer in window 1: the cursor goes to the nearest point the arrow
// keys could reach, never left of the last vertex.
void point_cursor(editor& e, fwk::ScreenPoint p) {
    e.x = std::clamp(p.x, e.last_column(), std::max(max_x, e.last_column()));
    e.y = std::clamp(p.y, highest_row(), lowest_row());
}

void move_cursor(editor& e, int scan) {
    if (scan == fwk::kPointerScan) {
        point_cursor(e, fwk::console_pointer_point());
        return;
    }
    switch (scan) {
        case kScanDown:
            if (e.y + e.step <= bot_1 - 2) e.y += e.step;
            break;
        case kScanUp:
            if (e.y - e.step >= top_1 + 2) e.y -= e.step;
            break;
        case kScanRight:
            if (e.x <= max_x) e.x += e.step;
            break;
        case kScanLeft:
            // Never left of the last vertex: the drawing runs left to right.
            if (e.x > e.last_column()) e.x = std::max(e.x - e.step, e.last_column());
            break;
        default:
            break;
    }
}

void add_vertex(editor& e, int column, int row) {
    e.f.corner[e.count] = static_cast<int16_t>(column);
    e.f.corner[e.count + 1] = static_cast<int16_t>(row);
    e.count += 2;
}

void enter_vertex(editor& e) {
    if (e.count / 2 + 1 + kVerticesAddedLater > FWK_RECORD_VERTICES) {
        no_room("vertices");
        return;
    }
    const int from_x = e.f.corner[e.count - 2], from_y = e.f.corner[e.count - 1];
    add_vertex(e, e.x, e.y);
    setlinestyle(SOLID_LINE, 0, 1);
    setcolor(14);
    line(from_x, from_y, e.x, e.y);
}

void remove_vertex(editor& e) {
    if (e.count < 4) return;
    setlinestyle(SOLID_LINE, 0, 1);
    setcolor(7);
    const int16_t* c = e.f.corner + e.count - 4;
    line(c[0], c[1], c[2], c[3]);
    e.count -= 2;
}

void enter_impulse(editor& e) {
    if (e.icount / 2 >= FWK_RECORD_IMPULSES) {
        no_room("impulses");
        return;
    }
    show_cursor(e);
    message1(1, "Enter", "a number", "or press Escape Key");
    draw_menu_lines(1, nullptr, 0);
    screen_text_style();
    screen_line(1, " You chose to enter an impulse at the");
    screen_line(2, " current cursor position");
    screen_line(4, " For clear displays, we suggest that");
    screen_line(5, " impulses be spaced at least 0.1 sec");
    screen_line(6, " (or 0.1 Hz) apart, and have areas");
    screen_line(7, " -1 and 1.");
    screen_line(9, "  Enter the area of the impulse");
    screen_line(10, "  or press the Escape Key");
    screen_line(11, "  to abort the impulse definition");
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    char junk[50] = {};
    const int r = grgetsde(max_x / 2, screen_row(13), 1.0, junk);
    if (r == kEscape) return;
    const double area = std::atof(junk);
    if (area == 0) return;
    // An area such as 1e400 reads as infinite: no impulse, so D can never
    // find the drawing out of range and throw it away.
    if (!std::isfinite(area)) {
        beep(3000);
        message3(4, "The area must be", "a finite number", "Press I to try again");
        return;
    }
    hide_cursor(e);
    e.f.impl[e.icount] = e.x;
    e.f.impl[e.icount + 1] = area;
    qv_draw_impulse(1, e.x, area, 14, 14);
    e.icount += 2;
}

// C: the other windows over the menu, the drawing in window 1 kept.
void clear_menu(editor& e) {
    draw_edit_windows_no13();
    press_space_to_continue();
    e.redraw = true;
}

// D: the drawing is closed on the axis and becomes the function.
void finish(editor& e) {
    add_vertex(e, e.x, x_axis_1);
    // The closing vertex never lies left of the one before it, also when the
    // cursor stood past the window's right edge.
    add_vertex(e, std::max(e.x, max_x), x_axis_1);
    // Impulses are kept in increasing t, as a function file needs them;
    // impulses at one column keep the order they were placed in.
    std::vector<std::pair<double, double>> impulses;
    for (int k = 0; k < e.icount; k += 2) impulses.emplace_back(e.f.impl[k], e.f.impl[k + 1]);
    std::stable_sort(impulses.begin(), impulses.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < impulses.size(); ++k) {
        e.f.impl[2 * k] = impulses[k].first;
        e.f.impl[2 * k + 1] = impulses[k].second;
    }
    setlinestyle(SOLID_LINE, 0, 1);
    setcolor(14);
    drawpoly1(e.count / 2, e.f.corner);
    e.f.vertices = static_cast<int16_t>(e.count / 2);
    e.f.impnum = static_cast<int16_t>(e.icount / 2);
    e.f.defined = 1;
    low_to_hi(on_top);
    e.done = true;
}

// One key of the drawing loop. False when Escape leaves the editor.
bool act(editor& e, int k) {
    if (k == 0) {
        move_cursor(e, getch());
        return true;
    }
    if (k >= '1' && k <= '9') {
        e.step = k - '0';
        e.redraw = true;
        return true;
    }
    switch (std::toupper(k)) {
        case 'E':
            enter_vertex(e);
            break;
        case 'Z':
            e.y = x_axis_1;
            break;
        case 'I':
            enter_impulse(e);
            e.redraw = true;
            break;
        case 'R':
            remove_vertex(e);
            break;
        case 'C':
            clear_menu(e);
            break;
        case 'D':
            finish(e);
            break;
        case kEscape:
            clear_var(on_top);
            return false;
        default:
            invalid_key();
            break;
    }
    return true;
}

const fwk::Wait kEditorWait{fwk::Wait::Editor,
                            {{fwk::kWaitUp, "Up"},
                             {fwk::kWaitDown, "Down"},
                             {fwk::kWaitLeft, "Left"},
                             {fwk::kWaitRight, "Right"},
                             {'E', "E  Enter a vertex"},
                             {'Z', "Z  Cursor to zero"},
                             {'I', "I  Impulse"},
                             {'C', "C  Clear this menu"},
                             {'R', "R  Remove a vertex"},
                             {'1', "1"},
                             {'2', "2"},
                             {'3', "3"},
                             {'4', "4"},
                             {'5', "5"},
                             {'6', "6"},
                             {'7', "7"},
                             {'8', "8"},
                             {'9', "9"},
                             {'D', "D  Done"},
                             {kEscape, "Esc  Exit without defining"}}};

// The pointer in the editor. Over window 1 the cursor follows it; a click
// enters a vertex where it points (as E does, refused left of the last
// vertex as the Left arrow is); a drag to the right enters one vertex at
// every column it reaches, as long as the record has room. Everything is
// handed to the drawing loop as keys, so it draws what the keys draw.
class editor_pointer : public fwk::PointerTarget {
   public:
    explicit editor_pointer(editor& ed) : e_(ed) {}

    void pointer(const fwk::PointerEvent& p) override {
        switch (p.kind) {
            case fwk::PointerEvent::Move:
                if (dragging_)
                    drag_to(p.x, p.y);
                else if (in_window(p.x, p.y))
                    fwk::console_press_pointer(p.x, p.y, true);
                break;
            case fwk::PointerEvent::Down:
                if (p.button != 1) {
                    PointerTarget::pointer(p);
                    break;
                }
                if (!in_window(p.x, p.y) || p.x < e_.last_column()) break;
                fwk::console_press_pointer(p.x, p.y, false);
                fwk::console_press('E');
                dragging_ = true;
                full_ = false;
                break;
            case fwk::PointerEvent::Up:
            case fwk::PointerEvent::Leave:
                dragging_ = false;
                break;
            default:
                break;
        }
    }

   private:
    static bool in_window(int x, int y) { return x >= 0 && x <= max_x && y >= top_1 && y <= bot_1; }

    // A vertex at every column from the last vertex's to the pointer's,
    // on the straight line between them.
    void drag_to(int x, int y) {
        y = std::clamp(y, highest_row(), lowest_row());
        const int from_x = e_.last_column(), from_y = e_.f.corner[e_.count - 1];
        const int to_x = std::min(x, max_x);
        if (to_x <= from_x || full_) {
            fwk::console_press_pointer(x, y, true);
            return;
        }
        int room = FWK_RECORD_VERTICES - kVerticesAddedLater - e_.count / 2;
        for (int c = from_x + 1; c <= to_x; ++c) {
            const int row = static_cast<int>(std::lround(
                from_y + static_cast<double>(y - from_y) * (c - from_x) / (to_x - from_x)));
            fwk::console_press_pointer(c, row, false);
            // One E more than there is room for: it is refused as a key
            // would be, once, and the drag enters nothing after it.
            fwk::console_press('E');
            if (--room < 0) {
                full_ = true;
                break;
            }
        }
    }

    editor& e_;
    bool dragging_ = false;
    bool full_ = false;
};

void drawing_loop(editor& e) {
    editor_pointer pointer(e);
    while (!e.done) {
        fwk::WaitScope scope(kEditorWait, &pointer);
        if (e.redraw) {
            draw_screen(e);
            e.redraw = false;
        }
        if (!kbhit()) {
            delay(kBlinkMs);
            toggle_cursor(e);
            continue;
        }
        key = getch();
        message3(1, "", "", "");
        hide_cursor(e);
        if (!act(e, key)) return;
        erase_readouts(e);
        compute_readouts(e);
        write_readouts(e);
    }
}

}  // namespace

void draw_arbitrary() {
    if (!choose_function_to_define("   Draw Arbitrary Function Menu  ")) return;
    editor e(on_top == QV_X ? st : sl);
    draw_edit_windows_no3();
    message3(1, "", "", "");
    e.y = x_axis_1;
    compute_readouts(e);
    // From here on the old definition is gone, whatever happens.
    clear_var(on_top);
    draw_function(1, on_top, false, false);
    putpixel(e.x, e.y, 14);
    add_vertex(e, e.x, e.y);
    drawing_loop(e);
}
