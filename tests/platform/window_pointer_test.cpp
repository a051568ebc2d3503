// The window backend's pointing without a window: where a window point lands
// on the page, and how SDL's mouse, wheel and finger events become pointer
// events. The events are made by hand, as SDL would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backends/window_backend.h"
#include "platform/graphics/graphics.h"

namespace {

using fwk::PagePoint;
using fwk::window_to_page;
using fwk::WindowSize;

struct MappingCase {
    const char* what;
    WindowSize size;
    double x, y;  // window points; a mouse at point (a, b) is at a + 0.5, b + 0.5
    PagePoint page;
};

// Expected points worked out by hand from the letterbox: the page area is
// the largest 4:3 rectangle, centred, and page column = floor(column * 640 /
// area width), page row = floor(row * 350 / area height).
const MappingCase kMapping[] = {
    // 640 x 480: exactly 4:3, no bars; rows are stretched by 480/350.
    {"640x480 top left", {640, 480, 640, 480}, 0.5, 0.5, {0, 0}},
    {"640x480 bottom right", {640, 480, 640, 480}, 639.5, 479.5, {639, 349}},
    {"640x480 centre", {640, 480, 640, 480}, 320.5, 240.5, {320, 175}},
    // 1280 x 1024: the page is 1280 x 960 with 32-pixel bars above and below.
    {"1280x1024 first page row", {1280, 1024, 1280, 1024}, 0.5, 32.5, {0, 0}},
    {"1280x1024 bar just above", {1280, 1024, 1280, 1024}, 0.5, 31.5, {0, -1}},
    {"1280x1024 top of the window", {1280, 1024, 1280, 1024}, 640.5, 0.5, {320, -12}},
    {"1280x1024 last page pixel", {1280, 1024, 1280, 1024}, 1279.5, 991.5, {639, 349}},
    {"1280x1024 bar just below", {1280, 1024, 1280, 1024}, 1279.5, 992.5, {639, 350}},
    {"1280x1024 in the bar below", {1280, 1024, 1280, 1024}, 640.5, 1000.5, {320, 352}},
    {"1280x1024 centre", {1280, 1024, 1280, 1024}, 640.5, 512.5, {320, 175}},
    // 1366 x 768, wider than 4:3: the page is 1024 x 768 from column 171.
    {"1366x768 first page column", {1366, 768, 1366, 768}, 171.5, 0.5, {0, 0}},
    {"1366x768 bar just left", {1366, 768, 1366, 768}, 170.5, 384.5, {-1, 175}},
    {"1366x768 left edge of the window", {1366, 768, 1366, 768}, 0.5, 0.5, {-107, 0}},
    {"1366x768 last page column", {1366, 768, 1366, 768}, 1194.5, 767.5, {639, 349}},
    {"1366x768 bar just right", {1366, 768, 1366, 768}, 1195.5, 384.5, {640, 175}},
    {"1366x768 right edge of the window", {1366, 768, 1366, 768}, 1365.5, 767.5, {746, 349}},
    {"1366x768 centre", {1366, 768, 1366, 768}, 683.5, 384.5, {320, 175}},
    // 1920 x 1080 (full screen on a common monitor): 1440 x 1080 from column 240.
    {"1920x1080 first page pixel", {1920, 1080, 1920, 1080}, 240.5, 0.5, {0, 0}},
    {"1920x1080 last page pixel", {1920, 1080, 1920, 1080}, 1679.5, 1079.5, {639, 349}},
    {"1920x1080 bar left", {1920, 1080, 1920, 1080}, 239.5, 540.5, {-1, 175}},
    {"1920x1080 bar right", {1920, 1080, 1920, 1080}, 1680.5, 540.5, {640, 175}},
    {"1920x1080 centre", {1920, 1080, 1920, 1080}, 960.5, 540.5, {320, 175}},
    // Smaller than the page: a window pixel shows every other page column.
    {"320x240 bottom right", {320, 240, 320, 240}, 319.5, 239.5, {638, 348}},
    {"8x6 bottom right", {8, 6, 8, 6}, 7.5, 5.5, {560, 291}},
    {"1x1 shows no page", {1, 1, 1, 1}, 0.5, 0.5, {-1, -1}},
    {"no size yet", {0, 0, 0, 0}, 0.5, 0.5, {-1, -1}},
    // High density: points are twice (or one and a half times) as large as
    // pixels; the pixel under the middle of the point counts.
    {"800x600 points on 1600x1200 pixels, top left", {800, 600, 1600, 1200}, 0.5, 0.5, {0, 0}},
    {"800x600 points on 1600x1200 pixels, bottom right",
     {800, 600, 1600, 1200},
     799.5,
     599.5,
     {639, 349}},
    {"800x600 points on 1600x1200 pixels, centre",
     {800, 600, 1600, 1200},
     400.5,
     300.5,
     {320, 175}},
    {"1000x600 points on 2000x1200, bar left", {1000, 600, 2000, 1200}, 99.5, 300.5, {-1, 175}},
    {"1000x600 points on 2000x1200, first column", {1000, 600, 2000, 1200}, 100.5, 300.5, {0, 175}},
    {"1000x750 points at 1.5, bottom right", {1000, 750, 1500, 1125}, 999.5, 749.5, {639, 349}},
    // A finger gives fractions of points.
    {"finger at the very corner", {1280, 960, 1280, 960}, 0.0, 0.0, {0, 0}},
    {"finger a hair left of the page", {1366, 768, 1366, 768}, 170.9, 10.0, {-1, 4}},
};

TEST(WindowToPage, MapsWindowPointsToThePagePixelShownThere) {
    for (const MappingCase& c : kMapping) {
        const PagePoint got = window_to_page(c.size, c.x, c.y);
        EXPECT_EQ(got.x, c.page.x) << c.what;
        EXPECT_EQ(got.y, c.page.y) << c.what;
    }
}

// Nonsense from a driver lands off the page, on the side it points to.
TEST(WindowToPage, StrayCoordinatesStayOffThePage) {
    const WindowSize size{1280, 960, 1280, 960};
    const PagePoint far = window_to_page(size, 1e30, -1e30);
    EXPECT_GT(far.x, 639);
    EXPECT_LT(far.y, 0);
    const PagePoint nan = window_to_page(size, std::nan(""), 0.5);
    EXPECT_LT(nan.x, 0);
    EXPECT_EQ(nan.y, 0);
}

// Across a whole row of the window every page column is met, in order and
// none skipped, once the window is at least as wide as the page (853 x 480
// shows it exactly 640 pixels wide), from the left bar to the right one.
TEST(WindowToPage, ARowOfTheWindowCrossesEveryPageColumnInOrder) {
    const WindowSize sizes[] = {{1366, 768, 1366, 768},
                                {1000, 500, 1000, 500},
                                {1920, 1080, 1920, 1080},
                                {853, 480, 853, 480}};
    for (const WindowSize& size : sizes) {
        int previous = window_to_page(size, 0.5, size.points_h / 2.0).x;
        EXPECT_LT(previous, 0) << size.points_w << "x" << size.points_h;
        bool stepped_too_far = false;
        for (int x = 1; x < size.points_w; ++x) {
            const int column = window_to_page(size, x + 0.5, size.points_h / 2.0).x;
            stepped_too_far |= column != previous && column != previous + 1;
            previous = column;
        }
        EXPECT_FALSE(stepped_too_far) << size.points_w << "x" << size.points_h;
        EXPECT_GE(previous, kScreenWidth) << size.points_w << "x" << size.points_h;
    }
}

// --- events -------------------------------------------------------------------

// 1280 x 960: the page fills the window, two window pixels to a page column.
const WindowSize kWindow{1280, 960, 1280, 960};

SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event button(Uint32 type, Uint8 b, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = b;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A finger at fractions of the window (x 0.25 is page column 160), at a
// time in SDL's milliseconds.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 ms = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = ms;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

std::string describe(const fwk::PointerEvent& p) {
    static const char* const kKinds[] = {"move", "down", "up", "wheel", "leave"};
    std::string s = kKinds[p.kind];
    if (p.kind == fwk::PointerEvent::Down || p.kind == fwk::PointerEvent::Up)
        s += std::to_string(p.button);
    if (p.kind == fwk::PointerEvent::Wheel) s += " " + std::to_string(p.steps);
    return s + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

// Feeds events to one WindowPointer and reads back what it queued.
class WindowPointerTest : public ::testing::Test {
   protected:
    void feed(std::initializer_list<SDL_Event> list) {
        for (const SDL_Event& e : list) EXPECT_TRUE(pointer.handle(e, kWindow, events));
    }
    std::vector<std::string> taken() {
        std::vector<std::string> out;
        for (const fwk::PointerEvent& p : events.pointers) out.push_back(describe(p));
        // Each event holds its place among the keys.
        EXPECT_EQ(events.keys.size(), events.pointers.size());
        for (const int k : events.keys) EXPECT_EQ(k, fwk::InputEvents::kPointerMark);
        events = {};
        return out;
    }

    fwk::WindowPointer pointer;
    fwk::InputEvents events;
};

using Seen = std::vector<std::string>;

TEST_F(WindowPointerTest, MouseButtonsWheelAndLeavingInPageCoordinates) {
    feed({motion(640, 480), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 641, 480),
          button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 643, 481),
          button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
          button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1279, 959),
          button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10), wheel(2), wheel(-1),
          wheel(1, SDL_MOUSEWHEEL_FLIPPED), wheel(0), window_event(SDL_WINDOWEVENT_LEAVE)});
    EXPECT_EQ(taken(),
              (Seen{"move 320,175", "down1 320,175", "up1 321,175", "down2 0,0", "up3 639,349",
                    "wheel 2 639,349", "wheel -1 639,349", "wheel -1 639,349", "leave 639,349"}));
}

