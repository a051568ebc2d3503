/*
 * Runs one animated convolution of x (st) and h (sl) and decides which menu comes next.
 * begin_convolution first refuses undefined functions or impulse areas too large to sum, warns
 * when both functions hold impulses, then samples both functions. It then shows the originals,
 * flips h and makes the scaling pass behind a progress bar. The run_state filled by that pass is
 * handed on through set_up_slide, run_slide and conclude. Every stage that is declined with Escape
 * sets display_menu back to previous_display_menu, except the "Ready to Start" stage.
 */
#include "convolve/convolve.h"

#include <cstring>
#include <iterator>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "base/scratch.h"
#include "convolve/core.h"
#include "convolve/explore.h"
#include "convolve/predict.h"
#include "convolve/run_panels.h"
#include "convolve/run_state.h"
#include "convolve/slide.h"
#include "convolve/slide_loop.h"
#include "function/plots.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/definition.h"
#include "screen/drawing.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/prompts.h"

namespace {

// The red refusal in the menu box, the reason on the lines given, and the
// wait for a key before the previous menu.
void refuse(const menu_line* reason, std::size_t lines, const char* panel_1, const char* panel_2) {
    // display_menu is set back before the wait, so the caller only has to return; the third
    // message line is cleared after the key.
    beep(3000);
    fillpoly(4, MENU_BOX);
    menu_row(1, "You may not perform a convolution");
    menu_row(2, "     at this time because:");
    for (std::size_t k = 0; k < lines; ++k) menu_row(reason[k].row, reason[k].text);
    menu_row(7, "    Press space bar to return to");
    menu_row(8, "          the Main Menu");
    message1(1, "Press", "Space Bar", "to Continue");
    message3(4, panel_1, panel_2, "Previous Menu");
    display_menu = previous_display_menu;
    getch();
    message3(1, "", "", "");
}

// True when the run may not start. The overflow test is made only when both functions are defined;
// otherwise the reason names whichever function is undefined.
bool refused() {
    if (st.defined != 0 && sl.defined != 0) {
        if (sums_stay_finite(st, sl)) return false;
        const menu_line reason[] = {
            {3, "  the impulse areas are so large"},
            {4, "  that the sums of the convolution"},
            {5, "  would overflow."},
        };
        refuse(reason, std::size(reason), "Impulse areas are", "too large.  Return to");
        return true;
    }
    const char* text;
    if (st.defined == 0 && sl.defined == 0)
        text = tf("Functions x(t) and h(t) are undefined", "Functions x(f) and h(f) are undefined");
    else if (st.defined == 0)
        text = tf("   Function x(t) is undefined", "   Function x(f) is undefined");
    else
        text = tf("   Function h(t) is undefined", "   Function h(f) is undefined");
    const menu_line reason[] = {{5, text}};
    refuse(reason, 1, "Some functions are", "undefined.  Return to");
    return true;
}

// Returns false when the student declines with Escape.
bool impulse_warning() {
    // No warning and no drawing unless both functions hold impulses; any key other than Escape
    // counts as going ahead.
    if (st.impnum == 0 || sl.impnum == 0) return true;
    beep(3000);
    fillpoly(4, MENU_BOX);
    menu_row(1, "             WARNING");
    menu_row(2, tf("Both functions x(t) and h(t) contain", "Both functions x(f) and h(f) contain"));
    menu_row(3, "Dirac Delta functions (impulses).");
    menu_row(4, "While this algorithm will still produce");
    menu_row(5, "useful results for most engineering");
    menu_row(6, "applications, a rigorous explanation");
    menu_row(7, "of the algorithm requires reasonably");
    menu_row(8, "advanced mathematical techniques.");
    menu_row(10, "Press the space bar if you wish to");
    menu_row(11, "view the results of the algorithm");
    menu_row(12, "or the Escape Key if you do not wish");
    menu_row(13, "to convolve two functions with");
    menu_row(14, "impulses.");
    message1(1, "Press", "Space Bar", "or Escape Key");
    return qv_getkey() != kEscape;
}

// h's pixel polygon edge by edge, moved down from window 1 to the window
// whose axis is at row axis, then its impulses.
void draw_h_in_window(int window, int axis, int colour) {
    // The corners are pixel positions in window 1, so each y is shifted by the distance between
    // the axes. For example, with axis 300 and x_axis_1 100, every y moves down by 200.
    const int down = axis - x_axis_1;
    // With no vertices, h is drawn as a flat line along the axis.
    if (sl.vertices == 0) {
        line(0, axis, max_x - 1, axis);
    } else {
        // corner holds x,y pairs, so a polygon of n vertices has n-1 edges.
        for (int k = 0; k + 1 < sl.vertices; ++k)
            line(sl.corner[2 * k], sl.corner[2 * k + 1] + down, sl.corner[2 * k + 2],
                 sl.corner[2 * k + 3] + down);
    }
    // The fill for the impulses takes whatever drawing colour is current.
    setfillstyle(SOLID_FILL, getcolor());
    for (int k = 0; k < sl.impnum; ++k)
        qv_draw_impulse(window, static_cast<int>(sl.impl[2 * k]), sl.impl[2 * k + 1], colour,
                        colour);
}

// A window's frame with its label tab, the axis letter and a label in the tab.
void labelled_window(int axis, const int* square, const int* tab_border, const int* tab, int colour,
                     const char* label) {
    draw_box(axis, square, box_numbers::both_axes);
    draw_label_tab(tab_border, tab);
    setfillstyle(SOLID_FILL, 7);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(max_x - 10, axis - 8, t_or_f_string);
    setcolor(colour);
    // The label is centred between the x of the tab's first two points and the y of its first and
    // third points.
    outtextxy((tab[0] + tab[2]) / 2, (tab[1] + tab[5]) / 2, label);
}

// The first display of x and h as defined.
bool show_originals() {
    on_top = QV_X;
    draw_edit_windows_no3();
    message1(1, "Press Space Bar", tf("to 'Flip' h(t)", "to 'Flip' h(f)"), "or Escape to Abort");
    show_definition(DEF_MENUS);
    message3(1, "Convolution Algorithm", "Original Functions",
             tf("x(t) and h(t)", "x(f) and h(f)"));
    beep(2000);
    return qv_getkey() != kEscape;
}

bool show_flip() {
    // h is drawn in window 2 from sl before flip_it runs; hin3 then draws the flipped h in window
    // 3.
    labelled_window(x_axis_2, SQUARE_2, SQUARE_2LB, SQUARE_2L, 2, tf("h(t)", "h(f)"));
    draw_h_in_window(2, x_axis_2, 2);
    flip_it();
    hin3();
    message1(1, "Press Space Bar", "to Find Scaling Constants", "or Escape to Abort");
    std::strcpy(qv_ctemp1, "been  Flipped ");
    message3(1, "Convolution Algorithm", tf("Function h(t) has now", "Function h(f) has now"),
             qv_ctemp1);
    beep(2000);
    return qv_getkey() != kEscape;
}

struct progress_bar {
    int pbar_counter = 0;
    int p_line_x = 0;
    int p_line_y_bot = 0;
    int p_line_y_top = 0;
};

// After each result index of the scaling pass: every tenth index a line of
// the progress bar, and only then a look at the keyboard for Escape.
bool scaling_progress(void* ctx) {
    auto& p = *static_cast<progress_bar*>(ctx);
    // find_scales sets pbar to 9, so calls 1 to 9 return at once and the tenth draws a line and
    // resets the counter.
    if (++p.pbar_counter <= pbar) return true;
    p.pbar_counter = 0;
    line(p.p_line_x, p.p_line_y_bot, p.p_line_x, p.p_line_y_top);
    ++p.p_line_x;
    // kbhit keeps the pass from blocking. A key other than Escape is read and dropped.
    if (kbhit() && getch() == kEscape) return false;
    return true;
}

bool find_scales(run_state& r) {
    message1(1, "To Abort Calculation", "Press", "the Escape Key");
    message2(1, "", "", "");
    message3(1, "Convolution Algorithm", "Now Calculating", "Scaling Coefficients");
    pbar = 9;
    def_on_screen = -1;

    // The box is 14 pixels tall and 2·max_x/5+1 wide, and the bar starts one pixel inside it. With
    // max_x 640, the 2561 result indices give 256 lines, from x 191 to 446, inside a box running
    // from 190 to 447.
    const int y = (bot_3 + max_y + 3) / 2;
    const int left = max_x / 4 + 30, right = max_x / 4 + 2 * max_x / 5 + 31;
    const int progbox[10] = {left, y - 7, right, y - 7, right, y + 7, left, y + 7, left, y - 7};
    setcolor(4);
    setfillstyle(SOLID_FILL, 7);
    fillpoly(5, progbox);
    progress_bar p;
    p.p_line_x = max_x / 4 + 31;
    p.p_line_y_bot = y + 6;
    p.p_line_y_top = y - 6;
    setcolor(14);

    // The bounds must come from the sampled values, so sample_functions has to run before this.
    // The same r.bounds later go to the slide.
    support_bounds(r.bounds);
    if (!scaling_pass(r.bounds, scaling_progress, &p)) {
        // On Escape, window 1's frame is redrawn and the messages are cleared.
        draw_box(x_axis_1, SQUARE_1, box_numbers::both_axes);
        message3(1, "", "", "");
        return false;
    }
    return true;
}

bool ready() {
    beep(3000);
    message1(1, "Press", "Space Bar", "or Escape Key");
    message3(1, "Convolution Algorithm", "Ready to Start", "Press Space Bar");
    return qv_getkey() != kEscape;
}

void final_screen() {
    message1(1, "Press", "Space Bar to Return", "to Main Menu");
    show_definition(DEF_MENUS);
    message3(1, "Convolution Algorithm", "Original Functions", "and Final Result");
    draw_edit_windows_2();
}

// The end of the run. Keys are read whole, so that an arrow key pressed here
// leaves no scan code behind for the main menu. From the final screen a move
// key goes back into the run, and a replay there ends here again.
void conclude(run_state& r) {
    // Repeats while a move key from the final screen leads into look_back and a replay there comes
    // back here.
    for (;;) {
        fwk::console_show_hint("");
        if (r.abort_operation != 0) {
            message1(1, "Press Space Bar", "or Escape Key", "for Main Menu");
            message3(1, "Algorithm Aborted", "", "");
            show_definition(DEF_MENUS);
            draw_edit_windows_2();
            read_run_key();
            break;
        }
        message1(1, "Press", "Space Bar", "to Continue");
        message3(1, "Convolution Algorithm", "Calculation Concluded", "");
        beep(3000);
        read_run_key();
        final_screen();
        beep(2000);
        const std::string score = prediction_score(r.predictions);
        // With no prediction score the hint is just kFinishedHint.
        fwk::console_show_hint(score.empty() ? kFinishedHint : score + " - " + kFinishedHint);
        int key = 0;
        {
            // The pointer and the wait scope last only for this one key read.
            run_pointer pointer(true);
            fwk::WaitScope scope(kFinishedRunWait, &pointer);
            key = read_run_key();
        }
        if (!is_move_key(key)) break;
        // When look_back returns false, the final screen is redrawn and the run ends. When it
        // returns true, the loop shows the conclusion again.
        if (!look_back(r, key)) {
            final_screen();
            break;
        }
    }
    fwk::console_show_hint("");
    // The pause and single-step modes are cleared for the next run, which starts from the main
    // menu.
    display_pause = false;
    single_step = false;
    message3(1, "", "", "");
    display_menu = QV_MAIN;
}

}  // namespace

void hin3() {
    labelled_window(x_axis_3, SQUARE_3, SQUARE_3LB, SQUARE_3L, 10, tf("h(-t)", "h(-f)"));
    draw_h_in_window(3, x_axis_3, 10);
}

void begin_convolution() {
    // Both the active and the visual page are set to 0, so everything that follows is drawn where
    // it is seen.
    apage = vpage = 0;
    setactivepage(0);
    setvisualpage(0);
    setfillstyle(SOLID_FILL, 1);
    setcolor(15);
    menu_text_style();

    if (refused()) return;
    if (!impulse_warning()) {
        display_menu = previous_display_menu;
        return;
    }

    // Fills value[] and impvalue[] of st and sl, which find_scales and the slide read.
    sample_functions();

    run_state r;
    // The stages are checked in order, so a later stage is never shown after Escape at an earlier
    // one.
    if (!show_originals() || !show_flip() || !find_scales(r)) {
        display_menu = previous_display_menu;
        return;
    }
    // Escape here leaves display_menu at QV_EXECUTE: the run starts again.
    if (!ready()) return;

    // set_up_slide, run_slide and conclude all share r, including the abort flag that conclude
    // reads.
    set_up_slide(r);
    run_slide(r);
    conclude(r);
}
