// Moving in time through a run: while the slide is paused, and on the final
// screen, the arrow keys step t back and forth, Page Up and Page Down go to
// the breakpoints (where the Rookie level pauses), Home and End to the first
// and the last step. Every step reached is drawn as the slide draws it.
#pragma once

#include <vector>

#include "convolve/run_state.h"
#include "platform/graphics/console.h"

// Keys as the run reads them: a character code as qv_getkey gives it, an
// extended key as kExtendedKey plus its scan code.
constexpr int kExtendedKey = fwk::kWaitExtended;
constexpr int kKeyHome = fwk::kWaitHome;
constexpr int kKeyPageUp = fwk::kWaitPageUp;
constexpr int kKeyLeft = fwk::kWaitLeft;
constexpr int kKeyRight = fwk::kWaitRight;
constexpr int kKeyEnd = fwk::kWaitEnd;
constexpr int kKeyPageDown = fwk::kWaitPageDown;
// The pointer put t where it points (fwk::console_pointer_point()).
constexpr int kKeyPointer = kExtendedKey + fwk::kPointerScan;

// One key, an extended key read whole.
int read_run_key();

bool is_move_key(int pressed);

// The step a move key leads to from step at, within steps 1 ... last;
// breakpoints ascending. A move past either end stops there; Page Up or Page
// Down with no breakpoint that way stays at at. From at = last + 1 (the
// finished run) every key leads into the run.
int move_target(int pressed, int at, int last, const std::vector<int>& breakpoints);

// The step whose t stands nearest to column x of window 3, within steps
// 1 ... last.
int step_at_column(const std::vector<slide_point>& steps, int x);

// The pointer in a run. While the slide is paused, and on the final screen,
// a drag anywhere in the three windows takes t to the pointer's column, a
// click in window 3 takes it there at once, and the wheel steps back or
// forward; all as move keys (kKeyPointer, the arrows), so every step
// reached is the slide's own. While the slide runs the pointer does
// nothing.
class run_pointer : public fwk::PointerTarget {
   public:
    // finished: on the final screen, where there is no slide to wait for.
    explicit run_pointer(bool finished = false) : finished_(finished) {}
    void pointer(const fwk::PointerEvent& e) override;

   private:
    bool finished_;
    bool dragging_ = false;
};
// What a page offers while the slide runs, while it is paused (the moves
// too) and on the final screen.
extern const fwk::Wait kRunWait, kPausedRunWait, kFinishedRunWait;

// A move key during the slide: the slide pauses (if it ran) and shows the
// step the key leads to.
void move_in_slide(run_state& r, int pressed);

// On the final screen, a move key takes the student back into the finished
// run, with the rest of y in dark grey. There the move keys, S (a step
// forward), the level keys and + and - work as in a paused slide; R replays
// the slide from the step shown (from the first step when at the last) and
// returns true once the slide has ended again or was aborted. Any other key
// puts window 3 back as the run left it and returns false: the final screen
// and the main menu follow.
bool look_back(run_state& r, int pressed);
