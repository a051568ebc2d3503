#include "platform/out/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/out/file_identity.h"
#include "platform/out/in_place.h"
#include "platform/out/target_name.h"

namespace fwk {
namespace {

void (*saved_hook)(const char* path) = nullptr;

// The temporary file's name keeps at most this much of the target's name, so
// that it stays within the length a name in a folder may have.
constexpr std::size_t kMaxTempStem = 200;

// The mode fopen gives a new file: 0666 less the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

bool is_pipe(mode_t mode) {
    return S_ISFIFO(mode) || S_ISSOCK(mode);
}

// Writes on fd wait again once it is open: only the open must not wait.
void clear_nonblocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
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
    return failure_reason(error_);
}

std::string failure_reason(int error) {
    if (error == ENXIO) return "no program is reading from it";
    return std::strerror(error);
}

bool file_replacement::open(const std::string& target, pipe_targets pipes) {
    abandon();
    error_ = 0;
    write_target to;
    int error = 0;
    if (!resolve_write_target(target, to, error)) return fail(error);
    if (to.descriptor >= 0) {
        target_ = target;
        return open_descriptor(to.descriptor, pipes);
    }
    target_ = to.path;

    struct stat st;
    if (::stat(target_.c_str(), &st) != 0)
        return errno == ENOENT ? open_temporary(nullptr) : fail(errno);
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (::access(target_.c_str(), W_OK) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) {
        // Refused before it is opened: opening a FIFO and closing it again
        // would end its reader's input.
        if (is_pipe(st.st_mode) && pipes == pipe_targets::refused) return fail(EINVAL);
        return open_special(pipes);
    }
    // A second name, or anything of the file that a new one could not be
    // given, would be lost by a rename: the file is written where it stands.
    if (st.st_nlink == 1 && open_temporary(&st)) return true;
    error_ = 0;
    return open_in_place();
}

bool file_replacement::open_descriptor(int descriptor, pipe_targets pipes) {
    // What the program printed there before comes first.
    if (descriptor == STDOUT_FILENO) std::fflush(stdout);
    if (descriptor == STDERR_FILENO) std::fflush(stderr);
    const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return fail(errno);
    struct stat st;
    const int flags = ::fcntl(fd, F_GETFL);
    int error = 0;
    if (flags < 0 || ::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if ((flags & O_ACCMODE) == O_RDONLY)
        error = EBADF;
    else if (is_pipe(st.st_mode) && pipes == pipe_targets::refused)
        error = EINVAL;
    if (error == 0 && (file_ = ::fdopen(fd, "w")) == nullptr) error = errno;
    if (error != 0) {
        ::close(fd);
        return fail(error);
    }
    way_ = way::straight;
    return true;
}

bool file_replacement::open_special(pipe_targets pipes) {
    const int fd = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno);  // ENXIO: a FIFO nobody reads
    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (is_pipe(st.st_mode) && pipes == pipe_targets::refused)
        error = EINVAL;
    if (error == 0) {
        clear_nonblocking(fd);
        if ((file_ = ::fdopen(fd, "w")) == nullptr) error = errno;
    }
    if (error != 0) {
        ::close(fd);
        return fail(error);
    }
    way_ = way::straight;
    return true;
}

bool file_replacement::open_temporary(const struct stat* old) {
    std::string temp =
        folder_of(target_) + "/." + name_of(target_).substr(0, kMaxTempStem) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(errno);
    bool ok = true;
    if (old)
        ok = take_identity(fd, target_, *old);
    else
        ::fchmod(fd, new_file_mode());
    int error = EPERM;
    if (ok && (file_ = ::fdopen(fd, "w")) == nullptr) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(error);
    }
    temp_ = temp;
    way_ = way::renamed;
    return true;
}

bool file_replacement::open_in_place() {
    target_fd_ = ::open(target_.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (target_fd_ < 0) return fail(errno);
    struct stat st;
    int error = 0;
    if (::fstat(target_fd_, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;  // no longer the file it was a moment ago
    else if ((file_ = ::open_memstream(&buffer_, &buffer_size_)) == nullptr)
        error = errno ? errno : ENOMEM;
    if (error != 0) {
        abandon();
        return fail(error);
    }
    way_ = way::in_place;
    return true;
}

bool file_replacement::commit() {
    if (file_ == nullptr) return fail(EBADF);
    bool ok = false;
    switch (way_) {
        case way::renamed:
            ok = commit_renamed();
            break;
        case way::in_place:
            ok = commit_in_place();
            break;
        default: {
            errno = 0;
            ok = std::fflush(file_) == 0 && !std::ferror(file_);
            int error = errno;
            if (std::fclose(file_) != 0 && ok) {
                ok = false;
                error = errno;
            }
            file_ = nullptr;
            if (!ok) fail(error);
            break;
        }
    }
    abandon();
    if (!ok) return false;
    if (saved_hook) saved_hook(target_.c_str());
    return true;
}

bool file_replacement::commit_renamed() {
    errno = 0;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = errno;
    // The contents reach the disk before they take the target's name, so a
    // crash cannot leave an empty file where the old one was.
    if (ok && ::fsync(::fileno(file_)) != 0) {
        ok = false;
        error = errno;
    }
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    file_ = nullptr;
    if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok) temp_.clear();  // it is the target now
    return ok || fail(error);
}

bool file_replacement::commit_in_place() {
    errno = 0;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = errno;
    // Closing the stream leaves its contents in buffer_.
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        error = errno;
    }
    file_ = nullptr;
    if (ok && !rewrite_in_place(target_fd_, buffer_, buffer_size_, error)) ok = false;
    return ok || fail(error);
}

void set_file_saved_hook(void (*hook)(const char* path)) {
    saved_hook = hook;
}

void file_replacement::abandon() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    if (target_fd_ >= 0) ::close(target_fd_);
    target_fd_ = -1;
    std::free(buffer_);
    buffer_ = nullptr;
    buffer_size_ = 0;
    way_ = way::none;
}

}  // namespace fwk