TEST_F(WindowPointerTest, MouseCopiesOfTouchAreDropped) {
    feed({motion(100, 100, SDL_TOUCH_MOUSEID),
          button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100, SDL_TOUCH_MOUSEID),
          button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100, SDL_TOUCH_MOUSEID),
          wheel(1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(taken(), Seen{});
}

TEST_F(WindowPointerTest, OtherEventsAreLeftToTheBackend) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pointer.handle(key, kWindow, events));
    EXPECT_FALSE(pointer.handle(window_event(SDL_WINDOWEVENT_RESIZED), kWindow, events));
    EXPECT_FALSE(pointer.handle(window_event(SDL_WINDOWEVENT_ENTER), kWindow, events));
    EXPECT_EQ(taken(), Seen{});
}

// A tap presses where the finger landed, even when it trembled a little on
// the way, and lets go where it lifted.
TEST_F(WindowPointerTest, ATapPressesWhereTheFingerLanded) {
    feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERMOTION, 1, 0.252f, 0.503f),
          finger(SDL_FINGERUP, 1, 0.253f, 0.503f)});
    EXPECT_EQ(taken(), (Seen{"move 160,175", "down1 160,175", "move 161,175", "up1 161,175",
                             "leave 161,175"}));
}

// A finger that rests is pressed once kTwoFingerMs have passed, by the clock
// or by the time of its next event; a second finger after that lets the
// press go before the right click.
TEST_F(WindowPointerTest, AFingerThatRestsIsPressedAfterTheTwoFingerTime) {
    const Uint32 landed = 5000, due = landed + fwk::WindowPointer::kTwoFingerMs;
    feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f, landed)});
    pointer.tick(due - 1, events);
    EXPECT_EQ(taken(), Seen{"move 160,175"});
    pointer.tick(due, events);
    pointer.tick(due + 50, events);
    EXPECT_EQ(taken(), Seen{"down1 160,175"});
    feed({finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f, due + 300), finger(SDL_FINGERUP, 1, 0.25f, 0.5f),
          finger(SDL_FINGERUP, 2, 0.5f, 0.5f)});
    EXPECT_EQ(taken(), (Seen{"up1 160,175", "down3 160,175", "up3 160,175", "leave 160,175"}));

    feed({finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f, landed),
          finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f, due)});
    EXPECT_EQ(taken(), (Seen{"move 160,175", "down1 160,175", "up1 160,175", "down3 160,175",
                             "up3 160,175"}));
}

