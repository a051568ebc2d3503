/*
 * Ends the program: under Emscripten it prints any message, flushes all streams and exits;
 * elsewhere it throws program_end with the status and message.
 */
#include "base/ending.h"

#include <cstdio>
#include <cstdlib>

namespace fwk {

void say_ending(const program_end& end) {
    // An empty message prints nothing.
    if (end.message.empty()) return;
    std::fprintf(stderr, "Faltwerk: %s\n", end.message.c_str());
}

void end_program(int status, const std::string& message) {
#ifdef __EMSCRIPTEN__
    say_ending({status, message});
    std::fflush(nullptr);
    std::exit(status);
#else
    throw program_end{status, message};
#endif
}

}  // namespace fwk
