#include "shapes/standard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::count_colour;

// The standard functions reached from the define menu, with these keys.
void run_standard(const std::string& keys, const std::vector<std::string>& args = {}) {
    fwk_test::start(args, keys);
    display_menu = QV_PREDEFINED;
    predefined_functions();
}

int beeps() {
    return static_cast<int>(fwk_test::backend().sounds(3000));
}

// The "Not Defined" banner of window 1, in the colour of the function on top.
bool banner_in_window_1(int colour) {
    return fwk_test::pixel(0, SQUARE_1L2[0], SQUARE_1L2[1]) == colour;
}

void expect_list(const std::vector<double>& got, const std::vector<double>& want,
                 const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << what << " #" << i;
}

struct ShapeCase {
    const char* keys;
    std::vector<double> corners;  // after the redraw's tidying
    std::vector<double> impulses;
};

TEST(StandardFunctions, ShapesFromTheirScreens) {
    const ShapeCase cases[] = {
        {"xi<enter><enter>", {}, {0.2, 3}},
        {"xi1.5<enter>50<enter>", {}, {1.5, 50}},  // right of the window, a large area: both fine
        {"xr<enter><enter><enter>", {-2, 0, 0.3, 0, 0.3, 0.7, 0.7, 0.7, 0.7, 0, 2, 0}, {}},
        {"xr0.1<enter>-0.4<enter>-0.5<enter>",
         {-2, 0, -0.1, 0, -0.1, -0.5, 0.3, -0.5, 0.3, 0, 2, 0},
         {}},
        {"xt<enter><enter><enter>", {-2, 0, 0.3, 0, 0.5, 0.7, 0.7, 0, 2, 0}, {}},
        {"xu<enter><enter><enter>", {-2, 0, 0.3, 0, 0.3, 0.5, 2, 0.5}, {}},
        {"xu-0.5<enter><enter><enter>", {-2, 0, 0.3, 0, 0.3, -0.5, 2, -0.5}, {}},
        {"xu<enter>0<enter>-0.2<enter>", {-2, 0.5, -0.2, 0.5, -0.2, 0, 2, 0}, {}},
        {"xl0.6<enter>0.2<enter>0.5<enter>-0.5<enter>",
         {-2, 0, 0.2, 0, 0.2, -0.5, 0.6, 0.5, 0.6, 0, 2, 0},
         {}},
        {"xl<enter><enter>junk<enter><enter>", {-2, 0, 0.2, 0, 0.6, 0.5, 0.6, 0, 2, 0}, {}},
    };
    for (const ShapeCase& c : cases) {
        run_standard(c.keys);
        EXPECT_EQ(display_menu, QV_DEFINE) << c.keys;
        EXPECT_EQ(on_top, QV_X) << c.keys;
        ASSERT_EQ(st.defined, 1) << c.keys;
        expect_list(fwk_test::vertex_list(st), c.corners, c.keys);
        expect_list(fwk_test::impulse_list(st), c.impulses, c.keys);
        EXPECT_TRUE(fwk::console_script_empty()) << c.keys;
    }
}

TEST(StandardFunctions, CurvesTakeTheirParametersInScreenOrder) {
    // The sinc asks for its centre, its half width, then its height.
    run_standard("hs0.2<enter>0.05<enter>0.5<enter>");
    ASSERT_EQ(on_top, QV_H);
    ASSERT_EQ(sl.defined, 1);
    int peak = 0;
    for (int k = 1; k < sl.vertices; ++k)
        if (sl.corner_hi[2 * k + 1] > sl.corner_hi[2 * peak + 1]) peak = k;
    EXPECT_NEAR(sl.corner_hi[2 * peak], 0.2, 1.0 / 320);
    EXPECT_NEAR(sl.corner_hi[2 * peak + 1], 0.5, 1e-3);
    EXPECT_EQ(st.defined, 0);

    // The exponential with its defaults jumps to 1 at 0.
    run_standard("xe<enter><enter><enter><enter><enter>");
    ASSERT_EQ(st.defined, 1);
    expect_list(std::vector<double>(st.corner_hi, st.corner_hi + 6), {-2, 0, 0, 0, 0, 1},
                "exponential");
    // Left-sided and rising to 0.5 at 0: accepted.
    run_standard("xe0.5<enter>2<enter><enter>-1<enter><enter>");
    EXPECT_EQ(st.defined, 1);
}

