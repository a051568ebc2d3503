/*
 * Draws the three function windows: window 1 shows the function on top, window 2 the other one,
 * and window 3 is left for a convolution result. Each redraw calls hi_to_low first, so the pixel
 * forms are current and a function out of range is already undefined when it is drawn.
 * draw_function picks st or sl with its colour and letter, then draws the frame, tab, axis letter
 * and label, and then the curve with its impulses or the "Not Defined" banner.
 */
#include "function/plots.h"

#include <cmath>
#include <cstdio>

#include "base/layout.h"
#include "function/forms.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen_text.h"
#include "screen/drawing.h"

namespace {

// One window's geometry: its axis row and the point lists of its frame, label tab, tab shadow and
// banner. Window 3 has no banner; draw_function never reaches the banner for window 3.
struct Window {
    int axis;
    const int* square;
    const int* label;
    const int* shadow;
    const int* banner;
};

Window window(int number) {
    if (number == 1) return {x_axis_1, SQUARE_1, SQUARE_1L, SQUARE_1LB, SQUARE_1L2};
    if (number == 2) return {x_axis_2, SQUARE_2, SQUARE_2L, SQUARE_2LB, SQUARE_2L2};
    return {x_axis_3, SQUARE_3, SQUARE_3L, SQUARE_3LB, nullptr};
}

qv_enum2 other_function() {
    return on_top == QV_X ? QV_H : QV_X;
}

void label_text(const Window& w, int colour, const char* text) {
    setcolor(colour);
    // Centres the text at the x midway between the tab's first two corners and the y midway
    // between its first and third corners.
    outtextxy((w.label[0] + w.label[2]) / 2, (w.label[1] + w.label[5]) / 2, text);
}

// Small centred text and the axis letter at the right end of the axis.
void axis_letter(const Window& w) {
    setfillstyle(SOLID_FILL, 7);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(0);
    const fwk::UnreadText axis_name;  // part of the axis's picture
    outtextxy(max_x - 10, w.axis - 8, t_or_f_string);
}

void draw_curve(int number, const Window& w, const fwk_function& f) {
    if (f.vertices > 0 && number == 1) {
        drawpoly1(f.vertices, f.corner);
    } else if (f.vertices > 0) {
        // The pixel form is in window 1's rows.
        const int shift = x_axis_2 - x_axis_1;
        // A list of n vertices gives n - 1 segments, so a single vertex draws nothing.
        for (int k = 0; k + 1 < f.vertices; ++k)
            line(f.corner[2 * k], f.corner[2 * k + 1] + shift, f.corner[2 * k + 2],
                 f.corner[2 * k + 3] + shift);
    } else {
        // With no vertices the function is zero everywhere and is drawn as the bare axis.
        line(0, w.axis, max_x - 1, w.axis);
    }
}

// Blacks out the strip between the menu box and the windows, which covers whatever window 1's
// drawing left there.
void gap_under_menu_box() {
    setfillstyle(SOLID_FILL, 0);
    setcolor(0);
    fillpoly(4, MENU_BOX_BETWEEN);
}

}  // namespace

void draw_function(int window_number, qv_enum2 x_or_h, bool not_defined_marker,
                   bool ignore_even_if_defined) {
    // Window 3 with QV_NONE gets only its empty frame and tab, with no axis letter or label.
    if (window_number == 3 && x_or_h == QV_NONE) {
        const Window w = window(3);
        draw_box(w.axis, w.square, box_numbers::both_axes);
        draw_label_tab(w.shadow, w.label);
        return;
    }
    if ((window_number != 1 && window_number != 2) || (x_or_h != QV_X && x_or_h != QV_H)) return;

    const Window w = window(window_number);
    const fwk_function& f = x_or_h == QV_X ? st : sl;
    const int colour = x_or_h == QV_X ? 12 : 10;
    const char name = x_or_h == QV_X ? 'x' : 'h';
    char text[24];

    draw_box(w.axis, w.square, box_numbers::both_axes);
    draw_label_tab(w.shadow, w.label);
    axis_letter(w);
    // snprintf cuts the label to fit the 24-byte buffer.
    std::snprintf(text, sizeof text, "%c(%s)", name, t_or_f_string);
    label_text(w, colour, text);

    if (f.defined == 1 && ignore_even_if_defined == 0) {
        setcolor(colour);
        draw_curve(window_number, w, f);
        setfillstyle(SOLID_FILL, getcolor());
        // impl holds pairs: a position, truncated to a whole column here, and the impulse's value.
        for (int k = 0; k < f.impnum; ++k)
            qv_draw_impulse(window_number, static_cast<int>(std::trunc(f.impl[2 * k])),
                            f.impl[2 * k + 1], colour, colour);
    } else if (not_defined_marker == 1) {
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        settextstyle(SMALL_FONT, HORIZ_DIR, 7);
        setfillstyle(SOLID_FILL, 7);
        setcolor(colour);
        // The banner is a five-point polygon filled grey and drawn in the function's colour.
        fillpoly(5, w.banner);
        std::snprintf(text, sizeof text, "%c(%s) Not Defined", name, t_or_f_string);
        outtextxy(max_x / 2, w.axis - 3, text);
    }
}

void draw_edit_windows_no3() {
    hi_to_low(QV_X);
    hi_to_low(QV_H);
    draw_function(1, on_top, true, false);
    gap_under_menu_box();
    draw_function(2, other_function(), true, false);
    draw_function(3, QV_NONE, true, false);
}

void draw_edit_windows_no13() {
    // Only window 2's function is converted, so the pixel form of the function being drawn in
    // window 1 stays as it is.
    hi_to_low(other_function());
    gap_under_menu_box();
    draw_function(2, other_function(), true, false);
    draw_function(3, QV_NONE, true, false);
}

void draw_edit_windows_2() {
    // Page 0 becomes both the page drawn on and the page shown, so the windows appear as they are
    // drawn.
    apage = vpage = 0;
    setactivepage(0);
    setvisualpage(0);
    hi_to_low(QV_X);
    hi_to_low(QV_H);
    draw_function(1, on_top, true, false);
    gap_under_menu_box();
    draw_function(2, other_function(), true, false);
    const Window w = window(3);
    draw_label_tab(w.shadow, w.label);
    axis_letter(w);
    // Window 3's frame is not redrawn; only its tab and the label in colour 14 are.
    label_text(w, 14, t_or_f_y_string);
}
