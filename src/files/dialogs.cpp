/*
 * Runs the File Operations Menu and the dialogs it leads to, which save x, h or both into a
 * function file or read them from one. to_from_files loops on display_menu: each save or read
 * state runs once and hands back to QV_TF_FILES, and any other state shows the menu, whose key
 * sets the next state. Each dialog draws its lines in the left panel and its prompts on the right.
 * close_dialog then marks the definition for a redraw and empties the right panel.
 */
#include "files/dialogs.h"

#include <cstdio>
#include <iterator>

#include "files/reader.h"
#include "files/writer.h"
#include "function/choices.h"
#include "function/plots.h"
#include "platform/graphics/graphics.h"
#include "screen/definition.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/prompts.h"
#include "screen/text_entry.h"

namespace {

// Room for a typed name (29 characters and the carriage return) and the
// extension that may be added to it.
constexpr int kNameBufferSize = 100;

// The blue rectangle with the lines of a dialog, in the menus' text style.
void dialog_panel(const menu_line* lines, std::size_t count) {
    draw_menu_lines(1, lines, count);
}

// Waits after a message; the key's value is not used.
void wait_for_any_key() {
    qv_getkey();
}

// The panel of a dialog ends: the definition is drawn again at the next
// menu, and the right panel is emptied.
void close_dialog() {
    def_on_screen = -1;
    message3(1, "", "", "");
}

// which picks x, h or both and saving picks the save or read wording; any which other than QV_X or
// QV_H gets the wording for both.
const char* entry_title(bool saving, qv_enum2 which) {
    if (saving) {
        if (which == QV_X)
            return tf("         Save x(t) to File       ", "         Save x(f) to File       ");
        if (which == QV_H)
            return tf("         Save h(t) to File       ", "         Save h(f) to File       ");
        return tf("   Save x(t) and h(t) to File  ", "   Save x(f) and h(f) to File  ");
    }
    if (which == QV_X)
        return tf("       Read x(t) from File       ", "       Read x(f) from File       ");
    if (which == QV_H)
        return tf("       Read h(t) from File       ", "       Read h(f) from File       ");
    return tf("Read both x(t) and h(t) from File", "Read both x(f) and h(f) from File");
}

// The name entry of both dialogs. False after Escape or an empty name.
bool ask_file_name(bool saving, qv_enum2 which, char* file_name) {
    const menu_line lines[] = {
        {1, entry_title(saving, which)},          {2, "---------------------------------"},
        {3, "        Enter File name "},          {5, "(If you fail to enter an extension"},
        {7, " the extension .fwk will be used)"},
    };
    dialog_panel(lines, std::size(lines));
    message1(1, "Enter", "File Name", "Or Escape Key to Abort");
    message3(1, "", "", "");
    // The typed name goes into file_name, starting 50 to the right of the menu column on row 13,
    // below the prompt lines.
    const int r = grgetse1(menu_column() + 50, menu_row_y(13), file_name);
    return r != kEscape && r != kEnter;
}

// The lines that say why a save cannot start, or an empty list when every
// function to be saved is defined.
struct sorry_case {
    const char* lines[4];
};

sorry_case sorry_for(qv_enum2 which) {
    // A function counts as defined only when its defined field is exactly 1.
    const bool x = st.defined == 1, h = sl.defined == 1;
    if (which == QV_X && !x)
        return {{"     Sorry, x({v}) is not defined", "  so it can not be stored to a file",
                 "    Press space bar to continue", nullptr}};
    if (which == QV_H && !h)
        return {{"     Sorry, h({v}) is not defined", "  so it can not be stored to a file",
                 "    Press space bar to continue", nullptr}};
    // When both are to be saved, the wording names whichever of the two is missing, or both of
    // them.
    if (which == QV_BOTH && !(x && h)) {
        if (h)
            return {{"      Sorry, h({v}) is defined", "  but x({v}) is not defined, so they",
                     "  can not both be stored to a file", "    Press space bar to continue"}};
        if (x)
            return {{"      Sorry, x({v}) is defined", "  but h({v}) is not defined, so they",
                     "  can not both be stored to a file", "    Press space bar to continue"}};
        return {{"     Sorry, x({v}) is not defined", "  and h({v}) is not defined, so they",
                 "    can not be stored to a file", "    Press space bar to continue"}};
    }
    // Any other which, QV_NONE included, never refuses a save.
    return {{nullptr, nullptr, nullptr, nullptr}};
}

// A successful save shows nothing. A file that did not open names "Specified File" for x and
// "Output file" otherwise. Only a failed write beeps. Either failure waits for a key.
void report_save(save_result r, qv_enum2 which) {
    if (r == save_result::saved) return;
    message1(1, "Press", "Space Bar", "to Continue");
    if (r == save_result::not_opened) {
        message3(4, "Could Not Open", which == QV_X ? "Specified File" : "Output file",
                 "Press SPACE BAR to continue");
    } else {
        beep(3000);
        message3(4, "Could Not Write", "Specified File", "Press SPACE BAR to continue");
    }
    wait_for_any_key();
}

// What the file menu's C does: the windows alone until a key.
constexpr int kClearFileMenu = 100;

// The digits' keys also work shifted (on a US keyboard).
constexpr menu_item kFileRows[] = {
    menu_text(1, "       FILE OPERATIONS MENU      "),
    menu_text(2, "---------------------------------"),
    menu_key(4, '1', QV_X_FROM_FILE, "1 - Read x(t) from File", "1 - Read x(f) from File", '!'),
    menu_key(5, '2', QV_H_FROM_FILE, "2 - Read h(t) from File", "2 - Read h(f) from File", '@'),
    menu_key(6, '3', QV_BOTH_FROM_FILE, "3 - Read Both x(t) and h(t) from File",
             "3 - Read Both x(f) and h(f) from File", '#'),
    menu_key(8, '4', QV_X_TO_FILE, "4 - Save x(t) to File ", "4 - Save x(f) to File ", '$'),
    menu_key(9, '5', QV_H_TO_FILE, "5 - Save h(t) to File", "5 - Save h(f) to File", '%'),
    menu_key(10, '6', QV_BOTH_TO_FILE, "6 - Save Both x(t) and h(t) to File",
             "6 - Save Both x(f) and h(f) to File", '^'),
    menu_key(12, 'C', kClearFileMenu, "C - Clear this menu from screen"),
    menu_key(14, kEscape, QV_DEFINE, "Esc Return to Previous Menu"),
};

}  // namespace

