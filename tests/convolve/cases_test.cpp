// --cases: the solution sheet against reviewed references, LaTeX, the exact
// convolution and the run's own numbers, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/records.h"
#include "convolve/cases_text.h"
#include "convolve/exact.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using fwk_test::run_program;

const std::string kRectTriangle = std::string(FWK_GOLDEN_DIR) + "/cases/rect_triangle.fwk";
const std::string kPulseExponential = std::string(FWK_EXAMPLES_DIR) + "/pulse_and_exponential.fwk";
const std::string kEcho = std::string(FWK_EXAMPLES_DIR) + "/triangle_and_echo.fwk";
const std::string kSinc = std::string(FWK_EXAMPLES_DIR) + "/sinc.fwk";

// x: 0.5 on (-1, 0], three vertices at t = 0 (0.5, -1, 0.25: two jumps), 0.25
// on (0, 1], impulses 2 at -0.5 and -1 at 0.25; h: a triangle on (0, 1] and
// impulses 0.5 at 0 and 0.75 and -3 at 1.5. Every impulse sits on the run's
// grid of 1/320.
const char* kMixed =
    "s,2,2\nv,-1,0\nv,-1,0.5\nv,0,0.5\nv,0,-1\nv,0,0.25\nv,1,0.25\nv,1,0\n"
    "i,-0.5,2\ni,0.25,-1\n"
    "s,1,1\nv,0,0\nv,0.5,1\nv,1,0\ni,0,0.5\ni,0.75,0.5\ni,1.5,-3\ns,0,0\n";

std::string write_file(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Runs --cases into dir/name with these arguments after it; the sheet's text.
std::string sheet(const std::string& dir, const std::string& name,
                  const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--cases", dir + "/" + name};
    all.insert(all.end(), args.begin(), args.end());
    const fwk_test::RunResult r = run_program(all);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return fwk_test::slurp(dir + "/" + name);
}

struct CsvSheet {
    std::vector<exact::piece> pieces;
    std::vector<exact::impulse> impulses;
};

CsvSheet parse_csv_sheet(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "t_from,t_to,c0,c1,c2,c3");
    CsvSheet s;
    bool impulses = false;
    while (std::getline(in, line)) {
        if (line == "impulse_t,area") {
            impulses = true;
            continue;
        }
        if (impulses) {
            exact::impulse i{};
            EXPECT_EQ(std::sscanf(line.c_str(), "%lf,%lf", &i.t, &i.area), 2) << line;
            s.impulses.push_back(i);
        } else {
            exact::piece p{};
            EXPECT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", &p.from, &p.to, &p.c[0],
                                  &p.c[1], &p.c[2], &p.c[3]),
                      6)
                << line;
            s.pieces.push_back(p);
        }
    }
    EXPECT_TRUE(impulses) << "no impulse header";
    return s;
}

double polynomial(const exact::piece& p, double t) {
    return p.c[0] + t * (p.c[1] + t * (p.c[2] + t * p.c[3]));
}

// x and h as the program holds them after reading these arguments.
void held_functions(const std::vector<std::string>& args, exact::function& x, exact::function& h) {
    fwk_test::start(args);
    auto to_exact = [](const fwk_function& f) {
        exact::function g;
        const std::vector<double> v = fwk_test::vertex_list(f), i = fwk_test::impulse_list(f);
        for (size_t k = 0; k + 1 < v.size(); k += 2) g.vertices.push_back({v[k], v[k + 1]});
        for (size_t k = 0; k + 1 < i.size(); k += 2) g.impulses.push_back({i[k], i[k + 1]});
        return g;
    };
    x = to_exact(st);
    h = to_exact(sl);
}

// No "nan" or "inf" as printf writes them (\infty, the integral's limit, aside).
bool finite_text(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    for (size_t at; (at = lower.find("\\infty")) != std::string::npos;) lower.erase(at, 6);
    return lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos;
}

// The sheets of rectangle * triangle, compared exactly with the reviewed
// references in tests/golden/cases/. FWK_REGENERATE_GOLDENS=1 (make goldens)
// writes them instead; read every one before committing it.
TEST(CasesSheet, GoldenSheetsOfRectangleAndTriangle) {
    const std::string dir = fwk_test::fresh_dir("cases-golden");
    const bool regenerate = std::getenv("FWK_REGENERATE_GOLDENS") != nullptr;
    for (const char* ext : {".md", ".tex", ".csv"}) {
        const std::string name = std::string("rect_triangle") + ext;
        const std::string text = sheet(dir, name, {kRectTriangle});
        const std::string reference = std::string(FWK_GOLDEN_DIR) + "/cases/" + name;
        if (regenerate) {
            std::ofstream(reference, std::ios::binary) << text;
            continue;
        }
        const std::string expected = fwk_test::slurp(reference);
        ASSERT_FALSE(expected.empty()) << name << " missing: run make goldens";
        if (text == expected) continue;
        const std::string beside = reference + ".actual";
        std::ofstream(beside, std::ios::binary) << text;
        ADD_FAILURE() << name << " differs from its reference; the sheet written now is " << beside;
    }
}

