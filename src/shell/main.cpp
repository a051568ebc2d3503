// Faltwerk: an interactive teaching program that shows step by step how the
// convolution of two functions comes about.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/ending.h"
#include "convolve/pacing.h"
#include "convolve/predict.h"
#include "files/session.h"
#include "platform/backends/interactive_backend.h"
#ifndef FWK_INTERACTIVE_ONLY
#include "convolve/cases_export.h"
#include "convolve/csv_export.h"
#include "platform/backends/capture_backend.h"
#include "platform/backends/headless_backend.h"
#endif
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen_text.h"
#include "platform/out/printable.h"
#include "platform/out/replace_file.h"
#include "shell/init.h"
#include "shell/launch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/backends/browser_backend.h"

// The page's "Predict, then see" switch: predictions asked in every run from
// the next one on.
extern "C" EMSCRIPTEN_KEEPALIVE void fwk_web_predict(int on) {
    set_predict_mode(on != 0);
}

// The student's work for the page to keep across a reload and to put into a
// link: the options for the level and the axis, a line naming the defined
// functions ("xh", "x", "h" or nothing), then those as a function file. The page
// asks at every key wait; unless always is set, the answer is null when
// nothing changed since the last one. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fwk_web_session(int always) {
    static bool told = false;
    static uint64_t told_fingerprint = 0;
    static std::string text;
    const uint64_t fingerprint = session_fingerprint();
    if (!always && told && fingerprint == told_fingerprint) return nullptr;
    told = true;
    told_fingerprint = fingerprint;
    text = session_options() + "\n" + session_defined() + "\n" + session_functions();
    return text.c_str();
}
#endif
#include "shell/program.h"

int main(int argc, char** argv) {
    launch_options options = parse_launch_options(argc, argv);
#ifdef FWK_INTERACTIVE_ONLY
    // The browser page's first download: the program a person uses, and
    // nothing that runs without a screen (the page loads the full build,
    // faltwerk-full, for these).
    if (options.action == launch_options::RUN) {
        const char* missing = options.headless             ? "--headless"
                              : !options.csv_out.empty()   ? "--csv"
                              : !options.cases_out.empty() ? "--cases"
                                                           : nullptr;
        if (missing) {
            options.action = launch_options::BAD_USAGE;
            options.error = std::string(missing) + " is not available in this build";
        }
    }
#endif
    switch (options.action) {
        case launch_options::HELP:
            std::fputs(launch_usage(), stdout);
            return 0;
        case launch_options::VERSION:
            std::puts("Faltwerk " FWK_VERSION);
            return 0;
        case launch_options::BAD_USAGE:
            std::fprintf(stderr, "Faltwerk: %s\nTry 'faltwerk --help' for more information.\n",
                         options.error.c_str());
            return 2;
        case launch_options::RUN:
            break;
    }
#ifdef __EMSCRIPTEN__
    fwk::keep_written_files();
#endif
#ifndef FWK_INTERACTIVE_ONLY
    if (!options.csv_out.empty() || !options.cases_out.empty()) {
        // Numbers or a sheet only: the reader still announces itself in the
        // panels, so graphics run on the headless backend, where nothing is
        // seen.
        fwk::HeadlessBackend quiet;
        set_graphics_backend(&quiet);
        const std::vector<std::string> files(options.program_args.begin() + 1,
                                             options.program_args.end());
        fwk::program_end end;
        try {
            end.status = options.csv_out.empty() ? cases_export(options.cases_out, files)
                                                 : csv_export(options.csv_out, files);
        } catch (const fwk::program_end& e) {
            end = e;
        }
        fwk::say_ending(end);
        set_graphics_backend(nullptr);
        return end.status;
    }
    if (!options.snap_dir.empty()) {
        // The error_code forms throw nothing: a name too long or a loop of
        // links is a bad command line like any other.
        std::error_code ec;
        std::filesystem::create_directories(options.snap_dir, ec);
        std::error_code is_dir_ec;
        if (!std::filesystem::is_directory(options.snap_dir, is_dir_ec)) {
            const std::error_code& why = ec ? ec : is_dir_ec;
            std::fprintf(stderr, "Faltwerk: cannot make the snapshot folder %s: %s\n",
                         fwk::printable(options.snap_dir).c_str(),
                         why ? why.message().c_str() : "it is not a folder");
            return 2;
        }
    }
#endif

    // Before a recording can start, so that kill or a closed terminal never
    // ends a run without writing it.
    fwk::console_end_on_signals();
#ifdef FWK_INTERACTIVE_ONLY
    const std::unique_ptr<fwk::Backend> shown = fwk::make_interactive_backend();
    fwk::Backend& backend = *shown;
#else
    std::unique_ptr<fwk::Backend> shown;
    if (options.headless) {
        auto headless = std::make_unique<fwk::HeadlessBackend>(options.snap_dir);
        // What a screen reader is told at a key wait, asked for afresh at
        // every snapshot (the last one too, after the last key read).
        if (options.snap_text)
            headless->set_snap_text([] { return fwk::screen_text(getvisualpage()); });
        shown = std::move(headless);
    } else
        shown = fwk::make_interactive_backend();
    fwk::CaptureBackend capture(std::move(shown));
    if (!options.record_file.empty()) {
        int error = 0;
        if (!capture.record(options.record_file, &error)) {
            std::fprintf(stderr, "Faltwerk: cannot record into %s: %s\n",
                         fwk::printable(options.record_file).c_str(),
                         fwk::failure_reason(error).c_str());
            return 2;
        }
    }
    fwk::Backend& backend = capture;
#endif
    set_graphics_backend(&backend);
    // Moved, not copied: a key script file may be 16 MB.
    fwk::console_set_script(std::move(options.keys));
    set_pace_report(options.report_pace);
    if (options.predict) set_predict_mode(true);
    fwk::console_set_quit_handler([] { say_goodbye(); });

    // The program's part of the command line, as it would have seen it.
    std::vector<char*> args;
    for (const std::string& a : options.program_args) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    set_startup_files(options.x_file.c_str(), options.h_file.c_str(), options.exact);
    fwk::program_end end;
    try {
        faltwerk_main(static_cast<int>(args.size()) - 1, args.data());
    } catch (const fwk::program_end& e) {
        end = e;
    }
    // Every ending of the program ends graphics first, but one that came
    // before graphics started. Ending them shows the last page, whose
    // snapshot may fail: that ends the run too.
    try {
        restorecrtmode();
    } catch (const fwk::program_end& e) {
        end = e;
    }
    fwk::say_ending(end);
    if (options.report_keys)
        std::fprintf(stderr, "Faltwerk: %llu keys read in %llu ms\n",
                     static_cast<unsigned long long>(fwk::console_keys_read()),
                     static_cast<unsigned long long>(fwk::clock_ms()));
#ifndef FWK_INTERACTIVE_ONLY
    // A headless run that could not write its recording ends with status 1,
    // once the program's own ending has been told.
    capture.finish_recording();
    if (capture.failed() && capture.scripted_only()) end.status = 1;
#endif
    std::fflush(nullptr);
    set_graphics_backend(nullptr);
    return end.status;
}
