/*
 * Follows a name for writing one symbolic link at a time with lstat and readlink. It stops at a
 * missing path, at a non-link, or at a number inside the program's own descriptor folder, which
 * descriptor_named recognizes by a device and inode equal to those of /proc/self/fd. folder_of and
 * name_of split a path at its last slash.
 */
#include "platform/out/target_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace fwk {
namespace {

// Links followed at most before giving up, as the kernel does.
constexpr int kMaxLinks = 40;
// More digits than any descriptor number has.
constexpr std::size_t kMaxDescriptorDigits = 9;

// N when path is N inside the folder of the program's own descriptors,
// however that folder is named (/proc/self/fd, /dev/fd, /proc/PID/fd).
int descriptor_named(const std::string& path) {
    const std::string name = name_of(path);
    // Nine digits at most stay below the int range, so n cannot overflow.
    if (name.empty() || name.size() > kMaxDescriptorDigits) return -1;
    int n = 0;
    for (const char c : name) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    struct stat folder, own;
    if (::stat(folder_of(path).c_str(), &folder) != 0 || ::stat("/proc/self/fd", &own) != 0)
        return -1;
    return folder.st_dev == own.st_dev && folder.st_ino == own.st_ino ? n : -1;
}

}  // namespace

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "a" gives ".", "/a" gives "/" and "x/y/a" gives "x/y".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool resolve_write_target(const std::string& name, write_target& out, int& error) {
    out = write_target{};
    if (name.empty()) {
        error = ENOENT;
        return false;
    }
    std::string path = name;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        if (path.back() == '/') {
            error = EISDIR;
            return false;
        }
        // Checked on every hop before lstat. If /dev/stdout leads to /proc/self/fd/1, resolution
        // stops here as descriptor 1 rather than following that link further.
        if (const int n = descriptor_named(path); n >= 0) {
            out.descriptor = n;
            return true;
        }
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            out.path = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            out.path = path;
            return true;
        }
        // A link's st_size is its target's length; where it is 0, 255 bytes are tried instead.
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size() - 1);
        if (n < 0) {
            error = errno;
            return false;
        }
        const std::string to(link.data(), static_cast<std::size_t>(n));
        if (to.empty()) {
            error = ENOENT;
            return false;
        }
        // A relative target counts from the link's folder, so link out/a pointing to b gives
        // out/b.
        path = to[0] == '/' ? to : folder_of(path) + "/" + to;
    }
    // Each pass follows one link, so a chain of kMaxLinks links resolves and a longer one ends
    // here.
    error = ELOOP;
    return false;
}

}  // namespace fwk
