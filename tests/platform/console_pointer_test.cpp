// Pointer events through the console layer, as an interactive backend hands
// them over: in their order among the keys, one at a time to the screen that
// waits, moves folded together, and keys made of them read like typed keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/own_backend.h"
#include "support/test_support.h"

namespace {

using P = fwk::PointerEvent;

// A backend a person uses, whose input the test queues: everything queued is
// handed over at the next poll.
class QueuedBackend : public fwk::Backend {
   public:
    fwk::InputEvents queued;
    std::vector<fwk::Wait> told;

    bool open() override { return true; }
    void close() override {}
    void present(const uint8_t*) override {}
    void poll_input(fwk::InputEvents& e) override {
        for (const int k : queued.keys) e.keys.push_back(k);
        for (const P& p : queued.pointers) e.pointers.push_back(p);
        queued = {};
    }
    void wait_input(fwk::InputEvents& e, int) override { poll_input(e); }
    void tone(int) override {}
    uint64_t now_ms() override { return clock += 16; }
    void sleep_ms(int) override {}
    bool scripted_only() const override { return false; }
    void show_wait(const fwk::Wait& w) override { told.push_back(w); }

    uint64_t clock = 0;
};

// Records what reached it, and presses a key for each click (its x as the
// code) so that the test sees where keys and clicks fell.
class Recorder : public fwk::PointerTarget {
   public:
    std::vector<P> seen;
    int hovers = 0, leaves = 0;

    void pointer(const P& e) override {
        seen.push_back(e);
        if (e.kind == P::Down && e.button == 1) fwk::console_press(e.x);
        if (e.kind == P::Down && e.button == 2) fwk::console_press_pointer(e.x, e.y, true);
        if (e.kind == P::Down && e.button == 3) PointerTarget::pointer(e);
    }
    void hover(int, int) override { ++hovers; }
    void leave() override { ++leaves; }
};

class ConsolePointer : public fwk_test::OwnBackendTest<QueuedBackend> {
   protected:
    void key(int code) { backend_.queued.keys.push_back(code); }
    void point(P::Kind kind, int x, int y, int button = 0, int steps = 0) {
        backend_.queued.add_pointer({kind, x, y, button, steps});
    }

    const fwk::Wait wait_{fwk::Wait::Menu, {{'a', "A"}}};
};

TEST_F(ConsolePointer, KeysAndClicksKeepTheirOrder) {
    Recorder r;
    key('x');
    point(P::Down, 'b', 10, 1);
    key('y');
    point(P::Down, 'c', 10, 1);
    std::string read;
    for (int k = 0; k < 4; ++k) {
        fwk::WaitScope scope(wait_, &r);
        read += static_cast<char>(getch());
    }
    EXPECT_EQ(read, "xbyc");
    // Each read was a wait of its own, told to the page once.
    ASSERT_FALSE(backend_.told.empty());
    EXPECT_EQ(backend_.told.back(), wait_);
    EXPECT_EQ(backend_.told.size(), 1u);
}

TEST_F(ConsolePointer, AnEventWaitsUntilTheKeysBeforeItAreRead) {
    // Two clicks queued at once: the second reaches the screen only when
    // the key of the first has been read, so a screen the first opens gets
    // the second.
    Recorder first, second;
    point(P::Down, 'p', 10, 1);
    point(P::Down, 'q', 10, 1);
    {
        fwk::WaitScope scope(wait_, &first);
        EXPECT_EQ(getch(), 'p');
    }
    {
        fwk::WaitScope scope(wait_, &second);
        EXPECT_EQ(getch(), 'q');
    }
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_EQ(second.seen.size(), 1u);
}

TEST_F(ConsolePointer, MovesQueuedTogetherAreFoldedIntoTheLast) {
    Recorder r;
    for (int k = 0; k < 5000; ++k) point(P::Move, k % 640, k % 350);
    point(P::Down, 'z', 3, 1);
    fwk::WaitScope scope(wait_, &r);
    EXPECT_EQ(getch(), 'z');
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[0].x, 4999 % 640);
    EXPECT_EQ(r.seen[1].kind, P::Down);
}

TEST_F(ConsolePointer, APointerKeyCarriesItsPointAndCanBeMovedOn) {
    Recorder r;
    // The middle button here presses the pointer key, replacing one not yet
    // read: of three presses in one go only the last point is read.
    fwk::WaitScope scope(wait_, &r);
    fwk::console_press_pointer(10, 20, true);
    fwk::console_press_pointer(30, 40, true);
    fwk::console_press_pointer(50, 60, true);
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), fwk::kPointerScan);
    EXPECT_EQ(fwk::console_pointer_point().x, 50);
    EXPECT_EQ(fwk::console_pointer_point().y, 60);
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(ConsolePointer, WithoutADeclaredWaitAClickIsTheSpaceBarAndARightClickEscape) {
    point(P::Down, 100, 100, 1);
    EXPECT_EQ(getch(), ' ');
    point(P::Down, 100, 100, 3);
    EXPECT_EQ(getch(), 27);
    // Off the screen, the middle button, the wheel, a release: nothing.
    point(P::Down, -3, 100, 1);
    point(P::Down, 100, 400, 1);
    point(P::Down, 100, 100, 2);
    point(P::Wheel, 100, 100, 0, 3);
    point(P::Up, 100, 100, 1);
    key('k');
    EXPECT_EQ(getch(), 'k');
    // While the program only polls (a slide running) a click is no key;
    // a right click still is Escape.
    point(P::Down, 100, 100, 1);
    EXPECT_EQ(kbhit(), 0);
    point(P::Down, 100, 100, 3);
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 27);
}

TEST_F(ConsolePointer, TheTargetHoversAtEachReadAndLeavesBeforeTheKeyIsTaken) {
    Recorder r;
    point(P::Move, 200, 100);
    key('a');
    key('b');
    {
        fwk::WaitScope scope(wait_, &r);
        EXPECT_EQ(getch(), 'a');
        EXPECT_EQ(r.leaves, 1);
    }
    // The scope ended with the read: nothing more is left.
    EXPECT_EQ(r.leaves, 1);
    {
        fwk::WaitScope scope(wait_, &r);
        // The pointer rests on the screen from the move before: the target
        // shows what it is over before the wait.
        EXPECT_EQ(getch(), 'b');
        EXPECT_EQ(r.hovers, 1);
        EXPECT_EQ(r.leaves, 2);
    }
    // A scope that ends without a read leaves too; a lifted finger ends
    // the hovering.
    point(P::Leave, 0, 0);
    {
        fwk::WaitScope scope(wait_, &r);
        EXPECT_EQ(kbhit(), 0);
    }
    EXPECT_EQ(r.leaves, 3);
    key('c');
    {
        fwk::WaitScope scope(wait_, &r);
        EXPECT_EQ(getch(), 'c');
        EXPECT_EQ(r.hovers, 1);
    }
}

// A mouse and a finger at once: two presses before either is let go, and
// events in a burst while the program is busy elsewhere.
TEST_F(ConsolePointer, TwoPointersAtOnceReachTheTargetAsTheyCame) {
    Recorder r;
    point(P::Down, 'm', 10, 1);
    point(P::Down, 'f', 300, 1);
    point(P::Move, 30, 300);
    point(P::Up, 30, 300, 1);
    point(P::Up, 10, 10, 1);
    key('.');
    std::string read;
    for (int k = 0; k < 3; ++k) {
        fwk::WaitScope scope(wait_, &r);
        read += static_cast<char>(getch());
    }
    EXPECT_EQ(read, "mf.");
    EXPECT_EQ(r.seen.size(), 5u);
}

}  // namespace
