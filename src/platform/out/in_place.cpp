/*
 * Replaces a file's contents through its open descriptor, keeping the old bytes in memory so they
 * can be written back on failure. write_all and read_all work by offset with pwrite and pread, so
 * the descriptor's position never matters. Both retry on EINTR.
 */
#include "platform/out/in_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace fwk {
namespace {

bool write_all(int fd, const char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero-byte write would otherwise repeat forever; setting ENOSPC gives the caller an
            // errno to report.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

bool read_all(int fd, std::vector<char>& out) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        // Reading ends only at a zero return. A file that fstat saw at 100 bytes but now holds 150
        // reads 100, grows to 4196, reads 50, then reads 0 and is cut to 150.
        if (done == out.size()) out.resize(out.size() + 4096);  // grown since fstat
        const ssize_t n =
            ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return true;
}

}  // namespace

bool rewrite_in_place(int fd, const char* data, std::size_t size, int& error) {
    std::vector<char> old;
    if (!read_all(fd, old)) {
        error = errno;
        return false;
    }
    const std::size_t old_size = old.size();
    // Growing the file first: only then is an old byte overwritten.
    if (size > old_size &&
        !write_all(fd, data + old_size, size - old_size, static_cast<off_t>(old_size))) {
        error = errno;
        if (::ftruncate(fd, static_cast<off_t>(old_size)) != 0) {
            // Nothing better to do: the old bytes themselves were not touched.
        }
        return false;
    }
    errno = 0;
    // With 10 old bytes and 4 new ones, four bytes go at offset 0 and the file is cut to 4. With
    // 14 new bytes, bytes 10 to 13 were already written above, so only 0 to 9 are written here.
    if (write_all(fd, data, std::min(size, old_size), 0) &&
        (size >= old_size || ::ftruncate(fd, static_cast<off_t>(size)) == 0) && ::fsync(fd) == 0)
        return true;
    error = errno ? errno : EIO;
    // The old contents back, over blocks the file already has.
    if (write_all(fd, old.data(), old_size, 0) &&
        ::ftruncate(fd, static_cast<off_t>(old_size)) == 0)
        ::fsync(fd);
    return false;
}

}  // namespace fwk
