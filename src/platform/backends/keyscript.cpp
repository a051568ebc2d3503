#include "platform/backends/keyscript.h"

#include <algorithm>
#include <cctype>
#include <string_view>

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

// The longest name there is: "drag" with four numbers of a sign and five
// digits each.
constexpr size_t kLongestName = 28;

// A pointer token's numbers: an optional minus and one to five digits each,
// separated by single spaces, exactly as many as the token takes.
bool parse_numbers(std::string_view text, int* out, int count) {
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (text.empty() || text[0] != ' ') return false;
            text.remove_prefix(1);
        }
        const bool negative = !text.empty() && text[0] == '-';
        if (negative) text.remove_prefix(1);
        size_t digits = 0;
        int value = 0;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
            value = value * 10 + (text[digits] - '0');
            if (++digits > 5) return false;
        }
        if (digits == 0) return false;
        text.remove_prefix(digits);
        out[k] = negative ? -value : value;
    }
    return text.empty();
}

struct PointerName {
    const char* name;  // with the space before the first number
    ScriptToken::Kind kind;
    int numbers;
};

constexpr PointerName kPointerNames[] = {
    {"click ", ScriptToken::Click, 2},      {"rclick ", ScriptToken::RightClick, 2},
    {"move ", ScriptToken::PointerMove, 2}, {"drag ", ScriptToken::Drag, 4},
    {"wheel ", ScriptToken::Wheel, 1},
};

bool parse_name(std::string_view name, ScriptToken& tok) {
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
    for (const PointerName& p : kPointerNames) {
        const std::string_view prefix(p.name);
        if (name.substr(0, prefix.size()) != prefix) continue;
        int n[4] = {};
        if (!parse_numbers(name.substr(prefix.size()), n, p.numbers)) return false;
        tok = {};
        tok.kind = p.kind;
        if (p.kind == ScriptToken::Wheel) {
            tok.count = n[0];
        } else {
            tok.x = n[0];
            tok.y = n[1];
            tok.x2 = n[2];
            tok.y2 = n[3];
        }
        return true;
    }
    if (name.substr(0, 5) == "poll ") {
        const std::string_view num = name.substr(5);
        if (num.empty() || num.size() > 9) return false;
        int count = 0;
        for (const char c : num) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            count = count * 10 + (c - '0');
        }
        tok = {ScriptToken::Poll, 0, false, count};
        return true;
    }
    return false;
}

// Decodes the token that starts at text[at] (line breaks already taken
// out) and returns where the next one starts. A malformed token gives npos
// and, when error is given, the reason; from is where the script being
// read begins, for the position in that reason.
size_t decode(const std::string& text, size_t at, ScriptToken& tok, size_t from,
              std::string* error) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c != '<') {
        tok = {ScriptToken::Key, c, false, 0};
        return at + 1;
    }
    const size_t close = text.find('>', at + 1);
    const std::string position = error ? std::to_string(at - from + 1) : "";
    if (close == std::string::npos) {
        if (error)
            *error = "unclosed \"<\" at position " + position + " (write <lt> for a literal \"<\")";
        return std::string::npos;
    }
    char name[kLongestName];
    const size_t length = close - at - 1;
    if (length <= kLongestName) {
        for (size_t k = 0; k < length; ++k)
            name[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1 + k])));
        if (parse_name(std::string_view(name, length), tok)) return close + 1;
    }
    if (error) {
        const std::string_view shown(text.data() + at, std::min<size_t>(close - at + 1, 40));
        *error = "unknown key name " + printable(shown) + " at position " + position;
    }
    return std::string::npos;
}

}  // namespace

bool KeyScript::append(std::string text, std::string& error) {
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    size_t tokens = 0, keys = 0;
    for (size_t i = 0; i < text.size();) {
        ScriptToken tok;
        i = decode(text, i, tok, 0, &error);
        if (i == std::string::npos) return false;
        ++tokens;
        keys += tok.kind == ScriptToken::Key;
    }
    // What was taken already is not needed again.
    text_.erase(0, at_);
    next_ -= std::min(next_, at_);
    at_ = 0;
    if (text_.empty())
        text_ = std::move(text);
    else
        text_ += text;
    tokens_ += tokens;
    keys_ += keys;
    return true;
}

ScriptToken& KeyScript::front() {
    if (!decoded_) {
        next_ = decode(text_, at_, front_, at_, nullptr);
        decoded_ = true;
    }
    return front_;
}

void KeyScript::pop_front() {
    keys_ -= front().kind == ScriptToken::Key;
    --tokens_;
    at_ = next_;
    decoded_ = false;
}

bool parse_key_script(const std::string& text, std::vector<ScriptToken>& out, std::string& error) {
    out.clear();
    KeyScript script;
    if (!script.append(text, error)) return false;
    for (; !script.empty(); script.pop_front()) out.push_back(script.front());
    return true;
}

}  // namespace fwk