// The fragment compiles inside a minimal document, and no line runs past
// the page's edge.
TEST(CasesSheet, LatexCompiles) {
    if (std::system("command -v pdflatex >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdflatex is not installed (texlive-latex-base, "
                        "texlive-latex-recommended)";
    const std::string dir = fwk_test::fresh_dir("cases-latex");
    const std::string zero = write_file(dir, "zero.fwk", "s,1,1\nv,-1,0\nv,1,0\ns,0,0\n");
    const std::string mixed = write_file(dir, "mixed.fwk", kMixed);
    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"rectangle and triangle", {kRectTriangle}},
        {"impulses, jumps at one t, the frequency axis", {"-hf", mixed}},
        {"sampled exponential, long lists", {kPulseExponential}},
        {"zero everywhere", {zero}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string work = fwk_test::fresh_dir("cases-latex-doc");
        sheet(work, "sheet.tex", c.args);
        std::ofstream(work + "/doc.tex") << "\\documentclass{article}\n\\usepackage{amsmath}\n"
                                            "\\begin{document}\n\\input{sheet.tex}\n"
                                            "\\end{document}\n";
        const int status = std::system(("cd " + work +
                                        " && pdflatex -interaction=nonstopmode -halt-on-error "
                                        "doc.tex >/dev/null 2>&1 </dev/null")
                                           .c_str());
        EXPECT_EQ(status, 0) << fwk_test::slurp(work + "/doc.log");
        EXPECT_TRUE(fs::exists(work + "/doc.pdf"));
        EXPECT_EQ(fwk_test::slurp(work + "/doc.log").find("Overfull \\hbox"), std::string::npos);
    }
}

// A sampled curve makes a long sheet: its first line says so, with the
// number of pieces the sheet then lists.
TEST(CasesSheet, SampledCurvesSayHowManyPiecesTheyHave) {
    const std::string dir = fwk_test::fresh_dir("cases-sampled");
    const std::string md = sheet(dir, "pe.md", {kPulseExponential});
    size_t listed = 0;
    for (size_t at = md.find("## h\n"); (at = md.find("$: $h(t) = ", at)) != std::string::npos;
         ++at)
        ++listed;
    ASSERT_GT(listed, cases::kManyPieces);
    const std::string says = "$x$ has 1 piece, $h$ has " + std::to_string(listed) +
                             " pieces (the straight pieces between the samples the program holds)";
    EXPECT_EQ(md.substr(0, md.find('\n')), "# The convolution $y = x * h$, case by case: " + says);
    const std::string tex = sheet(dir, "pe.tex", {kPulseExponential});
    EXPECT_NE(tex.substr(0, tex.find('\n')).find(says), std::string::npos) << tex.substr(0, 200);
    // A small function's sheet says nothing of samples.
    EXPECT_EQ(sheet(dir, "rt.md", {kRectTriangle}).find("samples"), std::string::npos);
}

// Every number of the CSV reads back as the exact convolution's own, and
// the pieces give y where worked out from x and h directly.
TEST(CasesSheet, CsvIsTheExactConvolution) {
    const std::string dir = fwk_test::fresh_dir("cases-exact");
    const std::string mixed = write_file(dir, "mixed.fwk", kMixed);
    for (const std::string& file : {kRectTriangle, mixed, kPulseExponential, kEcho, kSinc}) {
        SCOPED_TRACE(file);
        const CsvSheet got = parse_csv_sheet(sheet(dir, "y.csv", {file}));
        exact::function x, h;
        held_functions({file}, x, h);
        exact::result y;
        ASSERT_TRUE(exact::convolve(x, h, y, 10000));
        ASSERT_FALSE(y.pieces.empty());
        ASSERT_EQ(got.pieces.size(), y.pieces.size());
        for (size_t k = 0; k < got.pieces.size(); ++k) {
            const exact::piece &p = got.pieces[k], &q = y.pieces[k];
            ASSERT_EQ(p.from, q.from);
            ASSERT_EQ(p.to, q.to);
            for (int i = 0; i < 4; ++i) ASSERT_EQ(p.c[i], q.c[i]) << "piece " << k;
            // Sums of sample times that differ by rounding alone leave pieces
            // an ulp or two wide, whose middle may fall on their left end.
            const double mid = 0.5 * (p.from + p.to);
            if (mid > p.from) {
                ASSERT_EQ(polynomial(p, mid), exact::value_at(y.pieces, mid));
            }
            ASSERT_NEAR(polynomial(p, mid), exact::y_at(x, h, mid), 1e-9) << "t = " << mid;
        }
        ASSERT_EQ(got.impulses.size(), y.impulses.size());
        for (size_t k = 0; k < got.impulses.size(); ++k) {
            EXPECT_EQ(got.impulses[k].t, y.impulses[k].t);
            EXPECT_EQ(got.impulses[k].area, y.impulses[k].area);
        }
    }
}

// The run sums samples of x(v) h(t - v) spaced D = 1/320 apart, times D:
// a rectangle rule. Give each sample the cell of width D around it; on a
// cell the sample differs from the product by at most the product's swing
// there, so the sum misses the integral by at most D times the product's
// total variation, V(x(v) h(t - v)) <= V(x) max|h| + max|x| V(h), jumps
// included. Taking V and max over the vertex lists only overstates them.
// Impulse terms the run takes exactly (these impulses lie on its grid);
// where an impulse meets a jump, y jumps there, and a sample on that t may
// take either side, its position being a sum of steps. So at every sample
// |run - y| <= D (V(x) max|h| + max|x| V(h)) for y from one side or the
// other, plus rounding.
TEST(CasesSheet, AgreesWithTheRunWithinItsSamplingError) {
    const std::string dir = fwk_test::fresh_dir("cases-run");
    const std::string mixed = write_file(dir, "mixed.fwk", kMixed);
    for (const std::string& file : {kRectTriangle, kPulseExponential, kEcho, mixed}) {
        SCOPED_TRACE(file);
        const CsvSheet cases = parse_csv_sheet(sheet(dir, "y.csv", {file}));
        ASSERT_EQ(run_program({"--csv", dir + "/run.csv", file}).status, 0);
        exact::function x, h;
        held_functions({file}, x, h);
        auto variation = [](const exact::function& f) {
            double v = 0, previous = 0;
            for (const exact::vertex& p : f.vertices) {
                v += std::fabs(p.value - previous);
                previous = p.value;
            }
            return v + std::fabs(previous);
        };
        auto largest = [](const exact::function& f) {
            double m = 0;
            for (const exact::vertex& p : f.vertices) m = std::max(m, std::fabs(p.value));
            return m;
        };
        const double bound = (variation(x) * largest(h) + largest(x) * variation(h)) / 320.0 + 1e-9;

        std::ifstream in(dir + "/run.csv");
        std::string line;
        std::getline(in, line);
        double worst = 0, highest = 0;
        size_t impulses = 0;
        while (std::getline(in, line)) {
            double t, y, area;
            ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &t, &y, &area), 3);
            const double left = exact::value_at(cases.pieces, t);
            const double right = exact::value_at(cases.pieces, t + 1e-9);
            worst = std::max(worst, std::min(std::fabs(y - left), std::fabs(y - right)));
            highest = std::max(highest, std::fabs(left));
            if (area == 0) continue;
            ++impulses;
            const auto it =
                std::find_if(cases.impulses.begin(), cases.impulses.end(),
                             [&](const exact::impulse& i) { return std::fabs(i.t - t) < 1e-6; });
            ASSERT_NE(it, cases.impulses.end()) << "t = " << t;
            EXPECT_NEAR(area, it->area, 1e-12);
        }
        EXPECT_EQ(impulses, cases.impulses.size());
        EXPECT_LE(worst, bound);
        // The bound is tight enough to catch a wrong sheet.
        EXPECT_GT(highest, 4 * bound);
    }
}

