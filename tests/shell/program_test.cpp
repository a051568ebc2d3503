// The whole program, run as a child process: statuses, messages, snapshots.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/menu_state.h"
#include "base/scratch.h"
#include "platform/graphics/graphics.h"
#include "platform/out/png_writer.h"
#include "support/test_support.h"

namespace {

using fwk_test::run_program;

std::vector<uint8_t> load(const std::string& path) {
    std::vector<uint8_t> page(kScreenWidth * kScreenHeight);
    if (!fwk::read_page_png(path, page.data())) page.clear();
    return page;
}

int count_files(const std::string& dir, const char* extension) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().extension() == extension;
    return n;
}

TEST(Program, QuitsWithTheFarewell) {
    const auto r = run_program({"--headless", "--keys", " qq"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\nFaltwerk has terminated\n\n");
    EXPECT_EQ(r.err, "");
}

TEST(Program, VersionAndHelp) {
    auto r = run_program({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Faltwerk 4.8\n");
    r = run_program({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* named :
         {"--keys-file FILE", "-hf", "--cases FILE", "t_from,t_to,c0,c1,c2,c3", "impulse_t,area"})
        EXPECT_NE(r.out.find(named), std::string::npos) << named;
}

TEST(Program, BadCommandLinesStopBeforeGraphics) {
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--bogus"},
        {"--headless", "--keys"},
        {"--headless", "--keys", "<unclosed"},
        {"--headless", "--keys", "<poll x>"},
        {"--headless", "--keys-file", "/nonexistent/keys"},
        {"--snap", "/tmp/x"},
    };
    for (const auto& args : cases) {
        const auto r = run_program(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "") << args.back();
        EXPECT_NE(r.err.find("Faltwerk: "), std::string::npos) << args.back();
    }
}

// Snapshot folders, key files and messages at the edges of the command
// line: a status and the words of the message, never an abort.
TEST(Program, CommandLineEdges) {
    const std::string dir = fwk_test::fresh_dir("edges");
    std::filesystem::create_symlink("loop", dir + "/loop");
    std::filesystem::create_directory(dir + "/folder");
    {
        std::FILE* f = std::fopen((dir + "/split-keys").c_str(), "w");
        std::fputs(" q<en\nter>q\r\n", f);  // a named key split over two lines
        std::fclose(f);
        f = std::fopen((dir + "/huge-keys").c_str(), "w");
        std::fseek(f, 16L * 1024 * 1024, SEEK_SET);
        std::fputc('q', f);
        std::fclose(f);
    }
    // A function file name longer than the program holds is not cut into
    // the name of another file (here one that exists and would be read).
    const std::string long_name = dir + "/" + std::string(300, 'b');
    const std::string cut = long_name.substr(0, QV_CTEMP_SIZE - 1 - 4);
    {
        std::FILE* f = std::fopen((cut + ".fwk").c_str(), "w");
        std::fputs("s,1,1\nv,-0.5,1\nv,0.5,1\ns,0,0\n", f);
        std::fclose(f);
    }
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--headless", "--keys", "x qq", long_name},
         0,
         "Faltwerk: cannot open " + long_name + ": File name too long\n"},
        {{"--headless", "--snap", dir + "/loop/shots", "--keys", "qq"},
         2,
         "Faltwerk: cannot make the snapshot folder " + dir +
             "/loop/shots: Too many levels of symbolic links\n"},
        {{"--headless", "--snap", dir + "/loop/\x1b[2J", "--keys", "qq"},
         2,
         "Faltwerk: cannot make the snapshot folder " + dir +
             "/loop/\\x1B[2J: Too many levels of symbolic links\n"},
        {{"--headless", "--snap", dir + "/" + std::string(5000, 'a'), "--keys", "qq"},
         2,
         "File name too long\n"},
        {{"--headless", "--keys-file", dir + "/folder"},
         2,
         "Faltwerk: cannot read key script file " + dir + "/folder: Is a directory\n"},
        {{"--headless", "--keys-file", dir + "/huge-keys"},
         2,
         "Faltwerk: cannot read key script file " + dir + "/huge-keys: larger than 16 MB\n"},
        // Read whole: the quit of the exit menu, not a malformed script (2).
        {{"--headless", "--keys-file", dir + "/split-keys", "-mm"}, 0, ""},
        {{"--headless", "--keys", "<a\x01\xFF>"},
         2,
         "unknown key name <a\\x01\\xFF> at position 1"},
        {{"--headless", "--bo\x1b[2Jgus"}, 2, "unknown option --bo\\x1B[2Jgus\n"},
        // Recordings that cannot even start: status 2 before graphics.
        {{"--headless", "--record", dir + "/missing/run.gif", "--keys", "qq"},
         2,
         "Faltwerk: cannot record into " + dir + "/missing/run.gif: No such file or directory\n"},
        {{"--headless", "--record", dir + "/folder", "--keys", "qq"},
         2,
         "Faltwerk: cannot record into " + dir + "/folder: Is a directory\n"},
        {{"--headless", "--record", dir + "/loop", "--keys", "qq"},
         2,
         "Faltwerk: cannot record into " + dir + "/loop: Too many levels of symbolic links\n"},
        {{"--headless", "--record="}, 2, "Faltwerk: option --record needs a file\n"},
        {{"--record", dir + "/x.gif", "--csv", dir + "/out.csv"},
         2,
         "--csv takes no --keys, --keys-file, --snap or --record\n"},
        // A slide that only polls while its keys wait behind <idle>.
        {{"--headless", "--keys", "  <idle> p<idle>x", "-dn", "-me",
          std::string(FWK_EXAMPLES_DIR) + "/rectangular_pulse.fwk"},
         3,
         "Faltwerk: key script cannot go on: 1 keys held back by <idle> while the program only "
         "polls\n"},
    };
    for (const Case& c : cases) {
        const auto r = run_program(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << r.err;
    }
}

// A recording that cannot be written does not stop the run: the message
// names the file and why, the run goes on to its end, ends with status 1,
// and the old file of that name is kept.
TEST(Program, RecordingOnAFullDiskLetsTheRunGoOn) {
    const std::string dir = fwk_test::fresh_dir("record-full");
    if (::mount("faltwerk-test", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    const std::string gif = dir + "/run.gif";
    std::FILE* f = std::fopen(gif.c_str(), "w");
    std::fputs("the old recording", f);
    std::fclose(f);
    const auto r =
        run_program({"--headless", "--record", gif, "--keys", "  <idle> <idle>  qq", "-dn", "-me",
                     std::string(FWK_EXAMPLES_DIR) + "/rectangular_pulse.fwk"});
    const std::string old = fwk_test::slurp(gif);
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
    ::umount(dir.c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Faltwerk: cannot write the recording " + gif + ": No space left on device\n");
    EXPECT_EQ(r.out, "\nFaltwerk has terminated\n\n");
    EXPECT_EQ(old, "the old recording");
    EXPECT_EQ(files, 1);
}

// A snapshot that cannot be written ends the run, naming the file and why.
TEST(Program, SnapshotOnAFullDiskEndsTheRun) {
    const std::string dir = fwk_test::fresh_dir("snap-full");
    if (::mount("faltwerk-test", dir.c_str(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    const auto r = run_program({"--headless", "--snap", dir, "--keys", " qq"});
    ::umount(dir.c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Faltwerk: cannot write the snapshot " + dir +
                         "/0002.png: No space left on device\n"),
              std::string::npos)
        << r.err;
}

TEST(Program, KeyScriptEndingIsStatusThree) {
    const auto r = run_program({"--headless", "--keys", " "});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "Faltwerk: key script ended\n");
}

TEST(Program, ControlBreakFromTheScript) {
    const auto r = run_program({"--headless", "--keys", " <break>q"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n\nFatal Error in program: Faltwerk\nUser pressed Control-Break\n");
}

TEST(Program, ControlBreakInTheMiddleOfAnEntry) {
    const auto r = run_program({"--headless", "-md", "--keys", "sxr0.3<break>5<enter>"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n\nFatal Error in program: Faltwerk\nUser pressed Control-Break\n");
}

// Without --headless and without a display: the old fatal message, then on
// standard error the window system's reason and where the program runs.
TEST(Program, MissingDisplayIsTheFatalStartupMessage) {
    struct Case {
        const char* environment;
        const char* cause;  // what SDL's own words must contain
    };
    const Case cases[] = {
        // No display named at all: SDL falls back to a driver that shows
        // nothing, and its own error is of no use.
        {"DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=", "DISPLAY and WAYLAND_DISPLAY are not set"},
        // An X display that does not exist, SDL held to X11.
        {"DISPLAY=:7391 WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11", "x11"},
        // A video driver SDL does not have: SDL names it.
        {"DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=no_such_driver", "no_such_driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const auto r = run_program({"-mm"}, c.environment);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out,
                  "\nFatal Error in program: Faltwerk"
                  "\nThis program must be executed on a P.C. with an EGA graphics card"
                  "\nSuch a card was not detected or properly initialized on this P.C."
                  "\nError Code: -2\n");
        const std::string way_out =
            "Faltwerk: run it in a desktop session, with --headless, or in the browser (make "
            "web)\n";
        const std::string cause_line = "Faltwerk: no window: ";
        ASSERT_GT(r.err.size(), cause_line.size() + way_out.size()) << r.err;
        EXPECT_EQ(r.err.substr(0, cause_line.size()), cause_line) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - way_out.size()), way_out) << r.err;
        // Exactly two lines, the first with a reason in it.
        const std::string cause =
            r.err.substr(cause_line.size(), r.err.size() - cause_line.size() - way_out.size());
        EXPECT_EQ(std::count(cause.begin(), cause.end(), '\n'), 1) << r.err;
        EXPECT_GT(cause.size(), 1u) << r.err;
        EXPECT_NE(cause.find(c.cause), std::string::npos) << r.err;
    }
}

TEST(Program, KeyFileAndStartOptions) {
    const std::string dir = fwk_test::fresh_dir("keyfile");
    {
        std::FILE* f = std::fopen((dir + "/keys").c_str(), "w");
        std::fputs("q\nq\n", f);
        std::fclose(f);
    }
    // -mm skips the information screen: the first key already quits.
    const auto r = run_program({"--headless", "-mm", "--keys-file", dir + "/keys", "--snap", dir});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_files(dir, ".png"), 3);  // main menu, exit menu, the end
    EXPECT_EQ(count_files(dir, ".txt"), 0);  // texts only with --snap-text
}

// What the shell sets up around the program's files: --csv and --record into
// ">>", a pipe, a process substitution or a FIFO with a reader; --keys-file
// from a process substitution. Nothing waits on a FIFO without a partner, a
// FIFO is no function file, and "timeout" ends any script that would wait.
TEST(Program, FilesThroughTheShell) {
    const std::string dir = fwk_test::fresh_dir("shell");
    const std::string rect = std::string(FWK_EXAMPLES_DIR) + "/rectangular_pulse.fwk";
    ASSERT_EQ(run_program({"--csv", dir + "/reference.csv", rect}).status, 0);
    const std::string csv = fwk_test::slurp(dir + "/reference.csv");
    ASSERT_GT(csv.size(), 1000u);
    struct Case {
        const char* what;
        std::string script;  // run by bash in dir; writes the file "got"
        std::string got;
    } cases[] = {
        {"--csv appended to a log", "echo earlier >got; $FWK --csv /dev/stdout $RECT >>got",
         "earlier\n" + csv},
        {"--csv into a pipe", "$FWK --csv /dev/stdout $RECT | head -c 100 >got",
         csv.substr(0, 100)},
        {"--csv into a process substitution", "$FWK --csv >(cat >got) $RECT; wait $!", csv},
        {"--csv into a FIFO with a reader",
         "mkfifo f; cat f >got & exec 3>f; $FWK --csv f $RECT; exec 3>&-; wait $!", csv},
        {"--csv into a FIFO nobody reads",
         "mkfifo f; $FWK --csv f $RECT 2>got; echo status $? >>got",
         "Faltwerk: cannot write f: no program is reading from it\nstatus 1\n"},
        {"a FIFO as function file",
         "mkfifo f.fwk; $FWK --csv out.csv f.fwk 2>got; echo status $? >>got",
         "Faltwerk: cannot open f.fwk: not a regular file\nstatus 1\n"},
        {"--record into a pipe",
         "$FWK --headless --record /dev/stdout --keys ' qq' | head -c 6 >got", "GIF89a"},
        {"--keys-file from a process substitution",
         "$FWK --headless --keys-file <(printf ' qq') >got", "\nFaltwerk has terminated\n\n"},
        {"--keys-file from a FIFO nobody writes to",
         "mkfifo k; $FWK --headless --keys-file k 2>got; echo status $? >>got",
         "Faltwerk: key script ended\nstatus 3\n"},
    };
    ::setenv("FWK", FWK_BINARY, 1);
    ::setenv("RECT", rect.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string work = fwk_test::fresh_dir("shell-case");
        {
            std::FILE* f = std::fopen((work + "/script").c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.script.c_str(), f);
            std::fclose(f);
        }
        const int raw = std::system(
            ("cd " + work + " && timeout 20 bash script </dev/null >/dev/null").c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) != 124) << "the script waited";
        // A difference in a CSV of 80 kB is shown where it starts.
        const std::string got = fwk_test::slurp(work + "/got");
        const auto differ = std::mismatch(got.begin(), got.end(), c.got.begin(), c.got.end());
        EXPECT_EQ(got.size(), c.got.size());
        EXPECT_EQ(std::string(differ.first, got.end()).substr(0, 60),
                  std::string(differ.second, c.got.end()).substr(0, 60))
            << "from byte " << differ.first - got.begin();
    }
}

TEST(Program, MissingFunctionFilesAreReportedAndStartupGoesOn) {
    const std::string dir = fwk_test::fresh_dir("missing");
    const auto r = run_program({"--headless", "--snap", dir, "--keys", "ab qq",
                                dir + "/no-such-file", dir + "/nor-this.fwk"});
    EXPECT_EQ(r.status, 0);
    const auto first = load(dir + "/0001.png");
    ASSERT_FALSE(first.empty());
    // The red panel while start-up waits for the key.
    EXPECT_EQ(first[315 * kScreenWidth + 484], 4);
}

// The reference screenshots, compared pixel for pixel, one test per scene:
// the information screen, the menus, the invalid-key panel, the windows with
// both functions in time and frequency wording, a step of the convolution run
// at each level (and a Rookie breakpoint pause), a step moved to with the
// limits of the integral, the final result of a run and a look back into it,
// guesses of y judged in a run and on its final screen, the define and Move
// or Swap menus, each shape's screen, the axis screen and the editor.
//
// Each scene comes from a run of the program with --snap and --snap-text,
// and its picture is found by what the screen says (the texts a screen
// reader is told), not by its number: a key wait more or less elsewhere in
// the run moves the numbers, never the scene.

#define FWK_EXAMPLE(name) FWK_EXAMPLES_DIR "/" name ".fwk"

// The freehand editor: its start (cursor shown), the impulse entry, a drawing
// with its read-outs; then, x abandoned, the file menu and the refusal to
// save both.
const char* const kEditorKeys =
    "ax<poll 1><up><up><up>e<right><right><right><right><right><right>e"
    "<down><down><down><down><down><down>z<right><right><right><right>e"
    "<right><right><right><right><right><right><right><right>i2.5<enter>"
    "<right><right><right><poll 1>3<esc>f6 <esc><esc>qq";

// The runs the scenes come from, by name: the program's arguments after
// --headless --snap DIR --snap-text.
const std::map<std::string, std::vector<std::string>> kGoldenRuns = {
    {"start", {"--keys", " 7qq"}},
    {"windows_time", {"--keys", "c qq", "-mm", FWK_EXAMPLE("pulse_and_exponential")}},
    {"windows_frequency", {"--keys", "c qq", "-mm", "-hf", FWK_EXAMPLE("triangle_and_echo")}},
    {"rookie",
     {"--keys", "  <idle> <poll 20>r<poll 150><esc><esc> qq", "-me",
      FWK_EXAMPLE("rectangular_pulse")}},
    {"novice",
     {"--keys", "  <idle> <poll 300><esc><esc> qq", "-dn", "-me",
      FWK_EXAMPLE("pulse_and_exponential")}},
    {"intermediate",
     {"--keys", "  <idle> <poll 330><esc><esc> qq", "-di", "-me",
      FWK_EXAMPLE("triangle_and_echo")}},
    {"advanced",
     {"--keys", "   <idle> <poll 400><esc><esc> qq", "-da", "-me", FWK_EXAMPLE("impulses")}},
    {"final",
     {"--keys", "  <idle> <idle>  qq", "-dn", "-me", FWK_EXAMPLE("pulse_and_exponential")}},
    // A step moved to at Rookie: the limits of the integral in window 2.
    {"limits",
     {"--keys", "  <idle> <poll 20>p<poll 3><pgdn><pgdn><pgdn><esc><esc> qq", "-dk", "-me",
      FWK_EXAMPLE("triangle_and_echo")}},
    // Back in the finished run: Home, then two breakpoints on (t = 0).
    {"looking_back",
     {"--keys", "  <idle> <idle> <home><pgdn><pgdn> qq", "-dn", "-me",
      FWK_EXAMPLE("rectangular_pulse")}},
    // Two guesses (?) judged at their breakpoints, t = -0.5 and t = 0, and
    // the final screen that keeps them.
    {"predictions",
     {"--keys",
      "  <idle> <poll 20>p?<idle>0.2<enter><poll 1000>?<idle>0.8<enter><poll 1000>r<idle> "
      "<idle> qq",
      "-dn", "-me", FWK_EXAMPLE("triangle_and_echo")}},
    {"define", {"--keys", "m<esc><esc>qq", "-md", FWK_EXAMPLE("pulse_and_exponential")}},
    {"shapes",
     {"--keys", "sxi<esc>sxr<esc>sxt<esc>sxu<esc>sxl<esc>sxe<esc>sxs<esc><esc>qq", "-md",
      FWK_EXAMPLE("pulse_and_exponential")}},
    {"axis", {"--keys", "hf<esc>qq", "-mm", FWK_EXAMPLE("pulse_and_exponential")}},
    {"editor", {"--keys", kEditorKeys, "-md", FWK_EXAMPLE("pulse_and_exponential")}},
};

// Which of a run's snapshots holds the scene: the first (or the last) whose
// screen has a line beginning with shows; with after, only the snapshots
// that come after the first one showing that.
struct Where {
    const char* shows;
    bool last = false;
    const char* after = nullptr;
};
constexpr bool kLast = true;

struct GoldenScene {
    const char* name;  // the test's name
    const char* run;   // in kGoldenRuns
    Where where;
    // The references, in tests/golden/ (the README's pictures in docs/ from
    // there): FWK_REGENERATE_GOLDENS=1 (make goldens) writes them instead of
    // comparing, so this table is the one list of the references.
    std::vector<const char*> pictures;
};

void PrintTo(const GoldenScene& scene, std::ostream* out) {
    *out << scene.name;
}

// A slide paused by Escape is the run's last screen to offer its menu
// ("Press M for menu"): the next Escape asks whether to abort.
const GoldenScene kGoldenScenes[] = {
    {"information", "start", {"A computer tool that graphically"}, {"information.png"}},
    {"main_menu", "start", {"Main Menu"}, {"main_menu.png"}},
    {"invalid_key", "start", {"That is not a valid key"}, {"invalid_key.png"}},
    {"exit_menu", "start", {"Exit Menu"}, {"exit_menu.png"}},
    {"windows_time", "windows_time", {"Space Bar"}, {"windows_time.png"}},
    {"readme_main_menu",
     "windows_time",
     {"Main Menu", false, "Space Bar"},
     {"../../docs/main_menu.png"}},
    {"windows_frequency", "windows_frequency", {"Space Bar"}, {"windows_frequency.png"}},
    {"slide_rookie_breakpoint", "rookie", {"Press R to Resume"}, {"slide_rookie_breakpoint.png"}},
    {"slide_rookie", "rookie", {"Press M for menu", kLast}, {"slide_rookie.png"}},
    {"slide_novice", "novice", {"Press M for menu", kLast}, {"slide_novice.png"}},
    {"slide_intermediate", "intermediate", {"Press M for menu", kLast}, {"slide_intermediate.png"}},
    {"slide_advanced", "advanced", {"Press M for menu", kLast}, {"slide_advanced.png"}},
    {"final_result", "final", {"and Final Result"}, {"final_result.png"}},
    {"slide_limits", "limits", {"Press M for menu", kLast}, {"slide_limits.png"}},
    // The look back as the space bar that ends it finds it.
    {"final_looking_back",
     "looking_back",
     {"Press R to Replay", kLast},
     {"final_looking_back.png"}},
    // The second guess judged: its line joins the first one's.
    {"slide_prediction", "predictions", {"guess 0.8 "}, {"slide_prediction.png"}},
    {"final_predictions", "predictions", {"and Final Result"}, {"final_predictions.png"}},
    {"define_menu", "define", {"Define Functions Menu"}, {"define_menu.png"}},
    {"move_or_swap_menu", "define", {"Move or Swap Menu"}, {"move_or_swap_menu.png"}},
    {"shape_impulse", "shapes", {"DEFINE IMPULSE"}, {"shape_impulse.png"}},
    {"shape_rectangle",
     "shapes",
     {"DEFINE RECTANGULAR PULSE"},
     {"shape_rectangle.png", "../../docs/define_rectangle.png"}},
    {"shape_triangle", "shapes", {"DEFINE TRIANGULAR PULSE"}, {"shape_triangle.png"}},
    {"shape_step", "shapes", {"DEFINE STEP"}, {"shape_step.png"}},
    {"shape_ramp", "shapes", {"DEFINE LINEAR RAMP"}, {"shape_ramp.png"}},
    {"shape_exponential", "shapes", {"DEFINE EXPONENTIAL FUNCTION"}, {"shape_exponential.png"}},
    {"shape_sinc", "shapes", {"DEFINE SINC MENU"}, {"shape_sinc.png"}},
    {"axis_frequency", "axis", {"f  (Frequency)"}, {"axis_frequency.png"}},
    {"editor_start", "editor", {"Drawing an Arbitrary Function For x(t)"}, {"editor_start.png"}},
    {"editor_impulse", "editor", {"Enter the area of the impulse"}, {"editor_impulse.png"}},
    // The cursor's read-out at t = -0.475, with the step of 8 pixels
    // before 3 makes it 3.
    {"editor_drawing", "editor", {"-0.475"}, {"editor_drawing.png", "../../docs/editor.png"}},
    {"file_menu", "editor", {"FILE OPERATIONS MENU"}, {"file_menu.png"}},
    {"file_sorry", "editor", {"Sorry, h(t) is defined"}, {"file_sorry.png"}},
};

// A run's snapshots: NNNN.png in dir, and the texts of each screen.
struct GoldenShots {
    std::string dir;
    std::string failure;                          // why the run gave no snapshots to look at
    std::vector<std::vector<std::string>> texts;  // [0] is 0001.txt's
};

std::string shot_name(int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "/%04d.%s", number, extension);
    return name;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    return lines;
}

// Each run once per test process, however many of its scenes are tested.
const GoldenShots& golden_shots(const std::string& run) {
    static std::map<std::string, GoldenShots> done;
    if (const auto it = done.find(run); it != done.end()) return it->second;
    GoldenShots& shots = done[run];
    const auto args = kGoldenRuns.find(run);
    if (args == kGoldenRuns.end()) {
        shots.failure = "no run is named " + run;
        return shots;
    }
    shots.dir = fwk_test::fresh_dir("golden-" + run);
    std::vector<std::string> command = {"--headless", "--snap", shots.dir, "--snap-text"};
    command.insert(command.end(), args->second.begin(), args->second.end());
    const auto r = run_program(command);
    if (r.status != 0) {
        shots.failure =
            "the run " + run + " ended with status " + std::to_string(r.status) + ": " + r.err;
        return shots;
    }
    for (int n = 1; std::filesystem::exists(shots.dir + shot_name(n, "png")); ++n) {
        if (!std::filesystem::exists(shots.dir + shot_name(n, "txt"))) {
            shots.failure = "snapshot " + shot_name(n, "png") + " of run " + run + " has no texts";
            return shots;
        }
        shots.texts.push_back(lines_of(fwk_test::slurp(shots.dir + shot_name(n, "txt"))));
    }
    return shots;
}

bool shows(const std::vector<std::string>& screen, const char* text) {
    return std::any_of(screen.begin(), screen.end(),
                       [&](const std::string& line) { return line.rfind(text, 0) == 0; });
}

// The snapshot's number, or 0 when no screen fits.
int locate(const std::vector<std::vector<std::string>>& texts, const Where& where) {
    size_t from = 0;
    if (where.after) {
        while (from < texts.size() && !shows(texts[from], where.after)) ++from;
        ++from;
    }
    int found = 0;
    for (size_t i = from; i < texts.size(); ++i) {
        if (!shows(texts[i], where.shows)) continue;
        found = static_cast<int>(i) + 1;
        if (!where.last) break;
    }
    return found;
}

class GoldenScreen : public testing::TestWithParam<GoldenScene> {};

TEST_P(GoldenScreen, MatchesItsReference) {
    const GoldenScene& scene = GetParam();
    const GoldenShots& shots = golden_shots(scene.run);
    ASSERT_TRUE(shots.failure.empty()) << shots.failure;
    const int number = locate(shots.texts, scene.where);
    ASSERT_NE(number, 0) << "no screen of the run " << scene.run << " shows a line beginning \""
                         << scene.where.shows << "\""
                         << (scene.where.after
                                 ? std::string(" after one showing \"") + scene.where.after + "\""
                                 : std::string())
                         << "; the texts of its " << shots.texts.size() << " screens are in "
                         << shots.dir << "/NNNN.txt";
    const std::string shot = shots.dir + shot_name(number, "png");
    const bool regenerate = std::getenv("FWK_REGENERATE_GOLDENS") != nullptr;
    for (const char* name : scene.pictures) {
        const std::string reference = std::string(FWK_GOLDEN_DIR) + "/" + name;
        if (regenerate) {
            std::filesystem::copy_file(shot, reference,
                                       std::filesystem::copy_options::overwrite_existing);
            continue;
        }
        const auto actual = load(shot);
        const auto expected = load(reference);
        ASSERT_FALSE(expected.empty()) << name << " missing: run make goldens";
        ASSERT_EQ(actual.size(), expected.size()) << shot;
        int differing = 0;
        for (size_t p = 0; p < actual.size(); ++p) differing += actual[p] != expected[p];
        if (differing == 0) continue;
        // The picture as drawn now, beside its reference, to look at both.
        const std::string beside = reference.substr(0, reference.size() - 4) + ".actual.png";
        std::filesystem::copy_file(shot, beside, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << name << ": " << differing << " pixels of " << shot
                      << " differ from the reference; the picture drawn now is " << beside;
    }
}

std::string scene_name(const testing::TestParamInfo<GoldenScene>& scene) {
    return scene.param.name;
}

INSTANTIATE_TEST_SUITE_P(Program, GoldenScreen, testing::ValuesIn(kGoldenScenes), scene_name);

}  // namespace
