/*
 * Starts the program. fwk_init opens the graphics and ends the run with status 1 if that fails. It
 * then computes the layout, sets the initial state, allocates every buffer, applies the command
 * line, reads the start-up x and h files, and draws the first picture on both pages. The order
 * matters: allocate_memory sizes its images from the layout, and the file reads need the buffers
 * and state already in place. set_startup_files only stores names, so it must be called before
 * fwk_init reads them.
 */
#include "shell/init.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ending.h"
#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "base/scratch.h"
#include "files/dialogs.h"
#include "files/reader.h"
#include "function/define.h"
#include "function/plots.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "platform/out/printable.h"
#include "screen/panels.h"
#include "shell/fatal.h"

namespace {

// Copies text into a start-up buffer, cut to fit with room to spare.
void copy_bounded(char* buffer, const char* text, int spare = 0) {
    // With spare 0, keep is QV_CTEMP_SIZE - 1 = 254 characters. strncpy writes no terminator when
    // text is that long or longer, so the explicit '\0' at keep is what ends the string.
    const size_t keep = static_cast<size_t>(QV_CTEMP_SIZE - 1 - spare);
    std::strncpy(buffer, text, keep);
    buffer[keep] = '\0';
}

void allocate_record(fwk_function& f) {
    // The byte counts take a double as 8 bytes and an int16_t as 2; each array gets the capacity
    // given in globals.h.
    f.value = static_cast<double*>(qv1_alloc(FWK_MAX_VALUES * 8));
    f.corner = static_cast<int16_t*>(qv1_alloc(FWK_MAX_VALUES * 2));
    f.corner_hi = static_cast<double*>(qv1_alloc(FWK_MAX_VALUES * 8));
    f.impl = static_cast<double*>(qv1_alloc(FWK_MAX_IMPULSES * 8));
    f.impl_hi = static_cast<double*>(qv1_alloc(FWK_MAX_IMPULSES * 8));
    f.impvalue = static_cast<double*>(qv1_alloc(FWK_MAX_IMPULSES * 8));
    // Only defined is cleared here; vertices and impnum are cleared in set_initial_state.
    f.defined = 0;
}

void set_level(qv_enum3 level) {
    display_level = level;
    // The two are set together, so a level from an option is marked as chosen, unlike the QV_AUTO
    // default set in set_initial_state.
    user_set_level = true;
}

const char* startup_x_file = nullptr;
const char* startup_h_file = nullptr;
bool startup_exact = false;

// Reads one file into which (QV_NONE for a plain command-line file) while showing the wait panels
// on the current pages. On failure it shows the reason and waits for a key, then start-up goes on
// with the next file.
void read_function_file(const char* name, qv_enum2 which) {
    setactivepage(apage);
    setvisualpage(vpage);
    message1(1, "Initializing", "Faltwerk", "Program");
    message3(1, "", "Please Wait", "");
    // A name longer than the buffer (with room for ".fwk") is never cut into
    // another, shorter name: it is a file that cannot be opened, and the
    // whole name goes to standard error, where it can be read.
    if (std::strlen(name) > static_cast<size_t>(QV_CTEMP_SIZE - 1 - 4)) {
        std::fprintf(stderr, "Faltwerk: cannot open %s: %s\n", fwk::printable(name).c_str(),
                     std::strerror(ENAMETOOLONG));
        message2(1, "Attempting to Open File:", "(name too long)", "");
        show_read_failure(-1, "");
        getch();
        return;
    }
    std::strcpy(qv_ctemp3, name);  // fits: checked above
    // The third argument asks for the tidying pass unless exact start-up was requested through
    // set_startup_files.
    const int r = read_in_data(qv_ctemp3, which, !startup_exact);
    if (r != 0) {
        show_read_failure(r, "");
        getch();
    }
}

void draw_first_picture() {
    draw_edit_windows_no3();
    message1(1, "", "", "");
    message2(1, "", "", "");
    message3(1, "", "", "");
}

}  // namespace

void allocate_memory() {
    allocate_record(st);
    allocate_record(sl);
    qv_ctemp1 = static_cast<char*>(qv1_alloc(QV_CTEMP_SIZE));
    qv_ctemp3 = static_cast<char*>(qv1_alloc(QV_CTEMP_SIZE));
    tcorner = static_cast<double*>(qv1_alloc(FWK_MAX_VALUES * 8));
    tcorner_low = static_cast<int16_t*>(qv1_alloc(FWK_MAX_VALUES * 2));
    timpl = static_cast<double*>(qv1_alloc(FWK_MAX_IMPULSES * 8));
    // The image sizes come from max_x and max_y, so compute_layout must have run before this call.
    menu_box_arrow = qv1_alloc(static_cast<int32_t>(
        imagesize(max_x / 4, max_y / 4 + 18, (3 * max_x) / 4, (3 * max_y) / 4 + 45)));
    drawing_cursor = qv1_alloc(static_cast<int32_t>(imagesize(0, 0, 4, 4)));
    drawing_cursor_save = qv1_alloc(static_cast<int32_t>(imagesize(0, 0, 4, 4)));
}

