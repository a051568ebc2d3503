/*
 * Checks command-line handling at two levels. fwk_test::start applies the program's single-dash
 * options: starting menu, display level and time or frequency axis. parse_launch_options takes off
 * double-dash options and leaves the other arguments in program_args. It also checks the state
 * right after start, and that an overlong argument is cut to the size of qv_ctemp1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/menu_state.h"
#include "base/records.h"
#include "base/scratch.h"
#include "platform/graphics/graphics.h"
#include "shell/init.h"
#include "shell/launch.h"
#include "support/test_support.h"

namespace {

// One row: the arguments, then the expected menu, display level, user_set_level flag and t_or_f
// value.
struct OptionCase {
    std::vector<std::string> args;
    qv_enum1 menu;
    qv_enum3 level;
    int user_set;
    int axis;  // t_or_f
};

TEST(Options, GrammarAndOrder) {
    const OptionCase cases[] = {
        {{}, QV_COPYRIGHT, QV_AUTO, 0, 0},
        {{"-mm"}, QV_MAIN, QV_AUTO, 0, 0},
        {{"-MD"}, QV_DEFINE, QV_AUTO, 0, 0},
        {{"-mD"}, QV_DEFINE, QV_AUTO, 0, 0},
        {{"-mdxyz"}, QV_DEFINE, QV_AUTO, 0, 0},
        {{"-Me"}, QV_EXECUTE, QV_AUTO, 0, 0},
        {{"-m"}, QV_COPYRIGHT, QV_AUTO, 0, 0},
        {{"-"}, QV_COPYRIGHT, QV_AUTO, 0, 0},
        {{"-zz"}, QV_COPYRIGHT, QV_AUTO, 0, 0},
        {{"-dm"}, QV_COPYRIGHT, QV_AUTO, 0, 0},
        {{"-dk"}, QV_COPYRIGHT, QV_ROOKIE, 1, 0},
        {{"-DN"}, QV_COPYRIGHT, QV_NOVICE, 1, 0},
        {{"-di"}, QV_COPYRIGHT, QV_INTER, 1, 0},
        {{"-dk", "-da"}, QV_COPYRIGHT, QV_ADVANCED, 1, 0},
        {{"-hf"}, QV_COPYRIGHT, QV_AUTO, 0, 1},
        {{"-hF", "-ht"}, QV_COPYRIGHT, QV_AUTO, 0, 0},
        {{"-mm", "-me", "-hf", "-dn"}, QV_EXECUTE, QV_NOVICE, 1, 1},
    };
    for (const OptionCase& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        fwk_test::start(c.args);
        EXPECT_EQ(display_menu, c.menu) << shown;
        EXPECT_EQ(display_level, c.level) << shown;
        EXPECT_EQ(user_set_level, c.user_set) << shown;
        EXPECT_EQ(t_or_f, c.axis) << shown;
        // The axis flag must agree with the variable letter and both strings.
        EXPECT_EQ(horz_var, c.axis ? 'f' : 't') << shown;
        EXPECT_STREQ(t_or_f_string, c.axis ? "f" : "t") << shown;
        EXPECT_STREQ(t_or_f_y_string, c.axis ? "y(f)" : "y(t)") << shown;
    }
}

TEST(Options, InitialStateAndRecords) {
    fwk_test::start();
    // After start, previous_display_menu is main, x is on top and def_on_screen is -1.
    EXPECT_EQ(previous_display_menu, QV_MAIN);
    EXPECT_EQ(on_top, QV_X);
    EXPECT_EQ(def_on_screen, -1);
    EXPECT_EQ(apage, 0);
    EXPECT_EQ(vpage, 0);
    for (const fwk_function* f : {&st, &sl}) {
        EXPECT_EQ(f->vertices, 0);
        EXPECT_EQ(f->impnum, 0);
        EXPECT_EQ(f->defined, 0);
        ASSERT_NE(f->corner_hi, nullptr);
        // The last slot of each array reads zero, so both arrays are in place at full length.
        EXPECT_EQ(f->corner_hi[FWK_MAX_VALUES - 1], 0.0);
        EXPECT_EQ(f->impvalue[FWK_MAX_IMPULSES - 1], 0.0);
    }
    // Both pages start with the same picture.
    EXPECT_EQ(std::memcmp(page_pixels(0), page_pixels(1), kScreenWidth * kScreenHeight), 0);
}

TEST(Options, OverlongArgumentIsCutNotOverrun) {
    // 5003 characters, of which only the -hf prefix must survive; qv_ctemp1 keeps QV_CTEMP_SIZE -
    // 1 of them plus the terminator.
    const std::string long_option = "-hf" + std::string(5000, 'x');
    fwk_test::start({long_option});
    EXPECT_EQ(t_or_f, 1);
    EXPECT_EQ(std::strlen(qv_ctemp1), static_cast<size_t>(QV_CTEMP_SIZE - 1));
}

// keys counts parsed key events; program_args includes argv[0].
struct LaunchCase {
    std::vector<const char*> argv;
    launch_options::Action action;
    bool headless;
    size_t keys;
    size_t program_args;
};

TEST(LaunchOptions, LongOptionsAreTakenOff) {
    // Worked counts: "ab<enter>" gives 3 keys, and --keys=q plus --keys <up> add up to 2. "--x
    // a.fwk --h=b c" leaves faltwerk and c, which makes 2 program arguments. In this table --snap
    // needs --headless and --snap-text needs --snap, and --headless, --exact and --snap-text
    // refuse an =value.
    const LaunchCase cases[] = {
        {{"faltwerk"}, launch_options::RUN, false, 0, 1},
        {{"faltwerk", "--help"}, launch_options::HELP, false, 0, 1},
        {{"faltwerk", "--version"}, launch_options::VERSION, false, 0, 1},
        {{"faltwerk", "--headless", "-mm", "a.fwk"}, launch_options::RUN, true, 0, 3},
        {{"faltwerk", "--keys", "ab<enter>", "--headless"}, launch_options::RUN, true, 3, 1},
        {{"faltwerk", "--keys=q", "--keys", "<up>"}, launch_options::RUN, false, 2, 1},
        {{"faltwerk", "--frobnicate"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--keys"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--snap"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--keys", "<nope>"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--keys-file", "/nonexistent/keys"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--snap", "d"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--headless=1"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--headless", "--snap", "d", "--snap-text"}, launch_options::RUN, true, 0, 1},
        {{"faltwerk", "--headless", "--snap-text"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--headless", "--snap", "d", "--snap-text=1"},
         launch_options::BAD_USAGE,
         false,
         0,
         1},
        {{"faltwerk", "--x", "a.fwk", "--h=b", "c"}, launch_options::RUN, false, 0, 2},
        {{"faltwerk", "--h"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--x="}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--csv", "o.csv", "--x", "a", "b"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--cases", "o.md", "--h", "a", "b"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--csv", "o.csv", "--exact", "b"}, launch_options::BAD_USAGE, false, 0, 1},
        {{"faltwerk", "--exact=1"}, launch_options::BAD_USAGE, false, 0, 1},
    };
    for (const LaunchCase& c : cases) {
        const launch_options o =
            parse_launch_options(static_cast<int>(c.argv.size()), c.argv.data());
        std::string shown;
        for (const char* a : c.argv) shown += std::string(a) + " ";
        EXPECT_EQ(o.action, c.action) << shown;
        // For BAD_USAGE only a non-empty error is required; the other fields are not compared.
        if (o.action == launch_options::BAD_USAGE) {
            EXPECT_FALSE(o.error.empty()) << shown;
            continue;
        }
        EXPECT_EQ(o.headless, c.headless) << shown;
        EXPECT_EQ(o.keys.size(), c.keys) << shown;
        EXPECT_EQ(o.program_args.size(), c.program_args) << shown;
    }
}

TEST(LaunchOptions, FilesForXAndHAlone) {
    // --h takes the next argument and --x=c takes its value inline, so a.fwk stays behind as a
    // program argument after argv[0].
    const char* argv[] = {"faltwerk", "--h", "b.fwk", "a.fwk", "--x=c", "--exact"};
    const launch_options o = parse_launch_options(6, argv);
    ASSERT_EQ(o.action, launch_options::RUN);
    EXPECT_TRUE(o.exact);
    EXPECT_EQ(o.x_file, "c");
    EXPECT_EQ(o.h_file, "b.fwk");
    EXPECT_EQ(o.program_args, (std::vector<std::string>{"faltwerk", "a.fwk"}));
}

}  // namespace
