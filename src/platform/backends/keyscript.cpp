#include "platform/backends/keyscript.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/backends/keymap.h"
#include "platform/out/printable.h"

namespace fwk {
namespace {

// A script's key names: characters by their code, extended keys by the
// shared key map's scan codes.
struct ScriptName {
    const char* name;
    int code;  // a character code, or 0 for an extended key
    Key key;
};

constexpr ScriptName kScriptNames[] = {
    {"enter", 13, Key::None}, {"esc", 27, Key::None},     {"bs", 8, Key::None},
    {"tab", 9, Key::None},    {"space", 32, Key::None},   {"lt", '<', Key::None},
    {"up", 0, Key::Up},       {"down", 0, Key::Down},     {"left", 0, Key::Left},
    {"right", 0, Key::Right}, {"home", 0, Key::Home},     {"end", 0, Key::End},
    {"pgup", 0, Key::PageUp}, {"pgdn", 0, Key::PageDown}, {"ins", 0, Key::Insert},
    {"del", 0, Key::Delete},  {"f1", 0, Key::F1},         {"f2", 0, Key::F2},
    {"f3", 0, Key::F3},       {"f4", 0, Key::F4},         {"f5", 0, Key::F5},
    {"f6", 0, Key::F6},       {"f7", 0, Key::F7},         {"f8", 0, Key::F8},
    {"f9", 0, Key::F9},       {"f10", 0, Key::F10},
};

bool parse_name(const std::string& name, ScriptToken& tok) {
    for (const ScriptName& k : kScriptNames) {
        if (name == k.name) {
            const bool extended = k.key != Key::None;
            tok = {ScriptToken::Key, extended ? scan_code(k.key) : k.code, extended, 0};
            return true;
        }
    }
    if (name == "idle") {
        tok = {ScriptToken::Idle, 0, false, 0};
        return true;
    }
    if (name == "break") {
        tok = {ScriptToken::Break, 0, false, 0};
        return true;
    }
    if (name.rfind("poll ", 0) == 0) {
        const std::string num = name.substr(5);
        if (num.empty() || num.size() > 9) return false;
        for (char c : num)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        tok = {ScriptToken::Poll, 0, false, std::atoi(num.c_str())};
        return true;
    }
    return false;
}

}  // namespace

bool parse_key_script(const std::string& script, std::vector<ScriptToken>& out,
                      std::string& error) {
    out.clear();
    std::string text;
    for (const char c : script)
        if (c != '\n' && c != '\r') text += c;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '<') {
            out.push_back({ScriptToken::Key, c, false, 0});
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close == std::string::npos) {
            error = "unclosed \"<\" at position " + std::to_string(i + 1) +
                    " (write <lt> for a literal \"<\")";
            return false;
        }
        std::string name = text.substr(i + 1, close - i - 1);
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        ScriptToken tok;
        if (!parse_name(name, tok)) {
            std::string shown = text.substr(i, std::min<size_t>(close - i + 1, 40));
            error =
                "unknown key name " + printable(shown) + " at position " + std::to_string(i + 1);
            return false;
        }
        out.push_back(tok);
        i = close;
    }
    return true;
}

}  // namespace fwk
