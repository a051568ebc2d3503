// Replacing a file so that a failed write never costs its old contents.
//
// The new contents go into a uniquely named temporary file in the target's
// folder, which takes the target's name only when every write and the close
// succeeded; after any failure the temporary file is removed and the target
// is as it was. A symbolic link is followed to the file it names (the link
// stays). A target that exists but is not a regular file (a device such as
// /dev/null, a pipe) is written straight into, and stays what it is. A
// target the user may not write is refused. A replaced file keeps its mode
// (and, for root, its owner); a new file gets the mode fopen would give it.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

namespace fwk {

class file_replacement {
   public:
    file_replacement() = default;
    // Abandons a replacement that was opened and not committed.
    ~file_replacement();
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // Gets ready to write target. False, with error() set, when it cannot be
    // written at all: a missing folder, a directory, no permission, a loop
    // of links, an empty name.
    bool open(const std::string& target);
    // Where the new contents go while open() holds.
    std::FILE* file() const { return file_; }
    // Puts the new contents in place. False, with error() set, when a write,
    // the close or the rename failed; the target is then untouched (a device
    // written straight into may have taken part of the contents).
    bool commit();
    // Drops the new contents; the target stays as it was.
    void abandon();

    // errno of the last failure, 0 when there was none.
    int error() const { return error_; }
    // strerror of error().
    std::string reason() const;

   private:
    bool fail(int error);

    std::FILE* file_ = nullptr;
    std::string target_;  // the file that is replaced, links followed
    std::string temp_;    // empty when writing straight into the target
    int error_ = 0;
};

// Called with the file's name each time a replacement was committed: the
// browser keeps the program's folder in the page's persistent storage and
// saves it again then. Nothing is called when no hook is set.
void set_file_saved_hook(void (*hook)(const char* path));

// Writes a whole file through a file_replacement: write fills the open file
// and returns false when a write failed. error (if given) receives 0, or
// the errno of the failure (EIO when write failed without one).
template <typename Write>
bool replace_file(const std::string& target, Write&& write, int* error = nullptr) {
    file_replacement r;
    int e = 0;
    if (!r.open(target)) {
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
