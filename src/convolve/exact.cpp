#include "convolve/exact.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace exact {
namespace {

// Two t closer than this, relative to their size (at least 1), differ by
// rounding alone: a few units in the last place of the numbers they were
// summed from.
constexpr double kRounding = 8 * std::numeric_limits<double>::epsilon();

// A polynomial in t of degree at most 3.
struct poly {
    double c[4] = {0, 0, 0, 0};
};

poly constant(double a) {
    poly p;
    p.c[0] = a;
    return p;
}

// a + b t
poly linear(double a, double b) {
    poly p;
    p.c[0] = a;
    p.c[1] = b;
    return p;
}

poly operator+(const poly& a, const poly& b) {
    poly p;
    for (int i = 0; i < 4; ++i) p.c[i] = a.c[i] + b.c[i];
    return p;
}

poly operator-(const poly& a, const poly& b) {
    poly p;
    for (int i = 0; i < 4; ++i) p.c[i] = a.c[i] - b.c[i];
    return p;
}

poly operator*(double k, const poly& a) {
    poly p;
    for (int i = 0; i < 4; ++i) p.c[i] = k * a.c[i];
    return p;
}

// The product; every product formed here stays within degree 3.
poly operator*(const poly& a, const poly& b) {
    poly p;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; i + j < 4; ++j) p.c[i + j] += a.c[i] * b.c[j];
    return p;
}

double eval(const double* c, double t) {
    return ((c[3] * t + c[2]) * t + c[1]) * t + c[0];
}

// A stretch a < v < b on which a function is s0 + s1 v.
struct piece_of_curve {
    double a, b;
    double s0, s1;
    double at(double v) const { return s0 + s1 * v; }
};

// The segments of the curve that are not 0 everywhere; jumps have no width
// and give none.
std::vector<piece_of_curve> segments_of(const function& f) {
    std::vector<piece_of_curve> s;
    for (std::size_t k = 0; k + 1 < f.vertices.size(); ++k) {
        const vertex& p = f.vertices[k];
        const vertex& q = f.vertices[k + 1];
        if (!(p.t < q.t) || (p.value == 0 && q.value == 0)) continue;
        // A segment as narrow as rounding is a jump, as breakpoints that
        // close are one (see breakpoints).
        if (q.t - p.t <= kRounding * std::max({1.0, std::fabs(p.t), std::fabs(q.t)})) continue;
        const double slope = (q.value - p.value) / (q.t - p.t);
        if (!std::isfinite(slope) || !std::isfinite(p.value - slope * p.t)) continue;
        s.push_back({p.t, q.t, p.value - slope * p.t, slope});
    }
    return s;
}

// The integral over v of (x0 + x1 v)(h0 + h1 (t - v)) from lower(t) to
// upper(t), each a + b t, as a polynomial in t.
poly integral(const piece_of_curve& x, const piece_of_curve& h, const poly& lower,
              const poly& upper) {
    // The integrand is k0 + k1 v + k2 v^2 with coefficients in t.
    const poly q = linear(h.s0, h.s1);  // h0 + h1 t
    const poly k0 = x.s0 * q;
    const poly k1 = x.s1 * q - constant(x.s0 * h.s1);
    const double k2 = -x.s1 * h.s1;
    auto antiderivative = [&](const poly& v) {
        const poly v2 = v * v;
        return k0 * v + 0.5 * (k1 * v2) + (k2 / 3.0) * (v2 * v);
    };
    return antiderivative(upper) - antiderivative(lower);
}

// Calls each(x's segment, h's segment, lower, upper) for every pair of
// segments whose product is non-zero on a stretch of v at this t, in
// ascending v: the integral's limits there are lower < upper.
template <typename Each>
void overlapping_pairs(const std::vector<piece_of_curve>& xs, const std::vector<piece_of_curve>& hs,
                       double t, Each each) {
    // x's segments ascend in v; h's, seen as h(t - v), descend. Walk both,
    // always leaving behind the segment that ends first in v.
    std::size_t i = 0;
    std::size_t j = hs.size();
    while (i < xs.size() && j > 0) {
        const piece_of_curve& a = xs[i];
        const piece_of_curve& b = hs[j - 1];
        const double lower = std::max(a.a, t - b.b), upper = std::min(a.b, t - b.a);
        if (lower < upper) each(a, b, lower, upper);
        if (a.b < t - b.a)
            ++i;
        else
            --j;
    }
}

