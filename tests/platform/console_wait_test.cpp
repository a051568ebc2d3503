// How long the console layer waits in the backend: a display frame at a time
// for a backend that asks for frames (the window's), exactly as always; and
// for one whose waits end on input (the browser's), one wait per key at a
// key read and the rest of a delay in one wait, with what the program drew
// shown before each long wait.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/own_backend.h"
#include "support/test_support.h"

namespace {

using P = fwk::PointerEvent;
constexpr int kBlack = 0;
constexpr int kWhite = 15;

// A backend with a clock of its own. Each wait lasts its whole time unless
// the test's input arrives during it (then `lasted` ms, which the test sets).
class WaitingBackend : public fwk::Backend {
   public:
    int slice = 16;
    uint64_t clock = 1000;
    std::vector<int> waits;      // max_ms of each wait_input
    std::vector<int> presented;  // the colour at (5, 5) on each present
    std::vector<int> shown;      // that colour as last presented, at each wait
    // At the n-th wait (from 0): input that arrives, and how long the wait
    // lasted until it did (-1: the whole wait).
    std::function<int(size_t n, fwk::InputEvents&)> during_wait;

    bool open() override { return true; }
    void close() override {}
    void present(const uint8_t* pixels) override { presented.push_back(pixels[5 * 640 + 5]); }
    void poll_input(fwk::InputEvents&) override {}
    void wait_input(fwk::InputEvents& e, int max_ms) override {
        const size_t n = waits.size();
        waits.push_back(max_ms);
        shown.push_back(presented.empty() ? -1 : presented.back());
        const int lasted = during_wait ? during_wait(n, e) : -1;
        if (lasted >= 0)
            clock += lasted;
        else if (max_ms >= 0)
            clock += max_ms;
        else
            ADD_FAILURE() << "a wait without a limit, and no input to end it";
    }
    int wait_slice_ms(int frame_ms) const override { return slice == 16 ? frame_ms : slice; }
    void tone(int) override {}
    uint64_t now_ms() override { return clock; }
    void sleep_ms(int) override { ADD_FAILURE() << "sleep_ms while graphics run"; }
    bool scripted_only() const override { return false; }
};

// Draws a white pixel at (5, 5) when the pointer moves, as a menu lights
// the line under it.
class Highlighter : public fwk::PointerTarget {
   public:
    void pointer(const P& e) override {
        if (e.kind == P::Move) putpixel(5, 5, kWhite);
        PointerTarget::pointer(e);
    }
};

using ConsoleWait = fwk_test::OwnBackendTest<WaitingBackend>;

TEST_F(ConsoleWait, AFrameBackendWaitsAFrameAtATimeAsAlways) {
    // A key read: a frame at a time until the key comes.
    backend_.during_wait = [](size_t n, fwk::InputEvents& e) {
        if (n == 3) e.keys.push_back('k');
        return -1;
    };
    EXPECT_EQ(getch(), 'k');
    EXPECT_EQ(backend_.waits, (std::vector<int>{16, 16, 16, 16}));
    // A delay: frames, then the rest; input during it does not end it.
    backend_.waits.clear();
    backend_.during_wait = [](size_t n, fwk::InputEvents& e) {
        if (n == 1) e.keys.push_back('x');
        return -1;
    };
    const uint64_t start = backend_.clock;
    delay(50);
    EXPECT_EQ(backend_.waits, (std::vector<int>{16, 16, 16, 2}));
    EXPECT_EQ(backend_.clock - start, 50u);
    EXPECT_EQ(getch(), 'x');
}

TEST_F(ConsoleWait, AKeyReadWaitsForTheInputItselfAndShowsWhatItDrew) {
    backend_.slice = fwk::Backend::kUntilInput;
    Highlighter target;
    const fwk::Wait wait{fwk::Wait::Menu, {{'a', "A"}}};
    fwk::WaitScope scope(wait, &target);
    // The pointer moves 3 ms into the first wait (within the frame of the
    // present before it); the key comes a minute into the second.
    backend_.during_wait = [](size_t n, fwk::InputEvents& e) {
        if (n == 0) {
            e.keys.push_back(fwk::InputEvents::kPointerMark);
            e.pointers.push_back({P::Move, 100, 100, 0, 0});
            return 3;
        }
        e.keys.push_back('a');
        return 60000;
    };
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(backend_.waits, (std::vector<int>{-1, -1}));
    // The highlight was shown before the second, long wait began.
    EXPECT_EQ(backend_.shown, (std::vector<int>{kBlack, kWhite}));
}

TEST_F(ConsoleWait, ADelayIsOneWaitOnceThePageDrawnBeforeItIsShown) {
    backend_.slice = fwk::Backend::kUntilInput;
    struct Case {
        int since;               // ms since the page was last shown
        unsigned ms;             // the delay
        std::vector<int> waits;  // its waits
    };
    int colour = 0;
    for (const Case& c : {
             // The page drawn before the delay is shown a frame after the
             // last present, then the rest is one wait.
             Case{5, 50, {11, 39}},
             Case{15, 3, {1, 2}},
             // No present is due before the delay is over.
             Case{5, 8, {8}},
             // A frame has passed: shown at once, the delay is one wait.
             Case{16, 50, {50}},
             Case{400, 1000, {1000}},
         }) {
        SCOPED_TRACE(testing::Message() << c.since << " ms after a present, delay " << c.ms);
        backend_.clock += 100;
        delay(0);  // shows the page
        backend_.clock += c.since;
        putpixel(5, 5, ++colour);
        backend_.waits.clear();
        backend_.presented.clear();
        const uint64_t start = backend_.clock;
        delay(c.ms);
        EXPECT_EQ(backend_.waits, c.waits);
        EXPECT_EQ(backend_.clock - start, c.ms);
        if (c.since + c.ms >= 16) {
            ASSERT_FALSE(backend_.presented.empty());
            EXPECT_EQ(backend_.presented.back(), colour);
        } else {
            EXPECT_TRUE(backend_.presented.empty());
        }
    }
}

TEST_F(ConsoleWait, InputDuringALongDelayDoesNotEndIt) {
    backend_.slice = fwk::Backend::kUntilInput;
    backend_.during_wait = [](size_t n, fwk::InputEvents& e) {
        if (n == 0) {
            e.keys.push_back('q');
            return 30;
        }
        return -1;
    };
    const uint64_t start = backend_.clock;
    delay(100);
    EXPECT_EQ(backend_.waits, (std::vector<int>{100, 70}));
    EXPECT_EQ(backend_.clock - start, 100u);
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 'q');
}

}  // namespace
