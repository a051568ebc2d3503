// Shared helpers for the tests: the program started in-process on the
// headless backend, page pixels, and the real binary run as a child process.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ending.h"
#include "base/records.h"
#include "platform/backends/headless_backend.h"

namespace fwk_test {

fwk::HeadlessBackend& backend();

// Runs start-up exactly as the program does, headless, with these program
// arguments (the program's name is added) and keys typed in this order.
void start(const std::vector<std::string>& args = {}, const std::string& keys = "");
// Replaces the keys still to be typed.
void set_keys(const std::string& keys);

using Pairs = std::vector<std::pair<double, double>>;
// Puts real-unit vertex and impulse lists into a record and marks it defined.
void set_function(fwk_function& f, const Pairs& vertices, const Pairs& impulses = {});
// The same from flat lists: t0, v0, t1, v1, ...
void set_function_flat(fwk_function& f, std::initializer_list<double> corners,
                       std::initializer_list<double> impulses = {});

// A record's lists as flat t, value (or t, area) sequences.
std::vector<double> vertex_list(const fwk_function& f);
std::vector<double> impulse_list(const fwk_function& f);

int pixel(int page, int x, int y);
// Every pixel of a panel's polygon on page 0, row by row.
std::vector<int> panel_pixels(const int* poly);
// Number of pixels of a colour inside a rectangle (edges included).
int count_colour(int page, int left, int top, int right, int bottom, int colour);
// The smallest rectangle holding every pixel of a colour inside the given
// rectangle; right < left when there is none.
struct Box {
    int left = 640, top = 350, right = -1, bottom = -1;
    double centre_x() const { return (left + right) / 2.0; }
    double centre_y() const { return (top + bottom) / 2.0; }
};
Box bounding_box(int page, int left, int top, int right, int bottom, int colour);
// True when a 3000 Hz beep of 75 ms was sounded since the last clear.
bool beeped(int hz = 3000);

struct RunResult {
    int status = -1;
    std::string out, err;
};
// Runs the faltwerk binary with these arguments; environment is put before
// the command as the shell takes it ("DISPLAY= SDL_VIDEODRIVER=x11").
RunResult run_program(const std::vector<std::string>& args, const std::string& environment = "");

// The whole contents of a file; empty when it cannot be read.
std::string slurp(const std::string& path);

// A fresh empty folder under the test's temporary directory.
std::string fresh_dir(const std::string& name);

// The ending (base/ending.h) that f comes to, as main would receive it;
// nothing when f returns.
std::optional<fwk::program_end> ending_of(const std::function<void()>& f);
// For death tests: f run the way main runs the program: an ending is said
// and the process exits with its status.
void run_as_main(const std::function<void()>& f);

}  // namespace fwk_test
