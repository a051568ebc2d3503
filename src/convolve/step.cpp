#include "convolve/step.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "base/scratch.h"
#include "convolve/exact.h"
#include "convolve/levels.h"
#include "convolve/predict.h"
#include "convolve/run_panels.h"
#include "convolve/slide.h"
#include "function/forms.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen_text.h"
#include "screen/drawing.h"
#include "screen/panels.h"

namespace {

// The letter at the end of an axis: part of the axis's picture, not read.
void axis_name(int x, int y, const char* name) {
    const fwk::UnreadText figure;
    outtextxy(x, y, name);
}

bool explained(qv_enum3 level) {
    return level == QV_ROOKIE || level == QV_NOVICE;
}

// What the product curve in window 2 carries from one sample to the next.
struct product_pen {
    qv_enum3 level;
    int middle;  // row of window 2's axis
    int old;     // row of the product at the previous column
};

void draw_product(void* ctx, int k, double ftemp) {
    auto& p = *static_cast<product_pen*>(ctx);
    if (ftemp == 0 && p.old == p.middle) return;
    const int location = k - max_x / 2;
    if (explained(p.level) && (location < 0 || location > max_x)) return;
    const int value = to_pixel(p.middle - ftemp / m_scale);
    if (value == p.middle && p.old == p.middle) return;
    if (explained(p.level)) {
        setcolor(11);
        line(location, p.middle, location, value);  // the fill
        setcolor(13);
        line(location, p.old, location, value);  // the outline
    } else {
        line(location, p.old, location, value);
    }
    p.old = value;
    putpixel(location, p.middle, 0);
}

// An impulse of the product in window 2, as the step forms its impulse
// terms: a double arrow where an impulse of x meets one of h.
void draw_product_impulse(void*, qv_enum2 of, int k, double test1, double test2) {
    if (of == QV_X) {
        const int column = static_cast<int>(st.impl[k]);
        if (test2 != 0)
            qv_draw_double_impulse(2, column, st.impvalue[k + 1] * test2, 13, 11);
        else if (test1 != 0)
            qv_draw_impulse(2, column, st.impvalue[k + 1] * test1, 13, 11);
    } else if (test1 != 0) {
        qv_draw_impulse(2, static_cast<int>(sl.impl[k]), sl.impvalue[k + 1] * test1, 13, 11);
    }
}

void label_style() {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE);
}

// before, the time as "%4.2f" writes it, and after, in qv_ctemp1.
void time_label(const char* before, float time, const char* after) {
    char number[kFixed2Size];
    std::strcpy(qv_ctemp1, before);
    std::strcat(qv_ctemp1, fixed_2(time, number));
    std::strcat(qv_ctemp1, after);
}

void window_1_labels(float time) {
    draw_label_tab(SQUARE_1LB, SQUARE_1L);
    setfillstyle(SOLID_FILL, 7);
    label_style();
    axis_name(max_x - 10, x_axis_1 - 8, "v");
    setcolor(12);
    outtextxy(5, top_1 + 5, "x(v)");
    setcolor(10);
    time_label("h(", time, "-v)");
    outtextxy(5, top_1 + 15, qv_ctemp1);
}

void window_2_labels(float time) {
    label_style();
    setcolor(0);
    axis_name(max_x - 10, x_axis_2 - 8, "v");
    draw_label_tab(SQUARE_2LB, SQUARE_2L);
    setfillstyle(SOLID_FILL, 7);
    setcolor(13);
    time_label("x(v)h(", time, "-v)");
    outtextxy(5, top_2 + 5, qv_ctemp1);
}

void window_3_labels(float time) {
    label_style();
    draw_label_tab(SQUARE_3LB, SQUARE_3L);
    setfillstyle(SOLID_FILL, 7);
    setcolor(14);
    outtextxy(5, top_3 + 5, t_or_f_y_string);
    setcolor(11);
    time_label("y(", time, ")");
    outtextxy(5, top_3 + 15, qv_ctemp1);
    setcolor(0);
    axis_name(max_x - 10, x_axis_3 - 8, t_or_f_string);
    setcolor(0);
    setfillstyle(SOLID_FILL, 1);
    fillpoly(5, SQUARE_4L);
    setcolor(15);
    time_label("", time, "");
    outtextxy(max_x / 2 + 11, max_y - 7, qv_ctemp1);
}