// -hf names the variable f; the CSV's numbers and header stay as they are.
// The last of -ht and -hf holds, as at start-up.
TEST(CasesSheet, TheFrequencyAxisNamesTheVariableF) {
    const std::string dir = fwk_test::fresh_dir("cases-axis");
    const std::string f = sheet(dir, "f.md", {"-hf", kRectTriangle});
    EXPECT_NE(f.find("$$y(f) = \\int_{-0.5}^{f + 0.5} 1 \\cdot (1 + 2(f - v))\\,dv = 1 + 2f + "
                     "f^2$$"),
              std::string::npos);
    for (const char* t : {"(t", "t)", "{t", "t}", "$t", "t^", "t +", "t -", "t \\le"})
        EXPECT_EQ(f.find(t), std::string::npos) << t;
    const std::string t = sheet(dir, "t.md", {"-HF", kRectTriangle, "-ht"});
    EXPECT_EQ(t, sheet(dir, "plain.md", {kRectTriangle}));
    EXPECT_EQ(sheet(dir, "f.csv", {"-hf", kRectTriangle}), sheet(dir, "t.csv", {kRectTriangle}));
}

TEST(CasesSheet, ImpulsesOfYAndTheirOrigins) {
    const std::string dir = fwk_test::fresh_dir("cases-impulses");
    const std::string md = sheet(dir, "m.md", {write_file(dir, "mixed.fwk", kMixed)});
    // -0.5 + 1.5 and 0.25 + 0.75 both give t = 1: 2 (-3) - 1 (0.5) = -6.5.
    EXPECT_NE(md.find("- $-6.5\\,\\delta(t - 1)$: $2 \\cdot (-3)$ (x at $t = -0.5$, h at $t = "
                      "1.5$), $-1 \\cdot 0.5$ (x at $t = 0.25$, h at $t = 0.75$)\n"),
              std::string::npos)
        << md;
    // The jumps at t = 0 leave one piece on each side.
    EXPECT_NE(md.find("- $-1 < t \\le 0$: $x(t) = 0.5$\n- $0 < t \\le 1$: $x(t) = 0.25$\n"),
              std::string::npos);
    // An impulse of x at -0.5 times h shifted there, and the piece of h it meets.
    EXPECT_NE(md.find("2\\,h(t + 0.5)"), std::string::npos);
    EXPECT_NE(md.find("with $h(t + 0.5) = 2(t + 0.5)$, $x(t) = 0.5$ and $x(t - 0.75) = 0.5$ "
                      "here."),
              std::string::npos);
}

