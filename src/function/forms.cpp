#include "function/forms.h"

#include <cmath>
#include <cstring>

#include "base/layout.h"
#include "platform/graphics/graphics.h"
#include "screen/definition.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/prompts.h"

namespace {

// Entries that clear_var empties; the last five of each array are left alone.
constexpr int kClearedValues = 2600;
constexpr int kClearedImpulses = 200;
// The extension to the window edges adds vertices only below this count.
constexpr int kExtensionLimit = 1299;

fwk_function* record(qv_enum2 which) {
    if (which == QV_X) return &st;
    if (which == QV_H) return &sl;
    return nullptr;
}

// Truncation toward zero into the range a pixel coordinate can hold; data
// far outside the window (which the checks report) must not overflow it.
int16_t to_pixel(double v) {
    if (std::isnan(v)) return 0;
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<int16_t>(std::trunc(v));
}

int16_t row_of(double v) {
    const int16_t r = to_pixel(-v * 50);
    return to_pixel(static_cast<double>(r) + x_axis_1);
}

void clear_record(fwk_function& f) {
    for (int i = 0; i < kClearedValues; ++i) {
        f.value[i] = 0.0;
        f.corner[i] = 0;
        f.corner_hi[i] = 0.0;
    }
    for (int i = 0; i < kClearedImpulses; ++i) {
        f.impl[i] = 0.0;
        f.impl_hi[i] = 0.0;
        f.impvalue[i] = 0.0;
    }
    f.vertices = 0;
    f.impnum = 0;
    f.defined = 0;
}

// Closes a rising list that does not reach the window's edges with a zero
// vertex at each end: on the axis at -2 (1.9) where the function starts
// (ends) at 0, and straight below its first (last) vertex otherwise, so the
// function keeps its meaning: outside its list it is 0 either way.
void extend_to_edges(double* c, int& n) {
    if (n <= 2 || !(c[2 * (n - 1)] > c[0])) return;
    if (c[0] > -1.9 && n < kExtensionLimit) {
        const double t = c[1] == 0.0 ? -2.0 : c[0];
        std::memmove(c + 2, c, sizeof(double) * 2 * static_cast<size_t>(n));
        c[0] = t;
        c[1] = 0.0;
        ++n;
    }
    if (c[2 * (n - 1)] < 1.9 && n < kExtensionLimit) {
        c[2 * n] = c[2 * (n - 1) + 1] == 0.0 ? 1.9 : c[2 * (n - 1)];
        c[2 * n + 1] = 0.0;
        ++n;
    }
}

// One pass: a vertex on the straight line between its neighbours goes. The
// vertex that moves into its place is not looked at again in this pass.
void remove_redundant(double* c, int& n) {
    for (int k = 1; k < n - 1; ++k) {
        const double t0 = c[2 * (k - 1)], v0 = c[2 * (k - 1) + 1];
        const double t2 = c[2 * (k + 1)], v2 = c[2 * (k + 1) + 1];
        if (t0 == t2) continue;
        const double slope = (v2 - v0) / (t2 - t0);
        const double estimate = (c[2 * k] - t0) * slope + v0;
        if (std::fabs(estimate - c[2 * k + 1]) < 0.001) {
            std::memmove(c + 2 * k, c + 2 * k + 2,
                         sizeof(double) * 2 * static_cast<size_t>(n - k - 1));
            --n;
        }
    }
}

enum Error { ERR_A = 1, ERR_B = 2, ERR_C = 4, ERR_D = 8, ERR_E = 16, ERR_F = 32, ERR_AREA = 64 };

// The panel's lines for the errors found, each at its own row.
struct error_line {
    int error;
    int row;
    const char* text;  // {f}: the function's name, {v}: the variable
};

constexpr error_line kErrorLines[] = {
    {ERR_AREA, 7, "Impulse areas must be finite numbers"},
    {ERR_A, 8, "You may not define {f}({v}) for {v} < -2"},
    {ERR_B, 9, "You may not define {f}({v}) for {v} >  2"},
    {ERR_C, 10, "{f}({v}) must be < 1 for -2 < {v} < 2"},
    {ERR_D, 11, "{f}({v}) must be > -1 for -2 < {v} < 2"},
    {ERR_E, 12, "There may not be impulses at {v} < -2"},
    {ERR_F, 13, "There may not be impulses at {v} > 2"},
};

void show_error_panel(qv_enum2 which, int errors) {
    draw_menu_lines(4, nullptr, 0);
    menu_row(1, "   Error in Function Definition  ");
    menu_row(2, "---------------------------------");
    menu_row(4, "There is an error in the definition");
    menu_row(5, function_wording("of function {f}({v})", which).c_str());
    for (const error_line& e : kErrorLines)
        if (errors & e.error) menu_row(e.row, function_wording(e.text, which).c_str());
    menu_row(14, function_wording("These errors prohibit {f}({v}) from", which).c_str());
    menu_row(15, "being defined");

    message1(1, "Press", "the Space Bar", "to Continue");
    show_definition(DEF_MENUS);
    choice = qv_getkey();
    message3(1, "", "", "");
}

}  // namespace

