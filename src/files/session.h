// What a start needs to bring the student's work back: the functions x and h
// as one function file and the settings the command line can give again
// (the display level, if one was chosen, and the horizontal axis). The
// browser page keeps it across a reload and puts it into links.
#pragma once

#include <cstdint>
#include <string>

// The command line's options for the present level and axis, separated by
// a space: "-dk", "-dn", "-di" or "-da" when the student chose a level, then
// "-ht" or "-hf".
std::string session_options();

// Which functions are defined: "xh", "x", "h" or "".
std::string session_defined();

// The defined functions as the text of a function file: x and h when both
// are defined (start-up reads it back into both), else the one that is (to
// be read back with --x FILE or --h FILE, so that the other stays
// undefined); "" when none is.
std::string session_functions();

// A number that changes whenever anything session_options and
// session_functions depend on changes (and, with very high probability, not
// otherwise): the page asks for the text only when it has.
uint64_t session_fingerprint();
