#include "platform/backends/keymap.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using fwk::InputEvents;
using fwk::KeyEffect;

std::vector<int> codes(const InputEvents& ev) {
    return {ev.keys.begin(), ev.keys.end()};
}

// What a browser key press gives the program: its codes, its effect, and
// whether the page keeps the browser from acting on it.
struct DomCase {
    const char* key;
    bool ctrl, alt, meta;
    std::vector<int> codes;
    KeyEffect effect;
    bool handled;
};

TEST(KeyMap, BrowserKeysGiveTheWindowsCodes) {
    const DomCase cases[] = {
        {"Enter", false, false, false, {13}, KeyEffect::None, true},
        {"Escape", false, false, false, {27}, KeyEffect::None, true},
        {"Backspace", false, false, false, {8}, KeyEffect::None, true},
        {"Tab", false, false, false, {9}, KeyEffect::None, true},
        {"ArrowUp", false, false, false, {0, 72}, KeyEffect::None, true},
        {"ArrowDown", false, false, false, {0, 80}, KeyEffect::None, true},
        {"ArrowLeft", false, false, false, {0, 75}, KeyEffect::None, true},
        {"ArrowRight", false, false, false, {0, 77}, KeyEffect::None, true},
        {"Home", false, false, false, {0, 71}, KeyEffect::None, true},
        {"End", false, false, false, {0, 79}, KeyEffect::None, true},
        {"PageUp", false, false, false, {0, 73}, KeyEffect::None, true},
        {"PageDown", false, false, false, {0, 81}, KeyEffect::None, true},
        {"Insert", false, false, false, {0, 82}, KeyEffect::None, true},
        {"Delete", false, false, false, {0, 83}, KeyEffect::None, true},
        {"F1", false, false, false, {0, 59}, KeyEffect::None, true},
        {"F5", false, false, false, {0, 63}, KeyEffect::None, true},
        {"F10", false, false, false, {0, 68}, KeyEffect::None, true},
        {"F11", false, false, false, {}, KeyEffect::ToggleFullScreen, true},
        {"Pause", false, false, false, {}, KeyEffect::ControlBreak, true},
        {"Cancel", true, false, false, {}, KeyEffect::ControlBreak, true},
        // Ctrl+C is the browser's copy; Ctrl+Break and Pause break.
        {"c", true, false, false, {}, KeyEffect::None, false},
        {"C", true, false, false, {}, KeyEffect::None, false},
        // Text: one character, its Latin-1 code.
        {"c", false, false, false, {'c'}, KeyEffect::None, true},
        {"!", false, false, false, {'!'}, KeyEffect::None, true},
        {" ", false, false, false, {' '}, KeyEffect::None, true},
        {"\xC3\xA4", false, false, false, {0xE4}, KeyEffect::None, true},  // ä
        {"\xE2\x82\xAC", false, false, false, {}, KeyEffect::None, true},  // € has no code
        // The browser's own shortcuts and keys that type nothing.
        {"r", true, false, false, {}, KeyEffect::None, false},
        {"x", false, true, false, {}, KeyEffect::None, false},
        {"v", false, false, true, {}, KeyEffect::None, false},
        {"Shift", false, false, false, {}, KeyEffect::None, false},
        {"Dead", false, false, false, {}, KeyEffect::None, false},
        {"F12", false, false, false, {}, KeyEffect::None, false},
        {"", false, false, false, {}, KeyEffect::None, false},
    };
    for (const DomCase& c : cases) {
        SCOPED_TRACE(std::string("key \"") + c.key + "\" ctrl " + std::to_string(c.ctrl));
        InputEvents ev;
        KeyEffect effect = KeyEffect::None;
        EXPECT_EQ(fwk::dom_key_down(c.key, c.ctrl, c.alt, c.meta, ev, &effect), c.handled);
        EXPECT_EQ(codes(ev), c.codes);
        EXPECT_EQ(effect, c.effect);
        EXPECT_FALSE(ev.control_break);  // the backend decides when to raise it
    }
}

TEST(KeyMap, TextKeepsLatin1AndDropsTheRest) {
    InputEvents ev;
    // Printable ASCII and Latin-1 pass; control characters, code points above
    // 255, a stray continuation byte and a cut-off sequence are dropped.
    fwk::type_text("a~\x7F\x1B\xC2\xA0\xC3\xBF\xC4\x80\x80Z\xE2\x82", ev);
    EXPECT_EQ(codes(ev), (std::vector<int>{'a', '~', 0xA0, 0xFF, 'Z'}));
}

// The window's capture keys: F12 a picture, Shift+F12 a recording; neither
// is a key for the program, and Shift changes no other key.
TEST(KeyMap, CaptureKeys) {
    struct Case {
        fwk::Key key;
        bool shift;
        KeyEffect effect;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {fwk::Key::F12, false, KeyEffect::Screenshot, {}},
        {fwk::Key::F12, true, KeyEffect::ToggleRecording, {}},
        {fwk::Key::F11, true, KeyEffect::ToggleFullScreen, {}},
        {fwk::Key::F10, true, KeyEffect::None, {0, 68}},
        {fwk::Key::Tab, true, KeyEffect::None, {9}},
    };
    for (const Case& c : cases) {
        InputEvents ev;
        EXPECT_EQ(fwk::press_key(c.key, false, ev, c.shift), c.effect);
        EXPECT_EQ(codes(ev), c.codes);
    }
}

TEST(KeyMap, ScanCodesOnlyForExtendedKeys) {
    EXPECT_EQ(fwk::scan_code(fwk::Key::Up), 72);
    EXPECT_EQ(fwk::scan_code(fwk::Key::F10), 68);
    for (fwk::Key k :
         {fwk::Key::None, fwk::Key::Enter, fwk::Key::F11, fwk::Key::F12, fwk::Key::Pause})
        EXPECT_EQ(fwk::scan_code(k), 0);
}

}  // namespace
