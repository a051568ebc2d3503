/*
 * Turns the student's work into things a start can take back: the command-line options for level
 * and axis, the letters of the defined functions, and the defined functions as function-file text.
 * It also computes a 64-bit FNV-1a fingerprint over the same state. Every function reads the
 * globals st, sl, display_level, user_set_level and t_or_f without changing them, so they can be
 * called in any order.
 */
#include "files/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/menu_state.h"
#include "base/records.h"
#include "files/writer.h"

namespace {

// FNV-1a, 64 bits.
struct fingerprint {
    uint64_t value = 0xcbf29ce484222325ULL;
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Each byte is XORed in, then the value is multiplied by the FNV prime, wrapping modulo
        // 2^64.
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3ULL;
    }
    template <typename T>
    void add(const T& v) {
        // Hashes the object's raw bytes, so it suits scalars and enums.
        add(&v, sizeof v);
    }
};

void add_function(fingerprint& f, const fwk_function& fn) {
    f.add(fn.defined);
    f.add(fn.vertices);
    f.add(fn.impnum);
    // What the writer writes of the record.
    const int vertices = std::clamp<int>(fn.vertices, 0, FWK_MAX_VALUES / 2);
    const int impulses = std::clamp<int>(fn.impnum, 0, FWK_MAX_IMPULSES / 2);
    if (vertices > 0 && fn.corner_hi) f.add(fn.corner_hi, sizeof(double) * 2 * vertices);
    if (impulses > 0 && fn.impl_hi) f.add(fn.impl_hi, sizeof(double) * 2 * impulses);
}

}  // namespace

std::string session_options() {
    std::string options;
    if (user_set_level) {
        switch (display_level) {
            case QV_ROOKIE:
                options = "-dk ";
                break;
            case QV_NOVICE:
                options = "-dn ";
                break;
            case QV_INTER:
                options = "-di ";
                break;
            case QV_ADVANCED:
                options = "-da ";
                break;
            default:
                break;
        }
    }
    // Without a chosen level, or with an unlisted one, only the axis is given. A chosen Novice
    // level with t_or_f set gives "-dn -hf".
    return options + (t_or_f ? "-hf" : "-ht");
}

std::string session_defined() {
    return std::string(st.defined ? "x" : "") + (sl.defined ? "h" : "");
}

std::string session_functions() {
    if (!st.defined && !sl.defined) return "";
    std::string text;
    char* buffer = nullptr;
    std::size_t size = 0;
    // open_memstream grows buffer as the writer writes; buffer and size are final only after
    // fclose.
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory) return "";
    const bool ok = write_functions(memory, st.defined && sl.defined ? QV_BOTH
                                            : st.defined             ? QV_X
                                                                     : QV_H);
    // The text is kept only when the write and the close both succeed. The buffer is freed in
    // every case.
    if (std::fclose(memory) == 0 && ok && buffer) text.assign(buffer, size);
    std::free(buffer);
    return text;
}

uint64_t session_fingerprint() {
    fingerprint f;
    add_function(f, st);
    add_function(f, sl);
    f.add(user_set_level);
    f.add(display_level);
    f.add(t_or_f);
    return f.value;
}
