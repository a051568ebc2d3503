// A small window program for run_window_test.sh: opens the window backend,
// shows a test card and prints every code getch returns, one per line,
// "break" for Control-Break and "quit" when the window is closed. '~' ends it.
// Pointing is printed as it arrives, in page coordinates, as "pointer down
// BUTTON X Y", "pointer up BUTTON X Y", "pointer wheel STEPS" and "pointer
// leave" (moves are not printed: the window system makes as many as it
// likes).
// Key 's' sounds 440 Hz for 300 ms first (heard, or written to a file with
// SDL_AUDIODRIVER=disk).
//
// The card: a white frame on the page edge, sixteen 40-pixel bands in the
// colours 0-15 (rows 1-299) and a one-pixel yellow/blue checkerboard below
// (rows 300-348), which blurs into other colours unless scaling is crisp.
#include <cstdio>

#include "platform/backends/window_backend.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"

namespace {

int on_break() {
    std::puts("break");
    std::fflush(stdout);
    return 1;
}

void on_quit() {
    std::puts("quit");
    std::fflush(stdout);
}

class PrintPointer : public fwk::PointerTarget {
   public:
    void pointer(const fwk::PointerEvent& e) override {
        switch (e.kind) {
            case fwk::PointerEvent::Down:
            case fwk::PointerEvent::Up:
                std::printf("pointer %s %d %d %d\n",
                            e.kind == fwk::PointerEvent::Down ? "down" : "up", e.button, e.x, e.y);
                break;
            case fwk::PointerEvent::Wheel:
                std::printf("pointer wheel %d\n", e.steps);
                break;
            case fwk::PointerEvent::Leave:
                std::puts("pointer leave");
                break;
            case fwk::PointerEvent::Move:
                return;
        }
        std::fflush(stdout);
    }
};

void draw_card() {
    for (int i = 0; i < 16; ++i) {
        const int x1 = i * 40, x2 = x1 + 39;
        const int band[] = {x1, 1, x2, 1, x2, 299, x1, 299};
        setfillstyle(SOLID_FILL, i);
        setcolor(i);
        fillpoly(4, band);
    }
    for (int y = 300; y < kScreenHeight - 1; ++y)
        for (int x = 1; x < kScreenWidth - 1; ++x) putpixel(x, y, (x + y) % 2 ? 14 : 1);
    setcolor(15);
    const int frame[] = {0, 0, 639, 0, 639, 349, 0, 349, 0, 0};
    drawpoly(5, frame);
}

}  // namespace

int main() {
    fwk::WindowBackend backend;
    set_graphics_backend(&backend);
    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) {
        std::fprintf(stderr, "key_probe: %s\n", graph_failure_cause());
        std::puts("no window");
        return 1;
    }
    ctrlbrk(on_break);
    fwk::console_set_quit_handler(on_quit);
    draw_card();
    std::puts("ready");
    std::fflush(stdout);
    PrintPointer printer;
    const fwk::Wait wait;
    for (;;) {
        int c = 0;
        {
            fwk::WaitScope scope(wait, &printer);
            c = getch();
        }
        std::printf("%d\n", c);
        std::fflush(stdout);
        if (c == 's') {
            sound(440);
            delay(300);
            nosound();
        }
        if (c == '~') break;
    }
    restorecrtmode();
    return 0;
}
