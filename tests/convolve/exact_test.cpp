#include "convolve/exact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using exact::function;
using exact::impulse;
using exact::piece;
using exact::result;
using exact::vertex;

using Vertices = std::vector<vertex>;
using Impulses = std::vector<impulse>;

// A function as the program holds it: its own vertices between the two at the
// ends of the range that every function carries.
function held(const Vertices& inner, const Impulses& impulses = {}) {
    Vertices v{{-2, 0}};
    v.insert(v.end(), inner.begin(), inner.end());
    v.push_back({2, 0});
    return {v, impulses};
}

const Vertices kRect = {{-0.5, 0}, {-0.5, 1}, {0.5, 1}, {0.5, 0}};
const Vertices kTriangle = {{-0.5, 0}, {0, 1}, {0.5, 0}};
const Vertices kStep = {{0, 0}, {0, 1}, {2, 1}};
const Vertices kRamp = {{0, 0}, {2, 1}};

// ---- The oracle: the model of a function and y worked out numerically ----

// The curve at t: the segment that begins before t and ends at or after it,
// so at a jump the one that ends there; 0 at the first vertex and outside.
double curve(const function& f, double t) {
    const Vertices& v = f.vertices;
    auto at =
        std::lower_bound(v.begin(), v.end(), t, [](const vertex& p, double u) { return p.t < u; });
    if (at == v.begin() || at == v.end()) return 0;
    const vertex& a = at[-1];
    const vertex& b = *at;
    return a.value + (b.value - a.value) * (t - a.t) / (b.t - a.t);
}

// The integral of x(v) h(t - v) over v. Between the breakpoints of the two
// factors the integrand is a quadratic, which three-point Gauss-Legendre
// integrates exactly; its nodes lie inside, clear of the jumps.
double integral(const function& x, const function& h, double t) {
    if (x.vertices.empty() || h.vertices.empty()) return 0;
    const double lo = std::max(x.vertices.front().t, t - h.vertices.back().t);
    const double hi = std::min(x.vertices.back().t, t - h.vertices.front().t);
    if (!(lo < hi)) return 0;
    std::vector<double> cuts{lo, hi};
    for (const vertex& p : x.vertices)
        if (lo < p.t && p.t < hi) cuts.push_back(p.t);
    for (const vertex& p : h.vertices)
        if (lo < t - p.t && t - p.t < hi) cuts.push_back(t - p.t);
    std::sort(cuts.begin(), cuts.end());
    const double node = std::sqrt(0.6);
    auto f = [&](double v) { return curve(x, v) * curve(h, t - v); };
    double sum = 0;
    for (size_t i = 1; i < cuts.size(); ++i) {
        const double mid = (cuts[i - 1] + cuts[i]) / 2, half = (cuts[i] - cuts[i - 1]) / 2;
        sum += half * (5 * f(mid - half * node) + 8 * f(mid) + 5 * f(mid + half * node)) / 9;
    }
    return sum;
}

// y's curve: the integral plus the impulses of each function sifting the other.
double oracle_y(const function& x, const function& h, double t) {
    double y = integral(x, h, t);
    for (const impulse& p : x.impulses) y += p.area * curve(h, t - p.t);
    for (const impulse& q : h.impulses) y += q.area * curve(x, t - q.t);
    return y;
}

Impulses oracle_impulses(const function& x, const function& h) {
    std::map<double, double> at;
    for (const impulse& p : x.impulses)
        for (const impulse& q : h.impulses) at[p.t + q.t] += p.area * q.area;
    Impulses out;
    for (const auto& [t, area] : at)
        if (area != 0) out.push_back({t, area});
    return out;
}

