/*
 * Draws the panel with the convolution formula at the bottom of the screen, in t or f as t_or_f
 * selects, with its integral sign drawn pixel by pixel from the offset tables. show_definition
 * sets the fill, colour and font that draw_panel relies on. It draws the panel on page apage and
 * on page 1 - apage, then leaves apage active.
 */
#include "screen/definition.h"

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/graphics.h"

namespace {

// The integral sign from minus to plus infinity: column offsets and row
// offsets counted upward from the base row; the list ends at the first (0, 0).
const int integralx[50] = {7,  8,  10, 11, 1,  2,  3,  6,  9,  12, 7,  8,  10, 11, 8,
                           9,  8,  9,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                           11, 12, 11, 12, 7,  8,  10, 11, 6,  9,  12, 7,  8,  10, 11};
const int integraly[50] = {1,  1,  1,  1,  2,  2,  2,  2,  2,  2,  3,  3,  3,  3,  6,
                           6,  7,  7,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                           18, 18, 19, 19, 22, 22, 22, 22, 23, 23, 23, 24, 24, 24, 24};

void draw_panel(definition_form flag) {
    fillpoly(4, MESSAGE2);
    const int c = max_x / 2;
    const char* formula = t_or_f == 0 ? "y(t) = x(t) * h(t) =   x(v) h(t-v) dv"
                                      : "y(f) = x(f) * h(f) =   x(v) h(f-v) dv";
    int b;
    if (flag == DEF_MENUS) {
        outtextxy(c, max_y - 34, "Mathematical definition of the convolution operation");
        outtextxy(c, max_y - 16, formula);
        b = max_y - 2;
    } else {
        outtextxy(c, max_y - 26, formula);
        if (flag == DEF_RUN_WITH_VALUE)
            outtextxy(c, max_y - 8,
                      t_or_f == 0 ? "       Currently t =                  "
                                  : "       Currently f =                  ");
        b = max_y - 12;
    }
    // The initializers give 45 pairs, so the zero-filled entries end the loop at index 45. The
    // first pixel lands at c + 12, b - 1.
    for (int i = 0; i < 50 && !(integralx[i] == 0 && integraly[i] == 0); ++i)
        putpixel(c + 5 + integralx[i], b - integraly[i], 15);
}

}  // namespace

void show_definition(definition_form flag) {
    if (flag != DEF_MENUS && flag != DEF_RUN_WITH_VALUE && flag != DEF_RUN) return;
    setactivepage(apage);
    // The menus form is drawn only while a definition is marked as shown, and drawing it clears
    // that mark.
    if (flag == DEF_MENUS && def_on_screen == 0) return;
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setfillstyle(SOLID_FILL, 1);
    setcolor(15);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE);
    def_on_screen = flag == DEF_MENUS ? 0 : 1;
    draw_panel(flag);
    setactivepage(1 - apage);
    draw_panel(flag);
    setactivepage(apage);
}
