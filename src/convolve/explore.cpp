/*
 * Handles the slide while it is paused or finished: move keys, the wheel and the pointer choose a
 * step (move_target, step_at_column) and show_step draws it. look_back runs after the run ends: it
 * flips h, swaps the drawing pages, marks the run finished and loops over keys until one resumes
 * the slide through run_slide or leaves for the final screen. The globals display_pause,
 * single_step, display_level, apage and vpage, and the run_state fields at, finished and
 * held_at_end, carry the state between these functions.
 */
#include "convolve/explore.h"

#include <algorithm>
#include <utility>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/levels.h"
#include "convolve/pacing.h"
#include "convolve/run_panels.h"
#include "convolve/slide.h"
#include "convolve/slide_loop.h"
#include "convolve/step.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/panels.h"
#include "screen/prompts.h"

namespace {

// Steps are addressed from 1; with one step or none this is 0 or less, and every caller clamps the
// target to at least 1.
int last_step(const run_state& r) {
    return static_cast<int>(r.steps.size()) - 1;
}

void look_back_panels() {
    message1(1, "Press", "Space Bar to Return", "to Main Menu");
    message3(1, "Convolution Algorithm", display_mode_name(), "Press R to Replay");
    fwk::console_show_hint(kLookingBackHint);
}

// A level key while looking back: the step shown is drawn again at once at
// the new level (there is no next step to wait for). Returns false for any
// other key.
bool level_key(run_state& r, int pressed) {
    qv_enum3 level;
    switch (run_key_of(pressed)) {
        case run_key::rookie:
            level = QV_ROOKIE;
            break;
        case run_key::novice:
            level = QV_NOVICE;
            break;
        case run_key::intermediate:
            level = QV_INTER;
            break;
        case run_key::advanced:
            level = QV_ADVANCED;
            break;
        default:
            return false;
    }
    // The level is global, so the new level also holds for the steps that follow.
    display_level = level;
    user_set_level = true;
    if (level == QV_ROOKIE) check_display_level(1);
    show_step(r, r.at);
    return true;
}

// Where a move key leads from step at; the pointer's key leads to the step
// under the pointer.
int target_step(const run_state& r, int pressed, int at) {
    // The pointer's column is matched against each step's t_index, so a click picks the nearest
    // step on the horizontal axis.
    if (pressed == kKeyPointer) return step_at_column(r.steps, fwk::console_pointer_point().x);
    return move_target(pressed, at, last_step(r), r.breakpoints);
}

// True for a point inside the three windows: columns 0 … max_x, rows from the top of window 1 to
// the bottom of window 3.
bool in_windows(int x, int y) {
    return x >= 0 && x <= max_x && y >= top_1 && y <= bot_3;
}

}  // namespace

namespace {

// The keys a running and a paused slide share: the levels, the pace, the
// menu and the way out, after the keys of each state.
fwk::Wait run_wait(std::vector<fwk::WaitKey> keys) {
    // The shared keys are appended after the ones passed in, so each state's own keys come first
    // in the list.
    for (const fwk::WaitKey& k : std::vector<fwk::WaitKey>{{'S', "S  Single step"},
                                                           {'K', "K  Rookie"},
                                                           {'N', "N  Novice"},
                                                           {'I', "I  Intermediate"},
                                                           {'A', "A  Advanced"},
                                                           {'+', "+  Faster"},
                                                           {'-', "-  Slower"},
                                                           {'M', "M  Menu"},
                                                           {kEscape, "Esc  Abort"}})
        keys.push_back(k);
    return {fwk::Wait::Run, std::move(keys)};
}

}  // namespace

const fwk::Wait kRunWait = run_wait({{'P', "P  Pause"}});
// The paused list adds stepping, breakpoint jumps, first and last step, resume and predict; the
// finished list offers only backward moves and Space.
const fwk::Wait kPausedRunWait = run_wait({{kKeyLeft, "Left  Step back"},
                                           {kKeyRight, "Right  Step forward"},
                                           {kKeyPageUp, "PgUp  Breakpoint back"},
                                           {kKeyPageDown, "PgDn  Breakpoint forward"},
                                           {kKeyHome, "Home  First step"},
                                           {kKeyEnd, "End  Last step"},
                                           {'R', "R  Resume"},
                                           {'?', "?  Predict y"}});
const fwk::Wait kFinishedRunWait{fwk::Wait::Run,
                                 {{kKeyLeft, "Left  Step back"},
                                  {kKeyPageUp, "PgUp  Breakpoint back"},
                                  {kKeyHome, "Home  First step"},
                                  {' ', "Space  Main menu"}}};

int step_at_column(const std::vector<slide_point>& steps, int x) {
    const int last = static_cast<int>(steps.size()) - 1;
    // Index 0 is never chosen. Ties keep the earlier step because of the strict <: with t_index 10
    // at step 1 and 15 at step 2, x = 12 picks step 1 and x = 13 picks step 2.
    int best = 1;
    for (int j = 2; j <= last; ++j)
        if (std::abs(steps[j].t_index - x) < std::abs(steps[best].t_index - x)) best = j;
    return std::min(best, std::max(last, 1));
}