// The t of every vertex and impulse, ascending, each once.
std::vector<double> times(const function& f) {
    std::vector<double> out;
    for (const vertex& p : f.vertices) out.push_back(p.t);
    for (const impulse& p : f.impulses) out.push_back(p.t);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Whether t is where a vertex or impulse of x meets one of h: where y may
// bend or jump, and so where its left and right values can differ.
bool near_breakpoint(const function& x, const function& h, double t) {
    const std::vector<double> th = times(h);
    for (double a : times(x)) {
        auto at = std::lower_bound(th.begin(), th.end(), t - a - 1e-9);
        if (at != th.end() && *at <= t - a + 1e-9) return true;
    }
    return false;
}

// ---- Checks that report the first few faults instead of a flood ----

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

class Mismatches {
   public:
    void check(const char* what, double t, double got, double want, double tolerance) {
        if (std::abs(got - want) <= tolerance) return;  // NaN and Inf fail here too
        if (++count_ <= 5)
            text_ += std::string("\n  ") + what + " at t=" + num(t) + ": " + num(got) +
                     ", expected " + num(want);
    }
    std::string report() const {
        return count_ == 0 ? "" : std::to_string(count_) + " mismatches" + text_;
    }

   private:
    int count_ = 0;
    std::string text_;
};

// What a function does at t: how far its curve jumps, how much its slope
// changes, and the area of its impulses there.
struct change {
    double jump, kink, area;
};

change change_at(const function& f, double t) {
    const Vertices& v = f.vertices;
    auto by_t = [](const vertex& p, double u) { return p.t < u; };
    // The segments that end at t and that begin at it (or run through t).
    const size_t left = std::lower_bound(v.begin(), v.end(), t, by_t) - v.begin();
    const size_t right =
        std::upper_bound(v.begin(), v.end(), t, [](double u, const vertex& p) { return u < p.t; }) -
        v.begin();
    auto slope = [&](size_t j) {
        return j == 0 || j >= v.size() ? 0.0
                                       : (v[j].value - v[j - 1].value) / (v[j].t - v[j - 1].t);
    };
    auto value = [&](size_t j) {
        if (j == 0 || j >= v.size()) return 0.0;
        return v[j].t == t ? v[j].value : v[j - 1].t == t ? v[j - 1].value : curve(f, t);
    };
    change c{value(right) - value(left), slope(right) - slope(left), 0};
    for (const impulse& p : f.impulses)
        if (p.t == t) c.area += p.area;
    return c;
}

// Whether y's polynomial changes at t0. It does by what x and h do at every
// pair of times that meet there: a jump of one convolved with a jump of the
// other makes a ramp, with a kink a parabola, two kinks a cubic, and an
// impulse takes on the other's jump and kink. Each term's size tells a change
// from the rounding of terms that cancel.
bool y_changes_at(const function& x, const function& h, const std::vector<double>& tx,
                  const std::vector<double>& th, double t0) {
    double e[4] = {}, size[4] = {};
    auto add = [&](int k, double term) {
        e[k] += term;
        size[k] += std::abs(term);
    };
    for (double a : tx) {
        for (auto b = std::lower_bound(th.begin(), th.end(), t0 - a - 1e-12);
             b != th.end() && *b <= t0 - a + 1e-12; ++b) {
            const change cx = change_at(x, a), ch = change_at(h, *b);
            add(0, cx.area * ch.jump);
            add(0, ch.area * cx.jump);
            add(1, cx.area * ch.kink);
            add(1, ch.area * cx.kink);
            add(1, cx.jump * ch.jump);
            add(2, cx.jump * ch.kink / 2);
            add(2, cx.kink * ch.jump / 2);
            add(3, cx.kink * ch.kink / 6);
        }
    }
    for (int k = 0; k < 4; ++k)
        if (std::abs(e[k]) > 1e-12 * size[k]) return true;
    return false;
}

bool is_zero(const piece& p) {
    return std::all_of(std::begin(p.c), std::end(p.c), [](double c) { return c == 0; });
}

std::string show(const piece& p) {
    return "(" + num(p.from) + ", " + num(p.to) + "] {" + num(p.c[0]) + ", " + num(p.c[1]) + ", " +
           num(p.c[2]) + ", " + num(p.c[3]) + "}";
}

// What is wrong with the shape of y, or "" when nothing is: pieces ascending,
// adjacent, finite, merged, and within the reach of the terms; impulses
// ascending, none of area 0.
std::string shape_fault(const result& y, const function& x, const function& h) {
    const std::vector<double> tx = times(x), th = times(h);
    const auto& p = y.pieces;
    for (size_t i = 0; i < p.size(); ++i) {
        if (!(p[i].from < p[i].to))
            return "piece " + std::to_string(i) + " is empty: " + show(p[i]);
        for (double c : p[i].c)
            if (!std::isfinite(c))
                return "piece " + std::to_string(i) + " not finite: " + show(p[i]);
        if (tx.empty() || th.empty() || p[i].from < tx.front() + th.front() - 1e-12 ||
            p[i].to > tx.back() + th.back() + 1e-12)
            return "piece " + std::to_string(i) + " beyond every term: " + show(p[i]);
        if (i == 0) continue;
        if (p[i].from != p[i - 1].to)
            return "pieces " + std::to_string(i - 1) + " and " + std::to_string(i) +
                   " not adjacent: " + show(p[i - 1]) + " " + show(p[i]);
        if (!y_changes_at(x, h, tx, th, p[i].from))
            return "pieces " + std::to_string(i - 1) + " and " + std::to_string(i) +
                   " not merged: " + show(p[i - 1]) + " " + show(p[i]);
    }
    for (size_t i = 0; i < y.impulses.size(); ++i) {
        if (y.impulses[i].area == 0) return "impulse of area 0 at " + num(y.impulses[i].t);
        if (i > 0 && !(y.impulses[i - 1].t < y.impulses[i].t))
            return "impulses not ascending at " + num(y.impulses[i].t);
    }
    return "";
}

// The pieces with any 0 pieces at either end left off: whether y's list
// starts where a term of 0 begins or where y leaves 0 is the module's choice.
std::vector<piece> trimmed(std::vector<piece> p) {
    while (!p.empty() && is_zero(p.back())) p.pop_back();
    auto first = std::find_if(p.begin(), p.end(), [](const piece& q) { return !is_zero(q); });
    p.erase(p.begin(), first);
    return p;
}

std::string pieces_fault(const std::vector<piece>& got, const std::vector<piece>& want) {
    std::string all;
    for (const piece& p : got) all += "\n  " + show(p);
    if (got.size() != want.size())
        return std::to_string(got.size()) + " pieces, expected " + std::to_string(want.size()) +
               ":" + all;
    for (size_t i = 0; i < got.size(); ++i) {
        bool ok = std::abs(got[i].from - want[i].from) < 1e-12 &&
                  std::abs(got[i].to - want[i].to) < 1e-12;
        for (int k = 0; k < 4; ++k) ok = ok && std::abs(got[i].c[k] - want[i].c[k]) < 1e-9;
        if (!ok) return "piece " + std::to_string(i) + " expected " + show(want[i]) + ":" + all;
    }
    return "";
}

std::string impulses_fault(const Impulses& got, const Impulses& want, double tolerance = 1e-12) {
    std::string all;
    for (const impulse& p : got) all += " (" + num(p.t) + ", " + num(p.area) + ")";
    bool ok = got.size() == want.size();
    for (size_t i = 0; ok && i < got.size(); ++i)
        ok = std::abs(got[i].t - want[i].t) < 1e-12 &&
             std::abs(got[i].area - want[i].area) <=
                 tolerance * std::max(1.0, std::abs(want[i].area));
    return ok ? "" : "impulses:" + all;
}

// Convolves into a result that holds leftovers, as a reused one would.
bool convolve_into_used(const function& x, const function& h, result& y, std::size_t max_pieces) {
    y.pieces = {{-9, -8, {1, 2, 3, 4}}};
    y.impulses = {{-9, 5}};
    return exact::convolve(x, h, y, max_pieces);
}

// t over the whole reach of y and beyond; the odd spacing misses the
// breakpoints of the closed forms.
std::vector<double> grid() {
    std::vector<double> t;
    for (int k = 0; k < 1000; ++k) t.push_back(-4.4 + 0.0089 * (k + 0.37));
    return t;
}

// ---- Closed forms ----

double triangle(double t) {
    return std::max(0.0, 1 - 2 * std::abs(t));
}
// The integral of the triangle from -0.5 to u.
double triangle_area(double u) {
    if (u <= -0.5) return 0;
    if (u <= 0) return (u + 0.5) * (u + 0.5);
    if (u <= 0.5) return 0.5 - (0.5 - u) * (0.5 - u);
    return 0.5;
}
// The cubic B-spline: four unit boxes convolved.
double bspline(double s) {
    s = std::abs(s);
    if (s <= 1) return 2.0 / 3 - s * s + s * s * s / 2;
    if (s <= 2) return (2 - s) * (2 - s) * (2 - s) / 6;
    return 0;
}
// The integral of the ramp t / 2 (0 < t <= 2) from 0 to u.
double ramp_area(double u) {
    return u <= 0 ? 0 : u <= 2 ? u * u / 4 : 1;
}
// A function with a jump and a first vertex that is not 0.
const Vertices kJumpy = {{-1, 0.5}, {0, 1}, {0, -0.5}, {0.5, 0.25}};
double jumpy(double t) {
    if (-1 < t && t <= 0) return 1 + 0.5 * t;
    if (0 < t && t <= 0.5) return -0.5 + 1.5 * t;
    return 0;
}

struct Textbook {
    const char* name;
    function x, h;
    std::function<double(double)> y;           // y's curve, continuous from the left
    std::optional<std::vector<piece>> pieces;  // the non-zero pieces, where written out
    Impulses impulses;
};

std::vector<Textbook> textbook() {
    const function echo{{}, {{0, 1}, {0.8, 0.5}}};
    const auto echo_y = [](double t) { return triangle(t) + 0.5 * triangle(t - 0.8); };
    const std::vector<piece> echo_pieces = {{-0.5, 0, {1, 2, 0, 0}},
                                            {0, 0.3, {1, -2, 0, 0}},
                                            {0.3, 0.5, {0.7, -1, 0, 0}},
                                            {0.5, 0.8, {-0.3, 1, 0, 0}},
                                            {0.8, 1.3, {1.3, -1, 0, 0}}};
    const std::vector<piece> rect_rect = {{-1, 0, {1, 1, 0, 0}}, {0, 1, {1, -1, 0, 0}}};
    const function impulse_pairs{{}, {{-0.5, 2}, {0.25, 3}}};
    return {
        {"rect * rect is the triangle",
         {kRect, {}},
         {kRect, {}},
         [](double t) { return std::max(0.0, 1 - std::abs(t)); },
         rect_rect,
         {}},
        {"rect * rect as the program holds them",
         held(kRect),
         held(kRect),
         [](double t) { return std::max(0.0, 1 - std::abs(t)); },
         rect_rect,
         {}},
        {"rect * triangle",
         {kRect, {}},
         held(kTriangle),
         [](double t) { return triangle_area(t + 0.5) - triangle_area(t - 0.5); },
         std::vector<piece>{{-1, -0.5, {1, 2, 1, 0}},  // (t + 1)^2
                            {-0.5, 0.5, {0.5, 0, -1, 0}},
                            {0.5, 1, {1, -2, 1, 0}}},
         {}},
        {"triangle * triangle is the cubic B-spline",
         held(kTriangle),
         {kTriangle, {}},
         [](double t) { return 0.5 * bspline(2 * t); },
         std::nullopt,
         {}},
        {"step * ramp",
         held(kStep),
         held(kRamp),
         [](double t) {
             return t <= 0 ? 0 : t <= 2 ? t * t / 4 : t <= 4 ? t - t * t / 4 : 0;
         },
         std::vector<piece>{{0, 2, {0, 0, 0.25, 0}}, {2, 4, {0, 1, -0.25, 0}}},
         {}},
        // The vertex in line with its neighbours bends nothing: no piece ends
        // at 0.25 or 1.25.
        {"rect * ramp with a vertex in line",
         held(kRect),
         held({{0, 0}, {0.75, 0.375}, {2, 1}}),
         [](double t) { return ramp_area(t + 0.5) - ramp_area(t - 0.5); },
         std::vector<piece>{{-0.5, 0.5, {0.0625, 0.25, 0.25, 0}},
                            {0.5, 1.5, {0, 0.5, 0, 0}},
                            {1.5, 2.5, {0.9375, 0.25, -0.25, 0}}},
         {}},
        {"impulse of x * a function with a jump",
         {{}, {{0.25, -1.5}}},
         {kJumpy, {}},
         [](double t) { return -1.5 * jumpy(t - 0.25); },
         std::vector<piece>{{-0.75, 0.25, {-1.3125, -0.75, 0, 0}},
                            {0.25, 0.75, {1.3125, -2.25, 0, 0}}},
         {}},
        {"a function with a jump * impulse of h",
         {kJumpy, {}},
         held({}, {{-0.5, 2}}),
         [](double t) { return 2 * jumpy(t + 0.5); },
         std::vector<piece>{{-1.5, -0.5, {2.5, 1, 0, 0}}, {-0.5, 0, {0.5, 3, 0, 0}}},
         {}},
        {"impulses * impulses: pairs at one t add, products of 0 vanish",
         impulse_pairs,
         {{}, {{0, 0.5}, {0.75, -1}, {1.5, 0}}},
         [](double) { return 0.0; },
         std::vector<piece>{},
         {{-0.5, 1}, {0.25, -0.5}, {1, -3}}},
        {"impulses * impulses: pairs that cancel vanish",
         {{}, {{0, 1}, {0.5, 2}}},
         {{}, {{0, 1}, {0.5, -2}}},
         [](double) { return 0.0; },
         std::vector<piece>{},
         {{0, 1}, {1, -4}}},
        {"echo", held(kTriangle), echo, echo_y, echo_pieces, {}},
        {"echo, h held with its end vertices",
         held(kTriangle),
         held({}, echo.impulses),
         echo_y,
         echo_pieces,
         {}},
    };
}

TEST(ExactTextbook, ConvolutionsMatchTheirClosedForms) {
    for (const Textbook& c : textbook()) {
        SCOPED_TRACE(c.name);
        result y;
        ASSERT_TRUE(convolve_into_used(c.x, c.h, y, 100000));
        EXPECT_EQ(shape_fault(y, c.x, c.h), "");
        Mismatches m;
        for (double t : grid()) {
            const double want = c.y(t);
            m.check("y_at", t, exact::y_at(c.x, c.h, t), want, 1e-9);
            m.check("value_at", t, exact::value_at(y.pieces, t), want, 1e-9);
            // The oracle of the random tests must answer these too.
            m.check("oracle", t, oracle_y(c.x, c.h, t), want, 1e-12);
        }
        EXPECT_EQ(m.report(), "");
        if (c.pieces) {
            EXPECT_EQ(pieces_fault(trimmed(y.pieces), *c.pieces), "");
        }
        EXPECT_EQ(impulses_fault(y.impulses, c.impulses), "");
    }
}

// At a jump y takes the value from the left, as each function does; the
// impulses carry the jumps of one function into y unchanged.
TEST(ExactTextbook, ContinuousFromTheLeft) {
    // 0.5 up to a jump at 0 through 0.9 down to -0.7; its first vertex is not 0.
    const function jumps{{{-1, 0.5}, {0, 0.5}, {0, 0.9}, {0, -0.7}, {1, -0.7}}, {}};
    const function twice{{}, {{0.5, 2}}};
    const double after = 1.0 / 1024;
    struct Case {
        const char* name;
        const function &x, &h;
        double t, want;
    } cases[] = {
        {"at the jumps, the segment that ends there", twice, jumps, 0.5, 1.0},
        {"just after them, the last segment", twice, jumps, 0.5 + after, -1.4},
        {"at the first vertex, 0", twice, jumps, -0.5, 0.0},
        {"just after the first vertex", twice, jumps, -0.5 + after, 1.0},
        {"at the last vertex", twice, jumps, 1.5, -1.4},
        {"just after the last vertex", twice, jumps, 1.5 + after, 0.0},
        {"impulse of h: at the jumps", jumps, twice, 0.5, 1.0},
        {"impulse of h: just after them", jumps, twice, 0.5 + after, -1.4},
        {"impulse of h: at the first vertex", jumps, twice, -0.5, 0.0},
        {"impulse of h: at the last vertex", jumps, twice, 1.5, -1.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result y;
        ASSERT_TRUE(convolve_into_used(c.x, c.h, y, 1000));
        EXPECT_NEAR(exact::y_at(c.x, c.h, c.t), c.want, 1e-12);
        EXPECT_NEAR(exact::value_at(y.pieces, c.t), c.want, 1e-12);
    }
}

// ---- The oracle on random functions ----

// A random function with what trips up a convolution: jumps (several at one
// t among them), stretches of 0, vertices at the ends of the range, a first
// vertex that is not 0, impulses on vertices and impulses of area 0.
function random_function(std::mt19937& rng, int most_vertices) {
    std::uniform_real_distribution<double> unit(0, 1);
    auto chance = [&](double p) { return unit(rng) < p; };
    auto within = [&](double a, double b) { return a + (b - a) * unit(rng); };
    function f;
    const int n = std::uniform_int_distribution<int>(0, most_vertices)(rng);
    std::vector<double> ts;
    for (int i = 0; i < n; ++i)
        ts.push_back(chance(0.05) ? (chance(0.5) ? -2.0 : 2.0) : within(-2, 2));
    std::sort(ts.begin(), ts.end());
    int zeros = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && chance(0.2)) ts[i] = ts[i - 1];
        if (zeros == 0 && chance(0.15)) zeros = std::uniform_int_distribution<int>(2, 4)(rng);
        f.vertices.push_back({ts[i], zeros > 0 ? 0.0 : within(-1, 1)});
        if (zeros > 0) --zeros;
    }
    const int k = std::uniform_int_distribution<int>(0, 3)(rng);
    for (int i = 0; i < k; ++i) {
        const double t = n > 0 && chance(0.3) ? ts[rng() % n] : within(-2, 2);
        f.impulses.push_back({t, chance(0.1) ? 0.0 : within(-2, 2)});
    }
    std::sort(f.impulses.begin(), f.impulses.end(),
              [](const impulse& a, const impulse& b) { return a.t < b.t; });
    return f;
}

