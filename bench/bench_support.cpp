/*
 * Starts the program once on a headless graphics backend with "-mm", so every benchmark shares one
 * started state.
 */
#include "bench_support.h"

#include "platform/backends/headless_backend.h"
#include "platform/graphics/graphics.h"
#include "shell/init.h"

void start_headless() {
    static fwk::HeadlessBackend backend;
    static bool started = false;
    if (started) return;
    // Set before start-up, so later calls return at once.
    started = true;
    set_graphics_backend(&backend);
    char name[] = "faltwerk";
    char mm[] = "-mm";
    char* argv[] = {name, mm, nullptr};
    fwk_init(2, argv);
}
