#include "files/writer.h"

#include "screen/panels.h"

namespace {

// Functions are saved with at most this many vertices.
constexpr int kMaxWrittenVertices = 1199;

// The "v" and "i" lines of one function; false when a write failed.
bool write_body(std::FILE* file, fwk_function& f) {
    if (f.vertices > kMaxWrittenVertices) f.vertices = kMaxWrittenVertices;
    bool ok = true;
    for (int k = 0; k < f.vertices; ++k)
        ok &= std::fprintf(file, "v,%30.15lf,%30.15lf\n", f.corner_hi[2 * k],
                           f.corner_hi[2 * k + 1]) > 0;
    for (int k = 0; k < f.impnum; ++k)
        ok &=
            std::fprintf(file, "i,%30.15lf,%30.15lf\n", f.impl_hi[2 * k], f.impl_hi[2 * k + 1]) > 0;
    return ok;
}

bool write_line(std::FILE* file, const char* text) {
    return std::fputs(text, file) >= 0;
}

}  // namespace

int write_functions(std::FILE* file, const char* name, qv_enum2 which) {
    message2(1, "Writing Data to File:", name, "");
    def_on_screen = -1;
    bool ok = true;
    if (which == QV_X || which == QV_H) {
        ok &= write_line(file, "s,1.0,1.0\n");
        ok &= write_body(file, which == QV_X ? st : sl);
        ok &= write_line(file, "s,0.0,0.0\n");
    } else if (which == QV_BOTH) {
        ok &= write_line(file, "s,2.0,2.0\n");
        ok &= write_body(file, st);
        ok &= write_line(file, "s,1.0,1.0\n");
        ok &= write_body(file, sl);
        ok &= write_line(file, "s,0.0,0.0\n");
    } else {
        ok = false;
    }
    // Buffered lines reach the disk only here, so a full disk shows up at the close.
    ok &= std::ferror(file) == 0;
    ok &= std::fclose(file) == 0;
    return ok ? 0 : -1;
}
