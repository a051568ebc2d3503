#include "files/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/menu_state.h"
#include "base/records.h"
#include "files/reader.h"
#include "function/forms.h"
#include "support/test_support.h"

namespace {

using Pairs = std::vector<double>;

using fwk_test::impulse_list;
using fwk_test::vertex_list;

void fill(fwk_function& f, const Pairs& v, const Pairs& i) {
    std::copy(v.begin(), v.end(), f.corner_hi);
    std::copy(i.begin(), i.end(), f.impl_hi);
    f.vertices = static_cast<int16_t>(v.size() / 2);
    f.impnum = static_cast<int16_t>(i.size() / 2);
    f.defined = 1;
}

bool write_file(const std::string& path, qv_enum2 which) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    const bool ok = write_functions(f, which);
    return std::fclose(f) == 0 && ok;
}

class Writer : public ::testing::Test {
   protected:
    void SetUp() override {
        fwk_test::start();
        dir_ = fwk_test::fresh_dir("writer");
    }
    // Writes to a new file of that name; returns the writer's result.
    bool write(const std::string& name, qv_enum2 which) {
        return write_file(dir_ + "/" + name, which);
    }
    std::string text(const std::string& name) { return fwk_test::slurp(dir_ + "/" + name); }
    std::string dir_;
};

TEST_F(Writer, ExactLines) {
    fill(st, {-2, 0, 0.5, -1}, {0.25, -3.5});
    fill(sl, {1, 1.0 / 3}, {0, 50});
    const std::string x_lines =
        "v,            -2.000000000000000,             0.000000000000000\n"
        "v,             0.500000000000000,            -1.000000000000000\n"
        "i,             0.250000000000000,            -3.500000000000000\n";
    const std::string h_lines =
        "v,             1.000000000000000,           0.33333333333333331\n"  // 1/3 needs 17 digits
        "i,             0.000000000000000,            50.000000000000000\n";
    struct Case {
        qv_enum2 which;
        std::string expected;
    };
    const Case cases[] = {
        {QV_X, "s,1.0,1.0\n" + x_lines + "s,0.0,0.0\n"},
        {QV_H, "s,1.0,1.0\n" + h_lines + "s,0.0,0.0\n"},
        {QV_BOTH, "s,2.0,2.0\n" + x_lines + "s,1.0,1.0\n" + h_lines + "s,0.0,0.0\n"},
    };
    for (const Case& c : cases) {
        const std::string name = "out" + std::to_string(c.which) + ".fwk";
        EXPECT_TRUE(write(name, c.which));
        EXPECT_EQ(text(name), c.expected) << c.which;
    }
}

// What is saved reads back the same: x into h, and both into both.
TEST_F(Writer, ReadsBackUnchanged) {
    const Pairs xv{-2, 0, -0.123456789012345, 0.987654321, -0.123456789012345, -1, 1.5, 1e-15,
                   2,  0};
    const Pairs xi{-2, -100.25, 0.75, 1e6, 2, 0.001};
    const Pairs hv{0, 0.5};
    fill(st, xv, xi);
    fill(sl, hv, {});
    ASSERT_TRUE(write("x.fwk", QV_X));
    ASSERT_EQ(read_in_data((dir_ + "/x").c_str(), QV_H), 0);
    EXPECT_EQ(vertex_list(sl), xv);
    EXPECT_EQ(impulse_list(sl), xi);

    fill(sl, hv, {});
    ASSERT_TRUE(write("both.fwk", QV_BOTH));
    clear_var(QV_BOTH);
    ASSERT_EQ(read_in_data((dir_ + "/both.fwk").c_str(), QV_BOTH), 0);
    EXPECT_EQ(vertex_list(st), xv);
    EXPECT_EQ(impulse_list(st), xi);
    EXPECT_EQ(vertex_list(sl), hv);
    EXPECT_EQ(impulse_list(sl), Pairs{});
}

// Every vertex is written, up to the 1300 the reader takes, and the record is
// left as it was.
TEST_F(Writer, LongFunctionsAreWrittenWhole) {
    for (const int vertices : {1199, 1200, 1280, 1300}) {
        Pairs v;
        for (int k = 0; k < vertices; ++k) {
            v.push_back((k - 800) / 400.0);  // exact in 15 decimals
            v.push_back(k % 2 ? 0.5 : -0.5);
        }
        // Ending at the edge, on the axis, the list is as tidy as it can be.
        v[v.size() - 2] = 2.0;
        v.back() = 0.0;
        fill(st, v, {0.5, 1});
        fill(sl, v, {});
        ASSERT_TRUE(write("long.fwk", QV_BOTH));
        EXPECT_EQ(vertex_list(st), v) << vertices;
        EXPECT_EQ(vertex_list(sl), v) << vertices;
        clear_var(QV_BOTH);
        ASSERT_EQ(read_in_data((dir_ + "/long.fwk").c_str(), QV_BOTH), 0) << vertices;
        EXPECT_EQ(vertex_list(st), v) << vertices;
        EXPECT_EQ(vertex_list(sl), v) << vertices;
        EXPECT_EQ(st.impnum, 1);
    }
}

