/*
 * Shared prompt helpers: an invalid-key beep and panel, a wait for any key behind three panel
 * lines, and wording picked by t_or_f, where 0 selects the time forms.
 */
#include "screen/prompts.h"

#include "base/menu_state.h"
#include "base/records.h"
#include "screen/panels.h"

void invalid_key() {
    beep(3000);
    message3(4, "That is not a valid key", "Please try again", "");
}

int press_space_to_continue() {
    return wait_for_key("Press", "the space bar", "to continue");
}

int wait_for_key(const char* text_1, const char* text_2, const char* text_3) {
    message1(1, text_1, text_2, text_3);
    return qv_getkey();
}

const char* tf(const char* t_form, const char* f_form) {
    return t_or_f == 0 ? t_form : f_form;
}

std::string function_wording(const char* pattern, qv_enum2 which) {
    std::string s = pattern;
    const std::string name(1, which == QV_X ? 'x' : 'h');
    const std::string var(1, t_or_f ? 'f' : 't');
    // Each search restarts from the front; it ends because the one-letter replacement never
    // re-forms the placeholder.
    for (size_t p; (p = s.find("{f}")) != std::string::npos;) s.replace(p, 3, name);
    for (size_t p; (p = s.find("{v}")) != std::string::npos;) s.replace(p, 3, var);
    return s;
}
