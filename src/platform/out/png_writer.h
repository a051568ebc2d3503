// Writes a 640 x 350 page of colour indices as an indexed PNG in the standard
// 16 colours.
#pragma once

#include <cstdint>
#include <string>

namespace fwk {

// False in a build without a PNG library (the browser's): writing and
// reading then always fail.
bool page_png_available();

// Writes the page through the safe-replace routine, checked to the last
// byte (the close included). On failure error (if given) receives errno.
bool write_page_png(const std::string& path, const uint8_t* pixels, int* error = nullptr);
// Reads such a PNG back (any 640 x 350 PNG whose colours are all in the
// palette); false if the file is missing or holds another colour.
bool read_page_png(const std::string& path, uint8_t* pixels);

}  // namespace fwk
