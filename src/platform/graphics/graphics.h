// Faltwerk's own small graphics library: two pages of 640 x 350 pixels in 16
// colours, with the operations the screens draw through (lines, polygons,
// fills, a stroked font, saved images). All pixels live here in memory; a
// backend only shows the visible page.
//
// Coordinates outside the screen are clipped; nothing is ever written out of
// bounds.
#pragma once

#include <cstdint>

namespace fwk {
class Backend;
}

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kPageCount = 2;

// Driver and mode numbers of the EGA high-resolution screen.
constexpr int EGA = 3;
constexpr int EGAHI = 1;

// graphresult() codes.
constexpr int grOk = 0;
constexpr int grNotDetected = -2;

enum { SOLID_LINE = 0, DOTTED_LINE = 1, DASHED_LINE = 3 };
enum { SOLID_FILL = 1 };
enum { COPY_PUT = 0, XOR_PUT = 1 };
enum { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2 };
enum { BOTTOM_TEXT = 0, TOP_TEXT = 2 };
enum { HORIZ_DIR = 0 };
enum { SMALL_FONT = 2 };

// Chooses the backend that initgraph opens. Must be called before initgraph;
// the graphics layer does not own it.
void set_graphics_backend(fwk::Backend* backend);
fwk::Backend* graphics_backend();

// Registration of the built-in driver and font; both are compiled in, so
// these only exist to mirror the start-up sequence and always succeed.
int registerbgidriver_ega();
int registerbgifont_small();

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult();
// Why the last initgraph failed, as the backend had it from the window
// system (for the fatal message); "" after one that worked.
const char* graph_failure_cause();
void restorecrtmode();
bool graphics_started();

int getmaxx();
int getmaxy();

void setactivepage(int page);
void setvisualpage(int page);
int getactivepage();
int getvisualpage();
void cleardevice();

void setcolor(int color);
int getcolor();
void setfillstyle(int pattern, int color);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void setwritemode(int mode);

void putpixel(int x, int y, int color);
int getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
// numpoints points given as x, y pairs.
void drawpoly(int numpoints, const int* polypoints);
void fillpoly(int numpoints, const int* polypoints);

void settextjustify(int horiz, int vert);
void settextstyle(int font, int direction, int charsize);
void setusercharsize(int multx, int divx, int multy, int divy);
void outtextxy(int x, int y, const char* textstring);
int textwidth(const char* textstring);
int textheight(const char* textstring);
// Rows the capitals of the current text style rise above their baseline;
// vertically centred text has its baseline half of this below y.
int textcapheight();

// Every text setting (font, size, user scale, justification), so that text
// can be measured in another style and the current one put back.
struct text_settings {
    int font, charsize, justify_h, justify_v;
    int user_mult_x, user_div_x, user_mult_y, user_div_y;
};
text_settings gettextsettings();
void settextsettings(const text_settings& s);

unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// Direct read access to a page, row by row, kScreenWidth bytes per row.
const uint8_t* page_pixels(int page);

// Resets every drawing setting and both pages to their power-on state; used
// when graphics start and between tests.
void reset_graphics_state();