// A number keeps the fixed form where that reads back as the same number;
// any other is written so that it does, on a line the reader takes whole.
// Areas are free, so they reach the extremes.
TEST_F(Writer, EveryNumberReadsBackExactly) {
    struct Case {
        double number;
        bool fixed;
    };
    const Case cases[] = {
        {2.5, true},     {-0.1, true},    {1e29, true},   {1e-15, true},      {1.0 / 3, false},
        {1.5e29, false}, {-1e300, false}, {1e-16, false}, {-4.9e-324, false}, {0.1 + 0.2, false},
    };
    for (const Case& c : cases) {
        const bool vertex = std::fabs(c.number) <= 1;
        // Vertices no tidying removes, so they read back as written.
        const Pairs vertices =
            vertex ? Pairs{-2, 0, c.number, c.number, c.number, 1, 2, 0} : Pairs{};
        fill(st, vertices, {0.25, c.number});
        ASSERT_TRUE(write("number.fwk", QV_X));
        std::istringstream lines(text("number.fwk"));
        std::string line;
        while (std::getline(lines, line)) EXPECT_LE(line.size(), 78u) << line;
        char impulse_line[96];
        std::snprintf(impulse_line, sizeof impulse_line, "\ni,%30.15lf,%30.15lf\n", 0.25, c.number);
        EXPECT_EQ(text("number.fwk").find(impulse_line) != std::string::npos, c.fixed) << c.number;
        clear_var(QV_X);
        ASSERT_EQ(read_in_data((dir_ + "/number.fwk").c_str(), QV_X), 0) << c.number;
        EXPECT_EQ(vertex_list(st), vertices) << c.number;
        EXPECT_EQ(impulse_list(st), (Pairs{0.25, c.number})) << c.number;
    }
}

TEST_F(Writer, NothingToWriteIsAFailure) {
    fill(st, {-2, 0, 2, 0}, {});
    EXPECT_FALSE(write("nothing.fwk", QV_NONE));
    EXPECT_EQ(text("nothing.fwk"), "");
    EXPECT_FALSE(write_functions(nullptr, QV_X));
}

// Every example file reads without a refusal, defines its functions, passes
// the window checks, and is exactly what the writer makes of it.
TEST(Examples, ReadCheckedAndInTheWritersForm) {
    fwk_test::start();
    const std::string out = fwk_test::fresh_dir("examples") + "/again.fwk";
    const std::string readme = fwk_test::slurp(std::string(FWK_EXAMPLES_DIR) + "/README.md");
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(FWK_EXAMPLES_DIR))
        if (e.path().extension() == ".fwk") files.push_back(e.path());
    ASSERT_GE(files.size(), 6u);
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const std::string original = fwk_test::slurp(path.string());
        // Read for both, a one-function file gives x and h the same function.
        const qv_enum2 which = original.rfind("s,2.0,2.0\n", 0) == 0 ? QV_BOTH : QV_X;
        clear_var(QV_BOTH);
        // The lists as the file holds them, before the tidying of a read.
        std::FILE* in = std::fopen(path.c_str(), "r");
        ASSERT_NE(in, nullptr) << name;
        ASSERT_EQ(read_function_stream(in, QV_BOTH), 0) << name;
        std::fclose(in);
        EXPECT_TRUE(st.defined && sl.defined) << name;
        EXPECT_GT(st.vertices + st.impnum, 0) << name;
        EXPECT_TRUE(write_file(out, which));
        EXPECT_EQ(fwk_test::slurp(out), original) << name;
        EXPECT_NE(readme.find("`" + name + "`"), std::string::npos)
            << name << " is not in README.md";
        // A refusal would show the error panel and take this key.
        fwk_test::set_keys(" ");
        hi_to_low(QV_X);
        hi_to_low(QV_H);
        EXPECT_TRUE(st.defined && sl.defined) << name << " fails the window checks";
    }
}

}  // namespace
