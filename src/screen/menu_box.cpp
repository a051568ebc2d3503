#include "screen/menu_box.h"

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/graphics.h"
#include "screen/definition.h"
#include "screen/panels.h"

void menu_text_style() {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE + 1);
}

void use_page_zero() {
    apage = vpage = 0;
    setactivepage(0);
    setvisualpage(0);
}

int menu_column() {
    return max_x / 2 - 130;
}
int menu_row_y(int row) {
    return max_y / 4 + 19 + row * textheight("A");
}

void menu_row(int row, const char* text) {
    outtextxy(menu_column(), menu_row_y(row), text);
}

void draw_menu_lines(int background, const menu_line* lines, std::size_t count) {
    setfillstyle(SOLID_FILL, background);
    setcolor(15);
    fillpoly(4, MENU_BOX);
    menu_text_style();
    for (std::size_t i = 0; i < count; ++i) menu_row(lines[i].row, lines[i].text);
}

void read_menu_key(const menu_line* lines, std::size_t count, const char* press_2,
                   const char* press_3) {
    use_page_zero();
    draw_menu_lines(1, lines, count);
    message1(1, "Press", press_2, press_3);
    show_definition(DEF_MENUS);
    choice = qv_getkey();
    message3(1, "", "", "");
}
