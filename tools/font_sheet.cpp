// Font sheet: draws every character of the stroked font at the sizes the
// screens use, the lines whose fit and gaps the layout depends on, and blocks
// of lines stacked one text height apart as the menus and the information
// screen stack them, white on blue as the panels show them. Writes three
// 640 x 350 pages and enlarged tiles of them, for judging the designs pixel
// by pixel.
//
//   font_sheet [DIR]            writes DIR/font_sheet_{1,2,3}.png and enlarged
//                               tiles font_sheet_{1,2,3}_zoom_RC.png
//   font_sheet --ascii [SIZE]   prints every glyph as text at SIZE: 4 (default),
//                               5, 7, 2x or tick (user scale 2/3 by 1)
//   font_sheet --ascii SIZE TEXT   prints one line of text that way
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/graphics/graphics.h"
#include "platform/out/png_writer.h"

namespace {

constexpr int kBlue = 1, kWhite = 15, kGrey = 8, kYellow = 14;

void fill_page(int colour) {
    setfillstyle(SOLID_FILL, colour);
    setcolor(colour);
    const int box[] = {
        0, 0, kScreenWidth - 1, 0, kScreenWidth - 1, kScreenHeight - 1, 0, kScreenHeight - 1};
    fillpoly(4, box);
}

// Text size 0 with a user scale, or a plain size.
void text_size(int size, int mx = 1, int dx = 1, int my = 1, int dy = 1) {
    settextstyle(SMALL_FONT, HORIZ_DIR, size);
    if (size == 0) setusercharsize(mx, dx, my, dy);
}

void label(int x, int y, const char* s) {
    setcolor(kYellow);
    text_size(4);
    outtextxy(x, y, s);
    setcolor(kWhite);
}

std::string printable(int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(c);
    return s;
}

void draw_character_page() {
    fill_page(kBlue);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    int y = 4;
    const std::string all[] = {printable(32, 63), printable(64, 95), printable(96, 126)};

    label(4, y, "size 4");
    y += 12;
    for (const std::string& s : all) {
        text_size(4);
        outtextxy(4, y, s.c_str());
        y += 12;
    }
    text_size(4);
    outtextxy(4, y, "The quick brown fox jumps over the lazy dog. 0.25 -0.5 x(t) * h(t-v)");
    y += 12;
    outtextxy(4, y, "Sphinx of black quartz, judge my vow! [a|b] {c} <d> @e #1 $2 %3 &4 ~^`_");
    y += 16;

    label(4, y, "size 5");
    y += 12;
    for (const std::string& s : all) {
        text_size(5);
        outtextxy(4, y, s.c_str());
        y += 14;
    }
    y += 2;
    label(4, y, "size 7");
    y += 12;
    for (const std::string& s : all) {
        text_size(7);
        outtextxy(4, y, s.c_str());
        y += 18;
    }
    y += 2;
    label(4, y, "user 2x");
    y += 12;
    text_size(0, 2, 1, 2, 1);
    outtextxy(4, y, "Faltwerk 4.8  Convolution");
    y += 18;
    outtextxy(4, y, "abcdefghijklmnopqrstuvwxyz");
    y += 18;
    outtextxy(4, y, "0123456789 ()*=-.,:;!?");
    y += 20;

    label(4, y, "user (2/3, 1)");
    text_size(0, 2, 3, 1, 1);
    outtextxy(110, y, "0123456789 .- 0 0.1 -0.5 0.25 1.5 -1 -2.5 10 -0.75 100 3.14");
}

// The lines the panels draw, at their real positions, with the columns the
// layout keeps free for a drawn symbol shaded grey.
void draw_layout_page() {
    fill_page(kBlue);
    int y = 4;
    label(4, y, "panel texts at size 4 (limits 300 and 150 px)");
    y += 12;
    const char* wide[] = {"Mathematical definition of the convolution operation",
                          "For Additional Information Contact:"};
    text_size(4);
    for (const char* s : wide) {
        outtextxy(4, y, s);
        y += 10;
    }
    const char* narrow[] = {"That is not a valid key",  "Additional Documentation",
                            "is Contained in the File", "Decoding Command Line",
                            "Please try again",         "D, H, E, C, G or Q",
                            "An Error occured in",      "of input file",
                            "Could Not Open",           "Specified file"};
    for (int i = 0; i < 10; ++i) outtextxy(4 + (i % 2) * 160, y + (i / 2) * 10, narrow[i]);
    y += 54;

    label(4, y, "menu at size 5 from column 190 (must end before 478)");
    y += 12;
    setcolor(kGrey);
    line(478, y, 478, y + 9 * 12);
    setcolor(kWhite);
    const char* menu[] = {"           Main Menu             ", "---------------------------------",
                          "D - Define Functions x and h ",     "H - Define Horizontal Axis ",
                          "E - Execute Convolution",           "C - Clear This Window From Screen",
                          "G - Show General Information",      "Q - Quit Faltwerk",
                          "Esc -  Return to main menu"};
    text_size(5);
    for (const char* s : menu) {
        outtextxy(190, y, s);
        y += 12;
    }
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(320, y, "displays the convolution operation");
    y += 16;

    struct Gap {
        const char* text;
        int left, right;  // columns kept free for the symbol
    };
    const Gap gaps[] = {{"y(t) = x(t) * h(t) =   x(v) h(t-v) dv", 326, 337},
                        {"y(f) = x(f) * h(f) =   x(v) h(f-v) dv", 326, 337},
                        {"Formula:  x(t) = A2  (t-A1)", 357, 361},
                        {"Formula:  h(f) = A2  (f-A1)", 357, 361},
                        {"Formula:  x(t) = A3   (A2(t-A1))", 346, 353},
                        {"Formula:  x(t) = A3   (A2 (t-A1) )", 337, 349}};
    label(4, y, "centred on 320 at size 4; grey: the symbol's columns");
    y += 12;
    for (const Gap& g : gaps) {
        setfillstyle(SOLID_FILL, kGrey);
        setcolor(kGrey);
        const int box[] = {g.left, y - 1, g.right, y - 1, g.right, y + 7, g.left, y + 7};
        fillpoly(4, box);
        setcolor(kWhite);
        text_size(4);
        outtextxy(320, y, g.text);
        y += 12;
    }
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// Blocks of lines placed exactly one text height apart, the way the menus and
// the information screen place them: descenders of one line must stay clear
// of the capitals and ascenders of the next.
void draw_spacing_page() {
    fill_page(kBlue);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    const char* lines[] = {"Made by the Faltwerk project, Version 4.8",
                           "a small team building tools (quite joyful)",
                           "for teaching signals and systems; jumpy gigs?",
                           "Free for teaching and learning: [y|q] {p} @g",
                           "use it, share it, show it in class! #1 $2 %3 &4",
                           "0123456789 \"'`^~_ <=> +-*/ ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    struct Block {
        const char* name;
        int size, mx, dx, my, dy;
    };
    const Block blocks[] = {{"size 4", 4, 1, 1, 1, 1},
                            {"size 5", 5, 1, 1, 1, 1},
                            {"size 7", 7, 1, 1, 1, 1},
                            {"user 2x", 0, 2, 1, 2, 1}};
    int y = 4;
    for (const Block& b : blocks) {
        label(4, y, b.name);
        y += 10;
        text_size(b.size, b.mx, b.dx, b.my, b.dy);
        const int h = textheight("A");
        const int count = b.size == 0 ? 3 : b.size == 7 ? 4 : 6;
        for (int i = 0; i < count; ++i) {
            text_size(b.size, b.mx, b.dx, b.my, b.dy);
            outtextxy(4, y, lines[i]);
            y += h;
        }
        y += 4;
    }
}

// An enlarged RGB copy of part of the page, each pixel a square of `zoom`
// with a darker seam, so single pixels can be counted.
bool write_zoom_png(const std::string& path, int left, int top, int width, int height, int zoom) {
    const uint8_t* page = page_pixels(getactivepage());
    const int w = width * zoom, h = height * zoom;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c =
                fwk::kPalette[page[(top + y / zoom) * kScreenWidth + left + x / zoom]];
            const int shade = x % zoom == zoom - 1 || y % zoom == zoom - 1 ? 3 : 4;
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>((c >> 16) * shade / 4);
            p[1] = static_cast<uint8_t>(((c >> 8) & 0xFF) * shade / 4);
            p[2] = static_cast<uint8_t>((c & 0xFF) * shade / 4);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The page at 1:1, then enlarged in tiles of 320 x 88 (1280 x 352 each).
bool write_page(const std::string& dir, const std::string& name) {
    bool ok = fwk::write_page_png(dir + "/" + name + ".png", page_pixels(getactivepage()));
    for (int top = 0, row = 1; top < kScreenHeight; top += 88, ++row)
        for (int left = 0, col = 1; left < kScreenWidth; left += 320, ++col)
            ok &= write_zoom_png(
                dir + "/" + name + "_zoom_" + std::to_string(row) + std::to_string(col) + ".png",
                left, top, 320, std::min(88, kScreenHeight - top), 4);
    return ok;
}

// The glyphs as text, a row of twelve at a time: '#' lit, '_' the baseline,
// '.' the rest of each advance cell.
// SIZE is a text size, "2x" (user scale 2) or "tick" (user scale 2/3 by 1).
void use_size(const std::string& size) {
    if (size == "2x")
        text_size(0, 2, 1, 2, 1);
    else if (size == "tick")
        text_size(0, 2, 3, 1, 1);
    else
        text_size(std::atoi(size.c_str()));
}

void print_ascii(const std::string& size) {
    reset_graphics_state();
    use_size(size);
    const int height = textheight("A");
    const int base = 40, top = base - height - 1, bottom = base + height / 2 + 1;
    for (int first = 33; first <= 126; first += 12) {
        const int last = std::min(first + 11, 126);
        reset_graphics_state();
        use_size(size);
        settextjustify(LEFT_TEXT, BOTTOM_TEXT);
        std::string header;
        std::vector<int> left, width;
        int x = 0;
        for (int c = first; c <= last; ++c) {
            const char s[2] = {static_cast<char>(c), 0};
            left.push_back(x);
            width.push_back(textwidth(s));
            outtextxy(x, base, s);
            header += s;
            header += std::string(static_cast<size_t>(width.back() + 2), ' ');
            x += width.back() + 4;
        }
        std::printf("%s\n", header.c_str());
        const uint8_t* page = page_pixels(0);
        for (int y = top; y <= bottom; ++y) {
            std::string line;
            for (size_t i = 0; i < left.size(); ++i) {
                for (int k = 0; k < width[i]; ++k)
                    line += page[y * kScreenWidth + left[i] + k] ? '#' : (y == base ? '_' : '.');
                line += "   ";
                if (page[y * kScreenWidth + left[i] + width[i]]) line[line.size() - 3] = '!';
            }
            std::printf("%s\n", line.c_str());
        }
        std::printf("\n");
    }
}

}  // namespace

// One line of text as '#' and '.', the baseline row drawn with '_'.
void print_ascii_text(const std::string& size, const char* text) {
    reset_graphics_state();
    use_size(size);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    const int height = textheight("A"), base = 40, width = textwidth(text);
    outtextxy(0, base, text);
    const uint8_t* page = page_pixels(0);
    for (int y = base - height - 1; y <= base + height / 2 + 1; ++y) {
        std::string line;
        for (int x = 0; x < std::min(width + 2, kScreenWidth); ++x)
            line += page[y * kScreenWidth + x] ? '#' : (y == base ? '_' : '.');
        std::printf("%s\n", line.c_str());
    }
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--ascii") == 0) {
        if (argc > 3)
            print_ascii_text(argv[2], argv[3]);
        else
            print_ascii(argc > 2 ? argv[2] : "4");
        return 0;
    }
    const std::string dir = argc > 1 ? argv[1] : ".";
    reset_graphics_state();
    bool ok = true;
    draw_character_page();
    ok &= write_page(dir, "font_sheet_1");
    draw_layout_page();
    ok &= write_page(dir, "font_sheet_2");
    draw_spacing_page();
    ok &= write_page(dir, "font_sheet_3");
    if (!ok) std::fprintf(stderr, "font_sheet: cannot write the pictures in %s\n", dir.c_str());
    return ok ? 0 : 1;
}