// Numbers as the sheets print them.
TEST(CasesText, Numbers) {
    const struct {
        double v;
        const char* maths;
    } cases[] = {
        {0.5, "0.5"},
        {-0.25, "-0.25"},
        {1, "1"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {2.0 / 3, "0.666667"},
        {1e-7, "1 \\cdot 10^{-7}"},
        {-1.5e-5, "-1.5 \\cdot 10^{-5}"},
        {123456789, "1.23457 \\cdot 10^{8}"},
        {999999.5, "1 \\cdot 10^{6}"},
    };
    for (const auto& c : cases) EXPECT_EQ(cases::maths_number(c.v), c.maths) << c.v;
    for (double v : {0.1, 1.0 / 3, -2.5, 1e-300, 0.1 + 0.2, 1e300 * 1.7})
        EXPECT_EQ(std::strtod(cases::csv_number(v).c_str(), nullptr), v);
    EXPECT_EQ(cases::csv_number(0.1), "0.1");
    EXPECT_EQ(cases::csv_number(-0.0), "0");
}

// Functions at the edges of what a record holds: a sheet, never a crash,
// NaN or Inf.
TEST(CasesSheet, FunctionsAtTheRecordsLimits) {
    const std::string dir = fwk_test::fresh_dir("cases-limits");
    const std::string rect = "v,-0.5,0\nv,-0.5,1\nv,0.5,1\nv,0.5,0\n";

    // 0 everywhere: x's vertices all 0, h's 1300 vertices all at t = 0.
    std::string jumps = "s,1,1\n";
    for (int k = 0; k < 1300; ++k) jumps += "v,0," + std::to_string(k % 2 ? 1 : -1) + "\n";
    const std::string zero =
        write_file(dir, "zero.fwk", "s,2,2\nv,-1,0\nv,1,0\n" + jumps + "s,0,0\n");
    const std::string md = sheet(dir, "z.md", {zero});
    EXPECT_NE(md.find("$x(t) = 0$ for every $t$."), std::string::npos);
    EXPECT_NE(md.find("$h(t) = 0$ for every $t$."), std::string::npos);
    EXPECT_NE(md.find("$y(t) = 0$ for every $t$: "), std::string::npos);
    EXPECT_EQ(sheet(dir, "z.csv", {zero}), "t_from,t_to,c0,c1,c2,c3\nimpulse_t,area\n");

    // 1300 vertices in a zigzag (none on a line with its neighbours) with a
    // rectangle: y has about 2600 pieces.
    std::ostringstream zigzag;
    zigzag.precision(17);
    zigzag << "s,2,2\n";
    for (int k = 0; k < 1300; ++k)
        zigzag << "v," << -2 + 4.0 * k / 1299 << "," << (k % 2 ? 0.5 : -0.5) << "\n";
    zigzag << "s,1,1\n" << rect << "s,0,0\n";
    const std::string many = write_file(dir, "many.fwk", zigzag.str());
    for (const char* name : {"m.md", "m.tex", "m.csv"}) {
        const std::string text = sheet(dir, name, {many});
        EXPECT_TRUE(finite_text(text)) << name;
        EXPECT_GT(text.size(), 2600u * 20) << name;
    }
    EXPECT_GT(parse_csv_sheet(fwk_test::slurp(dir + "/m.csv")).pieces.size(), 2500u);

    // 100 impulses each on a grid of 0.04: sums meet, and the areas of y's
    // impulses add up to the product of the sums of x's and h's.
    std::ostringstream comb;
    comb.precision(17);
    double sum_x = 0, sum_h = 0;
    comb << "s,2,2\n";
    for (int k = 0; k < 100; ++k) {
        comb << "i," << -1.98 + 0.04 * k << "," << 0.01 * (k % 7 - 3) << "\n";
        sum_x += 0.01 * (k % 7 - 3);
    }
    comb << "s,1,1\n";
    for (int k = 0; k < 100; ++k) {
        comb << "i," << -1.98 + 0.04 * k << "," << 0.02 * (k % 5 + 1) << "\n";
        sum_h += 0.02 * (k % 5 + 1);
    }
    comb << "s,0,0\n";
    const std::string combs = write_file(dir, "comb.fwk", comb.str());
    const CsvSheet y = parse_csv_sheet(sheet(dir, "c.csv", {combs}));
    EXPECT_TRUE(y.pieces.empty());
    double total = 0;
    for (const exact::impulse& i : y.impulses) total += i.area;
    EXPECT_NEAR(total, sum_x * sum_h, 1e-12);
    EXPECT_GT(y.impulses.size(), 199u);
    EXPECT_TRUE(finite_text(sheet(dir, "c.md", {combs})));

    // Impulses of area 1e150: an impulse of y of -1e300, still finite.
    const std::string large =
        write_file(dir, "large.fwk",
                   "s,2,2\ni,0.5,1e150\ns,1,1\nv,-0.5,0\nv,0,1\nv,0.5,0\ni,-0.25,-1e150\ns,0,0\n");
    const std::string big = sheet(dir, "l.md", {large});
    EXPECT_TRUE(finite_text(big));
    EXPECT_NE(big.find("- $-1 \\cdot 10^{300}\\,\\delta(t - 0.25)$"), std::string::npos) << big;
    EXPECT_NE(big.find("1 \\cdot 10^{150}\\,h(t - 0.5)"), std::string::npos);
}

TEST(CasesSheet, FailuresLeaveTheFileAsItWas) {
    const std::string dir = fwk_test::fresh_dir("cases-fail");
    const std::string rect =
        write_file(dir, "rect.fwk", "s,1,1\nv,-0.5,0\nv,-0.5,1\nv,0.5,1\nv,0.5,0\ns,0,0\n");
    const std::string bad = write_file(dir, "bad.fwk", "s,1,1\nv,-0.5,0\nv,-0.7,1\ns,0,0\n");
    // Two 1300-vertex zigzags at unrelated t: over 1.6 million breakpoints.
    std::ostringstream two;
    two.precision(17);
    for (int f = 0; f < 2; ++f) {
        two << (f == 0 ? "s,2,2\n" : "s,1,1\n");
        for (int k = 0; k < 1300; ++k)
            two << "v," << -2 + (4.0 - f * 0.001) * k / 1299 << "," << (k % 2 ? 0.5 : -0.5) << "\n";
    }
    two << "s,0,0\n";
    const std::string too_many = write_file(dir, "two.fwk", two.str());
    // An area of 1e300 times a piece that rises by 1 over 1e-10: the sums
    // stay finite, the sheet's slope times area would not.
    const std::string steep =
        write_file(dir, "steep.fwk", "s,2,2\ni,0,1e300\ns,1,1\nv,0,0\nv,1e-10,1\nv,1,0\ns,0,0\n");
    const std::string huge =
        write_file(dir, "huge.fwk",
                   "s,2,2\ni,0,1e308\ni,0.5,1e308\ns,1,1\n" +
                       std::string("v,-0.5,0\nv,-0.5,1\nv,0.5,1\nv,0.5,0\n") + "s,0,0\n");
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"a file that does not open",
         {dir + "/missing.fwk"},
         "Faltwerk: cannot open " + dir + "/missing.fwk: No such file or directory\n"},
        {"a refused line", {bad}, "Faltwerk: " + bad + ": line 3 refused\n"},
        {"no function file", {"-mm"}, "Faltwerk: functions x and h are undefined\n"},
        {"impulse areas too large",
         {huge},
         "Faltwerk: the impulse areas of x and h are so large that the sums of the convolution "
         "would overflow\n"},
        {"more than 10000 pieces",
         {too_many},
         "Faltwerk: no sheet written: y would have more than 10000 pieces (x has 1299, h has "
         "1299), too many to read\n"},
        {"numbers that would not be finite",
         {steep},
         "Faltwerk: no sheet written: some of its numbers would be too large to be finite (a "
         "piece of x or h too steep, or an impulse area too large)\n"},
    };
    for (const char* ext : {".md", ".tex", ".csv"}) {
        const std::string out = dir + "/sheet" + ext;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ext);
            std::ofstream(out) << "earlier\n";
            std::vector<std::string> args = {"--cases", out};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const fwk_test::RunResult r = run_program(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, c.message);
            EXPECT_EQ(fwk_test::slurp(out), "earlier\n");
        }
    }

    // Places that cannot be written.
    fs::create_directory(dir + "/folder.md");
    fs::create_symlink("/dev/full", dir + "/full.md");
    const struct {
        std::string out, reason;
    } places[] = {
        {dir + "/no/such/folder/y.md", "No such file or directory"},
        {dir + "/folder.md", "Is a directory"},
        {dir + "/full.md", "No space left on device"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.out);
        const fwk_test::RunResult r = run_program({"--cases", p.out, rect});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Faltwerk: cannot write " + p.out + ": " + p.reason + "\n");
    }
    EXPECT_TRUE(fs::is_directory(dir + "/folder.md"));
    EXPECT_TRUE(fs::is_character_file(dir + "/full.md"));
    // Nothing left behind but what was there.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// Options that need a screen, a second output, or a name whose ending says
