#include "convolve/step.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "base/scratch.h"
#include "convolve/run_panels.h"
#include "convolve/slide.h"
#include "platform/graphics/graphics.h"
#include "screen/drawing.h"
#include "screen/panels.h"

namespace {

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
    outtextxy(max_x - 10, x_axis_1 - 8, "v");
    setcolor(12);
    outtextxy(5, top_1 + 5, "x(v)");
    setcolor(10);
    time_label("h(", time, "-v)");
    outtextxy(5, top_1 + 15, qv_ctemp1);
}

void window_2_labels(float time) {
    label_style();
    setcolor(0);
    outtextxy(max_x - 10, x_axis_2 - 8, "v");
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
    outtextxy(max_x - 10, x_axis_3 - 8, t_or_f_string);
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

// The result curve from the previous step to this one, with a vertical jump
// where impulse terms begin (at the new column) or end (at the old one).
void result_segment(const run_state& r) {
    const int a = apage, v = vpage;
    const int d = r.has_impulse[a] - r.has_impulse[v];
    if (d == 0) {
        line(r.t_index[v], to_pixel(r.sum[v]), r.t_index[a], to_pixel(r.sum[a]));
    } else if (d == 1) {
        line(r.t_index[v], to_pixel(r.sum[v]), r.t_index[a], to_pixel(r.v_x_v_sum[a]));
        line(r.t_index[a], to_pixel(r.v_x_v_sum[a]), r.t_index[a], to_pixel(r.sum[a]));
    } else {
        line(r.t_index[v], to_pixel(r.sum[v]), r.t_index[v], to_pixel(r.v_x_v_sum[v]));
        line(r.t_index[v], to_pixel(r.v_x_v_sum[v]), r.t_index[a], to_pixel(r.sum[a]));
    }
}

template <typename Draw>
void on_both_pages(Draw draw) {
    setactivepage(apage);
    draw();
    setactivepage(vpage);
    draw();
    setactivepage(apage);
}

}  // namespace

int to_pixel(double v) {
    constexpr double kBound = 30000.0;
    if (!(v > -kBound)) return -static_cast<int>(kBound);  // also NaN
    if (v > kBound) return static_cast<int>(kBound);
    return static_cast<int>(v);
}

void put_back_cursor_background(run_state& r) {
    if (r.restore_image != 1) return;
    const int x = r.t_index[vpage] - 2, y = to_pixel(r.sum[vpage] - 2.0);
    on_both_pages([&] { putimage(x, y, drawing_cursor_save, COPY_PUT); });
    r.restore_image = 0;
}

void slide_step(run_state& r) {
    const qv_enum3 level = display_level;
    const bool rookie = level == QV_ROOKIE, inter = level == QV_INTER;
    const bool advanced = level == QV_ADVANCED;

    // Move h, and the result index and t with it.
    setactivepage(apage);
    if (rookie)
        slide_it_rookie(r.step_size);
    else
        slide_it(r.step_size);
    r.n += r.step_size;
    r.time += r.step_size * r.time_increment;
    r.t_index[apage] = r.n - 3 * (max_x / 2);

    draw_box(x_axis_1, SQUARE_1, explained(level) ? 2 : 0);
    if (!advanced) draw_box(x_axis_2, SQUARE_2, explained(level) ? 3 : 0);
    window_1_functions();

    const int position = r.n - 3 * (max_x / 2);
    setcolor(10);
    line(position, bot_1, position, 0);  // v = t
    if (explained(level)) window_1_labels(r.time);

    const int middle = x_axis_2;
    if (!advanced) {
        setcolor(13);
        line(0, middle, max_x, middle);
        label_style();
        setcolor(11);
        setfillstyle(SOLID_FILL, 13);
    }

    // The product is drawn while it is summed; at Advanced it is only summed.
    const int n = r.n;
    const bool active = r.bounds.active_range_start < n && n < r.bounds.active_range_stop;
    product_pen pen{level, middle, middle};
    if (active && inter) setcolor(13);
    const step_values sv = compute_step(r.bounds, n, advanced ? nullptr : draw_product, &pen,
                                        advanced ? nullptr : draw_product_impulse);
    r.v_x_v_sum[apage] = sv.val_x_val;
    r.sum[apage] = sv.result;
    r.has_impulse[apage] = sv.has_impulse ? 1 : 0;
    r.step_size = sv.step_size;

    if (explained(level)) {
        window_2_labels(r.time);
        put_back_cursor_background(r);
    }

    // Impulses of the result. At the explained levels the arrow of the last
    // step is drawn again one column left, which puts it on this page too.
    setcolor(14);
    setfillstyle(SOLID_FILL, 14);
    if (explained(level)) {
        if (r.iisum_old != 0 && position > 0) draw_conv_imp(position - 1, r.iisum_old);
        r.iisum_old = sv.iisum;
        if (sv.iisum != 0) draw_conv_imp(position, sv.iisum);
    } else if (sv.iisum != 0) {
        on_both_pages([&] {
            setcolor(14);
            draw_conv_imp(position, sv.iisum);
        });
    }

    r.sum[apage] = x_axis_3 - r.sum[apage] / c_scale;
    r.v_x_v_sum[apage] = x_axis_3 - r.v_x_v_sum[apage] / c_scale;
    on_both_pages([&] {
        setcolor(14);
        result_segment(r);
    });

    if (explained(level) && 2 < r.t_index[apage] && r.t_index[apage] < max_x - 2) {
        const int x = r.t_index[apage], top = to_pixel(r.sum[apage] - 2.0);
        getimage(x - 2, top, x + 2, to_pixel(r.sum[apage] + 2.0), drawing_cursor_save);
        r.restore_image = 1;
        on_both_pages([&] { putimage(x - 2, top, drawing_cursor, COPY_PUT); });
    }

    if (rookie) {
        if (boundary == 1) {
            // A breakpoint: the integrand changes its form here.
            beep(3000);
            setlinestyle(DOTTED_LINE, 1, 1);
            on_both_pages([&] {
                setcolor(1);
                line(position, bot_3, position, top_3);
            });
            display_pause = true;
            setlinestyle(SOLID_LINE, 1, 1);
            update_message();
            settextjustify(LEFT_TEXT, CENTER_TEXT);
        }
        boundary = 0;
    }

    if (explained(level)) window_3_labels(r.time);

    apage = 1 - apage;
    vpage = 1 - vpage;
    setactivepage(apage);
    setvisualpage(vpage);
}
