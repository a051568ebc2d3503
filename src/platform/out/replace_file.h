// Writing a file so that a failed write never costs its old contents, and a
// successful one leaves the same file with new contents.
//
// Where the new contents go depends on what the name leads to:
// - A new file, or an existing regular file in a folder the user may write,
//   with one link, whose owner, group, mode and extended attributes (POSIX
//   ACLs among them) the new file can be given: the contents go into a
//   uniquely named temporary file in that folder, synced, which takes the
//   target's name only once every write and the close succeeded.
// - Any other existing regular file (a read-only folder shared with others,
//   a hard link, another user's group-writable file, an attribute the user
//   cannot set, no inode left for a temporary file): the contents are
//   collected in memory and written over the file where it stands, with its
//   old contents kept in memory and written back if a write fails (so the
//   user must be able to read the file as well).
// - A name that leads to one of the program's open descriptors (/dev/stdout,
//   /dev/fd/N, /proc/self/fd/N): written straight into a copy of that
//   descriptor, so a shell's ">>" appends and its pipes are fed.
// - A device, a FIFO or a socket: written straight into, opened without
//   waiting (a FIFO nobody reads fails with ENXIO); FIFOs and sockets only
//   where the caller accepts them.
// A symbolic link is followed to the file it names (the link stays). A file
// the user may not write, a folder, or a name ending in "/" is refused.
// After any failure an existing target holds its old contents and no
// temporary file is left; a descriptor, device or pipe written straight into
// may have taken part of the contents. A new file gets the mode fopen would
// give it.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

namespace fwk {

// Whether a FIFO or a socket may be the target. The file dialogs refuse
// them, so a typed name never leaves the program waiting on a pipe; the
// command line's outputs accept them, so shell pipes and `>(...)` work.
enum class pipe_targets { accepted, refused };

class file_replacement {
   public:
    file_replacement() = default;
    // Abandons a replacement that was opened and not committed.
    ~file_replacement();
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // Gets ready to write target. False, with error() set, when it cannot be
    // written at all: a missing folder, a folder (EISDIR, also for a name
    // ending in "/"), no permission, a loop of links, an empty name, a FIFO
    // or socket where they are refused (EINVAL), a FIFO nobody reads (ENXIO),
    // no room for a new file (ENOSPC, EDQUOT).
    bool open(const std::string& target, pipe_targets pipes = pipe_targets::accepted);
    // Where the new contents go while open() holds.
    std::FILE* file() const { return file_; }
    // Puts the new contents in place. False, with error() set, when a write,
    // the sync, the close or the rename failed; an existing target then holds
    // its old contents.
    bool commit();
    // Drops the new contents; the target stays as it was.
    void abandon();

    // errno of the last failure, 0 when there was none.
    int error() const { return error_; }
    // failure_reason of error().
    std::string reason() const;

   private:
    enum class way { none, renamed, in_place, straight };

    bool fail(int error);
    bool open_descriptor(int descriptor, pipe_targets pipes);
    bool open_special(pipe_targets pipes);
    bool open_temporary(const struct stat* old);
    bool open_in_place();
    bool commit_renamed();
    bool commit_in_place();

    way way_ = way::none;
    std::FILE* file_ = nullptr;
    std::string target_;      // the file that is written, links followed
    std::string temp_;        // the temporary file that takes target_'s name
    int target_fd_ = -1;      // the target, open for writing in place
    char* buffer_ = nullptr;  // the new contents, for writing in place
    std::size_t buffer_size_ = 0;
    int error_ = 0;
};

// A failure's errno in words for a message: strerror's, except for ENXIO,
// which is what opening a FIFO nobody reads from gives.
std::string failure_reason(int error);

// Called with the file's name each time a replacement was committed: the
// browser page keeps that file in its persistent storage then. Nothing is
// called when no hook is set.
void set_file_saved_hook(void (*hook)(const char* path));

// Writes a whole file through a file_replacement: write fills the open file
// and returns false when a write failed. error (if given) receives 0, or
// the errno of the failure (EIO when write failed without one).
template <typename Write>
bool replace_file(const std::string& target, Write&& write, int* error = nullptr,
                  pipe_targets pipes = pipe_targets::accepted) {
    file_replacement r;
    int e = 0;
    if (!r.open(target, pipes)) {
        e = r.error();
    } else {
        errno = 0;
        if (!write(r.file())) {
            e = errno ? errno : EIO;
            r.abandon();
        } else if (!r.commit()) {
            e = r.error();
        }
    }
    if (error) *error = e;
    return e == 0;
}

}  // namespace fwk
