// The ways out of the program: the fatal exit, the allocator that takes every
// block the program will ever use, and the Control-Break handler.
#pragma once

#include <cstdint>

// Prints the fatal message after text mode and a beep; the run ends with
// status 1 (fwk::end_program).
[[noreturn]] void qv1_crash(const char* message);
// A zero-filled block of length bytes (1 byte when length is 0); never freed.
void* qv1_alloc(int32_t length);
// Given to ctrlbrk: ends the program through qv1_crash.
int c_break();
