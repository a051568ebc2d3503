/*
 * Drives the program in-process on one shared headless backend, reads back what it drew or
 * sounded, and runs the built binary as a child process. start resets the console, installs the
 * shared backend, queues the typed keys, and then calls the program's initialisation with an argv
 * built from the program name and the arguments. The pixel helpers read page memory row-major,
 * kScreenWidth entries per row. ending_of catches the program_end that the code throws where main
 * would end, and run_as_main turns it back into a process exit.
 */
#include "support/test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "shell/init.h"

namespace fwk_test {

// A function-local static, so every test and helper shares one backend, built on first use.
fwk::HeadlessBackend& backend() {
    static fwk::HeadlessBackend b;
    return b;
}

void set_keys(const std::string& keys) {
    fwk::KeyScript script;
    std::string error;
    // A key string the script cannot parse stops the test setup with an exception carrying the
    // script's message.
    if (!script.append(keys, error)) throw std::runtime_error(error);
    fwk::console_set_script(std::move(script));
}

void start(const std::vector<std::string>& args, const std::string& keys) {
    fwk::console_reset();
    backend().set_key_wait_hook(nullptr);
    set_graphics_backend(&backend());
    set_keys(keys);
    std::vector<std::string> all{"faltwerk"};
    all.insert(all.end(), args.begin(), args.end());
    // Static so the strings behind the char pointers handed to fwk_init stay alive after start
    // returns.
    static std::vector<std::string> storage;
    storage = all;
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    // argv ends with a null pointer as C's main expects, while argc counts only the strings.
    argv.push_back(nullptr);
    fwk_init(static_cast<int>(storage.size()), argv.data());
    // Tones sounded during start-up are dropped, so beeped sees only what the test itself causes.
    backend().clear_tones();
}

void set_function(fwk_function& f, const Pairs& vertices, const Pairs& impulses) {
    for (size_t k = 0; k < vertices.size(); ++k) {
        f.corner_hi[2 * k] = vertices[k].first;
        f.corner_hi[2 * k + 1] = vertices[k].second;
    }
    for (size_t k = 0; k < impulses.size(); ++k) {
        f.impl_hi[2 * k] = impulses[k].first;
        f.impl_hi[2 * k + 1] = impulses[k].second;
    }
    // Counts are in pairs: three vertices fill corner_hi[0..5] and set vertices to 3.
    f.vertices = static_cast<int16_t>(vertices.size());
    f.impnum = static_cast<int16_t>(impulses.size());
    f.defined = 1;
}

void set_function_flat(fwk_function& f, std::initializer_list<double> corners,
                       std::initializer_list<double> impulses) {
    int i = 0;
    for (double v : corners) f.corner_hi[i++] = v;
    // An odd count of numbers leaves the last one out of the count: five values give 2 vertices.
    f.vertices = static_cast<int16_t>(i / 2);
    i = 0;
    for (double v : impulses) f.impl_hi[i++] = v;
    f.impnum = static_cast<int16_t>(i / 2);
    f.defined = 1;
}

std::vector<double> vertex_list(const fwk_function& f) {
    return std::vector<double>(f.corner_hi, f.corner_hi + 2 * f.vertices);
}

std::vector<double> impulse_list(const fwk_function& f) {
    return std::vector<double>(f.impl_hi, f.impl_hi + 2 * f.impnum);
}

int pixel(int page, int x, int y) {
    return page_pixels(page)[y * kScreenWidth + x];
}

std::vector<int> panel_pixels(const int* poly) {
    std::vector<int> p;
    // Takes poly as an axis-aligned rectangle listed corner by corner: left and top from the first
    // point, right from poly[2], bottom from poly[5].
    for (int y = poly[1]; y <= poly[5]; ++y)
        for (int x = poly[0]; x <= poly[2]; ++x) p.push_back(pixel(0, x, y));
    return p;
}

int count_colour(int page, int left, int top, int right, int bottom, int colour) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += pixel(page, x, y) == colour;
    return n;
}

Box bounding_box(int page, int left, int top, int right, int bottom, int colour) {
    Box b;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (pixel(page, x, y) == colour) {
                // Box starts inverted, so the first match sets all four edges; with no match,
                // right stays below left.
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

bool beeped(int hz) {
    // Only tones of 75 ms count; a beep of another length at the same pitch gives false.
    return backend().sounds(hz, 75) > 0;
}

namespace {

std::string quote(const std::string& s) {
    std::string q = "'";
    // Each single quote becomes '\'' (close, escaped quote, reopen), so the shell takes any
    // argument as one literal word.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult run_program(const std::vector<std::string>& args, const std::string& environment) {
    const std::string dir = fresh_dir("run");
    std::string cmd = environment + " " + quote(FWK_BINARY);
    for (const std::string& a : args) cmd += " " + quote(a);
    // Input is empty and both outputs go to files in a fresh directory, read back once the command
    // has finished.
    cmd += " </dev/null >" + dir + "/out 2>" + dir + "/err";
    const int raw = std::system(cmd.c_str());
    RunResult r;
    // A child killed by a signal gives status -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir + "/out");
    r.err = slurp(dir + "/err");
    return r;
}

std::string fresh_dir(const std::string& name) {
    // The process id and a rising serial keep names apart across calls and across test processes;
    // remove_all clears anything left at that path.
    static int serial = 0;
    const char* base = std::getenv("TEST_TMPDIR");
    std::filesystem::path p =
        std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
        ("faltwerk-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(++serial));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

std::optional<fwk::program_end> ending_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const fwk::program_end& e) {
        // Other exceptions pass through to the caller.
        return e;
    }
    return std::nullopt;
}

void run_as_main(const std::function<void()>& f) {
    // When f returns normally nothing happens and the caller goes on.
    if (const auto end = ending_of(f)) {
        fwk::say_ending(*end);
        std::fflush(nullptr);
        std::exit(end->status);
    }
}

}  // namespace fwk_test
