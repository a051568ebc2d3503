// The name a file given to the program from outside (a browser upload) is
// stored under in the program's own folder. Whatever the name it came with
// (folders, "..", control characters, any length), the result is one plain
// file name in that folder, short enough to be typed in the Read prompt.
#pragma once

#include <string>
#include <string_view>

namespace fwk {

// As long as the program's file name prompt lets a name be (its entry takes
// at most 29 characters), so that every stored upload can be read by name.
constexpr size_t kUploadNameMax = 29;

// The last part of the given name (after any '/' or '\'), with letters,
// digits and "._+-" kept and every other character (a UTF-8 sequence counts
// as one) made '_'; never hidden (a leading '.' becomes '_'), never empty
// ("upload.fwk"), at most kUploadNameMax characters with its extension kept.
// A name that is already safe comes back as it is.
std::string upload_file_name(std::string_view given);

// The n-th other name for a safe name whose place is taken (n >= 2):
// "pulse.fwk" gives "pulse-2.fwk", the stem shortened so that the whole
// stays within kUploadNameMax characters.
std::string numbered_upload_name(std::string_view safe, int n);

}  // namespace fwk
