#include "platform/out/file_identity.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#if defined(__linux__)
#include <sys/xattr.h>
#define FWK_HAVE_XATTR 1
#else
#define FWK_HAVE_XATTR 0
#endif

namespace fwk {
namespace {

#if FWK_HAVE_XATTR

// The names in a list that listxattr fills: each ends in a zero byte.
std::vector<std::string> split_names(const std::vector<char>& list, ssize_t size) {
    std::vector<std::string> names;
    for (ssize_t at = 0; at < size;) {
        const std::string name(list.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

// A list call that may need a larger buffer each time the list grows
// between asking for its size and reading it.
template <typename List>
bool read_names(List&& list, std::vector<std::string>& names) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t need = list(nullptr, 0);
        if (need < 0) {
            // A file system without extended attributes: there are none to keep.
            if (errno == ENOTSUP) {
                names.clear();
                return true;
            }
            return false;
        }
        std::vector<char> buffer(static_cast<std::size_t>(need) + 1);
        const ssize_t got = list(buffer.data(), buffer.size() - 1);
        if (got >= 0) {
            names = split_names(buffer, got);
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

bool copy_attributes(int fd, const std::string& path) {
    std::vector<std::string> wanted, present;
    if (!read_names([&](char* b, std::size_t n) { return ::listxattr(path.c_str(), b, n); },
                    wanted) ||
        !read_names([&](char* b, std::size_t n) { return ::flistxattr(fd, b, n); }, present))
        return false;
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    std::vector<char> value;
    for (const std::string& name : wanted) {
        const ssize_t need = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (need < 0) return false;
        value.resize(static_cast<std::size_t>(need) + 1);
        const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 ||
            ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

#else

// Where there are no extended attributes there are none to lose.
bool copy_attributes(int, const std::string&) {
    return true;
}

#endif

}  // namespace

bool take_identity(int fd, const std::string& path, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    // The owner first: changing it clears the setuid and setgid bits, which
    // the mode below puts back.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // The attributes before the mode: setting an ACL sets the group bits,
    // and the mode then sets the ACL's mask, both as the old file has them.
    if (!copy_attributes(fd, path)) return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    // The system may drop a bit without a word (setgid for a group the user
    // is not in): only what is really there counts.
    return ::fstat(fd, &now) == 0 && now.st_mode == old.st_mode && now.st_uid == old.st_uid &&
           now.st_gid == old.st_gid;
}

}  // namespace fwk
