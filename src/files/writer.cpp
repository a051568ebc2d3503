#include "files/writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/menu_state.h"
#include "platform/out/replace_file.h"
#include "screen/panels.h"

namespace {

// Most pairs a record's lists can hold, whatever a count claims.
constexpr int kVertexCapacity = FWK_MAX_VALUES / 2;
constexpr int kImpulseCapacity = FWK_MAX_IMPULSES / 2;
// Longest line the reader takes in one piece: it reads 79 characters at a
// time, the line break included.
constexpr int kReadableLine = 78;

// Width of each number's field, as "%30.15lf" and "%30.17g" make it.
constexpr int kField = 30;

// Writes v right-aligned in its field at out and returns the end: in the
// fixed form "%30.15lf" where that holds it (its text reads back as the very
// same number, and a line of two such numbers stays within what the reader
// takes), otherwise with 17 significant digits ("%30.17g"), which always read
// back exactly.
// v in the fixed form with 15 decimals or with 17 significant digits, into
// digits; returns the length, or -1 when it does not fit.
int format_number(char* digits, int size, double v, bool fixed) {
#if defined(__cpp_lib_to_chars)
    const std::to_chars_result r =
        fixed ? std::to_chars(digits, digits + size, v, std::chars_format::fixed, 15)
              : std::to_chars(digits, digits + size, v, std::chars_format::general, 17);
    return r.ec == std::errc() ? static_cast<int>(r.ptr - digits) : -1;
#else
    // A standard library without floating-point to_chars (the browser
    // build's): the same two forms from the C library, in the "C" locale the
    // program never leaves.
    const int n =
        std::snprintf(digits, static_cast<std::size_t>(size), fixed ? "%.15f" : "%.17g", v);
    return n >= 0 && n < size ? n : -1;
#endif
}

bool reads_back(const char* digits, int length, double v) {
#if defined(__cpp_lib_to_chars)
    double back = 0;
    return std::from_chars(digits, digits + length, back).ec == std::errc() && back == v;
#else
    const std::string text(digits, static_cast<std::size_t>(length));
    char* end = nullptr;
    const double back = std::strtod(text.c_str(), &end);
    return end == text.c_str() + length && back == v;
#endif
}

char* put_number(char* out, double v) {
    char digits[64];
    int length = -1;
    // A number this large has too many digits before the point anyway.
    if (std::fabs(v) < 1e30) {
        length = format_number(digits, sizeof digits, v, true);
        if (length >= 0 && !(2 + kField + 1 + std::max(length, kField) <= kReadableLine &&
                             reads_back(digits, length, v)))
            length = -1;
    }
    if (length < 0) length = format_number(digits, sizeof digits, v, false);
    if (length < kField) {
        std::memset(out, ' ', static_cast<std::size_t>(kField - length));
        out += kField - length;
    }
    std::memcpy(out, digits, static_cast<std::size_t>(length));
    return out + length;
}

// "v" or "i" lines: the kind, then t and the value or area.
bool write_pairs(std::FILE* file, char kind, const double* pairs, int count) {
    bool ok = true;
    char line[160];
    for (int k = 0; k < count; ++k) {
        char* p = line;
        *p++ = kind;
        *p++ = ',';
        p = put_number(p, pairs[2 * k]);
        *p++ = ',';
        p = put_number(p, pairs[2 * k + 1]);
        *p++ = '\n';
        const std::size_t length = static_cast<std::size_t>(p - line);
        ok &= std::fwrite(line, 1, length, file) == length;
    }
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
    // A FIFO typed here would have the dialog wait for a reader.
    if (!out.open(name, fwk::pipe_targets::refused)) {
        // No room for a new file is a write that failed, not a bad name.
        const int e = out.error();
        return e == ENOSPC || e == EDQUOT ? save_result::not_written : save_result::not_opened;
    }
    message2(1, "Writing Data to File:", name, "");
    if (!write_functions(out.file(), which)) {
        out.abandon();
        return save_result::not_written;
    }
    return out.commit() ? save_result::saved : save_result::not_written;
}
