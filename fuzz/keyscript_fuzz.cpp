// libFuzzer target for the key script parser. Every input is a script; one
// the parser accepts must decode to the same tokens whether taken whole or
// appended in two parts at a line break, count its keys right, and keep
// every pointer token's numbers within what a token can write. A script it
// refuses must say why. Anything else is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/keyscript.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "keyscript_fuzz: %s\n", what);
    std::abort();
}

bool same(const fwk::ScriptToken& a, const fwk::ScriptToken& b) {
    return a.kind == b.kind && a.code == b.code && a.extended == b.extended && a.count == b.count &&
           a.x == b.x && a.y == b.y && a.x2 == b.x2 && a.y2 == b.y2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<fwk::ScriptToken> tokens;
    std::string error;
    if (!fwk::parse_key_script(text, tokens, error)) {
        if (error.empty()) finding("a refused script without a reason");
        return 0;
    }
    size_t keys = 0;
    for (const fwk::ScriptToken& t : tokens) {
        keys += t.kind == fwk::ScriptToken::Key;
        for (const int n : {t.x, t.y, t.x2, t.y2})
            if (n < -99999 || n > 99999) finding("a pointer number out of range");
        if (t.kind == fwk::ScriptToken::Wheel && (t.count < -99999 || t.count > 99999))
            finding("wheel steps out of range");
    }
    fwk::KeyScript whole;
    if (!whole.append(text, error)) finding("parsed, then refused");
    if (whole.size() != tokens.size() || whole.keys() != keys) finding("counts differ");

    // Split at the first line break: the two parts make the same script.
    const size_t cut = text.find('\n');
    if (cut != std::string::npos) {
        fwk::KeyScript parts;
        std::string e1, e2;
        const bool first = parts.append(text.substr(0, cut), e1);
        const bool second = first && parts.append(text.substr(cut + 1), e2);
        if (first && second) {
            std::vector<fwk::ScriptToken> again;
            for (; !parts.empty(); parts.pop_front()) again.push_back(parts.front());
            // Both parts whole: the break fell between two tokens.
            if (again.size() != tokens.size()) finding("split script differs in length");
            for (size_t k = 0; k < tokens.size(); ++k)
                if (!same(again[k], tokens[k])) finding("split script differs");
        }
    }
    return 0;
}
