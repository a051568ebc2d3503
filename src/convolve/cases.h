// What a solution sheet says about y = x * h, worked out from the exact
// convolution (convolve/exact.h): x and h piece by piece, y case by case with
// the terms that make it up, and y's impulses with the pairs of impulses of x
// and h that give them. Pure: the writers in cases_text.h turn it into text.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "convolve/exact.h"

namespace cases {

using exact::segment;

// A function as the sheet lists it: its pieces that are not 0 everywhere
// (a jump shows as the end of one piece and the start of the next) and its
// impulses of an area other than 0.
struct listing {
    std::vector<segment> segments;
    std::vector<exact::impulse> impulses;
};
listing list_function(const exact::function& f);

// Where the terms that make up y keep one form: from < t <= to.
struct stretch {
    double from, to;
    exact::terms terms;
};

// One piece of y with the terms it is made of. A piece usually holds one
// stretch; the exact convolution merges neighbours whose polynomials agree,
// and the integrals of such a piece may still change their limits inside it
// (a rectangle across the two flanks of a triangle): each form is then a
// stretch of its own, in ascending t.
struct y_case {
    exact::piece piece;
    std::vector<stretch> stretches;
};

// An impulse of y and the impulses of x and h that meet to give it.
struct y_impulse {
    exact::impulse impulse;
    std::vector<std::pair<exact::impulse, exact::impulse>> pairs;  // of x, of h
};

struct sheet {
    listing x, h;
    std::vector<y_case> cases;  // y's pieces, as exact::convolve gives them
    std::vector<y_impulse> impulses;
};

// Works the sheet out; s is left empty unless it is done. too_many_pieces:
// y would have more than max_pieces pieces (see exact::convolve).
// not_finite: a term of y (a piece far too steep, an impulse area far too
// large) would make coefficients past the largest double.
enum class outcome { done, too_many_pieces, not_finite };
outcome work_out(const exact::function& x, const exact::function& h, sheet& s,
                 std::size_t max_pieces);

}  // namespace cases