// The segment of s that holds u (a < u <= b), or null.
const piece_of_curve* segment_at(const std::vector<piece_of_curve>& s, double u) {
    const auto it = std::lower_bound(s.begin(), s.end(), u,
                                     [](const piece_of_curve& g, double v) { return g.b < v; });
    if (it == s.end() || !(it->a < u)) return nullptr;
    return &*it;
}

// The distinct sums of an end of a segment of one list and an end of a
// segment of the other (or an impulse's t), ascending: every t at which a
// term of y can begin or end. Stops early (false) past limit values.
bool breakpoints(const std::vector<double>& x_ends, const std::vector<double>& h_ends,
                 std::size_t limit, std::vector<double>& cuts) {
    cuts.clear();
    for (double a : x_ends) {
        for (double b : h_ends) cuts.push_back(a + b);
        // Sorting now and then keeps a busy pair from filling memory.
        if (cuts.size() > 4 * limit + 4 * h_ends.size()) {
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            if (cuts.size() > limit) return false;
        }
    }
    std::sort(cuts.begin(), cuts.end());
    // Sums that are equal in real numbers may be rounded a few units of the
    // last place of their terms apart: such a sliver is no piece of y.
    double largest = 0.0;
    for (const std::vector<double>* ends : {&x_ends, &h_ends})
        if (!ends->empty()) largest += std::max(std::fabs(ends->front()), std::fabs(ends->back()));
    const double sliver = kRounding * std::max(1.0, largest);
    cuts.erase(
        std::unique(cuts.begin(), cuts.end(), [&](double a, double b) { return b - a <= sliver; }),
        cuts.end());
    return cuts.size() <= limit;
}

std::vector<double> ends_of(const std::vector<piece_of_curve>& s,
                            const std::vector<impulse>& impulses) {
    std::vector<double> e;
    for (const piece_of_curve& g : s) {
        e.push_back(g.a);
        e.push_back(g.b);
    }
    for (const impulse& i : impulses)
        if (i.area != 0) e.push_back(i.t);
    std::sort(e.begin(), e.end());
    e.erase(std::unique(e.begin(), e.end()), e.end());
    return e;
}

// The smallest and largest t at which a function is not 0; false when it is
// 0 everywhere.
bool extent(const function& f, double& from, double& to) {
    bool any = false;
    auto take = [&](double a, double b) {
        from = any ? std::min(from, a) : a;
        to = any ? std::max(to, b) : b;
        any = true;
    };
    for (const piece_of_curve& s : segments_of(f)) take(s.a, s.b);
    for (const impulse& i : f.impulses)
        if (i.area != 0) take(i.t, i.t);
    return any;
}

bool is_zero(const double* c) {
    return c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0;
}

bool same_polynomial(const double* a, const double* b) {
    double scale = 1.0;
    for (int i = 0; i < 4; ++i) scale = std::max({scale, std::fabs(a[i]), std::fabs(b[i])});
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-12 * scale) && a[i] != b[i]) return false;
    return std::isfinite(scale) || std::equal(a, a + 4, b);
}

poly bound_poly(const bound& b) {
    return linear(b.offset, b.with_t ? 1.0 : 0.0);
}

poly polynomial(const integral_term& g) {
    return integral(piece_of_curve{0, 0, g.x0, g.x1}, piece_of_curve{0, 0, g.h0, g.h1},
                    bound_poly(g.lower), bound_poly(g.upper));
}

terms terms_at(const std::vector<piece_of_curve>& xs, const std::vector<piece_of_curve>& hs,
               const std::vector<impulse>& x_impulses, const std::vector<impulse>& h_impulses,
               double t) {
    terms found;
    overlapping_pairs(
        xs, hs, t, [&](const piece_of_curve& a, const piece_of_curve& b, double, double) {
            const bound lower = a.a >= t - b.b ? bound{a.a, false} : bound{-b.b, true};
            const bound upper = a.b <= t - b.a ? bound{a.b, false} : bound{-b.a, true};
            found.integrals.push_back({lower, upper, a.s0, a.s1, b.s0, b.s1});
        });
    auto shifted = [&](const std::vector<impulse>& impulses,
                       const std::vector<piece_of_curve>& other, bool of_x) {
        for (const impulse& i : impulses)
            if (const piece_of_curve* s = i.area != 0 ? segment_at(other, t - i.t) : nullptr)
                found.shifted.push_back({of_x, i.t, i.area, s->s0, s->s1});
    };
    shifted(x_impulses, hs, true);
    shifted(h_impulses, xs, false);
    return found;
}

}  // namespace

std::vector<segment> segments(const function& f) {
    std::vector<segment> s;
    for (const piece_of_curve& g : segments_of(f)) s.push_back({g.a, g.b, g.s0, g.s1});
    return s;
}

