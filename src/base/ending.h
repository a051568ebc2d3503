// How a run ends from deep inside the program: whatever finds that the run
// is over (the last menu's Q, the key script used up, the window closed, a
// snapshot that cannot be written, a fatal error) says so with end_program,
// and the ending travels up to main as a value, which finishes what was
// started (graphics, the recording, the key report) and returns the status.
// No other place ends the process; the signal handlers that end the program
// at once (a kill, a closed terminal) are the exception.
#pragma once

#include <string>

namespace fwk {

struct program_end {
    int status = 0;
    // Said on standard error by main, after the program's name, when not
    // empty: what ended the run.
    std::string message;
};

// Ends the run with status; message as above. Native builds unwind to main
// (every object on the way is destroyed as usual). The browser build has no
// unwinding (it is built without exception support, for its size and
// speed): there the message is said here and the run ends through the
// runtime's exit, which the page reports.
[[noreturn]] void end_program(int status, const std::string& message = "");

// How main says an ending's message: "Faltwerk: " and the message, on a
// line of its own on standard error.
void say_ending(const program_end& end);

}  // namespace fwk