// x in light red and h(t - v) in light green over it, with h's zero line
// continued to the window edges.
void window_1_functions() {
    setcolor(12);
    setfillstyle(SOLID_FILL, 12);
    drawpoly1(st.vertices, st.corner);
    for (int k = 0; k < st.impnum; ++k)
        qv_draw_impulse(1, static_cast<int>(st.impl[2 * k]), st.impl[2 * k + 1], 12, 12);

    setcolor(10);
    setfillstyle(SOLID_FILL, 10);
    drawpoly1(sl.vertices, sl.corner);
    if (sl.vertices == 0) {
        line(0, x_axis_1, max_x, x_axis_1);
    } else {
        // After the flip the list runs from right to left.
        const int leftmost = sl.corner[2 * sl.vertices - 2];
        const int rightmost = sl.corner[0];
        if (leftmost > 0) line(0, x_axis_1, leftmost, x_axis_1);
        if (rightmost < max_x) line(rightmost, x_axis_1, max_x, x_axis_1);
    }
    for (int k = 0; k < sl.impnum; ++k)
        qv_draw_impulse(1, static_cast<int>(sl.impl[2 * k]), sl.impl[2 * k + 1], 10, 10);
}

// The result curve from step q to step p, with a vertical jump where impulse
// terms begin (at p's column) or end (at q's).
void result_segment(const slide_point& q, const slide_point& p) {
    const int d = (p.has_impulse ? 1 : 0) - (q.has_impulse ? 1 : 0);
    if (d == 0) {
        line(q.t_index, to_pixel(q.sum), p.t_index, to_pixel(p.sum));
    } else if (d == 1) {
        line(q.t_index, to_pixel(q.sum), p.t_index, to_pixel(p.v_x_v_sum));
        line(p.t_index, to_pixel(p.v_x_v_sum), p.t_index, to_pixel(p.sum));
    } else {
        line(q.t_index, to_pixel(q.sum), q.t_index, to_pixel(q.v_x_v_sum));
        line(q.t_index, to_pixel(q.v_x_v_sum), p.t_index, to_pixel(p.sum));
    }
}

// Draws on page own and on the other page, and leaves own active.
template <typename Draw>
void on_both_pages(int own, Draw draw) {
    setactivepage(1 - own);
    draw();
    setactivepage(own);
    draw();
}

// Windows 1 and 2 of step p on the active page: x and h(t - v), the line
// v = t, and the product formed as the step sums it (not at Advanced).
void draw_windows_1_and_2(const run_state& r, const slide_point& p, qv_enum3 level) {
    const bool inter = level == QV_INTER, advanced = level == QV_ADVANCED;
    draw_box(x_axis_1, SQUARE_1,
             explained(level) ? box_numbers::both_axes : box_numbers::axes_only);
    if (!advanced)
        draw_box(x_axis_2, SQUARE_2,
                 explained(level) ? box_numbers::horizontal_axis : box_numbers::axes_only);
    window_1_functions();

    setcolor(10);
    line(p.t_index, bot_1, p.t_index, 0);  // v = t
    if (explained(level)) window_1_labels(p.time);
    if (advanced) return;

    const int middle = x_axis_2;
    setcolor(13);
    line(0, middle, max_x, middle);
    label_style();
    setcolor(11);
    setfillstyle(SOLID_FILL, 13);
    const bool active = r.bounds.active_range_start < p.n && p.n < r.bounds.active_range_stop;
    product_pen pen{level, middle, middle};
    if (active && inter) setcolor(13);
    compute_step(r.bounds, p.n, draw_product, &pen, draw_product_impulse);
    if (explained(level)) window_2_labels(p.time);
}

