// What a name given for writing leads to: a file at the end of its chain of
// symbolic links, or one of the program's own open descriptors.
#pragma once

#include <string>

namespace fwk {

struct write_target {
    std::string path;     // the file at the end of the links; it need not exist yet
    int descriptor = -1;  // N when the name leads to /proc/self/fd/N (/dev/stdout, /dev/fd/N)
};

// Follows the links of name. A name that leads to a descriptor stops there:
// the link /proc/self/fd/N reads as the file the descriptor was opened on
// ("pipe:[...]" for a pipe), and writing to that file by name would replace
// what the shell set up instead of appending to it or feeding its pipe.
// False, with error set, for an empty name (ENOENT), a name that ends in "/"
// (EISDIR: it names a folder, never a file in it), a loop of links (ELOOP),
// or a link that cannot be read.
bool resolve_write_target(const std::string& name, write_target& out, int& error);

// The folder part of a path ("." when it has none) and its last part.
std::string folder_of(const std::string& path);
std::string name_of(const std::string& path);

}  // namespace fwk
