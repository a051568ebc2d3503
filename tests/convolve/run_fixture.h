// Small helpers the convolution-run tests share: functions defined in place,
// the run prepared up to its slide, and screen comparisons.
#pragma once

#include <initializer_list>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/core.h"
#include "convolve/run_state.h"
#include "convolve/slide.h"
#include "convolve/slide_loop.h"
#include "function/forms.h"
#include "platform/graphics/graphics.h"
#include "screen/panels.h"
#include "support/test_support.h"

namespace run_fixture {

// Real-unit vertices and impulses; the pixel form is brought up to date.
inline void define(qv_enum2 which, std::initializer_list<double> corners,
                   std::initializer_list<double> impulses = {}) {
    fwk_test::set_function_flat(which == QV_X ? st : sl, corners, impulses);
    hi_to_low(which);
}

// The unit-wide pulse on -0.5 ... 0.5.
inline void unit_pulse(qv_enum2 which) {
    define(which, {-2, 0, -0.5, 0, -0.5, 1, 0.5, 1, 0.5, 0, 2, 0});
}

// A zigzag of 12 vertices: enough for the Rookie warning.
inline void zigzag(qv_enum2 which) {
    define(which, {-2, 0,   -0.5, 0,   -0.4, 0.5, -0.3, 0.1, -0.2, 0.5, -0.1, 0.1,
                   0,  0.5, 0.1,  0.1, 0.2,  0.5, 0.3,  0,   0.5,  0,   2,    0});
}

// What the run does before its slide, without the prompts: sampling, flip,
// bounds, scales, then the slide's own set-up.
inline void prepare_slide(run_state& r) {
    sample_functions();
    flip_it();
    support_bounds(r.bounds);
    scaling_pass(r.bounds, nullptr, nullptr);
    set_up_slide(r);
}

inline std::vector<uint8_t> copy_page(int page) {
    const uint8_t* p = page_pixels(page);
    return {p, p + kScreenWidth * kScreenHeight};
}

// Pixels of a rectangle that differ between two copies of a page.
inline int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int left,
                     int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += a[y * kScreenWidth + x] != b[y * kScreenWidth + x];
    return n;
}

// True when drawing the expected picture again changes nothing inside the
// rectangle of page 0: the screen already showed exactly that.
template <typename Draw>
bool shows(int left, int top, int right, int bottom, Draw draw) {
    const int active = getactivepage();
    const auto before = copy_page(0);
    setactivepage(0);
    draw();
    setactivepage(active);
    return differing(before, copy_page(0), left, top, right, bottom) == 0;
}

// Panel 3 reads these lines on this background.
inline bool panel3_reads(int colour, const char* a, const char* b, const char* c) {
    return shows(MESSAGE3[0], MESSAGE3[1], MESSAGE3[2], MESSAGE3[5], [&] {
        const int ap = apage;
        apage = 0;
        message3(colour, a, b, c);
        apage = ap;
    });
}

}  // namespace run_fixture
