/*
 * Writes the convolution as CSV without drawing: both records are sampled, their support bounds
 * found, and then every result index is passed through a slide step with no callbacks, one line
 * each.
 */
#include "convolve/csv_export.h"

#include <cstdio>
#include <vector>

#include "base/layout.h"
#include "convolve/core.h"
#include "convolve/export_common.h"

namespace {

// Adding 0.0 turns a -0 into 0, so an empty stretch reads as plain zeros.
double tidy(double v) {
    return v + 0.0;
}

bool write_csv(std::FILE* f) {
    sample_functions();
    conv_bounds b;
    support_bounds(b);

    if (std::fputs("t,y,impulse_area\n", f) < 0) return false;
    // The result grid is t_n = -4 + n·(2/max_x): n = 0 gives -4 and n = 4·max_x gives 4, each
    // computed from n and not accumulated.
    const double time_increment = 2.0 / max_x;
    for (int n = 0; n <= 4 * max_x; ++n) {
        const step_values s = compute_step(b, n, nullptr, nullptr);
        if (std::fprintf(f, "%.9g,%.9g,%.9g\n", tidy(-4.0 + n * time_increment), tidy(s.result),
                         tidy(s.iisum)) < 0)
            return false;
    }
    return true;
}

}  // namespace

int csv_export(const std::string& out, const std::vector<std::string>& args) {
    if (!read_functions_unseen(args)) return 1;
    return write_export(out, write_csv) ? 0 : 1;
}
