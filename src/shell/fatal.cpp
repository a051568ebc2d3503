/*
 * Provides the three ways out of the program: the fatal exit, an allocator that ends the run
 * instead of returning null, and the Control-Break handler. Both the allocator and the handler end
 * through qv1_crash.
 */
#include "shell/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ending.h"
#include "platform/graphics/graphics.h"
#include "screen/panels.h"

void qv1_crash(const char* message) {
    // Text mode is restored before printing, so the message appears outside the graphics screen.
    restorecrtmode();
    beep(3000);
    std::printf("\n\nFatal Error in program: Faltwerk");
    if (message) std::printf("\n%s", message);
    std::printf("\n");
    std::fflush(stdout);
    fwk::end_program(1);
}

void* qv1_alloc(int32_t length) {
    if (length < 0) qv1_crash("Requested a negative amount of memory");
    // A zero length still gets a one-byte block, so a null from malloc(0) can never be taken for
    // out-of-memory.
    const size_t size = length == 0 ? 1 : static_cast<size_t>(length);
    void* block = std::malloc(size);
    if (!block) qv1_crash("Out of Memory");
    std::memset(block, 0, size);
    return block;
}

int c_break() {
    qv1_crash("User pressed Control-Break");
}
