// The seven shape screens are one routine, shape_screen, run on a table of
// what differs from shape to shape: the texts, the parameters with their rows
// and defaults, the symbol drawn into the formula, the sketch, and the
// builder of the lists.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "function/forms.h"
#include "function/plots.h"
#include "platform/graphics/graphics.h"
#include "screen/panels.h"
#include "screen/prompts.h"
#include "screen/text_entry.h"
#include "shapes/builders.h"
#include "shapes/sketches.h"
#include "shapes/standard.h"

namespace {

constexpr int kMaxParameters = 5;

struct shape_parameter {
    int row;  // the prompt; the range line is on the next row, the entry below it
    const char* prompt;
    const char* range;
    double def;
    int slot;  // the builder's argument it becomes
    // The step's direction is asked in other words when its amplitude is
    // not positive.
    const char* prompt_not_positive = nullptr;
    const char* range_not_positive = nullptr;
};

// A symbol no character of the font has, set pixel by pixel into the gap
// of the formula (its first run of two or more blanks): points (x[k], y[k])
// up to the first (0, 0), y growing downward. It is centred in the gap with
// its lowest row on the text's baseline, so it sits in the line whatever the
// widths of the characters around it.
struct formula_symbol {
    const int* x;
    const int* y;
};

struct shape_def {
    const char* title;
    const char* formula;    // {f}: the function's name, {v}: the variable
    const char* formula_2;  // a second line, or nullptr
    const formula_symbol* symbol;
    int count;
    shape_parameter params[kMaxParameters];
    void (*sketch)(int param);  // nullptr: no sketch
    shape_lists (*build)(const double* a);
};

const int delta_x[] = {3, 2, 1, 1, 1, 2, 3, 4, 5, 5, 5, 4, 3, 2, 2, 2, 3, 4, 5, 0};
const int delta_y[] = {6, 6, 7, 8, 9, 10, 10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 2, 0};
const int rect_x[] = {1, 2, 3, 3, 3, 3, 3, 2, 3, 4, 5, 6, 7, 6, 6, 6, 6, 6, 7, 8, 0};
const int rect_y[] = {6, 6, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 6, 6, 0};
const int tri_x[] = {1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 13, 0};
const int tri_y[] = {6, 6, 6, 5, 4, 3, 2, 1, 2, 3, 4, 5, 6, 6, 6, 0};

const formula_symbol kDelta = {delta_x, delta_y};
const formula_symbol kRectangle = {rect_x, rect_y};
const formula_symbol kTriangle = {tri_x, tri_y};

const shape_def kShapes[] = {
    {"DEFINE IMPULSE (Dirac Delta Function)",
     "Formula:  {f}({v}) = A2  ({v}-A1)",
     nullptr,
     &kDelta,
     2,
     {{6, "Enter A1, the location of impulse", "Range: -1.00 to 1.00  Default value: 0.20", 0.2, 0},
      {10, "Enter A2, the area of the Impulse", "Range: -100.00 to 100.00  Default value: 3.00",
       3.0, 1}},
     impulse_sketch,
     [](const double* a) { return impulse_shape(a[0], a[1]); }},
    {"DEFINE RECTANGULAR PULSE",
     "Formula:  {f}({v}) = A3   (({v}-A1)/A2)",
     nullptr,
     &kRectangle,
     3,
     {{6, "Enter A1, the center of the pulse", "Range: -1.00 to 1.00  Default value: 0.50", 0.5, 0},
      {10, "Enter A2, the width of the pulse", "Range: 0.00 to 2.00  Default value: 0.40", 0.4, 1},
      {14, "Enter A3, the height of the pulse", "Range: -1.00 to 1.00  Default value: 0.70", 0.7,
       2}},
     rectangle_sketch,
     [](const double* a) { return rectangle_shape(a[0], a[1], a[2]); }},
    {"DEFINE TRIANGULAR PULSE",
     "Formula:  {f}({v}) = A3   (2({v}-A1)/A2)",
     nullptr,
     &kTriangle,
     3,
     {{6, "Enter A1, the center of the pulse", "Range: -1.00 to 1.00  Default value: 0.50", 0.5, 0},
      {10, "Enter A2, the width of the pulse", "Range:  0.00 to 2.00  Default value: 0.40", 0.4, 1},
      {14, "Enter A3, the height of the pulse", "Range:  -1.00 to 1.00  Default value: 0.70", 0.7,
       2}},
     triangle_sketch,
     [](const double* a) { return triangle_shape(a[0], a[1], a[2]); }},
    {"DEFINE STEP",
     "Formula:  {f}({v}) = A1 u(A2 ({v}-A3) )",
     nullptr,
     nullptr,
     3,
     {{6, "Enter A1, the amplitude of the step", "Range: -1.00 to 1.00  Default value: 0.50", 0.5,
       0},
      {10, "Enter A2. Enter +1 if the step is increasing",
       "and -1 if the step is decreasing  Default value: +1", 1.0, 1,
       "Enter A2. Enter -1 if the step is increasing",
       "and +1 if the step is decreasing  Default value: +1"},
      {14, "Enter A3, the Location of the discontinuity",
       "Range: -1.00 to 1.00  Default value: 0.30", 0.3, 2}},
     step_sketch,
     [](const double* a) { return step_shape(a[0], a[1], a[2]); }},
    {"DEFINE LINEAR RAMP",
     "Formula:  {f}({v}) = ( A1 {v} + A2 )  for A3 < {v} < A4",
     nullptr,
     nullptr,
     4,
     {{6, "Enter A3, the leftmost point of the ramp", "Range: -1.00 to 1.00  Default value: 0.20",
       0.2, 0},
      {10, "Enter A4, the rightmost point of the ramp", "Range: -1.00 to 1.00  Default value: 0.60",
       0.6, 1},
      {14, "Enter the value of the function at time A3",
       "Range:  -1.00 to 1.00  Default value: -0.50", -0.5, 2},
      {18, "Enter the value of the function at time A4",
       "Range: -1.00 to 1.00  Default value: 0.50", 0.5, 3}},
     ramp_sketch,
     [](const double* a) { return ramp_shape(a[0], a[1], a[2], a[3]); }},
    {"DEFINE EXPONENTIAL FUNCTION",
     "Formula:  {f}({v}) = A1 exp( A2 ({v}-A3 ) ) u( A4 ({v}-A5 ) )",
     nullptr,
     nullptr,
     5,
     {{6, "Enter A1, Amplitude Scaling Factor", "Range: -1.00 to 1.00  Default value: 1.00", 1.0,
       0},
      {9, "Enter A2, the exponential rate of change",
       "Range: -10.00 to 10.00  Default value: -2.00", -2.0, 1},
      {12, "Enter A3, the time offset", "Range: -1.00 to 1.00  Default value: 0.00", 0.0, 2},
      {15, "Enter A4 (+1 for right-sided, -1 for left sided)",
       "Choices: -1.00 or 1.00  Default value: 1.00", 1.0, 3},
      {18, "Enter A5, where the function jumps to zero",
       "Range: -1.00 to 1.00  Default value: 0.00", 0.0, 4}},
     nullptr,
     [](const double* a) { return exponential_shape(a[0], a[1], a[2], a[3], a[4]); }},
    {"DEFINE SINC MENU",
     "Formula:  {f}({v}) = A1 sinc(({v}-A2)/A3)",
     "where:    sinc(y) = sin(Pi y) / (Pi y)",
     nullptr,
     3,
     {{7, "Enter A2, Center of the sinc function", "Range: -1.00 to 1.00 Default value: 0.10", 0.1,
       1},
      {11, "Enter A3, Half of the width of the sinc main lobe",
       "Range: -1.00 to 1.00  Default value: 0.10", 0.1, 2},
      {15, "Enter A1, the height of the sinc function", "Range: -1.00 to 1.00  Default value: 0.75",
       0.75, 0}},
     sinc_sketch,
     [](const double* a) { return sinc_shape(a[0], a[1], a[2]); }},
};

void panel_text_style() {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
}

int panel_row(int k) {
    return max_y / 4 + 18 + k * textheight("A");
}

void panel_line(int k, const char* text) {
    outtextxy(max_x / 2, panel_row(k), text);
}

// The formula is centred on the panel's middle column at row k.
void draw_symbol(const formula_symbol& sym, const std::string& formula, int k) {
    const size_t gap = formula.find("  ", formula.find('='));
    if (gap == std::string::npos) return;
    const size_t after = formula.find_first_not_of(' ', gap);
    const int left = max_x / 2 - textwidth(formula.c_str()) / 2;
    const int gap_left = left + textwidth(formula.substr(0, gap).c_str());
    const int gap_right = left + textwidth(formula.substr(0, after).c_str());

    int left_x = sym.x[0], right_x = sym.x[0], lowest_y = sym.y[0];
    for (int p = 0; !(sym.x[p] == 0 && sym.y[p] == 0); ++p) {
        left_x = std::min(left_x, sym.x[p]);
        right_x = std::max(right_x, sym.x[p]);
        lowest_y = std::max(lowest_y, sym.y[p]);
    }
    const int dx = (gap_left + gap_right - (right_x - left_x + 1)) / 2 - left_x;
    const int dy = panel_row(k) + textcapheight() / 2 - lowest_y;
    for (int p = 0; !(sym.x[p] == 0 && sym.y[p] == 0); ++p)
        putpixel(dx + sym.x[p], dy + sym.y[p], 15);
}

// Window 1 again, empty (the function was cleared), with the sketch and the
// marks of the next parameter.
void show_sketch(const shape_def& shape, int param) {
    if (!shape.sketch) return;
    draw_function(1, on_top, false, false);
    shape.sketch(param);
}

// The prompt and range lines of a parameter and its entry; returns what
// grgetsde returns.
int ask(const shape_parameter& p, const double* a, char* response) {
    const bool other_words = p.prompt_not_positive && !(a[0] > 0);
    panel_text_style();
    setcolor(15);
    panel_line(p.row, other_words ? p.prompt_not_positive : p.prompt);
    panel_line(p.row + 1, other_words ? p.range_not_positive : p.range);
    setcolor(14);
    return grgetsde(max_x / 2, panel_row(p.row + 2), p.def, response);
}

// Asks for the parameters of a shape and fills the function on top.
// Escape at the first parameter keeps the old function; at a later one the
// function is left empty and undefined.
void shape_screen(const shape_def& shape) {
    setfillstyle(SOLID_FILL, 1);
    setcolor(15);
    fillpoly(4, MENU_BOX);
    message1(1, "Enter the requested", "parameters or press", "Escape to abort definition");
    draw_function(1, on_top, false, true);
    if (shape.sketch) shape.sketch(0);

    panel_text_style();
    setcolor(15);
    panel_line(2, shape.title);
    const std::string formula = function_wording(shape.formula, on_top);
    panel_line(4, formula.c_str());
    if (shape.formula_2) panel_line(5, shape.formula_2);
    if (shape.symbol) draw_symbol(*shape.symbol, formula, 4);

    double a[kMaxParameters] = {};
    char response[kEntryBufferSize] = {};
    for (int k = 0; k < shape.count; ++k) {
        if (ask(shape.params[k], a, response) == kEscape) {
            if (k > 0) clear_var(on_top);
            return;
        }
        if (k == 0) clear_var(on_top);
        a[shape.params[k].slot] = std::atof(response);
        if (k + 1 < shape.count) show_sketch(shape, k + 1);
    }
    store_shape(on_top == QV_X ? st : sl, shape.build(a));
}

}  // namespace

void impulse() {
    shape_screen(kShapes[0]);
}
void square() {
    shape_screen(kShapes[1]);
}
void triangle() {
    shape_screen(kShapes[2]);
}
void step() {
    shape_screen(kShapes[3]);
}
void ramp() {
    shape_screen(kShapes[4]);
}
void exponential() {
    shape_screen(kShapes[5]);
}
void sinc() {
    shape_screen(kShapes[6]);
}