void apply_option(const char* option) {
    // An argument with fewer than two characters after the dash is ignored; for example, "-m"
    // stops at option[2] == '\0'. Each pair is tested on its own, and a pair that matches nothing
    // changes nothing.
    if (option[0] != '-' || option[1] == '\0' || option[2] == '\0') return;
    // Both letters are lowered, so "-MD" and "-md" do the same thing.
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(option[1])));
    const char b = static_cast<char>(std::tolower(static_cast<unsigned char>(option[2])));
    if (a == 'm' && b == 'm') display_menu = QV_MAIN;
    if (a == 'm' && b == 'd') display_menu = QV_DEFINE;
    if (a == 'm' && b == 'e') display_menu = QV_EXECUTE;
    if (a == 'd' && b == 'k') set_level(QV_ROOKIE);
    if (a == 'd' && b == 'n') set_level(QV_NOVICE);
    if (a == 'd' && b == 'i') set_level(QV_INTER);
    if (a == 'd' && b == 'a') set_level(QV_ADVANCED);
    if (a == 'h' && b == 't') set_horizontal_axis(0);
    if (a == 'h' && b == 'f') set_horizontal_axis(1);
}

void set_startup_files(const char* x_file, const char* h_file, bool exact) {
    startup_x_file = x_file;
    startup_h_file = h_file;
    startup_exact = exact;
}

void fwk_init(int num_of_arguments, char** argument_list) {
    // The handler is installed before anything else, so a break during start-up also ends through
    // qv1_crash.
    ctrlbrk(c_break);

    registerbgidriver_ega();
    registerbgifont_small();
    int gdriver = EGA, gmode = EGAHI;
    initgraph(&gdriver, &gmode, "");
    const int errorcode = graphresult();
    // Failure is reported on standard output and again on standard error with the window system's
    // reason, then the run ends with status 1 before any memory is taken.
    if (errorcode != grOk) {
        std::printf("\nFatal Error in program: Faltwerk");
        std::printf("\nThis program must be executed on a P.C. with an EGA graphics card");
        std::printf("\nSuch a card was not detected or properly initialized on this P.C.");
        std::printf("\nError Code: %d\n", errorcode);
        std::fflush(stdout);
        // What the old words cannot say: the window system's own reason, and
        // where the program does run.
        const char* cause = graph_failure_cause();
        std::fprintf(stderr, "Faltwerk: %s\n", *cause ? cause : "no window");
        std::fprintf(stderr, "Faltwerk: %s\n",
                     "run it in a desktop session, with --headless, or in the browser (make web)");
        fwk::end_program(1);
    }

    compute_layout(getmaxx(), getmaxy());
    // This sets the defaults that the command-line options then override, so it must run before
    // the loop below.
    set_initial_state();

    message1(1, "Initializing", "Faltwerk", "Program");
    message2(1, "", "Allocating Memory", "");
    message3(1, "", "Please Wait", "");

    allocate_memory();

    message1(1, "Initializing", "Faltwerk", "Program");
    message2(1, "", "Decoding Command Line", "");
    message3(1, "", "Please Wait", "");

    // Arguments are handled in order. A later option overrides an earlier one of the same kind,
    // and each file named without an option is read at once, before the --x and --h files.
    for (int i = 1; i < num_of_arguments; ++i) {
        if (argument_list[i][0] == '-') {
            // The option is cut to 254 characters in qv_ctemp1 before it is applied.
            copy_bounded(qv_ctemp1, argument_list[i]);
            apply_option(qv_ctemp1);
        } else {
            read_function_file(argument_list[i], QV_NONE);
        }
    }
    // A null name and an empty name both mean that no file is read.
    if (startup_x_file && *startup_x_file) read_function_file(startup_x_file, QV_X);
    if (startup_h_file && *startup_h_file) read_function_file(startup_h_file, QV_H);

    setcolor(7);
    setfillstyle(SOLID_FILL, 7);
    // Both pages get the same first picture. Page 0 is drawn and shown, then the other page is
    // drawn while hidden, and drawing goes back to page 0, so the first page flip finds a complete
    // picture.
    apage = vpage = 0;
    setactivepage(apage);
    setvisualpage(vpage);
    cleardevice();
    draw_first_picture();
    setactivepage(1 - apage);
    cleardevice();
    draw_first_picture();
    setactivepage(apage);
}

void set_initial_state() {
    apage = vpage = 0;
    st.vertices = st.impnum = 0;
    sl.vertices = sl.impnum = 0;
    on_top = QV_X;
    def_on_screen = -1;
    display_menu = QV_COPYRIGHT;
    previous_display_menu = QV_MAIN;
    display_level = QV_AUTO;
    user_set_level = false;
    t_or_f = 0;
    horz_var = 't';
    // Each call takes new blocks. Three and five bytes hold "t" and "y(t)" with their terminators,
    // and the "f" forms have the same lengths.
    t_or_f_string = static_cast<char*>(qv1_alloc(3));
    std::strcpy(t_or_f_string, "t");
    t_or_f_y_string = static_cast<char*>(qv1_alloc(5));
    std::strcpy(t_or_f_y_string, "y(t)");
    boundary = 0;
}
