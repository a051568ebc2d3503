#include "convolve/export_common.h"

#include <cerrno>
#include <cstring>

#include "base/layout.h"
#include "base/records.h"
#include "convolve/core.h"
#include "files/reader.h"
#include "function/forms.h"
#include "platform/graphics/graphics.h"
#include "platform/out/printable.h"
#include "platform/out/replace_file.h"
#include "shell/init.h"

namespace {

// What start-up provides that the reader and the conversions rely on: the
// layout, the state and the records. The reader announces itself in the
// message panels, so graphics run, unseen.
bool start_quietly() {
    int gdriver = EGA, gmode = EGAHI;
    initgraph(&gdriver, &gmode, "");
    if (graphresult() != grOk) return false;
    compute_layout(getmaxx(), getmaxy());
    set_initial_state();
    allocate_memory();
    return true;
}

bool read_files(const std::vector<std::string>& args) {
    for (const std::string& name : args) {
        if (!name.empty() && name[0] == '-') {
            apply_option(name.c_str());
            continue;
        }
        const int r = read_in_data(name.c_str(), QV_NONE);
        if (r == -1) {
            // The name as it was tried, with the extension the reader adds.
            const int why = errno;
            std::vector<char> tried(name.begin(), name.end());
            tried.resize(name.size() + 5, '\0');
            add_extension(tried.data(), tried.size());
            // The reader takes nothing but regular files (EINVAL).
            std::fprintf(stderr, "Faltwerk: cannot open %s: %s\n",
                         fwk::printable(tried.data()).c_str(),
                         why == EINVAL ? "not a regular file" : std::strerror(why));
            return false;
        }
        if (r > 0) {
            std::fprintf(stderr, "Faltwerk: %s: line %d refused\n", fwk::printable(name).c_str(),
                         r);
            return false;
        }
    }
    // The pixel form (and with it the impulse positions) as the redraw before
    // a run leaves it. The reader has already kept every value in range, so
    // the conversion's error panel cannot come up here.
    hi_to_low(QV_X);
    hi_to_low(QV_H);
    if (!st.defined || !sl.defined) {
        std::fprintf(stderr, "Faltwerk: %s\n",
                     !st.defined && !sl.defined ? "functions x and h are undefined"
                     : !st.defined              ? "function x is undefined"
                                                : "function h is undefined");
        return false;
    }
    if (!sums_stay_finite(st, sl)) {
        std::fputs(
            "Faltwerk: the impulse areas of x and h are so large that the sums of the "
            "convolution would overflow\n",
            stderr);
        return false;
    }
    return true;
}

}  // namespace

bool read_functions_unseen(const std::vector<std::string>& args) {
    if (!start_quietly()) {
        std::fputs("Faltwerk: cannot start the graphics library\n", stderr);
        return false;
    }
    const bool read = read_files(args);
    restorecrtmode();
    return read;
}

bool write_export(const std::string& out, const std::function<bool(std::FILE*)>& write) {
    int error = 0;
    if (fwk::replace_file(out, write, &error)) return true;
    std::fprintf(stderr, "Faltwerk: cannot write %s: %s\n", fwk::printable(out).c_str(),
                 fwk::failure_reason(error).c_str());
    return false;
}
