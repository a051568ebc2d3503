/*
 * With libpng, writes a page of one-byte colour indices as a 16-entry palette PNG into a
 * file_replacement, committed only after libpng has written everything. It reads a page back
 * through libpng's simplified API as RGB and maps each pixel to its palette index. Without libpng,
 * every call fails, and writing reports ENOTSUP.
 */
#include "platform/out/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/graphics/graphics.h"
#include "platform/out/replace_file.h"

#if FWK_HAVE_PNG
#include <png.h>
#endif

namespace fwk {

#if FWK_HAVE_PNG

bool page_png_available() {
    return true;
}

bool write_page_png(const std::string& path, const uint8_t* pixels, int* error) {
    file_replacement file;
    auto failed = [&](int e) {
        if (error) *error = e;
        return false;
    };
    if (!file.open(path)) return failed(file.error());
    // Cleared so that an errno seen after a libpng failure comes from the write that failed.
    errno = 0;
    // Failures are reported by the caller, with the reason; libpng says nothing.
    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    if (!png) return failed(ENOMEM);
    png_infop info = png_create_info_struct(png);
    // A nonzero setjmp means the error callback jumped here. The replacement is left uncommitted,
    // and file's destructor abandons it.
    if (!info || setjmp(png_jmpbuf(png))) {
        // libpng gave up: a write failed (errno tells why) or memory ran out.
        const int e = errno ? errno : EIO;
        png_destroy_write_struct(&png, &info);
        return failed(e);
    }
    png_init_io(png, file.file());
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        // kPalette entries hold red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to
        // 7. For example, 0x123456 gives 0x12, 0x34 and 0x56, with the casts dropping the higher
        // bits.
        palette[i].red = static_cast<png_byte>(kPalette[i] >> 16);
        palette[i].green = static_cast<png_byte>(kPalette[i] >> 8);
        palette[i].blue = static_cast<png_byte>(kPalette[i]);
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + y * kScreenWidth));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (!file.commit()) return failed(file.error());
    if (error) *error = 0;
    return true;
}

bool read_page_png(const std::string& path, uint8_t* pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    if (image.width != kScreenWidth || image.height != kScreenHeight) {
        png_image_free(&image);
        return false;
    }
    // Asking for RGB makes libpng convert any colour type to three bytes a pixel, so a non-indexed
    // PNG in the right colours also reads.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        const uint32_t c =
            (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
        int index = -1;
        for (int k = 0; k < 16; ++k)
            if (kPalette[k] == c) index = k;
        // A colour outside the palette fails the read, with the pixels before it already filled.
        if (index < 0) return false;
        pixels[i] = static_cast<uint8_t>(index);
    }
    return true;
}

#else

bool page_png_available() {
    return false;
}

bool write_page_png(const std::string&, const uint8_t*, int* error) {
    if (error) *error = ENOTSUP;
    return false;
}

bool read_page_png(const std::string&, uint8_t*) {
    return false;
}

#endif

}  // namespace fwk
