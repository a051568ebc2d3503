// --csv against convolutions worked out in closed form, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using fwk_test::run_program;

constexpr double kDelta = 1.0 / 320;

struct Row {
    double t, y, area;
};

std::string write_file(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

std::vector<Row> read_csv(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "t,y,impulse_area");
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        Row r{};
        EXPECT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &r.t, &r.y, &r.area), 3) << line;
        rows.push_back(r);
    }
    return rows;
}

// Runs the export of these files and returns its rows.
std::vector<Row> export_rows(const std::string& dir, const std::vector<std::string>& files) {
    const std::string out = dir + "/y.csv";
    std::vector<std::string> args = {"--csv", out};
    args.insert(args.end(), files.begin(), files.end());
    const fwk_test::RunResult r = run_program(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(out + ".tmp"));
    return read_csv(out);
}

void expect_curve(const std::vector<Row>& rows, const std::function<double(double)>& y,
                  double tolerance) {
    ASSERT_EQ(rows.size(), 2561u);
    for (size_t n = 0; n < rows.size(); ++n) {
        ASSERT_NEAR(rows[n].t, -4 + n * kDelta, 1e-8);
        ASSERT_NEAR(rows[n].y, y(rows[n].t), tolerance) << "t = " << rows[n].t;
    }
}

const char* kRect =  // 1 for -0.5 < t <= 0.5
    "s,1,1\nv,-0.5,0\nv,-0.5,1\nv,0.5,1\nv,0.5,0\ns,0,0\n";

class Csv : public ::testing::Test {
   protected:
    std::string dir = fwk_test::fresh_dir("csv");
};

TEST_F(Csv, RectangleWithItselfIsTheTriangle) {
    const auto rows = export_rows(dir, {write_file(dir, "rect.fwk", kRect)});
    // The rectangle rule misses a sample or two at the ends of the overlap.
    expect_curve(
        rows, [](double t) { return std::fabs(t) < 1 ? 1 - std::fabs(t) : 0.0; }, 2 * kDelta);
    for (const Row& r : rows) ASSERT_EQ(r.area, 0.0);
}

TEST_F(Csv, ExponentialWithARectangle) {
    // x = e^(-2t) for 0 < t <= 2 (vertices every 1/64: the straight pieces
    // differ from the curve by under 2e-4), h = 1 for 0 < t <= 0.5.
    std::ostringstream x;
    x << "s,2,2\nv,0,0\n";
    for (int i = 0; i <= 128; ++i) x << "v," << i / 64.0 << "," << std::exp(-2 * i / 64.0) << "\n";
    x << "s,1,1\nv,0,0\nv,0,1\nv,0.5,1\nv,0.5,0\ns,0,0\n";
    const auto rows = export_rows(dir, {write_file(dir, "pair.fwk", x.str())});
    // y(t) = integral of x over (t - 0.5, t], x cut off after t = 2.
    auto integral = [](double a, double b) {  // of e^(-2v) over [a, b] within [0, 2]
        a = std::clamp(a, 0.0, 2.0);
        b = std::clamp(b, 0.0, 2.0);
        return b > a ? (std::exp(-2 * a) - std::exp(-2 * b)) / 2 : 0.0;
    };
    expect_curve(
        rows, [&](double t) { return integral(t - 0.5, t); }, 2 * kDelta);
}

// A function whose list starts or ends away from 0 is 0 outside its list:
// its result is the same as with those edges written out, and a flat top of
// 0.5 from -1 to 1 with a pulse of 1 from -0.5 to 0.5 peaks at 0.5.
TEST_F(Csv, EndsAwayFromZeroKeepTheirMeaning) {
    const std::string pulse = "v,-0.5,0\nv,-0.5,1\nv,0.5,1\nv,0.5,0\n";
    const struct {
        const char* open;     // as a user may write it
        const char* written;  // the same function with its edges written out
    } cases[] = {
        {"v,-1,0.5\nv,0,0.5\nv,1,0.5\n", "v,-1,0\nv,-1,0.5\nv,0,0.5\nv,1,0.5\nv,1,0\n"},
        {"v,-0.5,-0.8\nv,0,0.2\nv,0.5,0\n", "v,-0.5,0\nv,-0.5,-0.8\nv,0,0.2\nv,0.5,0\n"},
        {"v,-1.5,0\nv,0,0.3\nv,1.2,0.9\n", "v,-1.5,0\nv,0,0.3\nv,1.2,0.9\nv,1.2,0\n"},
    };
    for (const auto& c : cases) {
        const auto open = export_rows(
            dir, {write_file(dir, "open.fwk",
                             std::string("s,2,2\n") + c.open + "s,1,1\n" + pulse + "s,0,0\n")});
        const auto written = export_rows(
            dir, {write_file(dir, "written.fwk",
                             std::string("s,2,2\n") + c.written + "s,1,1\n" + pulse + "s,0,0\n")});
        ASSERT_EQ(open.size(), written.size()) << c.open;
        for (size_t n = 0; n < open.size(); ++n)
            ASSERT_EQ(open[n].y, written[n].y) << c.open << " t = " << open[n].t;
    }
    double peak = 0;
    for (const Row& r : export_rows(dir, {write_file(dir, "flat.fwk",
                                                     std::string("s,2,2\n") + cases[0].open +
                                                         "s,1,1\n" + pulse + "s,0,0\n")}))
        peak = std::max(peak, r.y);
    EXPECT_NEAR(peak, 0.5, 0.01);
}

