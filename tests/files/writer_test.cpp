#include "files/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/reader.h"
#include "function/forms.h"
#include "screen/panels.h"
#include "shell/globals.h"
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

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Writer : public ::testing::Test {
   protected:
    void SetUp() override {
        fwk_test::start();
        dir_ = fwk_test::fresh_dir("writer");
    }
    // Writes to a new file of that name; returns the writer's result.
    int write(const std::string& name, qv_enum2 which) {
        const std::string path = dir_ + "/" + name;
        return write_functions(std::fopen(path.c_str(), "w"), path.c_str(), which);
    }
    std::string text(const std::string& name) { return slurp(dir_ + "/" + name); }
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
        "v,             1.000000000000000,             0.333333333333333\n"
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
        def_on_screen = 0;
        const std::string name = "out" + std::to_string(c.which) + ".fwk";
        EXPECT_EQ(write(name, c.which), 0);
        EXPECT_EQ(text(name), c.expected) << c.which;
        // Announced in the middle panel, over the definition.
        EXPECT_EQ(def_on_screen, -1);
        const std::vector<int> shown = fwk_test::panel_pixels(MESSAGE2);
        message2(1, "Writing Data to File:", (dir_ + "/" + name).c_str(), "");
        EXPECT_EQ(shown, fwk_test::panel_pixels(MESSAGE2));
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
    ASSERT_EQ(write("x.fwk", QV_X), 0);
    ASSERT_EQ(read_in_data((dir_ + "/x").c_str(), QV_H), 0);
    EXPECT_EQ(vertex_list(sl), xv);
    EXPECT_EQ(impulse_list(sl), xi);

    fill(sl, hv, {});
    ASSERT_EQ(write("both.fwk", QV_BOTH), 0);
    clear_var(QV_BOTH);
    ASSERT_EQ(read_in_data((dir_ + "/both.fwk").c_str(), QV_BOTH), 0);
    EXPECT_EQ(vertex_list(st), xv);
    EXPECT_EQ(impulse_list(st), xi);
    EXPECT_EQ(vertex_list(sl), hv);
    EXPECT_EQ(impulse_list(sl), Pairs{});
}

// A function of 1200 or more vertices is saved, and kept, with its first 1199.
TEST_F(Writer, LongFunctionsAreCutTo1199Vertices) {
    struct Case {
        int vertices, kept;
    };
    for (const Case c : {Case{1198, 1198}, Case{1199, 1199}, Case{1200, 1199}, Case{1280, 1199}}) {
        Pairs v;
        for (int k = 0; k < c.vertices; ++k) {
            v.push_back((k - 800) / 400.0);  // exact in 15 decimals
            v.push_back(k % 2 ? 0.5 : -0.5);
        }
        fill(st, v, {0.5, 1});
        fill(sl, v, {});
        ASSERT_EQ(write("long.fwk", QV_BOTH), 0);
        EXPECT_EQ(st.vertices, c.kept) << c.vertices;
        EXPECT_EQ(sl.vertices, c.kept) << c.vertices;
        const Pairs first(v.begin(), v.begin() + 2 * c.kept);
        clear_var(QV_BOTH);
        ASSERT_EQ(read_in_data((dir_ + "/long.fwk").c_str(), QV_BOTH), 0) << c.vertices;
        EXPECT_EQ(vertex_list(st), first) << c.vertices;
        EXPECT_EQ(vertex_list(sl), first) << c.vertices;
        EXPECT_EQ(st.impnum, 1);
    }
}

// A file that could not be written whole is not reported as saved.
TEST_F(Writer, FailuresAreReported) {
    fill(st, {-2, 0, 2, 0}, {});
    EXPECT_EQ(write("nothing.fwk", QV_NONE), -1);
    EXPECT_EQ(text("nothing.fwk"), "");
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(write_functions(full, "/dev/full", QV_X), -1);
}

// Every example file reads without a refusal, defines its functions, passes
// the window checks, and is exactly what the writer makes of it.
TEST(Examples, ReadCheckedAndInTheWritersForm) {
    fwk_test::start();
    const std::string out = fwk_test::fresh_dir("examples") + "/again.fwk";
    const std::string readme = slurp(std::string(FWK_EXAMPLES_DIR) + "/README.md");
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(FWK_EXAMPLES_DIR))
        if (e.path().extension() == ".fwk") files.push_back(e.path());
    ASSERT_GE(files.size(), 6u);
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const std::string original = slurp(path.string());
        // Read for both, a one-function file gives x and h the same function.
        const qv_enum2 which = original.rfind("s,2.0,2.0\n", 0) == 0 ? QV_BOTH : QV_X;
        clear_var(QV_BOTH);
        ASSERT_EQ(read_in_data(path.c_str(), QV_BOTH), 0) << name;
        EXPECT_TRUE(st.defined && sl.defined) << name;
        EXPECT_GT(st.vertices + st.impnum, 0) << name;
        EXPECT_EQ(write_functions(std::fopen(out.c_str(), "w"), out.c_str(), which), 0);
        EXPECT_EQ(slurp(out), original) << name;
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
