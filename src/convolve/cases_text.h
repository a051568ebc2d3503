// A solution sheet (convolve/cases.h) as text: Markdown with $...$ maths, a
// LaTeX fragment for amsmath, or CSV with y's pieces and impulses.
#pragma once

#include <cstddef>
#include <string>

#include "convolve/cases.h"

namespace cases {

enum class format { markdown, latex, csv };

// The format a file's name asks for by its ending: ".md", ".tex" or ".csv",
// in either case. False for any other name.
bool format_of(const std::string& name, format& f);

// A number as the sheets print it in maths: 6 significant digits as %g
// gives them, trailing zeros dropped, never "-0"; %g's exponent form is
// written "1.5 \cdot 10^{-7}". Not for numbers that are not finite.
std::string maths_number(double v);
// A number in the CSV: the fewest digits (at most 17) that read back as the
// very same double, never "-0".
std::string csv_number(double v);

// x or h with more pieces than this is a sampled curve, and the first line
// of the sheet says so.
constexpr std::size_t kManyPieces = 20;
// A case made of more terms than this shows the first and the last half of
// this many, and says how many are left out.
constexpr std::size_t kShownTerms = 16;

// Writes the sheet into text; var names the horizontal variable ('t', or 'f'
// on the frequency axis) in the Markdown and LaTeX sheets (the CSV's header
// is always the same). False when a number on the sheet would not be
// finite; text is then incomplete.
bool write_sheet(const sheet& s, format f, char var, std::string& text);

}  // namespace cases
