// The File Operations Menu and its dialogs driven by keys: the menu's keys,
// the refusals, the name entry's ways out, round trips of every kind of
// function through a file, and saves and reads that fail.
#include "files/dialogs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "files/reader.h"
#include "function/define.h"
#include "function/forms.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/definition.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "shapes/builders.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using fwk_test::count_colour;

bool panel3_red() {
    return count_colour(0, 481, 311, 638, 348, 4) > 3000;
}

// The dialogs take names relative to the working folder: each test works in
// a fresh one.
class FileDialogs : public ::testing::Test {
   protected:
    void SetUp() override {
        dir_ = fwk_test::fresh_dir("dialogs");
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override { fs::current_path(old_); }
    std::size_t files() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    std::string dir_;
    fs::path old_;
};

TEST_F(FileDialogs, MenuKeys) {
    struct Case {
        const char* keys;
        qv_enum1 after;
        bool invalid;
    } cases[] = {
        {"1", QV_X_FROM_FILE, false},    {"!", QV_X_FROM_FILE, false},
        {"2", QV_H_FROM_FILE, false},    {"@", QV_H_FROM_FILE, false},
        {"3", QV_BOTH_FROM_FILE, false}, {"#", QV_BOTH_FROM_FILE, false},
        {"4", QV_X_TO_FILE, false},      {"$", QV_X_TO_FILE, false},
        {"5", QV_H_TO_FILE, false},      {"%", QV_H_TO_FILE, false},
        {"6", QV_BOTH_TO_FILE, false},   {"^", QV_BOTH_TO_FILE, false},
        {"c ", QV_TF_FILES, false},      {"C<up>", QV_TF_FILES, false},
        {"<esc>", QV_DEFINE, false},     {"x", QV_TF_FILES, true},
        {"7", QV_TF_FILES, true},        {"<down>", QV_TF_FILES, true},
        {"&", QV_TF_FILES, true},
    };
    for (const auto& c : cases) {
        fwk_test::start({}, c.keys);
        display_menu = QV_TF_FILES;
        to_from_files_menu();
        EXPECT_EQ(display_menu, c.after) << c.keys;
        EXPECT_EQ(fwk_test::beeped(), c.invalid) << c.keys;
        EXPECT_EQ(panel3_red(), c.invalid) << c.keys;
        EXPECT_TRUE(fwk::console_script_empty()) << c.keys;
    }
}

// Saving what is not defined is refused before a name is asked, with the
// lines that say why.
TEST_F(FileDialogs, SorryPanels) {
    struct Case {
        qv_enum2 which;
        bool x, h;
        int frequency;
        std::vector<const char*> lines;
    } cases[] = {
        {QV_X,
         false,
         true,
         0,
         {"     Sorry, x(t) is not defined", "  so it can not be stored to a file",
          "    Press space bar to continue"}},
        {QV_H,
         true,
         false,
         1,
         {"     Sorry, h(f) is not defined", "  so it can not be stored to a file",
          "    Press space bar to continue"}},
        {QV_BOTH,
         false,
         true,
         0,
         {"      Sorry, h(t) is defined", "  but x(t) is not defined, so they",
          "  can not both be stored to a file", "    Press space bar to continue"}},
        {QV_BOTH,
         true,
         false,
         0,
         {"      Sorry, x(t) is defined", "  but h(t) is not defined, so they",
          "  can not both be stored to a file", "    Press space bar to continue"}},
        {QV_BOTH,
         false,
         false,
         1,
         {"     Sorry, x(f) is not defined", "  and h(f) is not defined, so they",
          "    can not be stored to a file", "    Press space bar to continue"}},
    };
    for (const auto& c : cases) {
        fwk_test::start({}, " ");
        set_horizontal_axis(c.frequency);
        if (c.x) fwk_test::set_function_flat(st, {-2, 0.5, 2, 0.5});
        if (c.h) fwk_test::set_function_flat(sl, {-2, 0.5, 2, 0.5});
        output_to_file(c.which);
        EXPECT_TRUE(fwk::console_script_empty());
        EXPECT_TRUE(fwk_test::beeped());
        EXPECT_EQ(files(), 0u);
        const std::vector<int> shown = fwk_test::panel_pixels(MENU_BOX);
        draw_menu_lines(1, nullptr, 0);
        for (std::size_t k = 0; k < c.lines.size(); ++k)
            menu_row(static_cast<int>(k) + 1, c.lines[k]);
        EXPECT_EQ(shown, fwk_test::panel_pixels(MENU_BOX)) << c.lines[0];
    }
}

// Escape or Enter on an empty name: no file operation, and the dialog ends at
// once (the definition panel is not marked for redrawing). An arrow key ends
// the entry with an empty name, which then cannot be opened.
TEST_F(FileDialogs, NameEntryWaysOut) {
    for (const bool saving : {true, false}) {
        for (const char* keys : {"<esc>", "<enter>", "ab<bs><bs><enter>"}) {
            fwk_test::start({}, keys);
            fwk_test::set_function_flat(st, {-2, 0.5, 2, 0.5});
            def_on_screen = 1;
            saving ? output_to_file(QV_X) : input_from_file(QV_X);
            EXPECT_TRUE(fwk::console_script_empty()) << keys;
            EXPECT_EQ(def_on_screen, 1) << keys;
            EXPECT_FALSE(fwk_test::beeped()) << keys;
            EXPECT_EQ(st.defined, 1) << keys;
            EXPECT_EQ(files(), 0u) << keys;
        }
        // The arrow's scan code is the key that the Could Not Open panel waits for.
        fwk_test::start({}, "<up>");
        fwk_test::set_function_flat(st, {-2, 0.5, 2, 0.5});
        saving ? output_to_file(QV_X) : input_from_file(QV_X);
        EXPECT_TRUE(fwk::console_script_empty());
        EXPECT_EQ(fwk_test::beeped(), !saving);  // only a read beeps here
        EXPECT_FALSE(panel3_red());
        EXPECT_EQ(st.defined, 1);
        EXPECT_EQ(files(), 0u);
    }
}

// A 30-character name: the 30th character is refused with a beep, nothing
// is saved until Enter (then under the 29 characters shown), and no key
// typed into the entry is left for the menu.
TEST_F(FileDialogs, AThirtyCharacterNameSavesNothingByItself) {
    const std::string name(29, 'n');
    for (const char* end : {"<esc>", "<enter>"}) {
        fwk_test::start({}, name + "z" + end);
        fwk_test::set_function_flat(st, {-2, 0.5, 2, 0.5});
        output_to_file(QV_X);
        EXPECT_TRUE(fwk::console_script_empty()) << end;
        EXPECT_TRUE(fwk_test::beeped()) << end;
        const bool saved = std::string(end) == "<enter>";
        EXPECT_EQ(files(), saved ? 1u : 0u) << end;
        EXPECT_EQ(fs::exists(name + ".fwk"), saved) << end;
    }
}

// Runs the define screens on with these keys until they lead to the main menu.
void define(const std::string& keys) {
    fwk_test::set_keys(keys);
    display_menu = QV_DEFINE;
    define_functions();
    ASSERT_EQ(display_menu, QV_MAIN) << keys;
    ASSERT_TRUE(fwk::console_script_empty()) << keys;
}

// x and h hold the same function, every number exactly: the file's numbers
// read back as the very numbers written.
void expect_same_function(const std::string& what) {
    ASSERT_EQ(st.defined, 1) << what;
    ASSERT_EQ(sl.defined, 1) << what;
    ASSERT_EQ(st.vertices, sl.vertices) << what;
    ASSERT_EQ(st.impnum, sl.impnum) << what;
    for (int k = 0; k < 2 * st.vertices; ++k) {
        EXPECT_EQ(st.corner_hi[k], sl.corner_hi[k]) << what << " vertex entry " << k;
        EXPECT_EQ(st.corner[k], sl.corner[k]) << what << " pixel entry " << k;
    }
    EXPECT_EQ(fwk_test::impulse_list(st), fwk_test::impulse_list(sl)) << what;
}

// Every kind of function, saved as x under a name without extension and read
// back as h by the same name; and both saved and read together.
TEST_F(FileDialogs, RoundTrips) {
    struct Case {
        const char* what;
        std::string keys;  // from the define menu, defining x
    } cases[] = {
        {"impulse", "sxi<enter><enter>"},
        {"rectangle", "sxr<enter><enter><enter>"},
        {"triangle", "sxt<enter><enter><enter>"},
        {"step", "sxu<enter><enter><enter>"},
        {"ramp", "sxl<enter><enter><enter><enter>"},
        {"exponential", "sxe<enter><enter><enter><enter><enter>"},
        {"sinc", "sxs<enter><enter><enter>"},
        {"drawing",
         "ax<right><right><right><right><right><right><right><right><right><right>i3<enter>"
         "<left><left><left><left><left>i2<enter><left><left><left><left><left>i-1e-20<enter>"
         "<up><up><up>e<right><right><right><right>e1<down><down>e"
         "<right><right><right><right>i1e300<enter>d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fwk_test::start({"-md"});
        define(c.keys + "<esc>");
        ASSERT_EQ(st.defined, 1);
        define("f4rt<enter>2rt<enter><esc><esc>");
        EXPECT_TRUE(fs::exists("rt.fwk"));
        // What is read is a new function, tidied once more as it comes in.
        tidy_function(st);
        hi_to_low(QV_X);
        expect_same_function(c.what);

        // Both at once, into the file written before: it is replaced whole.
        fwk_test::set_function_flat(sl, {-2, -0.5, 2, 0.5}, {0, 4});
        define("f6rt<enter>3rt<enter><esc><esc>");
        EXPECT_EQ(fwk_test::impulse_list(sl), (std::vector<double>{0, 4}));
        EXPECT_EQ(files(), 1u);
    }
}

// The longest functions, as their shapes make them before they are tidied:
// every vertex saved, the record unchanged, and all of it read back (and
// tidied once as it comes in).
TEST_F(FileDialogs, LongFunctionsRoundTrip) {
    struct Case {
        const char* what;
        shape_lists (*shape)();  // made once the screen's layout is known
        int vertices;
    } cases[] = {
        {"sinc", [] { return sinc_shape(1, 0, 0.2); }, 1280},
        {"exponential from -2", [] { return exponential_shape(0.5, -0.1, 0, 1, -2); }, 1282},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fwk_test::start({"-md"});
        const shape_lists shape = c.shape();
        std::copy(shape.corners.begin(), shape.corners.end(), st.corner_hi);
        st.vertices = static_cast<int16_t>(shape.vertices());
        st.impnum = 0;
        st.defined = 1;
        ASSERT_EQ(st.vertices, c.vertices);
        const std::vector<double> before = fwk_test::vertex_list(st);
        define("f4long<enter><esc><esc>");
        EXPECT_EQ(fwk_test::vertex_list(st), before);
        std::ifstream in("long.fwk");
        int lines = 0;
        for (std::string line; std::getline(in, line);) lines += line[0] == 'v';
        EXPECT_EQ(lines, c.vertices);
        clear_var(QV_H);
        ASSERT_EQ(read_in_data("long", QV_H), 0);
        tidy_function(st);
        EXPECT_LT(st.vertices, c.vertices);
        EXPECT_EQ(fwk_test::vertex_list(sl), fwk_test::vertex_list(st));
    }
}

// The right panel each time the program waits for a key, from now until the
// next start.
class RightPanels {
   public:
    RightPanels() {
        fwk_test::backend().set_key_wait_hook(
            [this](const uint8_t*) { shown_.push_back(fwk_test::panel_pixels(MESSAGE3)); });
    }
    // True when the panel with these lines was shown while a key was awaited.
    bool showed(int colour, const char* l1, const char* l2, const char* l3) const {
        message3(colour, l1, l2, l3);
        const std::vector<int> expected = fwk_test::panel_pixels(MESSAGE3);
        return std::find(shown_.begin(), shown_.end(), expected) != shown_.end();
    }

   private:
    std::vector<std::vector<int>> shown_;
};

// A save that cannot be done: the Could Not Open panel, no file made. A FIFO
// is refused without waiting for a reader (the alarm ends a test that waits).
TEST_F(FileDialogs, SavesThatCannotStart) {
    fs::create_directory("dir.fwk");
    fs::create_directory("folder");
    ASSERT_EQ(::mkfifo("pipe.fwk", 0644), 0);
    struct Case {
        const char* name;
        qv_enum2 which;
        const char* line_2;
    } cases[] = {
        {"no/such/x", QV_X, "Specified File"},     {"dir", QV_H, "Output file"},  // a folder
        {"/proc/version", QV_BOTH, "Output file"}, {"pipe", QV_X, "Specified File"},
        {"folder/", QV_H, "Output file"},  // not folder/.fwk
    };
    ::alarm(10);
    for (const auto& c : cases) {
        fwk_test::start({}, std::string(c.name) + "<enter> ");
        fwk_test::set_function_flat(st, {-2, 0.5, 2, 0.5});
        fwk_test::set_function_flat(sl, {-2, 0.5, 2, 0.5});
        const RightPanels panels;
        output_to_file(c.which);
        EXPECT_TRUE(fwk::console_script_empty()) << c.name;
        EXPECT_FALSE(fwk_test::beeped()) << c.name;
        EXPECT_FALSE(panel3_red()) << c.name;  // cleared when the dialog ends
        EXPECT_TRUE(panels.showed(4, "Could Not Open", c.line_2, "Press SPACE BAR to continue"))
            << c.name;
    }
    ::alarm(0);
    EXPECT_EQ(files(), 3u);
    EXPECT_TRUE(fs::is_empty("dir.fwk"));
    EXPECT_TRUE(fs::is_empty("folder"));
    EXPECT_TRUE(fs::is_fifo("pipe.fwk"));
}

// On a full file system: "Could Not Write", and the old file byte for byte.
TEST_F(FileDialogs, AFullDiskKeepsTheOldFile) {
    fs::create_directory("full");
    if (::mount("faltwerk-test", "full", "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    std::ofstream("full/curve.fwk") << "s,1.0,1.0\nv,-2,0\nv,2,0\ns,0.0,0.0\n";
    const std::string old = fwk_test::slurp("full/curve.fwk");
    {
        std::ofstream filler("full/filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int k = 0; k < 64 && filler; ++k) filler << block;
    }
    // A sinc of 1280 vertices, some 80 kB.
    fwk_test::start({"-md"}, "sxs<enter><enter><enter>f4full/curve<enter> <esc><esc>");
    const RightPanels panels;
    define_functions();
    const bool beeped = fwk_test::beeped();
    const bool showed =
        panels.showed(4, "Could Not Write", "Specified File", "Press SPACE BAR to continue");
    const std::string kept = fwk_test::slurp("full/curve.fwk");
    const auto left = std::distance(fs::directory_iterator("full"), fs::directory_iterator());
    ::umount("full");
    EXPECT_TRUE(fwk::console_script_empty());
    EXPECT_TRUE(beeped);
    EXPECT_TRUE(showed);
    EXPECT_EQ(kept, old);
    EXPECT_EQ(left, 2);  // the old file and the filler: no temporary file left
}

// With no inode left for a new file: an existing file is still saved, where
// it stands; a new one cannot be written ("Could Not Write", as on a full
// disk), and nothing is left behind.
TEST_F(FileDialogs, NoInodesLeft) {
    fs::create_directory("full");
    if (::mount("faltwerk-test", "full", "tmpfs", 0, "size=1m,nr_inodes=8") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    std::ofstream("full/curve.fwk") << "s,1.0,1.0\nv,-2,0\nv,2,0\ns,0.0,0.0\n";
    int fillers = 0;
    for (;;) {
        const int fd =
            ::open(("full/" + std::to_string(fillers)).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) break;
        ::close(fd);
        ++fillers;
    }
    const int fill_error = errno;
    const struct {
        const char* name;
        bool saved;
    } cases[] = {{"full/curve", true}, {"full/new", false}};
    for (const auto& c : cases) {
        fwk_test::start({}, std::string(c.name) + "<enter> ");
        fwk_test::set_function_flat(st, {-2, 0.25, 0, 0.75, 2, 0.25}, {0.5, 2});
        const RightPanels panels;
        output_to_file(QV_X);
        EXPECT_EQ(fwk_test::beeped(), !c.saved) << c.name;
        EXPECT_EQ(
            panels.showed(4, "Could Not Write", "Specified File", "Press SPACE BAR to continue"),
            !c.saved)
            << c.name;
        clear_var(QV_H);
        EXPECT_EQ(read_in_data(c.name, QV_H), c.saved ? 0 : -1) << c.name;
        EXPECT_EQ(fwk_test::vertex_list(sl),
                  c.saved ? fwk_test::vertex_list(st) : std::vector<double>{})
            << c.name;
    }
    const auto left = std::distance(fs::directory_iterator("full"), fs::directory_iterator());
    ::umount("full");
    EXPECT_EQ(fill_error, ENOSPC);
    EXPECT_EQ(left, fillers + 1);  // the fillers and curve.fwk: no temporary file
}

// A read that fails: its panel, and the function as the reader leaves it.
// Only regular files are read: a FIFO is refused without waiting for a
// writer (the alarm ends a test that waits), and a name ending in "/" is a
// folder even where the folder holds a file named ".fwk".
TEST_F(FileDialogs, FailedReads) {
    std::ofstream("notes.txt") << "Shopping list\n";
    std::ofstream("half.fwk") << "s,1.0,1.0\nv,-2,0\nv,-1,0.5\n";
    fs::create_directory("dir.fwk");
    fs::create_directory("folder");
    std::ofstream("folder/.fwk") << "s,1.0,1.0\nv,-2,0\nv,2,0\ns,0.0,0.0\n";
    ASSERT_EQ(::mkfifo("pipe.fwk", 0644), 0);
    struct Case {
        const char* name;
        const char* line_1;
        const char* line_2;
        const char* line_3;
    } cases[] = {
        {"missing", "Could Not Open", "Specified file", "Press SPACE BAR to continue"},
        {"dir", "Could Not Open", "Specified file", "Press SPACE BAR to continue"},
        {"notes.txt", "An Error occured in", "Line 1", "of input file"},
        {"half", "An Error occured in", "Line 4", "of input file"},
        {"pipe", "Could Not Open", "Specified file", "Press SPACE BAR to continue"},
        {"folder/", "Could Not Open", "Specified file", "Press SPACE BAR to continue"},
    };
    ::alarm(10);
    for (const auto& c : cases) {
        fwk_test::start({}, std::string(c.name) + "<enter> ");
        fwk_test::set_function_flat(st, {-2, 0.5, 2, 0.5});
        const RightPanels panels;
        input_from_file(QV_X);
        EXPECT_TRUE(fwk::console_script_empty()) << c.name;
        EXPECT_TRUE(fwk_test::beeped()) << c.name;
        EXPECT_FALSE(panel3_red()) << c.name;
        EXPECT_TRUE(panels.showed(4, c.line_1, c.line_2, c.line_3)) << c.name;
        // A file that opened emptied x first.
        EXPECT_EQ(st.defined == 1, std::string(c.line_1) == "Could Not Open") << c.name;
    }
    ::alarm(0);
}

// A read that worked puts the definition back in the middle panel, where
// the reader announced itself.
TEST_F(FileDialogs, ASuccessfulReadRestoresTheDefinition) {
    std::ofstream("pulse.fwk")
        << "s,1.0,1.0\nv,-2,0\nv,0,0\nv,0,1\nv,1,1\nv,1,0\nv,2,0\ns,0.0,0.0\n";
    fwk_test::start({}, "pulse<enter>");
    input_from_file(QV_X);
    EXPECT_TRUE(fwk::console_script_empty());
    EXPECT_EQ(st.defined, 1);
    EXPECT_EQ(st.vertices, 6);
    const std::vector<int> shown = fwk_test::panel_pixels(MESSAGE2);
    def_on_screen = -1;
    show_definition(DEF_MENUS);
    EXPECT_EQ(shown, fwk_test::panel_pixels(MESSAGE2));
}

// Names of any bytes up to the entry's 29 characters: a function saved under
// one reads back by the same name; a name that cannot be saved cannot be read.
TEST_F(FileDialogs, NamesOfAnyBytes) {
    std::mt19937 random(8);
    std::uniform_int_distribution<int> byte(1, 255), length(1, 29);
    int saved = 0;
    for (int n = 0; n < 80; ++n) {
        std::string name;
        for (int k = length(random); k > 0; --k) {
            const int b = byte(random);
            // Keys that end or edit the entry, and the script's own "<".
            if (b == 8 || b == 10 || b == 13 || b == 27 || b == '<') continue;
            name += static_cast<char>(b);
        }
        if (name.empty()) continue;
        fwk_test::start({}, name + "<enter> ");
        fwk_test::set_function_flat(st, {-2, 0.25, 0, 0.75, 2, 0.25}, {0.5, 2});
        output_to_file(QV_X);
        // A failed save or read waits for the space bar; one that worked does not.
        const bool failed = fwk::console_script_empty();
        fwk_test::set_keys(name + "<enter> ");
        input_from_file(QV_H);
        EXPECT_EQ(fwk::console_script_empty(), failed) << testing::PrintToString(name);
        if (failed) {
            EXPECT_EQ(sl.defined, 0) << name;
            continue;
        }
        ++saved;
        EXPECT_EQ(fwk_test::vertex_list(sl), fwk_test::vertex_list(st)) << name;
        EXPECT_EQ(fwk_test::impulse_list(sl), fwk_test::impulse_list(st)) << name;
    }
    EXPECT_GT(saved, 40);
}

}  // namespace
