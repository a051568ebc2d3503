#include "platform/out/upload_name.h"

namespace fwk {
namespace {

bool plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '+' || c == '-';
}

// Where a name's extension of up to four characters begins (its '.'), or
// the name's length when it has none; a leading '.' is no extension.
size_t extension_at(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && name.size() - dot <= 5 ? dot : name.size();
}

}  // namespace

std::string upload_file_name(std::string_view given) {
    if (const size_t slash = given.find_last_of("/\\"); slash != std::string_view::npos)
        given.remove_prefix(slash + 1);
    std::string name;
    for (size_t i = 0; i < given.size(); ++i) {
        const auto c = static_cast<unsigned char>(given[i]);
        if (plain(static_cast<char>(c))) {
            name += static_cast<char>(c);
        } else if ((c & 0xC0) != 0x80 || name.empty() || name.back() != '_') {
            // One '_' for a whole UTF-8 sequence: its continuation bytes add none.
            name += '_';
        }
    }
    if (name.empty() || name == "." || name == "..") return "upload.fwk";
    if (name[0] == '.') name[0] = '_';
    if (name.size() > kUploadNameMax) {
        // Keep the extension; shorten the stem.
        const std::string ext = name.substr(extension_at(name));
        name = name.substr(0, kUploadNameMax - ext.size()) + ext;
    }
    return name;
}

std::string numbered_upload_name(std::string_view safe, int n) {
    const std::string name = upload_file_name(safe);
    const size_t dot = extension_at(name);
    const std::string ext = name.substr(dot);
    const std::string suffix = "-" + std::to_string(n < 2 ? 2 : n);
    const size_t room = kUploadNameMax - ext.size() - suffix.size();
    return name.substr(0, dot < room ? dot : room) + suffix + ext;
}

}  // namespace fwk
