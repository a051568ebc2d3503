// Writing new contents over a file where it stands (same inode), for a file
// that cannot be replaced by another: the old contents come back when a
// write fails.
#pragma once

#include <cstddef>

namespace fwk {

// Makes the regular file open for reading and writing on fd hold exactly
// size bytes of data, and syncs it. On failure (error set to the errno) the
// file holds its old contents again: the part beyond the old end is written
// first, so that a full disk shows before any old byte is overwritten, and a
// later failure writes the old contents back and cuts the file to its old
// length.
bool rewrite_in_place(int fd, const char* data, std::size_t size, int& error);

}  // namespace fwk