TEST(StandardFunctions, EscapeKeepsOrEmptiesTheFunction) {
    const std::vector<double> pulse = {-2, 0, 0.3, 0, 0.3, 0.7, 0.7, 0.7, 0.7, 0, 2, 0};
    struct Case {
        const char* keys;
        bool kept;
        qv_enum1 after;
    } cases[] = {
        {"<esc>", true, QV_PREDEFINED},           // the x/h screen: the dispatcher goes on
        {"x<esc>", true, QV_DEFINE},              // the menu
        {"xr<esc>", true, QV_DEFINE},             // the first parameter
        {"xr0.1<enter><esc>", false, QV_DEFINE},  // a later one
        {"xe1<enter><enter><enter><enter><esc>", false, QV_DEFINE},
    };
    for (const Case& c : cases) {
        fwk_test::start({}, c.keys);
        fwk_test::set_function_flat(st, {-2, 0, 0.3, 0, 0.3, 0.7, 0.7, 0.7, 0.7, 0, 2, 0});
        display_menu = QV_PREDEFINED;
        predefined_functions();
        EXPECT_EQ(display_menu, c.after) << c.keys;
        EXPECT_EQ(st.defined, c.kept ? 1 : 0) << c.keys;
        if (c.kept)
            expect_list(fwk_test::vertex_list(st), pulse, c.keys);
        else
            EXPECT_EQ(st.vertices, 0) << c.keys;
        if (c.after == QV_DEFINE) {
            EXPECT_EQ(banner_in_window_1(12), !c.kept) << c.keys;
        }
    }
}

TEST(StandardFunctions, InvalidAndClearKeys) {
    struct Case {
        const char* keys;
        int beeps;
        qv_enum2 on_top;
        qv_enum1 after;
    } cases[] = {
        // The scan code of an arrow (72 = 'H') must not choose h.
        {"<up><esc>", 1, QV_X, QV_PREDEFINED},
        {"7<f1><esc>", 2, QV_X, QV_PREDEFINED},
        // C repaints and waits for a key: the h is that key.
        {"ch<esc>", 0, QV_X, QV_PREDEFINED},
        {"h<up>9<esc>", 2, QV_H, QV_DEFINE},
        {"hci<esc>", 0, QV_H, QV_DEFINE},
    };
    for (const Case& c : cases) {
        run_standard(c.keys);
        EXPECT_EQ(beeps(), c.beeps) << c.keys;
        EXPECT_EQ(on_top, c.on_top) << c.keys;
        EXPECT_EQ(display_menu, c.after) << c.keys;
        EXPECT_EQ(st.defined + sl.defined, 0) << c.keys;
        EXPECT_TRUE(fwk::console_script_empty()) << c.keys;
    }
}

// Each entry ends with the key that closes the error panel.
TEST(StandardFunctions, EntriesTheChecksRefuse) {
    const char* cases[] = {
        "xr1.9<enter>0.4<enter><enter> ",      // an edge at t = 2.1
        "xr<enter><enter>1.2<enter> ",         // height above 1
        "xl<enter><enter>1.5<enter><enter> ",  // a ramp end above 1
        "xi2.5<enter><enter> ",                // an impulse right of 2
        "xinan<enter><enter> ",                // positions and areas that are not numbers
        "xi<enter>inf<enter> ",
        "xi<enter>1e999<enter> ",
        "xi<enter>nan<enter> ",
        "xu<enter><enter>nan<enter> ",
        "xs<enter>0<enter><enter> ",                      // sinc with A3 = 0
        "xe<enter>1000<enter><enter><enter><enter> ",     // exp overflows
        "xe<enter><enter><enter>-1<enter><enter> ",       // left-sided e^(-2t) reaches 54.6
        "xe<enter><enter><enter><enter>-3<enter> ",       // a jump far left of -2
        "xe<enter><enter><enter>-1<enter>1e300<enter> ",  // a jump far right of 2
    };
    for (const char* keys : cases) {
        run_standard(keys);
        EXPECT_EQ(st.defined, 0) << keys;
        EXPECT_TRUE(fwk::console_script_empty()) << keys;  // the panel read its key
        EXPECT_TRUE(banner_in_window_1(12)) << keys;
        EXPECT_LE(st.vertices, FWK_RECORD_VERTICES) << keys;
    }
}

