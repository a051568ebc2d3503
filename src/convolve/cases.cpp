#include "convolve/cases.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace cases {
namespace {

// Whether the polynomials of these terms, and their sum, stay finite. The
// integral of (x0 + x1 v)(h0 + h1 (t - v)) between limits offset (+ t) is a
// cubic in t whose coefficients add up to less than
// 4 (|x0| + |x1|)(|h0| + |h1|)(1 + |offset|)^3 in size (the antiderivative's
// three terms at both limits); an impulse term's are at most
// |area| (|s0| + |s1|)(1 + |at|). A sum past the largest double would come
// out of the exact convolution as a piece of zeros (left out of y) or of
// NaN, so it is caught here first.
bool finite_terms(const exact::terms& terms) {
    double size = 0;
    for (const exact::integral_term& g : terms.integrals) {
        const double reach = 1 + std::max(std::fabs(g.lower.offset), std::fabs(g.upper.offset));
        size += 4 * (std::fabs(g.x0) + std::fabs(g.x1)) * (std::fabs(g.h0) + std::fabs(g.h1)) *
                reach * reach * reach;
    }
    for (const exact::shifted_term& g : terms.shifted)
        size += std::fabs(g.area) * (std::fabs(g.s0) + std::fabs(g.s1)) * (1 + std::fabs(g.at));
    return std::isfinite(size);
}

bool same_bound(const exact::bound& a, const exact::bound& b) {
    return a.offset == b.offset && a.with_t == b.with_t;
}

bool same_terms(const exact::terms& a, const exact::terms& b) {
    if (a.integrals.size() != b.integrals.size() || a.shifted.size() != b.shifted.size())
        return false;
    for (std::size_t k = 0; k < a.integrals.size(); ++k) {
        const exact::integral_term& p = a.integrals[k];
        const exact::integral_term& q = b.integrals[k];
        if (!same_bound(p.lower, q.lower) || !same_bound(p.upper, q.upper) || p.x0 != q.x0 ||
            p.x1 != q.x1 || p.h0 != q.h0 || p.h1 != q.h1)
            return false;
    }
    for (std::size_t k = 0; k < a.shifted.size(); ++k) {
        const exact::shifted_term& p = a.shifted[k];
        const exact::shifted_term& q = b.shifted[k];
        if (p.impulse_of_x != q.impulse_of_x || p.at != q.at || p.area != q.area || p.s0 != q.s0 ||
            p.s1 != q.s1)
            return false;
    }
    return true;
}

}  // namespace

listing list_function(const exact::function& f) {
    listing l;
    // The pieces the exact convolution integrates: the coefficients the
    // sheet lists are those in its integrals.
    l.segments = exact::segments(f);
    for (const exact::impulse& i : f.impulses)
        if (i.area != 0) l.impulses.push_back(i);
    return l;
}

outcome work_out(const exact::function& x, const exact::function& h, sheet& s,
                 std::size_t max_pieces) {
    s = sheet{};
    exact::result y;
    if (!exact::convolve(x, h, y, max_pieces)) return outcome::too_many_pieces;
    s.x = list_function(x);
    s.h = list_function(h);

    // Between two cuts every term keeps its form: the terms at the middle
    // hold for the whole stretch. Stretches outside y's pieces are looked at
    // too, since a piece lost to an overflow would leave them.
    std::vector<double> cuts;
    exact::breakpoints(x, h, static_cast<std::size_t>(-1), cuts);
    auto piece = y.pieces.begin();
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        stretch here{cuts[k], cuts[k + 1], exact::terms_at(x, h, 0.5 * (cuts[k] + cuts[k + 1]))};
        if (!finite_terms(here.terms)) {
            s = sheet{};
            return outcome::not_finite;
        }
        while (piece != y.pieces.end() && piece->to <= here.from) ++piece;
        if (piece == y.pieces.end() || !(piece->from <= here.from)) continue;
        if (s.cases.empty() || s.cases.back().piece.from != piece->from)
            s.cases.push_back({*piece, {}});
        std::vector<stretch>& in = s.cases.back().stretches;
        if (!in.empty() && same_terms(in.back().terms, here.terms))
            in.back().to = here.to;
        else
            in.push_back(std::move(here));
    }

    // The pairs whose times add up to each impulse of y, as the convolution
    // adds them: the very same sum of doubles.
    std::map<double, std::vector<std::pair<exact::impulse, exact::impulse>>> pairs;
    for (const exact::impulse& a : s.x.impulses)
        for (const exact::impulse& b : s.h.impulses) pairs[a.t + b.t].push_back({a, b});
    for (const exact::impulse& sum : y.impulses)
        s.impulses.push_back({sum, std::move(pairs[sum.t])});
    return outcome::done;
}

}  // namespace cases
