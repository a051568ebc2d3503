// The name a file given to the program from outside (a browser upload) is
// stored under in the program's own folder. Whatever the name it came with
// (folders, "..", control characters, any length), the result is one plain
// file name in that folder.
#pragma once

#include <string>
#include <string_view>

namespace fwk {

// The last part of the given name (after any '/' or '\'), with letters,
// digits and "._+-" kept and every other character (a UTF-8 sequence counts
// as one) made '_'; never hidden (a leading '.' becomes '_'), never empty
// ("upload.fwk"), at most kUploadNameMax characters with its extension kept.
std::string upload_file_name(std::string_view given);

constexpr size_t kUploadNameMax = 40;

}  // namespace fwk
