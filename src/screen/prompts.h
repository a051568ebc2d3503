// What many screens say and read alike: the key codes they compare with, the
// answer to a key a menu does not know, the wait for a key to go on, and the
// choice between the time and the frequency wording of a text.
#pragma once

#include <string>

#include "base/menu_state.h"
#include "base/records.h"

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// A beep and the red "That is not a valid key" panel on the right.
void invalid_key();
// The left panel asks for the space bar; returns the key read (any key goes
// on). The words are those of the define screens.
int press_space_to_continue();
// The same wait with the caller's three lines in the left panel.
int wait_for_key(const char* text_1, const char* text_2, const char* text_3);
// t_form on the time axis, f_form on the frequency axis.
const char* tf(const char* t_form, const char* f_form);
// pattern with "{f}" replaced by the name of the function (x or h) and
// "{v}" by the axis variable (t or f).
std::string function_wording(const char* pattern, qv_enum2 which);
