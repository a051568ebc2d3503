// Console operations: the keyboard without echo, the millisecond delay, the
// speaker and the Control-Break hook. Keys come first from the key script,
// then from the backend. Every waiting call (getch, kbhit, delay) lets the
// backend show the visible page and collect input, so whatever the program
// drew is on screen whenever it waits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backends/keyscript.h"

// Waits for one key and returns its code 0-255; an extended key arrives as
// two codes, 0 and then its scan code.
int getch();
// Non-zero when a key is waiting; never consumes it.
int kbhit();
// The next getch returns this code.
int ungetch(int ch);
void delay(unsigned milliseconds);
void sound(unsigned frequency);
void nosound();
// Installs the Control-Break handler. It also runs for Ctrl+C, the Pause key,
// an interrupt from the terminal (SIGINT) and <break> in a key script.
void ctrlbrk(int (*handler)());

namespace fwk {

// The platform's millisecond clock: real time in a window or a page, the
// virtual clock of a headless run. 0 before graphics have a backend.
uint64_t clock_ms();

// From now on SIGTERM and SIGHUP (kill, a closed terminal) end the program
// at its next wait: text mode comes back first, so that a recording that
// runs is written, then the program ends by that signal. A signal the
// program was started to ignore (nohup) stays ignored.
void console_end_on_signals();

// Keys the program has read so far (an extended key counts once), from the
// script and from the keyboard.
uint64_t console_keys_read();

// Tells the backend which keys do what just now ("" for nothing special);
// it shows this beside the screen.
void console_show_hint(const std::string& hint);

// Keys to type before any real key.
void console_set_script(KeyScript keys);
bool console_script_empty();
// What happens when the window is closed: the program ends as if the user
// had quit. Without a handler the process simply ends with status 0.
void console_set_quit_handler(void (*handler)());
// Forgets every queued key, the script and the handlers (tests).
void console_reset();

}  // namespace fwk
