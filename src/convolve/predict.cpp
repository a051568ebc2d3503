#include "convolve/predict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "convolve/exact.h"
#include "convolve/run_panels.h"
#include "convolve/step.h"
#include "platform/graphics/graphics.h"
#include "screen/drawing.h"
#include "screen/panels.h"
#include "screen/prompts.h"
#include "screen/text_entry.h"

namespace {

bool every_run_predicts = false;

// The tones of a judged guess, and of a ? with nothing ahead to predict.
constexpr int kRightHz = 1800;
constexpr int kWrongHz = 220;
constexpr int kNothingHz = 1000;

// The mark: a hollow square this many pixels from its middle.
constexpr int kMarkHalf = 2;

// A number as the marks write it: significant digits, no "-0".
const char* number(double v, int digits, char* buf) {
    if (std::fabs(v) < 1e-12) v = 0;
    return fwk_gcvt(v, digits, buf);
}

void overlay_style() {
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
}

// Where a guess is drawn: its mark in window 3, and its text beside it
// (right of the mark where it fits, else left of it).
struct mark_place {
    int x = 0, row = 0;
    int text_left = 0, text_right = 0;
};

mark_place place_of(const run_state& r, const prediction& p) {
    mark_place m;
    m.x = r.steps[p.step].t_index;
    const double row = x_axis_3 - p.guess / c_scale;
    const int top = top_3 + kMarkHalf + 4, bottom = bot_3 - kMarkHalf - 4;
    m.row = std::clamp(to_pixel(row), top, bottom);
    overlay_style();
    const int width = textwidth(verdict_text(p).c_str());
    if (m.x + kMarkHalf + 4 + width < max_x - 2) {
        m.text_left = m.x + kMarkHalf + 4;
    } else {
        m.text_left = m.x - kMarkHalf - 4 - width;
    }
    m.text_right = m.text_left + width;
    return m;
}

void draw_mark(const run_state& r, const prediction& p) {
    const mark_place m = place_of(r, p);
    setlinestyle(SOLID_LINE, 0, 1);
    setcolor(13);
    // At the window's edges the whole mark stays in sight.
    const int x = std::clamp(m.x, kMarkHalf, max_x - kMarkHalf);
    const int a = x - kMarkHalf, b = x + kMarkHalf;
    const int c = m.row - kMarkHalf, d = m.row + kMarkHalf;
    line(a, c, b, c);
    line(b, c, b, d);
    line(b, d, a, d);
    line(a, d, a, c);
    setcolor(0);
    outtextxy(m.text_left, m.row, verdict_text(p).c_str());
    settextjustify(LEFT_TEXT, CENTER_TEXT);
}

// y's range over the slide, from the slide's own numbers (the rows of the
// curve in window 3, back in y's units).
double y_range(run_state& r) {
    if (r.y_range >= 0) return r.y_range;
    double lo = 0, hi = 0;
    for (const slide_point& p : r.steps) {
        const double y = (x_axis_3 - p.sum) * c_scale;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    r.y_range = hi - lo;
    return r.y_range;
}

// The entry in window 3's top right corner, on the page shown, and the
// screen under it put back afterwards. False after Escape.
bool read_guess_at(const char* t_text, double& guess) {
    const int page = getactivepage();
    setactivepage(getvisualpage());
    overlay_style();
    const int h = textheight("A");
    const int left = max_x - 250, right = max_x - 3, top = top_3 + 3;
    const int bottom = top + 3 * (h + 3) + 4;
    std::vector<unsigned char> under(imagesize(left, top, right, bottom));
    getimage(left, top, right, bottom, under.data());

    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "Your guess: y(%s) = ", t_text);
    bool taken = false;
    for (;;) {
        const int box[10] = {left, top, right, top, right, bottom, left, bottom, left, top};
        setcolor(15);
        setfillstyle(SOLID_FILL, 1);
        fillpoly(5, box);
        overlay_style();
        const int row = top + 2 + h / 2 + 1;
        outtextxy(left + 4, row, prompt);
        setcolor(15);
        char text[kEntryBufferSize + 1] = {};
        const int x = left + 4 + textwidth(prompt);
        if (grgetsn(x, row, right - 4, text) == kEscape) break;
        if (read_guess(text, guess)) {
            taken = true;
            break;
        }
        beep(3000);  // no number: asked again
    }
    putimage(left, top, under.data(), COPY_PUT);
    setactivepage(page);
    return taken;
}

void reveal(run_state& r) {
    prediction p;
    p.step = r.awaited_step;
    p.t = exact_time(r, p.step);
    p.guess = r.awaited_guess;
    p.exact = exact::y_at(r.x_exact, r.h_exact, p.t);
    p.right = guess_is_right(p.guess, p.exact, y_range(r));
    // A new guess for a breakpoint replaces the one made before (a replay).
    std::erase_if(r.predictions, [&](const prediction& q) { return q.step == p.step; });
    r.predictions.push_back(p);
    r.awaited_step = 0;

    display_pause = true;
    single_step = false;
    update_message();
    // The slide drew the step before the guess was judged: its mark goes
    // on both pages now, as a step moved to draws it.
    const int page = getactivepage();
    for (const int on : {apage, vpage}) {
        setactivepage(on);
        draw_mark(r, p);
    }
    setactivepage(page);
    beep(p.right ? kRightHz : kWrongHz);
}

}  // namespace

