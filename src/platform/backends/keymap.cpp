#include "platform/backends/keymap.h"

#include <cstdint>

namespace fwk {
namespace {

struct KeyCodeEntry {
    Key key;
    int code;
};

constexpr KeyCodeEntry kExtended[] = {
    {Key::Up, 72},  {Key::Down, 80},   {Key::Left, 75},     {Key::Right, 77},  {Key::Home, 71},
    {Key::End, 79}, {Key::PageUp, 73}, {Key::PageDown, 81}, {Key::Insert, 82}, {Key::Delete, 83},
    {Key::F1, 59},  {Key::F2, 60},     {Key::F3, 61},       {Key::F4, 62},     {Key::F5, 63},
    {Key::F6, 64},  {Key::F7, 65},     {Key::F8, 66},       {Key::F9, 67},     {Key::F10, 68},
};

constexpr KeyCodeEntry kControl[] = {
    {Key::Enter, 13},
    {Key::Escape, 27},
    {Key::Backspace, 8},
    {Key::Tab, 9},
};

struct DomName {
    std::string_view name;
    Key key;
};

// KeyboardEvent.key values. The keypad reports its keys under these names
// too when Num Lock is off, and as digits when it is on.
constexpr DomName kDomNames[] = {
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Esc", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"Del", Key::Delete},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"Pause", Key::Pause},
    {"Cancel", Key::Cancel},
};

template <size_t N>
int lookup(const KeyCodeEntry (&table)[N], Key key) {
    for (const KeyCodeEntry& e : table)
        if (e.key == key) return e.code;
    return 0;
}

// Decodes one code point; returns false for a malformed sequence, always
// moving past at least one byte.
bool next_code_point(std::string_view s, size_t& i, uint32_t& cp) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    int extra = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        extra = 3;
    } else {
        return false;  // a stray continuation byte
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return true;
}

}  // namespace

int scan_code(Key key) {
    return lookup(kExtended, key);
}

KeyEffect press_key(Key key, bool ctrl_c, InputEvents& events, bool shift) {
    if (ctrl_c || key == Key::Pause || key == Key::Cancel) return KeyEffect::ControlBreak;
    if (key == Key::F11) return KeyEffect::ToggleFullScreen;
    if (key == Key::F12) return shift ? KeyEffect::ToggleRecording : KeyEffect::Screenshot;
    if (const int code = lookup(kControl, key)) {
        events.keys.push_back(code);
    } else if (const int scan = scan_code(key)) {
        events.keys.push_back(0);
        events.keys.push_back(scan);
    }
    return KeyEffect::None;
}

void type_text(std::string_view utf8, InputEvents& events) {
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        if (!next_code_point(utf8, i, cp)) continue;
        const bool printable = (cp >= 32 && cp < 127) || (cp >= 160 && cp < 256);
        if (printable) events.keys.push_back(static_cast<int>(cp));
    }
}

Key key_from_dom(std::string_view name) {
    for (const DomName& d : kDomNames)
        if (d.name == name) return d.key;
    return Key::None;
}

bool dom_key_down(std::string_view name, bool ctrl, bool alt, bool meta, InputEvents& events,
                  KeyEffect* effect) {
    if (effect) *effect = KeyEffect::None;
    // Ctrl+C in a page is copy, as everywhere else in a browser: Control-Break
    // is Pause or Ctrl+Break there.
    const Key key = key_from_dom(name);
    if (key != Key::None) {
        const KeyEffect e = press_key(key, false, events);
        if (effect) *effect = e;
        return true;
    }
    if (ctrl || alt || meta) return false;  // the browser's own shortcuts
    // One character: KeyboardEvent.key holds a single code point for a key
    // that types text ("a", "!", "ä"); longer names ("Shift") type nothing.
    size_t i = 0;
    uint32_t cp = 0;
    if (name.empty() || !next_code_point(name, i, cp) || i != name.size()) return false;
    type_text(name, events);
    return true;
}

}  // namespace fwk
