#include "files/reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "function/plots.h"
#include "platform/graphics/graphics.h"
#include "platform/out/png_writer.h"
#include "screen/panels.h"
#include "support/test_support.h"

namespace {

using Pairs = std::vector<double>;

using fwk_test::impulse_list;
using fwk_test::vertex_list;

void fill(fwk_function& f, const Pairs& v, const Pairs& i, int defined) {
    std::copy(v.begin(), v.end(), f.corner_hi);
    std::copy(i.begin(), i.end(), f.impl_hi);
    f.vertices = static_cast<int16_t>(v.size() / 2);
    f.impnum = static_cast<int16_t>(i.size() / 2);
    f.defined = static_cast<int16_t>(defined);
}

class Reader : public ::testing::Test {
   protected:
    void SetUp() override {
        fwk_test::start();
        dir_ = fwk_test::fresh_dir("reader");
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    std::string dir_;
};

const std::string H = "s,1.0,1.0\n";
const std::string E = "s,0.0,0.0\n";
const std::string blanks70(70, ' ');

struct LineCase {
    std::string text;
    int result;
    int defined;
    Pairs v, i;
};

// One function read into x: which lines are taken, where a refusal lands,
// and what the record holds afterwards.
TEST_F(Reader, LinesOfOneFunction) {
    // clang-format off
    const LineCase cases[] = {
        {H + E, 0, 1, {}, {}},
        {H + "v,-2,-1\nv,2.0,1.0\n" + E, 0, 1, {-2, -1, 2, 1}, {}},
        {H + "v,0.2,0.5\nv,0.2,-0.5\n" + E, 0, 1, {0.2, 0.5, 0.2, -0.5}, {}},
        {H + "i,0.5,50\nv,0,0\ni,0.5,-3\nv,1,0.25\n" + E, 0, 1, {0, 0, 1, 0.25}, {0.5, 50, 0.5, -3}},
        // Blanks after a comma, signs and exponents, and anything behind the
        // second number (a carriage return, words) are fine.
        {H + "v, -2e0, +.5\r\nv,1.5,-0.25 and more\n" + "s,0,0\r\n", 0, 1, {-2, 0.5, 1.5, -0.25}, {}},
        {H + "v,0.3,0\nv,0.2,0\n" + E, 3, 0, {0.3, 0}, {}},
        {H + "i,0.5,1\ni,0.4,1\n" + E, 3, 0, {}, {0.5, 1}},
        {H + "v,-2.0001,0\n" + E, 2, 0, {}, {}},
        {H + "v,2.0001,0\n" + E, 2, 0, {}, {}},
        {H + "v,0,1.5\n" + E, 2, 0, {}, {}},
        {H + "v,0,-1.0001\n" + E, 2, 0, {}, {}},
        {H + "i,2.5,1\n" + E, 2, 0, {}, {}},
        {H + "i,-2.5,1\n" + E, 2, 0, {}, {}},
        {H + "V,0,0\n" + E, 2, 0, {}, {}},
        {H + " v,0,0\n" + E, 2, 0, {}, {}},
        {H + "v ,0,0\n" + E, 2, 0, {}, {}},
        {H + "v,0.5 ,0.5\n" + E, 2, 0, {}, {}},
        {H + "v,0.5\n" + E, 2, 0, {}, {}},
        {H + "x,0,0\n" + E, 2, 0, {}, {}},
        {H + "\n" + E, 2, 0, {}, {}},
        // Not-a-number would pass every range test; infinite areas are no areas.
        {H + "v,nan,0\n" + E, 2, 0, {}, {}},
        {H + "v,0,nan\n" + E, 2, 0, {}, {}},
        {H + "i,0,inf\n" + E, 2, 0, {}, {}},
        // A refusal keeps what was stored before it.
        {H + "v,0,0\ni,0,2\nv,1,0.5\nv,0.5,0\n" + E, 5, 0, {0, 0, 1, 0.5}, {0, 2}},
        // The closing line needs its numbers; a file may not stop early.
        {H + "v,0,0\ns\n", 3, 0, {0, 0}, {}},
        {H + "v,0,0\nv,1,0\n", 4, 0, {0, 0, 1, 0}, {}},
        {H, 2, 0, {}, {}},
        // Headers.
        {"", 1, 0, {}, {}},
        {"s,0.5,0.5\n" + E, 1, 0, {}, {}},
        {"s,nan,1\n" + E, 1, 0, {}, {}},
        {"s,1.0\n" + E, 1, 0, {}, {}},
        {"S,1,1\n" + E, 1, 0, {}, {}},
        {" s,1,1\n" + E, 1, 0, {}, {}},
        {"v,1,1\n" + E, 1, 0, {}, {}},
        // Lines are read 79 characters at a time: 78 and a line break fit,
        // 79 leave the line break behind as an empty line...
        {H + "v,0.5,0.5" + std::string(69, ' ') + "\n" + E, 0, 1, {0.5, 0.5}, {}},
        // A CR LF line end counts as one, so the same line fits with it.
        {H + "v,0.5,0.5" + std::string(69, ' ') + "\r\n" + E, 0, 1, {0.5, 0.5}, {}},
        {H + "v,0.5,0.5" + blanks70 + "\r\n" + E, 3, 0, {0.5, 0.5}, {}},
        // A byte-order mark before the header is no part of it.
        {"\xEF\xBB\xBF" + H + "v,0.5,0.5\n" + E, 0, 1, {0.5, 0.5}, {}},
        {"\xEF\xBB\xBF", 1, 0, {}, {}},
        {H + "\xEF\xBB\xBFv,0.5,0.5\n" + E, 2, 0, {}, {}},
        {H + "v,0.5,0.5" + blanks70 + "\n" + E, 3, 0, {0.5, 0.5}, {}},
        // ...and a longer line's remainder is a line of its own, counted too.
        {H + "v,0.1,0.1" + blanks70 + "v,0.2,0.2\nv,9,0\n" + E, 4, 0, {0.1, 0.1, 0.2, 0.2}, {}},
    };
    // clang-format on
    int n = 0;
    for (const LineCase& c : cases) {
        const std::string path = file("case" + std::to_string(++n) + ".fwk", c.text);
        fill(st, {-1, 0.75}, {0.1, 9}, 1);
        EXPECT_EQ(read_in_data(path.c_str(), QV_X), c.result) << c.text;
        EXPECT_EQ(st.defined, c.defined) << c.text;
        EXPECT_EQ(vertex_list(st), c.v) << c.text;
        EXPECT_EQ(impulse_list(st), c.i) << c.text;
    }
}

struct Function {
    int defined;
    Pairs v, i;
};

struct ModeCase {
    const char* what;
    std::string text;  // empty: no such file
    qv_enum2 which;
    int x_defined_before, h_defined_before;
    int result;
    Function x, h;
};

// Which records each mode clears, fills or leaves alone. Before every case x
// and h hold the marker functions below, defined or not as the case says.
TEST_F(Reader, Modes) {
    const Pairs mx_v{-0.5, 0.1}, mx_i{0.25, 7}, mh_v{0.5, -0.1}, mh_i{-0.25, 3};
    const std::string one = H + "v,-1,0\nv,1,0.5\ni,0,2\n" + E;
    const std::string two = "s,2.0,2.0\nv,-1,0.25\nv,1,0.25\ns,1.0,1.0\ni,0.5,-1\n" + E;
    const Function first{1, {-1, 0, 1, 0.5}, {0, 2}};
    const Function x_of_two{1, {-1, 0.25, 1, 0.25}, {}}, h_of_two{1, {}, {0.5, -1}};
    const Function untouched_x{0, mx_v, mx_i}, untouched_h{0, mh_v, mh_i};
    const Function kept_x{1, mx_v, mx_i}, kept_h{1, mh_v, mh_i};
    const Function empty{0, {}, {}};
    // clang-format off
    const ModeCase cases[] = {
        {"one into x", one, QV_X, 0, 0, 0, first, untouched_h},
        {"two into x", two, QV_X, 0, 0, 0, x_of_two, untouched_h},
        {"two into h", two, QV_H, 0, 0, 0, untouched_x, x_of_two},
        {"one into both", one, QV_BOTH, 0, 0, 0, first, first},
        {"two into both", two, QV_BOTH, 0, 0, 0, x_of_two, h_of_two},
        {"header 3 announces two", "s,3,0\nv,0,0\ns,1,1\ni,0,1\n" + E, QV_BOTH, 0, 0, 0,
         {1, {0, 0}, {}}, {1, {}, {0, 1}}},
        {"two closed early, both", "s,2.0,2.0\nv,0,0\n" + E, QV_BOTH, 0, 0, 3, {1, {0, 0}, {}}, empty},
        {"two closed early, x", "s,2.0,2.0\nv,0,0\n" + E, QV_X, 0, 0, 0, {1, {0, 0}, {}}, untouched_h},
        {"error in h's part", "s,2,2\nv,0,0\ns,1,1\nv,0.5,0.5\nv,0.4,0\n" + E, QV_BOTH, 1, 1, 5,
         {1, {0, 0}, {}}, {0, {0.5, 0.5}, {}}},
        {"refused header empties x", "s,0,0\n", QV_X, 1, 1, 1, empty, kept_h},
        {"missing file changes nothing", "", QV_BOTH, 1, 0, -1, kept_x, untouched_h},
        // Undefined records are filled without the markers' lists leaking in.
        {"none: both undefined, two", two, QV_NONE, 0, 0, 0, x_of_two, h_of_two},
        {"none: both undefined, one", one, QV_NONE, 0, 0, 0, first, first},
        {"none: x defined", two, QV_NONE, 1, 0, 0, kept_x, x_of_two},
        {"none: x defined, one", one, QV_NONE, 1, 0, 0, kept_x, first},
        {"none: both defined", "nonsense", QV_NONE, 1, 1, 0, kept_x, kept_h},
        {"none: bad header of h", "s,2,2\nv,0,0\ns,0.5,0.5\ni,0,1\n" + E, QV_NONE, 0, 0, 3,
         {1, {0, 0}, {}}, empty},
    };
    // clang-format on
    int n = 0;
    for (const ModeCase& c : cases) {
        const std::string path =
            c.text.empty() ? dir_ + "/absent" : file("mode" + std::to_string(++n) + ".fwk", c.text);
        fill(st, mx_v, mx_i, c.x_defined_before);
        fill(sl, mh_v, mh_i, c.h_defined_before);
        EXPECT_EQ(read_in_data(path.c_str(), c.which), c.result) << c.what;
        EXPECT_EQ(st.defined, c.x.defined) << c.what;
        EXPECT_EQ(vertex_list(st), c.x.v) << c.what;
        EXPECT_EQ(impulse_list(st), c.x.i) << c.what;
        EXPECT_EQ(sl.defined, c.h.defined) << c.what;
        EXPECT_EQ(vertex_list(sl), c.h.v) << c.what;
        EXPECT_EQ(impulse_list(sl), c.h.i) << c.what;
    }
}

// A record's capacity fits; one more vertex or impulse is refused (on its
// line: the header is line 1), and nothing is stored past the lists. The
// user guide promises 1300 vertices and 100 impulses.
TEST_F(Reader, Capacities) {
    const int nv = FWK_RECORD_VERTICES, ni = FWK_RECORD_IMPULSES;
    EXPECT_EQ(nv, 1300);
    EXPECT_EQ(ni, 100);
    for (int extra : {0, 1}) {
        std::string v = H, i = H;
        for (int k = 0; k < nv + extra; ++k)
            v += "v," + std::to_string(-2 + k * 0.003) + (k % 2 ? ",0.5\n" : ",-0.5\n");
        for (int k = 0; k < ni + extra; ++k) i += "i," + std::to_string(-2 + k * 0.04) + ",1\n";
        st.corner_hi[2 * nv] = st.impl_hi[2 * ni] = 42;
        EXPECT_EQ(read_in_data(file("v.fwk", v + E).c_str(), QV_X), extra ? nv + 2 : 0);
        EXPECT_EQ(st.vertices, nv);
        EXPECT_DOUBLE_EQ(st.corner_hi[2 * (nv - 1)], 1.897);
        EXPECT_EQ(st.corner_hi[2 * nv], 42);
        EXPECT_EQ(read_in_data(file("i.fwk", i + E).c_str(), QV_X), extra ? ni + 2 : 0);
        EXPECT_EQ(st.impnum, ni);
        EXPECT_EQ(st.impl_hi[2 * ni], 42);
        EXPECT_EQ(st.defined, extra ? 0 : 1);
    }
}

TEST(AddExtension, NamesAndBuffers) {
    struct Case {
        const char* name;
        std::size_t size;
        const char* result;
    };
    // clang-format off
    const Case cases[] = {
        {"run1", 32, "run1.fwk"},     {"a", 32, "a.fwk"},
        {"run1.dat", 32, "run1.dat"}, {"curve.x", 32, "curve.x"},
        {"curve.", 32, "curve."},     {"my.values", 32, "my.values.fwk"},
        {"", 32, ""},                 {"name\r", 32, "name.fwk"},
        {"na\rme.x", 32, "na.fwk"},   {"\r", 32, ""},
        // The buffer's size bounds the name: "abcd.fwk" needs 9 bytes.
        {"abcd", 9, "abcd.fwk"},      {"abcd", 8, "abcd"},
    };
    // clang-format on
    for (const Case& c : cases) {
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        std::strcpy(buffer, c.name);
        add_extension(buffer, c.size);
        EXPECT_STREQ(buffer, c.result) << c.name;
        EXPECT_EQ(buffer[c.size], '#') << c.name;
    }
    add_extension(nullptr, 10);
}

// The name as opened, with its extension, is shown in the middle panel, which
// then no longer holds the definition.
TEST_F(Reader, OpensTheExtendedNameAndSaysSo) {
    const std::string path = file("curve.fwk", H + E);
    const std::string stem = dir_ + "/curve";
    for (bool exists : {true, false}) {
        if (!exists) std::remove(path.c_str());
        def_on_screen = 0;
        EXPECT_EQ(read_in_data(stem.c_str(), QV_X), exists ? 0 : -1);
        EXPECT_EQ(def_on_screen, -1);
        const std::vector<int> shown = fwk_test::panel_pixels(MESSAGE2);
        message2(1, exists ? "Reading Data From File:" : "Attempting to Open File:", path.c_str(),
                 "");
        EXPECT_EQ(shown, fwk_test::panel_pixels(MESSAGE2)) << exists;
    }
}

// A folder is not read as a file, with or without the extension added.
TEST_F(Reader, AFolderDoesNotOpen) {
    std::filesystem::create_directories(dir_ + "/folder.fwk");
    fwk_test::set_function_flat(st, {-2, 0.5, 2, 0.5});
    for (const std::string name : {"/folder", "/folder.fwk", ""}) {
        EXPECT_EQ(read_in_data((dir_ + name).c_str(), QV_X), -1) << name;
        EXPECT_EQ(st.defined, 1) << name;
        EXPECT_EQ(st.vertices, 2) << name;
    }
}

// Files named on the command line fill x, then h, in order.
TEST_F(Reader, CommandLineFillsTheUndefinedFunctions) {
    const std::string pulse =
        file("pulse.fwk", H + "v,-2,0\nv,0,0\nv,0,1\nv,1,1\nv,1,0\nv,2,0\n" + E);
    const std::string dirac = file("dirac.fwk", H + "i,0.5,1\n" + E);
    // The first file defines x and, being one function, h as well; the second
    // is not read.
    fwk_test::start({pulse, dirac});
    EXPECT_TRUE(st.defined && sl.defined);
    EXPECT_EQ(st.vertices, 6);
    EXPECT_EQ(vertex_list(sl), vertex_list(st));
    EXPECT_EQ(sl.impnum, 0);
    // A file that failed after an impulse leaves nothing behind for the next.
    const std::string broken = file("broken.fwk", H + "i,0.5,1\nv,0,0\nv,-1,0\n" + E);
    fwk_test::start({broken, pulse}, "a");
    EXPECT_TRUE(st.defined && sl.defined);
    EXPECT_EQ(st.impnum, 0);
    EXPECT_EQ(sl.impnum, 0);
    EXPECT_EQ(sl.vertices, 6);
}

TEST(ReaderCommandLine, ExampleDefinesXAndH) {
    const std::string path = std::string(FWK_EXAMPLES_DIR) + "/pulse_and_exponential.fwk";
    fwk_test::start({path});
    ASSERT_TRUE(st.defined);
    ASSERT_TRUE(sl.defined);
    EXPECT_EQ(vertex_list(st), (Pairs{-2, 0, 0, 0, 0, 1, 1, 1, 1, 0, 2, 0}));
    EXPECT_EQ(sl.corner_hi[5], 1.0);  // e^(-4t) starts at 1 after its jump at t = 0
    EXPECT_EQ(sl.impnum, 0);
    // The smooth curve was tidied once when it was read; start-up's redraws
    // of both pages did not tidy it again, and neither does any later one.
    const std::vector<double> read = vertex_list(sl);
    EXPECT_LT(sl.vertices, 323);
    draw_edit_windows_2();
    draw_edit_windows_no3();
    EXPECT_EQ(vertex_list(sl), read);
    EXPECT_EQ(read_in_data(path.c_str(), QV_BOTH), 0);
    EXPECT_EQ(vertex_list(sl), read);
}

// A refused line on the command line: start-up shows its number in red in the
// third panel and waits for a key before going on.
TEST(ReaderCommandLine, RefusedLineIsShownByNumber) {
    fwk_test::start();
    const std::string dir = fwk_test::fresh_dir("badline");
    const std::string bad = dir + "/bad.fwk";
    {
        std::FILE* f = std::fopen(bad.c_str(), "w");
        std::fputs("s,1.0,1.0\nv,-2,0\nv,-0.5,0\nv,-0.6,1\nv,0.5,1\ns,0.0,0.0\n", f);
        std::fclose(f);
    }
    const auto r = fwk_test::run_program({"--headless", "--snap", dir, "--keys", "a qq", bad});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<uint8_t> shot(kScreenWidth * kScreenHeight);
    ASSERT_TRUE(fwk::read_page_png(dir + "/0001.png", shot.data()));
    std::vector<int> shown;
    for (int y = MESSAGE3[1]; y <= MESSAGE3[5]; ++y)
        for (int x = MESSAGE3[0]; x <= MESSAGE3[2]; ++x)
            shown.push_back(shot[y * kScreenWidth + x]);

    message3(4, "An Error occured in", "Line 4", "of input file");
    EXPECT_EQ(shown, fwk_test::panel_pixels(MESSAGE3));
    message3(4, "An Error occured in", "Line 5", "of input file");
    EXPECT_NE(shown, fwk_test::panel_pixels(MESSAGE3));
}

}  // namespace