void set_predict_mode(bool on) {
    every_run_predicts = on;
}

bool predict_mode() {
    return every_run_predicts;
}

bool read_guess(const char* text, double& guess) {
    if (!text) return false;
    char* end = nullptr;
    // strtod reads "nan" and "inf" too, and gives an infinity for 1e999.
    const double v = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ') ++end;
    if (*end != '\0' || !std::isfinite(v)) return false;
    guess = v;
    return true;
}

bool guess_is_right(double guess, double exact, double range) {
    const double tolerance = std::max(0.05 * range, 0.01);
    return std::fabs(guess - exact) <= tolerance;
}

std::string verdict_text(const prediction& p) {
    char g[32], e[32], o[32];
    std::string s = "guess ";
    s += number(p.guess, 3, g);
    s += " \xB7 exact ";
    s += number(p.exact, 3, e);
    s += " \xB7 off ";
    s += number(std::fabs(p.guess - p.exact), 3, o);
    return s;
}

std::string prediction_score(const std::vector<prediction>& p) {
    if (p.empty()) return "";
    const auto right =
        std::count_if(p.begin(), p.end(), [](const prediction& q) { return q.right; });
    return "Predictions: " + std::to_string(right) + " of " + std::to_string(p.size()) + " right";
}

int next_breakpoint(const run_state& r) {
    const auto b = std::upper_bound(r.breakpoints.begin(), r.breakpoints.end(), r.at);
    return b == r.breakpoints.end() ? 0 : *b;
}

bool ask_prediction(run_state& r) {
    if (!display_pause || single_step) return false;  // the slide runs
    const int next = next_breakpoint(r);
    if (next == 0) {
        beep(kNothingHz);
        return false;
    }
    char t_text[32];
    double guess = 0;
    if (!read_guess_at(number(exact_time(r, next), 6, t_text), guess)) return false;
    r.awaited_step = next;
    r.awaited_guess = guess;
    display_pause = false;
    single_step = false;
    update_message();
    return true;
}

void start_predicting(run_state& r) {
    if (!predict_mode()) return;
    display_pause = true;
    single_step = false;
    update_message();
    ask_prediction(r);
}

void after_slide_step(run_state& r) {
    if (r.awaited_step != 0 && r.at >= r.awaited_step) {
        reveal(r);
    } else if (predict_mode() && r.steps[r.at].breakpoint && !display_pause) {
        display_pause = true;
        single_step = false;
        update_message();
    }
    if (predict_mode() && r.steps[r.at].breakpoint && display_pause) ask_prediction(r);
}

void draw_predictions(const run_state& r, int j) {
    if (r.predictions.empty()) return;
    // The columns step j drew over: the curve from the step before, the
    // cursor it moved, the impulse arrows and the Rookie line.
    const int a = std::min(r.steps[j - 1].t_index, r.steps[j].t_index) - kMarkHalf - 1;
    const int b = std::max(r.steps[j - 1].t_index, r.steps[j].t_index) + kMarkHalf + 1;
    for (const prediction& p : r.predictions) {
        if (p.step > j) continue;
        const mark_place m = place_of(r, p);
        const int left = std::min(m.x - kMarkHalf, m.text_left);
        const int right = std::max(m.x + kMarkHalf, m.text_right);
        if (p.step == j || (a <= right && left <= b)) draw_mark(r, p);
    }
}