void run_pointer::pointer(const fwk::PointerEvent& e) {
    // The slide runs: the pointer waits until it is paused.
    if (!finished_ && (!display_pause || single_step)) {
        dragging_ = false;
        return;
    }
    switch (e.kind) {
        case fwk::PointerEvent::Down:
            if (e.button != 1) {
                PointerTarget::pointer(e);
                break;
            }
            // A left press starts a drag anywhere in the windows, but it moves the step at once
            // only in window 3; later moves during the drag keep pressing the pointer key, so the
            // step follows the drag.
            if (!in_windows(e.x, e.y)) break;
            dragging_ = true;
            if (e.y >= top_3) fwk::console_press_pointer(e.x, e.y, true);
            break;
        case fwk::PointerEvent::Move:
            if (dragging_) fwk::console_press_pointer(e.x, e.y, true);
            break;
        case fwk::PointerEvent::Up:
        case fwk::PointerEvent::Leave:
            dragging_ = false;
            break;
        case fwk::PointerEvent::Wheel:
            // Each wheel notch becomes one Right or Left key press, with the sign choosing the
            // direction.
            for (int k = 0; k < std::abs(e.steps); ++k)
                fwk::console_press(e.steps > 0 ? kKeyRight : kKeyLeft);
            break;
    }
}

int read_run_key() {
    const int c = getch();
    // A 0 from getch announces an extended key whose code follows; offsetting it by kExtendedKey
    // keeps it apart from ordinary characters.
    if (c == 0) return kExtendedKey + getch();
    return static_cast<signed char>(c);
}

bool is_move_key(int pressed) {
    switch (pressed) {
        case kKeyLeft:
        case kKeyRight:
        case kKeyHome:
        case kKeyEnd:
        case kKeyPageUp:
        case kKeyPageDown:
        case kKeyPointer:
            return true;
        default:
            return false;
    }
}

int move_target(int pressed, int at, int last, const std::vector<int>& breakpoints) {
    int to = at;
    switch (pressed) {
        case kKeyLeft:
            to = at - 1;
            break;
        case kKeyRight:
            to = at + 1;
            break;
        case kKeyHome:
            to = 1;
            break;
        case kKeyEnd:
            to = last;
            break;
        case kKeyPageUp: {
            // breakpoints must ascend. With {5, 12, 20} and at = 12, PageUp finds the last
            // breakpoint below 12, which is 5, and PageDown the first above 12, which is 20; with
            // none in that direction the step stays.
            const auto b = std::lower_bound(breakpoints.begin(), breakpoints.end(), at);
            if (b != breakpoints.begin()) to = *(b - 1);
            break;
        }
        case kKeyPageDown: {
            const auto b = std::upper_bound(breakpoints.begin(), breakpoints.end(), at);
            if (b != breakpoints.end()) to = *b;
            break;
        }
        default:
            break;
    }
    // Left at step 1 stays at 1 and Right at the last step stays there; with no steps beyond index
    // 0 the result is 1.
    return std::clamp(to, 1, std::max(last, 1));
}

void move_in_slide(run_state& r, int pressed) {
    // A move key pressed while the slide runs first pauses it and ends single stepping, so the
    // message panel shows the paused state before the step changes.
    if (!display_pause || single_step) {
        display_pause = true;
        single_step = false;
        update_message();
    }
    const int to = target_step(r, pressed, r.at);
    if (to != r.at) show_step(r, to);
    // This records whether the slide now rests on its last step.
    r.held_at_end = r.at == last_step(r);
}

bool look_back(run_state& r, int pressed) {
    const int last = last_step(r);
    // The final screen left h as defined and page 0 shown: h is flipped
    // again, and the step is drawn on page 1.
    flip_it();
    r.h_at = 2 * max_x;
    apage = 1;
    vpage = 0;
    setactivepage(apage);
    setvisualpage(vpage);
    r.finished = true;
    r.cursor_at = -1;
    r.old_display_level = QV_NO_LEVEL;  // everything around the windows anew
    display_pause = true;
    single_step = false;
    // Starting from last + 1 means Left shows the last step, Home the first, and PageUp the last
    // breakpoint below last + 1.
    show_step(r, target_step(r, pressed, last + 1));

    run_pointer pointer;
    for (;;) {
        look_back_panels();
        int c = 0;
        {
            // The scope closes as soon as the key is read, so the paused key list and the pointer
            // handler apply only while waiting.
            fwk::WaitScope scope(kPausedRunWait, &pointer);
            c = read_run_key();
        }
        if (is_move_key(c)) {
            const int to = target_step(r, c, r.at);
            if (to != r.at) show_step(r, to);
            continue;
        }
        if (level_key(r, c) || pace_key(r, c)) continue;
        switch (run_key_of(c)) {
            case run_key::one_step:
                // Single step moves forward one step without leaving look-back; at the last step
                // it does nothing.
                if (r.at < last) show_step(r, r.at + 1);
                continue;
            case run_key::pause:
                continue;  // it is paused already
            case run_key::resume:
                // Resuming from the last step starts the slide again at step 1, then hands control
                // to run_slide with pause, single step, the end hold and quit all cleared.
                if (r.at == last) show_step(r, 1);
                display_pause = false;
                single_step = false;
                r.held_at_end = false;
                r.quit = 0;
                update_message();
                run_slide(r);
                return true;
            default:
                break;
        }
        // Back to the final screen: window 3 as the run left it, on page 0.
        apage = 0;
        vpage = 1;
        r.finished = false;
        show_step(r, last);
        fwk::console_show_hint("");
        return false;
    }
}