// no format: a bad command line (status 2), before any file is read.
TEST(CasesSheet, BadCommandLines) {
    const std::string dir = fwk_test::fresh_dir("cases-usage");
    const std::string rect =
        write_file(dir, "rect.fwk", "s,1,1\nv,-0.5,0\nv,-0.5,1\nv,0.5,1\nv,0.5,0\ns,0,0\n");
    const std::string keys = write_file(dir, "keys", "");
    const std::string out = dir + "/y.md";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--cases", out, "--keys", "q"},
         "--cases takes no --keys, --keys-file, --snap or --record"},
        {{"--cases", out, "--keys="}, "--cases takes no --keys, --keys-file, --snap or --record"},
        {{"--cases", out, "--keys-file", keys}, "--cases takes no --keys"},
        {{"--cases", out, "--headless", "--snap", dir}, "--cases takes no --keys"},
        {{"--cases", out, "--record", dir + "/r.gif"}, "--cases takes no --keys"},
        {{"--cases", out, "--csv", dir + "/y.csv"},
         "--cases and --csv write one file each: give only one of them"},
        {{"--cases", dir + "/y.txt"},
         "--cases needs a file name ending in .md, .tex or .csv, not " + dir + "/y.txt"},
        {{"--cases", "/dev/stdout"},
         "--cases needs a file name ending in .md, .tex or .csv, not /dev/stdout"},
        {{"--cases", dir + "/md"}, "--cases needs a file name ending in .md, .tex or .csv"},
        {{"--cases="}, "option --cases needs an output file"},
        {{"--cases"}, "option --cases needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::ofstream(out) << "earlier\n";
        std::vector<std::string> args = c.args;
        args.push_back(rect);
        if (c.args.size() == 1) args.pop_back();  // "--cases" with nothing after it
        const fwk_test::RunResult r = run_program(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("Faltwerk: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(fwk_test::slurp(out), "earlier\n");
    }
    EXPECT_FALSE(fs::exists(dir + "/y.csv"));
    EXPECT_FALSE(fs::exists(dir + "/y.txt"));
    // The ending in either case; --headless changes nothing.
    EXPECT_EQ(sheet(dir, "Y.MD", {"--headless", rect}), sheet(dir, "y.md", {rect}));
}

}  // namespace
