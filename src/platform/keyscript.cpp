/*
 * Turns a key script into tokens: each character other than a line break becomes a plain key, and
 * a name in angle brackets becomes a named key, an idle, a break or a poll with a count. Parsing
 * stops at the first unclosed or unknown bracket, with error holding a 1-based position.
 */
#include "platform/keyscript.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace fwk {
namespace {

struct NamedKey {
    const char* name;
    int code;
    bool extended;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", 13, false}, {"esc", 27, false},  {"bs", 8, false},    {"tab", 9, false},
    {"space", 32, false}, {"lt", '<', false},  {"up", 72, true},    {"down", 80, true},
    {"left", 75, true},   {"right", 77, true}, {"home", 71, true},  {"end", 79, true},
    {"pgup", 73, true},   {"pgdn", 81, true},  {"ins", 82, true},   {"del", 83, true},
    {"f1", 59, true},     {"f2", 60, true},    {"f3", 61, true},    {"f4", 62, true},
    {"f5", 63, true},     {"f6", 64, true},    {"f7", 65, true},    {"f8", 66, true},
    {"f9", 67, true},     {"f10", 68, true},
};

// Names arrive already lowercased, so <ENTER> and <enter> both match the table entry.
bool parse_name(const std::string& name, ScriptToken& tok) {
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) {
            tok = {ScriptToken::Key, k.code, k.extended, 0};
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
    // For "poll 25" the count is 25; only digits are allowed, at most 9 of them, so 999999999 is
    // the largest count and atoi cannot overflow an int.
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

bool parse_key_script(const std::string& text, std::vector<ScriptToken>& out,
                      std::string& error) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Line breaks never become keys, so a script may be spread over lines.
        if (c == '\n' || c == '\r') continue;
        if (c != '<') {
            // The byte itself is the code; reading it as unsigned keeps bytes above 127 positive.
            out.push_back({ScriptToken::Key, c, false, 0});
            continue;
        }
        // The first '>' closes the name, so a '<' inside it becomes part of the name and fails the
        // lookup.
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
            // At most 40 characters of the bad bracket are quoted, starting at its '<'.
            std::string shown = text.substr(i, std::min<size_t>(close - i + 1, 40));
            error = "unknown key name " + shown + " at position " + std::to_string(i + 1);
            return false;
        }
        out.push_back(tok);
        // The loop's ++i then resumes just after the '>'.
        i = close;
    }
    return true;
}

}  // namespace fwk
