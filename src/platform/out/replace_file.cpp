#include "platform/out/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace fwk {
namespace {

void (*saved_hook)(const char* path) = nullptr;

// Links followed at most before giving up, as the kernel does.
constexpr int kMaxLinks = 40;
// The temporary file's name keeps at most this much of the target's name, so
// that it stays within the length a name in a folder may have.
constexpr std::size_t kMaxTempStem = 200;

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at, which need not exist yet.
bool follow_links(std::string path, std::string& out, int& error) {
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            out = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            out = path;
            return true;
        }
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size() - 1);
        if (n < 0) {
            error = errno;
            return false;
        }
        const std::string to(link.data(), static_cast<std::size_t>(n));
        path = !to.empty() && to[0] == '/' ? to : folder_of(path) + "/" + to;
    }
    error = ELOOP;
    return false;
}

// The mode fopen gives a new file: 0666 less the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

file_replacement::~file_replacement() {
    abandon();
}

bool file_replacement::fail(int error) {
    error_ = error ? error : EIO;
    return false;
}

std::string file_replacement::reason() const {
    return std::strerror(error_);
}

bool file_replacement::open(const std::string& target) {
    abandon();
    error_ = 0;
    if (target.empty()) return fail(ENOENT);
    int error = 0;
    if (!follow_links(target, target_, error)) return fail(error);

    struct stat st;
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return fail(errno);
    if (exists) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        if (::access(target_.c_str(), W_OK) != 0) return fail(errno);
        if (!S_ISREG(st.st_mode)) {
            file_ = std::fopen(target_.c_str(), "w");
            return file_ != nullptr || fail(errno);
        }
    }

    std::string name = "." + name_of(target_).substr(0, kMaxTempStem) + ".XXXXXX";
    std::string temp = folder_of(target_) + "/" + name;
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(errno);
    // A replaced file keeps its mode and, where we may set it, its owner.
    if (exists) {
        if (::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not every file system keeps owners; the contents matter more.
        }
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        ::fchmod(fd, new_file_mode());
    }
    file_ = ::fdopen(fd, "w");
    if (file_ == nullptr) {
        const int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(e);
    }
    temp_ = temp;
    return true;
}

bool file_replacement::commit() {
    if (file_ == nullptr) return fail(EBADF);
    errno = 0;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = errno;
    // The contents reach the disk before they take the target's name, so a
    // crash cannot leave an empty file where the old one was.
    if (ok && !temp_.empty() && ::fsync(::fileno(file_)) != 0) {
        ok = false;
        error = errno;
    }
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    file_ = nullptr;
    if (!temp_.empty()) {
        if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (!ok) ::unlink(temp_.c_str());
        temp_.clear();
    }
    if (!ok) return fail(error);
    if (saved_hook) saved_hook(target_.c_str());
    return true;
}

void set_file_saved_hook(void (*hook)(const char* path)) {
    saved_hook = hook;
}

void file_replacement::abandon() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace fwk
