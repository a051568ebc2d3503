/*
 * Draws the three bottom panels and reads keys. message finds a panel's centre, using the screen's
 * centre column for the middle panel. It then draws the panel on the active page, draws it again
 * on the other page, and makes apage active once more, so the panels look the same whichever page
 * is shown. A line wider than its panel is squeezed horizontally to fit.
 */
#include "screen/panels.h"

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/console.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"

namespace {

// A line wider than its panel is drawn narrower, so that it stays inside.
void panel_line(int x, int y, const char* text, int room) {
    const int width = textwidth(text);
    if (width <= room) {
        outtextxy(x, y, text);
        return;
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    // The text was measured at T_SIZE, so a horizontal factor of room/width times T_SIZE over the
    // design size makes it exactly room wide, while the vertical factor keeps its height. For
    // example, room 100 and width 150 gives two thirds of T_SIZE's width.
    setusercharsize(room * T_SIZE, width * fwk::font::kDesignSize, T_SIZE, fwk::font::kDesignSize);
    outtextxy(x, y, text);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE);
}

void draw_panel(const int* poly, int x, int y, int bkgrndcolor, const char* text_1,
                const char* text_2, const char* text_3) {
    setfillstyle(SOLID_FILL, bkgrndcolor);
    setcolor(15);
    fillpoly(4, poly);
    const int h = textheight("A");
    // The usable width is the polygon's first edge, from poly[0] to poly[2], less 4 pixels.
    const int room = poly[2] - poly[0] - 4;
    panel_line(x, y - h - 3, text_1, room);
    panel_line(x, y, text_2, room);
    panel_line(x, y + h + 3, text_3, room);
}

void message(const int* poly, bool screen_centre, int bkgrndcolor, const char* text_1,
             const char* text_2, const char* text_3) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE);
    const int x = screen_centre ? max_x / 2 : (poly[0] + poly[2]) / 2;
    const int y = (poly[7] - poly[1]) / 2 + poly[1];
    draw_panel(poly, x, y, bkgrndcolor, text_1, text_2, text_3);
    setactivepage(1 - apage);
    draw_panel(poly, x, y, bkgrndcolor, text_1, text_2, text_3);
    setactivepage(apage);
}

}  // namespace

void message1(int bkgrndcolor, const char* text_1, const char* text_2, const char* text_3) {
    message(MESSAGE1, false, bkgrndcolor, text_1, text_2, text_3);
}

void message2(int bkgrndcolor, const char* text_1, const char* text_2, const char* text_3) {
    message(MESSAGE2, true, bkgrndcolor, text_1, text_2, text_3);
}

void message3(int bkgrndcolor, const char* text_1, const char* text_2, const char* text_3) {
    message(MESSAGE3, false, bkgrndcolor, text_1, text_2, text_3);
}

void beep(int freq) {
    sound(static_cast<unsigned>(freq));
    delay(75);
    nosound();
}

int qv_getkey() {
    const int c = getch();
    // A 0 byte starts an extended key; its second byte is read and dropped so that it is not taken
    // as the next key.
    if (c == 0) {
        getch();
        return 0;
    }
    // Bytes from 128 to 255 come back negative.
    return static_cast<signed char>(c);
}
