// Reading function files: one function or both (x and h) as "s", "v" and "i"
// lines, and the default extension ".fwk".
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/records.h"
#include "base/scratch.h"

// Appends ".fwk" to a name whose last four characters hold no "." and that
// does not end in "/" (a folder's name stays one); the name first ends at
// its first carriage return (the text entry leaves one there).
// size is the number of bytes the buffer holds: when the longer name would
// not fit, the name is left without the extension rather than overrun it.
void add_extension(char* string, std::size_t size);

// Reads file_name (with ".fwk" added as add_extension does) into
//   QV_X, QV_H: the file's first function into x or h;
//   QV_BOTH:    x and h (a one-function file gives both the same function);
//   QV_NONE:    whichever of x and h is not yet defined, x first.
// Any other value opens, announces and closes the file and reads nothing.
// Returns -1 when the file does not open or is no regular file (nothing is
// changed; errno says why: EISDIR for a folder or a name ending in "/",
// EINVAL for a FIFO, a device or a socket, which are never waited on), 0
// when done, or the number of the refused line (the header is line 1; a
// file that ends before its function is complete gives one past its last
// line). A refused function stays undefined and keeps the pairs read before
// the refusal. Lines are read through qv_ctemp1, at most 79 characters at a
// time (a CR LF line end counts as one), so a longer line's remainder is
// read, and counted, as the next line. A byte-order mark before the first
// line is skipped. Each function the file defined is tidied once
// (tidy_function), unless tidy is false: then the lists stay exactly as the
// file holds them (for bringing back work that was tidied when it was made).
int read_in_data(const char* file_name, qv_enum2 which, bool tidy = true);

// The same reading from an open stream, without the panels that announce
// the file and without tidying: the lists exactly as the file holds them.
// 0 when done, or the number of the refused line.
int read_function_stream(std::FILE* file, qv_enum2 which);
