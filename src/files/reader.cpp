#include "files/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/menu_state.h"
#include "base/records.h"
#include "function/forms.h"
#include "screen/panels.h"

namespace {

// fgets limit: one read takes at most 79 characters of a line.
constexpr int kLineLimit = 80;
// The byte-order mark some editors put before the first line.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

struct Reading {
    std::FILE* file;
    int line = 1;          // number of the line read last; the header is line 1
    double end_count = 0;  // first number of the "s" line that ended the last function
    // The records this file filled completely, to be tidied as new functions.
    fwk_function* filled[2] = {nullptr, nullptr};
    void fill(fwk_function& f) { filled[&f == &st ? 0 : 1] = &f; }
};

// One line into qv_ctemp1. A line end written as CR LF counts as one line
// end, so a line is as long with either; a byte-order mark before the first
// line is no part of it.
bool next_line(Reading& r) {
    if (std::fgets(qv_ctemp1, kLineLimit, r.file) == nullptr) return false;
    if (r.line == 1 && std::strncmp(qv_ctemp1, kByteOrderMark, 3) == 0) {
        std::memmove(qv_ctemp1, qv_ctemp1 + 3, std::strlen(qv_ctemp1 + 3) + 1);
        // The mark took three of the line's bytes: read what they left.
        const std::size_t len = std::strlen(qv_ctemp1);
        if (len == 0 || qv_ctemp1[len - 1] != '\n') {
            const int room = kLineLimit - static_cast<int>(len);
            if (std::fgets(qv_ctemp1 + len, room, r.file) == nullptr && len == 0) return false;
        }
    }
    const std::size_t len = std::strlen(qv_ctemp1);
    if (len > 0 && qv_ctemp1[len - 1] == '\r') {
        const int next = std::fgetc(r.file);
        if (next != '\n' && next != EOF) std::ungetc(next, r.file);
    }
    return true;
}

// The header: "s" and two numbers, the first 1 or more (1 announces one
// function, anything larger two). It is line 1 and is not counted again.
bool header_step(Reading& r, double& count) {
    if (!next_line(r)) return false;
    double first, second;
    if (qv_ctemp1[0] != 's') return false;
    if (std::sscanf(qv_ctemp1, "s,%lf,%lf", &first, &second) != 2) return false;
    if (!(first >= 1.0)) return false;
    count = first;
    return true;
}

// One function's "v" and "i" lines into rec, up to the "s" line that ends it.
bool body_step(Reading& r, fwk_function& rec) {
    int nv = 0, ni = 0;
    for (;;) {
        ++r.line;
        if (!next_line(r)) return false;
        char kind;
        double a, b;
        if (std::sscanf(qv_ctemp1, "%c,%lf,%lf", &kind, &a, &b) != 3) return false;
        if (kind == 's') {
            rec.defined = 1;
            r.fill(rec);
            r.end_count = a;
            return true;
        }
        if (kind != 'v' && kind != 'i') return false;
        // "nan" would slip past every range and order test below, and an
        // infinite area would poison the whole convolution.
        if (!std::isfinite(a) || !std::isfinite(b)) return false;
        if (kind == 'v') {
            if (nv > 0 && rec.corner_hi[2 * (nv - 1)] > a) return false;
            if (a < -2.0 || a > 2.0 || b < -1.0 || b > 1.0) return false;
            if (nv == FWK_RECORD_VERTICES) return false;
            rec.corner_hi[2 * nv] = a;
            rec.corner_hi[2 * nv + 1] = b;
            rec.vertices = static_cast<int16_t>(++nv);
        } else {
            if (ni > 0 && rec.impl_hi[2 * (ni - 1)] > a) return false;
            if (a < -2.0 || a > 2.0) return false;
            if (ni == FWK_RECORD_IMPULSES) return false;
            rec.impl_hi[2 * ni] = a;
            rec.impl_hi[2 * ni + 1] = b;
            rec.impnum = static_cast<int16_t>(++ni);
        }
    }
}

// A one-function file read for both: h becomes a copy of x.
void copy_x_to_h(Reading& r) {
    r.fill(sl);
    sl.vertices = st.vertices;
    sl.impnum = st.impnum;
    std::memcpy(sl.corner_hi, st.corner_hi, sizeof(double) * 2 * st.vertices);
    std::memcpy(sl.impl_hi, st.impl_hi, sizeof(double) * 2 * st.impnum);
    sl.defined = 1;
}

bool read_functions(Reading& r, qv_enum2 which) {
    double count = 0;
    switch (which) {
        case QV_X:
            clear_var(QV_X);
            return header_step(r, count) && body_step(r, st);
        case QV_H:
            clear_var(QV_H);
            return header_step(r, count) && body_step(r, sl);
        case QV_BOTH:
            clear_var(QV_X);
            clear_var(QV_H);
            if (!header_step(r, count) || !body_step(r, st)) return false;
            if (count == 1.0) {
                copy_x_to_h(r);
                return true;
            }
            // The "s" line that ended x is h's header.
            return r.end_count >= 1.0 && body_step(r, sl);
        case QV_NONE: {
            bool x_from_this_file = false;
            // An undefined record may still hold counts from a file that
            // failed part-way; emptying it keeps them out of this function.
            if (!st.defined) {
                clear_var(QV_X);
                if (!header_step(r, count) || !body_step(r, st)) return false;
                x_from_this_file = true;
            }
            if (!sl.defined) {
                clear_var(QV_H);
                if (x_from_this_file && count == 1.0) {
                    copy_x_to_h(r);
                    return true;
                }
                if (x_from_this_file) {
                    if (!(r.end_count >= 1.0)) return false;
                } else if (!header_step(r, count)) {
                    return false;
                }
                return body_step(r, sl);
            }
            return true;
        }
        default:
            return true;
    }
}

// Only a regular file is a function file. It is opened without waiting, so
// that a FIFO nobody writes to cannot hold up a dialog or the start.
std::FILE* open_function_file(const char* name) {
    const std::size_t len = std::strlen(name);
    if (len > 0 && name[len - 1] == '/') {
        errno = EISDIR;
        return nullptr;
    }
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;  // a folder opens for reading but holds no lines
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    std::FILE* file = nullptr;
    if (error == 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        file = ::fdopen(fd, "r");
        if (file == nullptr) error = errno;
    }
    if (file == nullptr) {
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace

void add_extension(char* string, std::size_t size) {
    if (string == nullptr || size == 0) return;
    std::size_t len = strnlen(string, size);
    if (len == size) return;  // not a terminated string within its buffer
    if (char* cr = static_cast<char*>(std::memchr(string, '\r', len))) {
        *cr = '\0';
        len = static_cast<std::size_t>(cr - string);
    }
    // A name ending in "/" names a folder; ".fwk" would make it a hidden
    // file inside it.
    if (len == 0 || string[len - 1] == '/') return;
    for (std::size_t k = 1; k <= 4 && k <= len; ++k)
        if (string[len - k] == '.') return;
    if (len + 5 > size) return;
    std::memcpy(string + len, ".fwk", 5);
}

int read_in_data(const char* file_name, qv_enum2 which, bool tidy) {
    if (file_name == nullptr) return -1;
    // The extended name lives here, so no caller's buffer needs room for it.
    std::vector<char> name(std::strlen(file_name) + 5);
    std::memcpy(name.data(), file_name, name.size() - 4);
    add_extension(name.data(), name.size());

    message2(1, "Attempting to Open File:", name.data(), "");
    def_on_screen = -1;
    std::FILE* file = open_function_file(name.data());
    if (file == nullptr) return -1;  // errno says why
    message2(1, "Reading Data From File:", name.data(), "");

    Reading r{file};
    const int result = read_functions(r, which) ? 0 : r.line;
    std::fclose(file);
    // Every function the file defined is new: tidied once, here.
    for (fwk_function* f : r.filled)
        if (f && tidy) tidy_function(*f);
    return result;
}

int read_function_stream(std::FILE* file, qv_enum2 which) {
    Reading r{file};
    return read_functions(r, which) ? 0 : r.line;
}
