/*
 * Copies a record's real-unit vertex pairs and impulse pairs, in stored order, into an
 * exact::function.
 */
#include "convolve/exact_record.h"

exact::function exact_function(const fwk_function& f) {
    exact::function e;
    for (int k = 0; k < f.vertices; ++k)
        e.vertices.push_back({f.corner_hi[2 * k], f.corner_hi[2 * k + 1]});
    for (int k = 0; k < f.impnum; ++k)
        e.impulses.push_back({f.impl_hi[2 * k], f.impl_hi[2 * k + 1]});
    return e;
}
