// The program proper: start-up, then the menu state machine until the user
// quits.
#pragma once

[[noreturn]] void faltwerk_main(int argc, char** argv);
// The end of a normal run: text mode, the farewell, status 0.
[[noreturn]] void say_goodbye();