TEST_F(Csv, AnImpulseShiftsAndScalesTheOtherFunctionExactly) {
    // x = 0.5 δ(t - 0.25), h a triangle of height 0.8 on [-0.5, 0.5].
    const std::string file = write_file(
        dir, "shift.fwk", "s,2,2\ni,0.25,0.5\ns,1,1\nv,-0.5,0\nv,0,0.8\nv,0.5,0\ns,0,0\n");
    const auto rows = export_rows(dir, {file});
    expect_curve(
        rows,
        [](double t) {
            return std::fabs(t - 0.25) < 0.5 ? 0.5 * 0.8 * (1 - 2 * std::fabs(t - 0.25)) : 0.0;
        },
        1e-8);
    for (const Row& r : rows) ASSERT_EQ(r.area, 0.0);
}

TEST_F(Csv, TwoImpulsesGiveOneImpulseOfTheProductAreaAtTheSumOfTheirTimes) {
    const std::string both =
        write_file(dir, "both.fwk", "s,2,2\ni,0.25,0.5\ns,1,1\ni,-0.75,-0.6\ns,0,0\n");
    // Options among the files are skipped, as at start-up.
    const auto rows = export_rows(dir, {"-hf", both});
    int impulses = 0;
    for (const Row& r : rows) {
        ASSERT_EQ(r.y, 0.0);
        if (r.area != 0) {
            ++impulses;
            EXPECT_NEAR(r.t, -0.5, 1e-9);
            EXPECT_NEAR(r.area, -0.3, 1e-12);
        }
    }
    EXPECT_EQ(impulses, 1);
}

TEST_F(Csv, AFunctionWithAHundredImpulsesIsConvolved) {
    // 100 impulses of 0.01 every 0.04 from t = -1.98; h = 1 on (-0.5, 0.5]:
    // y(t) is 0.01 per impulse within a unit-wide window, 0.25 around t = 0.
    std::ostringstream x;
    x << "s,2,2\n";
    for (int k = 0; k < 100; ++k) x << "i," << -1.98 + 0.04 * k << ",0.01\n";
    x << "s,1,1\nv,-0.5,0\nv,-0.5,1\nv,0.5,1\nv,0.5,0\ns,0,0\n";
    const auto rows = export_rows(dir, {write_file(dir, "comb.fwk", x.str())});
    ASSERT_EQ(rows.size(), 2561u);
    EXPECT_NEAR(rows[1280].y, 0.25, 1e-9);  // t = 0
    EXPECT_NEAR(rows[static_cast<size_t>(1.5 * 320)].y, 0.0,
                1e-12);  // t = -2.5: no impulse within reach
}