bool breakpoints(const function& x, const function& h, std::size_t limit,
                 std::vector<double>& cuts) {
    return breakpoints(ends_of(segments_of(x), x.impulses), ends_of(segments_of(h), h.impulses),
                       limit, cuts);
}

terms terms_at(const function& x, const function& h, double t) {
    return terms_at(segments_of(x), segments_of(h), x.impulses, h.impulses, t);
}

bool convolve(const function& x, const function& h, result& y, std::size_t max_pieces) {
    y = result{};
    const std::vector<piece_of_curve> xs = segments_of(x), hs = segments_of(h);
    // An impulse shifts the other function's segments, so it counts among
    // the ends; where two impulses meet, the cut is only one too many.
    std::vector<double> cuts;
    if (!breakpoints(ends_of(xs, x.impulses), ends_of(hs, h.impulses), max_pieces + 1, cuts))
        return false;

    // Between two breakpoints every term keeps its form: found at the middle
    // of the stretch, each gives one polynomial in t.
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double from = cuts[k], to = cuts[k + 1], t = 0.5 * (from + to);
        poly sum;
        double scale = 0.0;
        auto add = [&](const poly& p) {
            sum = sum + p;
            for (double c : p.c) scale = std::max(scale, std::fabs(c));
        };
        const terms here = terms_at(xs, hs, x.impulses, h.impulses, t);
        for (const integral_term& g : here.integrals) add(polynomial(g));
        for (const shifted_term& g : here.shifted)
            add(linear(g.area * (g.s0 - g.s1 * g.at), g.area * g.s1));
        // What is left of terms that cancel is rounding, not y; a sum that
        // overflowed stays as it is.
        if (std::isfinite(scale))
            for (double& c : sum.c)
                if (std::fabs(c) <= 1e-13 * scale) c = 0.0;
        const piece p{from, to, {sum.c[0], sum.c[1], sum.c[2], sum.c[3]}};
        if (!y.pieces.empty() && same_polynomial(y.pieces.back().c, p.c))
            y.pieces.back().to = to;
        else
            y.pieces.push_back(p);
    }
    // y is 0 outside its pieces: zero pieces at either end say nothing.
    while (!y.pieces.empty() && is_zero(y.pieces.back().c)) y.pieces.pop_back();
    while (!y.pieces.empty() && is_zero(y.pieces.front().c)) y.pieces.erase(y.pieces.begin());

    std::map<double, double> at;
    for (const impulse& i : x.impulses)
        for (const impulse& j : h.impulses) at[i.t + j.t] += i.area * j.area;
    for (const auto& [t, area] : at)
        if (area != 0) y.impulses.push_back({t, area});
    return true;
}

double y_at(const function& x, const function& h, double t) {
    const std::vector<piece_of_curve> xs = segments_of(x), hs = segments_of(h);
    double y = 0.0;
    overlapping_pairs(
        xs, hs, t,
        [&](const piece_of_curve& a, const piece_of_curve& b, double lower, double upper) {
            // The product of two linear functions is quadratic: Simpson's rule
            // is exact for it.
            const double mid = 0.5 * (lower + upper);
            y += (upper - lower) / 6.0 *
                 (a.at(lower) * b.at(t - lower) + 4.0 * a.at(mid) * b.at(t - mid) +
                  a.at(upper) * b.at(t - upper));
        });
    for (const impulse& p : x.impulses)
        if (const piece_of_curve* s = p.area != 0 ? segment_at(hs, t - p.t) : nullptr)
            y += p.area * s->at(t - p.t);
    for (const impulse& q : h.impulses)
        if (const piece_of_curve* s = q.area != 0 ? segment_at(xs, t - q.t) : nullptr)
            y += q.area * s->at(t - q.t);
    return y;
}

double value_at(const std::vector<piece>& pieces, double t) {
    const auto it = std::lower_bound(pieces.begin(), pieces.end(), t,
                                     [](const piece& p, double v) { return p.to < v; });
    if (it == pieces.end() || !(it->from < t)) return 0.0;
    return eval(it->c, t);
}

limits integral_limits(const function& x, const function& h, double t) {
    double x0, x1, h0, h1;
    if (!extent(x, x0, x1) || !extent(h, h0, h1)) return {false, 0.0, 0.0};
    const double lower = std::max(x0, t - h1), upper = std::min(x1, t - h0);
    if (!(lower <= upper)) return {false, 0.0, 0.0};
    return {true, lower, upper};
}

}  // namespace exact
