// The exact convolution of two functions as the program holds them: a
// piecewise-linear curve through a list of vertices (equal t at two
// consecutive vertices make a jump; 0 outside the first and the last vertex)
// plus Dirac impulses. Their convolution is piecewise cubic plus impulses, and
// this module works it out in closed form: y's pieces with their cubic
// polynomials, y's impulses, y(t) at any t and the limits of the integral at
// any t. It is pure: no drawing, no globals; the slide keeps its own sampled
// numbers.
//
// Values at a jump: a function takes the value of the segment that ends
// there (it is continuous from the left, and 0 at its first vertex), as the
// run's sampling does. y inherits that: every piece holds on from < t <= to.
#pragma once

#include <cstddef>
#include <vector>

namespace exact {

struct vertex {
    double t, value;
};

struct impulse {
    double t, area;
};

// Vertices and impulses each in non-decreasing t.
struct function {
    std::vector<vertex> vertices;
    std::vector<impulse> impulses;
};

// On from < t <= to: y(t) = c[0] + c[1] t + c[2] t^2 + c[3] t^3.
struct piece {
    double from, to;
    double c[4];
};

struct result {
    // Ascending and adjacent (each piece begins where the one before ends);
    // neighbours with the same polynomial are merged into one piece; the
    // first and the last piece are not 0 everywhere, and y's curve is 0
    // outside them. Empty when y has no curve at all.
    std::vector<piece> pieces;
    // y's impulses (an impulse of x meeting one of h), ascending in t;
    // impulses at the same t are added, those of area 0 left out.
    std::vector<impulse> impulses;
};

// One straight piece of a function's curve: c0 + c1 t on from < t <= to.
struct segment {
    double from, to;
    double c0, c1;
};

// The pieces of f's curve that are not 0 everywhere, ascending, as the
// convolution integrates them: a jump (or a piece too narrow for its slope
// to be a number) gives none.
std::vector<segment> segments(const function& f);

// Every t at which a term of y can begin or end, ascending: the sums of an
// end of a piece or an impulse of x and one of h, where sums that differ by
// rounding alone count as one. False (and cuts cut short) past limit values.
bool breakpoints(const function& x, const function& h, std::size_t limit,
                 std::vector<double>& cuts);

// y = x * h. Returns false, with y empty, when y would have more than
// max_pieces pieces before merging; the refusal costs about as much as
// sorting the breakpoints, never as much as the pieces.
bool convolve(const function& x, const function& h, result& y, std::size_t max_pieces);

// The curve of y at t, worked out from x and h directly (not from the
// pieces): the integral of x(v) h(t - v) over v, plus every impulse of x
// times h and every impulse of h times x, shifted. Impulses of y are not
// included. Linear in the number of vertices.
double y_at(const function& x, const function& h, double t);

// The value of a piece list at t (0 outside the pieces).
double value_at(const std::vector<piece>& pieces, double t);

// What y's curve is made of at t; between two breakpoints every term keeps
// its form, so the terms at the middle of a piece describe the whole piece.
//
// One limit of an integral: offset, or t + offset.
struct bound {
    double offset;
    bool with_t;
};
// The integral from lower to upper of (x0 + x1 v) (h0 + h1 (t - v)) dv: a
// segment of x times a segment of h, flipped and shifted.
struct integral_term {
    bound lower, upper;
    double x0, x1, h0, h1;
};
// An impulse of one function (at t = at, of area area) times a segment of the
// other, s0 + s1 u, shifted: area (s0 + s1 (t - at)).
struct shifted_term {
    bool impulse_of_x;
    double at, area;
    double s0, s1;
};
struct terms {
    std::vector<integral_term> integrals;  // ascending in v
    std::vector<shifted_term> shifted;     // those of x's impulses first
};
terms terms_at(const function& x, const function& h, double t);

// The limits of the integral at t: the stretch of v where x(v) h(t - v) can
// be non-zero, the overlap of x's extent and the extent of h(t - v). A
// function's extent runs from the first to the last t at which its curve or
// an impulse is non-zero. No overlap (or a function that is 0 everywhere):
// overlap is false.
struct limits {
    bool overlap;
    double lower, upper;
};
limits integral_limits(const function& x, const function& h, double t);

}  // namespace exact
