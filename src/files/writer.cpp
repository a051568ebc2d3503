#include "files/writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/replace_file.h"
#include "screen/panels.h"

namespace {

// Most pairs a record's lists can hold, whatever a count claims.
constexpr int kVertexCapacity = FWK_MAX_VALUES / 2;
constexpr int kImpulseCapacity = FWK_MAX_IMPULSES / 2;
// Longest line the reader takes in one piece: it reads 79 characters at a
// time, the line break included.
constexpr std::size_t kReadableLine = 78;

// A number in the fixed form "%30.15lf" where that holds it: its text reads
// back as the very same number, and a line of two such numbers stays within
// what the reader takes. Otherwise 17 significant digits, which always read
// back exactly.
struct number_text {
    char text[64];
    explicit number_text(double v) {
        std::snprintf(text, sizeof text, "%30.15lf", v);
        const bool fits = 2 + 30 + 1 + std::strlen(text) <= kReadableLine;
        if (!fits || std::strtod(text, nullptr) != v)
            std::snprintf(text, sizeof text, "%30.17g", v);
    }
};

bool write_pairs(std::FILE* file, char kind, const double* pairs, int count) {
    bool ok = true;
    for (int k = 0; k < count; ++k)
        ok &= std::fprintf(file, "%c,%s,%s\n", kind, number_text(pairs[2 * k]).text,
                           number_text(pairs[2 * k + 1]).text) > 0;
    return ok;
}

bool write_body(std::FILE* file, const fwk_function& f) {
    const bool vertices_ok =
        write_pairs(file, 'v', f.corner_hi, std::clamp<int>(f.vertices, 0, kVertexCapacity));
    return write_pairs(file, 'i', f.impl_hi, std::clamp<int>(f.impnum, 0, kImpulseCapacity)) &&
           vertices_ok;
}

bool write_line(std::FILE* file, const char* text) {
    return std::fputs(text, file) >= 0;
}

}  // namespace

bool write_functions(std::FILE* file, qv_enum2 which) {
    if (file == nullptr) return false;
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
    return ok && std::ferror(file) == 0;
}

save_result save_functions(const char* name, qv_enum2 which) {
    message2(1, "Attempting to Open File:", name, "");
    def_on_screen = -1;
    fwk::file_replacement out;
    if (!out.open(name)) return save_result::not_opened;
    message2(1, "Writing Data to File:", name, "");
    if (!write_functions(out.file(), which)) {
        out.abandon();
        return save_result::not_written;
    }
    return out.commit() ? save_result::saved : save_result::not_written;
}
