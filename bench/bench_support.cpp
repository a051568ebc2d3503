#include "bench_support.h"

#include <cmath>

#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "shell/init.h"

void start_headless() {
    static fwk::HeadlessBackend backend;
    static bool started = false;
    if (started) return;
    started = true;
    set_graphics_backend(&backend);
    char name[] = "faltwerk";
    char mm[] = "-mm";
    char* argv[] = {name, mm, nullptr};
    fwk_init(2, argv);
}

void make_sinc(fwk_function& f, double a1, double a2, double a3) {
    const double inc = 2.0 / max_x;
    double t = -2.0;
    for (int j = 0; j < 2 * max_x; ++j) {
        const double y = (t - a2) * 3.14159 / a3;
        f.corner_hi[2 * j] = t;
        f.corner_hi[2 * j + 1] = y == 0 ? a1 : a1 * std::sin(y) / y;
        t += inc;
    }
    f.vertices = static_cast<int16_t>(2 * max_x);
    f.impnum = 0;
    f.defined = 1;
}
