// Speed of the file dialogs' work and of the freehand editor's keys: a
// function of 1300 vertices saved (replacing the file, or writing it where it
// stands) and read back, and one key of the editor (the cursor's blink, the
// move, the read-outs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/menu_state.h"
#include "base/records.h"
#include "bench_support.h"
#include "files/reader.h"
#include "files/writer.h"
#include "function/arbitrary.h"
#include "function/forms.h"
#include "platform/backends/keyscript.h"
#include "platform/graphics/console.h"

namespace {

// x with 1300 vertices whose values need all 17 digits, and 100 impulses.
void fill_long_function() {
    clear_var(QV_X);
    for (int k = 0; k < 1300; ++k) {
        st.corner_hi[2 * k] = -2 + k * (4.0 / 1299);
        st.corner_hi[2 * k + 1] = std::sin(k * 0.01) * 0.9;
    }
    for (int k = 0; k < 100; ++k) {
        st.impl_hi[2 * k] = -1 + k * 0.02;
        st.impl_hi[2 * k + 1] = 1.0 / (k + 3);
    }
    st.vertices = 1300;
    st.impnum = 100;
    st.defined = 1;
}

std::string scratch_file(const std::string& name = "long.fwk") {
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/faltwerk-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        std::atexit([] { std::filesystem::remove_all(dir); });
    }
    return dir + "/" + name;
}

// The save as the file menu does it: by a new file renamed over the old one
// (argument 0), and where it stands (1), which a second name forces.
void BM_Save1300Vertices(benchmark::State& state) {
    start_headless();
    fill_long_function();
    const bool in_place = state.range(0) == 1;
    const std::string path = scratch_file(in_place ? "linked.fwk" : "long.fwk");
    if (in_place) {
        save_functions(path.c_str(), QV_X);
        std::filesystem::remove(path + ".link");
        std::filesystem::create_hard_link(path, path + ".link");
    }
    for (auto _ : state) {
        if (save_functions(path.c_str(), QV_X) != save_result::saved)
            state.SkipWithError("not saved");
    }
    if (in_place && std::filesystem::hard_link_count(path) != 2)
        state.SkipWithError("not saved in place");
    state.SetLabel(in_place ? "in place" : "renamed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_Save1300Vertices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Read1300Vertices(benchmark::State& state) {
    start_headless();
    fill_long_function();
    const std::string path = scratch_file();
    save_functions(path.c_str(), QV_X);
    for (auto _ : state) {
        if (read_in_data(path.c_str(), QV_H) != 0 || sl.vertices != 1300)
            state.SkipWithError("not read");
    }
}
BENCHMARK(BM_Read1300Vertices)->Unit(benchmark::kMicrosecond);

// One editor session per iteration: x chosen, then pairs of Right and Left,
// each key after one blink of the cursor, and Escape.
void BM_EditorKey(benchmark::State& state) {
    start_headless();
    constexpr int kPairs = 500;
    std::string script = "ax";
    for (int k = 0; k < kPairs; ++k) script += "<poll 1><right><poll 1><left>";
    script += "<esc>";
    fwk::KeyScript keys;
    std::string error;
    keys.append(script.substr(1), error);
    for (auto _ : state) {
        fwk::console_set_script(keys);
        draw_arbitrary();
    }
    state.counters["per_key"] = benchmark::Counter(
        2 * kPairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditorKey)->Unit(benchmark::kMillisecond);

}  // namespace