TEST_F(Csv, FailuresLeaveTheOutputAsItWas) {
    const std::string good = write_file(dir, "rect.fwk", kRect);
    const std::string bad = write_file(dir, "bad.fwk", "s,1,1\nv,-0.5,0\nv,-0.7,1\ns,0,0\n");
    const std::string bad_name = write_file(dir, "bad\nline 1 refused.fwk", fwk_test::slurp(bad));
    const std::string out = dir + "/y.csv";
    const std::string folder = dir + "/shapes.fwk";
    std::filesystem::create_directory(folder);
    // Two finite areas whose sum over the pulse would overflow.
    const std::string huge = write_file(
        dir, "huge.fwk",
        "s,2,2\ni,0,1e308\ni,0.5,1e308\ns,1,1\nv,-0.5,0\nv,-0.5,1\nv,0.5,1\nv,0.5,0\ns,0,0\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"a file that does not open",
         {good, dir + "/missing.fwk"},
         "Faltwerk: cannot open " + dir + "/missing.fwk: No such file or directory\n"},
        // The name as tried, with the extension the reader adds.
        {"a name without extension",
         {dir + "/missing"},
         "Faltwerk: cannot open " + dir + "/missing.fwk: No such file or directory\n"},
        {"a folder", {folder}, "Faltwerk: cannot open " + folder + ": Is a directory\n"},
        {"a refused line", {bad}, "Faltwerk: " + bad + ": line 3 refused\n"},
        // Names are shown with their control bytes escaped, never raw.
        {"a name with control bytes",
         {dir + "/no\x1b[2J\nsuch"},
         "Faltwerk: cannot open " + dir + "/no\\x1B[2J\\x0Asuch.fwk: No such file or directory\n"},
        {"a refused line in a file named with a line break",
         {bad_name},
         "Faltwerk: " + dir + "/bad\\x0Aline 1 refused.fwk: line 3 refused\n"},
        {"no function file", {"-mm"}, "Faltwerk: functions x and h are undefined\n"},
        {"impulse areas too large",
         {huge},
         "Faltwerk: the impulse areas of x and h are so large that the sums of the convolution "
         "would overflow\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(out) << "earlier\n";
        std::vector<std::string> args = {"--csv", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const fwk_test::RunResult r = run_program(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        std::ifstream in(out);
        std::string kept;
        std::getline(in, kept);
        EXPECT_EQ(kept, "earlier");
        EXPECT_FALSE(fs::exists(out + ".tmp"));
    }

    fs::remove(out);
    const fwk_test::RunResult r = run_program({"--csv", dir + "/no/such/folder/y.csv", good});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Faltwerk: cannot write " + dir +
                         "/no/such/folder/y.csv: No such file or directory\n");
    const fwk_test::RunResult raw = run_program({"--csv", dir + "/\x1b]0;x\a/y.csv", good});
    EXPECT_EQ(raw.status, 1);
    EXPECT_EQ(raw.err, "Faltwerk: cannot write " + dir +
                           "/\\x1B]0;x\\x07/y.csv: No such file or directory\n");
}

// The output replaces a file whole, leaves other files alone, and is written
// straight into a device, which stays one.
TEST_F(Csv, OutputIsReplacedSafely) {
    const std::string good = write_file(dir, "rect.fwk", kRect);
    const std::string out = dir + "/y.csv";
    std::ofstream(out) << "earlier\n";
    std::ofstream(out + ".tmp") << "someone else's\n";
    fs::permissions(out, fs::perms(0640));
    ASSERT_EQ(run_program({"--csv", out, good}).status, 0);
    EXPECT_EQ(read_csv(out).size(), 4u * 640 + 1);
    EXPECT_EQ(fs::status(out).permissions(), fs::perms(0640));
    std::ifstream other(out + ".tmp");
    std::string line;
    std::getline(other, line);
    EXPECT_EQ(line, "someone else's");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);

    const fwk_test::RunResult r = run_program({"--csv", "/dev/null", good});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (fs::exists("/dev/full")) {
        const fwk_test::RunResult full = run_program({"--csv", "/dev/full", good});
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "Faltwerk: cannot write /dev/full: No space left on device\n");
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

// Keys, even none at all, belong to a run the export never makes.
TEST_F(Csv, OptionsThatNeedAScreenAreRefused) {
    const std::string good = write_file(dir, "rect.fwk", kRect);
    const std::string no_keys = write_file(dir, "no-keys", "");
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--keys", "q"}, std::vector<std::string>{"--keys", ""},
          std::vector<std::string>{"--keys=", "--headless"},
          std::vector<std::string>{"--keys-file", no_keys},
          std::vector<std::string>{"--headless", "--snap", dir}}) {
        std::vector<std::string> args = {"--csv", dir + "/y.csv", good};
        args.insert(args.end(), extra.begin(), extra.end());
        const fwk_test::RunResult r = run_program(args);
        EXPECT_EQ(r.status, 2) << extra[0];
        EXPECT_NE(r.err.find("--csv takes no --keys, --keys-file, --snap or --record"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(dir + "/y.csv"));
    }
    const fwk_test::RunResult missing = run_program({"--csv"});
    EXPECT_EQ(missing.status, 2);
}

}  // namespace
