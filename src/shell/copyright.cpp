/*
 * Draws the information screen on page 0 and shows it at once, then waits for one key and blanks
 * the third message panel. The title uses the small font scaled two to one; the lines below use a
 * fixed size, each placed at its row number times that font's text height under the title.
 */
#include "shell/copyright.h"

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/graphics.h"
#include "screen/panels.h"

namespace {

struct InfoLine {
    int n;  // row, in text heights below the title
    const char* text;
};

constexpr InfoLine kInfoLines[] = {
    {1, "A computer tool that graphically"},
    {2, "displays the convolution operation"},
    {4, "Version " FWK_VERSION},
    {6, "Made by the Faltwerk project"},
    {7, "a small team building tools"},
    {8, "for teaching signals and systems"},
    {10, "Free for teaching and learning:"},
    {11, "use it, share it, show it in class"},
};

}  // namespace

void show_copyright() {
    // Both page indices go back to 0, the page drawn on and shown here, so later page flips start
    // from a known page.
    apage = vpage = 0;
    setactivepage(0);
    setvisualpage(0);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    setusercharsize(2, 1, 2, 1);
    const int h1 = textheight("A");
    setfillstyle(SOLID_FILL, 1);
    setcolor(15);
    fillpoly(4, MENU_BOX);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(max_x / 2, max_y / 4 + h1 + 18, "Faltwerk");

    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    const int h2 = textheight("A");
    // b lies one more title height below the title's centre, so row n of kInfoLines sits n
    // small-font heights beneath the title.
    const int b = max_y / 4 + 2 * h1 + 18;
    for (const InfoLine& line : kInfoLines) outtextxy(max_x / 2, b + line.n * h2, line.text);

    message1(1, "Press", "any key", "to continue");
    message2(1, "For Additional Information Contact:", "the Faltwerk project team",
             "through the project's issue tracker");
    message3(1, "Additional Documentation", "is Contained in the File", "fwk.doc");
    def_on_screen = -1;
    qv_getkey();
    // The third panel is blanked after the key so its text does not stay on the next screen.
    message3(1, "", "", "");
}
