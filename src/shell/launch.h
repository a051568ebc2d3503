// Our own long options ("--help", "--headless", "--keys", ...), taken off the
// command line before the program sees it. Everything else is passed on
// unchanged.
#pragma once

#include <string>
#include <vector>

#include "platform/backends/keyscript.h"

struct launch_options {
    enum Action { RUN, HELP, VERSION, BAD_USAGE } action = RUN;
    std::string error;  // for BAD_USAGE
    bool headless = false;
    std::string snap_dir;
    // --snap-text: each snapshot's screen texts beside it, as NNNN.txt.
    bool snap_text = false;
    // --record FILE: everything shown, as an animated GIF.
    std::string record_file;
    // --csv OUT: write the convolution's numbers to OUT and end, no window.
    std::string csv_out;
    // --cases FILE: write the exact y = x * h case by case to FILE (.md,
    // .tex or .csv) and end, no window.
    std::string cases_out;
    fwk::KeyScript keys;
    bool keys_given = false;  // --keys or --keys-file, even an empty one
    // --report-pace: each slide's intended and actual time on standard error.
    bool report_pace = false;
    // --predict: every run asks for y at each breakpoint before showing it.
    bool predict = false;
    // --report-keys: at the end, how many keys the program read (tools).
    bool report_keys = false;
    // --x FILE, --h FILE: the first function of FILE read into x or into h
    // at start-up, after the files named without an option.
    std::string x_file, h_file;
    // --exact: start-up reads its files without a read's tidying pass.
    bool exact = false;
    std::vector<std::string> program_args;  // the program's name first
};

launch_options parse_launch_options(int argc, const char* const* argv);
const char* launch_usage();