TEST(ExactOracle, RandomFunctionsAgreeWithNumericalIntegration) {
    std::uniform_real_distribution<double> anywhere(-4.5, 4.5);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const function x = random_function(rng, 12);
        const function h = random_function(rng, 12);
        result y;
        ASSERT_TRUE(convolve_into_used(x, h, y, 1u << 20));
        EXPECT_EQ(shape_fault(y, x, h), "");
        EXPECT_EQ(impulses_fault(y.impulses, oracle_impulses(x, h)), "");
        Mismatches m;
        for (int i = 0; i < 30; ++i) {
            const double t = anywhere(rng);
            if (near_breakpoint(x, h, t)) continue;
            const double want = oracle_y(x, h, t);
            m.check("y_at", t, exact::y_at(x, h, t), want, 1e-9);
            m.check("value_at", t, exact::value_at(y.pieces, t), want, 1e-9);
        }
        EXPECT_EQ(m.report(), "");
    }
}

// ---- The pieces ----

TEST(ExactPieces, RefusesWhenThereWouldBeTooManyPiecesBeforeMerging) {
    // rect * triangle breaks at -1, -0.5, 0, 0.5 and 1: four pieces, of which
    // the middle two carry the same parabola and merge into one.
    const function rect{kRect, {}}, tri{kTriangle, {}};
    // With impulses at 0 the breakpoints stay, and y gains an impulse.
    const function rect_impulse{kRect, {{0, 2}}}, tri_impulse{kTriangle, {{0, 3}}};
    const function impulse_x{{}, {{0, 2}}}, impulse_h{{}, {{0.5, 3}}};
    struct Case {
        const char* name;
        const function &x, &h;
        std::size_t max_pieces;
        bool done;
        std::size_t pieces, impulses;
    } cases[] = {
        {"rect * triangle, room for one", rect, tri, 1, false, 0, 0},
        {"rect * triangle, room for the three merged pieces only", rect, tri, 3, false, 0, 0},
        {"rect * triangle, room for the four", rect, tri, 4, true, 3, 0},
        {"with impulses, refused", rect_impulse, tri_impulse, 3, false, 0, 0},
        {"with impulses, done", rect_impulse, tri_impulse, 4, true, 4, 1},
        {"impulses alone need no room", impulse_x, impulse_h, 0, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result y;
        EXPECT_EQ(convolve_into_used(c.x, c.h, y, c.max_pieces), c.done);
        EXPECT_EQ(y.pieces.size(), c.pieces);
        EXPECT_EQ(y.impulses.size(), c.impulses);
    }
}

// ---- The limits of the integral ----

TEST(ExactLimits, OverlapOfTheExtents) {
    const function rect{kRect, {}};
    const function no_function{};
    struct Case {
        const char* name;
        function x, h;
        double t;
        bool overlap;
        double lower, upper;
    } cases[] = {
        {"rect * rect inside", rect, rect, 0.3, true, -0.2, 0.5},
        {"rect * rect where the overlap starts", rect, rect, -1, true, -0.5, -0.5},
        {"rect * rect where it ends", rect, rect, 1, true, 0.5, 0.5},
        {"rect * rect just before it starts", rect, rect, -1.001, false, 0, 0},
        {"far away", rect, rect, 3.5, false, 0, 0},
        {"the end vertices widen nothing", held(kRect), held(kRect), 0.3, true, -0.2, 0.5},
        {"the end vertices widen nothing, far away", held(kRect), held(kRect), -1.5, false, 0, 0},
        {"h turned round", rect, {{{0, 0}, {0, 1}, {1, 0.5}, {1, 0}}, {}}, 0.2, true, -0.5, 0.2},
        {"x rising", {kRamp, {}}, rect, 0.25, true, 0, 0.75},
        {"0 before the curve rises is no extent", held({{-1, 0}, {0, 0}, {0.5, 1}, {1, 0}}), rect,
         -0.25, true, 0, 0.25},
        {"a first vertex that is not 0", {{{0, 1}, {1, 1}}, {}}, rect, -0.3, true, 0, 0.2},
        {"0 everywhere", held({{-1, 0}, {0, 0}, {1, 0}}), rect, 0, false, 0, 0},
        {"no function", no_function, rect, 0, false, 0, 0},
        {"no function for h", rect, no_function, 0, false, 0, 0},
        {"a single vertex", {{{0.2, 0.7}}, {}}, rect, 0, false, 0, 0},
        {"jumps with no width", {{{0.5, 0}, {0.5, 1}, {0.5, 0}}, {}}, rect, 0.5, false, 0, 0},
        {"an impulse alone", {{}, {{0.3, 2}}}, rect, 0.5, true, 0.3, 0.3},
        {"an impulse widens the extent", {kRect, {{1.5, -1}}}, rect, 1.8, true, 1.3, 1.5},
        {"an impulse of area 0 does not", {kRect, {{1.5, 0}}}, rect, 1.8, false, 0, 0},
        {"an impulse of h", rect, {{}, {{-1, 1}}}, -0.7, true, 0.3, 0.3},
        {"an impulse of h, no overlap", rect, {{}, {{-1, 1}}}, 0, false, 0, 0},
        // The extent runs from the first non-zero t to the last, gaps and all.
        {"the extent spans a gap",
         {{{-1, 0}, {-1, 1}, {-0.5, 1}, {-0.5, 0}, {0.5, 0}, {0.5, 1}, {1, 1}, {1, 0}}, {}},
         {{}, {{0, 1}}},
         0,
         true,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const exact::limits l = exact::integral_limits(c.x, c.h, c.t);
        EXPECT_EQ(l.overlap, c.overlap);
        if (c.overlap && l.overlap) {
            EXPECT_NEAR(l.lower, c.lower, 1e-12);
            EXPECT_NEAR(l.upper, c.upper, 1e-12);
        }
    }
}

// ---- Input at the program's limits ----

// As many vertices as a function can hold, with jumps, none of value 0.
function busy(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> t(-1.9, 1.9), size(0.1, 1);
    std::vector<double> ts(1300);
    for (double& u : ts) u = t(rng);
    std::sort(ts.begin(), ts.end());
    function f;
    for (size_t i = 0; i < ts.size(); ++i) {
        if (i % 7 == 6) ts[i] = ts[i - 1];
        f.vertices.push_back({ts[i], (rng() % 2 ? 1 : -1) * size(rng)});
    }
    return f;
}

TEST(ExactLimitsOfTheProgram, ThirteenHundredVertices) {
    const function x = busy(1), h = busy(2);
    Mismatches m;
    for (double t : {-3.71, -2.23, -0.93, 0.051, 1.37, 3.13}) {
        if (near_breakpoint(x, h, t)) continue;
        m.check("y_at", t, exact::y_at(x, h, t), oracle_y(x, h, t), 1e-9);
    }
    EXPECT_EQ(m.report(), "");

    const double t = 0.051;
    const exact::limits l = exact::integral_limits(x, h, t);
    EXPECT_TRUE(l.overlap);
    EXPECT_DOUBLE_EQ(l.lower, std::max(x.vertices.front().t, t - h.vertices.back().t));
    EXPECT_DOUBLE_EQ(l.upper, std::min(x.vertices.back().t, t - h.vertices.front().t));

    // Two such functions make about 1.7 million pieces: refused.
    result y;
    EXPECT_FALSE(convolve_into_used(x, h, y, 10000));
    EXPECT_TRUE(y.pieces.empty());
    EXPECT_TRUE(y.impulses.empty());

    // One of them with a rect makes a few thousand.
    const function rect{kRect, {}};
    ASSERT_TRUE(convolve_into_used(x, rect, y, 10000));
    EXPECT_EQ(shape_fault(y, x, rect), "");
    Mismatches mr;
    for (int k = 0; k < 200; ++k) {
        const double u = -2.6 + 0.0261 * (k + 0.37);
        if (near_breakpoint(x, rect, u)) continue;
        mr.check("value_at", u, exact::value_at(y.pieces, u), oracle_y(x, rect, u), 1e-9);
    }
    EXPECT_EQ(mr.report(), "");
}

TEST(ExactLimitsOfTheProgram, HundredImpulsesEach) {
    // On a grid of 1/32, so that many pairs land on the same t and some cancel.
    function x{kTriangle, {}}, h{kRect, {}};
    for (int k = 0; k < 100; ++k) {
        x.impulses.push_back({-99.0 / 64 + k / 32.0, ((37 * k) % 9 - 4) * 0.25});
        h.impulses.push_back({-99.0 / 64 + k / 32.0, ((5 * k) % 7 - 3) * 0.5});
    }
    result y;
    ASSERT_TRUE(convolve_into_used(x, h, y, 1u << 20));
    EXPECT_EQ(shape_fault(y, x, h), "");
    const Impulses want = oracle_impulses(x, h);
    EXPECT_LT(want.size(), 199u);  // some sums cancelled: the case this is for
    EXPECT_EQ(impulses_fault(y.impulses, want), "");

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> anywhere(-4.2, 4.2);
    Mismatches m;
    for (int i = 0; i < 100; ++i) {
        const double t = anywhere(rng);
        if (near_breakpoint(x, h, t)) continue;
        const double want_y = oracle_y(x, h, t);
        m.check("y_at", t, exact::y_at(x, h, t), want_y, 1e-9);
        m.check("value_at", t, exact::value_at(y.pieces, t), want_y, 1e-9);
    }
    EXPECT_EQ(m.report(), "");
}

TEST(ExactLimitsOfTheProgram, AwkwardFunctionsAgreeWithTheOracle) {
    const function several_jumps{{{-1, 0}, {0, 0.5}, {0, -1}, {0, 1}, {0, -0.25}, {1, 0}}, {}};
    const function jumps_at_the_ends{{{-2, 0}, {-2, 1}, {2, 1}, {2, -1}}, {{-2, 1}, {2, -1}}};
    const function first_not_zero{{{-0.75, 1}, {0.25, -0.5}}, {{0.25, 0.5}}};
    const function no_width{{{0.5, 0}, {0.5, 1}, {0.5, -1}, {0.5, 0}}, {}};
    const function rect = held(kRect);
    struct Case {
        const char* name;
        const function &x, &h;
    } cases[] = {
        {"several jumps at one t * rect", several_jumps, rect},
        {"several jumps at one t, squared", several_jumps, several_jumps},
        {"jumps at both ends of the range", jumps_at_the_ends, jumps_at_the_ends},
        {"a first vertex that is not 0", first_not_zero, several_jumps},
        {"jumps with no width * rect", no_width, rect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result y;
        ASSERT_TRUE(convolve_into_used(c.x, c.h, y, 100000));
        EXPECT_EQ(shape_fault(y, c.x, c.h), "");
        Mismatches m;
        for (double t : grid()) {
            if (near_breakpoint(c.x, c.h, t)) continue;
            const double want = oracle_y(c.x, c.h, t);
            m.check("y_at", t, exact::y_at(c.x, c.h, t), want, 1e-9);
            m.check("value_at", t, exact::value_at(y.pieces, t), want, 1e-9);
        }
        EXPECT_EQ(m.report(), "");
    }
}

TEST(ExactLimitsOfTheProgram, HugeImpulseAreasStayFinite) {
    struct Case {
        const char* name;
        function x, h;
        std::optional<Impulses> impulses;  // when y's impulses are in range
    } cases[] = {
        {"areas of 1e150: y's impulse is 1e300", held(kTriangle, {{0.5, 1e150}}),
         held(kRect, {{-0.25, -1e150}}), Impulses{{0.25, -1e300}}},
        // y's impulse is beyond any double; its curve is not.
        {"areas of 1e200", {kRect, {{0, 1e200}}}, {kTriangle, {{0.5, 1e200}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double scale = c.x.impulses[0].area;
        result y;
        ASSERT_TRUE(convolve_into_used(c.x, c.h, y, 100000));
        EXPECT_EQ(shape_fault(y, c.x, c.h), "");
        if (c.impulses) {
            EXPECT_EQ(impulses_fault(y.impulses, *c.impulses), "");
        }
        Mismatches m;
        for (double t : grid()) {
            if (near_breakpoint(c.x, c.h, t)) continue;
            const double want = oracle_y(c.x, c.h, t);
            m.check("y_at", t, exact::y_at(c.x, c.h, t), want, 1e-12 * scale);
            m.check("value_at", t, exact::value_at(y.pieces, t), want, 1e-12 * scale);
        }
        EXPECT_EQ(m.report(), "");
    }
}

TEST(ExactLimitsOfTheProgram, EmptyAndDegenerateFunctions) {
    const function nothing{}, rect{kRect, {}}, impulses_only{{}, {{0.5, 2}, {1, -1}}};
    const function single{{{0.2, 0.7}}, {}}, no_width{{{0.5, 0}, {0.5, 1}, {0.5, 0}}, {}};
    struct Case {
        const char* name;
        const function &x, &h;
    } cases[] = {
        {"nothing * rect", nothing, rect},
        {"rect * nothing", rect, nothing},
        {"nothing * nothing", nothing, nothing},
        {"impulses * nothing", impulses_only, nothing},
        {"nothing * impulses", nothing, impulses_only},
        {"a single vertex * rect", single, rect},
        {"jumps with no width * rect", no_width, rect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result y;
        ASSERT_TRUE(convolve_into_used(c.x, c.h, y, 100));
        EXPECT_EQ(shape_fault(y, c.x, c.h), "");
        EXPECT_TRUE(trimmed(y.pieces).empty());
        EXPECT_TRUE(y.impulses.empty());
        Mismatches m;
        for (double t : {-3.0, -0.5, 0.0, 0.3, 0.5, 0.7, 1.0, 1.5, 2.5}) {
            m.check("y_at", t, exact::y_at(c.x, c.h, t), 0, 1e-12);
            m.check("value_at", t, exact::value_at(y.pieces, t), 0, 1e-12);
        }
        EXPECT_EQ(m.report(), "");
        EXPECT_FALSE(exact::integral_limits(c.x, c.h, 0.5).overlap);
    }
}

// The terms of y at a t, as a solution sheet writes them: for two pulses on
// -0.5 ... 0.5 while h enters x (-1 < t < 0) one integral from -0.5 to
// t + 0.5 of 1 times 1; with x a triangle and h an echo, two impulses of h
// each times x shifted.
TEST(ExactTerms, NameTheIntegralsAndTheShiftedCopies) {
    const exact::function pulse{{{-0.5, 0}, {-0.5, 1}, {0.5, 1}, {0.5, 0}}, {}};
    const exact::terms entering = exact::terms_at(pulse, pulse, -0.4);
    ASSERT_EQ(entering.integrals.size(), 1u);
    const exact::integral_term& g = entering.integrals[0];
    EXPECT_EQ(g.lower.offset, -0.5);
    EXPECT_FALSE(g.lower.with_t);
    EXPECT_EQ(g.upper.offset, 0.5);
    EXPECT_TRUE(g.upper.with_t);
    EXPECT_EQ(g.x0, 1.0);
    EXPECT_EQ(g.x1, 0.0);
    EXPECT_EQ(g.h0, 1.0);
    EXPECT_EQ(g.h1, 0.0);
    EXPECT_TRUE(entering.shifted.empty());
    // Leaving (0 < t < 1): from t - 0.5 to 0.5.
    const exact::terms leaving = exact::terms_at(pulse, pulse, 0.4);
    ASSERT_EQ(leaving.integrals.size(), 1u);
    EXPECT_TRUE(leaving.integrals[0].lower.with_t);
    EXPECT_EQ(leaving.integrals[0].lower.offset, -0.5);
    EXPECT_FALSE(leaving.integrals[0].upper.with_t);
    EXPECT_EQ(leaving.integrals[0].upper.offset, 0.5);

    const exact::function triangle{{{-0.5, 0}, {0, 1}, {0.5, 0}}, {}};
    const exact::function echo{{}, {{0, 1}, {0.8, 0.5}}};
    const exact::terms both = exact::terms_at(triangle, echo, 0.4);
    EXPECT_TRUE(both.integrals.empty());
    ASSERT_EQ(both.shifted.size(), 2u);
    // 1 x(t - 0): the falling side of the triangle, 1 - 2u.
    EXPECT_FALSE(both.shifted[0].impulse_of_x);
    EXPECT_EQ(both.shifted[0].at, 0.0);
    EXPECT_EQ(both.shifted[0].area, 1.0);
    EXPECT_DOUBLE_EQ(both.shifted[0].s0, 1.0);
    EXPECT_DOUBLE_EQ(both.shifted[0].s1, -2.0);
    // 0.5 x(t - 0.8): at t = 0.4 the rising side, 1 + 2u.
    EXPECT_EQ(both.shifted[1].at, 0.8);
    EXPECT_EQ(both.shifted[1].area, 0.5);
    EXPECT_DOUBLE_EQ(both.shifted[1].s0, 1.0);
    EXPECT_DOUBLE_EQ(both.shifted[1].s1, 2.0);
}

// Extreme inputs that once lost part of y without a word: a product too
// large for a polynomial's coefficients keeps its piece (it is not taken for
// rounding and dropped); a segment narrower than rounding is a jump, not a
// NaN; sums of breakpoints that differ only by rounding leave no slivers.
TEST(ExactExtremes, NothingOfYIsLostWithoutAWord) {
    const exact::function huge{{}, {{0, 1e300}}};
    const exact::function steep{{{0, 0}, {1e-10, 1}, {1, 0}}, {}};
    exact::result y;
    ASSERT_TRUE(exact::convolve(huge, steep, y, 100));
    ASSERT_FALSE(y.pieces.empty());
    EXPECT_EQ(y.pieces.front().from, 0.0);
    EXPECT_EQ(y.pieces.front().to, 1e-10);
    EXPECT_TRUE(std::isfinite(exact::y_at(huge, steep, 5e-11)));

    const exact::function narrow{{{0, 0}, {5e-324, 1}, {1, 1}, {1, 0}}, {}};
    const exact::function unit{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}};
    ASSERT_TRUE(exact::convolve(narrow, unit, y, 100));
    EXPECT_NEAR(exact::value_at(y.pieces, 0.5), 0.5, 1e-12);
    EXPECT_NEAR(exact::y_at(narrow, unit, 1.0), 1.0, 1e-12);
    EXPECT_NEAR(exact::value_at(y.pieces, 1.5), 0.5, 1e-12);

    // Vertices every 0.01 (as sampled curves have them): sums such as
    // 0.07 + 0.01 and 0.03 + 0.05 round differently.
    exact::function grid;
    for (int k = -100; k <= 100; ++k) grid.vertices.push_back({k * 0.01, std::sin(0.37 * k) * 0.9});
    ASSERT_TRUE(exact::convolve(grid, grid, y, 100000));
    for (const exact::piece& p : y.pieces) EXPECT_GT(p.to - p.from, 1e-9) << p.from;
    EXPECT_LE(y.pieces.size(), 400u);
}

}  // namespace
