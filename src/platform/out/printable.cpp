/*
 * Copies text for a message, keeping printable ASCII and writing every other byte as backslash, x
 * and two uppercase hex digits.
 */
#include "platform/out/printable.h"

namespace fwk {

std::string printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 127) {
            shown += ch;
        } else {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        }
    }
    return shown;
}

}  // namespace fwk
