// The three message panels along the bottom of the screen (left: what to
// press, middle: information, right: status and errors), the beep, and the
// menus' key read. Panels are always drawn on both pages.
#pragma once

void message1(int bkgrndcolor, const char* text_1, const char* text_2, const char* text_3);
void message2(int bkgrndcolor, const char* text_1, const char* text_2, const char* text_3);
void message3(int bkgrndcolor, const char* text_1, const char* text_2, const char* text_3);
void beep(int freq);
// One key; an extended key is read whole and gives 0. The result is the
// code as a signed char, widened.
int qv_getkey();
