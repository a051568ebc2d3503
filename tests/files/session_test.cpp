#include "files/session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/menu_state.h"
#include "base/records.h"
#include "shell/init.h"
#include "support/test_support.h"

namespace {

using fwk_test::impulse_list;
using fwk_test::set_function_flat;
using fwk_test::vertex_list;

std::string write_text(const std::string& name, const std::string& text) {
    const std::string path = fwk_test::fresh_dir("session") + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Snapshot {
    std::vector<double> x_vertices, x_impulses, h_vertices, h_impulses;
    bool x_defined, h_defined;
};

Snapshot snapshot() {
    return {vertex_list(st),  impulse_list(st), vertex_list(sl),
            impulse_list(sl), st.defined != 0,  sl.defined != 0};
}

// Starts the program headless as the page restarts it: the text in a file,
// read by start-up with --exact, as a command-line file (x and h) or with
// --x or --h.
void restart_with(const std::string& defined, const std::string& text) {
    const std::string path = write_text("kept.fwk", text);
    struct Reset {
        ~Reset() { set_startup_files(nullptr, nullptr); }
    } reset;
    set_startup_files(defined == "x" ? path.c_str() : nullptr,
                      defined == "h" ? path.c_str() : nullptr, true);
    fwk_test::start(defined == "xh" ? std::vector<std::string>{path} : std::vector<std::string>{},
                    "<space><space><space>");
}

// What the student has is what a restart with the text brings back, and a
// function that was not defined stays so. The dense exponential of the
// example is read (and tidied) once first; a second read's tidying pass
// would drop further vertices of it, which the restart must not.
TEST(Session, FunctionsComeBackThroughStartUpExactly) {
    const std::string example = std::string(FWK_EXAMPLES_DIR) + "/pulse_and_exponential.fwk";
    const std::string h_file = write_text("h.fwk", "s,1,1\nv,0,0.5\nv,1,0\ni,-2,1e6\ns,0,0\n");
    struct Case {
        const char* defined;
        std::vector<std::string> args;
        const char *x, *h;
    } cases[] = {{"xh", {example}, nullptr, nullptr},
                 {"x", {}, example.c_str(), nullptr},
                 {"h", {}, nullptr, h_file.c_str()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defined);
        {
            struct Reset {
                ~Reset() { set_startup_files(nullptr, nullptr); }
            } reset;
            set_startup_files(c.x, c.h);
            fwk_test::start(c.args, "<space><space><space>");
        }
        ASSERT_EQ(session_defined(), c.defined);
        const Snapshot before = snapshot();
        const std::string text = session_functions();
        EXPECT_EQ(text.rfind(std::string(c.defined) == "xh" ? "s,2.0,2.0\n" : "s,1.0,1.0\n", 0),
                  0u);
        restart_with(c.defined, text);
        const Snapshot after = snapshot();
        EXPECT_EQ(session_defined(), c.defined);
        EXPECT_EQ(after.x_vertices, before.x_vertices);
        EXPECT_EQ(after.x_impulses, before.x_impulses);
        EXPECT_EQ(after.h_vertices, before.h_vertices);
        EXPECT_EQ(after.h_impulses, before.h_impulses);
        EXPECT_EQ(after.x_defined, before.x_defined);
        EXPECT_EQ(after.h_defined, before.h_defined);
    }
    // The exponential is one such function: read as a Read does, it changes.
    fwk_test::start({example}, "<space><space><space>");
    const Snapshot once = snapshot();
    fwk_test::start({write_text("again.fwk", session_functions())}, "<space><space><space>");
    EXPECT_LT(snapshot().h_vertices.size(), once.h_vertices.size());
}

TEST(Session, NothingDefinedGivesNoFile) {
    fwk_test::start();
    EXPECT_EQ(session_defined(), "");
    EXPECT_EQ(session_functions(), "");
}

TEST(Session, OptionsNameTheLevelOnlyWhenChosen) {
    struct Case {
        std::vector<std::string> args;
        const char* options;
    } cases[] = {
        {{}, "-ht"},
        {{"-hf"}, "-hf"},
        {{"-dk"}, "-dk -ht"},
        {{"-DN"}, "-dn -ht"},
        {{"-di", "-hf"}, "-di -hf"},
        {{"-da", "-ht"}, "-da -ht"},
    };
    for (const Case& c : cases) {
        fwk_test::start(c.args);
        EXPECT_EQ(session_options(), c.options) << testing::PrintToString(c.args);
    }
}

TEST(Session, FingerprintFollowsWhatTheTextHolds) {
    fwk_test::start();
    set_function_flat(st, {0, 1, 1, 1}, {0.5, 1});
    const uint64_t first = session_fingerprint();
    EXPECT_EQ(session_fingerprint(), first);
    // Every change a start would bring back changes it; each is undone again.
    st.corner_hi[3] = 2;
    EXPECT_NE(session_fingerprint(), first);
    st.corner_hi[3] = 1;
    EXPECT_EQ(session_fingerprint(), first);
    st.impl_hi[1] = -1;
    EXPECT_NE(session_fingerprint(), first);
    st.impl_hi[1] = 1;
    sl.defined = 1;
    EXPECT_NE(session_fingerprint(), first);
    sl.defined = 0;
    t_or_f = 1;
    EXPECT_NE(session_fingerprint(), first);
    t_or_f = 0;
    user_set_level = true;
    EXPECT_NE(session_fingerprint(), first);
    user_set_level = false;
    // A vertex past the last one is not written, so it does not count.
    st.corner_hi[4] = 99;
    EXPECT_EQ(session_fingerprint(), first);
}

}  // namespace
