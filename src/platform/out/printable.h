// Names and other outside text in the program's messages. A file name may
// hold any byte but "/" and NUL; printed raw, an escape sequence in it would
// drive the terminal, and a line break would forge a line of its own.
#pragma once

#include <string>
#include <string_view>

namespace fwk {

// text for a message: bytes that are not printable ASCII as \xNN.
std::string printable(std::string_view text);

}  // namespace fwk
