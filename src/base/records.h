// The two function records, x and h, and what a record can hold.
#pragma once

#include <cstdint>

// Capacities of a function record's arrays.
constexpr int FWK_MAX_VALUES = 2605;
constexpr int FWK_MAX_IMPULSES = 205;

// The most vertices and impulses one function may have: what the editor lets
// a student enter, what a shape makes and what a function file may bring
// back. The arrays above have room for them as (t, value) pairs, with a few
// entries to spare.
constexpr int FWK_RECORD_VERTICES = 1300;
constexpr int FWK_RECORD_IMPULSES = 100;
static_assert(2 * FWK_RECORD_VERTICES <= FWK_MAX_VALUES);
static_assert(2 * FWK_RECORD_IMPULSES <= FWK_MAX_IMPULSES);

// One function: samples, vertices and impulses in pixel and real units.
struct fwk_function {
    double* value;      // samples, FWK_MAX_VALUES
    int16_t* corner;    // pixel vertices as (column, row) pairs, FWK_MAX_VALUES
    double* corner_hi;  // real vertices as (t, value) pairs, FWK_MAX_VALUES
    int16_t vertices;
    double* impl;     // pixel impulses, FWK_MAX_IMPULSES
    double* impl_hi;  // real impulses as (t, area) pairs, FWK_MAX_IMPULSES
    int16_t impnum;
    double* impvalue;  // sampled impulses, FWK_MAX_IMPULSES
    int16_t defined;
};

// Which function.
enum qv_enum2 { QV_X = 0, QV_H = 1, QV_NONE = 2, QV_BOTH = 3 };

extern fwk_function st;  // x, the stationary function
extern fwk_function sl;  // h, the sliding function