// What step j adds to window 3, drawn as the slide draws it when step j
// goes on page own: the curve from the step before, the impulses of y, the
// cursor, a Rookie breakpoint line, and (with labels) the window's labels.
// Most of it goes on both pages, so the page shown next continues the curve.
void draw_result_step(run_state& r, int j, int own, qv_enum3 level, bool labels) {
    const slide_point& p = r.steps[j];
    const slide_point& q = r.steps[j - 1];
    setactivepage(own);
    if (explained(level)) put_back_cursor_background(r);

    // Impulses of the result. At the explained levels the arrow of the step
    // before is drawn again one column left, which puts it on this page too.
    setcolor(14);
    setfillstyle(SOLID_FILL, 14);
    if (explained(level)) {
        if (q.iisum != 0 && p.t_index > 0) draw_conv_imp(p.t_index - 1, q.iisum);
        if (p.iisum != 0) draw_conv_imp(p.t_index, p.iisum);
    } else if (p.iisum != 0) {
        on_both_pages(own, [&] {
            setcolor(14);
            draw_conv_imp(p.t_index, p.iisum);
        });
    }

    on_both_pages(own, [&] {
        setcolor(14);
        result_segment(q, p);
    });

    if (explained(level) && 2 < p.t_index && p.t_index < max_x - 2) {
        const int x = p.t_index, top = to_pixel(p.sum - 2.0);
        getimage(x - 2, top, x + 2, to_pixel(p.sum + 2.0), drawing_cursor_save);
        r.cursor_at = j;
        on_both_pages(own, [&] { putimage(x - 2, top, drawing_cursor, COPY_PUT); });
    }

    if (level == QV_ROOKIE && p.breakpoint) {
        // A breakpoint: the integrand changes its form here.
        setlinestyle(DOTTED_LINE, 1, 1);
        on_both_pages(own, [&] {
            setcolor(1);
            line(p.t_index, bot_3, p.t_index, top_3);
        });
        setlinestyle(SOLID_LINE, 1, 1);
    }

    if (explained(level) && labels) window_3_labels(p.time);
    // The guesses made for breakpoints up to here, where this step's
    // drawing may have covered them.
    if (!r.predictions.empty()) on_both_pages(own, [&] { draw_predictions(r, j); });
}

// The rest of y after step k, in dark grey on both pages.
void draw_rest_of_result(const run_state& r, int k) {
    const int last = static_cast<int>(r.steps.size()) - 1;
    on_both_pages(apage, [&] {
        setcolor(8);
        setfillstyle(SOLID_FILL, 8);
        for (int j = k + 1; j <= last; ++j) {
            if (r.steps[j].iisum != 0) {
                draw_conv_imp(r.steps[j].t_index, r.steps[j].iisum);
                setcolor(8);
            }
            result_segment(r.steps[j - 1], r.steps[j]);
        }
    });
}

// A number as the overlay writes it: up to 6 significant digits, as exact
// as a step's t (a multiple of 1/320) needs, trailing zeros dropped, and
// never "-0".
const char* overlay_number(double v, int digits, char* buf) {
    if (std::fabs(v) < 1e-12) v = 0;  // what is left of terms that cancel
    return fwk_gcvt(v, digits, buf);
}

// Brings h's pixel form, and the run's position, to step k.
void move_to(run_state& r, int k, bool rookie_move) {
    const slide_point& p = r.steps[k];
    if (rookie_move)
        slide_it_rookie(p.n - r.h_at);
    else
        slide_it(p.n - r.h_at);
    r.h_at = p.n;
    r.at = k;
    r.n = p.n;
    r.time = p.time;
    const int last = static_cast<int>(r.steps.size()) - 1;
    r.step_size = k < last ? r.steps[k + 1].n - p.n : 5;
}

void swap_pages() {
    apage = 1 - apage;
    vpage = 1 - vpage;
    setactivepage(apage);
    setvisualpage(vpage);
}

}  // namespace

