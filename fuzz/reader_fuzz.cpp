// libFuzzer target for the function file reader. Every input is read as a
// function file; a file the reader accepts must then behave: saved by the
// writer it reads back to the very same lists, and once tidied as a read
// tidies it, its conversion to pixels finds nothing out of range. Anything
// else (a sanitizer report, a crash, a changed list, an error panel) is a
// finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/records.h"
#include "files/reader.h"
#include "files/writer.h"
#include "function/forms.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics/graphics.h"
#include "shell/init.h"

namespace {

// Bit for bit: a number that reads back as another is a finding.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

struct Lists {
    std::vector<double> vertices, impulses;
    bool operator==(const Lists& o) const {
        return same_bits(vertices, o.vertices) && same_bits(impulses, o.impulses);
    }
};

Lists lists_of(const fwk_function& f) {
    return {std::vector<double>(f.corner_hi, f.corner_hi + 2 * f.vertices),
            std::vector<double>(f.impl_hi, f.impl_hi + 2 * f.impnum)};
}

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "reader_fuzz: %s\n", what);
    std::abort();
}

// Reads text into x and h (which: QV_BOTH or QV_X); 0 when accepted.
int read_text(const void* data, size_t size, qv_enum2 which) {
    st.defined = 0;
    sl.defined = 0;
    // fmemopen takes no empty buffer; an empty file is one byte read as none.
    static const char empty = 0;
    std::FILE* f = size ? fmemopen(const_cast<void*>(data), size, "r")
                        : fmemopen(const_cast<char*>(&empty), 1, "r");
    if (!f) finding("fmemopen failed");
    if (!size) std::fgetc(f);
    const int result = read_function_stream(f, which);
    std::fclose(f);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fwk::HeadlessBackend backend;
    set_graphics_backend(&backend);
    static char name[] = "faltwerk";
    char* argv[] = {name, nullptr};
    fwk_init(1, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qv_enum2 which = size % 2 ? QV_X : QV_BOTH;
    if (read_text(data, size, which) != 0) return 0;
    const Lists x = lists_of(st);
    const Lists h = lists_of(sl);

    // Saved and read back: the same lists.
    char* saved = nullptr;
    size_t saved_size = 0;
    std::FILE* out = open_memstream(&saved, &saved_size);
    if (!out) finding("open_memstream failed");
    const bool written = write_functions(out, which);
    std::fclose(out);
    if (!written) finding("the writer failed on an accepted file");
    const int again = read_text(saved, saved_size, which);
    std::free(saved);
    if (again != 0) finding("the writer's output of an accepted file is refused");
    if (!(lists_of(st) == x) || (which == QV_BOTH && !(lists_of(sl) == h)))
        finding("an accepted file does not read back as it was saved");

    // Tidied as a read tidies it, then pixels: nothing an accepted file
    // holds is out of range, and tidying moves nothing out of it either.
    tidy_function(st);
    if (which == QV_BOTH) tidy_function(sl);
    hi_to_low(QV_X);
    if (which == QV_BOTH) hi_to_low(QV_H);
    if (st.defined != 1 || (which == QV_BOTH && sl.defined != 1))
        finding("an accepted file was refused when converted to pixels");
    return 0;
}