// Draws text on page 1 where the shape panel's row k lies on page 0 and
// counts the pixels of that row's band that differ.
int row_differs(int k, const char* text) {
    setactivepage(1);
    setfillstyle(SOLID_FILL, 1);
    setcolor(15);
    fillpoly(4, MENU_BOX);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    const int y = max_y / 4 + 18 + k * textheight("A");
    outtextxy(max_x / 2, y, text);
    setactivepage(0);
    int differing = 0;
    for (int row = y - 3; row <= y + 3; ++row)
        for (int x = MENU_BOX[0] + 1; x < MENU_BOX[2]; ++x)
            differing += fwk_test::pixel(0, x, row) != fwk_test::pixel(1, x, row);
    return differing;
}

TEST(StandardFunctions, Wordings) {
    // The step's direction, after a negative amplitude.
    fwk_test::start({}, "-0.5<enter><esc>");
    on_top = QV_X;
    step();
    EXPECT_EQ(row_differs(10, "Enter A2. Enter -1 if the step is increasing"), 0);
    EXPECT_EQ(row_differs(11, "and +1 if the step is decreasing  Default value: +1"), 0);
    EXPECT_EQ(row_differs(4, "Formula:  x(t) = A1 u(A2 (t-A3) )"), 0);
    // The pulses' formulas say what is drawn: A2 is the full width. Only
    // the symbol's points (20 for the rectangle, 15 for the triangle) differ
    // from the text.
    fwk_test::start({}, "<esc>");
    on_top = QV_X;
    square();
    EXPECT_EQ(row_differs(4, "Formula:  x(t) = A3   ((t-A1)/A2)"), 20);
    fwk_test::start({"-hf"}, "<esc>");
    on_top = QV_H;
    triangle();
    EXPECT_EQ(row_differs(4, "Formula:  h(f) = A3   (2(f-A1)/A2)"), 15);

    // h on the frequency axis.
    fwk_test::start({"-hf"}, "<esc>");
    on_top = QV_H;
    exponential();
    EXPECT_EQ(row_differs(2, "DEFINE EXPONENTIAL FUNCTION"), 0);
    EXPECT_EQ(row_differs(4, "Formula:  h(f) = A1 exp( A2 (f-A3 ) ) u( A4 (f-A5 ) )"), 0);
    EXPECT_EQ(row_differs(6, "Enter A1, Amplitude Scaling Factor"), 0);
    fwk_test::start({"-hf"}, "<esc>");
    on_top = QV_X;
    sinc();
    EXPECT_EQ(row_differs(4, "Formula:  x(f) = A1 sinc((f-A2)/A3)"), 0);
    EXPECT_EQ(row_differs(5, "where:    sinc(y) = sin(Pi y) / (Pi y)"), 0);
}

// Green pixels of window 1 on a row, between two columns.
int green(int row, int from, int to) {
    return count_colour(0, from, row, to, row, 2);
}

TEST(StandardFunctions, TheSketchMarksTheParameterAsked) {
    // The rectangle's centre, then its width.
    fwk_test::start({}, "<esc>");
    square();
    const int below = 3 * view_height / 4;
    EXPECT_GT(green(below, 330, 470), 100);  // from t = 0 to the centre
    fwk_test::start({}, "<enter><esc>");
    square();
    EXPECT_EQ(green(below, 330, 410), 0);
    EXPECT_GT(green(below, 422, 538), 100);  // across the width
    // The step's direction has no marks; its jump's position has.
    fwk_test::start({}, "<enter><esc>");
    step();
    EXPECT_EQ(count_colour(0, 0, 0, 639, 99, 2), 0);
    EXPECT_GT(count_colour(0, 0, 0, 639, 99, 14), 300);  // the yellow step is there
    fwk_test::start({}, "<enter><enter><esc>");
    step();
    EXPECT_GT(green(below, 330, 410), 70);
    // The exponential draws nothing into window 1.
    fwk_test::start({}, "<esc>");
    exponential();
    EXPECT_EQ(count_colour(0, 0, 0, 639, 99, 2) + count_colour(0, 0, 0, 639, 99, 14), 0);
}

}  // namespace
