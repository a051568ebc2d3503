/*
 * Sets up and runs the slide of h across x. set_up_slide must come first: it brings h's pixel form
 * to its start, plans every step with plan_slide, collects the breakpoints, resets the position
 * and flags of r, and chooses the display level. run_slide then draws r.steps one by one, pacing
 * them and judging guesses, and reads keys on every pass.
 */
#include "convolve/slide_loop.h"

#include <initializer_list>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "base/scratch.h"
#include "convolve/exact_record.h"
#include "convolve/explore.h"
#include "convolve/levels.h"
#include "convolve/pacing.h"
#include "convolve/predict.h"
#include "convolve/run_panels.h"
#include "convolve/slide.h"
#include "convolve/step.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/definition.h"
#include "screen/drawing.h"

void set_up_slide(run_state& r) {
    slide_it(-2 * max_x);
    apage = 0;
    vpage = 1;
    setactivepage(apage);
    setvisualpage(vpage);

    // The cursor's 5 x 5 image, made in a corner that every step repaints.
    setcolor(11);
    setfillstyle(SOLID_FILL, 11);
    drawpoly1(5, SQUARE_CURSOR);
    fillpoly(5, SQUARE_CURSOR);
    // The cursor is captured from the corner before the corner is painted grey again.
    getimage(0, 0, 4, 4, drawing_cursor);
    setfillstyle(SOLID_FILL, 7);
    drawpoly1(5, SQUARE_CURSOR);
    fillpoly(5, SQUARE_CURSOR);
    setcolor(0);
    settextjustify(LEFT_TEXT, CENTER_TEXT);

    // For max_x = 640: start = 955 and nstop = 1610, and t starts at 955 / 640 · 2 − 4 ≈ −1.0156,
    // the same value that exact_time gives for n = 955.
    const int start = 3 * (max_x / 2) - 5;
    r.nstop = 5 * (max_x / 2) + 10;
    slide_it(start);
    r.h_at = start;
    r.quit = 0;
    r.abort_operation = 0;
    r.time_increment = static_cast<float>(2.0 / max_x);
    r.steps = plan_slide(r.bounds, start, r.nstop,
                         static_cast<float>(start) / static_cast<float>(max_x) * 2.0f - 3.0f - 1.0f,
                         r.time_increment);
    r.breakpoints.clear();
    // Index 0 is the start itself, not a move, so it is never a breakpoint.
    for (int j = 1; j < static_cast<int>(r.steps.size()); ++j)
        if (r.steps[j].breakpoint) r.breakpoints.push_back(j);
    r.at = 0;
    r.n = start;
    r.time = r.steps[0].time;
    r.step_size = 1;
    r.cursor_at = -1;
    r.held_at_end = false;
    r.finished = false;
    r.x_exact = exact_function(st);
    r.h_exact = exact_function(sl);

    display_pause = false;
    single_step = false;
    update_message();

    for (int page : {apage, vpage}) {
        setactivepage(page);
        draw_box(x_axis_3, SQUARE_3, box_numbers::horizontal_axis);
    }
    setactivepage(apage);
    show_definition(DEF_RUN_WITH_VALUE);

    // No level was shown yet, so the first step always redraws for the level.
    r.old_display_level = QV_NO_LEVEL;
    if (user_set_level)
        check_display_level(1);
    else
        display_level = st.vertices >= 10 || sl.vertices >= 10 ? QV_NOVICE : QV_ROOKIE;
}

void run_slide(run_state& r) {
    pace_start(r);
    start_predicting(r);
    const int last = static_cast<int>(r.steps.size()) - 1;
    run_pointer pointer;
    // Past the last step the loop goes on only while the student holds the slide paused there.
    while (r.quit == 0 && (r.at < last || (display_pause && r.held_at_end))) {
        fwk::WaitScope scope(display_pause && !single_step ? kPausedRunWait : kRunWait, &pointer);
        if (!display_pause) {
            if (display_level != r.old_display_level) level_change_redraw(r);
            slide_step(r);
            after_slide_step(r);
            // A step that paused the slide (a Rookie breakpoint or an awaited guess) is not paced.
            if (!display_pause) pace_step(r);
        } else if (!kbhit()) {
            pace_idle();
        }
        // Keys are read on every pass, whether the slide runs or is paused.
        slide_controls(r);
    }
    pace_report(r);
}