TEST_F(WindowPointerTest, ADragPressesWhereTheFingerLandedAndFollowsIt) {
    feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERMOTION, 1, 0.3f, 0.5f),
          finger(SDL_FINGERMOTION, 1, 0.5f, 0.25f), finger(SDL_FINGERUP, 1, 0.5f, 0.25f)});
    EXPECT_EQ(taken(), (Seen{"move 160,175", "down1 160,175", "move 192,175", "move 320,87",
                             "up1 320,87", "leave 320,87"}));
}

// Two fingers within kTwoFingerMs: one right click where the first finger
// is and no click before it, nothing more from either finger, whichever
// lifts first; then a new touch is a touch again.
TEST_F(WindowPointerTest, ATwoFingerTapIsOneRightClick) {
    for (const bool first_lifts_first : {true, false}) {
        feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f, 100),
              finger(SDL_FINGERDOWN, 2, 0.4f, 0.5f, 199),
              finger(SDL_FINGERMOTION, 1, 0.6f, 0.6f, 250),
              finger(SDL_FINGERMOTION, 2, 0.7f, 0.6f, 250)});
        if (first_lifts_first)
            feed({finger(SDL_FINGERUP, 1, 0.6f, 0.6f), finger(SDL_FINGERUP, 2, 0.7f, 0.6f)});
        else
            feed({finger(SDL_FINGERUP, 2, 0.7f, 0.6f), finger(SDL_FINGERUP, 1, 0.6f, 0.6f)});
        EXPECT_EQ(taken(), (Seen{"move 160,175", "down3 160,175", "up3 160,175", "leave 160,175"}))
            << (first_lifts_first ? "first finger lifted first" : "second finger lifted first");
    }
    feed({finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    EXPECT_EQ(taken(), (Seen{"move 320,175", "down1 320,175", "up1 320,175", "leave 320,175"}));
}

// A second finger during a drag lets the drag go before the right click, so
// that no button stays held; a third finger adds nothing.
TEST_F(WindowPointerTest, ASecondFingerDuringADragEndsItFirst) {
    feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f),
          finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f),
          finger(SDL_FINGERUP, 3, 0.1f, 0.1f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 2, 0.9f, 0.9f)});
    EXPECT_EQ(taken(), (Seen{"move 160,175", "down1 160,175", "move 320,175", "up1 320,175",
                             "down3 320,175", "up3 320,175", "leave 320,175"}));
}

// A finger that landed before the window was there lifts unseen, and a
// finger reported down twice is one finger.
TEST_F(WindowPointerTest, FingersNotSeenLandingAreIgnored) {
    feed({finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f), finger(SDL_FINGERUP, 9, 0.5f, 0.5f)});
    EXPECT_EQ(taken(), Seen{});
    feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f),
          finger(SDL_FINGERUP, 1, 0.25f, 0.5f)});
    EXPECT_EQ(taken(), (Seen{"move 160,175", "down1 160,175", "up1 160,175", "leave 160,175"}));
}

// Touch in a letterboxed window: the fractions are of the whole window, bars
// included, so the window's left edge lies off the page.
TEST_F(WindowPointerTest, FingersAreScaledLikeTheMouse) {
    const WindowSize wide{1366, 768, 1366, 768};
    pointer.handle(finger(SDL_FINGERDOWN, 1, 0.0f, 0.5f), wide, events);
    pointer.handle(finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f), wide, events);
    pointer.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), wide, events);
    EXPECT_EQ(taken(), (Seen{"move -107,175", "down1 -107,175", "move 320,175", "up1 320,175",
                             "leave 320,175"}));
}

}  // namespace