int to_pixel(double v) {
    constexpr double kBound = 30000.0;
    if (!(v > -kBound)) return -static_cast<int>(kBound);  // also NaN
    if (v > kBound) return static_cast<int>(kBound);
    return static_cast<int>(v);
}

void put_back_cursor_background(run_state& r) {
    if (r.cursor_at < 0) return;
    const slide_point& p = r.steps[r.cursor_at];
    const int x = p.t_index - 2, y = to_pixel(p.sum - 2.0);
    on_both_pages(getactivepage(), [&] { putimage(x, y, drawing_cursor_save, COPY_PUT); });
    r.cursor_at = -1;
}

void blank_result_tab() {
    setcolor(7);
    drawpoly1(5, SQUARE_3LB);
    setfillstyle(SOLID_FILL, 7);
    fillpoly(5, SQUARE_3L);
}

void slide_step(run_state& r) {
    const qv_enum3 level = display_level;
    const int j = r.at + 1;
    setactivepage(apage);
    move_to(r, j, level == QV_ROOKIE);
    const slide_point& p = r.steps[j];
    draw_windows_1_and_2(r, p, level);
    draw_result_step(r, j, apage, level, true);

    if (level == QV_ROOKIE) {
        if (boundary == 1) {
            beep(3000);
            display_pause = true;
            update_message();
        }
        boundary = 0;
    }
    swap_pages();
}

double exact_time(const run_state& r, int k) {
    return (r.steps[k].n - 2 * max_x) * (2.0 / max_x);
}

void draw_integral_limits(const run_state& r, int k) {
    const double t = exact_time(r, k);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE);
    char text[96], a[32], b[32];
    const exact::limits l = exact::integral_limits(r.x_exact, r.h_exact, t);
    if (l.overlap) {
        const int lower = column_of(l.lower), upper = column_of(l.upper);
        setcolor(15);
        for (const int c : {lower, upper})
            if (0 <= c && c <= max_x) line(c, top_2 + 1, c, bot_2 - 1);
        setcolor(0);
        const int row = bot_2 - 8;
        std::snprintf(text, sizeof text, "v = %s", overlay_number(l.lower, 6, a));
        settextjustify(RIGHT_TEXT, CENTER_TEXT);
        outtextxy(std::clamp(lower - 3, textwidth(text) + 3, max_x - 3), row, text);
        std::snprintf(text, sizeof text, "v = %s", overlay_number(l.upper, 6, a));
        settextjustify(LEFT_TEXT, CENTER_TEXT);
        outtextxy(std::clamp(upper + 3, 3, max_x - 3 - textwidth(text)), row, text);
    }
    const double y = exact::y_at(r.x_exact, r.h_exact, t);
    std::snprintf(text, sizeof text, "y(%s) = %s", overlay_number(t, 6, a),
                  overlay_number(y, 4, b));
    setcolor(0);
    settextjustify(RIGHT_TEXT, CENTER_TEXT);
    outtextxy(max_x - 6, top_2 + 8, text);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
}

void show_step(run_state& r, int k) {
    const qv_enum3 level = display_level;
    if (level != r.old_display_level) level_change_redraw(r);
    // Window 3 as the slide began, then every step up to k as the slide drew
    // it, each on the page it went to; the labels only where no later step
    // covers them.
    r.cursor_at = -1;
    const int own = apage;
    on_both_pages(own, [&] {
        draw_box(x_axis_3, SQUARE_3, box_numbers::horizontal_axis);
        if (!explained(level)) blank_result_tab();
    });
    if (r.finished) draw_rest_of_result(r, k);
    for (int j = 1; j <= k; ++j)
        draw_result_step(r, j, (k - j) % 2 == 0 ? own : 1 - own, level, j >= k - 1);

    setactivepage(own);
    move_to(r, k, false);
    draw_windows_1_and_2(r, r.steps[k], level);
    if (explained(level)) draw_integral_limits(r, k);
    swap_pages();
}