const menu_table kFileMenu(kFileRows, "1-6 (or !@#$%^), C", "or Escape Key");

void to_from_files() {
    use_page_zero();
    while (display_menu != QV_DEFINE) {
        // A read is followed by the redraw that converts, checks and shows
        // what it read (or what a refused file left).
        switch (display_menu) {
            case QV_X_TO_FILE:
                output_to_file(QV_X);
                break;
            case QV_H_TO_FILE:
                output_to_file(QV_H);
                break;
            case QV_BOTH_TO_FILE:
                output_to_file(QV_BOTH);
                break;
            case QV_X_FROM_FILE:
                input_from_file(QV_X);
                draw_edit_windows_no3();
                break;
            case QV_H_FROM_FILE:
                input_from_file(QV_H);
                draw_edit_windows_no3();
                break;
            case QV_BOTH_FROM_FILE:
                input_from_file(QV_BOTH);
                draw_edit_windows_no3();
                break;
            default:
                // The menu sets display_menu from one key. continue tests the new state without
                // the reset below, so Escape's QV_DEFINE ends the loop.
                to_from_files_menu();
                continue;
        }
        // After any save or read the loop comes back to the menu.
        display_menu = QV_TF_FILES;
    }
}

void to_from_files_menu() {
    // C clears the menu and waits. A key with no action leaves display_menu as it is, so the menu
    // is read again.
    const int next = read_menu(kFileMenu);
    if (next == kClearFileMenu)
        clear_menu_and_wait();
    else if (next != kNoMenuAction)
        display_menu = static_cast<qv_enum1>(next);
}

void output_to_file(qv_enum2 which) {
    // An empty panel is drawn first, so a refusal's lines show on a blank rectangle.
    dialog_panel(nullptr, 0);
    const sorry_case sorry = sorry_for(which);
    if (sorry.lines[0] != nullptr) {
        beep(3000);
        // A refusal has three or four lines; the first null ends it.
        for (int k = 0; k < 4 && sorry.lines[k]; ++k)
            menu_row(k + 1, function_wording(sorry.lines[k], which).c_str());
        message1(1, "Press", "Space Bar", "to Continue");
        wait_for_any_key();
        close_dialog();
        return;
    }
    char file_name[kNameBufferSize] = {};
    // After Escape or an empty name the dialog returns at once, without close_dialog.
    if (!ask_file_name(true, which, file_name)) return;
    // The buffer's full size is passed, so a name too long for ".fwk" keeps no extension instead
    // of running past the buffer.
    add_extension(file_name, sizeof file_name);
    report_save(save_functions(file_name, which), which);
    close_dialog();
}

void input_from_file(qv_enum2 which) {
    char file_name[kNameBufferSize] = {};
    // The typed name goes to read_in_data unextended, because read_in_data adds ".fwk" in its own
    // copy.
    if (!ask_file_name(false, which, file_name)) return;
    const int r = read_in_data(file_name, which);
    // A complete read shows the new definition and returns without the wait and close_dialog.
    if (r == 0) {
        show_definition(DEF_MENUS);
        return;
    }
    show_read_failure(r, "Press SPACE BAR to continue");
    wait_for_any_key();
    close_dialog();
}

void show_read_failure(int result, const char* open_line_3) {
    // Only -1 (not opened) and positive line numbers are shown.
    if (result == 0 || result < -1) return;
    beep(3000);
    message1(1, "Press", "Space Bar", "to Continue");
    if (result == -1) {
        message3(4, "Could Not Open", "Specified file", open_line_3);
    } else {
        std::snprintf(qv_ctemp1, QV_CTEMP_SIZE, "Line %d", result);
        message3(4, "An Error occured in", qv_ctemp1, "of input file");
    }
}
