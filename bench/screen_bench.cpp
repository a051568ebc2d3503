// Speed of the drawing that every menu does: a whole menu screen, the texts
// a screen reader is told, a page clear, and the program's start-up up to
// its first picture.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "bench_support.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen_text.h"
#include "screen/definition.h"
#include "screen/panels.h"

namespace {

// The main menu's drawing: the box, its text, three panels on both pages and
// the definition.
void BM_MenuScreen(benchmark::State& state) {
    start_headless();
    const char* lines[15] = {
        "           Main Menu             ", "---------------------------------",
        "D - Define Functions x and h ",     "H - Define Horizontal Axis ",
        "E - Execute Convolution",           "C - Clear This Window From Screen",
        "G - Show General Information",      "Q - Quit Faltwerk",
        "           Exit Menu             ", "Q   -  Quit Faltwerk",
        "Esc -  Return to main menu",        "D - Define Functions x and h ",
        "H - Define Horizontal Axis ",       "E - Execute Convolution",
        "C - Clear This Window From Screen"};
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, 1);
        setcolor(15);
        fillpoly(4, MENU_BOX);
        settextjustify(LEFT_TEXT, CENTER_TEXT);
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        const int h = textheight("A");
        for (int k = 0; k < 15; ++k)
            outtextxy(max_x / 2 - 130, max_y / 4 + 19 + (k + 1) * h, lines[k]);
        message1(1, "Press", "D, H, E, C, G or Q", "");
        message3(1, "", "", "");
        def_on_screen = -1;
        show_definition(DEF_MENUS);
        benchmark::DoNotOptimize(page_pixels(0));
    }
}
BENCHMARK(BM_MenuScreen);

// What a screen reader is told at a key wait: the texts on the main menu's
// page, found and put in reading order (after something was drawn, as at
// every wait that follows drawing).
void BM_ScreenText(benchmark::State& state) {
    start_headless();
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(15);
    const char* lines[8] = {
        "           Main Menu             ", "---------------------------------",
        "D - Define Functions x and h ",     "H - Define Horizontal Axis ",
        "E - Execute Convolution",           "C - Clear This Window From Screen",
        "G - Show General Information",      "Q - Quit Faltwerk"};
    const int h = textheight("A");
    for (int k = 0; k < 8; ++k) outtextxy(max_x / 2 - 130, max_y / 4 + 19 + (k + 1) * h, lines[k]);
    message1(1, "Press", "D, H, E, C, G or Q", "");
    message3(1, "", "", "");
    def_on_screen = -1;
    show_definition(DEF_MENUS);
    size_t read = 0;
    for (auto _ : state) {
        const std::vector<std::string> text = fwk::screen_text(0);
        read = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines"] = static_cast<double>(read);
}
BENCHMARK(BM_ScreenText);

void BM_ClearPage(benchmark::State& state) {
    start_headless();
    for (auto _ : state) {
        cleardevice();
        benchmark::DoNotOptimize(page_pixels(0));
    }
}
BENCHMARK(BM_ClearPage);

}  // namespace

BENCHMARK_MAIN();
