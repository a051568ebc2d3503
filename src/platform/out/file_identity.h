// Giving a new file everything of an old one but its contents, so that the
// new one can take the old one's name without anyone noticing the swap.
#pragma once

#include <sys/stat.h>

#include <string>

namespace fwk {

// Gives the open file fd the owner, group, mode and extended attributes
// (POSIX ACLs among them) of the file at path, whose status is old, and
// drops any attribute it has that the old file lacks (one inherited from a
// folder's default ACL). False as soon as any of it cannot be had: another
// owner's file for a user who is not root, a group the user is not in (the
// setgid bit would be lost), an attribute only root may set.
bool take_identity(int fd, const std::string& path, const struct stat& old);

}  // namespace fwk