int16_t column_of(double t) {
    return to_pixel(max_x * ((t + 1) / 2));
}

void tidy_function(fwk_function& f) {
    if (f.defined != 1) return;
    int n = f.vertices;
    extend_to_edges(f.corner_hi, n);
    remove_redundant(f.corner_hi, n);
    f.vertices = static_cast<int16_t>(n);
}

void hi_to_low(qv_enum2 which) {
    fwk_function* f = record(which);
    if (!f || f->defined != 1) return;
    const double* c = f->corner_hi;
    const int n = f->vertices;

    // Each bound is tested as "inside", so a number that is not a number
    // (NaN) fails both of its bounds and is never taken for a valid one.
    int errors = 0;
    for (int k = 0; k < n; ++k) {
        const double t = c[2 * k], v = c[2 * k + 1];
        f->corner[2 * k] = column_of(t);
        f->corner[2 * k + 1] = row_of(v);
        if (!(t >= -2)) errors |= ERR_A;
        if (!(t <= 2)) errors |= ERR_B;
        if (!(v <= 1)) errors |= ERR_C;
        if (!(v >= -1)) errors |= ERR_D;
    }
    for (int k = 0; k < f->impnum; ++k) {
        const double t = f->impl_hi[2 * k];
        f->impl[2 * k] = column_of(t);
        f->impl[2 * k + 1] = f->impl_hi[2 * k + 1];
        if (!(t <= 2)) errors |= ERR_F;
        if (!(t >= -2)) errors |= ERR_E;
        if (!std::isfinite(f->impl_hi[2 * k + 1])) errors |= ERR_AREA;
    }
    if (errors) {
        show_error_panel(which, errors);
        f->defined = 0;
    }
}

void low_to_hi(qv_enum2 which) {
    fwk_function* f = record(which);
    if (!f || f->defined != 1) return;
    for (int k = 0; k < f->vertices; ++k) {
        f->corner_hi[2 * k] = (f->corner[2 * k] / static_cast<double>(max_x)) * 2 - 1;
        f->corner_hi[2 * k + 1] = (x_axis_1 - f->corner[2 * k + 1]) / 50.0;
    }
    for (int k = 0; k < f->impnum; ++k) {
        f->impl_hi[2 * k] = (f->impl[2 * k] / max_x) * 2 - 1;
        f->impl_hi[2 * k + 1] = f->impl[2 * k + 1];
    }
    tidy_function(*f);
    hi_to_low(which);
}

void clear_var(qv_enum2 the_var) {
    if (the_var == QV_X || the_var == QV_BOTH) clear_record(st);
    if (the_var == QV_H || the_var == QV_BOTH) clear_record(sl);
}
